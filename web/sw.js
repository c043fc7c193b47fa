// Keeps the game playable offline: every file of the build is cached when the worker installs,
// and requests are answered from that cache first. The build writes the version (a digest of the
// files) and the file list into this file, so a new build installs a new cache and the old one
// is deleted once the new worker takes over.
'use strict';

const VERSION = '@BERRYKEEP_SW_VERSION@';
const FILES = '@BERRYKEEP_SW_FILES@'.split(',');
const CACHE = 'berrykeep-' + VERSION;

self.addEventListener('install', (event) => {
  // One request per file, past the HTTP cache, so the cache holds exactly this build.
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names
        .filter((name) => name.startsWith('berrykeep-') && name !== CACHE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true })
        .then((hit) => hit ||
          // The page itself, however its address is written, is the cached start page.
          (request.mode === 'navigate' ? cache.match('./') : undefined)))
      .then((hit) => hit || fetch(request)));
});
