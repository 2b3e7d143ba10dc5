// Joined to the runtime's own script: the saves' IndexedDB, mounted before main runs, and
// one sync at a time after each write the store finished.
(function () {
  var folder = '/saves';
  var lost = false, syncing = false, again = false, told = false;

  function tellLost(why) {
    lost = true;
    if (told) return;
    told = true;
    console.warn('saves: ' + why);
    if (Module.notice) Module.notice('Your progress will not be kept: ' + why + '.');
  }

  function reason(err) {
    var name = err && (err.name || (err.target && err.target.error && err.target.error.name));
    return /Quota/i.test(String(name) + String(err)) ? "the browser's storage is full"
                                                     : 'this browser does not let the game store it';
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(folder);
    if (Module.savesInMemory) return;  // a scenario's fresh store
    try {
      FS.mount(IDBFS, {}, folder);
    } catch (e) {
      tellLost(reason(e));
      return;
    }
    addRunDependency('saves');
    try {
      FS.syncfs(true, function (err) {
        if (err) tellLost(reason(err));
        removeRunDependency('saves');
      });
    } catch (e) {
      tellLost(reason(e));
      removeRunDependency('saves');
    }
  });

  // Each sync copies what changed in one IndexedDB transaction: one cut off by a closed tab
  // loses that last write and nothing before it.
  Module.syncSaves = function () {
    if (lost || Module.savesInMemory) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) tellLost(reason(err));
      if (Module.onSaved) Module.onSaved(!err);
      if (again) {
        again = false;
        Module.syncSaves();
      }
    });
  };
})();
