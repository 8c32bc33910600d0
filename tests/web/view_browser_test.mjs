// The first frame of the farm on the screens players have, upright from a small 2:3 phone
// to a 3:4 tablet and a laptop's screen on its side: both plots, the comb, the hive, the
// stands and the player are in the picture, the comb is clear of the counters at the top,
// and no two of the interface's shown elements overlap. The game's own camera projects
// each part's box (beeyard_screen_rect); sizes are compared in screen pixels.
import assert from 'node:assert/strict';

import {loadGame} from '../../web/harness.mjs';
import {BrowserSuite} from './suite.mjs';

const suite = await BrowserSuite.open();
const {page, problems} = suite;
const check = suite.check.bind(suite);

const kScreens = [[320, 480], [360, 640], [390, 844], [412, 915], [768, 1024], [1366, 768]];
const kFarmParts = ['Garden_1_Bed', 'Garden_2_Bed', 'HoneyComb', 'Hive', 'HoneyStation', 'BeeShop', 'Player/Model'];
const kCounters = ['Canvas/MoneyCounter', 'Canvas/BeeCounter', 'Canvas/PauseButton'];
// The interface along the top and at the bottom that can be shown at the start.
const kInterface = [...kCounters, 'Canvas/GuideBanner', 'Canvas/Joystick'];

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

// What the first frame shows at one screen: the canvas's size in pixels, and each thing's
// rectangle (null when it has none shown).
async function firstFrame(width, height) {
  await pointer(width > height);
  await page.setViewportSize({width, height});
  // A save of its own: a fresh farm, the player where every game starts.
  await loadGame(page, `${suite.phone.url}?dt=0.0333333&save=view-${width}x${height}`);
  return page.evaluate((paths) => {
    const canvas = document.getElementById('canvas');
    const rects = {};
    for (const p of paths) rects[p] = JSON.parse(Module.ccall('beeyard_screen_rect', 'string', ['string'], [p]));
    return {width: canvas.width, height: canvas.height, rects};
  }, [...kFarmParts, ...kInterface]);
}

try {
  await check('the first frame shows the farm\'s parts whole, the comb clear of the counters, the interface apart', async () => {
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
      for (const counter of kCounters) {
        if (overlap(frame.rects.HoneyComb, frame.rects[counter])) {
          faults.push(`${at} the comb ${text(frame.rects.HoneyComb)} under ${counter} ${text(frame.rects[counter])}`);
        }
      }
      for (let i = 0; i < kInterface.length; i++) {
        for (let j = i + 1; j < kInterface.length; j++) {
          const [a, b] = [frame.rects[kInterface[i]], frame.rects[kInterface[j]]];
          if (overlap(a, b)) faults.push(`${at} ${kInterface[i]} ${text(a)} on ${kInterface[j]} ${text(b)}`);
        }
      }
    }
    assert.deepEqual(faults, []);
    assert.deepEqual(problems, []);
  });
} finally {
  await suite.finish();
}
