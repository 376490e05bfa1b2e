// The page around the game: the canvas and its zoom, the start, the pace's sleeps, the touch
// buttons, the end of a game, recordings in and out. The game itself is all WebAssembly; this
// only shows its pictures and hands it keys. Bundled before the module's own code, so the
// three built files are the whole site.
var RymdPage = (function () {
  'use strict';
  var width = 640, height = 480;
  var link = new URLSearchParams(location.search);
  var $ = function (id) { return document.getElementById(id); };

  var self = {
    ready: false,       // the WebAssembly has arrived and can take the page's calls
    started: false,
    stillPicture: link.has('ticks'),
    dropped: null,      // true: a recording dropped on the page, read, waits to be watched
    fetched: null,      // the recording of ?replay=URL, its bytes
    firstPictureAt: null,
    playedMs: null,     // a still picture: how long it took to play
    header: '', lines: [], endLine: '', state: null,  // the game shown, as a recording
    over: false,        // the game on the page has ended
    linkBroken: false,  // the link's recording could not be fetched: nothing to play
  };

  // ---- the picture: a 640 x 480 canvas of the game's own, drawn onto the page's canvas at a
  // whole zoom of real screen pixels, so every game pixel is an exact square at any
  // device-pixel ratio.
  var source = document.createElement('canvas');
  source.width = width;
  source.height = height;
  var sourceContext = source.getContext('2d');
  var image = null;
  var screenCanvas = $('screen');
  var screenContext = screenCanvas.getContext('2d', {alpha: false});

  function paint() {
    var w = screenCanvas.width, h = screenCanvas.height;
    screenContext.fillStyle = '#000';
    screenContext.fillRect(0, 0, w, h);
    if (self.firstPictureAt === null) return;
    var fit = Math.min(w / width, h / height);
    // Smaller than the picture: shown whole, shrunk, keeping its shape.
    var zoom = fit >= 1 ? Math.floor(fit) : fit;
    var dw = Math.round(width * zoom), dh = Math.round(height * zoom);
    screenContext.imageSmoothingEnabled = fit < 1;
    screenContext.drawImage(source, Math.floor((w - dw) / 2), Math.floor((h - dh) / 2), dw, dh);
  }

  // The canvas's backing store follows its size in device pixels exactly; rounding CSS pixels
  // times devicePixelRatio is off by one at fractional ratios, and then shows seams.
  function fitBackingStore(w, h) {
    if (screenCanvas.width === w && screenCanvas.height === h) return;
    screenCanvas.width = w;
    screenCanvas.height = h;
    paint();
  }
  try {
    new ResizeObserver(function (entries) {
      var entry = entries[entries.length - 1];
      if (entry.devicePixelContentBoxSize) {
        var box = entry.devicePixelContentBoxSize[0];
        fitBackingStore(box.inlineSize, box.blockSize);
      } else {
        var ratio = window.devicePixelRatio || 1;
        fitBackingStore(Math.round(entry.contentRect.width * ratio),
                        Math.round(entry.contentRect.height * ratio));
      }
    }).observe(screenCanvas, {box: 'device-pixel-content-box'});
  } catch (e) {
    new ResizeObserver(function () {
      var ratio = window.devicePixelRatio || 1;
      fitBackingStore(Math.round(screenCanvas.clientWidth * ratio),
                      Math.round(screenCanvas.clientHeight * ratio));
    }).observe(screenCanvas);
  }

  // The game's own picture, 640 x 480, as a PNG data URL: what the tests compare.
  self.picture = function () { return source.toDataURL('image/png'); };

  var imageAt = 0;  // where in WebAssembly's memory the view of `image` looks
  self.show = function (rgba) {
    // One view over the picture serves every frame of a game. Each game has a picture of its
    // own, so a new address needs a new view, or the canvas would show whatever the old game's
    // memory holds now; and memory that grew (a big recording read) is a new buffer, the old
    // one's views empty.
    if (image === null || imageAt !== rgba || image.data.buffer !== HEAPU8.buffer) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                            width, height);
      imageAt = rgba;
    }
    sourceContext.putImageData(image, 0, 0);
    if (self.firstPictureAt === null) self.firstPictureAt = performance.now();
    paint();
  };

  // ---- time: the game sleeps between ticks. It runs only once started and while the tab is
  // visible; a hidden tab holds the game where it is instead of playing on unseen.
  var sleeper = null;  // the sleep in progress: {timer, wakeOnKey, resolve}

  function running() { return self.started && !document.hidden && !self.paused; }

  function endSleep() {
    if (sleeper === null) return;
    var s = sleeper;
    sleeper = null;
    clearTimeout(s.timer);
    s.resolve();
  }
  function checkSleep() {
    if (sleeper !== null && running()) endSleep();
  }
  // A wake must come from a timer of its own: resuming the game from inside an event handler
  // that WebAssembly is still on the stack of would tear the game's stack apart.
  function wakeSoon() {
    if (sleeper === null) return;
    clearTimeout(sleeper.timer);
    sleeper.timer = setTimeout(checkSleep, 0);
  }

  self.sleepUntil = function (deadline, wakeOnKey) {
    return new Promise(function (resolve) {
      sleeper = {resolve: resolve, wakeOnKey: wakeOnKey,
                 timer: setTimeout(checkSleep, Math.max(0, deadline - performance.now()))};
    });
  };
  self.wakeOnKey = function () {
    if (sleeper !== null && sleeper.wakeOnKey) wakeSoon();
  };
  document.addEventListener('visibilitychange', function () {
    // People who looked away come back to "Paus" and go on when they are ready, as the window
    // does when it loses the focus; a recording or the computer playing itself just waits.
    if (document.hidden && self.pausesWhenHidden && self.started && !self.over) {
      self.setPaused(true);
    }
    if (running()) wakeSoon();
  });

  // ---- the pause and the help, laid over the canvas and never into the game's picture.
  self.paused = false;
  self.pausesWhenHidden = false;
  self.setPaused = function (paused) {
    self.paused = paused;
    $('paused').hidden = !paused;
    if (!paused) wakeSoon();
  };
  self.toggleHelp = function () { $('help').hidden = !$('help').hidden; };

  // ---- sound: Web Audio asks for samples as it plays them, and the game's own synthesizer
  // makes them, the very code the window and headless --wav use. A browser lets a page sound
  // only after a click or a key, so it begins with the start.
  self.audio = null;
  var soundRate = 48000, soundBuffer = 512, soundAt = 0, soundRendered = 0;
  function startSound() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || self.audio !== null) return;
    var context;
    try {
      context = new Context({sampleRate: soundRate, latencyHint: 'interactive'});
    } catch (e) {
      try { context = new Context(); } catch (e2) { return; }
    }
    var node = context.createScriptProcessor(soundBuffer, 0, 1);
    // A context that would not run at 48 kHz takes the nearest of our samples for each of its.
    var ratio = soundRate / context.sampleRate;
    var wanted = Math.ceil(soundBuffer * ratio) + 1;
    node.onaudioprocess = function (e) {
      var out = e.outputBuffer.getChannelData(0);
      // Started by a click while the game was still loading: silence until it is there.
      if (!self.ready) {
        out.fill(0);
        return;
      }
      if (soundAt === 0) soundAt = Module._malloc(wanted * 4);
      var n = Math.min(wanted, Math.ceil(out.length * ratio));
      Module._rymd_sound_render(soundAt, n);
      soundRendered += n;
      var samples = HEAPF32.subarray(soundAt >> 2, (soundAt >> 2) + n);
      for (var i = 0; i < out.length; ++i) out[i] = samples[Math.min(n - 1, Math.floor(i * ratio))];
    };
    node.connect(context.destination);
    if (context.resume) context.resume();
    self.audio = context;
  }
  // How many samples the synthesizer has made for the page: the tests' sign that it plays.
  self.soundRendered = function () { return soundRendered; };

  // A click or a key while the game is still loading counts: the page says it is loading and
  // starts once it can. The sound is made ready at once, while the browser still takes the
  // click as the player's.
  var wantStart = false;
  self.start = function () {
    if (self.started) return;
    startSound();
    if (!self.ready) {
      wantStart = true;
      $('gatetext').textContent = 'Laddar … spelet börjar när det är klart';
      return;
    }
    self.started = true;
    $('gate').hidden = true;
    screenCanvas.focus();
    wakeSoon();
  };
  $('gate').addEventListener('click', self.start);
  window.addEventListener('keydown', function (e) {
    if (self.ready || self.started || e.ctrlKey || e.altKey || e.metaKey) return;
    if (e.key.length !== 1) return;  // F5, Tab and the like stay the browser's
    e.preventDefault();
    self.start();
  });
  Module.onRuntimeInitialized = function () {
    self.ready = true;
    $('gatetext').textContent = 'Klicka eller tryck på en tangent för att spela';
    if (wantStart) self.start();
    var drop = earlyDrop;
    earlyDrop = null;
    if (drop !== null) watchDropped(drop.name, drop.bytes);
  };

  // ---- the game as a recording: the page keeps the lines of the game it shows.
  self.began = function (header) {
    $('notice').hidden = true;
    self.header = header;
    self.lines = [];
    self.endLine = '';
    self.state = null;
    self.over = false;
  };
  self.seats = function (text) {
    $('seats').textContent = text;
    $('seats').hidden = text === '';
  };
  self.keyJoined = function (line) {
    self.lines.push(line);
    self.wakeOnKey();
  };
  self.finished = function (endLine, state) {
    self.endLine = endLine;
    self.state = state;
  };
  self.recordingText = function () {
    return self.header + self.lines.join('') + self.endLine;
  };

  // ---- the end of a game: the last picture stays, with how it ended.
  var again = null;
  self.ended = function (line) {
    self.over = true;
    $('endline').textContent = line;
    $('save').hidden = self.state === null;  // only a game played is a recording to save
    $('ending').hidden = false;
    return new Promise(function (resolve) { again = resolve; });
  };
  function playAgain() {
    if (again === null) return;
    $('ending').hidden = true;
    var resolve = again;
    again = null;
    // From a timer, as every resumption of the game.
    setTimeout(resolve, 0);
  }
  $('again').addEventListener('click', function () { screenCanvas.focus(); playAgain(); });
  $('save').addEventListener('click', function () {
    var file = new Blob([self.recordingText()], {type: 'text/plain'});
    var a = document.createElement('a');
    a.href = URL.createObjectURL(file);
    a.download = 'rymdduell-' + new Date().toISOString().slice(0, 19).replace(/[-:]/g, '')
        .replace('T', '-') + '.rec';
    a.click();
    URL.revokeObjectURL(a.href);
  });

  self.still = function (playedMs) {
    self.playedMs = playedMs;
    self.over = true;
  };
  self.icon = function (rgba, size) {
    var canvas = document.createElement('canvas');
    canvas.width = canvas.height = size;
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, size * size * 4);
    canvas.getContext('2d').putImageData(new ImageData(pixels.slice(), size, size), 0, 0);
    $('icon').href = canvas.toDataURL('image/png');
  };
  // A word from the page beside the picture, while the game goes on.
  self.say = function (text) {
    $('notice').textContent = text;
    $('notice').hidden = false;
  };
  self.failed = function (message) {
    self.over = true;
    $('gate').hidden = true;
    $('failure').textContent = 'Rymdduell kan inte spela länken: ' + message;
    $('failure').hidden = false;
  };

  // ---- the link, and recordings to watch.
  self.text = function (name) { return link.get(name); };

  // Settings kept between visits. A browser that keeps nothing (private windows, storage
  // turned off) only forgets them.
  self.kept = function (name) {
    try { return window.localStorage.getItem('rymdduell.' + name); } catch (e) { return null; }
  };
  self.keep = function (name, value) {
    try { window.localStorage.setItem('rymdduell.' + name, value); } catch (e) { /* forgotten */ }
  };
  // The help's table of keys, the keys in force: each player's left, right, straight, fire.
  self.keys = function (player1, player2) {
    var rows = document.querySelectorAll('#help table tr');
    [player1, player2].forEach(function (keys, i) {
      var cells = rows[i + 1] ? rows[i + 1].querySelectorAll('td') : [];
      keys.split(' ').forEach(function (key, n) { if (cells[n]) cells[n].textContent = key; });
    });
  };

  // A value with a NUL would reach the game cut short at it: the link is refused instead, as
  // headless refuses a NUL in what it reads.
  link.forEach(function (value, name) {
    if (self.linkBroken || (value + name).indexOf('\0') < 0) return;
    self.failed('?' + encodeURIComponent(name) +
                ': ett värde i länken får inte innehålla NUL (%00)');
    self.linkBroken = true;
  });

  // The biggest recording the page reads. Its keys take several times the file's size in
  // WebAssembly's memory, which stops growing at 512 MB; headless reads any size.
  self.largestRecording = 32 * 1024 * 1024;
  var megabytes = function (n) { return (n / (1024 * 1024)).toFixed(1).replace('.', ',') + ' MB'; };

  // A dropped file is read by the game's own parser from its bytes as they are, and only a
  // recording that reads well makes the game in progress give way to it.
  var earlyDrop = null;
  function watchDropped(name, bytes) {
    var quoted = '”' + (name.length > 60 ? name.slice(0, 57) + '…' : name) + '”';
    if (bytes.length > self.largestRecording) {
      self.say('Filen ' + quoted + ' är för stor för sidan: ' + megabytes(bytes.length) +
               ', högst ' + megabytes(self.largestRecording) + '.');
      return;
    }
    var at = Module._malloc(bytes.length + 1);
    var line = -1;
    if (at !== 0) {
      HEAPU8.set(bytes, at);
      line = Module._rymd_dropped(at, bytes.length);
      Module._free(at);
    }
    if (line < 0) {
      self.say('Filen ' + quoted + ' är för stor för sidans minne.');
    } else if (line > 0) {
      self.say('Filen ' + quoted + ' går inte att spela: rad ' + line +
               ' följer inte formatet för en inspelning.');
    } else {
      self.dropped = true;
      self.start();
      endSleep();
      playAgain();
    }
  }
  document.addEventListener('dragover', function (e) { e.preventDefault(); });
  document.addEventListener('drop', function (e) {
    e.preventDefault();
    var file = e.dataTransfer && e.dataTransfer.files[0];
    if (!file || self.stillPicture) return;
    file.arrayBuffer().then(function (buffer) {
      var bytes = new Uint8Array(buffer);
      // From a timer, as every call that may wake the game.
      setTimeout(function () {
        if (self.ready) watchDropped(file.name, bytes);
        else earlyDrop = {name: file.name, bytes: bytes};
      }, 0);
    });
  });

  // ---- game pads through the Gamepad API's standard layout, read each animation frame while
  // any is plugged in (a hidden page reads none, and a page without pads reads nothing). Only a
  // change is passed on; the game's own code, the window's, turns it into keys.
  var padsSent = {};  // index -> the controls last passed on, as text
  var padNames = {};
  var padPolling = false;
  function pressed(pad, n) {
    var b = pad.buttons[n];
    return b !== undefined && (b.pressed || b.value > 0.5) ? 1 : 0;
  }
  function pulled(pad, n) {
    var b = pad.buttons[n];
    return b === undefined ? 0 : Math.max(b.value || 0, b.pressed ? 1 : 0);
  }
  function readPads() {
    var list = navigator.getGamepads ? navigator.getGamepads() : [];
    var ready = Module.calledRun === true;  // the game's code is there to take them
    var seen = {};
    for (var i = 0; i < list.length; ++i) {
      var pad = list[i];
      if (!pad || pad.connected === false) continue;
      seen[pad.index] = true;
      // Stick across, d-pad left and right, south, left and right triggers, Start.
      var now = [pad.axes[0] || 0, pressed(pad, 14), pressed(pad, 15), pressed(pad, 0),
                 pulled(pad, 6), pulled(pad, 7), pressed(pad, 9)];
      var text = now.join(',');
      if (!ready || padsSent[pad.index] === text) continue;
      padsSent[pad.index] = text;
      padNames[pad.index] = pad.id || 'Handkontroll ' + (pad.index + 1);
      Module._rymd_pad(pad.index, now[0], now[1], now[2], now[3], now[4], now[5], now[6]);
    }
    for (var index in padsSent) {
      if (seen[index]) continue;
      delete padsSent[index];
      Module._rymd_pad_gone(Number(index));
    }
    padPolling = Object.keys(seen).length > 0;
    if (padPolling) requestAnimationFrame(readPads);
  }
  function pollPads() {
    if (padPolling) return;
    padPolling = true;
    requestAnimationFrame(readPads);
  }
  window.addEventListener('gamepadconnected', pollPads);
  window.addEventListener('gamepaddisconnected', pollPads);
  self.padName = function (index) { return padNames[index] || ''; };
  self.pads = function (notice, help) {
    $('padnotice').textContent = notice;
    $('padnotice').hidden = false;
    $('helppads').textContent = help;
  };

  // ---- touch: each player's buttons on their own side, a tap on the picture for space.
  var touchKeys = {p1: ['1', '2', '3', '4'], p2: ['7', '8', '9', '0']};
  function sendKey(key) {
    if (self.ready) Module._rymd_touch_key(key.charCodeAt(0));
    else self.start();
  }
  function showTouch() {
    if (self.stillPicture) return;
    document.body.classList.add('touch');
  }
  if (navigator.maxTouchPoints > 0 || link.has('touch')) showTouch();
  window.addEventListener('touchstart', showTouch, {passive: true});
  Array.prototype.forEach.call(document.querySelectorAll('[data-key]'), function (button) {
    button.addEventListener('pointerdown', function (e) {
      e.preventDefault();
      sendKey(button.getAttribute('data-key'));
    });
    button.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  });
  screenCanvas.addEventListener('pointerdown', function (e) {
    if (!self.started) return;
    e.preventDefault();
    sendKey(' ');
  });

  $('fullscreen').addEventListener('click', function () {
    var stage = $('stage');
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen();
    else if (stage.webkitRequestFullscreen) stage.webkitRequestFullscreen();
    screenCanvas.focus();
  });

  if (self.stillPicture) {
    // A picture link: the picture alone, nothing to start.
    document.body.classList.add('still');
    self.started = true;
    $('gate').hidden = true;
  }
  return self;
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var url = new URLSearchParams(location.search).get('replay');
  if (url === null) return;
  addRunDependency('replay');
  fetch(url).then(function (response) {
    if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
    return response.arrayBuffer().then(function (buffer) {
      if (buffer.byteLength > RymdPage.largestRecording) {
        throw new Error(buffer.byteLength + ' bytes are too big for the page, which reads ' +
                        RymdPage.largestRecording + ' at most (headless reads any size)');
      }
      return buffer;
    });
  }).then(function (buffer) {
    RymdPage.fetched = new Uint8Array(buffer);
  }, function (error) {
    RymdPage.failed('?replay=' + url + ': ' + error.message);
    RymdPage.linkBroken = true;
  }).then(function () { removeRunDependency('replay'); });
});
