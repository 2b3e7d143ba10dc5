// The page's sound as the output has it, while the page's thread is held as a long frame
// holds it: urb1's music and its effects, through a recorder between the game and the output.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const t = require('./lib');
const tap = require('./sound_tap');

const music = '/assets/sounds/Urb1Theme.mp3';

describe(`the sound (${t.engine})`, () => {
  let server;
  before(async () => { server = await t.startServer(); });
  after(() => server.stop());

  it('plays on through held frames, its loop seamless, mixed by the browser\'s own nodes', async (test) => {
    const browser = await t.launch();
    try {
      // WebKit's page can only be tapped once it runs: its graph is taken from the game then.
      const before = !t.cannotPrepare;
      const page = await t.openPage(browser, server, {
        query: '?log=scenes',
        setup: before ? (p) => p.evaluateOnNewDocument(tap.tapKit) : undefined,
      });
      await t.playToUrb1(page, 'sound');
      if (!before) {
        await page.evaluate(tap.tapKit);
        await page.evaluate(tap.tapGameAfterLoad);
      }
      const running = await page.evaluate(() => {
        const ctx = window.skyrunTap.contexts[0];
        if (!ctx) return 'none';
        const was = ctx.currentTime;
        return new Promise((r) => setTimeout(() => r(ctx.state === 'running' && ctx.currentTime > was), 500));
      });
      assert.notEqual(running, 'none', 'the page made sound');
      if (!running) return test.skip(`${t.engine}'s sound does not run here (no audio output)`);

      const made = await page.evaluate(() => ({ scriptProcessors: window.skyrunTap.scriptProcessors,
                                                connected: window.skyrunTap.connected,
                                                sdl: !!(window.Module.SDL2 && Module.SDL2.audioContext) }));
      assert.equal(made.sdl, false, 'SDL opened no audio device');
      if (before) {
        assert.equal(made.scriptProcessors, 0, 'no script processor was made');
        assert.deepEqual(Object.keys(made.connected).sort(), ['AudioBufferSourceNode', 'GainNode'],
                         'only the browser\'s sources and gains feed the output');
      }

      await page.evaluate(tap.startRecording);
      // Effects on top: jumps, each a play on its channel.
      const jump = await t.spriteAt(page, 'BUTTON', 2);
      for (const ms of [300, 1000]) {
        await t.tap(page, jump);
        await t.sleep(1000);
        await page.evaluate(tap.holdThread, ms);
        await t.sleep(1000);
      }
      // Far enough for the track's seam, wherever in it the recording began.
      const { trackMs } = await page.evaluate((f) => ({ trackMs: Module.skyrunAudio.files[f].buffer.duration * 1000 }), music);
      await t.sleep(trackMs - 4000 + 1500);
      const heard = await page.evaluate(tap.stopRecording, music);
      const said = JSON.stringify(heard);
      test.diagnostic(`heard ${heard.soundMs} ms at ${heard.rate} Hz; the music compared over ${heard.music && heard.music.compared} ` +
                      `samples, ${heard.music && heard.music.seams} seam(s)`);

      assert.ok(heard.soundMs > trackMs, `sound all along the recording: ${said}`);
      assert.deepEqual(heard.gaps, [], 'no run of silence over 5 ms');
      assert.deepEqual(heard.repeats, [], 'no stretch of output played twice');
      assert.ok(heard.music && heard.music.found, `the music channel plays the track: ${said}`);
      assert.ok(heard.music.seams >= 1, `the recording crossed the track's seam: ${said}`);
      assert.deepEqual(heard.music.jumps, [], 'the music channel is the track, sample for sample, across its seam');
      const state = await t.state(page);
      assert.equal(state.scene, 'urb1', 'still in the level');
    } finally {
      await browser.close();
    }
  });
});
