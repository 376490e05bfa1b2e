// The web page's figures for bench/README.md, measured in Debian's headless chromium: the
// time from navigation to the first picture, the renderer process's processor time while two
// players play for 10 s and while the game is paused, and a frame's time in WebAssembly against the native headless build.
//
//   node tests/web/figures.mjs SITE_URL RYMDDUELL
import {execFileSync} from 'node:child_process';
import {readFileSync, writeFileSync, mkdtempSync, rmSync} from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const [site, game] = process.argv.slice(2);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const launch = () => puppeteer.launch({
  executablePath: '/usr/bin/chromium', headless: true, defaultViewport: null,
  args: ['--no-sandbox', '--window-size=1280,1024'],
});
let browser = await launch();

// Processor seconds used so far by each of the browser's renderer processes (its descendants,
// as chromium starts them through a zygote), by process id.
function rendererSeconds() {
  const ticks = 100;  // USER_HZ on Linux
  const parents = new Map();
  for (const pid of execFileSync('ps', ['-e', '-o', 'pid=,ppid=']).toString().trim().split('\n')) {
    const [child, parent] = pid.trim().split(/\s+/).map(Number);
    parents.set(child, parent);
  }
  const ours = (pid) => {
    for (let p = pid; p > 1; p = parents.get(p)) if (p === browser.process().pid) return true;
    return false;
  };
  const seconds = new Map();
  for (const pid of parents.keys()) {
    if (!ours(pid)) continue;
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      seconds.set(pid, (Number(fields[11]) + Number(fields[12])) / ticks);
    } catch {
      continue;
    }
  }
  return seconds;
}

// The share of a core the renderers used over `ms`, counting only those alive throughout
// (a closed page's renderer leaving would count as time given back).
async function rendererShare(ms) {
  const before = rendererSeconds();
  const start = Date.now();
  await sleep(ms);
  const after = rendererSeconds();
  let used = 0;
  for (const [pid, seconds] of after) if (before.has(pid)) used += seconds - before.get(pid);
  return used / ((Date.now() - start) / 1000);
}

try {
  const firsts = [];
  for (let i = 0; i < 5; i++) {
    const page = await browser.newPage();
    await page.goto(site + '/');
    await page.waitForFunction(() => RymdPage.firstPictureAt !== null, {polling: 5});
    firsts.push(await page.evaluate(() => RymdPage.firstPictureAt));
    await page.close();
  }
  firsts.sort((a, b) => a - b);
  console.log(`first picture after navigation: ${firsts.map((t) => t.toFixed(0)).join(', ')} ms`);

  // Ten seconds of play: both ships steering, both firing now and then. A browser of its own,
  // so the renderers of the pages above (and their service worker) are not counted.
  await browser.close();
  browser = await launch();
  const page = (await browser.pages())[0];
  await page.goto(site + '/');
  await page.waitForFunction(() => RymdPage.firstPictureAt !== null);
  await page.keyboard.press('KeyX');
  await page.keyboard.press('Space');
  await sleep(300);
  let stop = false;
  const steering = (async () => {
    for (let i = 0; !stop; i++) {
      await page.keyboard.press(['Digit1', 'Digit9', 'Digit2', 'Digit8', 'Digit4', 'Digit0'][i % 6]);
      await sleep(400);
    }
  })();
  const cpu = await rendererShare(10000);
  stop = true;
  await steering;
  console.log(`renderer process while playing 10 s: ${(100 * cpu).toFixed(1)} % of a core`);
  // The same with the sound off, which rests the audio: what the sound costs.
  await page.keyboard.press('KeyM');
  const quiet = await rendererShare(5000);
  console.log(`renderer process while playing 5 s with the sound off: ${(100 * quiet).toFixed(1)} % of a core`);
  await page.keyboard.press('KeyM');
  // The same page paused: the ticks, the pictures and the audio all stand still.
  await page.keyboard.press('KeyP');
  await sleep(500);
  const paused = await rendererShare(20000);
  console.log(`renderer process paused for 20 s: ${(100 * paused).toFixed(2)} % of a core`);
  await page.close();

  // A frame's time: a long still link, played through at once, against the same headless.
  // A space every 40 ticks closes the boxes of collisions; the ships turn now and then.
  const ticks = 30000;  // the link stays well under a server's 64 KB request line
  let script = '0 space\n';
  for (let t = 20; t < ticks; t += 40) script += `${t} space\n${t} ${'1928'[(t / 40 | 0) % 4]}\n`;
  const still = await browser.newPage();
  const runs = [];
  for (let i = 0; i < 3; i++) {
    await still.goto(`${site}/?ticks=${ticks}&script=${encodeURIComponent(script)}`);
    await still.waitForFunction(() => RymdPage.playedMs !== null, {timeout: 60000});
    runs.push(await still.evaluate(() => RymdPage.playedMs));
  }
  const webUs = 1000 * Math.min(...runs) / ticks;
  const dir = mkdtempSync(path.join(os.tmpdir(), 'rymd-figures-'));
  writeFileSync(path.join(dir, 'keys.txt'), script);
  const native = [];
  for (let i = 0; i < 3; i++) {
    const began = process.hrtime.bigint();
    execFileSync(game, ['--headless', '--script', path.join(dir, 'keys.txt'), '--ticks',
                        String(ticks)], {stdio: 'ignore'});
    native.push(Number(process.hrtime.bigint() - began) / 1e3);
  }
  rmSync(dir, {recursive: true});
  const nativeUs = Math.min(...native) / ticks;
  console.log(`a tick of play (frame, both steps): browser ${webUs.toFixed(1)} µs, native ` +
              `${nativeUs.toFixed(1)} µs, ratio ${(webUs / nativeUs).toFixed(2)}`);
} finally {
  await browser.close();
}
