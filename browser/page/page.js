// The page around the game: loads its files with a progress bar, starts it, and tells it of
// the page's life (hidden, turned to portrait). Its address may ask for more:
//   ?scenario=PATH[&store=NAME][&entries=1]  plays a scenario file as the native runner does
//                                (entries: each scene entry's frames timed, as --entry-times)
//   ?log=scenes,touches          prints each scene entered and each touch the game receives
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var statusLine = document.getElementById('status');
  var turn = document.getElementById('turn');
  var elsewhere = document.getElementById('elsewhere');
  var scenario = params.get('scenario');

  function fail(text) {
    console.error('page: ' + text);
    loading.hidden = true;
    turn.hidden = true;
    elsewhere.hidden = true;
    document.getElementById('message-text').textContent = text;
    document.getElementById('message').hidden = false;
    if (scenario) console.log('scenario exit 1');
  }

  var noticeTimer = 0;
  function notice(text) {
    var el = document.getElementById('notice');
    el.textContent = text;
    el.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () { el.hidden = true; }, 8000);
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function' ||
      typeof Promise !== 'function' || typeof fetch !== 'function')
    return fail('This browser is too old to run the game (it has no WebAssembly). ' +
                'Update it, or open the game in another browser.');
  var probe = document.createElement('canvas');
  if (!(probe.getContext('webgl2') || probe.getContext('webgl')))
    return fail('This browser cannot draw the game: WebGL is off or missing. ' +
                "Turn on hardware acceleration in the browser's settings, or open the game in another browser.");

  var started = false;
  // Set while another tab plays: this one holds and writes nothing.
  var heldForOtherTab = false;
  // A phone or tablet held upright cannot show the game; a desktop window taller than wide
  // shows it with bars, as the desktop build does.
  var touchDevice = !!(window.matchMedia && matchMedia('(pointer: coarse)').matches);
  function portrait() { return touchDevice && innerHeight > innerWidth; }
  // The notch's and the system bars' edges, as CSS gives them, in device pixels.
  var safeProbe = document.createElement('div');
  safeProbe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
  document.body.appendChild(safeProbe);
  function safeArea() {
    var cs = getComputedStyle(safeProbe), dpr = window.devicePixelRatio || 1;
    var px = function (v) { return Math.round((parseFloat(v) || 0) * dpr); };
    Module._skyrun_set_safe_area(px(cs.paddingLeft), px(cs.paddingTop), px(cs.paddingRight), px(cs.paddingBottom));
  }
  function pageLife() {
    if (scenario) return;
    turn.hidden = !portrait() || !loading.hidden;
    if (!started) return;
    safeArea();
    Module._skyrun_set_away(document.hidden || portrait() || heldForOtherTab ? 1 : 0);
  }

  // The canvas is as tall as what the browser shows of the page: while a phone's address
  // bar or toolbar is up, no control lies under it. CSS's 100dvh says the same where known.
  function fitViewport() {
    var vv = window.visualViewport;
    if (!vv) return;
    var w = vv.width + 'px', h = vv.height + 'px';
    if (canvas.style.width === w && canvas.style.height === h) return;
    canvas.style.width = w;
    canvas.style.height = h;
    // The runtime sizes its canvas from the CSS size on a window resize, which a bar that
    // comes or goes may not send.
    if (started) dispatchEvent(new Event('resize'));
  }
  fitViewport();
  if (window.visualViewport) visualViewport.addEventListener('resize', fitViewport);

  var Module = window.Module = {
    canvas: canvas,
    arguments: [],
    noInitialRun: true,
    notice: notice,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    locateFile: function (path) { return path; },
    onGameStart: function () {
      started = true;
      pageLife();
    },
    onGameEnd: function (code) {
      started = false;
      console.log('page: the game ended with exit ' + code);
      fail('The game has stopped. Reload the page to play again.');
    },
    onAbort: function (what) {
      console.error('page: the runtime stopped: ' + what);
      fail(/memory/i.test(String(what)) ? 'The game ran out of memory and stopped. Close other tabs, then reload the page.'
                                        : 'The game has stopped because of an error. Reload the page to play again.');
    },
  };
  window.addEventListener('error', function (ev) {
    if (loading.hidden && started) return;
    console.error('page: ' + (ev.message || ev.error));
    fail('The game could not start because of an error in this browser. Reload the page to try again.');
  });

  if (params.get('log')) Module.arguments.push('--log', params.get('log'));
  if (scenario) {
    Module.savesInMemory = !params.get('store');
    var dpr = window.devicePixelRatio || 1;
    Module.arguments.push('--scenario', scenario, '--screen',
                          Math.round(innerWidth * dpr) + 'x' + Math.round(innerHeight * dpr));
    if (params.get('store')) Module.arguments.push('--store', params.get('store'));
    if (params.get('entries')) Module.arguments.push('--entry-times', 'yes');
  }

  // Browsers hold sound until a gesture, and some (Safari) let it start only on a touch's
  // end: every gesture tries while the sound does not run, also those before the game made it
  // and those after a phone took the sound away (engine/audio/web_audio.js).
  var gestures = ['touchstart', 'touchend', 'mousedown', 'click', 'keydown'];
  function unlockSound() {
    if (Module.skyrunAudio) Module.skyrunAudio.unlock();
  }
  gestures.forEach(function (t) { addEventListener(t, unlockSound, true); });

  // A touch asks for the whole screen, again after the page left it (a back gesture); the
  // landscape lock only holds in full screen, so it waits until full screen has come.
  var root = document.documentElement;
  var askFullscreen = root.requestFullscreen || root.webkitRequestFullscreen;
  var fullscreenAsked = false;
  function fullscreenNow() { return !!(document.fullscreenElement || document.webkitFullscreenElement); }
  function toFullscreen() {
    if (!askFullscreen || scenario || fullscreenAsked || fullscreenNow()) return;
    fullscreenAsked = true;
    var settle = function () { fullscreenAsked = false; };
    try {
      var asked = askFullscreen.call(root, { navigationUI: 'hide' });
      if (asked && asked.then) asked.then(settle, settle); else settle();
    } catch (e) {
      settle();
    }
  }
  function lockLandscape() {
    if (!fullscreenNow() || !screen.orientation || !screen.orientation.lock) return;
    var locked = screen.orientation.lock('landscape');
    if (locked && locked.catch) locked.catch(function () {});
  }
  addEventListener('touchend', toFullscreen, true);
  document.addEventListener('fullscreenchange', lockLandscape);
  document.addEventListener('webkitfullscreenchange', lockLandscape);
  canvas.addEventListener('contextmenu', function (ev) { ev.preventDefault(); });
  document.addEventListener('visibilitychange', pageLife);
  addEventListener('resize', function () {
    fitViewport();
    pageLife();
  });
  addEventListener('orientationchange', pageLife);
  addEventListener('pagehide', function () { if (started) Module._skyrun_set_away(1); });
  // A lost context comes back only if the page says it wants it; then everything drawn is
  // made again.
  canvas.addEventListener('webglcontextlost', function (ev) { ev.preventDefault(); }, false);
  canvas.addEventListener('webglcontextrestored', function () {
    if (started) Module._skyrun_context_restored();
  }, false);

  function setProgress(share, text) {
    progress.style.width = Math.round(Math.max(0, Math.min(1, share)) * 100) + '%';
    statusLine.textContent = text;
  }

  // A newer version on the host, told at a scene change: this page plays on with its own
  // files (the host keeps them) until the player reloads, once the saves are written out.
  var updateDeclined = false;
  function offerReload() {
    var box = document.getElementById('update');
    if (scenario || updateDeclined || !box.hidden) return;
    console.log('page: a new version is offered');
    box.hidden = false;
    document.getElementById('update-later').onclick = function () {
      updateDeclined = true;
      box.hidden = true;
    };
    document.getElementById('update-reload').onclick = function () {
      box.hidden = true;
      var saved = started && Module.savesSettled ? Module.savesSettled() : Promise.resolve();
      saved.then(function () { location.reload(); }, function () { location.reload(); });
    };
  }

  function loadScenario() {
    if (!scenario) return Promise.resolve(null);
    // A file that is not there is left out: the runner says so and ends as natively.
    return fetch(scenario).then(function (r) { return r.ok ? r.text() : null; }, function () { return null; });
  }

  // --- one tab plays ---------------------------------------------------------------------------
  var takeOnLoad = 'skyrun-play-here';
  var elsewhereText = document.getElementById('elsewhere-text');
  var playHere = document.getElementById('play-here');

  // Covers the page with `text` and a button that brings the game here.
  function offerToPlayHere(text, onPlayHere) {
    elsewhereText.textContent = text;
    playHere.disabled = false;
    playHere.textContent = 'Play here';
    playHere.onclick = function () {
      playHere.disabled = true;
      playHere.textContent = 'Waiting for the other tab…';
      onPlayHere();
    };
    elsewhere.hidden = false;
    console.log('page: ' + text);
  }

  // This tab stops writing and holds; the game comes back only through a fresh page, which
  // reads the saves afresh: what the other tab saved meanwhile counts.
  function heldElsewhere(saved) {
    heldForOtherTab = true;
    pageLife();
    return saved().then(function () {
      Module.savesOwned = false;
      offerToPlayHere('The game is now being played in another tab. ' +
                      (started ? 'Your progress here is saved. ' : '') + 'You can take the game back and play here.',
                      function () {
                        try { sessionStorage.setItem(takeOnLoad, '1'); } catch (e) { /* asks once more */ }
                        location.reload();
                      });
    });
  }

  function takeSaves() {
    return skyrunTabs.take().then(function () {
      elsewhere.hidden = true;
      console.log('page: the saves are this tab\'s');
    });
  }

  var savesOwned = Promise.resolve();
  if (!scenario || params.get('store')) {
    skyrunTabs.onAsked(function () {
      // Its saves all written before it lets go.
      return heldElsewhere(function () {
        return started && Module.savesSettled ? Module.savesSettled() : Promise.resolve();
      });
    });
    skyrunTabs.onLost(function () {
      Module.savesOwned = false;
      heldElsewhere(function () { return Promise.resolve(); });
    });
    var asked = false;
    try {
      asked = sessionStorage.getItem(takeOnLoad) === '1';
      sessionStorage.removeItem(takeOnLoad);
    } catch (e) { /* no session storage: asks again */ }
    savesOwned = skyrunTabs.claim().then(function (mine) {
      if (mine) return;
      if (asked) return takeSaves();
      return new Promise(function (resolve) {
        offerToPlayHere('The game is already open in another tab. You can play here instead: the other tab ' +
                        'then pauses and keeps your progress.', function () { takeSaves().then(resolve); });
      });
    });
  }

  // The files come through the loader (loader.js): the title's before main, the rest after.
  // The saves are read in before main: only by the tab that owns them.
  savesOwned.then(function () {
    if (heldForOtherTab) return null;
    return loadScenario();
  }).then(function (script) {
    if (heldForOtherTab) return;
    Module.preRun = [function () {
      if (script === null) return;
      var dir = scenario.replace(/\/[^/]*$/, '');
      if (dir && dir !== scenario) FS.mkdirTree(dir);
      FS.writeFile(scenario, script);
    }];
    Module.postRun = [function () {
      loading.hidden = true;
      pageLife();
      Module.callMain(Module.arguments);
      SkyrunLoader.rest();
    }];
    return SkyrunLoader.start(Module, { progress: setProgress, notice: notice, newVersion: offerReload, all: !!scenario });
  }).catch(function (e) { fail(e.message || String(e)); });
})();
