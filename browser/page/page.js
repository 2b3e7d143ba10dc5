// The page around the game: loads its files with a progress bar, starts it, and tells it of
// the page's life (hidden, turned to portrait). Its address may ask for more:
//   ?scenario=PATH[&store=NAME]  plays a scenario file as the native runner does
//   ?log=scenes,touches          prints each scene entered and each touch the game receives
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var statusLine = document.getElementById('status');
  var turn = document.getElementById('turn');
  var scenario = params.get('scenario');

  function fail(text) {
    console.error('page: ' + text);
    loading.hidden = true;
    turn.hidden = true;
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

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
    return fail('This browser cannot run the game: it has no WebAssembly.');
  var probe = document.createElement('canvas');
  if (!(probe.getContext('webgl2') || probe.getContext('webgl')))
    return fail('This browser cannot draw the game: WebGL is off or missing.');
  if (typeof SharedArrayBuffer === 'undefined' || !self.crossOriginIsolated)
    return fail('This page needs its host to send the headers Cross-Origin-Opener-Policy: same-origin ' +
                'and Cross-Origin-Embedder-Policy: require-corp.');

  var started = false;
  function portrait() { return innerHeight > innerWidth; }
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
    Module._skyrun_set_away(document.hidden || portrait() ? 1 : 0);
  }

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
      fail('The game has stopped (exit ' + code + '). Reload the page to play again.');
    },
    onAbort: function (what) { fail('The game has stopped: ' + what); },
  };
  window.addEventListener('error', function (ev) {
    if (loading.hidden && started) return;
    fail('The game could not start: ' + (ev.message || ev.error));
  });

  if (params.get('log')) Module.arguments.push('--log', params.get('log'));
  if (scenario) {
    Module.savesInMemory = !params.get('store');
    var dpr = window.devicePixelRatio || 1;
    Module.arguments.push('--scenario', scenario, '--screen',
                          Math.round(innerWidth * dpr) + 'x' + Math.round(innerHeight * dpr));
    if (params.get('store')) Module.arguments.push('--store', params.get('store'));
  }

  // Sound starts with the first touch, click or key (browsers allow it no sooner); a first
  // touch also asks for the whole screen.
  function firstGesture(ev) {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === 'suspended') audio.resume();
    if (ev.type === 'touchend') {
      var root = document.documentElement;
      var ask = root.requestFullscreen || root.webkitRequestFullscreen;
      if (ask && !document.fullscreenElement) {
        var asked = ask.call(root, { navigationUI: 'hide' });
        if (asked && asked.catch) asked.catch(function () {});
      }
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
      ['touchend', 'mousedown', 'keydown'].forEach(function (t) { removeEventListener(t, firstGesture, true); });
    }
  }
  ['touchend', 'mousedown', 'keydown'].forEach(function (t) { addEventListener(t, firstGesture, true); });
  canvas.addEventListener('contextmenu', function (ev) { ev.preventDefault(); });
  document.addEventListener('visibilitychange', pageLife);
  addEventListener('resize', pageLife);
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

  function loadScenario() {
    if (!scenario) return Promise.resolve(null);
    // A file that is not there is left out: the runner says so and ends as natively.
    return fetch(scenario).then(function (r) { return r.ok ? r.text() : null; }, function () { return null; });
  }

  // The files come through the loader (loader.js): the title's before main, the rest after.
  loadScenario().then(function (script) {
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
    return SkyrunLoader.start(Module, { progress: setProgress, notice: notice, all: !!scenario });
  }).catch(function (e) { fail(e.message || String(e)); });
})();
