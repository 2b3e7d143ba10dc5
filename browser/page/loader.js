// Fetches the game's files as site.json lists them: the code and the title's pack before the
// game starts, the other packs in the background in the order a player meets them. Each file
// is checked (its size and SHA-256) before it is used or kept in the offline cache; a file
// that cannot be had is named in a player's words. The game asks skyrunFilesHere(document)
// before a transit enters a scene, and waits while the answer is no.
(function () {
  'use strict';
  var CACHE = 'skyrun-files';
  var HASHED = /\.[0-9a-f]{16}\.(js|wasm|pack|css|json)$/;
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

  // What a group (or the document of the scene it is for) holds, as a player would name it.
  function storyName(name) {
    return name === 'story1' ? 'the opening story' : /^story5/.test(name) ? 'the closing story' : 'the story';
  }

  function describe(name) {
    if (name === 'code') return "the game's code";
    if (name === 'title') return "the title screen's pictures and sounds";
    if (/^shared(-|$)/.test(name)) return 'the pictures and sounds several scenes share';
    if (name === 'owmap') return "the map's pictures and sounds";
    if (/^story/.test(name)) return storyName(name) + "'s pictures and sounds";
    return 'the pictures and sounds of level ' + name;
  }

  // `again`: the network's doing (offline, a connection lost mid-file), so asking again may
  // bring the file; else the host's answer, which a reload at best mends.
  function LoadError(entry, why, advice, again) {
    var e = new Error('The game could not get ' + entry.what + ' (' + entry.url + '): ' + why + '. ' + advice);
    e.entry = entry;
    e.again = !!again;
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

  // SHA-256 where the browser has none to give: crypto.subtle exists only in a secure context,
  // and plain http at a name (a phone on one's own network) is not one. It hashes a slice
  // per task, so a large pack checked during play holds no frame long.
  var K256 = new Int32Array([
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2]);
  var SLICE = 1 << 20;

  // The 64-byte blocks of `bytes` from `at` to `end` into the state `h`.
  function blocks(h, w, bytes, at, end) {
    for (; at < end; at += 64) {
      for (var i = 0; i < 16; ++i) {
        var j = at + i * 4;
        w[i] = bytes[j] << 24 | bytes[j + 1] << 16 | bytes[j + 2] << 8 | bytes[j + 3];
      }
      for (i = 16; i < 64; ++i) {
        var a = w[i - 15], b = w[i - 2];
        var s0 = (a >>> 7 | a << 25) ^ (a >>> 18 | a << 14) ^ a >>> 3;
        var s1 = (b >>> 17 | b << 15) ^ (b >>> 19 | b << 13) ^ b >>> 10;
        w[i] = w[i - 16] + s0 + w[i - 7] + s1 | 0;
      }
      var A = h[0], B = h[1], C = h[2], D = h[3], E = h[4], F = h[5], G = h[6], H = h[7];
      for (i = 0; i < 64; ++i) {
        var t1 = H + ((E >>> 6 | E << 26) ^ (E >>> 11 | E << 21) ^ (E >>> 25 | E << 7)) + (E & F ^ ~E & G) + K256[i] + w[i] | 0;
        var t2 = ((A >>> 2 | A << 30) ^ (A >>> 13 | A << 19) ^ (A >>> 22 | A << 10)) + (A & B ^ A & C ^ B & C) | 0;
        H = G; G = F; F = E; E = D + t1 | 0; D = C; C = B; B = A; A = t1 + t2 | 0;
      }
      h[0] += A; h[1] += B; h[2] += C; h[3] += D; h[4] += E; h[5] += F; h[6] += G; h[7] += H;
    }
  }

  // Resolves with the hex SHA-256 of `bytes`.
  function sha256(bytes) {
    var h = new Int32Array([0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19]);
    var w = new Int32Array(64), whole = bytes.length - bytes.length % 64;
    return new Promise(function (resolve) {
      (function step(at) {
        var end = Math.min(whole, at + SLICE);
        blocks(h, w, bytes, at, end);
        if (end < whole) return setTimeout(step, 0, end);
        // The last bytes, a 1 bit, zeros, and the length in bits as 64 bits.
        var rest = bytes.length - whole, tail = new Uint8Array(rest < 56 ? 64 : 128);
        tail.set(bytes.subarray(whole));
        tail[rest] = 0x80;
        var bits = bytes.length * 8;
        new DataView(tail.buffer).setUint32(tail.length - 8, Math.floor(bits / 0x100000000));
        new DataView(tail.buffer).setUint32(tail.length - 4, bits >>> 0);
        blocks(h, w, tail, 0, tail.length);
        var out = new DataView(new ArrayBuffer(32));
        for (var i = 0; i < 8; ++i) out.setInt32(i * 4, h[i]);
        resolve(hex(out.buffer));
      })(0);
    });
  }

  function digest(bytes) {
    if (self.crypto && crypto.subtle) return crypto.subtle.digest('SHA-256', bytes).then(hex);
    return sha256(bytes);
  }

  function checked(entry, bytes) {
    if (bytes.length !== entry.bytes) return Promise.resolve(false);
    return digest(bytes).then(function (d) { return d === entry.sha256; });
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

  var hooks = { notice: function () {}, newVersion: function () {} };

  // --- the offline copy gives way to the saves. Both draw on the site's one quota, and a copy
  // the host can send again is worth less than a save: nothing is kept before the saves have
  // been written once and checked, nothing is begun that the room left cannot hold, and a copy
  // refused, or a save refused for room, gives back every kept file (a part of the game kept
  // plays nothing offline) so the save is tried again at once.
  var keeping = true, toldOffline = false, givenBack = null, canKeep = null, firstKeep = null;
  var savesWritten = new Promise(function (resolve) { firstKeep = resolve; });

  // The saves' own check (pre.js): whether what the game saved is in IndexedDB now.
  function savesChecked() {
    return Module && Module.checkSaves ? Module.checkSaves() : Promise.resolve(true);
  }

  function tellOffline(full) {
    if (toldOffline) return;
    toldOffline = true;
    savesChecked().then(function (saved) {
      var why = full ? ": the browser's storage is full." : ' in this browser.';
      // A save that failed says so itself, and that line stands.
      if (saved) hooks.notice('The game cannot be kept for playing offline' + why + ' Your progress is kept.');
    });
  }

  function giveBack() {
    if (givenBack) return givenBack;
    keeping = false;
    console.warn('loader: the offline copy gives its room back to the saves');
    givenBack = openCache().then(function (cache) {
      if (!cache) return;
      return cache.keys().then(function (keys) {
        return Promise.all(keys.map(function (k) { return cache.delete(k); }));
      });
    }).catch(function (e) { console.warn('loader: the offline copy could not be dropped: ' + e); });
    return givenBack;
  }

  // Whether the room left holds what is still to keep of the game at this density, asked
  // once: else nothing more is kept.
  function roomForAll() {
    if (canKeep) return canKeep;
    var storage = navigator.storage;
    if (!storage || !storage.estimate) return (canKeep = Promise.resolve(true));
    canKeep = openCache().then(function (cache) { return cache ? cache.keys() : []; }).then(function (keys) {
      var here = {};
      keys.forEach(function (k) { here[k.url] = true; });
      var need = 0;
      [site.script, site.wasm].concat(site.groups.map(function (g) { return packOf(g, density); })).forEach(function (e) {
        if (!here[new URL(e.url, location.href).href]) need += e.bytes;
      });
      return storage.estimate().then(function (e) { return !(e.quota > 0) || e.quota - (e.usage || 0) >= need; });
    }).catch(function () { return true; });
    return canKeep;
  }

  function keep(entry, bytes) {
    savesWritten.then(roomForAll).then(function (room) {
      if (!keeping) return;
      if (!room) {
        // What the worker kept of the page is room the saves may need as much.
        console.warn('loader: not kept offline: the storage left is smaller than the game');
        return giveBack().then(function () { tellOffline(true); });
      }
      return openCache().then(function (cache) {
        if (!cache || !keeping) return;
        return cache.put(entry.url, new Response(bytes, { headers: { 'Content-Type': 'application/octet-stream' } }));
      }).catch(function (e) {
        console.warn('loader: not kept offline: ' + e);
        return giveBack().then(function () { tellOffline(/Quota/i.test(String(e && e.name) + String(e))); });
      });
    });
    return Promise.resolve();
  }

  // One file of the site, checked: from the offline cache when it holds it whole, else from
  // the host (then kept). Rejects with a LoadError.
  function fetchChecked(entry, onProgress) {
    // A connection lost in the middle of the body (a phone changing networks): an error from
    // the body, or (Firefox) a body shorter than the whole copy the host said it sends.
    var promised = false;
    function lost(e) {
      console.warn('loader: ' + entry.url + ' broke off' + (e ? ': ' + e : ''));
      return LoadError(entry, 'the connection was lost in the middle of it', 'The game asks for it again.', true);
    }
    function fromHost(reload) {
      return fetch(entry.url, reload ? { cache: 'reload' } : {}).then(function (r) {
        if (!r.ok)
          throw LoadError(entry, r.status === 404 ? "the game's host no longer has it" : 'the host answered ' + r.status,
                          'Reload the page later; if it stays, the game\'s host has lost part of the game.');
        answered(entry, r);
        var encoding = (r.headers.get('Content-Encoding') || 'identity').trim().toLowerCase();
        var whole = encoding === 'identity' ? entry.bytes : (entry.encoded || {})[encoding];
        promised = whole > 0 && Number(r.headers.get('Content-Length')) === whole;
        return readBody(r, onProgress).catch(function (e) { throw lost(e); });
      }, function () {
        throw LoadError(entry, offlineWhy(), 'Connect to the network; the game goes on when it is back.', true);
      }).then(function (bytes) {
        return checked(entry, bytes).then(function (ok) {
          if (ok) return keep(entry, bytes).then(function () { return bytes; });
          if (promised && bytes.length < entry.bytes) throw lost();
          if (!reload) return fromHost(true);
          var why = bytes.length === entry.bytes ? 'it arrived damaged'
                                                 : 'it arrived cut short (' + bytes.length + ' bytes of ' + entry.bytes + ')';
          throw LoadError(entry, why, 'Reload the page; if it happens again, the copy on the game\'s host is damaged.');
        });
      });
    }
    return openCache().then(function (cache) {
      return cache ? cache.match(entry.url).catch(function () { return null; }) : null;
    }).then(function (kept) {
      if (!kept) return fromHost(false);
      entry.wire = 0;
      // A kept copy unreadable or damaged is dropped and fetched afresh.
      return readBody(kept, onProgress).then(function (bytes) {
        return checked(entry, bytes).then(function (ok) { return ok && bytes; });
      }, function () { return null; }).then(function (bytes) {
        if (bytes) return bytes;
        return openCache().then(function (c) { return c.delete(entry.url); }).then(function () { return fromHost(true); });
      });
    });
  }

  // Before the title there is nothing to play meanwhile: a file the network lost is asked for
  // again every 5 s, and as soon as the browser is back online, `wait(text)` naming it.
  function untilHad(entry, onProgress, wait) {
    return fetchChecked(entry, onProgress).catch(function (e) {
      if (!e.again) throw e;
      console.warn('loader: ' + e.message);
      wait(e.message);
      return new Promise(function (resolve) {
        var timer = setTimeout(go, 5000);
        function go() {
          clearTimeout(timer);
          removeEventListener('online', go);
          resolve();
        }
        addEventListener('online', go);
      }).then(function () { return untilHad(entry, onProgress, wait); });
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

  // --- the background: every other group in the order a new player needs them (site.json's),
  // a scene waiting for its files taking its own first. A few at once, so a slow network's
  // delay before each answer is paid once for several packs.
  var FETCHES_AT_ONCE = 3, RETRY_MS = 5000;
  var queue = [], waitingFor = null, waitingGroups = [], waitingSince = 0, errorOf = {}, progressOf = {}, retryTimer = 0;
  var waitLine = null;

  // Sizes as a player reads them: a pack of 30 kB is not "0.0 MB".
  function size(n) { return n === 0 ? '0 kB' : n < 1048576 ? Math.max(1, Math.round(n / 1024)) + ' kB' : mb(n); }

  function showWait() {
    if (!waitLine) {
      waitLine = document.createElement('div');
      waitLine.id = 'waiting';
      waitLine.setAttribute('role', 'status');
      document.body.appendChild(waitLine);
    }
    var done = 0, total = 0, failed = null;
    waitingGroups.forEach(function (g) {
      var p = packOf(g, density), w = onWire(p);
      total += w;
      done += w * Math.min(1, (progressOf[p.url] || 0) / p.bytes);
      failed = failed || errorOf[p.url];
    });
    waitLine.textContent = failed ? failed.message + ' Waiting…'
                                  : 'Waiting for the network: ' + describeWait(waitingFor) + ', ' + size(done) + ' of ' + size(total);
    waitLine.hidden = false;
  }

  function fetchItem(item) {
    var p = packOf(item.group, item.density);
    item.running = true;
    fetchChecked(p, function (got) {
      progressOf[p.url] = got;
      if (waitingFor) showWait();
    }).then(function (bytes) {
      return placeInParts(p, bytes);
    }).then(function () {
      here[p.url] = true;
      delete errorOf[p.url];
      // A turn may have put the other density's packs ahead of this one meanwhile.
      var at = queue.indexOf(item);
      if (at >= 0) queue.splice(at, 1);
      pump();
    }, function (e) {
      item.running = false;
      item.retryAt = Date.now() + RETRY_MS;
      errorOf[p.url] = e;
      console.warn('loader: ' + e.message);
      if (waitingFor) showWait();
      pump();
    });
  }

  // While a scene waits only its own packs start; they never queue behind the others.
  function pump() {
    var now = Date.now(), running = queue.filter(function (i) { return i.running; }).length, next = Infinity;
    queue.slice().forEach(function (item) {
      if (item.running) return;
      if (item.retryAt > now) {
        next = Math.min(next, item.retryAt);
        return;
      }
      var waited = waitingGroups.indexOf(item.group) >= 0;
      if (waited || (!waitingFor && running < FETCHES_AT_ONCE)) {
        ++running;
        fetchItem(item);
      }
    });
    if (next < Infinity && !retryTimer)
      retryTimer = setTimeout(function () { retryTimer = 0; pump(); }, next - now);
  }
  addEventListener('online', function () {
    queue.forEach(function (i) { i.retryAt = 0; });
    pump();
  });

  // The packs of density d not here yet, in order. A screen turned to the other density takes
  // its own first; the packs of the density it left that have not begun are dropped.
  function enqueue(d) {
    var going = queue.filter(function (i) { return i.running; });
    var urls = going.map(function (i) { return packOf(i.group, i.density).url; });
    queue = going.concat(site.groups.filter(function (g) {
      return !here[packOf(g, d).url] && urls.indexOf(packOf(g, d).url) < 0;
    }).map(function (g) { return { group: g, density: d }; }));
    pump();
  }

  // Either density's pack will do: the texture cache takes a plain image where there is no
  // -hd one, and an -hd one shrunk in place of a plain stand-in.
  function groupHere(g) {
    return Object.keys(g.packs).some(function (d) { return here[g.packs[d].url] === true; });
  }

  // The level a story leads straight into (site.json's `leadsTo`: the opening story's).
  function levelAfter(document) { return (site.leadsTo && site.leadsTo[document]) || null; }

  // The groups a document's scene needs (site.json's `needs`): its own, the title's and the
  // shared ones holding its files. A document site.json does not know needs them all. A
  // story is skipped in a moment, so it waits for the files of the level it leads to as well
  // but that level's own small pack, which its transit's second brings: the player waits
  // once, before the story, and not again at the level.
  function needed(document) {
    var names = site.needs && site.needs[document];
    if (!names) return site.groups;
    var level = levelAfter(document), more = level && site.needs[level];
    if (more) names = names.concat(more.filter(function (n) { return n !== level; }));
    return site.groups.filter(function (g) { return names.indexOf(g.name) >= 0; });
  }

  function describeWait(document) {
    var level = levelAfter(document);
    return level ? 'the pictures and sounds of ' + storyName(document) + ' and of level ' + level : describe(document);
  }

  function filesHere(document) {
    checkVersion(document);
    var missing = needed(document).filter(function (g) { return !groupHere(g); });
    var was = waitingFor;
    waitingFor = missing.length ? document : null;
    waitingGroups = missing;
    if (was && was !== waitingFor) console.log('waited ' + Math.round(performance.now() - waitingSince) + ' ms for ' + was);
    if (waitingFor && waitingFor !== was) {
      console.log('waiting for ' + document);
      waitingSince = performance.now();
      // Its packs first, in their order, ahead of every other not begun.
      queue.sort(function (a, b) { return (missing.indexOf(a.group) < 0) - (missing.indexOf(b.group) < 0); });
    }
    if (waitingFor) showWait();
    else if (waitLine) waitLine.hidden = true;
    pump();
    return !waitingFor;
  }

  // Before main: the title's group, or every group for a scenario (a recorded run plays its
  // scenes on the virtual clock and may not wait for the network).
  function beforeMain(all, progress, code, got) {
    density = screenDensity();
    var first = (all ? site.groups : site.groups.slice(0, 1)).map(function (g) { return packOf(g, density); });
    var files = code.concat(first);
    var say = function (p, text) {
      var b = bar(p.what, files, got);
      progress(b.share, text || b.text);
    };
    return first.reduce(function (chain, p) {
      return chain.then(function () {
        say(p);
        return untilHad(p, function (n) {
          got[p.url] = n;
          say(p);
        }, function (text) { say(p, text); }).then(function (bytes) {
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

  // The site's own list for this page: the one its index.html names, so the page reads the
  // version its scripts came with.
  function siteUrl() {
    var meta = document.querySelector('meta[name="skyrun-version"]');
    return meta ? 'site.' + meta.content + '.json' : 'site.json';
  }

  function prune() {
    var wanted = {};
    var urls = [site.script.url, site.wasm.url, siteUrl()].concat(Object.keys(site.shell || {}).map(function (k) { return site.shell[k]; }));
    site.groups.forEach(function (g) {
      Object.keys(g.packs).forEach(function (d) { urls.push(g.packs[d].url); });
    });
    urls.forEach(function (u) { wanted[new URL(u, location.href).href] = true; });
    openCache().then(function (cache) {
      if (!cache) return;
      return cache.keys().then(function (keys) {
        keys.forEach(function (k) { if (HASHED.test(k.url) && !wanted[k.url]) cache.delete(k); });
      });
    }).catch(function () {});
  }

  // --- a new version on the host. The host keeps the last version's files, so this page
  // plays on with its own; at each scene change it reads site.json again (a transit that waits
  // asks every moment: then every half minute) and, once a newer version is there, offers the
  // player a reload.
  var VERSION_CHECK_MS = 30000, versionChecked = 0, checkedFor = null, newVersion = null;
  function checkVersion(document) {
    if (newVersion) return hooks.newVersion(newVersion);
    if (document === checkedFor && Date.now() - versionChecked < VERSION_CHECK_MS) return;
    versionChecked = Date.now();
    checkedFor = document;
    fetch('site.json', { cache: 'no-cache' }).then(function (r) { return r.ok ? r.json() : null; }).then(function (s) {
      if (s && s.version && s.version !== site.version) {
        console.log('site version ' + s.version + ' on the host');
        newVersion = s.version;
      }
    }).catch(function () {});
  }

  // Loads the site for the page: resolves once the game's code runs and the files its first
  // scene needs are in place, rejects with a line for the player.
  //   progress(share, text)   the loading bar
  //   notice(text)            a passing line (the offline cache refused)
  //   newVersion(version)     a newer version is on the host: offer a reload (each scene change)
  //   all                     every group before main
  function start(module, opts) {
    Module = module;
    hooks.notice = opts.notice || hooks.notice;
    hooks.newVersion = opts.newVersion || hooks.newVersion;
    if (navigator.serviceWorker && !opts.noWorker)
      navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('loader: no offline cache: ' + e); });
    return fetch(siteUrl()).then(function (r) {
      if (!r.ok) throw new Error("The game could not get its list of files (" + siteUrl() + "): the host answered " + r.status + '.');
      return r.json();
    }, function () {
      throw new Error("The game could not get its list of files (" + siteUrl() + "): " + offlineWhy() + '. Connect to the network and reload the page.');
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
      var say = function (text) {
        var b = bar(describe('code'), code.concat([titlePack()]), got);
        opts.progress(b.share, text || b.text);
      };
      return Promise.all(code.map(function (entry) {
        return untilHad(entry, function (n) { got[entry.url] = n; say(); }, say);
      })).then(function (bytes) {
        code.forEach(function (entry) { got[entry.url] = entry.bytes; });
        Module.wasmBinary = bytes[0];
        module.skyrunFilesHere = filesHere;
        // A save refused for room takes the offline copy's (pre.js).
        module.giveBackRoom = function () {
          return giveBack().then(function () { tellOffline(true); });
        };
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
    savesChecked().then(firstKeep);
    enqueue(density);
    watchDensity();
    prune();
  }

  // How many packs are still to come (the tests wait for none before going offline).
  function pending() { return queue.length; }

  window.SkyrunLoader = { start: start, rest: rest, pending: pending, sha256: sha256 };
})();
