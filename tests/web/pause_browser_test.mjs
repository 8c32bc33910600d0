// The pause overlay and the device's vibration in a phone's browser: a hidden page and a
// phone turned on its side stand still, a purchase asks the device to vibrate only while the switch is on, and the
// switches outlive a reload. navigator.vibrate is replaced by a recorder before the game
// loads, so the page believes the device can vibrate.
import assert from 'node:assert/strict';

import {elementAt, Fingers, frameStats, kPhone, loadGame, report, setPageHidden, waitForReport, waitFrames, walkToTheShop} from '../../web/harness.mjs';
import {BrowserSuite} from './suite.mjs';

const suite = await BrowserSuite.open();
const {page, problems} = suite;
const check = suite.check.bind(suite);
const url = suite.phone.url + '?dt=0.0333333';

await page.addInitScript(() => {
  window.vibrations = [];
  navigator.vibrate = (pattern) => {
    window.vibrations.push(pattern);
    return true;
  };
});

const setHidden = (hidden) => setPageHidden(page, hidden);

// Waits for `count` more frame callbacks: the report's frame count stands still while
// the game is paused, the page's frame callbacks go on.
async function waitSteps(count) {
  const start = (await frameStats(page)).frames;
  await page.waitForFunction(
      ([from, n]) => JSON.parse(Module.ccall('beeyard_frame_stats', 'string', ['number'], [0])).frames >= from + n,
      [start, count], {timeout: 60000, polling: 50});
}

async function tap(fingers, path, finger = 0) {
  const [x, y] = await elementAt(page, path);
  await fingers.press(finger, x, y);
  await waitSteps(1);
  await fingers.lift(finger);
  await waitSteps(2);
}

const kRows = 'Canvas/PauseOverlay/Panel/Rows/';
const kSave = 'beeyard/progress';

// Every record of a save's database as the browser holds it, byte records as arrays of numbers.
const storedIn = (name) => page.evaluate((n) => new Promise((resolve, reject) => {
  const open = indexedDB.open(n, 1);
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result, all = {};
    const cursor = db.transaction('prefs').objectStore('prefs').openCursor();
    cursor.onerror = () => reject(cursor.error);
    cursor.onsuccess = () => {
      const at = cursor.result;
      if (!at) {
        db.close();
        return resolve(all);
      }
      all[at.key] = at.value instanceof Uint8Array ? Array.from(at.value) : at.value;
      at.continue();
    };
  };
}), name);

// The byte records as the module's store asks the page for them, and as it writes them:
// `steps` are [key, bytes] (null erases), staged and then put with `values` in one go. The
// install the analytics records belong to (install_id, install_time), which every save of a
// game that shares usage data has, is left out.
const moduleRecords = (steps = [], values = {}) => page.evaluate(([s, v]) => {
  const text = (t) => allocateUTF8(t);
  const name = text('beeyard/progress');
  for (const [key, bytes] of s) {
    const k = text(key), data = _malloc(bytes ? bytes.length : 1);
    if (bytes) HEAPU8.set(bytes, data);
    _beeyard_save_stage_bytes(name, k, data, bytes ? bytes.length : -1);
    _free(data);
    _free(k);
  }
  if (s.length) {
    const json = text(JSON.stringify(v));
    _beeyard_save_put(name, json, 0);
    _free(json);
  }
  const contents = _beeyard_save_contents(name);
  const read = JSON.parse(UTF8ToString(contents));
  _free(contents);
  const records = {};
  for (const [key, size] of Object.entries(read.bytes)) {
    if (key.startsWith('install_') || key === 'farm') continue;  // the game's own records
    const k = text(key), out = _malloc(size + 1);
    _beeyard_save_copy_bytes(name, k, out);
    records[key] = Array.from(HEAPU8.subarray(out, out + size));
    _free(out);
    _free(k);
  }
  _free(name);
  return {records, keys: Object.keys(read.values)};
}, [steps, values]);

try {
  await check('the page starts the game with the switches on', async () => {
    await loadGame(page, url);
    await waitFrames(page, 3);
    assert.deepEqual(problems, []);
    assert.deepEqual((await report(page)).settings, {sound: true, music: true, vibration: true});
  });

  const fingers = await Fingers.on(page);
  await check('a page hidden for ten seconds lets no game time pass, and none is made up on return', async () => {
    await setHidden(true);
    await waitForReport(page, (r) => r.pause.paused);
    const hidden = await report(page);
    const drawn = (await frameStats(page)).frames;
    await page.waitForTimeout(10000);
    const still = await report(page);
    assert.ok((await frameStats(page)).frames > drawn, 'the page kept drawing');
    assert.equal(still.pause.game_time, hidden.pause.game_time);
    await setHidden(false);
    await waitSteps(5);
    assert.equal((await report(page)).pause.game_time, hidden.pause.game_time, 'still paused until resumed');
    await tap(fingers, kRows + 'Resume');
    const resumed = await report(page);
    assert.equal(resumed.pause.paused, false);
    await waitFrames(page, 6);
    const later = await report(page);
    // A 30th of a second for each frame stepped since, not the ten seconds away.
    const stepped = later.frame - resumed.frame;
    assert.ok(Math.abs(later.pause.game_time - resumed.pause.game_time - stepped * 0.0333333) < 1e-3,
              `${later.pause.game_time - resumed.pause.game_time} s of game time in ${stepped} frames`);
  });

  await check('turned on its side, the phone shows the note and no game time passes behind it; upright, the game waits paused', async () => {
    const turnNoteShown = () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
    assert.equal(await turnNoteShown(), false);
    // The game time as the page turns: read when the browser tells the page, before the
    // next frame.
    await page.evaluate(() => addEventListener('resize', () => {
      window.gameTimeAtTurn = JSON.parse(Module.ccall('beeyard_report', 'string', [], [])).pause.game_time;
    }, {once: true}));
    await page.setViewportSize({width: kPhone.height, height: kPhone.width});
    assert.equal(await turnNoteShown(), true);
    const drawn = (await frameStats(page)).frames;
    await page.waitForTimeout(3000);
    const sideways = await report(page);
    assert.ok((await frameStats(page)).frames > drawn, 'the page kept drawing');
    assert.equal(sideways.pause.paused, true);
    assert.equal(sideways.pause.game_time, await page.evaluate(() => window.gameTimeAtTurn), 'game time went on behind the note');
    await page.setViewportSize({width: kPhone.width, height: kPhone.height});
    assert.equal(await turnNoteShown(), false);
    await waitSteps(3);
    assert.equal(await page.evaluate(() => document.getElementById('canvas').width), kPhone.width * kPhone.deviceScaleFactor);
    assert.equal((await report(page)).pause.game_time, sideways.pause.game_time, 'still paused until resumed');
    await tap(fingers, kRows + 'Resume');
    assert.equal((await report(page)).pause.paused, false);
  });

  // The thumb holds the stick, the game pauses (a second finger on the pause button, or the
  // page hidden, which lets go of every finger), the thumb lifts, play resumes: the game
  // has seen the thumb go, so the stick is home and the player stands still.
  for (const [way, side] of [['the pause button', 1], ['the page hidden', -1]]) {
    await check(`a thumb lifted while paused by ${way} leaves the player standing after resume`, async () => {
      const [x, y, reach] = [kPhone.width / 2, kPhone.height * 0.6, kPhone.width / 3];
      await fingers.press(0, x, y);
      await fingers.move(0, x + side * reach, y);
      await waitForReport(page, (r) => Math.abs(r.joystick.horizontal) > 0.5);
      if (way === 'the pause button') {
        await tap(fingers, 'Canvas/PauseButton', 1);
      } else {
        await setHidden(true);
        await waitForReport(page, (r) => r.pause.paused);
        await setHidden(false);
      }
      await waitForReport(page, (r) => r.pause.paused);
      await fingers.lift(0);
      await waitSteps(3);
      await tap(fingers, kRows + 'Resume', 1);
      await waitFrames(page, 3);
      const resumed = await report(page);
      await waitFrames(page, 20);
      const later = await report(page);
      assert.equal(later.pause.paused, false);
      assert.deepEqual([later.joystick.horizontal, later.joystick.vertical], [0, 0]);
      assert.deepEqual(later.player.position, resumed.player.position, 'no finger on the screen, no walk');
    });
  }

  // Up the path past the plots, then right to the shop's stand; three fingers pay when the
// coins are short. The recorder starts empty for the purchase.
  async function buyABee() {
    await walkToTheShop(page, fingers, (r) => r.hud.buttons.buy || r.hud.buttons.buy_inactive);
    if (!(await report(page)).hud.buttons.buy) {  // three fingers add the coins
      for (const [i, at] of [[60, 300], [195, 520], [330, 410]].entries()) await fingers.press(10 + i, ...at);
      await waitFrames(page, 2);
      for (const id of [10, 11, 12]) await fingers.lift(id);
      await waitForReport(page, (r) => r.hud.buttons.buy);
    }
    const bees = (await report(page)).progress.bee_count;
    await page.evaluate(() => { window.vibrations = []; });
    await tap(fingers, 'Canvas/HUD/BuyButton');
    await waitForReport(page, (r) => r.progress.bee_count > 0);
    assert.equal((await report(page)).progress.bee_count, bees + 1);
  }

  await check('a purchase asks the device to vibrate while the switch is on', async () => {
    await buyABee();
    assert.equal((await page.evaluate(() => window.vibrations)).length, 1);
  });

  await check('with the switch off a purchase asks for no vibration, and the switches outlive a reload', async () => {
    await tap(fingers, 'Canvas/PauseButton');
    await tap(fingers, kRows + 'Vibration');
    await tap(fingers, kRows + 'Sound');
    await tap(fingers, kRows + 'Resume');
    assert.deepEqual((await report(page)).settings, {sound: false, music: true, vibration: false});
    await page.waitForFunction(() => Module.savesInFlight() === 0);
    // Away first, so the page has let go of its save before it comes back (a busy machine
    // may take longer than the game waits for it).
    await page.goto('about:blank');
    await loadGame(page, url);
    await waitFrames(page, 3);
    assert.deepEqual((await report(page)).settings, {sound: false, music: true, vibration: false});
    await buyABee();
    assert.deepEqual(await page.evaluate(() => window.vibrations), []);
  });

  await check('byte records are read back, written and erased with the values, and a new game clears them', async () => {
    const sample = Array.from({length: 4096}, (_, i) => (i * 7) % 256);
    await moduleRecords([['sample', sample]], {byte_test: 7});
    await page.waitForFunction(() => Module.savesInFlight() === 0);
    let stored = await storedIn(kSave);
    assert.deepEqual(stored['bytes:sample'], sample);
    assert.equal(stored.byte_test, 7);

    problems.length = 0;
    await page.goto('about:blank');
    await loadGame(page, url);
    await waitFrames(page, 3);
    assert.deepEqual(problems, [], 'a byte record is no value gone wrong');
    const read = await moduleRecords();
    assert.deepEqual(read.records, {sample});
    assert.ok(!read.keys.some((key) => key.startsWith('bytes:')), read.keys.join());

    await moduleRecords([['sample', null], ['guide', [1, 0, 2]]]);
    await buyABee();  // the game's own writes leave the records be
    await page.waitForFunction(() => Module.savesInFlight() === 0);
    stored = await storedIn(kSave);
    assert.ok(!('bytes:sample' in stored), 'erased');
    assert.deepEqual(stored['bytes:guide'], [1, 0, 2]);

    await tap(fingers, 'Canvas/PauseButton');
    await tap(fingers, kRows + 'Reset');
    await tap(fingers, 'Canvas/PauseOverlay/Panel/ConfirmReset/Yes');
    await waitForReport(page, (r) => !r.pause.paused && r.progress.bee_count === 0);
    assert.deepEqual((await moduleRecords()).records, {});
    // The save is emptied once its copy is stored aside.
    let left = ['(not read)'];
    for (const deadline = Date.now() + 10000; left.length && Date.now() < deadline;) {
      left = Object.keys(await storedIn(kSave)).filter((key) => key.startsWith('bytes:') && !key.startsWith('bytes:install_') && key !== 'bytes:farm');
    }
    assert.deepEqual(left, []);
    const aside = (await page.evaluate(() => indexedDB.databases()))
        .map((d) => d.name).find((name) => name.startsWith(kSave + '.reset-'));
    assert.deepEqual((await storedIn(aside))['bytes:guide'], [1, 0, 2]);
  });
} finally {
  await suite.finish();
}
