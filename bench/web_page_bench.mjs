// What the page costs a phone, measured on the web build (run on demand):
//   node --no-experimental-fetch bench/web_page_bench.mjs [WEB_BUILD] [NPM_DIR]
// - download: each of the site's files, and what the browser was sent (compressed, as
//   served by web/serve.mjs) on a first visit and on a reload;
// - start-up: from the start of the page load to the first frame drawn, on a first visit
//   (a fresh profile each time) and on a reload, with where the time went (ms from the
//   start of the page load to the end of each step);
// - frames: the time between frames and the game's work per frame, over 10 seconds.
// In headless Chromium, WebGL2 runs on the processor (SwiftShader): frame times here are
// far above a phone's, whose GPU draws.
import {readdirSync, statSync} from 'node:fs';
import path from 'node:path';

import {frameStats, kPhone, loadGame, openPhone, waitFrames} from '../web/harness.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const [webBuild = path.join(root, 'build/web'), npmDir = path.join(root, 'build/web-deps/npm')] = process.argv.slice(2);
const site = path.join(webBuild, 'site');
const kRuns = 5;

const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const list = (values) => values.map((t) => t.toFixed(0)).join(', ');

const size = (name) => statSync(path.join(site, name), {throwIfNoEntry: false})?.size;
for (const name of readdirSync(site).filter((f) => !/\.(br|gz)$/.test(f)).sort()) {
  const twins = ['br', 'gz'].map((t) => size(`${name}.${t}`)).map((n, i) => n ? `${['brotli', 'gzip'][i]} ${kib(n).padStart(8)}` : '').join('  ');
  console.log(`${name.padEnd(36)} ${kib(size(name)).padStart(9)}  ${twins}`);
}

// What the server sent while `load` ran (bodies as sent: compressed where they were),
// the service worker's own fetches included.
async function transferred(phone, load) {
  const before = phone.served();
  const result = await load();
  return {bytes: phone.served() - before, result};
}

// Where the start went: the page's own marks (web/page.js, the program), in ms.
const startSplit = (page) => page.evaluate(() => {
  const at = Object.fromEntries(performance.getEntriesByType('mark').map((m) => [m.name, m.startTime]));
  const loaded = Math.max(...performance.getEntriesByType('resource').filter((r) => /\.(wasm|data)$/.test(r.name)).map((r) => r.responseEnd));
  const steps = [['downloads', loaded], ['wasm + data ready', at['beeyard-runtime']], ['canvas', at['beeyard-window']],
                 ['save read', at['beeyard-save']], ['scene', at['beeyard-scene']], ['renderer', at['beeyard-renderer']],
                 ['first frame', window.beeyardFirstFrameMs]];
  return steps.filter(([, t]) => t !== undefined).map(([name, t]) => `${name} ${t.toFixed(0)}`).join(', ');
});

// A first visit: a fresh profile (no cache, no service worker) in a browser that has
// drawn with WebGL before, as a phone's has. The browser's very first WebGL context, here
// in software, costs more than the whole page: the first run shows it apart.
async function firstVisit(warm) {
  const phone = await openPhone({site, npmDir});
  try {
    if (warm) {
      const other = await phone.context.newPage();
      await other.evaluate(() => document.createElement('canvas').getContext('webgl2').finish());
      await other.close();
    }
    const {bytes, result} = await transferred(phone, async () => {
      const ms = await loadGame(phone.page, phone.url);
      await phone.page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready);
      return ms;
    });
    return {ms: result, bytes, split: await startSplit(phone.page)};
  } finally {
    await phone.close();
  }
}

const cold = await firstVisit(false);
const firstVisits = [];
for (let run = 0; run < kRuns; run++) firstVisits.push(await firstVisit(true));
const firstMs = firstVisits.map((v) => v.ms);
const typical = firstVisits.find((v) => v.ms === median(firstMs));
console.log(`first visit: ${kib(typical.bytes)} transferred (${typical.bytes} bytes); first frame median ${median(firstMs).toFixed(0)} ms (runs: ${list(firstMs)})`);
console.log(`  ${typical.split}`);
console.log(`first visit in a browser that never drew with WebGL: first frame ${cold.ms.toFixed(0)} ms`);
console.log(`  ${cold.split}`);

const phone = await openPhone({site, npmDir});
try {
  await loadGame(phone.page, phone.url);
  await phone.page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready);
  const reloads = [];
  let reloadBytes = 0;
  for (let run = 0; run < kRuns; run++) {
    await phone.page.waitForTimeout(500);
    const {bytes, result} = await transferred(phone, () => loadGame(phone.page, phone.url));
    reloads.push(result);
    reloadBytes = bytes;
  }
  console.log(`reload: ${kib(reloadBytes)} transferred (${reloadBytes} bytes); first frame median ${median(reloads).toFixed(0)} ms (runs: ${list(reloads)})`);
  console.log(`  ${await startSplit(phone.page)}`);
  await waitFrames(phone.page, 20);
  await frameStats(phone.page, true);
  await phone.page.waitForTimeout(10000);
  const f = await frameStats(phone.page);
  console.log(`frames (${kPhone.width}x${kPhone.height} CSS px at ${kPhone.deviceScaleFactor}x): ${f.frames} in 10 s, ` +
              `every ${f.intervalMs.toFixed(1)} ms; game work ${f.stepMs.toFixed(2)} ms mean, ${f.stepMaxMs.toFixed(2)} ms max`);
} finally {
  await phone.close();
}
