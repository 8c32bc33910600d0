// The browser's storage going away or filling up under a running game. Cleared (the
// player clears the site's data), the save is made again and the progress goes on being
// saved; full, the page tells the player that progress is not being saved, and tells
// again once it is.
import assert from 'node:assert/strict';

import {Fingers, loadGame, report, waitFrames} from '../../web/harness.mjs';
import {BrowserSuite} from './suite.mjs';

const suite = await BrowserSuite.open({pixelRatio: 1});
const {page} = suite;
const check = suite.check.bind(suite);
const url = suite.phone.url + '?dt=0.0333333&quality=low';
const origin = new URL(suite.phone.url).origin;

// Three fingers held for a few frames: coins in every one of them, each a change of the save.
async function earnCoins() {
  const fingers = await Fingers.on(page);
  for (const id of [0, 1, 2]) await fingers.press(id, 100 + 60 * id, 500);
  await waitFrames(page, 3);
  for (const id of [0, 1, 2]) await fingers.lift(id);
  await waitFrames(page, 2);
}

async function settled() {
  await page.waitForFunction(() => Module.savesInFlight() === 0);
  return (await report(page)).progress;
}

const strip = () => page.evaluate(() => {
  const message = document.getElementById('message');
  return message.hidden ? '' : message.textContent;
});

async function reloaded() {
  await loadGame(page, url);
  await waitFrames(page, 3);
  return (await report(page)).progress.store;
}

try {
  const cdp = await page.context().newCDPSession(page);
  await loadGame(page, url);
  await waitFrames(page, 3);
  await settled();

  // The player clearing the site's data, or a page of the site deleting the database.
  const clearings = {
    'the site\'s data cleared': () => cdp.send('Storage.clearDataForOrigin', {origin, storageTypes: 'indexeddb'}),
    'the save\'s database deleted': () => page.evaluate(() => new Promise((resolve, reject) => {
      const deleting = indexedDB.deleteDatabase('beeyard/progress');
      deleting.onsuccess = resolve;
      deleting.onblocked = resolve;  // the game holds on to it: deleted once the game lets go
      deleting.onerror = () => reject(deleting.error);
    })),
  };
  for (const [clearing, clear] of Object.entries(clearings)) {
    await check(`after ${clearing} during play, the progress is saved again`, async () => {
      const before = await settled();
      await clear();
      await earnCoins();
      const played = await settled();
      assert.ok(played.money > before.money + 5000, `${played.money} coins`);
      assert.deepEqual(await reloaded(), played.store);
    });
  }

  // A quota override does not reach IndexedDB in this browser, so the page's storage is
  // made to refuse every write as a full one does, until the test lets it write again.
  const fillStorage = (full) => page.evaluate((on) => {
    if (!window.storageFull) {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function(...args) {
        if (window.storageFull.on) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        return put.apply(this, args);
      };
      window.storageFull = {};
    }
    window.storageFull.on = on;
  }, full);

  await check('a full storage is told on the page, and so is saving again', async () => {
    await fillStorage(true);
    await earnCoins();
    await settled();
    assert.match(await strip(), /not saved/);
    await fillStorage(false);
    await earnCoins();
    const played = await settled();
    assert.match(await strip(), /saved again/);
    assert.deepEqual(await reloaded(), played.store);
  });
} finally {
  await suite.finish();
}
