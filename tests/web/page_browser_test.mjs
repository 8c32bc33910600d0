// The page around the game: the start screen (the game's name, its icon and a bar of how
// much of its files has come, never a black screen), a page that may be zoomed outside the
// game, and every button of the game big enough for a finger at the screens players have.
import assert from 'node:assert/strict';
import {readdirSync, statSync} from 'node:fs';
import path from 'node:path';

import {Fingers, frameStats, kPhone} from '../../web/harness.mjs';
import {BrowserSuite} from './suite.mjs';

const suite = await BrowserSuite.open();
const {page, problems} = suite;
const check = suite.check.bind(suite);
const url = suite.phone.url + '?dt=0.0333333';

// The least a finger hits reliably, in CSS pixels.
const kTapTarget = 44;
// Phones upright from the smallest still sold (also with the browser's bars, 2:3) to the
// largest, a tablet, a laptop's screen.
const kScreens = [[320, 568], [320, 480], [360, 640], [390, 844], [412, 915], [768, 1024], [1366, 768]];

const siteFile = (ext) => {
  const name = readdirSync(suite.site).find((f) => f.startsWith('beeyard.') && f.endsWith(ext));
  return statSync(path.join(suite.site, name)).size;
};

// The share of the screen that is near black, from a screenshot decoded by the browser.
async function blackShare() {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    [canvas.width, canvas.height] = [image.width, image.height];
    const g2d = canvas.getContext('2d');
    g2d.drawImage(image, 0, 0);
    const px = g2d.getImageData(0, 0, image.width, image.height).data;
    let black = 0;
    for (let i = 0; i < px.length; i += 4) black += px[i] + px[i + 1] + px[i + 2] < 60 ? 1 : 0;
    return black / (px.length / 4);
  }, png);
}

async function waitDrawn(count) {
  const from = (await frameStats(page)).frames;
  await page.waitForFunction(
      ([start, n]) => JSON.parse(Module.ccall('beeyard_frame_stats', 'string', ['number'], [0])).frames >= start + n,
      [from, count], {timeout: 60000, polling: 50});
}

// Two fingers spread apart from the middle of the screen; the page's zoom after it.
async function pinch(fingers) {
  const [x, y] = [kPhone.width / 2, kPhone.height / 2];
  await fingers.press(0, x - 30, y - 40);
  await fingers.press(1, x + 30, y + 40);
  for (let step = 1; step <= 6; step++) {
    await fingers.move(0, x - 30 - step * 20, y - 40 - step * 30);
    await fingers.move(1, x + 30 + step * 20, y + 40 + step * 30);
  }
  await fingers.lift(0);
  await fingers.lift(1);
  await page.waitForTimeout(300);
  return page.evaluate(() => visualViewport.scale);
}

// The program's module is held back until `letGo()`, as on a slow network.
let letGo;
const held = new Promise((resolve) => { letGo = resolve; });
await page.route(/\.wasm$/, async (route) => {
  await held;
  await route.continue();
});

try {
  await check('while the files come, the start screen shows the name, the icon and the share that has arrived', async () => {
    await page.goto(url);
    const [wasm, data, js] = [siteFile('.wasm'), siteFile('.data'), siteFile('.js')];
    const arrived = Math.floor((100 * (data + js)) / (wasm + data + js));
    await page.waitForFunction((n) => document.getElementById('bar').getAttribute('aria-valuenow') === String(n), arrived,
                               {timeout: 30000});
    const start = await page.evaluate(() => ({
      shown: !document.getElementById('start').hidden,
      name: document.querySelector('#start h1').textContent,
      icon: document.querySelector('#start img').naturalWidth,
      status: document.getElementById('status').textContent,
      filled: document.querySelector('#bar div').style.width,
    }));
    assert.deepEqual(start, {shown: true, name: 'Beeyard', icon: 512, status: `Loading… ${arrived}%`, filled: `${arrived}%`});
    assert.ok((await blackShare()) < 0.01, 'the start screen is black');
  });

  await check('outside the game the page may be zoomed', async () => {
    assert.ok((await pinch(await Fingers.on(page))) > 1.5, 'a pinch on the start screen did not zoom the page');
  });

  await check('no moment of the start is a black screen, and the start screen goes with the first frame', async () => {
    const seen = [];
    const loading = page.goto(url, {waitUntil: 'commit'});
    letGo();
    await loading;
    while (await page.evaluate(() => window.beeyardFirstFrameMs === undefined)) seen.push(await blackShare());
    seen.push(await blackShare());
    assert.ok(Math.max(...seen) < 0.05, `near-black shares of the screen seen: ${seen.map((s) => s.toFixed(3))}`);
    assert.equal(await page.evaluate(() => document.getElementById('start').hidden), true);
    assert.equal(await page.evaluate(() => document.querySelector('script[src*="page."]').defer), true);
    assert.deepEqual(problems, []);
  });

  await check(`every button of the game is at least ${kTapTarget} CSS px at every screen`, async () => {
    const small = [];
    for (const [width, height] of kScreens) {
      await page.setViewportSize({width, height});
      await waitDrawn(3);  // frames drawn, not game frames: a phone on its side pauses the game
      const buttons = await page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const cssPerPixel = canvas.getBoundingClientRect().width / canvas.width;
        return JSON.parse(Module.ccall('beeyard_tap_targets', 'string', [], [])).buttons.map(
            (b) => ({path: b.path, width: b.size[0] * cssPerPixel, height: b.size[1] * cssPerPixel}));
      });
      assert.ok(buttons.some((b) => b.path === 'Canvas/PauseButton'), 'the game lists its buttons');
      for (const b of buttons) {
        if (Math.min(b.width, b.height) < kTapTarget - 0.01) {
          small.push(`${width}x${height} ${b.path}: ${b.width.toFixed(1)}x${b.height.toFixed(1)}`);
        }
      }
    }
    await page.setViewportSize({width: kPhone.width, height: kPhone.height});
    assert.deepEqual(small, []);
  });
} finally {
  await suite.finish();
}
