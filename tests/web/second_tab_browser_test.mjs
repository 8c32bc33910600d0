// Two tabs of the game on one save: the first owns it; the second says the game is open in
// another tab, plays from the stored progress and saves nothing, even when it earns coins.
import assert from 'node:assert/strict';

import {Fingers, loadGame, report, waitForReport, waitFrames} from '../../web/harness.mjs';
import {BrowserSuite} from './suite.mjs';

const suite = await BrowserSuite.open({pixelRatio: 1});
const {page, problems} = suite;
const check = suite.check.bind(suite);
const url = suite.phone.url + '?dt=0.0333333&quality=low';

// Every record of the default save, read straight from the browser's storage.
async function stored(tab) {
  return tab.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('beeyard/progress');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const all = open.result.transaction('prefs').objectStore('prefs').getAll();
      all.onsuccess = () => {
        open.result.close();
        resolve(all.result);
      };
    };
  }));
}

try {
  await loadGame(page, url);
  await waitFrames(page, 3);
  await page.waitForFunction(() => Module.savesInFlight() === 0);
  const owned = (await report(page)).progress.store;
  const before = await stored(page);

  const second = await suite.phone.context.newPage();
  await check('a second tab says the game is open elsewhere and plays from the stored progress', async () => {
    await loadGame(second, url);
    await waitFrames(second, 3);
    const note = await second.evaluate(() => document.getElementById('message').textContent);
    assert.match(note, /open in another tab/);
    assert.deepEqual((await report(second)).progress.store, owned);
  });

  await check('what the second tab earns is never saved', async () => {
    const fingers = await Fingers.on(second);
    for (const id of [0, 1, 2]) await fingers.press(id, 100 + 60 * id, 500);
    await waitForReport(second, (r) => r.progress.money > 25 + 5000);
    for (const id of [0, 1, 2]) await fingers.lift(id);
    await waitFrames(second, 3);
    assert.deepEqual(await stored(second), before);
  });

  await check('the first tab still owns the save and saves', async () => {
    assert.deepEqual(problems, []);
    await second.close();
    await waitFrames(page, 3);
    const fingers = await Fingers.on(page);
    for (const id of [0, 1, 2]) await fingers.press(id, 100 + 60 * id, 500);
    await waitFrames(page, 2);
    for (const id of [0, 1, 2]) await fingers.lift(id);
    await waitFrames(page, 2);
    await page.waitForFunction(() => Module.savesInFlight() === 0);
    const progress = (await report(page)).progress;
    assert.ok(progress.money > owned.money, `${progress.money} coins`);
    assert.notDeepEqual(await stored(page), before);
  });
} finally {
  await suite.finish();
}
