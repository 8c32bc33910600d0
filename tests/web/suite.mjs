// What every browser test file shares: the web build named on its command line (exit 77,
// skipped, when there is none), a phone-sized page on a server of its own, named checks
// that each pass or fail on their own, and the tally at the end.
//   node --no-experimental-fetch tests/web/NAME_browser_test.mjs WEB_BUILD NPM_DIR
// A new file named *browser_test.mjs in this folder is a test of its own (web_NAME_browser).
import {existsSync, writeFileSync} from 'node:fs';
import path from 'node:path';

import {openPhone} from '../../web/harness.mjs';

// Every logs body a test's collector gets joins the run's folder (BEEYARD_TEST_OTLP_BODIES),
// which the otlp_schema test checks against OpenTelemetry's schema once every test is done.
let keptBodies = 0;
export function keepLogsBody(url, body) {
  const folder = process.env.BEEYARD_TEST_OTLP_BODIES;
  if (!folder || !existsSync(folder) || !/\/v1\/logs(\?|$)/.test(url)) return;
  const test = path.basename(process.argv[1], '.mjs');
  writeFileSync(path.join(folder, `${test}-${process.pid}-${keptBodies++}.json`), body);
}

export class BrowserSuite {
  // Opens the phone, or exits 77 when the web build has no page yet. A file that looks at
  // none of the game's pixels may ask for `pixelRatio: 1`: the same page at one drawn pixel
  // per CSS pixel, a quarter of the software drawing, so its frames come sooner.
  static async open({pixelRatio} = {}) {
    const [webBuild, npmDir] = process.argv.slice(2);
    const site = path.join(webBuild || '', 'site');
    if (!webBuild || !existsSync(path.join(site, 'index.html'))) {
      console.log(`skipped: no web build in ${site} (./scripts/web --build-only makes it)`);
      process.exit(77);
    }
    return new BrowserSuite(await openPhone({site, npmDir, deviceScaleFactor: pixelRatio}), {site, npmDir});
  }

  constructor(phone, where) {
    this.phone = phone;
    this.page = phone.page;
    this.site = where.site;
    this.npmDir = where.npmDir;
    this.passed = 0;
    this.failed = 0;
    // Errors and warnings the page reported, in the console or uncaught: a normal load has none.
    this.problems = [];
    this.page.on('pageerror', (e) => this.problems.push(e.message));
    this.page.on('console', (m) => {
      if (m.type() === 'error' || m.type() === 'warning') this.problems.push(`${m.type()}: ${m.text()}`);
    });
  }

  async check(name, body) {
    try {
      await body();
      this.passed++;
      console.log(`ok - ${name}`);
    } catch (e) {
      this.failed++;
      console.log(`not ok - ${name}\n  ${String(e.stack || e).replace(/\n/g, '\n  ')}`);
    }
  }

  // Closes the browser and the server and exits with the tally.
  async finish() {
    await this.phone.close();
    console.log(`${this.passed} passed, ${this.failed} failed`);
    process.exit(this.failed ? 1 : 0);
  }
}
