// How the page's sender meets a collector that is busy or refuses: it waits out the
// Retry-After the collector asks for, and tries a batch it refused with a 500 no more. The
// collector is a local receiver on another port (cross-origin, as a real one is), and it
// exposes Retry-After to the page, as a collector must for a page to see it.
import assert from 'node:assert/strict';
import {createServer} from 'node:http';

import {loadGame} from '../../web/harness.mjs';
import {BrowserSuite, keepLogsBody} from './suite.mjs';

// Answers every POST with the status and headers of the moment.
async function collector() {
  const state = {status: 200, headers: {}, requests: 0};
  const server = createServer((request, response) => {
    const cors = {
      'Access-Control-Allow-Origin': '*',
      'Access-Control-Allow-Headers': 'content-type, x-api-key',
      'Access-Control-Allow-Methods': 'POST',
      'Access-Control-Expose-Headers': 'Retry-After',
    };
    if (request.method === 'OPTIONS') return response.writeHead(204, cors).end();
    let body = '';
    request.on('data', (chunk) => body += chunk);
    request.on('end', () => {
      state.requests++;
      keepLogsBody(request.url, body);
      response.writeHead(state.status, {...cors, ...state.headers, 'Content-Type': 'application/json'}).end('{}');
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return Object.assign(state, {server, url: `http://127.0.0.1:${server.address().port}`});
}

async function until(holds, what, timeout = 20000) {
  const end = Date.now() + timeout;
  while (!holds()) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const suite = await BrowserSuite.open({pixelRatio: 1});
const {page} = suite;
const service = await collector();
const lines = [];
page.on('console', (m) => lines.push(m.text()));
// Without the fix a failed batch would be tried again within 50 ms.
await page.route('**/settings.conf', (route) => route.fulfill({
  contentType: 'text/plain',
  body: `BEEYARD_ANALYTICS_API_KEY=K3Y\nBEEYARD_ANALYTICS_URL=${service.url}\nBEEYARD_CLIENT_RETRY_MS=50\n`,
}));
const url = suite.phone.url + '?log=1&quality=low';
const lineWith = (text) => lines.find((line) => line.includes('analytics client: ') && line.includes(text));

try {
  await suite.check('a busy collector that asks for a minute is not asked again before', async () => {
    service.status = 503;
    service.headers = {'Retry-After': '60'};
    await loadGame(page, url);
    await until(() => lineWith('next try in'), 'the failed batch');
    assert.match(lineWith('next try in'), /HTTP 503; .* next try in 60000 ms$/);
    await pause(1500);
    assert.equal(service.requests, 1);
  });

  await suite.check('a batch the collector answered with a 500 is not tried again', async () => {
    service.status = 500;
    service.headers = {};
    lines.length = 0;
    await page.evaluate(async () => {
      for (const registration of await navigator.serviceWorker.getRegistrations()) await registration.unregister();
    });
    await loadGame(page, url);
    await until(() => lineWith('dropped'), 'the refused batch');
    assert.match(lineWith('dropped'), /HTTP 500; .* dropped, nothing more is sent this session$/);
    const seen = service.requests;
    await pause(1500);
    assert.equal(service.requests, seen);
  });
} finally {
  service.server.close();
  await suite.finish();
}
