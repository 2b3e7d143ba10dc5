// Keeps the game for playing offline. Files named by their content (skyrun.<hash>.js, the
// packs) never change: they come from the cache, which the page's loader fills with checked
// copies. The page's own few files (index.html, site.json ...) are asked of the host first,
// so a new version of the site is taken at the next start, and come from the cache when the
// host does not answer. The worker itself holds nothing of a version, so a new one changes
// nothing for a page already open.
'use strict';
var CACHE = 'skyrun-files';
var HASHED = /\.[0-9a-f]{16}\.(js|wasm|pack)$/;
var SHELL = ['./', 'index.html', 'tabs.js', 'page.js', 'loader.js', 'page.css', 'site.json', 'manifest.webmanifest',
             'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png',
             'icons/apple-touch-icon.png'];
// A host slower than this counts as away when a kept copy can stand in.
var HOST_WAIT_MS = 4000;

self.addEventListener('install', function (ev) {
  ev.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(SHELL.map(function (u) {
      return fetch(u, { cache: 'reload' }).then(function (r) { if (r.ok) return cache.put(u, r); }).catch(function () {});
    }));
  }).catch(function () {}).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (ev) { ev.waitUntil(self.clients.claim()); });

function kept(request) {
  return caches.match(request, { ignoreSearch: true, ignoreVary: true });
}

function hostFirst(request) {
  var fromHost = fetch(request).then(function (r) {
    if (r.ok && r.type === 'basic') {
      var copy = r.clone();
      caches.open(CACHE).then(function (c) { return c.put(request.url.split('?')[0], copy); }).catch(function () {});
    }
    return r;
  });
  var timer;
  var late = new Promise(function (resolve) { timer = setTimeout(resolve, HOST_WAIT_MS); }).then(function () {
    return kept(request).then(function (k) { return k || fromHost; });
  });
  return Promise.race([fromHost.finally(function () { clearTimeout(timer); }), late]).catch(function () {
    return kept(request).then(function (k) {
      return k || new Response('The game is not kept for offline play yet: connect to the network.',
                               { status: 504, headers: { 'Content-Type': 'text/plain; charset=utf-8' } });
    });
  });
}

self.addEventListener('fetch', function (ev) {
  var url = new URL(ev.request.url);
  if (ev.request.method !== 'GET' || url.origin !== location.origin || url.pathname.indexOf('/scenarios/') === 0) return;
  if (HASHED.test(url.pathname)) {
    ev.respondWith(caches.match(ev.request).then(function (k) { return k || fetch(ev.request); }));
    return;
  }
  ev.respondWith(hostFirst(ev.request));
});
