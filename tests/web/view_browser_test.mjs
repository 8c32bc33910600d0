// The first frame of the farm on the screens players have, upright from a small 2:3 phone
// to a 3:4 tablet and a laptop's screen on its side: both plots, the comb, the hive, the
// stands and the player are in the picture, the comb is clear of the counters and the
// guide's banner at the top, and no two of the interface's shown elements and the plots'
// tags overlap. The game's own camera projects each part's box (beeyard_screen_rect), the
// tags are where the page draws them (beeyard_drawn_texts); sizes are in screen pixels.
import assert from 'node:assert/strict';

import {loadGame} from '../../web/harness.mjs';
import {BrowserSuite} from './suite.mjs';

const suite = await BrowserSuite.open();
const {page, problems} = suite;
const check = suite.check.bind(suite);

const kScreens = [[320, 480], [360, 640], [390, 844], [412, 915], [768, 1024], [1366, 768]];
const kFarmParts = ['Garden_1_Bed', 'Garden_2_Bed', 'HoneyComb', 'Hive', 'HoneyStation', 'BeeShop', 'Player/Model'];
// What the comb stays below: the counters and the guide's banner along the top.
const kAboveTheComb = ['Canvas/MoneyCounter', 'Canvas/BeeCounter', 'Canvas/PauseButton', 'Canvas/GuideBanner'];
// The interface along the top and at the bottom that can be shown at the start.
const kInterface = [...kAboveTheComb, 'Canvas/Joystick'];

const overlap = (a, b) => a.min[0] < b.max[0] && b.min[0] < a.max[0] && a.min[1] < b.max[1] && b.min[1] < a.max[1];
const text = (r) => `(${r.min.map(Math.round)})-(${r.max.map(Math.round)})`;

// A laptop's screen has a mouse: the page then shows the farm (in its portrait column)
// rather than asking a phone on its side to be turned upright.
async function pointer(fine) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Emulation.setTouchEmulationEnabled', {enabled: !fine});
  await cdp.send('Emulation.setEmulatedMedia', {features: fine ? [{name: 'pointer', value: 'fine'}] : []});
  await cdp.detach();
}

// What the first frame shows at one screen: the canvas's size in pixels, each thing's
// rectangle (null when it has none shown), and the world labels' boxes.
async function firstFrame(width, height) {
  await pointer(width > height);
  await page.setViewportSize({width, height});
  // A save of its own: a fresh farm, the player where every game starts.
  await loadGame(page, `${suite.phone.url}?dt=0.0333333&save=view-${width}x${height}`);
  return page.evaluate((paths) => {
    const canvas = document.getElementById('canvas');
    const rects = {};
    for (const p of paths) rects[p] = JSON.parse(Module.ccall('beeyard_screen_rect', 'string', ['string'], [p]));
    const tags = JSON.parse(Module.ccall('beeyard_drawn_texts', 'string', [], [])).texts.filter((t) => t.worldLabel);
    return {width: canvas.width, height: canvas.height, rects, tags};
  }, [...kFarmParts, ...kInterface]);
}

try {
  await check('the first frame shows the farm\'s parts whole, the comb clear of the top row, the interface and tags apart', async () => {
    const faults = [];
    for (const [width, height] of kScreens) {
      const at = `${width}x${height}`;
      const frame = await firstFrame(width, height);
      for (const part of kFarmParts) {
        const r = frame.rects[part];
        assert.ok(r, `${at}: ${part} has nothing shown`);
        if (!r.ahead || r.min[0] < 0 || r.min[1] < 0 || r.max[0] > frame.width || r.max[1] > frame.height) {
          faults.push(`${at} ${part} out of the ${frame.width}x${frame.height} picture: ${text(r)}`);
        }
      }
      for (const above of kAboveTheComb) {
        if (overlap(frame.rects.HoneyComb, frame.rects[above])) {
          faults.push(`${at} the comb ${text(frame.rects.HoneyComb)} under ${above} ${text(frame.rects[above])}`);
        }
      }
      assert.equal(frame.tags.length, 2, `${at}: both plots' tags are shown`);
      const shown = [...kInterface.map((p) => [p, frame.rects[p]]), ...frame.tags.map((t, i) => [`tag ${i + 1}`, t])];
      for (let i = 0; i < shown.length; i++) {
        for (let j = i + 1; j < shown.length; j++) {
          const [[a, aRect], [b, bRect]] = [shown[i], shown[j]];
          if (overlap(aRect, bRect)) faults.push(`${at} ${a} ${text(aRect)} on ${b} ${text(bRect)}`);
        }
      }
    }
    assert.deepEqual(faults, []);
    assert.deepEqual(problems, []);
  });
} finally {
  await suite.finish();
}
