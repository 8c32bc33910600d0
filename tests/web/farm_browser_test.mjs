// The farm across reloads of the page: planted by touch, the page reloaded, the plot comes
// back cell by cell from the browser's save; and the bot's first loop (?autoplay=1),
// the page hidden and reloaded at each of its moments, comes back as it was left.
import assert from 'node:assert/strict';

import {elementAt, Fingers, keepProgress, kPhone, loadGame, report, setPageHidden, waitForReport, waitFrames} from '../../web/harness.mjs';
import {BrowserSuite} from './suite.mjs';

const suite = await BrowserSuite.open({pixelRatio: 1});
const {page, problems} = suite;
const check = suite.check.bind(suite);
// The test looks at no pixel: the scene drawn at the lowest quality from the first frame
// (as a slow phone's governor would step down to), so each frame costs less to draw.
const url = suite.phone.url + '?dt=0.0333333&quality=low';
const [x, y] = [kPhone.width / 2, kPhone.height / 2];

// The report of each load's first frame, taken as that frame ends (the bot and the bees
// play on while the test asks for a report), as a relaunch for one frame gives it.
await page.addInitScript(() => {
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => {
      module = m;
      const first = m.onFirstFrame;
      m.onFirstFrame = function() {
        window.firstFrameReport = m.ccall('beeyard_report', 'string', [], []);
        return first.apply(this, arguments);
      };
    },
  });
});
const firstFrameReport = async () => JSON.parse(await page.evaluate(() => window.firstFrameReport));

// What the save keeps of the first plot and the guide, as the report shows it.
const farmOf = (r) => ({
  cells: r.farm.cells.Garden_1,
  planted: r.garden.Garden_1.planted,
  notGrown: r.garden.Garden_1.not_grown,
  grown: r.garden.Garden_1.active,
  guide: r.guide.step,
  coins: r.progress.store.money,
});

async function reloaded() {
  await page.waitForFunction(() => Module.savesInFlight() === 0);
  const before = farmOf(await report(page));
  await loadGame(page, url);
  await waitFrames(page, 3);
  return [before, farmOf(await report(page))];
}

// From where the player starts: left into the first plot, press plant, then up the plot
// until `done` holds.
async function plant(fingers, done) {
  await fingers.press(0, x, y);
  await fingers.move(0, x - kPhone.width / 3, y);
  await waitForReport(page, (r) => r.player.currentGarden === 'Garden_1');
  await fingers.lift(0);
  const [bx, by] = await elementAt(page, 'Canvas/HUD/Plant_1_Button');
  await waitForReport(page, (r) => r.hud.buttons.plant);
  await fingers.press(0, bx, by);
  await waitFrames(page, 1);
  await fingers.lift(0);
  await waitForReport(page, (r) => r.player.isWorking);
  await fingers.press(0, x, y);
  await fingers.move(0, x, y - kPhone.width / 3);
  await waitForReport(page, done);
  await fingers.lift(0);
  await waitFrames(page, 2);
}

// The whole farm as the save keeps it, with what is on its way counted where a restart
// puts it: honey a bee carries in its cell ('c'), honey running off the comb in its jar, a
// jar in the air in the coins, a cell lent to a bee on its way to a flower free.
const resumedFarm = (r) => ({
  plots: Object.entries(r.garden).map(([tag, p]) => ({
    tag, state: p.state, cells: r.farm.cells[tag], planted: p.planted, notGrown: p.not_grown, grown: p.active,
    collected: p.collected, withered: p.withered,
  })),
  comb: r.farm.comb.replace(/[of]/g, '.'),
  combFull: r.comb.filled - r.flows + r.farm.bees_carrying,
  jars: r.jars.standing.HoneyJar + r.jars.standing.HoneyJar2 + r.flows,
  coins: r.progress.store.money + r.farm.coins_in_the_air,
  level: r.progress.upgrade_level,
  guide: r.guide.step,
});

// After the restart a carried cell is full, of its kind, and that honey may end the bees'
// step of the guide at once, as its arrival would have.
function asBefore(before, after) {
  const carried = [...before.comb].map((c, k) => (c === 'c' && /\d/.test(after.comb[k]) ? 'c' : after.comb[k]));
  const guide = before.comb.includes('c') && before.guide === 'bees_working' && after.guide === 'ride_tool'
      ? before.guide : after.guide;
  return {...after, comb: carried.join(''), guide};
}

// The moments of the first loop, as the desktop's quit-and-relaunch test names them.
const kMoments = {
  'a plot half planted': (r) => Object.values(r.garden).some((p) => p.planted > 0 && p.planted < 9),
  'a plot watered': (r) => Object.values(r.farm.cells).some((cells) => /[A-Z]/.test(cells)),
  'flowers grown': (r) => Object.values(r.garden).some((p) => p.active > 0),
  'the comb partly full': (r) => r.comb.filled > 0 && r.comb.free > 0,
  'jars standing': (r) => r.jars.standing.HoneyJar + r.jars.standing.HoneyJar2 > 0,
  'the tool at level 2': (r) => r.progress.upgrade_level === 2,
};

try {
  await loadGame(page, url);
  await waitFrames(page, 3);
  const fingers = await Fingers.on(page);

  await check('a plot half planted comes back after a reload', async () => {
    await plant(fingers, (r) => r.garden.Garden_1.planted >= 3);
    const [before, after] = await reloaded();
    assert.ok(before.planted >= 3 && before.planted < 9, `${before.planted} planted`);
    assert.deepEqual(after, before);
  });

  await check('each moment of the bot\'s first loop comes back after the page is hidden and reloaded', async () => {
    // A first launch on a save of its own, five bees already in the hive so that the
    // loop's honey comes soon. The bot plays at ten frames a second of game time, as on a
    // slow phone: the same loop in a third of the frames (the physics keeps its own step).
    const loopSave = suite.phone.url + '?dt=0.1&quality=low&save=loop';
    const loop = loopSave + '&autoplay=1';
    await loadGame(page, loopSave);
    await page.waitForFunction(() => Module.savesInFlight() === 0);
    await keepProgress(page, {bee_count: 5}, 'loop');
    await loadGame(page, loop);
    const left = new Set(Object.keys(kMoments));
    const deadline = Date.now() + 150000;
    while (left.size > 0 && Date.now() < deadline) {
      const seen = await report(page);
      if (![...left].some((m) => kMoments[m](seen))) {
        await new Promise((resolve) => setTimeout(resolve, 100));
        continue;
      }
      // Hidden, the game pauses and saves; the farm stands still until the reload.
      await setPageHidden(page, true);
      await waitForReport(page, (r) => r.pause.paused);
      await page.waitForFunction(() => Module.savesInFlight() === 0);
      const held = await report(page);
      const moments = [...left].filter((m) => kMoments[m](held));
      await loadGame(page, loop);
      const after = await firstFrameReport();
      assert.equal(after.frame, 1);
      const before = resumedFarm(held);
      assert.deepEqual(asBefore(before, resumedFarm(after)), before, `at ${moments.join(', ')} (frame ${held.frame})`);
      for (const m of moments) left.delete(m);
    }
    assert.deepEqual([...left], [], 'moments the bot did not reach');
  });

  assert.deepEqual(problems, []);
} finally {
  await suite.finish();
}
