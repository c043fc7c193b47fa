// Keeps the game playable offline: every file of the build is cached when the worker installs,
// and requests are answered from that cache first. The page registers the worker only once it
// has fetched everything itself, so the cache is filled from the browser's HTTP cache with no
// second download; each file is checked against its digest, and one that does not match (an
// older build's copy) is fetched again from the server. The build writes the version (a digest
// of the files) and the files with their digests into this file, so a new build installs a new
// cache and the old one is deleted once the new worker takes over.
'use strict';

const VERSION = '@BERRYKEEP_SW_VERSION@';
const FILES = {
  @BERRYKEEP_SW_FILES@
};
const CACHE = 'berrykeep-' + VERSION;

async function digestOf(response) {
  const bytes = await response.clone().arrayBuffer();
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

async function cacheFile(cache, file) {
  const wanted = FILES[file];
  for (const mode of ['force-cache', 'reload']) {
    const response = await fetch(new Request(file, { cache: mode }));
    if (response.ok && (await digestOf(response)) === wanted) {
      return cache.put(file, response);
    }
  }
  throw new Error(file + ' does not match this build');
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => Promise.all(Object.keys(FILES).map((file) => cacheFile(cache, file))))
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
