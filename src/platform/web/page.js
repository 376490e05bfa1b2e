// The page around the game: the canvas and its zoom, the start, the pace's sleeps, the touch
// buttons, the end of a game, recordings in and out, sharing a game as a link. The game itself
// is all WebAssembly; this only shows its pictures and hands it keys. Bundled before the
// module's own code; the sound's processor, the service worker and the manifest are files of
// their own beside it.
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

  // ---- the picture: a 640 x 480 canvas of the game's own, drawn onto the page's canvas. Where a
  // whole zoom of real screen pixels fills the room well, every game pixel is an exact square at
  // any device-pixel ratio; where none does, the picture is enlarged by a whole number and
  // smoothed down to the room's size, sharp as retro players expect, rather than left small.
  var source = document.createElement('canvas');
  source.width = width;
  source.height = height;
  var sourceContext = source.getContext('2d');
  var large = document.createElement('canvas');  // the whole-number enlargement, when smoothed
  var largeContext = large.getContext('2d');
  var image = null;
  var screenCanvas = $('screen');
  var screenContext = screenCanvas.getContext('2d', {alpha: false});
  var place = null;    // where the picture sits on the canvas, in device pixels
  var pending = null;  // the part of the game's picture changed since it was last painted
  var painted = false;

  // A whole zoom that fills nine tenths of the room is the picture exact; under that, a
  // fraction. Smaller than the picture, it is shown whole, shrunk.
  function placeOn(w, h) {
    var fit = Math.min(w / width, h / height);
    var whole = Math.floor(fit);
    var at = {zoom: 0, enlarged: Math.max(1, Math.ceil(fit)),
              w: Math.floor(width * fit), h: Math.floor(height * fit)};
    if (whole >= 1 && whole >= 0.9 * fit) {
      at = {zoom: whole, enlarged: 0, w: width * whole, h: height * whole};
    }
    at.x = Math.floor((w - at.w) / 2);
    at.y = Math.floor((h - at.h) / 2);
    return at;
  }
  self.place = function () { return place; };

  // Paints the part [x0, x1) x [y0, y1) of the game's picture onto the page's canvas.
  function paintPart(x0, y0, x1, y1) {
    var p = place;
    if (p.zoom > 0) {
      screenContext.imageSmoothingEnabled = false;
      screenContext.drawImage(source, x0, y0, x1 - x0, y1 - y0, p.x + x0 * p.zoom,
                              p.y + y0 * p.zoom, (x1 - x0) * p.zoom, (y1 - y0) * p.zoom);
      return;
    }
    var k = p.enlarged, sx = p.w / width, sy = p.h / height;
    largeContext.imageSmoothingEnabled = false;
    largeContext.drawImage(source, x0, y0, x1 - x0, y1 - y0, x0 * k, y0 * k, (x1 - x0) * k,
                           (y1 - y0) * k);
    // The smooth step reads neighbours across the part's edges: drawn from a margin around it
    // and clipped to it, a part joins the rest of the picture without a seam.
    var m0x = Math.max(0, x0 - 2), m0y = Math.max(0, y0 - 2);
    var m1x = Math.min(width, x1 + 2), m1y = Math.min(height, y1 + 2);
    var c0x = Math.floor(Math.max(0, x0 - 1) * sx), c0y = Math.floor(Math.max(0, y0 - 1) * sy);
    var c1x = Math.ceil(Math.min(width, x1 + 1) * sx), c1y = Math.ceil(Math.min(height, y1 + 1) * sy);
    screenContext.save();
    screenContext.beginPath();
    screenContext.rect(p.x + c0x, p.y + c0y, c1x - c0x, c1y - c0y);
    screenContext.clip();
    screenContext.imageSmoothingEnabled = true;
    screenContext.imageSmoothingQuality = 'low';
    screenContext.drawImage(large, m0x * k, m0y * k, (m1x - m0x) * k, (m1y - m0y) * k,
                            p.x + m0x * sx, p.y + m0y * sy, (m1x - m0x) * sx, (m1y - m0y) * sy);
    screenContext.restore();
  }

  // All of it afresh: black, the faint frame where the picture ends (ships wrap at its edges,
  // and the page around it is black too), the picture.
  function paint() {
    var w = screenCanvas.width, h = screenCanvas.height;
    place = placeOn(w, h);
    if (place.enlarged > 0) {
      large.width = width * place.enlarged;
      large.height = height * place.enlarged;
    }
    screenContext.fillStyle = '#000';
    screenContext.fillRect(0, 0, w, h);
    if (self.firstPictureAt === null) return;
    var p = place;
    if (!self.stillPicture && (p.x > 0 || p.y > 0)) {
      screenContext.fillStyle = self.frameColour;
      if (p.y > 0) {
        screenContext.fillRect(p.x - 1, p.y - 1, p.w + 2, 1);
        screenContext.fillRect(p.x - 1, p.y + p.h, p.w + 2, 1);
      }
      if (p.x > 0) {
        screenContext.fillRect(p.x - 1, p.y - 1, 1, p.h + 2);
        screenContext.fillRect(p.x + p.w, p.y - 1, 1, p.h + 2);
      }
    }
    paintPart(0, 0, width, height);
    painted = true;
  }
  self.frameColour = '#262626';

  // The changed part of the newest picture onto the canvas.
  function flush() {
    if (pending === null || image === null) return;
    var a = pending;
    pending = null;
    sourceContext.putImageData(image, 0, 0, a[0], a[1], a[2] - a[0], a[3] - a[1]);
    if (!painted) paint();
    else paintPart(a[0], a[1], a[2], a[3]);
  }

  // The canvas's backing store follows its size in device pixels exactly; rounding CSS pixels
  // times devicePixelRatio is off by one at fractional ratios, and then shows seams.
  function fitBackingStore(w, h) {
    if (screenCanvas.width === w && screenCanvas.height === h) return;
    screenCanvas.width = w;
    screenCanvas.height = h;
    flush();
    paint();
  }
  try {
    new ResizeObserver(function (entries) {
      var entry = entries[entries.length - 1];
      var ratio = window.devicePixelRatio || 1;
      var w = Math.round(entry.contentRect.width * ratio);
      var h = Math.round(entry.contentRect.height * ratio);
      var box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      // The exact box, unless it is plainly not in device pixels (Chromium's emulation of a
      // device reports CSS pixels there).
      if (box && Math.abs(box.inlineSize - w) <= 1 && Math.abs(box.blockSize - h) <= 1) {
        fitBackingStore(box.inlineSize, box.blockSize);
      } else {
        fitBackingStore(w, h);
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
  self.picture = function () {
    flush();
    return source.toDataURL('image/png');
  };

  // A new picture, of which the part [x0, x1) x [y0, y1) changed, made in `tick`. It is painted
  // on the display's next frame (the newest one then), or at once while the game stands still.
  var imageAt = 0;  // where in WebAssembly's memory the view of `image` looks
  var pictureTick = 0;
  self.show = function (rgba, x0, y0, x1, y1, tick) {
    // One view over the picture serves every frame of a game. Each game has a picture of its
    // own, so a new address needs a new view, or the canvas would show whatever the old game's
    // memory holds now; and memory that grew (a big recording read) is a new buffer, the old
    // one's views empty.
    if (image === null || imageAt !== rgba || image.data.buffer !== HEAPU8.buffer) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                            width, height);
      imageAt = rgba;
    }
    pictureTick = tick;
    if (x1 > x0 && y1 > y0) {
      pending = pending === null ? [x0, y0, x1, y1] :
          [Math.min(pending[0], x0), Math.min(pending[1], y0), Math.max(pending[2], x1),
           Math.max(pending[3], y1)];
    }
    if (self.firstPictureAt === null) self.firstPictureAt = performance.now();
    if (running() && !self.stillPicture) wantFrame();
    else flush();
  };

  // ---- time: the game sleeps between ticks, each tick held to its deadline on the page's clock.
  // It runs only once started and while the tab is visible; a hidden tab holds the game where
  // it is instead of playing on unseen. While it plays, its ticks are woken by the display's
  // frames: each frame first paints the newest picture, then wakes the tick due by half a frame
  // from now (at its deadline, never before). At as many ticks a second as the display has
  // frames, every frame then shows one new picture, none twice, none lost to the next.
  var sleeper = null;  // the sleep in progress: {timer, wakeOnKey, deadline, resolve}
  var frameWanted = false, frameAt = null, framePeriod = 1000 / 60;
  var shownTick = 0;
  self.frameTicks = [];  // the ticks each display frame moved the picture on: the tests' measure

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
  function planWake() {
    var s = sleeper;
    clearTimeout(s.timer);
    var left = Math.max(0, s.deadline - performance.now());
    if (!running() || (frameAt !== null && s.deadline <= frameAt + framePeriod / 2)) {
      s.timer = setTimeout(checkSleep, left);
      return;
    }
    // The next frame wakes it; should none come (a page the browser throttles), the clock does.
    s.timer = setTimeout(checkSleep, left + 3 * framePeriod);
    wantFrame();
  }
  function wantFrame() {
    if (frameWanted) return;
    frameWanted = true;
    requestAnimationFrame(onFrame);
  }
  function onFrame(time) {
    frameWanted = false;
    if (frameAt !== null && time > frameAt) {
      framePeriod += (Math.min(50, Math.max(4, time - frameAt)) - framePeriod) / 8;
    }
    frameAt = time;
    flush();
    if (running() && self.frameTicks.length < 100000) {
      self.frameTicks.push(pictureTick - shownTick);
    }
    shownTick = pictureTick;
    if (sleeper !== null && running()) planWake();
  }

  self.sleepUntil = function (deadline, wakeOnKey) {
    return new Promise(function (resolve) {
      sleeper = {resolve: resolve, wakeOnKey: wakeOnKey, deadline: deadline, timer: null};
      planWake();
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
    soundFollows();
  });

  // ---- the pause and the help, laid over the canvas and never into the game's picture.
  self.paused = false;
  self.pausesWhenHidden = false;
  self.setPaused = function (paused) {
    if (self.paused !== paused) say(paused ? 'Paus' : 'Spelet fortsätter');
    self.paused = paused;
    $('paused').hidden = !paused;
    if (!paused) wakeSoon();
    soundFollows();
  };
  self.toggleHelp = function () { $('help').hidden = !$('help').hidden; };

  // What a screen reader hears, in the live region: a pause, how a game ended, a pad's news.
  function say(text) { $('said').textContent = text; }

  // ---- sound: the game's own synthesizer, the very code the window and headless --wav use,
  // makes the samples here on the page's thread when the sound's processor on the audio thread
  // asks for them, a few blocks ahead of what it plays. A browser lets a page sound only after
  // a click or a key, so it begins with the start; the audio stands still (and costs nothing)
  // while the game is paused, the page hidden or the sound turned off.
  self.audio = null;
  self.muted = false;
  var soundRate = 48000, soundAt = 0, soundAtSize = 0, soundRendered = 0, soundNode = null;
  var soundResting = false;  // a game ended long enough ago for its last sound to have died away
  function startSound() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || self.audio !== null) return;
    var context;
    try {
      context = new Context({sampleRate: soundRate, latencyHint: 'interactive'});
    } catch (e) {
      try { context = new Context(); } catch (e2) { return; }
    }
    if (!context.audioWorklet) return;
    self.audio = context;
    // A context that would not run at 48 kHz takes the nearest of our samples for each of its.
    var ratio = soundRate / context.sampleRate;
    context.audioWorklet.addModule('rymdduell-sound.js').then(function () {
      soundNode = new AudioWorkletNode(context, 'rymdduell-sound', {
        numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1],
        processorOptions: {ratio: ratio}});
      soundNode.port.onmessage = function (e) { feedSound(e.data); };
      soundNode.connect(context.destination);
    }).catch(function () {});
    if (context.resume) context.resume();
    context.addEventListener('statechange', askSound);
    soundFollows();
  }
  function feedSound(count) {
    var samples = new Float32Array(count);
    // Started by a click while the game was still loading: silence until it is there.
    if (self.ready) {
      if (soundAtSize < count) {
        if (soundAt !== 0) Module._free(soundAt);
        soundAt = Module._malloc(count * 4);
        soundAtSize = count;
      }
      Module._rymd_sound_render(soundAt, count);
      samples.set(HEAPF32.subarray(soundAt >> 2, (soundAt >> 2) + count));
      soundRendered += count;
    }
    soundNode.port.postMessage(samples, [samples.buffer]);
  }
  // Resuming and suspending take a while, and a resume may finish after a later suspend has:
  // so the last wish is asked for, and asked again whenever the state settles in another
  // (a few times a wish at most).
  var soundAsked = true, soundTries = 0;
  function soundFollows() {
    var context = self.audio;
    if (context === null) return;
    var wanted = running() && !self.muted && !soundResting;
    if (wanted === soundAsked) return;
    soundAsked = wanted;
    soundTries = 0;
    askSound();
  }
  function askSound() {
    var context = self.audio;
    if (context.state === 'closed' || (context.state === 'running') === soundAsked) return;
    if (++soundTries > 5) return;
    (soundAsked ? context.resume() : context.suspend()).then(askSound, function () {});
  }
  self.soundWish = function () { return soundAsked; };
  self.setMuted = function (muted) {
    self.muted = muted;
    soundFollows();
  };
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
    soundFollows();
  };
  $('gate').addEventListener('click', self.start);
  // Before the game's own keys are listened to: the keys that only the page knows. Any key
  // starts the page (Enter, the arrows, Esc and F1 too, which the game has no use for), and at
  // a game's end the space bar plays again and Esc closes the box.
  var startKeys = /^(Enter|Escape|F1|ArrowUp|ArrowDown|ArrowLeft|ArrowRight)$/;
  window.addEventListener('keydown', function (e) {
    if (e.ctrlKey || e.altKey || e.metaKey || self.stillPicture) return;
    if (!self.started && !self.linkBroken && (e.key.length === 1 || startKeys.test(e.key))) {
      // A key of the game's own reaches it, which starts the page with it; the rest start here.
      if (e.key.length === 1 && self.ready) return;
      e.preventDefault();
      e.stopImmediatePropagation();
      self.start();
      return;
    }
    if (again !== null && (e.key === ' ' || e.key === 'Escape') && !e.repeat) {
      e.preventDefault();
      e.stopImmediatePropagation();
      if (e.key === ' ') playAgain();
      else $('ending').hidden = true;
    }
  }, true);
  self.whenReady = function () {
    self.ready = true;
    $('gatetext').textContent = touchy() ? 'Tryck här för att spela' :
        'Klicka eller tryck på en tangent för att spela';
    if (wantStart) self.start();
    var drop = earlyDrop;
    earlyDrop = null;
    if (drop !== null) watchDropped(drop.name, drop.bytes);
  };
  Module.onRuntimeInitialized = self.whenReady;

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
  var again = null, restTimer = null;
  self.ended = function (line) {
    self.over = true;
    flush();
    $('endline').textContent = line;
    say(line);
    // Only a game played is a recording to save or share.
    $('save').hidden = $('share').hidden = self.state === null;
    $('sharelink').hidden = true;
    $('ending').hidden = false;
    // The last sound dies away, then the audio rests until the next game.
    restTimer = setTimeout(function () {
      soundResting = true;
      soundFollows();
    }, 3000);
    return new Promise(function (resolve) { again = resolve; });
  };
  function playAgain() {
    if (again === null) return;
    $('ending').hidden = true;
    clearTimeout(restTimer);
    soundResting = false;
    soundFollows();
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

  // ---- sharing a game: its recording, compressed by the browser's own deflate, in the link's
  // fragment, which no server is sent (so none sees it or limits its length). Any copy of the
  // page plays it, as ?replay would.
  var shareMark = '#inspelning=';
  function base64url(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }
  self.shareLink = function () {
    var packed = new Blob([self.recordingText()]).stream()
        .pipeThrough(new CompressionStream('deflate-raw'));
    return new Response(packed).arrayBuffer().then(function (buffer) {
      return location.origin + location.pathname + shareMark + base64url(new Uint8Array(buffer));
    });
  };
  $('share').addEventListener('click', function () {
    self.shareLink().then(function (url) {
      var field = $('sharelink');
      field.value = url;
      field.hidden = false;
      field.select();
      if (navigator.share && touchy()) {
        navigator.share({title: 'Rymdduell', url: url}).catch(function () {});
      } else if (navigator.clipboard) {
        navigator.clipboard.writeText(url).then(function () { say('Länken är kopierad'); },
                                                function () {});
      }
    });
  });
  // The recording of a shared link, its bytes, or a reason it cannot be read.
  self.sharedRecording = function () {
    var text = location.hash.slice(shareMark.length).replace(/-/g, '+').replace(/_/g, '/');
    var bytes;
    try {
      bytes = Uint8Array.from(atob(text), function (c) { return c.charCodeAt(0); });
    } catch (e) {
      return Promise.reject(new Error('länken är trasig (inte base64url)'));
    }
    var reader = new Blob([bytes]).stream()
        .pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    var parts = [], size = 0;
    function more() {
      return reader.read().then(function (step) {
        if (step.done) {
          var all = new Uint8Array(size), at = 0;
          parts.forEach(function (part) { all.set(part, at); at += part.length; });
          return all;
        }
        size += step.value.length;
        if (size > self.largestRecording) {
          reader.cancel();
          throw new Error('inspelningen är för stor för sidan, högst ' +
                          megabytes(self.largestRecording));
        }
        parts.push(step.value);
        return more();
      });
    }
    return more().catch(function (error) {
      throw /för stor/.test(error.message) ? error :
          new Error('länken är trasig (inte en packad inspelning)');
    });
  };
  self.shared = location.hash.indexOf(shareMark) === 0 && !link.has('replay');
  // Another shared game pasted into the address of this one is that game.
  window.addEventListener('hashchange', function () {
    if (location.hash.indexOf(shareMark) === 0) location.reload();
  });

  self.still = function (playedMs) {
    flush();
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
    say(notice);
  };

  // ---- touch: each player's buttons at their own end, a tap on the picture for space, and
  // their own pause, help and leave, which do what P, F1 and Esc do.
  function sendKey(key) {
    if (self.ready) Module._rymd_touch_key(key.charCodeAt(0));
    else self.start();
  }
  function touchy() { return document.body.classList.contains('touch'); }
  function showTouch() {
    if (self.stillPicture || touchy()) return;
    document.body.classList.add('touch');
    if (self.ready && !self.started) $('gatetext').textContent = 'Tryck här för att spela';
  }
  // The buttons' size in whole CSS pixels (the style sheet's would be fractional): then the
  // canvas between them starts on a whole pixel, and its picture is not blurred by a half.
  function sizeButtons() {
    var room = Math.min(window.innerWidth, window.innerHeight);
    var size = Math.round(Math.max(52, Math.min(80, 0.16 * room)));
    document.body.style.setProperty('--b', size + 'px');
  }
  sizeButtons();
  window.addEventListener('resize', sizeButtons);
  if (navigator.maxTouchPoints > 0 || link.has('touch')) showTouch();
  window.addEventListener('touchstart', showTouch, {passive: true});
  Array.prototype.forEach.call(document.querySelectorAll('[data-key]'), function (button) {
    button.addEventListener('pointerdown', function (e) {
      e.preventDefault();
      sendKey(button.getAttribute('data-key'));
    });
    button.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  });
  var acts = {pause: ['Pause', 'Pause'], help: ['F1', 'F1'], leave: ['Escape', 'Escape']};
  Array.prototype.forEach.call(document.querySelectorAll('[data-act]'), function (button) {
    button.addEventListener('click', function (e) {
      e.preventDefault();
      var act = acts[button.getAttribute('data-act')];
      if (!self.started) {
        self.start();
        return;
      }
      // As the key itself: the game's keyboard handler takes it.
      window.dispatchEvent(new KeyboardEvent('keydown', {code: act[0], key: act[1]}));
    });
  });
  screenCanvas.addEventListener('pointerdown', function (e) {
    if (!self.started) return;
    e.preventDefault();
    if (again !== null) playAgain();
    else sendKey(' ');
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
  } else if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    // The site kept for offline play, and brought up to date when a new version is served.
    navigator.serviceWorker.register('service-worker.js').catch(function () {});
  }
  return self;
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  if (!RymdPage.shared) return;
  addRunDependency('shared');
  RymdPage.sharedRecording().then(function (bytes) {
    RymdPage.fetched = bytes;
  }, function (error) {
    RymdPage.failed('#inspelning: ' + error.message);
    RymdPage.linkBroken = true;
  }).then(function () { removeRunDependency('shared'); });
});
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
