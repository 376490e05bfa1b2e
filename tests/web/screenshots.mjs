// The page's layouts for docs/: a game in play on a tablet upright and on its side, by touch.
//
//   node tests/web/screenshots.mjs SITE_URL OUT_DIR
import {createRequire} from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const [site, out] = process.argv.slice(2);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true,
                                        args: ['--no-sandbox'], defaultViewport: null});
try {
  for (const [name, width, height] of [['web-upright.png', 820, 1180],
                                       ['web-landscape.png', 1180, 820]]) {
    const page = await browser.newPage();
    await page.emulate({viewport: {width, height, deviceScaleFactor: 1, isMobile: true,
                                   hasTouch: true, isLandscape: width > height},
                        userAgent: await browser.userAgent()});
    await page.goto(site + '/');
    await page.waitForFunction(() => RymdPage.ready);
    await page.click('#gate');
    await page.keyboard.press('Space');
    await sleep(200);
    for (const key of ['Digit1', 'Digit9', 'Digit4', 'Digit2', 'Digit0', 'Digit8']) {
      await page.keyboard.press(key);
      await sleep(300);
    }
    await page.keyboard.press('KeyP');
    await sleep(100);
    await page.evaluate(() => { document.getElementById('paused').hidden = true; });
    await page.screenshot({path: path.join(out, name)});
    await page.close();
  }
} finally {
  await browser.close();
}
