// Play without the network: this version's page and files are kept on the first visit.
// The build (web/stage.mjs) writes kSite: the version and its files, each named by its
// content's hash, so a kept file is always the right one.
'use strict';

const kSite = {"version": "unstaged", "files": []};
const kPrefix = 'beeyard-';
const kCache = kPrefix + kSite.version;

const kSettings = 'settings.conf';

// All or nothing: a version's page is kept only together with every file it names. The
// settings are kept beside them when the site has some.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(['./', ...kSite.files])
      .then(() => cache.add(kSettings).catch(() => {})))
      .then(() => self.skipWaiting()));
});

// A running page has every file it needs already, so the new version takes over at once
// and the old one's files go. The page is asked for while the worker starts (navigation
// preload), not after.
self.addEventListener('activate', (event) => {
  const preload = self.registration.navigationPreload ? self.registration.navigationPreload.enable() : Promise.resolve();
  event.waitUntil(Promise.all([preload, caches.keys()
      .then((kept) => Promise.all(kept.filter((name) => name.startsWith(kPrefix) && name !== kCache).map((name) => caches.delete(name))))])
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  if (request.mode === 'navigate') {
    // The newest page while the network is there (it names its own files); without it,
    // the page of this version, whose files are all kept beside it.
    const page = Promise.resolve(event.preloadResponse).then((preloaded) => preloaded || fetch(request));
    event.respondWith(page.catch(() => caches.open(kCache).then((cache) => cache.match('./')).then((kept) => kept || Response.error())));
    return;
  }
  if (new URL(request.url).pathname === new URL(kSettings, self.registration.scope).pathname) {
    event.respondWith(settings(request));
    return;
  }
  event.respondWith(caches.match(request).then((kept) => kept || fetch(request)));
});

// The settings are the server's to edit, so the network's copy comes first and is kept;
// without the network, the copy kept last. A site that never had one has none: an empty
// file says so to the page as well as a missing one, without a failed request.
function settings(request) {
  const kept = () => caches.open(kCache).then((cache) => cache.match(kSettings));
  return fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(kCache).then((cache) => cache.put(kSettings, copy));
    }
    return response;
  }, () => kept().then((copy) => copy || new Response('', {headers: {'Content-Type': 'text/plain'}})));
}
