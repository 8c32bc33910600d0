// A static file server for trying the web build: serves one folder on 127.0.0.1 only.
//   node web/serve.mjs FOLDER [PORT]      (PORT 0 picks a free one)
// Also used by the browser test, which imports serveFolder.
// It serves the site as a static host should be set up for it: the .br or .gz twin the
// browser accepts, with the original's type; files named by a content hash kept for a
// year, index.html and sw.js checked on every load.
import {createServer} from 'node:http';
import {createReadStream, promises as fs} from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',  // needed for streaming compilation
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};
// Twins in the order they are preferred: [encoding, suffix].
const kEncodings = [['br', '.br'], ['gzip', '.gz']];
// page.1a2b3c4d5e6f.js: the name changes whenever the content does.
const kHashedName = /\.[0-9a-f]{12}\.[a-z]+$/;

// The file a request names, or null when it would lie outside the folder.
function resolveInside(root, url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch {
    return null;
  }
  if (name.includes('\0')) return null;
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(root, '.' + path.posix.normalize(name));
  return file === root || file.startsWith(root + path.sep) ? file : null;
}

async function fileStat(file) {
  const stat = file && await fs.stat(file).catch(() => null);
  return stat && stat.isFile() ? stat : null;
}

// The encodings the request's Accept-Encoding allows (q=0 refuses one).
function accepted(header = '') {
  const allowed = new Set();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) allowed.add(name);
  }
  return allowed;
}

// What to send for a file: the twin the browser takes, or the file itself.
async function chooseBody(file, acceptEncoding) {
  const allowed = accepted(acceptEncoding);
  for (const [encoding, suffix] of kEncodings) {
    if (!allowed.has(encoding)) continue;
    const stat = await fileStat(file + suffix);
    if (stat) return {path: file + suffix, stat, encoding};
  }
  return {path: file, stat: await fileStat(file), encoding: null};
}

// server.bodyBytes counts what it sent, as sent (compressed where it was).
export function serveFolder(folder, port = 0) {
  const root = path.resolve(folder);
  const server = createServer(async (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405).end();
      return;
    }
    const file = resolveInside(root, request.url);
    const body = file && await fileStat(file) ? await chooseBody(file, request.headers['accept-encoding']) : null;
    if (!body || !body.stat) {
      response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
      return;
    }
    const tag = `"${body.stat.size.toString(36)}-${Math.floor(body.stat.mtimeMs).toString(36)}${body.encoding ? '-' + body.encoding : ''}"`;
    const headers = {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': kHashedName.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
      'ETag': tag,
      'Vary': 'Accept-Encoding',
    };
    if (body.encoding) headers['Content-Encoding'] = body.encoding;
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = body.stat.size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') return response.end();
    server.bodyBytes += body.stat.size;
    createReadStream(body.path).pipe(response);
  });
  server.bodyBytes = 0;
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, port = '8080'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node web/serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const server = await serveFolder(folder, Number(port));
  console.log(`Beeyard is served at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops it)`);
}
