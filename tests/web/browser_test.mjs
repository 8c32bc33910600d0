// The web build in a phone's browser: headless Chromium with touch, WebGL2 in software.
// Loads the page, walks by dragging a finger, puts three fingers down for coins, buys a
// bee, reloads, plants, and looks at what the canvas shows.
import assert from 'node:assert/strict';

import {elementAt, Fingers, frameStats, keepProgress, kPhone, loadGame, report, waitForReport, waitFrames, walkToTheShop} from '../../web/harness.mjs';
import {BrowserSuite} from './suite.mjs';

const suite = await BrowserSuite.open();
const {page, problems} = suite;
const check = suite.check.bind(suite);

// Shares of the screen in broad colour classes, decoded by the browser from a screenshot.
async function screenColours(page) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const g2d = canvas.getContext('2d');
    g2d.drawImage(image, 0, 0);
    const px = g2d.getImageData(0, 0, image.width, image.height).data;
    const buckets = new Map();
    let grass = 0, total = 0;
    for (let i = 0; i < px.length; i += 4) {
      const [r, g, b] = [px[i], px[i + 1], px[i + 2]];
      if (g > r + 30 && g > b + 30) grass++;
      const key = (r >> 5) * 64 + (g >> 5) * 8 + (b >> 5);
      buckets.set(key, (buckets.get(key) || 0) + 1);
      total++;
    }
    const colours = [...buckets.values()].filter((n) => n >= total * 0.005).length;
    return {width: image.width, height: image.height, grass: grass / total, colours};
  }, png);
}

// The page's save: the default save's IndexedDB database, one record per key.
async function savedProgress(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('beeyard/progress');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const store = open.result.transaction('prefs').objectStore('prefs');
      const saved = {};
      const cursor = store.openCursor();
      cursor.onsuccess = () => {
        if (!cursor.result) return resolve(saved);
        saved[cursor.result.key] = cursor.result.value;
        cursor.result.continue();
      };
    };
  }));
}

// Game time steps a 30th of a second a frame, however slowly software rendering draws.
const url = suite.phone.url + '?dt=0.0333333';

try {
  let firstFrameMs = 0;
  let firstLaunch;
  await check('the page starts the game and draws its first frame', async () => {
    firstFrameMs = await loadGame(page, url);
    await waitFrames(page, 5);
    assert.deepEqual(problems, []);
    firstLaunch = (await report(page)).progress;
  });

  await check('the canvas fills the portrait screen at the device pixel ratio', async () => {
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return {width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height};
    });
    assert.equal(canvas.cssWidth, kPhone.width);
    assert.equal(canvas.cssHeight, kPhone.height);
    assert.equal(canvas.width, kPhone.width * kPhone.deviceScaleFactor);
    assert.equal(canvas.height, kPhone.height * kPhone.deviceScaleFactor);
  });

  await check('the canvas shows the farm', async () => {
    const seen = await screenColours(page);
    assert.ok(seen.grass > 0.2, `grass covers ${(seen.grass * 100).toFixed(1)}% of the screen`);
    assert.ok(seen.colours >= 8, `only ${seen.colours} distinct colours on screen`);
  });

  const fingers = await Fingers.on(page);
  await check('a finger dragged up the screen walks the player forward', async () => {
    const before = (await report(page)).player.position;
    const [x, y] = [kPhone.width / 2, kPhone.height * 0.7];
    await fingers.press(0, x, y);
    for (let step = 1; step <= 5; step++) await fingers.move(0, x, y - step * 20);
    await waitFrames(page, 10);
    const walking = await report(page);
    await fingers.lift(0);
    await waitFrames(page, 3);
    const after = (await report(page)).player.position;
    assert.ok(walking.joystick.vertical > 0.5, `joystick vertical ${walking.joystick.vertical}`);
    assert.ok(after[2] > before[2] + 0.3, `player went from ${before} to ${after}`);
  });

  await check('two fingers pinching the canvas neither scroll nor zoom the page', async () => {
    await page.evaluate(() => {
      window.touchesLetThrough = [];
      for (const type of ['touchstart', 'touchmove', 'touchend']) {
        document.addEventListener(type, (e) => { if (!e.defaultPrevented) touchesLetThrough.push(type); });
      }
    });
    await fingers.press(0, 150, 400);
    await fingers.press(1, 240, 450);
    for (let step = 1; step <= 4; step++) {
      await fingers.move(0, 150 - step * 30, 400 - step * 40);
      await fingers.move(1, 240 + step * 30, 450 + step * 40);
    }
    await fingers.lift(0);
    await fingers.lift(1);
    const view = await page.evaluate(() => ({x: scrollX, y: scrollY, scale: visualViewport.scale, letThrough: touchesLetThrough}));
    assert.deepEqual(view, {x: 0, y: 0, scale: 1, letThrough: []});
  });

  await check('every finger on the screen is a touch of the game, where it is on the screen; three add coins', async () => {
    const onScreen = ([x, y]) => [x * kPhone.deviceScaleFactor, (kPhone.height - y) * kPhone.deviceScaleFactor];
    const touches = async () => (await report(page)).input.touches.map((t) => [t.finger, ...t.position]);
    const money = async () => (await report(page)).progress.money;
    const points = [[60, 300], [195, 520], [330, 410]];
    const before = await money();
    for (const [i, point] of points.entries()) await fingers.press(10 + i, ...point);
    await waitFrames(page, 2);
    assert.deepEqual(await touches(), points.map((p, i) => [i, ...onScreen(p)]));
    const gained = (await money()) - before;
    assert.ok(gained > 0 && gained % 5000 === 0, `three fingers brought ${gained} coins`);
    // A finger lifted frees its id for the next one down; the others keep theirs.
    await fingers.lift(10);
    await waitFrames(page, 2);
    await fingers.press(13, 100, 700);
    await waitFrames(page, 2);
    assert.deepEqual(await touches(), [[1, ...onScreen(points[1])], [2, ...onScreen(points[2])], [0, ...onScreen([100, 700])]]);
    for (const id of [11, 12, 13]) await fingers.lift(id);
    await waitFrames(page, 2);
    assert.deepEqual(await touches(), []);
    const after = await money();
    await waitFrames(page, 3);
    assert.equal(await money(), after);
  });

  await check('the mouse walks too (desktop browsers)', async () => {
    const before = (await report(page)).player.position;
    await page.mouse.move(kPhone.width / 2, kPhone.height * 0.7);
    await page.mouse.down();
    await page.mouse.move(kPhone.width / 2, kPhone.height * 0.7 + 100, {steps: 5});
    await waitFrames(page, 10);
    await page.mouse.up();
    await waitFrames(page, 3);
    const after = (await report(page)).player.position;
    assert.ok(after[2] < before[2] - 0.3, `player went from ${before} to ${after}`);
  });

  await check('the progress the game holds is in the browser storage', async () => {
    const progress = (await report(page)).progress;
    await page.waitForFunction(() => Module.savesInFlight() === 0);
    // The save holds other keys beside the three (the guide's step, the settings).
    const {money, bee_count, upgrade_level} = await savedProgress(page);
    assert.deepEqual({money, bee_count, upgrade_level}, progress.store);
    assert.deepEqual(progress.store, {money: progress.money, bee_count: progress.bee_count,
                                      upgrade_level: progress.upgrade_level});
  });

  await check('a reload goes on with the progress the last visit kept', async () => {
    const kept = {money: 4321, bee_count: 3, upgrade_level: 2};
    await keepProgress(page, kept);
    await loadGame(page, url);
    await waitFrames(page, 3);
    const progress = (await report(page)).progress;
    assert.deepEqual({money: progress.money, bee_count: progress.bee_count, upgrade_level: progress.upgrade_level}, kept);
  });

  await check('stored values that are no 32-bit whole numbers start afresh; the others are kept', async () => {
    await keepProgress(page, {money: 2 ** 31, bee_count: 2.5, upgrade_level: 3, other: 'text'});
    await loadGame(page, url);
    await waitFrames(page, 3);
    const progress = (await report(page)).progress;
    assert.deepEqual({money: progress.money, bee_count: progress.bee_count, upgrade_level: progress.upgrade_level},
                     {money: firstLaunch.money, bee_count: firstLaunch.bee_count, upgrade_level: 3});
  });

  await check('a bee bought at the shop is still there, and paid for, after a reload', async () => {
    await walkToTheShop(page, fingers);
    const before = await report(page);
    // The keys each transaction of the purchase writes: a page closed between two would
    // keep the coins paid without the bee.
    await page.evaluate(() => {
      const put = IDBObjectStore.prototype.put;
      window.purchaseWrites = new Map();
      IDBObjectStore.prototype.put = function(value, key) {
        const keys = window.purchaseWrites.get(this.transaction) || [];
        window.purchaseWrites.set(this.transaction, keys.concat(key));
        return put.call(this, value, key);
      };
    });
    const [bx, by] = await elementAt(page, 'Canvas/HUD/BuyButton');
    await fingers.press(0, bx, by);
    await waitFrames(page, 1);
    await fingers.lift(0);
    await waitForReport(page, (r) => r.progress.bee_count > 0);
    const bought = (await report(page)).progress;
    assert.deepEqual([bought.bee_count, bought.money], [before.progress.bee_count + 1, before.progress.money - before.shop.price]);
    const writes = await page.evaluate(() => [...window.purchaseWrites.values()].map((keys) => keys.sort()));
    assert.deepEqual(writes.filter((keys) => keys.includes('money') || keys.includes('bee_count')),
                     [['bee_count', 'money']], 'the coins and the bee in one transaction');
    await page.waitForFunction(() => Module.savesInFlight() === 0);
    await loadGame(page, url);
    await waitFrames(page, 3);
    assert.deepEqual((await report(page)).progress, bought);
  });

  await check('walking into the first plot and tapping its plant button starts planting', async () => {
    const [x, y] = [kPhone.width / 2, kPhone.height / 2];
    await fingers.press(0, x, y);
    await fingers.move(0, x - kPhone.width / 3, y);  // full left
    await waitForReport(page, (r) => r.hud.buttons.plant);
    await fingers.lift(0);
    assert.equal((await report(page)).player.currentGarden, 'Garden_1');
    const [px, py] = await elementAt(page, 'Canvas/HUD/Plant_1_Button');
    await fingers.press(0, px, py);
    await waitFrames(page, 1);
    await fingers.lift(0);
    await waitForReport(page, (r) => r.player.isWorking);
    await fingers.press(0, x, y);
    await fingers.move(0, x, y - kPhone.width / 3);  // up the plot
    await waitForReport(page, (r) => r.garden.Garden_1.planted > 0);
    await fingers.lift(0);
  });

  await check('when the GPU is taken away and given back, the page starts again where it was', async () => {
    const before = (await report(page)).progress;
    const restarted = page.waitForEvent('load');
    await page.evaluate(async () => {
      const lose = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      lose.loseContext();
      await new Promise((resolve) => setTimeout(resolve, 200));
      lose.restoreContext();
    });
    await restarted;
    await page.waitForFunction(() => window.beeyardFirstFrameMs !== undefined);
    await waitFrames(page, 3);
    assert.deepEqual((await report(page)).progress, before);
  });

  await waitFrames(page, 10);
  await frameStats(page, true);
  await page.waitForTimeout(3000);
  const frames = await frameStats(page);
  console.log(`# first frame ${firstFrameMs.toFixed(0)} ms after the page load began; ` +
              `frames every ${frames.intervalMs.toFixed(1)} ms, game work ${frames.stepMs.toFixed(2)} ms a frame ` +
              `(headless Chromium, SwiftShader, ${kPhone.width}x${kPhone.height} at ${kPhone.deviceScaleFactor}x)`);
} finally {
  await suite.finish();
}
