// One tab of the game owns the saves: each tab copies the saves whole to IndexedDB, so two
// tabs writing at once would wipe each other's progress. The owner holds a Web Lock; where the
// browser has none, a heartbeat in localStorage stands in for it.
//   claim()        resolves true when this tab owns the saves now, false when another does
//   take()         asks the owner to let go (it saves first), and resolves once this tab owns
//   onAsked(fn)    fn() is called when another tab takes over; the saves go once its promise ends
//   onLost(fn)     fn() is called when the saves were taken without asking (the owner did not answer)
window.skyrunTabs = (function () {
  'use strict';
  var name = 'skyrun-saves';
  // An owner that has not let go by then is frozen or gone: its saves are taken from it.
  var kAnswerMs = 4000;
  var asked = function () { return Promise.resolve(); }, lost = function () {};

  function withLocks() {
    var letGo = null;
    var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(name) : null;
    if (channel) channel.onmessage = function (ev) {
      if (ev.data !== 'let go' || !letGo) return;
      var release = letGo;
      letGo = null;
      asked().then(release, release);
    };
    // Resolves once the lock is this tab's: `ask` resolves true with it, false without it.
    function hold(options) {
      return new Promise(function (resolve, reject) {
        navigator.locks.request(name, options, function (lock) {
          if (!lock) return resolve(false);
          resolve(true);
          return new Promise(function (r) { letGo = r; });
        }).catch(function (e) {
          // Taken without asking: this tab must not write again.
          if (letGo) {
            letGo = null;
            lost();
          }
          reject(e);
        });
      });
    }
    return {
      claim: function () { return hold({ ifAvailable: true }); },
      take: function () {
        if (channel) channel.postMessage('let go');
        var waiting = new AbortController();
        var timer = setTimeout(function () { waiting.abort(); }, kAnswerMs);
        return hold({ signal: waiting.signal }).then(function () { clearTimeout(timer); return true; },
                                                     function () { return hold({ steal: true }); });
      },
    };
  }

  // Each tab names itself; the owner writes its name and the time every second.
  function withHeartbeat() {
    var me = Math.random().toString(36).slice(2) + Date.now().toString(36);
    var ownerKey = name + '-owner', askKey = name + '-ask';
    var kBeatMs = 1000, kStaleMs = 3500;
    var beat = 0;
    function read(key) {
      try { return JSON.parse(localStorage.getItem(key) || 'null'); } catch (e) { return null; }
    }
    function write(key, value) {
      try { localStorage.setItem(key, JSON.stringify(value)); } catch (e) { /* storage refused */ }
    }
    function remove(key) {
      try { localStorage.removeItem(key); } catch (e) { /* storage refused */ }
    }
    function freshOther(r) { return r && r.id !== me && Date.now() - r.at < kStaleMs; }
    function stopBeating() {
      clearInterval(beat);
      beat = 0;
    }
    function letGo() {
      stopBeating();
      asked().then(function () {
        var r = read(ownerKey);
        if (r && r.id === me) remove(ownerKey);
      });
    }
    function startBeating() {
      write(ownerKey, { id: me, at: Date.now() });
      beat = setInterval(function () {
        var r = read(ownerKey);
        if (r && r.id !== me) {
          stopBeating();
          lost();
          return;
        }
        var a = read(askKey);
        if (a && a.id !== me && Date.now() - a.at < kStaleMs) return letGo();
        write(ownerKey, { id: me, at: Date.now() });
      }, kBeatMs);
    }
    // A tab reloaded or closed lets go at once, so its own reload does not find it still there.
    // One kept by the browser for its back button takes the saves again when shown, if free.
    var hidden = false;
    addEventListener('pagehide', function () {
      if (!beat) return;
      hidden = true;
      stopBeating();
      var r = read(ownerKey);
      if (r && r.id === me) remove(ownerKey);
    });
    addEventListener('pageshow', function (ev) {
      if (!ev.persisted || !hidden) return;
      hidden = false;
      if (freshOther(read(ownerKey))) return lost();
      settle().then(function (won) { if (!won) lost(); });
    });
    addEventListener('storage', function (ev) {
      if (!beat || ev.key !== askKey) return;
      var a = read(askKey);
      if (a && a.id !== me) letGo();
    });
    // Two tabs that claim at one moment: the name read back a moment later wins.
    function settle() {
      write(ownerKey, { id: me, at: Date.now() });
      return new Promise(function (r) { setTimeout(r, 300); }).then(function () {
        var r = read(ownerKey);
        if (r && r.id !== me) return false;
        startBeating();
        return true;
      });
    }
    return {
      claim: function () { return freshOther(read(ownerKey)) ? Promise.resolve(false) : settle(); },
      take: function () {
        write(askKey, { id: me, at: Date.now() });
        var until = Date.now() + kAnswerMs;
        return new Promise(function (resolve) {
          (function poll() {
            if (!freshOther(read(ownerKey)) || Date.now() > until) {
              remove(askKey);
              return resolve(settle().then(function (won) { return won || Promise.reject(new Error('taken')); }));
            }
            write(askKey, { id: me, at: Date.now() });
            setTimeout(poll, 200);
          })();
        });
      },
    };
  }

  var way = navigator.locks && typeof navigator.locks.request === 'function' ? withLocks() : withHeartbeat();
  return {
    claim: way.claim,
    take: way.take,
    onAsked: function (fn) { asked = fn; },
    onLost: function (fn) { lost = fn; },
  };
})();
