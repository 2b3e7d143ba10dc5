// A recorder between the page's sound and the browser's output, and what it heard: runs of
// digital silence, a stretch of output played twice, and the music channel against its own
// decoded samples across a loop's seam. sound.test.js fails on them; the benchmark counts
// the gaps (browser/bench/web_bench.js).
'use strict';

// In the page, before it loads (or after, where the engine cannot prepare a page): every
// connection to an output goes through a recorder, an AudioWorklet that runs on the audio
// thread as the output does, so a held page's thread is heard as the output has it. It also
// counts the script processors made and the kinds of node connected.
function tapKit() {
  if (window.skyrunTap) return;
  const tap = window.skyrunTap = { scriptProcessors: 0, connected: {}, contexts: [], recorders: [] };
  const worklet = `class Tap extends AudioWorkletProcessor {
      constructor() {
        super();
        this.on = false;
        this.heard = [[], [], []];
        this.port.onmessage = (e) => {
          this.on = e.data === 'start';
          if (e.data === 'stop') {
            this.port.postMessage(this.heard);
            this.heard = [[], [], []];
          }
        };
      }
      process(inputs, outputs) {
        const mix = inputs[0], music = inputs[1], out = outputs[0];
        for (let c = 0; c < out.length; ++c) if (mix.length) out[c].set(mix[Math.min(c, mix.length - 1)]);
        if (this.on) {
          const n = out[0].length, none = new Float32Array(n);
          this.heard[0].push(mix.length ? mix[0].slice() : none);
          this.heard[1].push(mix.length ? mix[Math.min(1, mix.length - 1)].slice() : none);
          this.heard[2].push(music && music.length ? music[0].slice() : none);
        }
        return true;
      }
    }
    registerProcessor('skyrun-tap', Tap);`;
  const moduleUrl = URL.createObjectURL(new Blob([worklet], { type: 'application/javascript' }));
  const connect = AudioNode.prototype.connect;
  tap.connect = connect;
  // Everything sent to a context's output enters its tap, which sends it on once its recorder runs.
  tap.entry = (ctx) => {
    let at = tap.contexts.indexOf(ctx);
    if (at >= 0) return tap.recorders[at].entry;
    const entry = ctx.createGain();
    entry.skyrunTap = true;
    connect.call(entry, ctx.destination);
    const r = { entry, node: null, ready: null };
    r.ready = ctx.audioWorklet.addModule(moduleUrl).then(() => {
      r.node = new AudioWorkletNode(ctx, 'skyrun-tap', { numberOfInputs: 2, numberOfOutputs: 1, outputChannelCount: [2] });
      r.node.skyrunTap = true;
      entry.disconnect();
      connect.call(entry, r.node, 0, 0);
      connect.call(r.node, ctx.destination);
    });
    tap.contexts.push(ctx);
    tap.recorders.push(r);
    return entry;
  };
  AudioNode.prototype.connect = function (target, ...rest) {
    if (!this.skyrunTap) {
      const name = this.constructor.name;
      tap.connected[name] = (tap.connected[name] || 0) + 1;
    }
    if (!this.skyrunTap && typeof AudioDestinationNode !== 'undefined' && target instanceof AudioDestinationNode)
      return connect.call(this, tap.entry(this.context), ...rest);
    return connect.call(this, target, ...rest);
  };
  for (const name of ['BaseAudioContext', 'AudioContext', 'webkitAudioContext']) {
    const proto = window[name] && window[name].prototype;
    const make = proto && Object.getOwnPropertyDescriptor(proto, 'createScriptProcessor');
    if (!make || typeof make.value !== 'function') continue;
    proto.createScriptProcessor = function (...a) {
      tap.scriptProcessors += 1;
      return make.value.apply(this, a);
    };
  }
}

// In the page once it runs: a tap put in after the load takes the game's master gain out of
// the output and through the recorder (the connections made before are not counted).
function tapGameAfterLoad() {
  const sound = Module.skyrunAudio;
  sound.master.disconnect();
  sound.master.connect(sound.context.destination);
}

// In the page: resolves once the recorder runs, with the music channel (channel 1) also fed
// to its second input where the game's own graph is there to reach.
function startRecording() {
  const tap = window.skyrunTap, r = tap.recorders[tap.recorders.length - 1];
  if (!r) return Promise.reject(new Error('nothing was ever connected to an output'));
  return r.ready.then(() => {
    const sound = window.Module && Module.skyrunAudio;
    if (sound) tap.connect.call(sound.channels[0].gain, r.node, 0, 1);
    r.node.port.postMessage('start');
    return { rate: r.node.context.sampleRate, state: r.node.context.state };
  });
}

// In the page: stops the recorder and answers what it heard. `music` names the music file
// (its decoded samples are the game's, Module.skyrunAudio's) to follow channel 1 across its
// seams; null leaves that check out (a page without the game's own graph).
function stopRecording(music) {
  const tap = window.skyrunTap, r = tap.recorders[tap.recorders.length - 1];
  return new Promise((resolve) => {
    r.node.port.onmessage = (e) => resolve(e.data);
    r.node.port.postMessage('stop');
  }).then((heard) => {
    const join = (parts) => {
      const out = new Float32Array(parts.reduce((n, p) => n + p.length, 0));
      let at = 0;
      for (const p of parts) { out.set(p, at); at += p.length; }
      return out;
    };
    const rate = r.node.context.sampleRate, ms = (frames) => Math.round((frames / rate) * 10000) / 10;
    const left = join(heard[0]), right = join(heard[1]), musicHeard = join(heard[2]);
    const n = left.length;

    // Silence: both sides exactly zero, between the first and the last sound heard.
    let first = 0, last = n - 1;
    while (first < n && left[first] === 0 && right[first] === 0) ++first;
    while (last > first && left[last] === 0 && right[last] === 0) --last;
    const gaps = [];
    for (let i = first, run = 0; i <= last + 1; ++i) {
      if (i <= last && left[i] === 0 && right[i] === 0) { ++run; continue; }
      if (run > rate * 0.005) gaps.push({ atMs: ms(i - run), ms: ms(run) });
      run = 0;
    }

    // A stretch played twice: the output equal to itself one buffer earlier for a whole
    // buffer, at the sizes an output or a script processor takes.
    const repeats = [];
    for (const size of [128, 256, 441, 480, 512, 882, 960, 1024, 2048, 4096]) {
      for (let i = Math.max(first, size), run = 0, sounding = 0; i <= last; ++i) {
        if (left[i] === left[i - size] && right[i] === right[i - size]) {
          ++run;
          if (left[i] !== 0) ++sounding;
          if (run === size && sounding > size / 2) repeats.push({ atMs: ms(i - size), frames: size });
          continue;
        }
        run = 0;
        sounding = 0;
      }
    }

    const result = { rate, heardMs: ms(n), soundMs: ms(Math.max(0, last - first)), gaps, repeats };
    const sound = window.Module && Module.skyrunAudio;
    const file = music && sound && sound.files[music];
    if (file && file.buffer) {
      // The channel's samples are the track's at the channel's volume, one after the other and
      // from the end back to the start at each seam: found by where the first sounding
      // stretch lies in the track, then followed to the end.
      const track = file.buffer.getChannelData(0), len = track.length, gain = sound.channels[0].gain.gain.value;
      let start = 0;
      while (start < musicHeard.length && musicHeard[start] === 0) ++start;
      const near = (a, b) => Math.abs(a - b) <= 1e-5;
      let offset = -1;
      for (let k = 0; k < len && offset < 0; ++k) {
        let j = 0;
        while (j < 64 && near(musicHeard[start + j], gain * track[(k + j) % len])) ++j;
        if (j === 64) offset = k;
      }
      const follow = { found: offset >= 0, trackMs: ms(len), startMs: ms(start), compared: 0, seams: 0, wrong: 0, jumps: [] };
      if (offset >= 0) {
        for (let i = start; i < musicHeard.length; ++i) {
          const at = (offset + i - start) % len;
          if (at === 0 && i > start) ++follow.seams;
          if (!near(musicHeard[i], gain * track[at])) {
            if (follow.wrong++ < 5) follow.jumps.push({ atMs: ms(i), trackAtMs: ms(at) });
            continue;
          }
          ++follow.compared;
        }
      }
      result.music = follow;
    }
    return result;
  });
}

// In the page: holds its thread, as a long frame does.
function holdThread(ms) {
  const end = performance.now() + ms;
  while (performance.now() < end);
  return ms;
}

module.exports = { tapKit, tapGameAfterLoad, startRecording, stopRecording, holdThread };
