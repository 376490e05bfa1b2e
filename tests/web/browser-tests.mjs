// The web page driven as people drive it, in Debian's chromium: real key presses, touch
// buttons, device-pixel ratios, recordings fetched and dropped. Whatever the page played is
// compared with what the headless program makes of the same keys: the same end state, field
// for field, and the same last picture, pixel for pixel.
//
//   node tests/web/browser-tests.mjs SITE_URL RYMDDUELL WORK_DIR
import {execFileSync} from 'node:child_process';
import {readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

const [site, game, work] = process.argv.slice(2);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
let failures = 0;

function check(name, ok, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${ok || !detail ? '' : ': ' + detail}`);
  if (!ok) failures++;
}

async function launch(extraArgs = []) {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--window-size=900,760', ...extraArgs],
    defaultViewport: null,
  });
}

// The headless program's end state and last picture for a recording.
function headless(recording, name) {
  const script = path.join(work, `${name}.rec`);
  const state = path.join(work, `${name}.json`);
  const picture = path.join(work, `${name}.png`);
  writeFileSync(script, recording);
  execFileSync(game, ['--headless', '--script', script, '--state', state,
                      '--screenshot', picture]);
  return {state: readFileSync(state, 'utf8').trim(), picture};
}

// Pixels that differ between two PNG files (ImageMagick prints the count on standard error).
function differingPixels(a, b) {
  try {
    execFileSync('compare', ['-metric', 'AE', a, b, 'null:'], {stdio: 'pipe'});
    return 0;
  } catch (error) {
    return Number(String(error.stderr).trim()) || String(error.stderr).trim();
  }
}

async function pagePicture(page, name) {
  const url = await page.evaluate(() => RymdPage.picture());
  const file = path.join(work, `${name}-page.png`);
  writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
  return file;
}

async function waitFor(page, test, what, ms = 8000, ...args) {
  try {
    await page.waitForFunction(test, {timeout: ms, polling: 20}, ...args);
  } catch (error) {
    throw new Error(`timed out waiting for ${what}`);
  }
}

// The game the page played, played again headless: the same state and the same picture.
// A game closed (Esc) stops where its recording ends: headless, replaying it, says "ticks".
async function sameAsHeadless(page, name, {closed = false} = {}) {
  await waitFor(page, () => RymdPage.state !== null, `the end of ${name}`);
  const recording = await page.evaluate(() => RymdPage.recordingText());
  const expected = headless(recording, name);
  let state = (await page.evaluate(() => RymdPage.state)).trim();
  if (closed) state = state.replace(/^\{"end": "closed"/, '{"end": "ticks"');
  check(`${name}: the end state equals headless's`, state === expected.state,
        `\n  page:     ${state}\n  headless: ${expected.state}`);
  const differ = differingPixels(await pagePicture(page, name), expected.picture);
  check(`${name}: the last picture equals headless's`, differ === 0, `${differ} pixels differ`);
  return recording;
}

function keyLines(recording) {
  return recording.split('\n').filter((line) => /^\d+ /.test(line))
      .map((line) => line.replace(/^\d+ /, ''));
}

async function keyboardTests() {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.goto(site + '/');
    await waitFor(page, () => RymdPage.firstPictureAt !== null, 'the first picture');
    check('the page shows the start and waits', await page.evaluate(
        () => !document.getElementById('gate').hidden && !RymdPage.started));
    // What reaches the browser: every key the game takes is held back, Ctrl, F5, F11 and Tab
    // go on. Listened to after the game's own listener, so it sees the game's verdict.
    await page.evaluate(() => {
      window.defaulted = {};
      window.addEventListener('keydown', (e) => {
        window.defaulted[(e.ctrlKey ? 'Ctrl+' : '') + e.code] = e.defaultPrevented;
      });
    });
    await page.keyboard.press('KeyX');  // starts the page, and is not the game's
    check('a key starts the page', await page.evaluate(
        () => RymdPage.started && document.getElementById('gate').hidden));
    await page.keyboard.press('Space');
    await sleep(200);
    // Both players, from the number row and the keypad.
    for (const code of ['Digit1', 'Numpad9', 'Numpad2', 'Digit8', 'Numpad4', 'Digit0',
                        'Numpad3', 'Digit7']) {
      await page.keyboard.press(code);
      await sleep(60);
    }
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyF');
    await page.keyboard.up('Control');
    await page.keyboard.press('F5');  // passed on, though a headless page does not reload
    await page.keyboard.press('Tab');
    await page.keyboard.press('Shift');
    await sleep(100);
    await page.keyboard.press('KeyQ');
    const recording = await sameAsHeadless(page, 'keyboard');
    check('the keys the game got are the keys pressed',
          keyLines(recording).join(',') === 'space,1,9,2,8,4,0,3,7,q',
          keyLines(recording).join(','));
    const defaulted = await page.evaluate(() => window.defaulted);
    check('game keys never reach the browser',
          ['Space', 'Digit1', 'Numpad9', 'KeyQ', 'KeyX'].every((k) => defaulted[k] === true),
          JSON.stringify(defaulted));
    check('Ctrl, F5 and Tab reach the browser',
          ['Ctrl+KeyF', 'F5', 'Tab'].every((k) => defaulted[k] === false),
          JSON.stringify(defaulted));
    check('the end says how it ended, with a button to play again', await page.evaluate(
        () => !document.getElementById('ending').hidden &&
              /avslutades med q/.test(document.getElementById('endline').textContent)));
    await page.click('#again');
    await waitFor(page, () => RymdPage.state === null, 'a new game');
    await page.keyboard.press('Space');  // the title takes nothing but the space bar
    await sleep(100);
    await page.keyboard.press('KeyQ');
    await sameAsHeadless(page, 'played again');
  } finally {
    await browser.close();
  }
}

// The picture's place on the page's canvas, in device pixels, as page.js draws it.
function placement(w, h) {
  const zoom = Math.floor(Math.min(w / 640, h / 480));
  return {zoom, x: Math.floor((w - 640 * zoom) / 2), y: Math.floor((h - 480 * zoom) / 2)};
}

async function touchTests() {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.emulate({viewport: {width: 1024, height: 700, deviceScaleFactor: 1,
                                   isMobile: true, hasTouch: true, isLandscape: true},
                        userAgent: await browser.userAgent()});
    await page.goto(site + '/');
    await waitFor(page, () => RymdPage.firstPictureAt !== null, 'the first picture');
    const layout = await page.evaluate(() => {
      const box = (e) => e.getBoundingClientRect().toJSON();
      const canvas = document.getElementById('screen');
      return {touch: document.body.classList.contains('touch'), canvas: box(canvas),
              w: canvas.width, h: canvas.height,
              buttons: [...document.querySelectorAll('[data-key]')].map(
                  (b) => ({key: b.dataset.key, box: box(b)}))};
    });
    check('a touch screen shows the buttons', layout.touch);
    const at = placement(layout.w, layout.h);
    const picture = {left: layout.canvas.left + at.x, right: layout.canvas.left + at.x + 640 * at.zoom,
                     top: layout.canvas.top + at.y, bottom: layout.canvas.top + at.y + 480 * at.zoom};
    const covering = layout.buttons.filter((b) => b.box.right > picture.left &&
                                                  b.box.left < picture.right);
    check('the buttons never cover the picture', covering.length === 0, JSON.stringify(covering));
    const sides = layout.buttons.every((b) => ('1234'.includes(b.key) ?
        b.box.right <= picture.left : b.box.left >= picture.right));
    check('player 1 on the left, player 2 on the right', sides);
    check('the buttons are large enough for thumbs',
          layout.buttons.every((b) => b.box.width >= 60 && b.box.height >= 60));

    const tap = async (selector) => {
      const box = await (await page.$(selector)).boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      await sleep(60);
    };
    await tap('#gate');
    check('a tap starts the page', await page.evaluate(() => RymdPage.started));
    await tap('#screen');  // the space bar
    await sleep(150);
    for (const key of ['1', '2', '3', '4', '7', '8', '9', '0']) await tap(`[data-key="${key}"]`);
    await sleep(100);
    await page.keyboard.press('KeyQ');
    const recording = await sameAsHeadless(page, 'touch');
    check('each button sends its key, a tap on the picture the space bar',
          keyLines(recording).join(',') === 'space,1,2,3,4,7,8,9,0,q',
          keyLines(recording).join(','));
  } finally {
    await browser.close();
  }
}

// Where the page put the picture, and what it looks like there: the screenshot cut at the
// picture's place. At a whole zoom, shrunk back by the zoom it is the headless picture and
// the rest of the canvas is black but for the faint frame; at a fraction, nearly every pixel
// is the nearest game pixel's colour (sharp, not blurred), and the colours on screen are few.
async function pictureOnScreen(page, name, expected) {
  const at = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const box = c.getBoundingClientRect();
    return {place: RymdPage.place(), w: c.width, h: c.height, dpr: devicePixelRatio,
            left: box.left, top: box.top, frame: RymdPage.frameColour};
  });
  const shot = path.join(work, `${name}.png`);
  await page.screenshot({path: shot, captureBeyondViewport: false});
  const p = at.place;
  // The canvas's device pixels in the screenshot (which is in device pixels too).
  const x = Math.round(at.left * at.dpr) + p.x, y = Math.round(at.top * at.dpr) + p.y;
  const cut = path.join(work, `${name}-cut.png`);
  execFileSync('convert', [shot, '-crop', `${p.w}x${p.h}+${x}+${y}`, '+repage', cut]);
  const nearest = path.join(work, `${name}-nearest.png`);
  execFileSync('convert', [expected, '-filter', 'point', '-resize', `${p.w}x${p.h}!`, nearest]);
  const differ = differingPixels(cut, nearest);
  // Of the pixels the nearest game pixel lights, the share shown in another colour: for the
  // page's picture, and for the same picture smoothly scaled in one step, which is blurred.
  const blurred = path.join(work, `${name}-blurred.png`);
  execFileSync('convert', [expected, '-filter', 'triangle', '-resize', `${p.w}x${p.h}!`, blurred]);
  const offLit = (image) => {
    const lit = Number(execFileSync('convert', [nearest, '-threshold', '0', '-format',
                                                '%[fx:mean*w*h]', 'info:']).toString());
    const off = Number(execFileSync('convert', [image, nearest, '-compose', 'difference',
        '-composite', '-threshold', '0', nearest, '-threshold', '0', '-compose', 'multiply',
        '-composite', '-format', '%[fx:mean*w*h]', 'info:']).toString());
    return off / Math.max(1, lit);
  };
  const litOff = offLit(cut), blurOff = offLit(blurred);
  const colours = Number(execFileSync('convert', [cut, '-format', '%k', 'info:']).toString());
  // Everything around the picture and its frame: black.
  const around = execFileSync('convert', [shot, '-crop', `${at.w}x${at.h}+${x - p.x}+${y - p.y}`,
      '+repage', '-fill', 'black', '-draw',
      `rectangle ${p.x - 1},${p.y - 1} ${p.x + p.w},${p.y + p.h}`, '-format', '%[fx:maxima]',
      'info:']).toString();
  const frame = p.x > 0 ? execFileSync('convert', [shot, '-crop', `1x${p.h}+${x - 1}+${y}`,
      '+repage', '-format', '%[fx:maxima]', 'info:']).toString() : '0';
  return {...at, differ, share: differ / (p.w * p.h), litOff, blurOff, colours,
          around: Number(around),
          frame: Number(frame)};
}

// A picture to look at: a few keys into a game, held by the pause (which is laid over the
// canvas, so it is hidden for the screenshot), and the headless picture of the same keys.
async function heldPicture(page, name) {
  await waitFor(page, () => RymdPage.firstPictureAt !== null, 'the first picture');
  await page.click('#gate');
  await page.keyboard.press('Space');
  await sleep(150);
  for (const key of ['Digit1', 'Digit9', 'Digit4']) {
    await page.keyboard.press(key);
    await sleep(120);
  }
  await page.keyboard.press('KeyP');
  await sleep(150);
  await page.evaluate(() => { document.getElementById('paused').style.visibility = 'hidden'; });
  const expected = path.join(work, `${name}-expected.png`);
  writeFileSync(expected, Buffer.from((await page.evaluate(() => RymdPage.picture()))
      .split(',')[1], 'base64'));
  return expected;
}

// At every device-pixel ratio the page shows each game pixel as an exact square of screen
// pixels at a whole zoom, sharp at a fractional one.
async function pixelRatioTests() {
  for (const ratio of ['1', '1.5', '2']) {
    const browser = await launch([`--force-device-scale-factor=${ratio}`]);
    try {
      const page = await browser.newPage();
      await page.goto(site + '/');
      const expected = await heldPicture(page, `ratio-${ratio}`);
      const seen = await pictureOnScreen(page, `ratio-${ratio}`, expected);
      judgePicture(`device-pixel ratio ${ratio}`, seen);
    } finally {
      await browser.close();
    }
  }
}

// A recording dropped on the page while a new game is in play.
async function dropOnNewGame(page, text, name) {
  await page.click('#again');
  await sleep(300);
  await page.evaluate((text, name) => {
    const data = new DataTransfer();
    data.items.add(new File([text], name, {type: 'text/plain'}));
    document.dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true}));
  }, text, name);
}

function judgePicture(name, seen) {
  const p = seen.place;
  if (p.zoom > 0) {
    check(`${name}: exact at zoom ${p.zoom} on ${seen.w}x${seen.h}`,
          seen.differ === 0 && seen.around === 0,
          `${seen.differ} pixels differ, around ${seen.around}`);
  } else {
    check(`${name}: sharp at zoom ${(p.w / 640).toFixed(2)} on ${seen.w}x${seen.h} ` +
          `(${(100 * seen.litOff).toFixed(0)} % of the lit pixels off the nearest game ` +
          `pixel's colour, ${(100 * seen.blurOff).toFixed(0)} % smoothed in one step)`,
          seen.litOff < 0.6 * seen.blurOff && seen.around === 0, `around ${seen.around}`);
  }
  if (p.x > 0) {
    check(`${name}: a faint frame where the picture ends`, seen.frame > 0 && seen.frame < 0.2,
          String(seen.frame));
  }
}

// The devices people play on, emulated: the picture's size and sharpness, the buttons inside
// the screen and off the picture, each player's at their own end.
const devices = [
  {name: 'phone upright', width: 390, height: 844, deviceScaleFactor: 3, touch: true},
  {name: 'phone on its side', width: 844, height: 390, deviceScaleFactor: 3, touch: true},
  {name: 'tablet upright', width: 820, height: 1180, deviceScaleFactor: 2, touch: true},
  {name: 'tablet on its side', width: 1180, height: 820, deviceScaleFactor: 2, touch: true},
  {name: 'laptop', width: 1366, height: 768, deviceScaleFactor: 1, touch: false},
  {name: '4K screen', width: 1920, height: 1080, deviceScaleFactor: 2, touch: false},
];

async function deviceTests() {
  const browser = await launch();
  try {
    for (const device of devices) {
      const page = await browser.newPage();
      await page.emulate({viewport: {width: device.width, height: device.height,
                                     deviceScaleFactor: device.deviceScaleFactor,
                                     isMobile: device.touch, hasTouch: device.touch,
                                     isLandscape: device.width > device.height},
                          userAgent: await browser.userAgent()});
      await page.goto(site + '/');
      const expected = await heldPicture(page, device.name.replace(/\W/g, '-'));
      const seen = await pictureOnScreen(page, device.name.replace(/\W/g, '-'), expected);
      const p = seen.place;
      const cssW = p.w / seen.dpr, cssH = p.h / seen.dpr;
      const share = (cssW * cssH) / (device.width * device.height);
      console.log(`     ${device.name}: the picture ${cssW.toFixed(0)}x${cssH.toFixed(0)} CSS ` +
                  `pixels, zoom ${(p.w / 640).toFixed(2)}, ${(100 * share).toFixed(1)} % of the screen`);
      judgePicture(device.name, seen);
      const upright = device.height > device.width;
      if (upright) {
        check(`${device.name}: the picture has the whole width`,
              p.w >= seen.w - 2 * seen.dpr || p.zoom > 0 && p.w + 640 > seen.w, `${p.w} of ${seen.w}`);
      }
      if (device.touch) {
        const layout = await page.evaluate(() => {
          const box = (e) => e.getBoundingClientRect().toJSON();
          return {buttons: [...document.querySelectorAll('.pad button')].map(
                      (b) => ({key: b.dataset.key || b.dataset.act, player: b.closest('.pad').id,
                               box: box(b)})),
                  p2: getComputedStyle(document.getElementById('p2')).transform};
        });
        const picture = {left: seen.left + p.x / seen.dpr, top: seen.top + p.y / seen.dpr,
                         right: seen.left + (p.x + p.w) / seen.dpr,
                         bottom: seen.top + (p.y + p.h) / seen.dpr};
        const outside = layout.buttons.filter((b) => b.box.left < -0.5 || b.box.top < -0.5 ||
            b.box.right > device.width + 0.5 || b.box.bottom > device.height + 0.5);
        check(`${device.name}: every button inside the screen`, outside.length === 0,
              JSON.stringify(outside));
        const over = layout.buttons.filter((b) => b.box.right > picture.left &&
            b.box.left < picture.right && b.box.bottom > picture.top && b.box.top < picture.bottom);
        check(`${device.name}: no button on the picture`, over.length === 0, JSON.stringify(over));
        const ends = layout.buttons.every((b) => {
          if (upright) return b.player === 'p1' ? b.box.top >= picture.bottom : b.box.bottom <= picture.top;
          return b.player === 'p1' ? b.box.right <= picture.left : b.box.left >= picture.right;
        });
        check(`${device.name}: ${upright ? 'player 2 at the top, player 1 at the bottom' :
              'player 1 on the left, player 2 on the right'}`, ends);
        if (upright) {
          check(`${device.name}: player 2's buttons turned to face them`,
                /matrix\(-1, .*-1, 0, 0\)/.test(layout.p2), layout.p2);
        }
        check(`${device.name}: the buttons are large enough for thumbs`, layout.buttons.every(
            (b) => b.key.length > 1 || (b.box.width >= 52 && b.box.height >= 52)));
      }
      await page.close();
    }
  } finally {
    await browser.close();
  }
}

// Two people on an upright tablet play a game by touch at zoom 2 or more: their buttons, a tap
// on the picture for the space bar, their own pause, help and leave; the game played is the
// game headless plays from its recording.
async function uprightTabletGame() {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.emulate({viewport: {width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true,
                                   hasTouch: true, isLandscape: false},
                        userAgent: await browser.userAgent()});
    await page.goto(site + '/');
    await waitFor(page, () => RymdPage.ready, 'the game');
    check('a touch page says to tap, not to press a key',
          /Tryck här/.test(await textOf(page, 'gatetext')), await textOf(page, 'gatetext'));
    const footer = await page.evaluate(() => document.querySelector('footer').innerText);
    check('a touch page shows no keyboard hints', !/mellanslag|tangent/.test(footer), footer);
    const zoom = await page.evaluate(() => RymdPage.place().w / 640);
    check(`the upright tablet plays at zoom 2 or more (${zoom.toFixed(2)})`, zoom >= 2);
    const tap = async (selector) => {
      const box = await (await page.$(selector)).boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      await sleep(80);
    };
    await tap('#gatetext');
    check('a tap on the start button starts', await page.evaluate(() => RymdPage.started));
    await tap('#screen');
    await sleep(150);
    for (const key of ['1', '9', '2', '8', '4', '0']) await tap(`[data-key="${key}"]`);
    await tap('#p2 [data-act="pause"]');
    check('player 2\'s own pause pauses', await shown(page, 'paused'));
    await tap('#p1 [data-act="pause"]');
    check('and player 1\'s goes on', !(await shown(page, 'paused')));
    await tap('#p1 [data-act="help"]');
    check('the help button shows the help for touch', await shown(page, 'help') &&
          /Tryck på bilden/.test(await page.evaluate(() => document.getElementById('help').innerText)));
    await tap('#p1 [data-act="help"]');
    check('and hides it', !(await shown(page, 'help')));
    await tap('[data-key="3"]');
    await tap('#p2 [data-act="leave"]');
    const recording = await sameAsHeadless(page, 'upright tablet by touch', {closed: true});
    check('the touch game\'s keys are the buttons tapped',
          keyLines(recording).join(',') === 'space,1,9,2,8,4,0,3', keyLines(recording).join(','));
    check('leave ends the game as Esc does', /med Esc/.test(await textOf(page, 'endline')));
    await tap('#screen');
    await waitFor(page, () => RymdPage.state === null, 'a new game after a tap at the end');
    check('a tap on the picture at the end plays again', !(await shown(page, 'ending')));
  } finally {
    await browser.close();
  }
}

async function recordingTests() {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.goto(site + '/?replay=hit.rec');
    await page.click('#gate');
    const recording = await sameAsHeadless(page, 'replay');
    check('?replay plays the recording to its end', await page.evaluate(
        () => /Inspelningen är slut/.test(document.getElementById('endline').textContent)));
    check('the replay is the recording', recording.trim().endsWith('end 102'), recording);

    // Dropped on a page in play: the game gives way to the recording.
    const text = readFileSync(path.join(work, 'site', 'hit.rec'), 'utf8');
    await dropOnNewGame(page, text, 'hit.rec');
    // The game it interrupts has a state of its own to report first: wait until the page
    // shows the dropped recording's game, known by its header.
    const header = text.split('\n').slice(0, 3).join('\n') + '\n';
    await page.waitForFunction((header) => RymdPage.state === null &&
                                   RymdPage.header === header && RymdPage.lines.length > 0,
                               {timeout: 8000, polling: 20}, header);
    await sameAsHeadless(page, 'dropped');

    // A recording without keys can end no wait: watched, it stops at the title's wait as
    // headless does ("waiting"), instead of standing at the title for ever.
    const empty = 'rymdduell recording 1\nclock 1234\nfps 60\n';
    await dropOnNewGame(page, empty, 'empty.rec');
    await waitFor(page, (empty) => RymdPage.header === empty && RymdPage.state !== null,
                  'the end of an empty recording', 8000, empty);
    await sameAsHeadless(page, 'empty recording');
    check('an empty recording ends at the title\'s wait', await page.evaluate(
        () => RymdPage.state.startsWith('{"end": "waiting"') &&
              /Inspelningen är slut/.test(document.getElementById('endline').textContent)));
  } finally {
    await browser.close();
  }
}

// The tick a key line of a recording joined at.
function keyTicks(recording) {
  return recording.split('\n').filter((line) => /^\d+ /.test(line))
      .map((line) => Number(line.split(' ')[0]));
}

const shown = (page, id) => page.evaluate((id) => !document.getElementById(id).hidden, id);

// ?keys= moves the players' keys as the window's --keys does: the moved keys enter the game as
// its own keys, the help shows them, and the page keeps them for the next visit. A clash is
// refused naming both keys.
async function keptKeysTests() {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    const play = async (codes) => {
      await waitFor(page, () => RymdPage.firstPictureAt !== null, 'the first picture');
      await page.click('#gate');
      await page.keyboard.press('Space');
      await sleep(200);
      for (const code of codes) {
        await page.keyboard.press(code);
        await sleep(60);
      }
      await page.keyboard.press('KeyQ');
    };
    await page.goto(site + '/?keys=1=a,3=d,2=s,4=w,0=left');
    await play(['KeyA', 'KeyD', 'KeyS', 'KeyW', 'ArrowLeft', 'Digit1', 'Digit0', 'Digit7']);
    let recording = await sameAsHeadless(page, 'moved keys');
    check('moved keys enter the game as its own keys; the digits they left, nothing',
          keyLines(recording).join(',') === 'space,1,3,2,4,0,7,q', keyLines(recording).join(','));
    const help = () => page.evaluate(() => document.querySelector('#help table').textContent);
    check('the help shows the keys in force', /Spelare 1adsw/.test(await help()) &&
          /Spelare 2798left/.test(await help()), await help());
    // A reload without ?keys finds the keys kept.
    await page.goto(site + '/');
    await play(['KeyA', 'KeyW', 'Digit1', 'Digit9']);
    recording = await sameAsHeadless(page, 'kept keys');
    check('the keys are kept after a reload', keyLines(recording).join(',') === 'space,1,4,9,q',
          keyLines(recording).join(','));
    // ?keys= with nothing puts them back, and that is kept too.
    await page.goto(site + '/?keys=');
    // The link is read, and what it says kept, by the time the first picture shows: leaving
    // sooner would test how fast the WebAssembly loads.
    await waitFor(page, () => RymdPage.firstPictureAt !== null, 'the first picture');
    await page.goto(site + '/');
    await play(['KeyA', 'Digit1']);
    recording = await sameAsHeadless(page, 'keys put back');
    check('?keys= puts every key back on its digits', keyLines(recording).join(',') ===
          'space,a,1,q', keyLines(recording).join(','));
    await page.goto(site + '/?keys=1=a,7=a');
    await waitFor(page, () => !document.getElementById('failure').hidden, 'the refusal');
    const refusal = await page.evaluate(() => document.getElementById('failure').textContent);
    check('a clash is refused naming both keys', /1 \(Spelare 1 vänster\) and 7 \(Spelare 2 vänster\)/.test(refusal), refusal);
  } finally {
    await browser.close();
  }
}

// M and ?level are kept as the keys are: after a reload the sound is still off and the
// computer flies at the level last linked; a link's own level beats the kept one.
async function keptSettingsTests() {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    const seats = () => page.evaluate(() => document.getElementById('seats').textContent);
    const ready = () => waitFor(page, () => RymdPage.firstPictureAt !== null, 'the first picture');
    await page.goto(site + '/?computer=2&level=hard');
    await ready();
    const hard = await seats();
    check('the sound is on at first', await page.evaluate(() => !RymdPage.muted));
    await page.click('#gate');
    await page.keyboard.press('KeyM');
    await sleep(100);
    check('M turns the sound off', await page.evaluate(() => RymdPage.muted));
    await page.goto(site + '/?computer=2');
    await ready();
    check('the sound is still off after a reload', await page.evaluate(() => RymdPage.muted));
    check('the level is kept after a reload', await seats() === hard, await seats());
    await page.click('#gate');
    await page.keyboard.press('KeyM');
    await sleep(100);
    await page.goto(site + '/?computer=2&level=easy');
    await ready();
    const easy = await seats();
    check('the link\'s level beats the kept one', easy !== hard, easy);
    check('M again is kept as sound on', await page.evaluate(() => !RymdPage.muted));
    await page.goto(site + '/?computer=2');
    await ready();
    check('and the link\'s level is the one kept next', await seats() === easy, await seats());
  } finally {
    await browser.close();
  }
}

// P, Pause and a hidden page hold the ticks with "Paus" over the picture until P, Pause or a
// game key; F1 lays the help over it; Esc ends the game. Neither overlay is ever in the
// game's picture, and the game played is the game headless plays from its recording.
async function pauseHelpEscTests() {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.goto(site + '/');
    await waitFor(page, () => RymdPage.firstPictureAt !== null, 'the first picture');
    await page.click('#gate');
    await page.keyboard.press('Space');
    await sleep(200);
    await page.keyboard.press('Digit1');  // ship 1 turns: every tick played changes the picture
    await sleep(150);
    await page.keyboard.press('Digit9');
    await sleep(100);
    await page.keyboard.press('KeyP');
    await sleep(150);
    check('P shows "Paus"', await shown(page, 'paused'));
    const before = await pagePicture(page, 'paused-before');
    await page.keyboard.press('KeyX');  // not the game's: the pause stays
    const busy = async () => (await page.metrics()).TaskDuration;
    const busyBefore = await busy();
    const pausedAt = Date.now();
    await sleep(1000);
    const busyShare = (await busy() - busyBefore) / ((Date.now() - pausedAt) / 1000);
    check('a paused page sleeps: under 1 % of a core on its main thread', busyShare < 0.01,
          `${(100 * busyShare).toFixed(2)} %`);
    const after = await pagePicture(page, 'paused-after');
    check('a paused game holds its picture over a second', differingPixels(before, after) === 0);
    check('a key not the game\'s leaves the pause alone', await shown(page, 'paused'));
    await page.keyboard.press('Digit3');
    await sleep(150);
    check('a game key goes on', !(await shown(page, 'paused')));
    await page.keyboard.press('Pause');
    await sleep(100);
    check('the Pause key pauses', await shown(page, 'paused'));
    await page.keyboard.press('Pause');
    await sleep(100);
    check('and again goes on', !(await shown(page, 'paused')));
    const hide = (hidden) => page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await hide(true);
    await sleep(100);
    await hide(false);
    await sleep(300);
    check('a page hidden and seen again stays paused', await shown(page, 'paused'));
    await page.keyboard.press('Digit7');
    await sleep(150);
    await page.keyboard.press('F1');
    await sleep(100);
    check('F1 shows the help', await shown(page, 'help') &&
          /Spelare 2/.test(await page.evaluate(() => document.getElementById('help').innerText)));
    await page.keyboard.press('Escape');
    const recording = await sameAsHeadless(page, 'paused, help, Esc', {closed: true});
    check('Esc closes the game as a closed window does', await page.evaluate(
        () => RymdPage.state.startsWith('{"end": "closed"')));
    check('Esc ends the game with its ending line and the button to play again',
          await shown(page, 'ending') && /med Esc/.test(
              await page.evaluate(() => document.getElementById('endline').textContent)));
    check('the game keys that ended pauses reached the game',
          keyLines(recording).join(',') === 'space,1,9,3,7', keyLines(recording).join(','));
    const ticks = keyTicks(recording);
    check('the pause held the ticks', ticks[2] - ticks[1] < 30, `9 at ${ticks[1]}, 3 at ${ticks[2]}`);
    await page.keyboard.press('F1');
    check('F1 again hides the help', !(await shown(page, 'help')));
  } finally {
    await browser.close();
  }
}

// Game pads as the Gamepad API shows them, under the test's hand: window.setPad(i, change)
// plugs pad i in (or changes it), window.unplug(i) takes it out.
function fakePads() {
  const pads = [];
  const fresh = (index) => ({index, id: `Testkontroll ${index + 1}`, connected: true,
                             mapping: 'standard', axes: [0, 0, 0, 0],
                             buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))});
  Object.defineProperty(navigator, 'getGamepads', {configurable: true, value: () => pads});
  window.setPad = (index, {x, buttons = {}} = {}) => {
    const arriving = !pads[index];
    const pad = pads[index] || (pads[index] = fresh(index));
    if (x !== undefined) pad.axes[0] = x;
    for (const [n, value] of Object.entries(buttons)) {
      pad.buttons[n] = {pressed: value > 0.5, value};
    }
    if (arriving) window.dispatchEvent(Object.assign(new Event('gamepadconnected'), {gamepad: pad}));
  };
  window.unplug = (index) => {
    const pad = pads[index];
    pads[index] = null;
    window.dispatchEvent(Object.assign(new Event('gamepaddisconnected'), {gamepad: pad}));
  };
}

// Two pads drive both players: the stick and the d-pad steer, south and a trigger fire, Start
// is the space bar; a trembling stick and a held one send nothing more, an unplugged pad
// nothing at all. The page played the game headless plays from its recording.
async function padTests() {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(fakePads);
    await page.goto(site + '/');
    await waitFor(page, () => RymdPage.firstPictureAt !== null, 'the first picture');
    await page.click('#gate');
    const pad = async (index, change, ms = 80) => {
      await page.evaluate((index, change) => window.setPad(index, change), index, change);
      await sleep(ms);
    };
    const notice = () => page.evaluate(() => document.getElementById('padnotice').textContent);
    await pad(0, {});
    check('the first pad flies ship 1', /Testkontroll 1 styr spelare 1/.test(await notice()),
          await notice());
    await pad(1, {});
    check('the second pad flies ship 2', /Testkontroll 2 styr spelare 2/.test(await notice()),
          await notice());
    const steps = [
      [0, {buttons: {9: 1}}], [0, {buttons: {9: 0}}, 200],  // Start: the space bar
      [0, {x: -0.9}],                   // stick left: 1
      [0, {x: -1}],                     // held: nothing more
      [1, {buttons: {15: 1}}],          // d-pad right: 9
      [0, {x: 0.2}],                    // let go: 2
      [0, {x: 0.28}], [0, {x: -0.25}], [0, {x: 0.05}],  // trembling at rest: nothing
      [1, {buttons: {0: 1}}], [1, {buttons: {0: 0}}],   // south: 0
      [0, {buttons: {7: 1}}], [0, {buttons: {7: 0}}],   // right trigger: 4
      [1, {buttons: {15: 0, 14: 1}}],   // d-pad over to the left: 7
      [0, {x: 0.8}],                    // stick right: 3
    ];
    for (const [index, change, ms] of steps) await pad(index, change, ms);
    await page.evaluate(() => window.unplug(1));
    await sleep(100);
    check('an unplugged pad is said to leave its ship flying',
          /Testkontroll 2 urkopplad; spelare 2:s skepp flyger vidare/.test(await notice()),
          await notice());
    await page.keyboard.press('F1');
    const help = await page.evaluate(() => document.getElementById('helppads').textContent);
    check('the help names each pad and its ship', /Testkontroll 1: spelare 1/.test(help) &&
          !/Testkontroll 2/.test(help), help);
    await page.keyboard.press('KeyQ');
    const recording = await sameAsHeadless(page, 'two pads');
    check('the pads sent their players\' keys, once a change',
          keyLines(recording).join(',') === 'space,1,9,2,0,4,7,3,q', keyLines(recording).join(','));
  } finally {
    await browser.close();
  }
  // One pad and the keyboard, the pad on ship 2: its key also ends a pause, and plays.
  const second = await launch();
  try {
    const page = await second.newPage();
    await page.evaluateOnNewDocument(fakePads);
    await page.goto(site + '/?pad-player=2');
    await waitFor(page, () => RymdPage.firstPictureAt !== null, 'the first picture');
    await page.click('#gate');
    await page.evaluate(() => window.setPad(0, {}));
    await sleep(80);
    check('?pad-player=2 gives the first pad ship 2', await page.evaluate(
        () => /styr spelare 2/.test(document.getElementById('padnotice').textContent)));
    await page.keyboard.press('Space');
    await sleep(150);
    await page.keyboard.press('Digit1');
    await page.evaluate(() => window.setPad(0, {x: -1}));
    await sleep(80);
    await page.keyboard.press('KeyP');
    await sleep(100);
    await page.evaluate(() => window.setPad(0, {buttons: {6: 1}}));  // left trigger: fire
    await sleep(100);
    check('a pad\'s game key ends the pause', !(await shown(page, 'paused')));
    await page.keyboard.press('KeyQ');
    const recording = await sameAsHeadless(page, 'pad on ship 2');
    check('the pad flies ship 2, the keyboard ship 1',
          keyLines(recording).join(',') === 'space,1,7,0,q', keyLines(recording).join(','));
    // A ship the computer flies is no pad's; a link asking for a third ship is refused.
    for (const [link, said] of [['?computer=1', /Testkontroll 1 styr spelare 2/],
                                ['?computer=both', /Testkontroll 1 väntar/]]) {
      const other = await second.newPage();
      await other.evaluateOnNewDocument(fakePads);
      await other.goto(site + '/' + link);
      await waitFor(other, () => RymdPage.firstPictureAt !== null, 'the first picture');
      await other.click('#gate');
      await other.evaluate(() => window.setPad(0, {}));
      await sleep(80);
      const text = await other.evaluate(() => document.getElementById('padnotice').textContent);
      check(`${link}: ${said.source}`, said.test(text), text);
      await other.close();
    }
    const refused = await second.newPage();
    await refused.goto(site + '/?pad-player=3');
    await waitFor(refused, () => !document.getElementById('failure').hidden, 'the refusal');
    check('?pad-player=3 is refused', /pad-player=3/.test(await refused.evaluate(
        () => document.getElementById('failure').textContent)));
  } finally {
    await second.close();
  }
}

// Sound: none before the first click, as browsers require; then Web Audio at 48 kHz fed by the
// game's synthesizer, and M the page's own, never a key of the game's.
async function soundTests() {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.goto(site + '/');
    await waitFor(page, () => RymdPage.firstPictureAt !== null, 'the first picture');
    check('no sound before a click or a key', await page.evaluate(() => RymdPage.audio === null));
    await page.click('#gate');
    await waitFor(page, () => RymdPage.audio !== null && RymdPage.audio.state === 'running' &&
                              RymdPage.soundRendered() > 0, 'the sound playing');
    const rate = await page.evaluate(() => RymdPage.audio.sampleRate);
    check('the sound plays at 48 kHz', rate === 48000, String(rate));
    await page.keyboard.press('Space');
    await sleep(100);
    await page.keyboard.press('Digit4');
    await page.keyboard.press('KeyM');
    await sleep(100);
    await page.keyboard.press('KeyM');
    const before = await page.evaluate(() => RymdPage.soundRendered());
    await sleep(300);
    check('the samples keep coming', await page.evaluate((n) => RymdPage.soundRendered() > n,
                                                         before));
    await page.keyboard.press('KeyQ');
    const recording = await sameAsHeadless(page, 'with sound');
    check('M never reaches the game', keyLines(recording).join(',') === 'space,4,q',
          keyLines(recording).join(','));
  } finally {
    await browser.close();
  }
}

// ---- hostile use: what a careless or unkind player, link or file does to the page.

// Every uncaught error a page throws, kept for the checks.
function errorsOf(page) {
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error.message || error)));
  page.on('console', (message) => {
    if (/Aborted|RuntimeError/.test(message.text())) errors.push(message.text());
  });
  return errors;
}

// Drops bytes on the page as a file named `name`: given as text, or fetched from the site
// by the page itself (a big file need not cross from the test to the browser).
async function drop(page, name, {text = null, bytes = null, url = null} = {}) {
  await page.evaluate(async (name, text, bytes, url) => {
    let body = text;
    if (bytes !== null) body = new Uint8Array(bytes);
    if (url !== null) body = await (await fetch(url)).blob();
    const data = new DataTransfer();
    data.items.add(new File([body], name, {type: 'text/plain'}));
    document.dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true}));
  }, name, text, bytes, url);
}

const textOf = (page, id) => page.evaluate((id) => document.getElementById(id).textContent, id);

// A click or a key before the WebAssembly has arrived: the page says it is loading, throws
// nothing, and starts the game once it can; that click or key is the start, as ever.
async function loadingTests() {
  for (const [how, act] of [['a click', (page) => page.click('#gate')],
                            ['a key', (page) => page.keyboard.press('KeyX')]]) {
    const browser = await launch();
    try {
      const page = await browser.newPage();
      const errors = errorsOf(page);
      await page.setRequestInterception(true);
      page.on('request', (request) => {
        if (request.url().endsWith('.wasm')) setTimeout(() => request.continue(), 1500);
        else request.continue();
      });
      await page.goto(site + '/', {waitUntil: 'domcontentloaded'});
      await sleep(200);
      check(`${how} while loading: the page says it is loading`,
            /Laddar/.test(await textOf(page, 'gate')), await textOf(page, 'gate'));
      await act(page);
      await sleep(200);
      check(`${how} while loading: nothing thrown`, errors.length === 0, errors.join('; '));
      await waitFor(page, () => RymdPage.started && document.getElementById('gate').hidden,
                    `the start after ${how}`);
      await page.keyboard.press('Space');
      await sleep(200);
      await page.keyboard.press('Digit1');
      await sleep(100);
      await page.keyboard.press('KeyQ');
      const recording = await sameAsHeadless(page, `started by ${how} while loading`);
      check(`${how} while loading only starts the page`,
            keyLines(recording).join(',') === 'space,1,q', keyLines(recording).join(','));
    } finally {
      await browser.close();
    }
  }
}

// A file that is no recording, dropped while people play: the game goes on, the page says so
// beside the picture in its own language, and offers nothing to save until a game has ended.
async function droppedFileTests() {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.goto(site + '/');
    await waitFor(page, () => RymdPage.firstPictureAt !== null, 'the first picture');
    await page.click('#gate');
    await page.keyboard.press('Space');
    await sleep(200);
    await page.keyboard.press('Digit1');
    await sleep(100);
    await drop(page, 'anteckningar.txt', {text: 'Hej!\nDet här är ingen inspelning.\n'});
    await sleep(300);
    const notice = await textOf(page, 'notice');
    check('a bad file dropped in play leaves the game going', await page.evaluate(
        () => RymdPage.state === null && document.getElementById('ending').hidden));
    check('the page says so beside the picture, in Swedish',
          await shown(page, 'notice') && /anteckningar\.txt.*går inte att spela: rad 1/.test(notice) &&
          !/\b(line|the|recording|file)\b/i.test(notice), notice);
    check('nothing to save while the game goes on', !(await shown(page, 'save')) ||
          !(await shown(page, 'ending')));
    await page.keyboard.press('Digit9');
    await sleep(100);
    await page.keyboard.press('KeyQ');
    const recording = await sameAsHeadless(page, 'played through a bad drop');
    check('the keys before and after the bad file are one game',
          keyLines(recording).join(',') === 'space,1,9,q', keyLines(recording).join(','));
    check('the game that ended can be saved', await shown(page, 'save'));
    const ended = await textOf(page, 'endline');
    await drop(page, 'bild.png', {bytes: [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]});
    await sleep(300);
    check('a bad file dropped at the end leaves the end as it was',
          await shown(page, 'ending') && (await textOf(page, 'endline')) === ended &&
          /bild\.png/.test(await textOf(page, 'notice')), await textOf(page, 'notice'));
  } finally {
    await browser.close();
  }
}

// A game of a key a tick that q ends at `quitAt`, its recording grown to `bytes` by keys due
// after it, which the game never reaches: megabytes that headless reads in a moment. (Keys a
// tick are kept few: the page's key queue, like a keyboard's, holds 16; headless's holds all.)
function bigRecording(bytes, quitAt) {
  let text = 'rymdduell recording 1\nclock 43200\nfps 240\n0 space\n';
  for (let tick = 1; tick < quitAt; tick++) text += `${tick} ${'19284073'[tick % 8]}\n`;
  text += `${quitAt} q\n`;
  const after = `${quitAt + 1} 1\n`;
  return text + after.repeat(Math.ceil((bytes - text.length) / after.length)) +
         `end ${quitAt + 1}\n`;
}

// A 10 MB recording plays on the page as headless plays it, by ?replay and dropped; one too
// big for the page is refused in plain words, and the page lives on.
async function bigRecordingTests() {
  const big = bigRecording(10 * 1024 * 1024, 400);
  const file = path.join(work, 'site', 'big.rec');
  writeFileSync(file, big);
  const expected = path.join(work, 'big.json');
  const expectedPicture = path.join(work, 'big.png');
  execFileSync(game, ['--headless', '--script', file, '--state', expected,
                      '--screenshot', expectedPicture]);
  const state = readFileSync(expected, 'utf8').trim();
  const browser = await launch();
  try {
    const page = await browser.newPage();
    const errors = errorsOf(page);
    await page.goto(site + '/?replay=big.rec');
    await page.click('#gate');
    const compare = async (how) => {
      await waitFor(page, () => RymdPage.state !== null, `the end of the ${how} big recording`,
                    20000);
      const played = (await page.evaluate(() => RymdPage.state)).trim();
      check(`a 10 MB recording ${how}: the end state equals headless's`, played === state,
            `\n  page:     ${played}\n  headless: ${state}\n  ${errors.join('; ')}`);
      const differ = differingPixels(await pagePicture(page, `big-${how.replace(/\W/g, '')}`),
                                     expectedPicture);
      check(`a 10 MB recording ${how}: the last picture equals headless's`, differ === 0,
            `${differ} pixels differ`);
    };
    await compare('by ?replay');
    await page.click('#again');
    await sleep(200);
    await drop(page, 'big.rec', {url: 'big.rec'});
    await waitFor(page, () => RymdPage.state === null && RymdPage.header.includes('fps 240'),
                  'the dropped big recording', 10000);
    await compare('dropped');
    check('no errors with big recordings', errors.length === 0, errors.join('; '));
    // Too big for the page: a plain word, and the game on the page is untouched.
    await page.click('#again');
    await sleep(200);
    await page.evaluate(() => {
      const huge = new Uint8Array(RymdPage.largestRecording + 1).fill(0x23);  // '#'
      const data = new DataTransfer();
      data.items.add(new File([huge], 'enorm.rec'));
      document.dispatchEvent(new DragEvent('drop', {dataTransfer: data, bubbles: true}));
    });
    await waitFor(page, () => !document.getElementById('notice').hidden, 'the word on it');
    check('a recording too big for the page is refused in plain words',
          /enorm\.rec.*för stor för sidan.*högst 32,0 MB/.test(await textOf(page, 'notice')),
          await textOf(page, 'notice'));
  } finally {
    await browser.close();
  }
}

// A replay ends where its keys can no longer end a wait, as headless ends it ("waiting"),
// with its ending shown as at a game's end: an empty recording, keys that never close the
// title, a key script of keys but no space.
async function endOfKeysTests() {
  const header = 'rymdduell recording 1\nclock 43200\nfps 60\n';
  const cases = [['header only', header], ['keys that never close the title', header + '0 1\n5 9\n'],
                 ['an end far off, keys done', header + '3 4\nend 100000\n'],
                 ['a key script without space', '10 1\n20 9\n']];
  const browser = await launch();
  try {
    for (const [name, text] of cases) {
      const file = `waits-${cases.findIndex((c) => c[0] === name)}.rec`;
      writeFileSync(path.join(work, 'site', file), text);
      const expected = headless(text, `waits-${file}`);
      const page = await browser.newPage();
      await page.goto(`${site}/?replay=${file}`);
      await page.click('#gate');
      try {
        await waitFor(page, () => RymdPage.state !== null, `the end of "${name}"`, 4000);
      } catch (error) {
        check(`a replay of ${name} ends as headless ends it`, false, error.message);
        await page.close();
        continue;
      }
      const state = (await page.evaluate(() => RymdPage.state)).trim();
      check(`a replay of ${name} ends as headless ends it`,
            state === expected.state && state.startsWith('{"end": "waiting"'),
            `\n  page:     ${state}\n  headless: ${expected.state}`);
      check(`a replay of ${name} shows its ending`, await shown(page, 'ending') &&
            /Inspelningen är slut/.test(await textOf(page, 'endline')),
            await textOf(page, 'endline'));
      await page.close();
    }
  } finally {
    await browser.close();
  }
}

// An auto level says under the picture where it has come to: normal at first, then, after the
// points it wins against a ship that never fires, the level it has moved to.
async function autoLevelLineTests() {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    // The computer wins its first point within 600 ticks; spaces close the title and the boxes.
    const spaces = Array.from({length: 40}, (_, i) => `${i * 240} space`).join('\n');
    await page.goto(`${site}/?computer=2&level=auto&fps=240&clock=7000&script=` +
                    encodeURIComponent(spaces + '\n'));
    await waitFor(page, () => RymdPage.ready, 'the game');
    const first = await textOf(page, 'seats');
    check('an auto level starts at normal, said in Swedish',
          first === 'Spelare 1: du · Spelare 2: datorn (auto: normal)', first);
    await page.click('#gate');
    let moved = '';
    try {
      await waitFor(page, (was) => document.getElementById('seats').textContent !== was,
                    'the auto level to move', 20000, first);
      moved = await textOf(page, 'seats');
    } catch (error) {
      moved = error.message;
    }
    check('after a point the line says where the auto level has come to',
          /^Spelare 1: du · Spelare 2: datorn \(auto: (lätt|svår)\)$/.test(moved), moved);
  } finally {
    await browser.close();
  }
}

// Links the page must refuse with a message as it refuses other bad ones, and the largest
// ?ticks headless takes, which it must not.
async function badLinkTests() {
  const refused = [
    ['?ticks=9000000000000000000', /ticks=9000000000000000000: .*4611686018427387903/],
    ['?ticks=4611686018427387904', /ticks=4611686018427387904/],
    ['?script=0%20space%00%0A5%201&ticks=50', /\?script: .*NUL/],
    ['?fps=60%00', /\?fps: .*NUL/],
    ['?ticks=50&clock=100%00', /\?clock: .*NUL/],
  ];
  const browser = await launch();
  try {
    for (const [link, said] of refused) {
      const page = await browser.newPage();
      await page.goto(site + '/' + link);
      let text = '';
      try {
        // Seen, not merely there: a picture link hides everything else on the page.
        await waitFor(page, () => document.getElementById('failure').checkVisibility(),
                      'a refusal in sight', 3000);
        text = await textOf(page, 'failure');
      } catch (error) {
        text = error.message;
      }
      check(`${link} is refused with a message`, said.test(text), text);
      await page.close();
    }
    const page = await browser.newPage();
    await page.goto(site + '/?ticks=4611686018427387903');
    await waitFor(page, () => RymdPage.playedMs !== null, 'the picture of the largest ?ticks');
    check('the largest ?ticks headless takes is taken', !(await shown(page, 'failure')));
  } finally {
    await browser.close();
  }
}

// A recording's bytes reach the game's parser as they are, fetched or dropped: a byte-order
// mark or a NUL is the parser's to judge, so the page plays exactly what headless plays and
// refuses what headless refuses.
async function recordingBytesTests() {
  const hit = readFileSync(path.join(work, 'site', 'hit.rec'));
  const at = (marker) => hit.indexOf(marker) + marker.length;
  const cases = [
    ['a byte-order mark', Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), hit])],
    ['a NUL in a comment', Buffer.concat([hit.subarray(0, at('#')), Buffer.from([0]),
                                          hit.subarray(at('#'))])],
    ['a NUL after a key', Buffer.concat([hit.subarray(0, at('0 space')), Buffer.from([0]),
                                         hit.subarray(at('0 space'))])],
  ];
  const browser = await launch();
  try {
    for (const [index, [name, bytes]] of cases.entries()) {
      const file = path.join(work, 'site', `bytes-${index}.rec`);
      writeFileSync(file, bytes);
      let expected = null;  // what headless makes of it; null when it refuses the file
      try {
        execFileSync(game, ['--headless', '--script', file, '--state', `${file}.json`],
                     {stdio: 'pipe'});
        expected = readFileSync(`${file}.json`, 'utf8').trim();
      } catch (error) {
        if (error.status !== 2) throw error;
      }
      const verdict = expected === null ? 'refuses it as headless does' : 'plays it as headless does';
      // Fetched by ?replay.
      const page = await browser.newPage();
      await page.goto(`${site}/?replay=bytes-${index}.rec`);
      await page.$eval('#gate', (gate) => gate.click());  // hidden under a refusal
      if (expected === null) {
        await waitFor(page, () => !document.getElementById('failure').hidden, 'a refusal', 3000)
            .catch(() => {});
        check(`?replay of a recording with ${name}: the page ${verdict}`,
              await shown(page, 'failure'), await textOf(page, 'failure'));
      } else {
        await waitFor(page, () => RymdPage.state !== null, `the end of ${name}`);
        const state = (await page.evaluate(() => RymdPage.state)).trim();
        check(`?replay of a recording with ${name}: the page ${verdict}`, state === expected,
              `\n  page:     ${state}\n  headless: ${expected}`);
      }
      await page.close();
      // Dropped on a page in play.
      const other = await browser.newPage();
      await other.goto(site + '/');
      await waitFor(other, () => RymdPage.firstPictureAt !== null, 'the first picture');
      await other.click('#gate');
      await drop(other, `bytes-${index}.rec`, {bytes: [...bytes]});
      if (expected === null) {
        await sleep(300);
        check(`a dropped recording with ${name}: the page ${verdict}`,
              await shown(other, 'notice') &&
              (await other.evaluate(() => RymdPage.state === null && RymdPage.dropped === null)),
              await textOf(other, 'notice'));
      } else {
        await waitFor(other, () => RymdPage.state !== null && RymdPage.lines.length > 0,
                      `the end of dropped ${name}`).catch(() => {});
        await waitFor(other, () => RymdPage.state !== null, `the end of dropped ${name}`);
        const state = (await other.evaluate(() => RymdPage.state)).trim();
        check(`a dropped recording with ${name}: the page ${verdict}`, state === expected,
              `\n  page:     ${state}\n  headless: ${expected}`);
      }
      await other.close();
    }
  } finally {
    await browser.close();
  }
}

// The tab's icon is the game's own, drawn by the pen that draws the installed icons, and the
// page asks the server for nothing it does not have.
async function iconTests() {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    const missing = [];
    page.on('response', (response) => {
      if (response.status() >= 400) missing.push(`${response.status()} ${response.url()}`);
    });
    page.on('request', (request) => {
      if (/favicon/.test(request.url())) missing.push(`asked for ${request.url()}`);
    });
    await page.goto(site + '/');
    await waitFor(page, () => document.getElementById('icon') !== null &&
                              document.getElementById('icon').href.startsWith('data:image/png'),
                  'the icon');
    await sleep(500);
    check('the page asks for nothing it lacks (no /favicon.ico)', missing.length === 0,
          missing.join('; '));
    const icon = await page.evaluate(() => document.getElementById('icon').href);
    const file = path.join(work, 'icon-page.png');
    writeFileSync(file, Buffer.from(icon.split(',')[1], 'base64'));
    const packaged = path.join(path.dirname(game), 'packaging', 'icons', '32.png');
    const differ = differingPixels(file, packaged);
    check('the tab\'s icon is the installed game\'s 32-pixel icon', differ === 0,
          `${differ} pixels differ`);
  } finally {
    await browser.close();
  }
}

// Both players at once, by touch, on an upright tablet, to a hit: they turn round (each a
// finger on their own button at the same moment), straighten out facing each other and player
// 1 fires, as the recording of a hit does. Timed by the page's clock, a game may miss by a
// tick's turn: a few games are tried. Whatever was played equals headless.
async function touchHitTests() {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.emulate({viewport: {width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true,
                                   hasTouch: true, isLandscape: false},
                        userAgent: await browser.userAgent()});
    await page.goto(site + '/');
    await waitFor(page, () => RymdPage.ready, 'the game');
    const client = await page.createCDPSession();
    const centre = async (selector) => {
      const box = await (await page.$(selector)).boundingBox();
      return {x: box.x + box.width / 2, y: box.y + box.height / 2};
    };
    // Fingers down together on these buttons, and up.
    const press = async (...selectors) => {
      const touchPoints = [];
      for (const [id, selector] of selectors.entries()) {
        touchPoints.push({...(await centre(selector)), id});
      }
      await client.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints});
      await client.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    };
    await press('#gatetext');
    let scored = false;
    for (let attempt = 0; attempt < 4 && !scored; attempt++) {
      if (attempt > 0) {
        await press('#screen');  // plays again
        await waitFor(page, () => RymdPage.state === null, 'a new game');
      }
      await press('#screen');  // the title's space
      await waitFor(page, () => RymdPage.lines.length > 0, 'the space');
      await press('[data-key="1"]', '[data-key="9"]');
      const turned = Date.now();
      await sleep(1400 - (Date.now() - turned));
      await press('[data-key="2"]', '[data-key="8"]');
      await press('[data-key="4"]');
      await sleep(1500);
      // The score box closed (a wait the recording's keys cannot end would end its replay
      // there), then the game left in play.
      await press('#screen');
      await sleep(300);
      await press('#p1 [data-act="leave"]');
      await waitFor(page, () => RymdPage.state !== null, 'the end');
      scored = /"scores": \[\d+, 1, 0\]/.test(await page.evaluate(() => RymdPage.state)) ||
               /1–0/.test(await textOf(page, 'endline'));
      await sameAsHeadless(page, `a touch game to a hit, game ${attempt + 1}`, {closed: true});
    }
    check('two players by touch, their fingers down at once, play a game to a hit', scored,
          await textOf(page, 'endline'));
  } finally {
    await browser.close();
  }
}

// Keys the game has no use for start the page once it is ready; at a game's end the space
// bar plays again and Esc closes the box.
async function startKeyTests() {
  const browser = await launch();
  try {
    for (const key of ['Enter', 'ArrowLeft', 'Escape', 'F1']) {
      const page = await browser.newPage();
      await page.goto(site + '/');
      await waitFor(page, () => RymdPage.ready, 'the game');
      await page.keyboard.press(key);
      await sleep(50);
      check(`${key} starts the page, and only that`, await page.evaluate(
          () => RymdPage.started && document.getElementById('help').hidden &&
                RymdPage.lines.length === 0));
      await page.close();
    }
    const page = await browser.newPage();
    await page.goto(site + '/');
    await waitFor(page, () => RymdPage.ready, 'the game');
    check('the start is a real button', await page.evaluate(
        () => document.getElementById('gatetext').tagName === 'BUTTON'));
    await page.keyboard.press('Enter');
    await page.keyboard.press('Space');
    await sleep(150);
    await page.keyboard.press('KeyP');
    await sleep(50);
    check('"Paus" is said in the live region', (await textOf(page, 'said')) === 'Paus' &&
          await page.evaluate(() => document.getElementById('said').getAttribute('aria-live')));
    await page.keyboard.press('KeyP');
    await page.keyboard.press('KeyQ');
    await waitFor(page, () => RymdPage.state !== null, 'the end');
    check('the ending line is said in the live region',
          /avslutades med q/.test(await textOf(page, 'said')), await textOf(page, 'said'));
    check('the button groups have roles', await page.evaluate(() =>
        ['p1', 'p2'].every((id) => document.getElementById(id).getAttribute('role') === 'group') &&
        document.querySelectorAll('.system[role="group"]').length === 2));
    await page.keyboard.press('Escape');
    check('Esc at the end closes the box', !(await shown(page, 'ending')));
    await page.keyboard.press('Space');
    await waitFor(page, () => RymdPage.state === null, 'a new game');
    await page.keyboard.press('Space');
    await sleep(100);
    await page.keyboard.press('KeyQ');
    await sameAsHeadless(page, 'played again by the space bar');
  } finally {
    await browser.close();
  }
}

// Smooth pictures: at 60 ticks a second on a 60 Hz display, each display frame shows the next
// tick's picture, none twice and none skipped. Measured while the computer plays itself: of
// the frames inside stretches of play (boxes, where nothing moves, are left out).
function smoothness(deltas) {
  let frames = 0, repeated = 0, skipped = 0;
  for (let i = 1; i + 1 < deltas.length; i++) {
    const playing = deltas[i - 1] >= 1 && deltas[i + 1] >= 1;
    if (!playing) continue;
    frames++;
    if (deltas[i] === 0) repeated++;
    if (deltas[i] >= 2) skipped += deltas[i] - 1;
  }
  return {frames, repeated, skipped};
}

async function smoothnessTests() {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.goto(site + '/?computer=both&level=hard');
    await waitFor(page, () => RymdPage.ready, 'the game');
    await page.click('#gate');
    await sleep(1000);
    await page.evaluate(() => { RymdPage.frameTicks.length = 0; });
    const seconds = Number(process.env.RYMD_SMOOTH_SECONDS || 20);
    await sleep(seconds * 1000);
    const deltas = await page.evaluate(() => RymdPage.frameTicks.slice());
    const s = smoothness(deltas);
    const share = (s.repeated + s.skipped) / Math.max(1, s.frames);
    console.log(`     smoothness over ${seconds} s: ${s.frames} frames of play, ${s.repeated} ` +
                `repeated, ${s.skipped} skipped` + (share > 0 ? ` (1 in ${(1 / share).toFixed(0)})` : ''));
    check('fewer than 1 in 500 display frames repeated or skipped',
          s.frames > seconds * 30 && share < 1 / 500, JSON.stringify(s));
  } finally {
    await browser.close();
  }
}

// The audio rests while it has nothing to do: paused, hidden, muted; playing, it runs.
async function audioRestTests() {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.goto(site + '/');
    await waitFor(page, () => RymdPage.ready, 'the game');
    await page.click('#gate');
    await page.keyboard.press('Space');
    const state = async () => {
      await sleep(150);
      return page.evaluate(() => RymdPage.audio.state);
    };
    check('the audio runs while people play', (await state()) === 'running');
    await page.keyboard.press('KeyP');
    check('paused, the audio rests', (await state()) === 'suspended');
    await page.keyboard.press('KeyP');
    check('going on, it runs again', (await state()) === 'running');
    await page.keyboard.press('KeyM');
    check('muted, it rests', (await state()) === 'suspended');
    await page.keyboard.press('KeyM');
    check('heard again, it runs', (await state()) === 'running');
    // Off, on and paused at once: the audio rests though it was still starting again.
    await page.keyboard.press('KeyM');
    await page.keyboard.press('KeyM');
    await page.keyboard.press('KeyP');
    const debug = async () => JSON.stringify(await page.evaluate(() => [RymdPage.paused, RymdPage.muted, RymdPage.audio.state, RymdPage.soundWish && RymdPage.soundWish()]));
    check('muted, heard and paused at once, it rests', (await state()) === 'suspended' &&
          (await sleep(500), await page.evaluate(() => RymdPage.audio.state)) === 'suspended', await debug());
    const busy = async () => (await page.metrics()).TaskDuration;
    await sleep(300);
    const before = await busy(), at = Date.now();
    await sleep(3000);
    const share = (await busy() - before) / ((Date.now() - at) / 1000);
    check(`a paused page's main thread: ${(100 * share).toFixed(3)} % of a core, under 0.2 %`,
          share < 0.002);
  } finally {
    await browser.close();
  }
}

// Shares a finished game: "Dela" puts its recording, compressed, into the link's fragment,
// and the link replays it on a fresh page to the same end.
async function shareTests() {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.goto(site + '/');
    await waitFor(page, () => RymdPage.ready, 'the game');
    await page.click('#gate');
    await page.keyboard.press('Space');
    await sleep(150);
    for (const key of ['Digit1', 'Digit9', 'Digit4', 'Digit0', 'Digit2', 'Digit8']) {
      await page.keyboard.press(key);
      await sleep(200);
    }
    await page.keyboard.press('KeyQ');
    await waitFor(page, () => RymdPage.state !== null, 'the end');
    const state = await page.evaluate(() => RymdPage.state);
    const text = await page.evaluate(() => RymdPage.recordingText());
    await page.click('#share');
    await waitFor(page, () => !document.getElementById('sharelink').hidden, 'the link');
    const url = await page.evaluate(() => document.getElementById('sharelink').value);
    check('Dela gives a link with the recording in its fragment',
          url.startsWith(site + '/#inspelning=') && !url.includes('?'), url);
    console.log(`     a ${text.length}-byte recording, a ${url.length}-character link`);
    const other = await browser.newPage();
    await other.goto(url);
    await other.click('#gate');
    await waitFor(other, () => RymdPage.state !== null, 'the shared game\'s end');
    const replayed = await other.evaluate(() => RymdPage.state);
    check('the shared link replays the game to the same state',
          replayed.replace(/^\{"end": "\w+"/, '') === state.replace(/^\{"end": "\w+"/, ''),
          `\n  shared:   ${replayed}\n  original: ${state}`);
    await sameAsHeadless(other, 'shared');
    const broken = await browser.newPage();
    await broken.goto(site + '/#inspelning=AAAA');
    await waitFor(broken, () => !document.getElementById('failure').hidden, 'the refusal', 4000)
        .catch(() => {});
    check('a broken shared link is refused in plain words',
          /#inspelning: länken är trasig/.test(await textOf(broken, 'failure')),
          await textOf(broken, 'failure'));
  } finally {
    await browser.close();
  }
}

// The page as a web app: its manifest and icon, installable by Chromium's own check, and,
// once visited, playing without the server; a new version served is the one played.
async function webAppTests() {
  const http = await import('node:http');
  const {readFileSync: read, existsSync} = await import('node:fs');
  const root = path.join(work, 'site');
  const types = {html: 'text/html', js: 'text/javascript', wasm: 'application/wasm',
                 svg: 'image/svg+xml', webmanifest: 'application/manifest+json'};
  let version = '';
  const server = http.createServer((request, response) => {
    let file = new URL(request.url, 'http://x').pathname.slice(1) || 'index.html';
    if (!existsSync(path.join(root, file))) {
      response.writeHead(404);
      response.end();
      return;
    }
    let body = read(path.join(root, file));
    if (file === 'index.html') body = body.toString().replace('<title>Rymdduell', `<title>Rymdduell${version}`);
    response.writeHead(200, {'Content-Type': types[file.split('.').pop()] || 'text/plain'});
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const own = `http://127.0.0.1:${server.address().port}`;
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.goto(own + '/');
    await waitFor(page, () => RymdPage.ready, 'the game');
    const client = await page.createCDPSession();
    const {installabilityErrors} = await client.send('Page.getInstallabilityErrors');
    check('Chromium finds the page installable', installabilityErrors.length === 0,
          JSON.stringify(installabilityErrors));
    const head = await page.evaluate(() => ({
      description: document.querySelector('meta[name="description"]').content,
      theme: document.querySelector('meta[name="theme-color"]').content,
      noscript: document.querySelector('noscript').textContent,
      viewport: document.querySelector('meta[name="viewport"]').content}));
    check('a description, a theme colour and a <noscript> that says the game needs JavaScript',
          head.description.length > 20 && head.theme === '#000000' && /JavaScript/.test(head.noscript));
    check('pinch zoom is not blocked', !/user-scalable=no|maximum-scale/.test(head.viewport),
          head.viewport);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload();
    await waitFor(page, () => navigator.serviceWorker.controller !== null, 'the service worker');
    version = ' (ny)';
    await page.reload();
    await waitFor(page, () => RymdPage.ready, 'the game');
    check('a new version served is the one played',
          (await page.title()) === 'Rymdduell (ny)', await page.title());
    await new Promise((resolve) => server.close(resolve));
    server.closeAllConnections();
    await page.reload();
    await waitFor(page, () => RymdPage.ready, 'the game offline', 8000);
    check('offline, the page loads from what it kept', (await page.title()) === 'Rymdduell (ny)');
    await page.click('#gate');
    await page.keyboard.press('Space');
    await sleep(100);
    await page.keyboard.press('KeyQ');
    await sameAsHeadless(page, 'offline');
  } finally {
    await browser.close();
    server.close();
  }
}

const groups = [['keyboard', keyboardTests], ['touch', touchTests],
                ['device-pixel ratios', pixelRatioTests], ['devices', deviceTests],
                ['upright tablet', uprightTabletGame], ['touch hit', touchHitTests],
                ['recordings', recordingTests],
                ['pause, help and Esc', pauseHelpEscTests], ['pads', padTests],
                ['kept keys', keptKeysTests], ['kept settings', keptSettingsTests],
                ['sound', soundTests], ['loading', loadingTests],
                ['dropped files', droppedFileTests], ['big recordings', bigRecordingTests],
                ['end of keys', endOfKeysTests], ['auto level', autoLevelLineTests],
                ['bad links', badLinkTests],
                ['recording bytes', recordingBytesTests], ['icon', iconTests],
                ['start keys', startKeyTests], ['smoothness', smoothnessTests],
                ['audio rests', audioRestTests], ['share', shareTests], ['web app', webAppTests]];
// RYMD_WEB_GROUPS='name;name' runs only those groups (while working on one).
const only = (process.env.RYMD_WEB_GROUPS || '').split(';').filter((name) => name !== '');
for (const [name, run] of groups.filter(([name]) => only.length === 0 || only.includes(name))) {
  try {
    await run();
  } catch (error) {
    check(name, false, error.stack);
  }
}
if (failures > 0) {
  console.log(`${failures} browser checks failed`);
  process.exit(1);
}
