// What the page costs a phone, measured on the web build (run on demand):
//   node --no-experimental-fetch bench/web_page_bench.mjs [WEB_BUILD] [NPM_DIR]
// - download: the program and its data as served, and compressed (gzip -9, brotli -11);
// - start-up: from the start of the page load to the first frame drawn;
// - frames: the time between frames and the game's work per frame, over 10 seconds.
// In headless Chromium, WebGL2 runs on the processor (SwiftShader): frame times here are
// far above a phone's, whose GPU draws.
import {readFileSync} from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import {frameStats, kPhone, loadGame, openPhone, waitFrames} from '../web/harness.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const [webBuild = path.join(root, 'build/web'), npmDir = path.join(root, 'build/web-deps/npm')] = process.argv.slice(2);
const site = path.join(webBuild, 'site');

const kib = (n) => `${(n / 1024).toFixed(0)} KiB`;
let total = {raw: 0, gzip: 0, brotli: 0};
for (const file of ['beeyard.wasm', 'beeyard.data', 'beeyard.js', 'page.js', 'index.html']) {
  const bytes = readFileSync(path.join(site, file));
  const gzip = zlib.gzipSync(bytes, {level: 9}).length;
  const brotli = zlib.brotliCompressSync(bytes, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}}).length;
  total = {raw: total.raw + bytes.length, gzip: total.gzip + gzip, brotli: total.brotli + brotli};
  console.log(`${file.padEnd(13)} ${kib(bytes.length).padStart(9)}  gzip ${kib(gzip).padStart(9)}  brotli ${kib(brotli).padStart(9)}`);
}
console.log(`${'page'.padEnd(13)} ${kib(total.raw).padStart(9)}  gzip ${kib(total.gzip).padStart(9)}  brotli ${kib(total.brotli).padStart(9)}`);

const phone = await openPhone({site, npmDir});
try {
  const starts = [];
  for (let run = 0; run < 5; run++) starts.push(await loadGame(phone.page, phone.url));
  starts.sort((a, b) => a - b);
  console.log(`start-up to first frame: median ${starts[2].toFixed(0)} ms (runs: ${starts.map((t) => t.toFixed(0)).join(', ')})`);
  await waitFrames(phone.page, 20);
  await frameStats(phone.page, true);
  await phone.page.waitForTimeout(10000);
  const f = await frameStats(phone.page);
  console.log(`frames (${kPhone.width}x${kPhone.height} CSS px at ${kPhone.deviceScaleFactor}x): ${f.frames} in 10 s, ` +
              `every ${f.intervalMs.toFixed(1)} ms; game work ${f.stepMs.toFixed(2)} ms mean, ${f.stepMaxMs.toFixed(2)} ms max`);
} finally {
  await phone.close();
}
