// The page's Lighthouse figures, on the web build (run on demand):
//   node --no-experimental-fetch bench/lighthouse.mjs [WEB_BUILD] [LIGHTHOUSE_DIR]
// Lighthouse's mobile preset (a mid-range phone on a slow 4G network, simulated) in
// Debian's headless Chromium ($BEEYARD_CHROMIUM, else /usr/bin/chromium), against the
// site as web/serve.mjs serves it. Lighthouse comes from npm, at the version below, into
// LIGHTHOUSE_DIR (build/lighthouse), installed there on the first run.
// Prints the four categories' scores, the performance metrics and every audit that is
// not passed; the whole report is left in LIGHTHOUSE_DIR as report.json and report.html.
// WebGL2 runs on the processor here (SwiftShader) and the machine is shared: the
// performance figures are this machine's, not a phone's.
import {execFileSync, spawn} from 'node:child_process';
import {existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import {serveFolder} from '../web/serve.mjs';

const kLighthouse = 'lighthouse@12.8.2';
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const [webBuild = path.join(root, 'build/web'), tool = path.join(root, 'build/lighthouse')] = process.argv.slice(2);
const site = path.join(webBuild, 'site');
if (!existsSync(path.join(site, 'index.html'))) {
  console.error(`no web build in ${site} (./scripts/web --build-only makes it)`);
  process.exit(2);
}
const cli = path.join(tool, 'node_modules/lighthouse/cli/index.js');
if (!existsSync(cli)) {
  mkdirSync(tool, {recursive: true});
  execFileSync('npm', ['install', '--no-audit', '--no-fund', '--prefix', tool, kLighthouse], {stdio: 'inherit'});
}

// The flags a closed machine needs (no traffic beyond it), and WebGL2 in software.
const asRoot = typeof process.getuid === 'function' && process.getuid() === 0;
const profile = mkdtempSync(path.join(os.tmpdir(), 'beeyard-lighthouse-'));
const chromeFlags = [
  '--headless=new', '--disable-gpu', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-quic',
  '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
  `--user-data-dir=${profile}`, ...(asRoot ? ['--no-sandbox'] : []),  // the sandbox refuses to run as root
];

// Run beside the server, which answers from this process meanwhile.
function run(command, args, options) {
  return new Promise((resolve, reject) => {
    spawn(command, args, {stdio: 'inherit', ...options}).on('error', reject).on('close', (code) => {
      if (code === 0) return resolve();
      reject(new Error(`${path.basename(args[0])} ended with ${code}`));
    });
  });
}

const server = await serveFolder(site, 0);
const out = path.join(tool, 'report');
try {
  await run(process.execPath, [cli, `http://127.0.0.1:${server.address().port}/`, '--quiet',
    '--output=json', '--output=html', `--output-path=${out}`, `--chrome-flags=${chromeFlags.join(' ')}`],
  {env: {...process.env, CHROME_PATH: process.env.BEEYARD_CHROMIUM || '/usr/bin/chromium'}});
} finally {
  server.close();
  rmSync(profile, {recursive: true, force: true});
}

const report = JSON.parse(readFileSync(`${out}.report.json`, 'utf8'));
console.log(`Lighthouse ${report.lighthouseVersion}, ${report.configSettings.formFactor}, ` +
            `${report.environment.hostUserAgent.match(/Chrome\/[\d.]+/)[0]}`);
for (const category of Object.values(report.categories)) {
  console.log(`${category.title.padEnd(16)} ${Math.round(category.score * 100)}`);
}
const kMetrics = ['first-contentful-paint', 'largest-contentful-paint', 'speed-index', 'total-blocking-time',
                  'cumulative-layout-shift', 'max-potential-fid', 'server-response-time'];
for (const id of kMetrics.filter((m) => report.audits[m])) {
  console.log(`  ${report.audits[id].title.padEnd(28)} ${report.audits[id].displayValue}`);
}
for (const category of Object.values(report.categories)) {
  const failing = category.auditRefs.map((ref) => report.audits[ref.id])
      .filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative' && a.scoreDisplayMode !== 'manual');
  for (const a of failing) console.log(`not passed (${category.title}): ${a.title}${a.displayValue ? ': ' + a.displayValue : ''}`);
}
console.log(`the whole report: ${out}.report.html`);
