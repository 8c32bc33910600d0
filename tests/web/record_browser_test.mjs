// A session on the page with ?record=1: the browser's storage keeps its recording (the
// seed, the screen, every finger event and the frame times), written there by appending,
// each line once however often the page keeps it; after a reload the session before it
// stays there beside the new one.
import assert from 'node:assert/strict';

import {Fingers, loadGame, waitFrames} from '../../web/harness.mjs';
import {BrowserSuite} from './suite.mjs';

const suite = await BrowserSuite.open({pixelRatio: 1});
const {page, problems} = suite;
const check = suite.check.bind(suite);
const url = suite.phone.url + '?record=1&seed=5&dt=0.0333333&quality=low';

// Counts the characters the page hands the storage for recordings, in either kind of storage.
await page.addInitScript(() => {
  window.recordingCharsStored = 0;
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function(value, key) {
    if (this.name === 'parts' && typeof value === 'string') window.recordingCharsStored += value.length;
    return put.call(this, value, key);
  };
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function(key, value) {
    if (String(key).startsWith('beeyard.recording')) window.recordingCharsStored += String(value).length;
    return setItem.call(this, key, value);
  };
});

const stored = (which) => page.evaluate((w) => window.beeyardRecording(w), which);
// What the page keeps when the player leaves it.
const leave = () => page.evaluate(() => window.dispatchEvent(new Event('pagehide')));

try {
  let first;
  await check('the recording of a session on the page is kept in its storage', async () => {
    await loadGame(page, url);
    const fingers = await Fingers.on(page);
    await fingers.press(0, 195, 600);
    await waitFrames(page, 2);
    await fingers.move(0, 195, 500);
    await waitFrames(page, 2);
    await fingers.lift(0);
    await waitFrames(page, 2);
    await leave();
    first = await stored('this');
    assert.ok(first, 'a recording in the storage');
    assert.match(first, /^seed 5$/m);
    assert.match(first, /^size \d+x\d+$/m);
    assert.match(first, /^1 dt 0\.0333333/m);
    assert.match(first, /^\d+ down 0 [\d.]+ [\d.]+$/m);
    assert.match(first, /^\d+ up 0 [\d.]+ [\d.]+$/m);
    assert.deepEqual(problems, []);
  });

  await check('the storage takes each line of the recording once, however often it is kept', async () => {
    const fingers = await Fingers.on(page);
    for (let i = 0; i < 6; ++i) {
      await fingers.press(0, 150 + 10 * i, 600);
      await waitFrames(page, 2);
      await fingers.lift(0);
      await waitFrames(page, 2);
      await leave();
    }
    const whole = await stored('this');
    const chars = await page.evaluate(() => window.recordingCharsStored);
    assert.ok(chars < 1.5 * whole.length, `${chars} characters stored for a recording of ${whole.length}`);
    assert.ok(whole.startsWith(first), 'the session so far, and more');
    assert.equal((whole.match(/ down 0 /g) || []).length, 7);
  });

  await check('after a reload the session before is kept beside the new one', async () => {
    const whole = await stored('this');
    await loadGame(page, url);
    await waitFrames(page, 2);
    await leave();
    // The first session went on a few frames after it was read: the same, and longer.
    const before = await stored('before');
    assert.ok(before.startsWith(whole.slice(0, whole.lastIndexOf('frames '))), before);
    assert.doesNotMatch(await stored('this'), /down/);
  });
} finally {
  await suite.finish();
}
