// The outside clients in the page: the settings beside the page, the install record with
// the address's campaign parameters, an app open on a later visit, events as OpenTelemetry
// logs, and a crash report the next visit delivers. The services are local receivers on
// another port (so the page's requests are cross-origin, as a real deployment's are).
import assert from 'node:assert/strict';
import {createServer} from 'node:http';

import {loadGame} from '../../web/harness.mjs';
import {BrowserSuite, keepLogsBody} from './suite.mjs';

const kAttributionKey = 'Wb4Xc6Yd8Ze0Af2Bg4Ch6D';
const kApiKey = 'WEBK3Y1234567890ABCD';

// Records what it is sent and answers every POST with `answer`; answers the browser's
// preflight as a service that takes the game's headers from any page.
async function receiver(answer) {
  const requests = [];
  const server = createServer((request, response) => {
    const cors = {
      'Access-Control-Allow-Origin': '*',
      'Access-Control-Allow-Headers': 'content-type, x-developer-key, x-api-key',
      'Access-Control-Allow-Methods': 'POST',
    };
    if (request.method === 'OPTIONS') return response.writeHead(204, cors).end();
    let body = '';
    request.on('data', (chunk) => body += chunk);
    request.on('end', () => {
      requests.push({url: request.url, headers: request.headers, body});
      keepLogsBody(request.url, body);
      response.writeHead(200, {...cors, 'Content-Type': 'application/json'}).end(answer);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {requests, server, url: `http://127.0.0.1:${server.address().port}`};
}

// The next visit, with the settings of this test: requests that the page's service worker
// makes are not routed, so the worker goes first.
async function visitAgain(page, url) {
  await page.evaluate(async () => {
    for (const registration of await navigator.serviceWorker.getRegistrations()) await registration.unregister();
  });
  await loadGame(page, url);
}

function logRecords(requests) {
  return requests.flatMap((r) => JSON.parse(r.body).resourceLogs[0].scopeLogs[0].logRecords);
}

function events(requests) {
  return logRecords(requests).map((record) => ({
    name: record.body.stringValue,
    attributes: Object.fromEntries(record.attributes.map((a) => [a.key, a.value.stringValue])),
  }));
}

// The crash report the page keeps for its next visit, once it is there.
async function storedCrash(page) {
  const found = await page.waitForFunction(
      () => Object.entries(localStorage).find(([key]) => key.startsWith('beeyard/crash/')), null, {timeout: 10000});
  return (await found.jsonValue())[1];
}

// A body's resource attributes: text, truth or a list of texts.
function resourceOf(request) {
  const value = (v) => v.arrayValue ? v.arrayValue.values.map(value) : Object.values(v)[0];
  return Object.fromEntries(JSON.parse(request.body).resourceLogs[0].resource.attributes.map((a) => [a.key, value(a.value)]));
}

function sessionOf(record) {
  return record.attributes.find((a) => a.key === 'session.id').value.stringValue;
}

// What the browser does when the player leaves the tab or the app, or comes back.
function setVisibility(page, state) {
  return page.evaluate((state) => {
    Object.defineProperty(document, 'visibilityState', {value: state, configurable: true});
    Object.defineProperty(document, 'hidden', {value: state === 'hidden', configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
}

// An address where nothing listens: the network is gone for the page.
async function deadAddress() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}`;
  await new Promise((resolve) => server.close(resolve));
  return url;
}

// What the game's outbox holds in the page's IndexedDB: [key, value] pairs, after storing
// `put` ([key, value]) when given.
function waitingRecords(page, put = null) {
  return page.evaluate(async (put) => {
    const asked = (request) => new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const name = (await indexedDB.databases()).map((d) => d.name).find((n) => n.endsWith('-outbox.db'));
    if (!name) return [];
    const db = await asked(indexedDB.open(name));
    try {
      const store = db.transaction('records', 'readwrite').objectStore('records');
      if (put) store.put(put[1], put[0]);
      const [keys, values] = await Promise.all([asked(store.getAllKeys()), asked(store.getAll())]);
      return keys.map((key, i) => [key, values[i]]);
    } finally {
      db.close();
    }
  }, put);
}

async function until(holds, what, timeout = 20000) {
  const end = Date.now() + timeout;
  while (!(await holds())) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const suite = await BrowserSuite.open({pixelRatio: 1});
const {page} = suite;
const check = suite.check.bind(suite);
const attribution = await receiver('{"attributed":"test campaign"}');
const collector = await receiver('{}');
const lines = [];
page.on('console', (m) => lines.push(m.text()));
let analyticsUrl = collector.url;
await page.route('**/settings.conf', (route) => route.fulfill({
  contentType: 'text/plain',
  body: `BEEYARD_ATTRIBUTION_KEY=${kAttributionKey}\nBEEYARD_ATTRIBUTION_URL=${attribution.url}/install\n` +
        `BEEYARD_ANALYTICS_API_KEY=${kApiKey}\nBEEYARD_ANALYTICS_URL=${analyticsUrl}\n`,
}));
const url = suite.phone.url + '?log=1&quality=low&utm_source=test&utm_campaign=spring';

try {
  await check('the first visit posts the install record with the campaign of the address', async () => {
    await loadGame(page, url);
    await until(() => attribution.requests.length === 1, 'the install record');
    const [install] = attribution.requests;
    assert.equal(install.url, '/install');
    assert.equal(install.headers['x-developer-key'], kAttributionKey);
    const record = JSON.parse(install.body);
    assert.equal(record.event, 'install');
    assert.equal(record.platform, 'web');
    assert.deepEqual(record.campaign, {utm_source: 'test', utm_campaign: 'spring'});
    await until(() => lines.includes('onConversionDataSuccess: {"attributed":"test campaign"}'), 'the callback line');
  });

  await check('the session start reaches the collector as OpenTelemetry logs, the key in a header', async () => {
    await until(() => events(collector.requests).some((e) => e.name === 'session.start'), 'the session start');
    const start = logRecords(collector.requests).find((r) => r.eventName === 'session.start');
    assert.equal(sessionOf(start).length, 16);
    for (const request of collector.requests) {
      assert.equal(request.url, '/v1/logs');
      assert.equal(request.headers['x-api-key'], kApiKey);
      // The page as OpenTelemetry names a browser: its hints, never the device.
      const resource = resourceOf(request);
      assert.equal(resource['service.name'], 'beeyard');
      assert.match(resource['service.version'], /^\d+\.\d+\.\d+$/);
      assert.equal(typeof resource['browser.mobile'], 'boolean');
      assert.ok(Array.isArray(resource['browser.brands']));
      assert.ok(resource['browser.language']);
      assert.equal(resource['os.type'], undefined);
    }
  });

  await check('the game\'s product events leave the page as the desktop sends them', async () => {
    // A first visit: the guide's first step, with the first frame.
    await until(() => logRecords(collector.requests).some((r) => r.eventName === 'guide.step'), 'the guide\'s step');
    const step = logRecords(collector.requests).find((r) => r.eventName === 'guide.step');
    const values = Object.fromEntries(step.attributes.map((a) => [a.key, a.value]));
    assert.deepEqual(values['guide.step'], {intValue: '1'});
    assert.deepEqual(values['guide.step_name'], {stringValue: 'enter_plot'});
    assert.ok(values['guide.seconds_since_first_launch'].doubleValue >= 0, JSON.stringify(values));
    assert.equal(values['install.id'].stringValue.length, 32);
    const start = logRecords(collector.requests).find((r) => r.eventName === 'session.start');
    assert.equal(sessionOf(step), sessionOf(start));
  });

  await check('a later visit with campaign parameters reports the app open', async () => {
    // An error nothing catches, kept for this next visit to send. Its text is outside text:
    // the page's address (with the campaign), and half of a UTF-16 pair.
    await page.evaluate(() => setTimeout(() => { throw new Error(`the test broke the page at ${location.href} \uD800`); }));
    await storedCrash(page);
    // And one an earlier build left, which kept such text as it came.
    await page.evaluate(() => localStorage.setItem('beeyard/crash/1',
        `what: left by an earlier build at ${location.href} \uD800\nsession: 0123456789abcdef\nversion: 0.9.0\nplatform: web\nbacktrace:\n`));
    await visitAgain(page, url);
    await until(() => attribution.requests.length === 2, 'the app open');
    const [install, open] = attribution.requests.map((r) => JSON.parse(r.body));
    assert.equal(open.event, 'app_open');
    assert.equal(open.install_id, install.install_id);
    assert.deepEqual(open.campaign, {utm_source: 'test', utm_campaign: 'spring'});
    await until(() => lines.includes('onAppOpenAttribution: {"attributed":"test campaign"}'), 'the callback line');
  });

  await check('the error the last visit died of arrives as a crash report', async () => {
    await until(() => events(collector.requests).some((e) => e.name === 'crash'), 'the crash report');
    await until(() => events(collector.requests).filter((e) => e.name === 'crash').length === 2, 'both reports');
    const [crash, older] = events(collector.requests).filter((e) => e.name === 'crash');
    // Only an address's file name stays (none for the page itself), and no line is lost.
    assert.match(crash.attributes['crash.what'], /the test broke the page at {2}\uFFFD$/);
    assert.equal(crash.attributes['crash.version'], resourceOf(collector.requests[0])['service.version']);
    assert.equal(crash.attributes['crash.platform'], 'web');
    assert.equal(older.attributes['crash.what'], 'left by an earlier build at  \uFFFD');
    assert.equal(older.attributes['crash.version'], '0.9.0');
    for (const [key, value] of [crash, older].flatMap((c) => Object.entries(c.attributes))) {
      for (const secret of ['127.0.0.1', 'utm_', 'spring']) assert.ok(!value.includes(secret), `${key}: ${value}`);
    }
    assert.ok(!Object.keys(await page.evaluate(() => ({...localStorage}))).some((k) => k.startsWith('beeyard/crash/')));
  });

  await check('a WebAssembly trap is reported with the game\'s function names, its moment and the last log lines', async () => {
    const crashes = () => events(collector.requests).filter((e) => e.name === 'crash');
    const before = BigInt(Date.now()) * 1000000n;
    // A bad pointer into the game's code: its strlen reads outside the memory and traps.
    await page.evaluate(() => setTimeout(() => Module._beeyard_object_position(-8)));
    const report = await storedCrash(page);
    const after = BigInt(Date.now()) * 1000000n;
    const time = BigInt(/^time: (\d+)$/m.exec(report)[1]);
    assert.ok(time >= before && time <= after, `${before} <= ${time} <= ${after}`);
    const count = crashes().length;
    await visitAgain(page, url);
    await until(() => crashes().length > count, 'the trap\'s report');
    const crash = crashes().at(-1).attributes;
    assert.match(crash['crash.what'], /memory access out of bounds/);
    const stack = crash['exception.stacktrace'];
    assert.match(stack, /at strlen \(beeyard\.[0-9a-f]+\.wasm:wasm-function\[\d+\]:0x[0-9a-f]+\)\n/, stack);
    assert.match(stack, /at beeyard_object_position \(beeyard\./, stack);
    assert.ok(!stack.includes('http'), stack);
    assert.ok(crash['crash.log'].split('\n').includes('analytics client: started, crash reporting on'), crash['crash.log']);
    // The session it crashed in: one whose start went out.
    const starts = events(collector.requests).filter((e) => e.name === 'session.start').map((e) => e.attributes['session.id']);
    assert.ok(starts.includes(crash['session.id']), crash['session.id']);
  });

  await check('a campaign value cut at its bound keeps whole characters, and the other values', async () => {
    const count = attribution.requests.length;
    await visitAgain(page, `${url}&utm_content=${'a'.repeat(199)}%F0%9F%90%9D`);
    // The last visit's app open may still arrive late on a busy machine: take this visit's.
    const thisVisits = () => attribution.requests.slice(count).map((request) => JSON.parse(request.body))
        .filter((body) => body.campaign && 'utm_content' in body.campaign);
    await until(() => thisVisits().length > 0, 'the app open');
    assert.deepEqual(thisVisits()[0].campaign, {utm_source: 'test', utm_campaign: 'spring', utm_content: 'a'.repeat(199)});
  });

  // Records made while the collector is out of reach (filled in by the first check below).
  let waiting = [];
  await check('records made while the collector is out of reach wait in the browser\'s storage, whole', async () => {
    analyticsUrl = await deadAddress();
    await visitAgain(page, url);
    const starts = async () => (await waitingRecords(page)).filter(([, value]) => value.includes('"session.start"'));
    await until(async () => (await starts()).length > 0, 'the session start in the outbox', 10000);
    waiting = await waitingRecords(page);
    for (const [key, value] of waiting) {
      assert.equal(typeof key, 'number');
      assert.ok(JSON.parse(value).body.stringValue, `record ${key} is whole: ${value}`);
    }
  });

  await check('the next visits deliver the waiting records once, and the store is empty after', async () => {
    analyticsUrl = collector.url;
    const before = collector.requests.length;
    const sent = () => logRecords(collector.requests.slice(before)).map((record) => JSON.stringify(record));
    await waitingRecords(page, [0, '']);  // as earlier builds stored every record: it leaves with the rest
    await visitAgain(page, url);
    for (const [, value] of waiting) {
      const record = JSON.stringify(JSON.parse(value));
      await until(() => sent().includes(record), `the waiting record ${record}`);
    }
    // And the end of that session, made as the page went.
    const start = waiting.map(([, value]) => JSON.parse(value)).find((r) => r.body.stringValue === 'session.start');
    const session = sessionOf(start);
    const ends = () => events(collector.requests.slice(before)).filter((e) => e.name === 'session.end');
    await until(() => ends().some((e) => e.attributes['session.id'] === session), 'the session end');
    await until(async () => (await waitingRecords(page)).length === 0, 'an empty outbox');
    // A visit after that sends only its own records.
    const starts = () => sent().filter((record) => record.includes('"session.start"')).length;
    const startsBefore = starts();
    await visitAgain(page, url);
    await until(() => starts() > startsBefore, 'the next session start');
    await until(async () => (await waitingRecords(page)).length === 0, 'an empty outbox');
    const counts = new Map();
    for (const record of sent()) counts.set(record, (counts.get(record) || 0) + 1);
    // Each record once. Only the end of a session whose page went with its request under way
    // may come twice (the page cannot hear it land, so it keeps it too): the same record.
    const twice = [...counts].filter(([, count]) => count > 1).map(([record]) => JSON.parse(record));
    assert.deepEqual(twice.filter((r) => r.body.stringValue !== 'session.end' || sessionOf(r) === session), [],
                     'records sent twice');
    assert.deepEqual(lines.filter((line) => line.includes('outbox')), []);
    assert.deepEqual(await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('beeyard/outbox'))), []);
  });

  // A phone's browser may end a hidden page without a pagehide: the session ends as it hides.
  await check('a page that hides ends its session with a request that may outlive it; shown, a new one begins',
              async () => {
    await visitAgain(page, url);
    const before = collector.requests.length;
    const seen = () => events(collector.requests.slice(before));
    await until(() => seen().some((e) => e.name === 'session.start'), 'the session start');
    const first = seen().find((e) => e.name === 'session.start').attributes['session.id'];
    await page.evaluate(() => {
      window.keptAlive = [];
      const send = window.fetch;
      window.fetch = (address, options) => {
        if (String(address).endsWith('/v1/logs')) window.keptAlive.push(!!options.keepalive);
        return send(address, options);
      };
    });
    await setVisibility(page, 'hidden');
    await until(() => seen().some((e) => e.name === 'session.end' && e.attributes['session.id'] === first),
                'the session end as the page hides');
    assert.deepEqual(await page.evaluate(() => window.keptAlive), [true]);
    await setVisibility(page, 'visible');
    const afterHiding = collector.requests.length;
    // (The first session's start may come again, when its answer was not heard before the
    // page hid: the same record, which the collector drops by its log.record.uid.)
    const starts = () => events(collector.requests.slice(afterHiding))
                             .filter((e) => e.name === 'session.start' && e.attributes['session.id'] !== first);
    await until(() => starts().length > 0, 'a new session start');
    const ends = seen().filter((e) => e.name === 'session.end' && e.attributes['session.id'] === first);
    assert.equal(new Set(ends.map((e) => e.attributes['log.record.uid'])).size, 1, 'one session end (repeats drop)');
  });

  await check('a session end that did not arrive as the page hid is sent on the next visit, once', async () => {
    await visitAgain(page, url);
    const before = collector.requests.length;
    const seen = () => events(collector.requests.slice(before));
    await until(() => seen().some((e) => e.name === 'session.start'), 'the session start');
    const session = seen().find((e) => e.name === 'session.start').attributes['session.id'];
    await page.route(`${collector.url}/**`, (route) => route.abort());
    await setVisibility(page, 'hidden');
    await until(async () => (await waitingRecords(page)).some(([, value]) => value.includes('"session.end"')),
                'the session end in the outbox');
    await page.unroute(`${collector.url}/**`);
    await visitAgain(page, url);
    const ends = () => seen().filter((e) => e.name === 'session.end' && e.attributes['session.id'] === session);
    await until(() => ends().length > 0, 'the session end on the next visit');
    await until(async () => (await waitingRecords(page)).length === 0, 'an empty outbox');
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(new Set(ends().map((e) => e.attributes['log.record.uid'])).size, 1, 'one session end (repeats drop)');
  });

  await check('the keys are in no address the page asked for', async () => {
    for (const r of [...attribution.requests, ...collector.requests]) {
      for (const key of [kAttributionKey, kApiKey]) {
        assert.ok(!r.url.includes(key));
        assert.ok(!r.body.includes(key));
      }
    }
    for (const key of [kAttributionKey, kApiKey]) assert.ok(!lines.some((line) => line.includes(key)));
  });
} finally {
  attribution.server.close();
  collector.server.close();
  await suite.finish();
}
