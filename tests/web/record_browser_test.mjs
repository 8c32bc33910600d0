// A session on the page with ?record=1: the browser's storage keeps its recording (the
// seed, the screen, every finger event and the frame times), and after a reload the
// session before it stays there beside the new one.
import assert from 'node:assert/strict';

import {Fingers, loadGame, waitFrames} from '../../web/harness.mjs';
import {BrowserSuite} from './suite.mjs';

const suite = await BrowserSuite.open();
const {page, problems} = suite;
const check = suite.check.bind(suite);
const url = suite.phone.url + '?record=1&seed=5&dt=0.0333333';

const stored = (key) => page.evaluate((k) => localStorage.getItem(k), key);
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
    first = await stored('beeyard.recording');
    assert.ok(first, 'a recording in the storage');
    assert.match(first, /^seed 5$/m);
    assert.match(first, /^size \d+x\d+$/m);
    assert.match(first, /^1 dt 0\.0333333/m);
    assert.match(first, /^\d+ down 0 [\d.]+ [\d.]+$/m);
    assert.match(first, /^\d+ up 0 [\d.]+ [\d.]+$/m);
    assert.deepEqual(problems, []);
  });

  await check('after a reload the session before is kept beside the new one', async () => {
    await loadGame(page, url);
    await waitFrames(page, 2);
    await leave();
    // The first session went on a few frames after it was read: the same, and longer.
    const before = await stored('beeyard.recording.before');
    assert.ok(before.startsWith(first.slice(0, first.lastIndexOf('frames '))), before);
    assert.doesNotMatch(await stored('beeyard.recording'), /down/);
  });
} finally {
  await suite.finish();
}
