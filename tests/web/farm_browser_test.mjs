// The farm across reloads of the page: planted by touch, the page reloaded, the plot comes
// back cell by cell from the browser's save.
import assert from 'node:assert/strict';

import {elementAt, Fingers, kPhone, loadGame, report, waitForReport, waitFrames} from '../../web/harness.mjs';
import {BrowserSuite} from './suite.mjs';

const suite = await BrowserSuite.open();
const {page, problems} = suite;
const check = suite.check.bind(suite);
const url = suite.phone.url + '?dt=0.0333333';
const [x, y] = [kPhone.width / 2, kPhone.height / 2];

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

  assert.deepEqual(problems, []);
} finally {
  await suite.finish();
}
