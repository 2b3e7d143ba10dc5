// Fetches the game's files as site.json lists them: the code and the title's pack before the
// game starts, the other packs in the background in the order a player meets them. Each file
// is checked (its size and SHA-256) before it is used or kept in the offline cache; a file
// that cannot be had is named in a player's words. The game asks skyrunFilesHere(document)
// before a transit enters a scene, and waits while the answer is no.
(function () {
  'use strict';
  var CACHE = 'skyrun-files';
  var HASHED = /\.[0-9a-f]{16}\.(js|wasm|pack)$/;
  var ROOT = '/assets/';

  var mb = function (n) { return (n / 1048576).toFixed(1) + ' MB'; };

  // --- bytes on the wire: what the bar counts. A fetch hands over the body decoded, so a
  // file's cost is taken from its answer: the length a compressing host gives, else the size
  // of the precompressed copy its Content-Encoding names (site.json), else the file's own size
  // (a host that compresses nothing). A file not asked for yet costs what the host's last
  // answer suggests; a copy kept on this device costs nothing.
  var hostEncoding = null;
  function onWire(entry) {
    if (entry.wire !== undefined) return entry.wire;
    return (hostEncoding && (entry.encoded || {})[hostEncoding]) || entry.bytes;
  }
  function answered(entry, response) {
    var encoding = (response.headers.get('Content-Encoding') || '').trim().toLowerCase();
    var length = Number(response.headers.get('Content-Length'));
    if (!encoding || encoding === 'identity') {
      hostEncoding = 'identity';
      entry.wire = entry.bytes;
      return;
    }
    hostEncoding = encoding;
    entry.wire = length > 0 ? length : (entry.encoded || {})[encoding] || entry.bytes;
  }
  // The bar over `files`, `got` holding the decoded bytes come of each: the share of their
  // bytes on the wire that has come, which stands full only once the caller says it is done.
  function bar(what, files, got) {
    var done = 0, total = 0, read = 0, all = 0;
    files.forEach(function (f) {
      var w = onWire(f), share = Math.min(1, (got[f.url] || 0) / f.bytes);
      total += w;
      done += w * share;
      all += f.bytes;
      read += f.bytes * share;
    });
    var text = 'Loading ' + what + '…' + (total > 0 ? ' ' + mb(done) + ' of ' + mb(total) : '');
    return { share: Math.min(0.99, total > 0 ? done / total : read / all), text: text };
  }

  function describe(name) {
    if (name === 'code') return "the game's code";
    if (name === 'title') return "the title screen's pictures and sounds";
    if (name === 'shared') return 'the pictures and sounds every level shares';
    if (name === 'owmap') return 'the map';
    if (/^story/.test(name)) return "a story's pictures and sounds";
    return 'the pictures and sounds of level ' + name;
  }

  function LoadError(entry, why, advice) {
    var e = new Error('The game could not get ' + entry.what + ' (' + entry.url + '): ' + why + '. ' + advice);
    e.entry = entry;
    return e;
  }

  function offlineWhy() {
    return navigator.onLine === false ? 'you are offline and it was not kept from an earlier visit'
                                      : 'the game\'s host did not answer';
  }

  var cacheOpened = null;
  function openCache() {
    if (!cacheOpened) cacheOpened = self.caches ? caches.open(CACHE).catch(function () { return null; }) : Promise.resolve(null);
    return cacheOpened;
  }

  function hex(buffer) {
    var b = new Uint8Array(buffer), s = '';
    for (var i = 0; i < b.length; ++i) s += (b[i] < 16 ? '0' : '') + b[i].toString(16);
    return s;
  }

  function checked(entry, bytes) {
    if (bytes.length !== entry.bytes) return Promise.resolve(false);
    if (!self.crypto || !crypto.subtle) return Promise.resolve(true);
    return crypto.subtle.digest('SHA-256', bytes).then(function (d) { return hex(d) === entry.sha256; });
  }

  function readBody(response, onProgress) {
    var reader = response.body.getReader(), parts = [], got = 0;
    function pump() {
      return reader.read().then(function (chunk) {
        if (chunk.done) return;
        parts.push(chunk.value);
        got += chunk.value.length;
        if (onProgress) onProgress(got);
        return pump();
      });
    }
    return pump().then(function () {
      var all = new Uint8Array(got), at = 0;
      parts.forEach(function (p) { all.set(p, at); at += p.length; });
      return all;
    });
  }

  var hooks = { notice: function () {} };
  var toldFull = false;
  function keep(entry, bytes) {
    return openCache().then(function (cache) {
      if (!cache) return;
      return cache.put(entry.url, new Response(bytes, { headers: { 'Content-Type': 'application/octet-stream' } }));
    }).catch(function (e) {
      if (toldFull) return;
      toldFull = true;
      var full = /Quota/i.test(String(e && e.name) + String(e));
      console.warn('loader: not kept offline: ' + e);
      hooks.notice(full ? "The game cannot be kept for playing offline: the browser's storage is full. Your progress is kept."
                        : 'The game cannot be kept for playing offline in this browser. Your progress is kept.');
    });
  }

  // One file of the site, checked: from the offline cache when it holds it whole, else from
  // the host (then kept). Rejects with a LoadError.
  function fetchChecked(entry, onProgress) {
    function fromHost(reload) {
      return fetch(entry.url, reload ? { cache: 'reload' } : {}).then(function (r) {
        if (r.ok) answered(entry, r);
        if (!r.ok)
          throw LoadError(entry, r.status === 404 ? "the game's host no longer has it" : 'the host answered ' + r.status,
                          'Reload the page later; if it stays, the game\'s host has lost part of the game.');
        return readBody(r, onProgress);
      }, function () {
        throw LoadError(entry, offlineWhy(), 'Connect to the network; the game goes on when it is back.');
      }).then(function (bytes) {
        return checked(entry, bytes).then(function (ok) {
          if (ok) return keep(entry, bytes).then(function () { return bytes; });
          if (!reload) return fromHost(true);
          throw LoadError(entry, 'it arrived cut short or damaged (' + bytes.length + ' bytes of ' + entry.bytes + ')',
                          'Reload the page; if it happens again, the copy on the game\'s host is damaged.');
        });
      });
    }
    return openCache().then(function (cache) {
      return cache ? cache.match(entry.url).catch(function () { return null; }) : null;
    }).then(function (kept) {
      if (!kept) return fromHost(false);
      entry.wire = 0;
      return readBody(kept, onProgress).then(function (bytes) {
        return checked(entry, bytes).then(function (ok) {
          if (ok) return bytes;
          return openCache().then(function (c) { return c.delete(entry.url); }).then(function () { return fromHost(true); });
        });
      });
    });
  }

  var madeDirs = {};
  function placeFile(FS, path, data) {
    var dir = path.replace(/\/[^/]*$/, '');
    if (!madeDirs[dir]) {
      FS.mkdirTree(dir);
      madeDirs[dir] = true;
    }
    FS.writeFile(path, data);
  }

  // A background pack's files written a few milliseconds at a time, between the game's frames:
  // a pack of hundreds of files written at once held the page for a quarter of a second.
  function placeInParts(pack, bytes) {
    var FS = Module.FS || self.FS, files = pack.files, standIns = pack.standIns || [], next = 0;
    return new Promise(function (resolve) {
      (function part() {
        var until = performance.now() + 3;
        for (; next < files.length + standIns.length && performance.now() < until; ++next) {
          if (next < files.length) {
            var f = files[next];
            placeFile(FS, ROOT + f[0], bytes.subarray(f[1], f[1] + f[2]));
          } else {
            placeStandIn(FS, ROOT + standIns[next - files.length]);
          }
        }
        if (next < files.length + standIns.length) return setTimeout(part, 0);
        resolve();
      })();
    });
  }

  // A document looks for the plain image it names before the engine takes the -hd one.
  function placeStandIn(FS, path) {
    if (!FS.analyzePath(path).exists) placeFile(FS, path, new Uint8Array(0));
  }

  function place(pack, bytes) {
    var FS = Module.FS || self.FS;
    pack.files.forEach(function (f) {
      placeFile(FS, ROOT + f[0], bytes.subarray(f[1], f[1] + f[2]));
    });
    (pack.standIns || []).forEach(function (f) { placeStandIn(FS, ROOT + f); });
  }

  var site = null, density = null, here = {}, Module = null;

  function packOf(group, d) {
    var p = group.packs[d] || group.packs.any;
    p.what = describe(group.name);
    return p;
  }

  // The density the engine's content settings pick for this screen.
  function screenDensity() {
    var dpr = window.devicePixelRatio || 1;
    var suffix = Module.ccall('skyrun_image_suffix', 'string', ['number', 'number'],
                              [Math.round(innerWidth * dpr), Math.round(innerHeight * dpr)]);
    return suffix === '-hd' ? 'hd' : 'sd';
  }

  // --- the background: every other group in order, waiting and retrying when the network is away
  var queue = [], busy = false, waitingFor = null, lastError = null, progressOf = {};
  var waitLine = null;

  function showWait() {
    if (!waitLine) {
      waitLine = document.createElement('div');
      waitLine.id = 'waiting';
      waitLine.setAttribute('role', 'status');
      document.body.appendChild(waitLine);
    }
    var g = waitingFor, p = packOf(g, density), got = progressOf[p.url] || 0, w = onWire(p);
    waitLine.textContent = lastError ? lastError.message + ' Waiting…'
                                     : 'Waiting for the network: ' + describe(g.name) + ', ' + mb(w * got / p.bytes) + ' of ' + mb(w);
    waitLine.hidden = false;
  }

  function pump() {
    if (busy || !queue.length) return;
    busy = true;
    var item = queue[0], p = packOf(item.group, item.density);
    fetchChecked(p, function (got) {
      progressOf[p.url] = got;
      if (waitingFor) showWait();
    }).then(function (bytes) {
      return placeInParts(p, bytes);
    }).then(function () {
      here[p.url] = true;
      lastError = null;
      // A turn may have put the other density's packs ahead of this one meanwhile.
      queue.splice(queue.indexOf(item), 1);
      busy = false;
      pump();
    }, function (e) {
      busy = false;
      lastError = e;
      console.warn('loader: ' + e.message);
      if (waitingFor) showWait();
      setTimeout(pump, 5000);
    });
  }
  addEventListener('online', function () { if (!busy) pump(); });

  // The packs of density d not here yet, in order. A screen turned to the other density takes
  // its own first; the packs of the density it left that have not begun are dropped.
  function enqueue(d) {
    var under = busy ? queue[0] : null, underUrl = under && packOf(under.group, under.density).url;
    queue = (under ? [under] : []).concat(site.groups.filter(function (g) {
      return !here[packOf(g, d).url] && packOf(g, d).url !== underUrl;
    }).map(function (g) { return { group: g, density: d }; }));
    pump();
  }

  // Either density's pack will do: the texture cache takes a plain image where there is no
  // -hd one, and an -hd one shrunk in place of a plain stand-in.
  function groupHere(g) {
    return Object.keys(g.packs).some(function (d) { return here[g.packs[d].url] === true; });
  }

  // Whether every group up to the document's own has come: a file is in the group of the
  // first document that names it, so those hold all the document needs.
  function filesHere(document) {
    var at = -1;
    site.groups.forEach(function (g, i) { if (g.name === document) at = i; });
    var need = at < 0 ? site.groups : site.groups.slice(0, at + 1);
    var missing = need.filter(function (g) { return !groupHere(g); })[0] || null;
    if (missing && missing !== waitingFor) console.log('waiting for ' + missing.name);
    waitingFor = missing;
    if (missing) showWait();
    else if (waitLine) waitLine.hidden = true;
    return !missing;
  }

  // Before main: the title's group, or every group for a scenario (a recorded run plays its
  // scenes on the virtual clock and may not wait for the network).
  function beforeMain(all, progress, code, got) {
    density = screenDensity();
    var first = (all ? site.groups : site.groups.slice(0, 1)).map(function (g) { return packOf(g, density); });
    var files = code.concat(first);
    var say = function (p) {
      var b = bar(p.what, files, got);
      progress(b.share, b.text);
    };
    return first.reduce(function (chain, p) {
      return chain.then(function () {
        say(p);
        return fetchChecked(p, function (n) {
          got[p.url] = n;
          say(p);
        }).then(function (bytes) {
          place(p, bytes);
          here[p.url] = true;
          got[p.url] = p.bytes;
        });
      });
    }, Promise.resolve());
  }

  function watchDensity() {
    addEventListener('resize', function () {
      var now = screenDensity();
      if (now === density) return;
      density = now;
      enqueue(now);
    });
  }

  function prune() {
    var wanted = {};
    [site.script, site.wasm].forEach(function (e) { wanted[new URL(e.url, location.href).href] = true; });
    site.groups.forEach(function (g) {
      Object.keys(g.packs).forEach(function (d) { wanted[new URL(g.packs[d].url, location.href).href] = true; });
    });
    openCache().then(function (cache) {
      if (!cache) return;
      return cache.keys().then(function (keys) {
        keys.forEach(function (k) { if (HASHED.test(k.url) && !wanted[k.url]) cache.delete(k); });
      });
    }).catch(function () {});
  }

  // Loads the site for the page: resolves once the game's code runs and the files its first
  // scene needs are in place, rejects with a line for the player.
  //   progress(share, text)   the loading bar
  //   notice(text)            a passing line (the offline cache refused)
  //   all                     every group before main
  function start(module, opts) {
    Module = module;
    hooks.notice = opts.notice || hooks.notice;
    if (navigator.serviceWorker && !opts.noWorker)
      navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('loader: no offline cache: ' + e); });
    return fetch('site.json').then(function (r) {
      if (!r.ok) throw new Error("The game could not get its list of files (site.json): the host answered " + r.status + '.');
      return r.json();
    }, function () {
      throw new Error("The game could not get its list of files (site.json): " + offlineWhy() + '. Connect to the network and reload the page.');
    }).then(function (s) {
      site = s;
      console.log('site version ' + site.version);
      site.script.what = site.wasm.what = describe('code');
      var title = site.groups[0];
      // The larger density until the engine says which this screen takes.
      var titlePack = function () {
        return Object.keys(title.packs).map(function (d) { return title.packs[d]; })
          .reduce(function (a, b) { return onWire(b) > onWire(a) ? b : a; });
      };
      var code = [site.wasm, site.script], got = {};
      var say = function () {
        var b = bar(describe('code'), code.concat([titlePack()]), got);
        opts.progress(b.share, b.text);
      };
      return Promise.all(code.map(function (entry) {
        return fetchChecked(entry, function (n) { got[entry.url] = n; say(); });
      })).then(function (bytes) {
        code.forEach(function (entry) { got[entry.url] = entry.bytes; });
        Module.wasmBinary = bytes[0];
        module.skyrunFilesHere = filesHere;
        return new Promise(function (resolve, reject) {
          (Module.preRun = Module.preRun || []).push(function () {
            Module.addRunDependency('skyrun-files');
            beforeMain(opts.all, opts.progress, code, got).then(function () {
              opts.progress(1, 'Starting…');
              Module.removeRunDependency('skyrun-files');
              resolve();
            }, reject);
          });
          // The checked bytes themselves, so the code is not fetched twice.
          var s = document.createElement('script');
          s.src = URL.createObjectURL(new Blob([bytes[1]], { type: 'text/javascript' }));
          s.onerror = function () { reject(LoadError(site.script, 'it could not be run', 'Reload the page.')); };
          document.body.appendChild(s);
        });
      });
    });
  }

  // After main started: the rest, in order.
  function rest() {
    enqueue(density);
    watchDensity();
    prune();
  }

  // How many packs are still to come (the tests wait for none before going offline).
  function pending() { return queue.length; }

  window.SkyrunLoader = { start: start, rest: rest, pending: pending };
})();
