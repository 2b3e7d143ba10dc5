// Joined to the runtime's own script: the saves' IndexedDB, mounted before main runs, and
// one sync at a time after each write the store finished.
(function () {
  var folder = '/saves';
  // A sync that has not answered by then never will (a transaction left hanging).
  var kSyncTimeoutMs = 8000;
  var refused = false;       // no IndexedDB at all: nothing to try again
  var syncing = false, again = false, failing = false, persistAsked = false, roomAsked = false;
  var checkWaiters = [];       // Module.checkSaves's, answered by the next sync's end
  var checkOnly = false;       // the running sync is the check's, not a save's
  var running = null;        // ends the running sync, for its transactions' failures
  var settledWaiters = [];

  function say(text) {
    console.warn('saves: ' + text);
    if (Module.notice) Module.notice(text);
  }

  function errorName(err) {
    return String(err && (err.name || (err.target && err.target.error && err.target.error.name))) + ' ' + String(err);
  }

  function reason(err) {
    if (/Quota/i.test(errorName(err))) return "the browser's storage is full";
    if (err && err.timedOut) return 'the browser did not answer in time';
    return 'the browser refused to store it';
  }

  // Safari (every browser on an iPhone or iPad is Safari's engine) deletes a site's storage
  // after about seven days of use without a visit to it, unless the game is on the home
  // screen; the other browsers clear a site's storage only when the device runs short of
  // space. Told once on this device, and only there.
  function tellMayClear() {
    var ua = navigator.userAgent || '';
    var safari = /AppleWebKit/.test(ua) && /Macintosh|iPhone|iPad|iPod/.test(ua) && !/Chrome|Chromium|Edg|Android/.test(ua);
    var installed = navigator.standalone === true ||
                    !!(window.matchMedia && matchMedia('(display-mode: standalone), (display-mode: fullscreen)').matches);
    if (!safari || installed) return;
    var key = 'skyrun-told-may-clear';
    try {
      if (localStorage.getItem(key)) return;
      localStorage.setItem(key, '1');
    } catch (e) { /* no local storage: told once in this page */ }
    var text = 'This browser deletes your progress if you do not play for about a week. ' +
               'To keep it, add the game to your Home Screen (on a Mac, to the Dock) and play it from there.';
    console.warn('storage: ' + text);
    if (Module.notice) Module.notice(text);
  }

  function refuse() {
    refused = true;
    say('Your progress will not be kept: this browser does not let the game store it ' +
        '(a private window, or storage turned off for this site).');
  }

  // IDBFS hears neither an aborted transaction (a full quota ends that way) nor the error it
  // carried: each read-write transaction of the saves' database reports to the running sync.
  function watch(db) {
    if (db.skyrunWatched) return db;
    db.skyrunWatched = true;
    db.transaction = function (stores, mode) {
      var t = Object.getPrototypeOf(db).transaction.apply(db, arguments);
      var sync = running;
      if (mode === 'readwrite' && sync) {
        // A request's error comes first, with its cause; IDBFS may then let the rest commit.
        var end = function (ev) {
          sync((ev && ev.target && ev.target.error) || t.error || new DOMException('the write was aborted', 'AbortError'));
        };
        t.addEventListener('abort', end);
        t.addEventListener('error', end);
      }
      return t;
    };
    return db;
  }

  // The next sync opens the database afresh: a connection that failed once may stay broken.
  function forgetDatabase() {
    var db = IDBFS.dbs[folder];
    delete IDBFS.dbs[folder];
    if (db) {
      try { db.close(); } catch (e) { /* already closed */ }
    }
  }

  function settled() {
    var w = settledWaiters;
    settledWaiters = [];
    w.forEach(function (r) { r(); });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    var getDB = IDBFS.getDB;
    IDBFS.getDB = function (name, callback) {
      getDB(name, function (err, db) { callback(err, db && watch(db)); });
    };
    FS.mkdir(folder);
    if (Module.savesInMemory) return;  // a scenario's fresh store
    try {
      FS.mount(IDBFS, {}, folder);
    } catch (e) {
      refuse();
      return;
    }
    addRunDependency('saves');
    try {
      FS.syncfs(true, function (err) {
        if (err) refuse();
        removeRunDependency('saves');
      });
    } catch (e) {
      refuse();
      removeRunDependency('saves');
    }
  });

  function finished(err) {
    // The offline copy shares the site's quota: it gives its room back and the save is tried
    // again at once, said only if that fails too.
    if (err && /Quota/i.test(errorName(err)) && !roomAsked && Module.giveBackRoom) {
      roomAsked = true;
      forgetDatabase();
      console.warn('storage: the saves had no room; the offline copy gives its room back');
      Module.giveBackRoom().then(run, run);
      return;
    }
    syncing = false;
    var saved = !checkOnly;
    checkOnly = false;
    var w = checkWaiters;
    checkWaiters = [];
    w.forEach(function (r) { r(!err); });
    if (err) {
      forgetDatabase();
      // Once per run of failures: each later save tries again, silently until one goes through.
      if (!failing) say('Your progress could not be saved: ' + reason(err) + '. The game tries again at the next save.');
      failing = true;
    } else {
      if (failing) say('Your progress is saved again.');
      failing = false;
      if (!persistAsked && saved) {
        // Else a browser may clear the saves of a site not visited for a while.
        persistAsked = true;
        var storage = navigator.storage;
        var asked = storage && storage.persist ? storage.persist() : Promise.resolve(false);
        asked.then(function (kept) {
          console.log('storage: ' + (kept ? 'the browser keeps the saves' : 'the browser may clear the saves when short of space'));
          if (!kept) tellMayClear();
        }, function () {});
      }
    }
    if (Module.onSaved && saved) Module.onSaved(!err);
    if (again && Module.savesOwned !== false) {
      again = false;
      Module.syncSaves();
    } else {
      again = false;
      settled();
    }
  }

  // Each sync copies what changed in one IndexedDB transaction: one cut off by a closed tab
  // loses that last write and nothing before it.
  Module.syncSaves = function () {
    if (refused || Module.savesInMemory || Module.savesOwned === false) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    run();
  };

  function run() {
    var done = false;
    var end = function (err) {
      if (done) return;
      done = true;
      clearTimeout(timer);
      if (running === end) running = null;
      finished(err);
    };
    var timer = setTimeout(function () { end({ timedOut: true, toString: function () { return 'timed out'; } }); },
                           kSyncTimeoutMs);
    running = end;
    try {
      FS.syncfs(false, function (err) { end(err || null); });
    } catch (e) {
      end(e);
    }
  }

  // Resolves with whether what the game saved is in IndexedDB: the running sync's answer, or
  // that of one run now.
  Module.checkSaves = function () {
    if (Module.savesInMemory) return Promise.resolve(true);
    if (refused || Module.savesOwned === false) return Promise.resolve(false);
    return new Promise(function (resolve) {
      checkWaiters.push(resolve);
      if (syncing) return;
      checkOnly = true;
      Module.syncSaves();
    });
  };

  // Resolves once no sync runs and none is due: what the game wrote is in IndexedDB (or said lost).
  Module.savesSettled = function () {
    if (!syncing) return Promise.resolve();
    return new Promise(function (r) { settledWaiters.push(r); });
  };
})();
