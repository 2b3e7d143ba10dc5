// A phone's browser as it is: its bars over part of the page, full screen and the landscape
// lock that come late or not at all, sound that starts only on a touch's end; a desktop window
// taller than wide; and the taps and leavings that the page once lost.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const t = require('./lib');

// These need the DevTools protocol's viewport, full-screen and throttling controls, which only Chromium's automation has.
const onlyChromium = t.engine !== 'chromium' && 'only Chromium\'s automation has what these need';

describe('a phone browser', { skip: onlyChromium }, () => {
  let server;
  before(async () => { server = await t.startServer(); });
  after(() => server.stop());

  it('fits the game to what the browser shows while its bar is up, every control inside', async () => {
    const bar = 90;
    const browser = await t.launch();
    try {
      const page = await t.openPage(browser, server, {
        query: '?log=scenes',
        // The address bar covers the bottom of the layout viewport, as a phone's does.
        setup: (p) => p.evaluateOnNewDocument((barHeight) => {
          const shown = new EventTarget();
          Object.defineProperties(shown, {
            width: { get: () => innerWidth }, height: { get: () => innerHeight - barHeight },
            offsetLeft: { value: 0 }, offsetTop: { value: 0 }, scale: { value: 1 },
          });
          Object.defineProperty(window, 'visualViewport', { get: () => shown });
        }, bar),
      });
      await t.playToUrb1(page, 'bar');
      const view = await page.evaluate(() => ({ w: innerWidth, h: innerHeight, shown: visualViewport.height,
                                                css: document.getElementById('canvas').getBoundingClientRect().height }));
      assert.equal(view.css, view.shown, 'the canvas is as tall as the shown part of the page');
      const hud = { left: 4, right: 6, jump: 2, pause: 10 };
      for (const [name, index] of Object.entries(hud)) {
        const at = await t.spriteAt(page, 'BUTTON', index);
        assert.ok(at && at.y > 0 && at.y < view.shown && at.x > 0 && at.x < view.w,
                  `${name} at ${JSON.stringify(at)}, the page shows ${view.w}x${view.shown}`);
      }
    } finally {
      await browser.close();
    }
  });

  it('locks landscape once full screen has come, and asks for full screen again after it went', async () => {
    const browser = await t.launch();
    try {
      const page = await t.openPage(browser, server, {
        query: '?log=scenes',
        // A phone's full screen: granted a moment after it is asked, left by a back gesture.
        setup: (p) => p.evaluateOnNewDocument(() => {
          window.fullscreenLog = [];
          let full = null;
          Object.defineProperty(document, 'fullscreenElement', { get: () => full });
          const change = (to) => {
            full = to;
            document.dispatchEvent(new Event('fullscreenchange'));
          };
          Element.prototype.requestFullscreen = function () {
            window.fullscreenLog.push('asked');
            return new Promise((resolve) => setTimeout(() => { change(this); resolve(); }, 100));
          };
          window.leaveFullscreen = () => change(null);
          screen.orientation.lock = () => {
            window.fullscreenLog.push(full ? 'lock in full screen' : 'lock before full screen');
            return Promise.resolve();
          };
        }),
      });
      await t.waitForScene(page, 'titlescreen');
      const logged = (n) => t.eventually(async () => (await page.evaluate(() => window.fullscreenLog)).length >= n,
                                         `${n} full-screen steps`);
      await t.tap(page, { x: 10, y: 10 });
      await logged(2);
      await t.tap(page, { x: 10, y: 10 });  // already full screen: nothing more asked
      await t.sleep(300);
      await page.evaluate(() => window.leaveFullscreen());
      await t.tap(page, { x: 10, y: 10 });
      await logged(4);
      await t.sleep(300);
      assert.deepEqual(await page.evaluate(() => window.fullscreenLog),
                       ['asked', 'lock in full screen', 'asked', 'lock in full screen']);
    } finally {
      await browser.close();
    }
  });

  it('starts the sound on a touch\'s end, also when the first touch came before the game had sound', async () => {
    const browser = await t.launch();
    try {
      let hold;
      const held = new Promise((r) => { hold = r; });
      const page = await t.openPage(browser, server, {
        query: '?log=scenes',
        setup: async (p) => {
          // As Safari: sound is held until a touch ends, and starts only inside that event.
          await p.evaluateOnNewDocument(() => {
            const resume = AudioContext.prototype.resume;
            AudioContext.prototype.resume = function () {
              return window.event && window.event.type === 'touchend' ? resume.call(this) : Promise.resolve();
            };
            window.AudioContext = class extends AudioContext {
              constructor(...a) {
                super(...a);
                this.suspend();
              }
            };
            window.webkitAudioContext = window.AudioContext;
          });
          // The title's pack waits until the loading bar has had its touch.
          await p.setBypassServiceWorker(true);
          await p.setRequestInterception(true);
          p.on('request', (req) => {
            if (/\/packs\/title-[^/]*$/.test(req.url())) held.then(() => req.continue());
            else req.continue();
          });
        },
      });
      await page.waitForSelector('#loading:not([hidden])');
      await t.tap(page, { x: 300, y: 300 });
      hold();
      await t.waitForScene(page, 'titlescreen');
      await t.sleep(500);
      const audio = () => page.evaluate(() => Module.skyrunAudio && Module.skyrunAudio.context.state);
      assert.equal(await audio(), 'suspended', 'held until a touch');
      await t.touch(page, 'touchStart', [{ x: 10, y: 10 }]);
      await t.sleep(100);
      assert.equal(await audio(), 'suspended', 'a touch\'s start does not start it');
      await t.touch(page, 'touchEnd', []);
      await t.eventually(async () => (await audio()) === 'running', 'the sound starting with the touch\'s end');
    } finally {
      await browser.close();
    }
  });

  // Upright is "turn the device" only where there is a device to turn.
  const upright = [
    { name: 'a desktop window', screen: { width: 600, height: 900, deviceScaleFactor: 1 }, away: false },
    { name: 'a phone', screen: { width: 540, height: 1200, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, away: true },
  ];
  for (const c of upright) {
    it(`${c.away ? 'holds' : 'plays'} in ${c.name} taller than wide`, async () => {
      const browser = await t.launch();
      try {
        const page = await t.openPage(browser, server, { screen: c.screen, query: '?log=scenes' });
        await t.waitForScene(page, 'titlescreen');
        await t.sleep(1000);
        if (c.away) await t.waitForState(page, (s) => s.away, 'the hold');
        await t.shot(page, `upright-${c.away ? 'phone' : 'desktop'}`);
        assert.equal((await t.state(page)).away, c.away);
        assert.equal(await page.$eval('#turn', (e) => !e.hidden), c.away, 'the turn picture');
      } finally {
        await browser.close();
      }
    });
  }

  it('skips the intro on the next tap and takes Play at a low frame rate, after a finger held across the skip\'s arming', async () => {
    const browser = await t.launch();
    try {
      const page = await t.openPage(browser, server, { query: '?log=scenes' });
      const cdp = await page.createCDPSession();
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 8 });
      await t.waitForScene(page, 'titlescreen', 120000);
      // Down from the title's first frames until well after the skip is armed (1.5 s of play,
      // by the game's clock: a page this slow plays its frames slower than the wall's).
      const middle = { x: t.screens.phone.width / 2, y: t.screens.phone.height / 2 };
      const from = (await t.state(page)).timeMs;
      await t.touch(page, 'touchStart', [middle]);
      await t.waitForState(page, (s) => s.timeMs > from + 2500, 'the skip armed under the finger', 120000);
      await t.touch(page, 'touchEnd', []);
      await t.sleep(500);
      // The next tap skips the intro (once, every tap waited for its end, 18 s on), and Play
      // comes in at once.
      await t.tap(page, middle);
      const shown = Date.now() + 30000;
      let play;
      do {
        await t.sleep(250);
        play = await t.spriteAt(page, 'BUTTON', 2);
      } while (Date.now() < shown && !(play && play.x > 0 && play.x < t.screens.phone.width));
      assert.ok(play && play.x < t.screens.phone.width, `Play came in with the skip: ${JSON.stringify(play)}`);
      await t.sleep(500);
      await t.tap(page, play);
      // The story's files come in the background, slowly at this rate: the title waits for them.
      await t.waitForScene(page, 'story1', 120000);
    } finally {
      await browser.close();
    }
  });

  it('keeps the pause menu when the page goes away while resume is still pressed', async () => {
    const browser = await t.launch();
    try {
      const page = await t.openPage(browser, server, { query: '?log=scenes' });
      await t.playToUrb1(page, 'away-resume');
      await t.tapSprite(page, 'BUTTON', 10);  // pause
      await t.waitForState(page, (s) => s.phase === 'phasePaused' && s.menuUp, 'the pause menu');
      const resume = await t.spriteAt(page, 'BUTTON', 11);
      await t.touch(page, 'touchStart', [resume]);
      await t.waitForState(page, (s) => s.phase === 'phasePlaying', 'the resume');
      const other = await browser.newPage();
      await other.bringToFront();
      await t.waitForState(page, (s) => s.away && s.menuUp, 'the pause on hiding');
      await page.bringToFront();
      await t.touch(page, 'touchEnd', []);
      await t.waitForState(page, (st) => !st.away, 'the page back');
      await t.sleep(1000);
      const s = await t.state(page);
      await t.shot(page, 'away-resume-back');
      assert.ok(!s.away && s.menuUp && s.phase === 'phasePaused', `the menu holds the level: ${JSON.stringify(s)}`);
    } finally {
      await browser.close();
    }
  });
});
