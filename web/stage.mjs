// Lays out the page's site from the linked program and web/, at build time:
//   node web/stage.mjs PROGRAM_DIR WEB_DIR SITE_DIR
// - icons rasterised from web/icon.svg (rsvg-convert), at the sizes phones ask for;
// - every file but index.html and sw.js named by its content's hash (page.1a2b3c4d5e6f.js),
//   and the files that name others rewritten to the new names, so a cached file is always
//   the right one and a new version never mixes with an old one;
// - page.js told the program's files' sizes, for the start screen's bar, and the icon put
//   inside index.html for the start screen;
// - sw.js told this version's files, for play without the network;
// - a .br and a .gz twin of every file that compresses (brotli and gzip from Debian).
import {createHash} from 'node:crypto';
import {execFileSync} from 'node:child_process';
import {mkdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import path from 'node:path';

const [programDir, webDir, siteDir] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: node web/stage.mjs PROGRAM_DIR WEB_DIR SITE_DIR');
  process.exit(2);
}

// [name, size, full square]: the maskable and apple-touch icons are cropped by the phone,
// so their art sits smaller on a background without rounded corners.
const kIcons = [
  ['icon-192.png', 192, false],
  ['icon-512.png', 512, false],
  ['icon-maskable-512.png', 512, true],
  ['apple-touch-icon.png', 180, true],
  ['favicon.png', 32, false],
];
const kCompressed = new Set(['.html', '.js', '.webmanifest', '.wasm', '.data']);

function rasterise(svg, size) {
  return execFileSync('rsvg-convert', ['--width', String(size), '--height', String(size), '--format', 'png'],
                      {input: svg, maxBuffer: 1 << 26});
}

function fullSquare(svg) {
  return svg.replace(/(<rect id="back"[^>]*?) rx="[^"]*"/, '$1')
            .replace('<g id="art">', '<g id="art" transform="translate(256 256) scale(0.8) translate(-256 -256)">');
}

function hashedName(name, bytes) {
  const hash = createHash('sha256').update(bytes).digest('hex').slice(0, 12);
  const ext = path.extname(name);
  return `${name.slice(0, -ext.length)}.${hash}${ext}`;
}

// Quoted mentions of a file ("page.js", 'beeyard.wasm') become its hashed name.
function renamed(text, names) {
  for (const [from, to] of names) {
    const quoted = new RegExp(`(["'])${from.replace(/[.]/g, '\\.')}\\1`, 'g');
    text = text.replace(quoted, `$1${to}$1`);
  }
  return text;
}

const site = new Map();  // name in the site -> its bytes
const names = new Map();  // name in the sources -> name in the site
const add = (name, bytes, hashed = true) => {
  const as = hashed ? hashedName(name, bytes) : name;
  names.set(name, as);
  site.set(as, bytes);
};
const source = (name) => readFileSync(path.join(webDir, name), 'utf8');

// The files others name come first, then those that name them.
const programSizes = {};
for (const name of ['beeyard.wasm', 'beeyard.data', 'beeyard.js']) {
  const bytes = readFileSync(path.join(programDir, name));
  add(name, bytes);
  programSizes[path.extname(name).slice(1)] = bytes.length;
}
const icon = source('icon.svg');
for (const [name, size, square] of kIcons) add(name, rasterise(square ? fullSquare(icon) : icon, size));
// The page counts the program's files as they arrive, of their sizes as built.
const page = renamed(source('page.js'), names).replace(/^( *var kProgramSizes = ).*$/m, `$1${JSON.stringify(programSizes)};`);
add('page.js', Buffer.from(page));
add('manifest.webmanifest', Buffer.from(renamed(source('manifest.webmanifest'), names)));
// The settings are whoever serves the page's to edit in place: under their own name.
add('settings.conf', Buffer.from(source('settings.conf')), false);
// The start screen's icon comes inside the page: it shows with the first paint.
const iconInPage = `data:image/svg+xml;base64,${Buffer.from(icon).toString('base64')}`;
const index = Buffer.from(renamed(source('index.html'), names).replace('"icon.svg"', `"${iconInPage}"`));
add('index.html', index, false);

// The worker caches the page ("./") and every hashed file; its version changes with any
// of them, which is what makes the browser install the new one.
// The settings are left to the network, so that an edit of them is seen at the next start.
const files = [...site.keys()].filter((name) => name !== 'index.html' && name !== 'settings.conf').sort();
const version = createHash('sha256').update(index).update(files.join('\n')).digest('hex').slice(0, 12);
const worker = source('sw.js').replace(/^const kSite = .*$/m,
    `const kSite = ${JSON.stringify({version, files})};`);
add('sw.js', Buffer.from(worker), false);

rmSync(siteDir, {recursive: true, force: true});
mkdirSync(siteDir, {recursive: true});
// index.html last: the build takes it for the sign that the site is whole.
const order = [...site.keys()].filter((name) => name !== 'index.html').concat('index.html');
for (const name of order) {
  const bytes = site.get(name);
  const file = path.join(siteDir, name);
  writeFileSync(file, bytes);
  if (!kCompressed.has(path.extname(name))) continue;
  execFileSync('brotli', ['--best', '--keep', '--force', file]);
  execFileSync('gzip', ['--best', '--keep', '--force', '--no-name', file]);
}
