// The page as a phone app: served compressed under names that carry a content hash,
// installable (a valid manifest, icons that load), kept for play without the network by
// its service worker, a new version taken whole on the next start, sound on an
// AudioWorklet from the first touch, and the screen kept on while the game is played.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import {Fingers, kPhone, loadGame, report, waitFrames} from '../../web/harness.mjs';
import {BrowserSuite} from './suite.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');

// Every wake lock the page asks for, as the browser grants it.
const kWatchWakeLocks = () => {
  window.wakeLocks = [];
  if (!navigator.wakeLock) return;
  const request = navigator.wakeLock.request.bind(navigator.wakeLock);
  navigator.wakeLock.request = async (type) => {
    const lock = await request(type);
    wakeLocks.push(lock);
    return lock;
  };
};

// Whether the page had been touched at each sound it makes: made before, the browser
// refuses it with a warning. Every call the test makes into the page counts as a touch
// to the browser, so a game that loads slower than the test first looks finds the page
// touched already and makes its sound as it opens, not at the test's first finger.
const kWatchSounds = () => {
  window.soundsMadeTouched = [];
  if (typeof AudioContext === 'undefined') return;
  window.AudioContext = class extends AudioContext {
    constructor(options) {
      soundsMadeTouched.push(navigator.userActivation.hasBeenActive);
      super(options);
    }
  };
};

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, {headers}, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks)}));
    }).on('error', reject);
  });
}

const decoders = {br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync};

const suite = await BrowserSuite.open({pixelRatio: 1});
const {page, phone, problems} = suite;
await page.context().addInitScript(kWatchWakeLocks);
await page.context().addInitScript(kWatchSounds);
const url = phone.url + '?dt=0.0333333&quality=low';
const hashed = (name) => /\.[0-9a-f]{12}\.[a-z]+$/.test(name);
const pageFiles = () => page.evaluate(() => performance.getEntriesByType('resource').map((r) => new URL(r.name).pathname.slice(1)));
const scratch = mkdtempSync(path.join(os.tmpdir(), 'beeyard-phone-app-'));

try {
  await suite.check('the first visit starts the game without a warning, and every file it loads is named by its content', async () => {
    await loadGame(page, url);
    await waitFrames(page, 3);
    assert.deepEqual(problems, []);
    const files = await pageFiles();
    assert.ok(files.some((f) => f.endsWith('.wasm')) && files.some((f) => f.endsWith('.data')), files.join(' '));
    // The settings beside the page are the server's to edit in place, so they keep their name.
    assert.deepEqual(files.filter((f) => !hashed(f) && f !== 'settings.conf'), []);
  });

  await suite.check('each file comes as the twin the browser accepts, with the type of the original', async () => {
    const wasm = readdirSync(suite.site).find((f) => f.endsWith('.wasm'));
    const original = readFileSync(path.join(suite.site, wasm));
    for (const [accept, encoding] of [['gzip, deflate, br', 'br'], ['gzip', 'gzip'], ['identity', undefined], ['br;q=0, gzip', 'gzip']]) {
      const got = await get(phone.url + wasm, {'Accept-Encoding': accept});
      assert.equal(got.status, 200);
      assert.equal(got.headers['content-type'], 'application/wasm');
      assert.equal(got.headers['content-encoding'], encoding, accept);
      assert.ok(got.headers['cache-control'].includes('immutable'));
      assert.ok((encoding ? decoders[encoding](got.body) : got.body).equals(original), `${accept}: not the file`);
    }
    const index = await get(phone.url, {'Accept-Encoding': 'br'});
    assert.deepEqual([index.headers['content-type'], index.headers['content-encoding'], index.headers['cache-control']],
                     ['text/html; charset=utf-8', 'br', 'no-cache']);
    assert.equal((await get(phone.url, {'If-None-Match': index.headers.etag, 'Accept-Encoding': 'br'})).status, 304);
  });

  await suite.check('the manifest is valid and its icons load at their sizes', async () => {
    const cdp = await page.context().newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const data = JSON.parse(manifest.data);
    assert.deepEqual([data.name, data.short_name, data.display, data.orientation], ['Beeyard', 'Beeyard', 'standalone', 'portrait']);
    assert.match(data.theme_color, /^#[0-9a-f]{6}$/);
    assert.match(data.background_color, /^#[0-9a-f]{6}$/);
    const icons = data.icons.map((i) => ({src: new URL(i.src, manifest.url).href, sizes: i.sizes, purpose: i.purpose}));
    assert.deepEqual(icons.map((i) => `${i.sizes} ${i.purpose}`).sort(), ['192x192 any', '512x512 any', '512x512 maskable']);
    const links = await page.evaluate(() => [...document.querySelectorAll('link[rel=icon], link[rel=apple-touch-icon]')]
        .map((l) => ({src: l.href, sizes: l.rel === 'icon' ? '32x32' : '180x180'})));
    assert.equal(links.length, 2);
    const loaded = await page.evaluate((all) => Promise.all(all.map(async ({src}) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      return `${image.naturalWidth}x${image.naturalHeight}`;
    })), [...icons, ...links]);
    assert.deepEqual(loaded, [...icons, ...links].map((i) => i.sizes));
  });

  await suite.check('sound starts at the first touch, played by an AudioWorklet the page keeps fed', async () => {
    const fingers = await Fingers.on(page);
    await fingers.press(0, kPhone.width / 2, kPhone.height * 0.7);
    await fingers.lift(0);
    await page.waitForFunction(() => BeeyardAudio.node && BeeyardAudio.context.state === 'running');
    await page.waitForTimeout(500);
    const sound = await page.evaluate(() => ({
      node: BeeyardAudio.node.constructor.name,
      aheadMs: (BeeyardAudio.mixedUntil / BeeyardAudio.context.sampleRate - BeeyardAudio.context.currentTime) * 1000,
      played: BeeyardAudio.context.currentTime,
    }));
    assert.deepEqual(await page.evaluate(() => soundsMadeTouched), [true]);
    assert.equal(sound.node, 'AudioWorkletNode');
    assert.ok(sound.played > 0.3, `the sound clock ran ${sound.played} s`);
    assert.ok(sound.aheadMs > -20, `the mixer is ${-sound.aheadMs} ms behind the sound`);
    assert.deepEqual(problems, []);
  });

  await suite.check('the screen is kept on while the game is played and let go while paused', async () => {
    const held = () => page.evaluate(() => wakeLocks.filter((l) => !l.released).length);
    assert.equal(await held(), 1);
    await page.evaluate(() => Module.keepScreenOn(false));
    assert.equal(await held(), 0);
    await page.evaluate(() => Module.keepScreenOn(true));
    await page.waitForFunction(() => wakeLocks.filter((l) => !l.released).length === 1);
  });

  await suite.check('with the server down, a reload starts the game from its kept files, settings too, and plays on from the save', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    const fingers = await Fingers.on(page);
    for (const id of [0, 1, 2]) await fingers.press(id, 100 + id * 90, 400);
    await waitFrames(page, 2);
    for (const id of [0, 1, 2]) await fingers.lift(id);
    await waitFrames(page, 30);
    await page.waitForFunction(() => Module.savesInFlight() === 0);
    const saved = (await report(page)).progress;
    assert.ok(saved.money >= 5000, `three fingers left ${saved.money} coins`);
    await phone.stopServing();
    const failed = [];
    const noteFailure = (request) => failed.push(request.url());
    page.on('requestfailed', noteFailure);
    problems.length = 0;
    await loadGame(page, url);
    await waitFrames(page, 10);
    page.off('requestfailed', noteFailure);
    const offline = await report(page);
    assert.deepEqual(offline.progress, saved);
    assert.equal(await page.evaluate(() => !!navigator.serviceWorker.controller), true);
    assert.deepEqual({failed, problems}, {failed: [], problems: []});
  });

  await suite.check('a new version is taken on the next start, whole, and then kept in place of the old', async () => {
    // The same program with another page around it: every name the page loads changes.
    const web = path.join(scratch, 'web'), next = path.join(scratch, 'site');
    cpSync(path.join(root, 'web'), web, {recursive: true});
    writeFileSync(path.join(web, 'page.js'), readFileSync(path.join(web, 'page.js'), 'utf8') + '// the next version\n');
    execFileSync(process.execPath, [path.join(web, 'stage.mjs'), path.join(path.dirname(suite.site), 'page-program'), web, next]);
    const before = await pageFiles();
    await phone.serve(next);
    await loadGame(page, url);
    const after = await pageFiles();
    const nextFiles = readdirSync(next);
    assert.deepEqual(after.filter((f) => !nextFiles.includes(f)), []);
    assert.ok(!after.includes(before.find((f) => f.startsWith('page.'))), 'the old page script came back');
    // Once the new worker has taken over, only its version is kept, and it plays offline.
    const version = JSON.parse(/const kSite = (.*);/.exec(readFileSync(path.join(next, 'sw.js'), 'utf8'))[1]).version;
    assert.deepEqual(await page.evaluate(async (v) => {
      for (let tries = 0; tries < 300; tries++) {
        const kept = await caches.keys();
        if (kept.length === 1 && kept[0] === 'beeyard-' + v) return kept;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      return caches.keys();
    }, version), ['beeyard-' + version]);
    await phone.stopServing();
    await loadGame(page, url);
    await waitFrames(page, 3);
    assert.deepEqual((await pageFiles()).filter((f) => !nextFiles.includes(f)), []);
  });
} finally {
  rmSync(scratch, {recursive: true, force: true});
  await suite.finish();
}
