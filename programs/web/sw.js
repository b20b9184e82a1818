// The service worker: this version of the site, cached whole when it
// installs, so that the page starts and plays with no network. Every file
// but index.html and this one is named by its content (programs/web/version_site.js
// writes the version and the list below), so one version's cache never holds
// another's files; an update waits until no page of the old version is open,
// then the old cache goes.
'use strict';

const VERSION = 'unversioned';
const SITE = ['./'];
const CACHE = `drovak-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SITE)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((key) => key.startsWith('drovak-') && key !== CACHE).map((key) => caches.delete(key)))));
});

// The cached copy first; what it lacks from the network. Opening the page
// (any address in its scope) gives the cached index.html.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const cached = request.mode === 'navigate' ? await cache.match('index.html') : await cache.match(request);
    return cached || fetch(request);
  }));
});
