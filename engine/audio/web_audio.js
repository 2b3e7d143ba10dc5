// The browser's side of WebAudioBackend (engine/audio/web_backend.cpp): the browser decodes
// every sound and mixes on its own audio thread, so nothing of the sound waits for the page's.
// The graph: each play a buffer source -> its channel's gain -> the master gain -> the output.
// Module.skyrunAudio is the page's handle: its sound unlock (page.js) and the tests use it.
var LibrarySkyrunAudio = {
  $skyrunAudio: {
    context: null,
    master: null,
    channels: [],
    files: {},   // path -> { buffer, error }
    away: false,

    // Browsers hold sound until a gesture: the page calls this on every one.
    unlock: function () {
      var ctx = skyrunAudio.context;
      if (!ctx || skyrunAudio.away || ctx.state === 'running') return;
      var resumed = ctx.resume();
      if (resumed && resumed.catch) resumed.catch(function () {});
    },

    stopSource: function (c) {
      var s = c.source;
      if (!s) return;
      c.source = null;
      try { s.stop(); } catch (e) { /* never started, or already stopped */ }
      s.disconnect();
    },
  },

  skyrun_audio_open__deps: ['$skyrunAudio'],
  skyrun_audio_open: function (channels) {
    var Context = typeof AudioContext !== 'undefined' ? AudioContext
                : typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null;
    if (!Context) return 0;
    var ctx;
    try {
      ctx = new Context();
    } catch (e) {
      return 0;
    }
    skyrunAudio.context = ctx;
    skyrunAudio.master = ctx.createGain();
    skyrunAudio.master.connect(ctx.destination);
    for (var i = 0; i < channels; ++i) {
      var gain = ctx.createGain();
      gain.connect(skyrunAudio.master);
      skyrunAudio.channels.push({ gain: gain, source: null });
    }
    Module.skyrunAudio = skyrunAudio;
    return 1;
  },

  skyrun_audio_close__deps: ['$skyrunAudio'],
  skyrun_audio_close: function () {
    var ctx = skyrunAudio.context;
    if (!ctx) return;
    skyrunAudio.channels.forEach(skyrunAudio.stopSource);
    skyrunAudio.channels = [];
    skyrunAudio.files = {};
    skyrunAudio.context = null;
    if (Module.skyrunAudio === skyrunAudio) delete Module.skyrunAudio;
    var closed = ctx.close && ctx.close();
    if (closed && closed.catch) closed.catch(function () {});
  },

  skyrun_audio_now__deps: ['$skyrunAudio'],
  skyrun_audio_now: function () { return skyrunAudio.context ? skyrunAudio.context.currentTime : 0; },

  // Reads the file now (the page's file system is in memory) and hands it to the browser's
  // decoder, which works off the page's thread and answers later.
  skyrun_audio_decode__deps: ['$skyrunAudio', '$FS'],
  skyrun_audio_decode: function (pathPtr) {
    var path = UTF8ToString(pathPtr), ctx = skyrunAudio.context;
    if (!ctx || skyrunAudio.files[path]) return;
    var f = skyrunAudio.files[path] = { buffer: null, error: null };
    var failed = function (e) {
      if (skyrunAudio.files[path] === f && !f.buffer) f.error = (e && e.message) || 'the browser cannot decode it';
    };
    var bytes;
    try {
      var data = FS.readFile(path);
      // The decoder takes the bytes over: a copy of its own, unless the read made one already.
      var whole = data.byteOffset === 0 && data.byteLength === data.buffer.byteLength;
      bytes = whole ? data.buffer : data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength);
    } catch (e) {
      return failed({ message: 'it cannot be read' });
    }
    try {
      var p = ctx.decodeAudioData(bytes, function (b) { if (skyrunAudio.files[path] === f) f.buffer = b; }, failed);
      if (p && p.catch) p.catch(function () {});
    } catch (e) {
      failed(e);
    }
  },

  // The decoded length in seconds; 0 while it decodes (or unknown), -1 when it failed.
  skyrun_audio_seconds__deps: ['$skyrunAudio'],
  skyrun_audio_seconds: function (pathPtr) {
    var f = skyrunAudio.files[UTF8ToString(pathPtr)];
    return !f ? 0 : f.buffer ? f.buffer.duration : f.error ? -1 : 0;
  },

  skyrun_audio_bytes__deps: ['$skyrunAudio'],
  skyrun_audio_bytes: function (pathPtr) {
    var f = skyrunAudio.files[UTF8ToString(pathPtr)];
    return f && f.buffer ? f.buffer.length * f.buffer.numberOfChannels * 4 : 0;
  },

  skyrun_audio_error__deps: ['$skyrunAudio'],
  skyrun_audio_error: function (pathPtr, out, size) {
    var f = skyrunAudio.files[UTF8ToString(pathPtr)];
    stringToUTF8(String((f && f.error) || ''), out, size);
  },

  skyrun_audio_drop__deps: ['$skyrunAudio'],
  skyrun_audio_drop: function (pathPtr) { delete skyrunAudio.files[UTF8ToString(pathPtr)]; },

  // One play: from `offset` into the sound, at `when` on the context's clock; a looping source
  // loops over the whole buffer (sample-exact), and stops `stopAfter` seconds on when >= 0.
  skyrun_audio_start__deps: ['$skyrunAudio'],
  skyrun_audio_start: function (channel, pathPtr, when, offset, loop, stopAfter) {
    var c = skyrunAudio.channels[channel - 1], f = skyrunAudio.files[UTF8ToString(pathPtr)];
    if (!c) return;
    skyrunAudio.stopSource(c);
    if (!f || !f.buffer) return;
    var s = skyrunAudio.context.createBufferSource();
    s.buffer = f.buffer;
    s.loop = !!loop;
    s.connect(c.gain);
    s.onended = function () {
      if (c.source === s) c.source = null;
      s.disconnect();
    };
    s.start(when, offset);
    if (stopAfter >= 0) s.stop(when + stopAfter);
    c.source = s;
  },

  skyrun_audio_stop__deps: ['$skyrunAudio'],
  skyrun_audio_stop: function (channel) {
    var c = skyrunAudio.channels[channel - 1];
    if (c) skyrunAudio.stopSource(c);
  },

  skyrun_audio_volume__deps: ['$skyrunAudio'],
  skyrun_audio_volume: function (channel, volume) {
    var c = skyrunAudio.channels[channel - 1];
    if (c) c.gain.gain.value = volume;
  },

  // The game put away: the device is let go of (a phone's audio can sleep), and taken back on
  // return. Its channels are paused as well, so the clock's stop loses nothing.
  skyrun_audio_hold__deps: ['$skyrunAudio'],
  skyrun_audio_hold: function (held) {
    var ctx = skyrunAudio.context;
    skyrunAudio.away = !!held;
    if (!ctx) return;
    var done = held ? ctx.suspend() : ctx.state === 'suspended' ? ctx.resume() : null;
    if (done && done.catch) done.catch(function () {});
  },
};

mergeInto(LibraryManager.library, LibrarySkyrunAudio);
