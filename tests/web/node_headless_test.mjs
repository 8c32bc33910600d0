// The web build's program under node plays the same game as the desktop one: a headless
// run with the same touches, seed and frames ends in the same report, and so do ten
// seeded minutes of autoplay.
//   node --no-experimental-fetch tests/web/node_headless_test.mjs DESKTOP_BINARY WEB_BUILD
// Exits 77 (skipped) when WEB_BUILD holds no program: scripts/web builds it.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [desktop, webBuild] = process.argv.slice(2);
const program = path.join(webBuild || '', 'src', 'beeyard.js');
if (!webBuild || !existsSync(program)) {
  console.log(`skipped: no web build in ${webBuild} (./scripts/web --build-only makes it)`);
  process.exit(77);
}

// Walks forward, turns right, stops; three fingers for a while; then the seed's bees
// and the physics run on their own.
const kTouches = `
10 down 0 270 200
20 move 0 270 400
90 move 0 400 300
150 up 0 400 300
200 down 0 100 500
200 down 1 270 500
200 down 2 440 500
230 up 0 100 500
230 up 1 270 500
230 up 2 440 500
`;

// Numbers agree to float precision; maths libraries may differ in the last bits.
function assertClose(actual, expected, where = 'report') {
  if (typeof expected === 'number') {
    assert.equal(typeof actual, 'number', where);
    assert.ok(Math.abs(actual - expected) <= 1e-4 * Math.max(1, Math.abs(expected)), `${where}: ${actual} != ${expected}`);
  } else if (expected && typeof expected === 'object') {
    assert.deepEqual(Object.keys(actual).sort(), Object.keys(expected).sort(), where);
    for (const key of Object.keys(expected)) assertClose(actual[key], expected[key], `${where}.${key}`);
  } else {
    assert.equal(actual, expected, where);
  }
}

const dir = mkdtempSync(path.join(os.tmpdir(), 'beeyard-node-'));
try {
  writeFileSync(path.join(dir, 'touches.txt'), kTouches);
  const run = (command, prefix, name, play) => {
    const report = path.join(dir, name);
    execFileSync(command, [...prefix, '--headless', '--seed', '7', ...play, '--report', report,
      '--save', path.join(dir, name + '.db')], {stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 1 << 26});
    return JSON.parse(readFileSync(report, 'utf8'));
  };
  const both = (name, play) => {
    const native = run(desktop, [], `${name}-desktop.json`, play);
    const web = run(process.execPath, ['--no-experimental-fetch', program], `${name}-web.json`, play);
    assertClose(web, native);
    return web;
  };
  const touched = both('touches', ['--frames', '400', '--input', path.join(dir, 'touches.txt')]);
  assert.equal(touched.frame, 400);
  const autoplay = both('autoplay', ['--frames', '36000', '--autoplay']);
  assert.equal(autoplay.frame, 36000);
  console.log('ok - node runs the web build headless to the same report as the desktop program');
  console.log('1 passed, 0 failed');
} catch (e) {
  console.log(`not ok - node runs the web build headless to the same report as the desktop program\n  ${e.stack}`);
  console.log('0 passed, 1 failed');
  process.exitCode = 1;
} finally {
  rmSync(dir, {recursive: true, force: true});
}
