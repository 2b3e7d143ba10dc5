// Keeps the game for playing offline. Files named by their content (skyrun.<hash>.js, the
// packs, the page's scripts and style, a version's site.<hash>.json) never change: they come
// from the cache, which the page's loader fills with checked copies of the code and the packs,
// and this worker with the page's own. index.html names one version's scripts, so a page runs
// the files of one version whichever copy of index.html it gets. index.html and the few other
// plain files are asked of the host first, so a new version of the site is taken at the next
// start, and come from the cache when the host does not answer or is late.
'use strict';
// The build writes the version here and puts its shell's names at the head of SHELL: a new
// version is a new worker, which keeps that version's page before it takes over.
var VERSION = '';
var CACHE = 'skyrun-files';
var HASHED = /\.[0-9a-f]{16}\.(js|wasm|pack|css|json)$/;
var SHELL_FILE = /\/(tabs|loader|page|site)\.[0-9a-f]{16}\.(js|css|json)$/;
var SHELL = ['./', 'index.html', 'site.json', 'manifest.webmanifest',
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

// A content-named file: the kept copy, else the host's, keeping the page's own scripts (the
// loader keeps the code and the packs once it has checked them).
function keptFirst(request, url) {
  return caches.match(request).then(function (k) {
    if (k) return k;
    return fetch(request).then(function (r) {
      if (r.ok && r.type === 'basic' && SHELL_FILE.test(url.pathname)) {
        var copy = r.clone();
        caches.open(CACHE).then(function (c) { return c.put(request, copy); }).catch(function () {});
      }
      return r;
    });
  });
}

self.addEventListener('fetch', function (ev) {
  var url = new URL(ev.request.url);
  if (ev.request.method !== 'GET' || url.origin !== location.origin || url.pathname.indexOf('/scenarios/') === 0) return;
  ev.respondWith(HASHED.test(url.pathname) ? keptFirst(ev.request, url) : hostFirst(ev.request));
});
