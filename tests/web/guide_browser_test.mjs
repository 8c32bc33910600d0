// The first-loop guide on the screens players have: through its first steps, at every
// screen each guide line's words lie inside its pill and the arrow covers no word, price or
// counter (nor the panel it is on); a plot walked away from off the screen gets an arrow at
// the screen's edge that points the way to it.
import assert from 'node:assert/strict';

import {elementAt, Fingers, kPhone, loadGame, report, waitForReport, waitFrames} from '../../web/harness.mjs';
import {BrowserSuite} from './suite.mjs';

const suite = await BrowserSuite.open();
const {page, problems} = suite;
const check = suite.check.bind(suite);
const url = suite.phone.url + '?dt=0.0333333';
const [x, y] = [kPhone.width / 2, kPhone.height / 2];

// Phones upright, a tablet, the narrowest phone and a laptop's screen.
const kScreens = [[360, 640], [390, 844], [412, 915], [768, 1024], [320, 568], [1366, 768]];

const drawn = () => page.evaluate(() => JSON.parse(Module.ccall('beeyard_drawn_texts', 'string', [], [])).texts);
const overlap = (a, b) => a.min[0] < b.max[0] && b.min[0] < a.max[0] && a.min[1] < b.max[1] && b.min[1] < a.max[1];
const inside = (a, b) => a.min[0] >= b.min[0] - 0.5 && a.min[1] >= b.min[1] - 0.5 && a.max[0] <= b.max[0] + 0.5 &&
    a.max[1] <= b.max[1] + 0.5;

// What is wrong on the screen now: a guide line out of its pill, an arrow over a word.
function faults(texts, where) {
  const out = [];
  for (const t of texts.filter((t) => /^Canvas\/Guide(Banner|Goal)\/Line$/.test(t.path))) {
    if (!t.panel || !inside(t, t.panel)) out.push(`${where}: '${t.text}' reaches out of its pill`);
  }
  const arrow = texts.find((t) => t.path === 'Canvas/GuideArrow');
  for (const t of arrow ? texts : []) {
    if (t !== arrow && (overlap(arrow, t) || (t.panel && overlap(arrow, t.panel)))) {
      out.push(`${where}: the arrow covers ${t.path} '${t.text}'`);
    }
  }
  return out;
}

// The guide at every screen, then the phone again; returns the guide's lines seen.
async function atEveryScreen(step) {
  const found = [], lines = new Set();
  for (const [width, height] of kScreens) {
    await page.setViewportSize({width, height});
    await waitFrames(page, 3);
    const texts = await drawn();
    const line = texts.find((t) => t.path === 'Canvas/GuideBanner/Line');
    assert.ok(line, `no guide line at ${width}x${height} (${step})`);
    lines.add(line.text);
    found.push(...faults(texts, `${width}x${height} ${step}`));
  }
  await page.setViewportSize({width: kPhone.width, height: kPhone.height});
  await waitFrames(page, 3);
  assert.deepEqual(found, []);
  return [...lines];
}

try {
  await loadGame(page, url);
  // The test's phone plays the laptop too: without the note that asks a phone on its side
  // to be held upright (and pauses the game), which a laptop's fine pointer never shows.
  await page.addStyleTag({content: '#turn { display: none !important; }'});
  await waitFrames(page, 3);
  const fingers = await Fingers.on(page);

  await check('the first step fits every screen, its arrow over no word', async () => {
    assert.equal((await report(page)).guide.step, 'enter_plot');
    assert.equal((await report(page)).pause.paused, false);
    assert.deepEqual(await atEveryScreen('enter_plot'), ['Walk into a plot']);
  });

  await check('in the plot, the arrow beside PLANT covers no word at any screen', async () => {
    await fingers.press(0, x, y);
    await fingers.move(0, x - kPhone.width / 3, y);
    await waitForReport(page, (r) => r.player.currentGarden === 'Garden_1' && r.hud.buttons.plant);
    await fingers.lift(0);
    await waitForReport(page, (r) => r.guide.step === 'press_plant');
    assert.deepEqual(await atEveryScreen('press_plant'), ['Press PLANT']);
  });

  await check('planting, the arrow over the plot keeps off its label at every screen', async () => {
    const [bx, by] = await elementAt(page, 'Canvas/HUD/Plant_1_Button');
    await fingers.press(0, bx, by);
    await waitFrames(page, 1);
    await fingers.lift(0);
    await waitForReport(page, (r) => r.guide.step === 'plant_soil');
    const lines = await atEveryScreen('plant_soil');
    assert.ok(lines.every((l) => l.startsWith('Walk over the soil to plant: ')), lines.join(' | '));
  });

  await check('the plot left behind off the screen gets an arrow at the edge that points to it', async () => {
    await fingers.press(0, x, y);
    await fingers.move(0, x + kPhone.width / 3, y);
    await page.waitForFunction(() => {
      const texts = JSON.parse(Module.ccall('beeyard_drawn_texts', 'string', [], [])).texts;
      const a = texts.find((t) => t.path === 'Canvas/GuideArrow');
      return a && a.text === '←' && a.min[0] < 40;
    }, null, {timeout: 60000, polling: 50});
    await fingers.lift(0);
    await waitFrames(page, 2);
    assert.equal((await drawn()).find((t) => t.path === 'Canvas/GuideArrow').text, '←');
    assert.notEqual((await report(page)).player.currentGarden, 'Garden_1');
    assert.deepEqual(await atEveryScreen('plant_soil, away'), ['Walk back into the plot']);
  });

  assert.deepEqual(problems, []);
} finally {
  await suite.finish();
}
