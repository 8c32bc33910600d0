// Driving the page in Debian's headless Chromium, for the browser test and the page
// benchmark: a fresh profile, WebGL2 through SwiftShader, a phone's touch screen, and no
// traffic beyond this machine.
import {mkdtempSync, rmSync} from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';

import {serveFolder} from './serve.mjs';

export const kPhone = {width: 390, height: 844, deviceScaleFactor: 2};

const kChromiumArgs = [
  '--enable-unsafe-swiftshader',  // WebGL2 in software: this machine has no GPU
  '--use-angle=swiftshader',
  '--autoplay-policy=user-gesture-required',  // as on a phone: no sound before the first touch
  // Without these a closed network floods the browser with refused connections.
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
];

// playwright-core as scripts/web-deps installed it (build/web-deps/npm).
export function loadPlaywright(npmDir) {
  try {
    return createRequire(path.join(path.resolve(npmDir), 'package.json'))('playwright-core');
  } catch (e) {
    throw new Error(`playwright-core is not installed in ${npmDir} (scripts/web-deps installs it): ${e.message}`);
  }
}

// Serves `site` and opens a phone-sized, touch-enabled page in a fresh profile, at the
// phone's pixel density unless `deviceScaleFactor` says otherwise.
// stopServing() takes the server down (the network is gone), serve(folder) brings it back
// on the same address, served() is what it sent so far (bytes of bodies, as sent);
// close() ends the browser and the server and removes the profile.
export async function openPhone({
  site, npmDir, deviceScaleFactor = kPhone.deviceScaleFactor, chromium = process.env.BEEYARD_CHROMIUM || '/usr/bin/chromium',
}) {
  const {chromium: launcher} = loadPlaywright(npmDir);
  let server = await serveFolder(site, 0);
  const port = server.address().port;
  const stopServing = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
  const profile = mkdtempSync(path.join(os.tmpdir(), 'beeyard-chromium-'));
  const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  let context;
  try {
    context = await launcher.launchPersistentContext(profile, {
      executablePath: chromium,
      headless: true,
      args: kChromiumArgs,
      chromiumSandbox: !asRoot,  // the sandbox refuses to run as root
      viewport: {width: kPhone.width, height: kPhone.height},
      deviceScaleFactor,
      hasTouch: true,
      isMobile: true,
    });
  } catch (e) {
    server.close();
    rmSync(profile, {recursive: true, force: true});
    throw e;
  }
  const page = context.pages()[0] || await context.newPage();
  const url = `http://127.0.0.1:${port}/`;
  const serve = async (folder) => {
    server = await serveFolder(folder, port);
  };
  const close = async () => {
    await context.close();
    if (server.listening) await stopServing();
    rmSync(profile, {recursive: true, force: true});
  };
  return {page, context, url, stopServing, serve, served: () => server.bodyBytes, close};
}

// Loads the page and waits for the game's first frame; returns its time in ms from the
// start of the page load.
export async function loadGame(page, url, timeout = 60000) {
  await page.goto(url);
  await page.waitForFunction(() => window.beeyardFirstFrameMs !== undefined, null, {timeout});
  return page.evaluate(() => window.beeyardFirstFrameMs);
}

export async function report(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall('beeyard_report', 'string', [], [])));
}

export async function frameStats(page, reset = false) {
  return JSON.parse(await page.evaluate((r) => Module.ccall('beeyard_frame_stats', 'string', ['number'], [r]), reset ? 1 : 0));
}

// What an earlier visit would have left in a save the page has opened (the default save,
// or the one a ?save=NAME names).
export async function keepProgress(page, values, save = 'beeyard/progress') {
  await page.evaluate(([name, records]) => new Promise((resolve, reject) => {
    const open = indexedDB.open(name);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction('prefs', 'readwrite');
      for (const [key, value] of Object.entries(records)) tx.objectStore('prefs').put(value, key);
      tx.oncomplete = () => resolve();
      tx.onabort = () => reject(tx.error);
    };
  }), [save, values]);
}

// Where an interface element is, in CSS pixels from the page's top left (the game gives
// screen pixels from the bottom left).
export async function elementAt(page, path) {
  return page.evaluate((p) => {
    const at = JSON.parse(Module.ccall('beeyard_object_position', 'string', ['string'], [p]));
    if (!at) throw new Error(`no object ${p} in the game`);
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const scale = box.width / canvas.width;
    return [box.left + at[0] * scale, box.top + (canvas.height - at[1]) * scale];
  }, path);
}

// Waits until the game's report satisfies `holds` (a function of the report, run in the page).
export async function waitForReport(page, holds, timeout = 30000) {
  await page.waitForFunction(
      (source) => (0, eval)(source)(JSON.parse(Module.ccall('beeyard_report', 'string', [], []))), holds.toString(),
      {timeout, polling: 50});
}

// Waits until the game has stepped `count` more frames.
export async function waitFrames(page, count, timeout = 60000) {
  const start = (await report(page)).frame;
  await page.waitForFunction(
      ([from, n]) => JSON.parse(Module.ccall('beeyard_report', 'string', [], [])).frame >= from + n, [start, count],
      {timeout, polling: 50});
}

// The page as the browser shows it when the player switches to another tab (the game
// pauses and saves), and back.
export async function setPageHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// A thumb on the stick walks up the path past the plots, then right to the bee shop's
// stand, and lifts once the stand has answered: `answered` reads the report (the buy
// button shown, unless asked otherwise).
export async function walkToTheShop(page, fingers, answered = (r) => r.hud.buttons.buy) {
  const [x, y, reach] = [kPhone.width / 2, kPhone.height / 2, kPhone.width / 3];
  await fingers.press(0, x, y);
  await fingers.move(0, x, y - reach);
  await waitForReport(page, (r) => r.player.position[2] > 4.2);
  await fingers.move(0, x + reach, y);
  await waitForReport(page, answered);
  await fingers.lift(0);
}

// Real touch events through the browser's input pipeline, several fingers at once. Points
// are CSS pixels from the top left of the page. Each call names the one finger that
// changes: Chromium presses, moves or lifts the points an event lists and keeps the rest.
export class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.at = new Map();  // where each finger is
  }
  static async on(page) { return new Fingers(await page.context().newCDPSession(page)); }
  async send(type, id, x, y) {
    await this.cdp.send('Input.dispatchTouchEvent', {type, touchPoints: [{id, x, y}]});
  }
  press(id, x, y) {
    this.at.set(id, [x, y]);
    return this.send('touchStart', id, x, y);
  }
  move(id, x, y) {
    this.at.set(id, [x, y]);
    return this.send('touchMove', id, x, y);
  }
  lift(id) {
    const [x, y] = this.at.get(id);
    this.at.delete(id);
    return this.send('touchEnd', id, x, y);
  }
}
