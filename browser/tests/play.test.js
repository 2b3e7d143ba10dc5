// The game in a page, played by touch as a phone's player would (by the pointer on the
// engines whose automation has no touch).
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const t = require('./lib');

const { state, waitForState } = t;

async function playToUrb1(page, label) {
  await t.waitForScene(page, 'titlescreen');
  assert.equal(await page.$eval('#loading', (e) => e.hidden), true, 'the loading cover gave way to the game');
  await t.playToUrb1(page, label);
}

// The page's screenshot as pixels, read from its PNG here (8-bit RGB or RGBA, as the engines
// write it): a page's own 2D canvas reads back blank in WebKitGTK.
async function screenPixels(page) {
  const png = Buffer.from(await page.screenshot({ encoding: 'base64' }), 'base64');
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < png.length) {
    const len = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8), body = png.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8, 'an 8-bit screenshot');
      channels = { 2: 3, 6: 4 }[body[9]];
      assert.ok(channels, `a screenshot of colour type ${body[9]}`);
    }
    if (type === 'IDAT') data.push(body);
    at += 12 + len;
  }
  const raw = require('node:zlib').inflateSync(Buffer.concat(data));
  const stride = width * channels, px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], row = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? px[y * stride + x - channels] : 0, b = y ? px[(y - 1) * stride + x] : 0;
      const c = x >= channels && y ? px[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      px[y * stride + x] = (row[x] + predicted) & 255;
    }
  }
  return { width, height, channels, px };
}

// How many distinct colours the page shows: a picture of sprites has hundreds, a cleared
// canvas one.
async function colours(page) {
  const { channels, px } = await screenPixels(page), seen = new Set();
  for (let i = 0; i < px.length; i += channels * 4) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
  return seen.size;
}

// The colour at a point of the page (CSS pixels): [r, g, b].
async function colourAt(page, x, y) {
  const shot = await screenPixels(page);
  const scale = shot.width / (await page.evaluate(() => window.innerWidth));
  const at = Math.round(y * scale) * shot.width * shot.channels + Math.round(x * scale) * shot.channels;
  return [...shot.px.subarray(at, at + 3)];
}

describe(`the game in a page (${t.engine})`, () => {
  let server;
  before(async () => { server = await t.startServer(); });
  after(() => server.stop());

  for (const [name, screen] of Object.entries(t.screens)) {
    it(`goes from the title to urb1 by touch (${name}, ${screen.width}x${screen.height} at ${screen.deviceScaleFactor}x)`,
       async () => {
         const browser = await t.launch();
         try {
           const page = await t.openPage(browser, server, { screen, query: '?log=scenes,touches' });
           await playToUrb1(page, name);
           const size = await page.$eval('#canvas', (c) => [c.width, c.height]);
           assert.deepEqual(size, [screen.width * screen.deviceScaleFactor, screen.height * screen.deviceScaleFactor],
                            'the canvas fills the window at the device pixel ratio');
           // The pictures read ahead were decoded by the browser off the page's thread, where
           // it can (else by the game, as before), and the level drawn from them is whole.
           const images = await page.evaluate(() => {
             const i = Module.skyrunImages;
             return { started: !!i, usable: !!(i && i.usable), decoded: i ? i.decoded : 0, offscreen: typeof OffscreenCanvas };
           });
           assert.ok(images.started, 'the page asked the browser to decode pictures ahead');
           if (images.offscreen !== 'undefined') assert.ok(images.usable && images.decoded > 0, `decoded beside: ${JSON.stringify(images)}`);
           assert.ok((await colours(page)) > 50, 'the level shows its pictures');
           // Between the pause button's bars, its blue: each channel where the file has it.
           const pause = await t.spriteAt(page, 'BUTTON', 10);
           const [r, g, b] = await colourAt(page, pause.x, pause.y);
           assert.ok(b > r + 40 && b > g + 20, `the pause button is blue: ${[r, g, b]}`);
         } finally {
           await browser.close();
         }
       });
  }

  it(`takes ${t.hasTouch ? 'two fingers at once' : 'the pointer'}, pauses and resumes, and reads the save back after a reload`,
     async () => {
    const browser = await t.launch();
    try {
      const page = await t.openPage(browser, server, { query: '?log=scenes,touches' });
      await playToUrb1(page, 'fingers');
      const right = await t.spriteAt(page, 'BUTTON', 6), jump = await t.spriteAt(page, 'BUTTON', 2);
      assert.ok(right && jump, 'the HUD shows its run and jump buttons');
      const from = (await t.readLines(page)).length;
      const fingers = t.hasTouch ? [{ ...right, id: 11 }, { ...jump, id: 12 }] : [right];
      await t.touch(page, 'touchStart', fingers);
      await t.sleep(400);
      await t.shot(page, 'fingers-4-run-and-jump');
      await t.touch(page, 'touchEnd', []);
      const began = async () => (await t.readLines(page)).slice(from).filter((l) => /^touch began /.test(l));
      const ids = async () => new Set((await began()).map((l) => l.split(' ')[2])).size;
      await t.eventually(async () => (await ids()) >= fingers.length, 'the fingers logged', 10000).catch(() => {});
      assert.equal(await ids(), fingers.length, `${fingers.length} finger(s) down at once: ${await began()}`);

      await t.tapSprite(page, 'BUTTON', 10);  // pause
      await waitForState(page, (s) => s.phase === 'phasePaused' && s.menuUp, 'the pause menu');
      await t.shot(page, 'fingers-5-paused');
      await t.tapSprite(page, 'BUTTON', 11);  // resume
      await waitForState(page, (s) => s.phase === 'phasePlaying' && !s.menuUp, 'the resume');

      // Progress as a cleared level leaves it, committed as the game commits it.
      // Kept in the page and polled: a WebDriver session answers one script at a time.
      await page.evaluate(() => { Module.onSaved = (ok) => { window.synced = ok; }; });
      const committed = await page.evaluate(() => Module.ccall('skyrun_commit_saves', 'number', ['string'],
                                                               ['{"lv1s1":true,"lv1s2":true,"owm2":true}']));
      assert.equal(committed, 3);
      await page.waitForFunction(() => window.synced !== undefined, { timeout: 20000 });
      assert.equal(await page.evaluate(() => window.synced), true, 'the sync to IndexedDB went through');
      const saved = (await state(page)).saves;
      await t.readLines(page);
      page.lines.length = 0;
      await t.reload(page);
      await t.waitForScene(page, 'titlescreen');
      assert.deepEqual((await state(page)).saves, saved, 'the reload read every key back');
    } finally {
      await browser.close();
    }
  });

  it('pauses a playing level when its tab is hidden, and in portrait shows the turn picture', async () => {
    const browser = await t.launch();
    try {
      const page = await t.openPage(browser, server, { query: '?log=scenes' });
      await playToUrb1(page, 'life');
      await t.hide(page);
      await waitForState(page, (s) => s.away && s.menuUp, 'the pause on hiding');
      await t.show(page);
      await waitForState(page, (s) => !s.away && s.phase === 'phasePaused', 'the page back, still paused');
      await t.shot(page, 'life-1-back-from-hidden');

      await t.tapSprite(page, 'BUTTON', 11);  // resume
      await waitForState(page, (s) => s.phase === 'phasePlaying', 'the resume');
      // Only a touch device held upright holds; a desktop window taller than wide plays on
      // (phone.test.js). Only Chromium's automation makes the page a touch device.
      if (!t.hasTouch) return;
      await t.resize(page, { ...t.screens.phone, width: 540, height: 1200, isLandscape: false });
      await waitForState(page, (s) => s.away && s.menuUp, 'the pause in portrait');
      assert.equal(await page.$eval('#turn', (e) => !e.hidden), true, 'the turn picture shows');
      await t.shot(page, 'life-2-portrait');
      await t.resize(page, t.screens.phone);
      await waitForState(page, (s) => !s.away, 'landscape again');
      assert.equal(await page.$eval('#turn', (e) => e.hidden), true, 'the turn picture went');
    } finally {
      await browser.close();
    }
  });

  it('lays the level out again when the window changes shape, as a page opened at that shape', async () => {
    // WebKit keeps the pixel ratio it started with: its tablet has the phone's.
    const tablet = t.engine === 'webkit' ? { ...t.screens.tablet, deviceScaleFactor: t.screens.phone.deviceScaleFactor }
                                         : t.screens.tablet;
    const browser = await t.launch();
    try {
      const launched = await t.openPage(browser, server, { screen: tablet, query: '?log=scenes' });
      await playToUrb1(launched, 'shape-launched');
      const want = { pause: await t.spriteAt(launched, 'BUTTON', 10), left: await t.spriteAt(launched, 'BUTTON', 4) };
      await launched.close();

      const page = await t.openPage(browser, server, { screen: t.screens.phone, query: '?log=scenes' });
      await playToUrb1(page, 'shape-turned');
      const wide = await t.spriteAt(page, 'BUTTON', 10);
      await t.resize(page, tablet);
      const at = async () => ({ pause: await t.spriteAt(page, 'BUTTON', 10), left: await t.spriteAt(page, 'BUTTON', 4) });
      // The buttons not where a page opened at 1024x768 has them.
      const misplaced = (got) => Object.keys(want).filter((n) => !(Math.abs(got[n].x - want[n].x) < 1 &&
                                                                    Math.abs(got[n].y - want[n].y) < 1));
      await t.eventually(async () => misplaced(await at()).length === 0, 'the relayout', 10000).catch(() => {});
      await t.sleep(500);
      await t.shot(page, 'shape-turned-1024x768');
      const got = await at();
      assert.deepEqual(misplaced(got), [],
                       `after the resize ${JSON.stringify(got)}, when opened at 1024x768 ${JSON.stringify(want)}`);
      assert.notDeepEqual(wide, want.pause, 'the wide screen placed pause elsewhere');
      assert.equal((await state(page)).phase, 'phasePlaying', 'play went on through the resize');
    } finally {
      await browser.close();
    }
  });

  it('draws its sprites again after the WebGL context was lost and given back', async () => {
    const browser = await t.launch();
    try {
      const page = await t.openPage(browser, server, { query: '?log=scenes' });
      await playToUrb1(page, 'context');
      const before = await colours(page);
      await page.evaluate(() => {
        const c = document.getElementById('canvas');
        window.loseContext = (c.getContext('webgl2') || c.getContext('webgl')).getExtension('WEBGL_lose_context');
        window.loseContext.loseContext();
      });
      await t.sleep(500);
      await page.evaluate(() => window.loseContext.restoreContext());
      await t.waitForLine(page, /^renderer remade$/);
      await t.sleep(1000);
      await t.shot(page, 'context-1-restored');
      const after = await colours(page);
      assert.ok(before > 50, `the level showed ${before} colours before the loss`);
      assert.ok(after >= before / 2, `${after} colours after the context came back, ${before} before`);
    } finally {
      await browser.close();
    }
  });
});

// The tests' own taps: a tap on a shown button that the game does not take fails the test,
// naming the button, where taps again and again would pass a game that drops the first.
describe('a tap the game drops', { skip: !t.hasTouch && 'the dropped tap is a touch' }, () => {
  let server;
  before(async () => { server = await t.startServer(); });
  after(() => server.stop());

  it('fails the test that made it, naming the button', async () => {
    const browser = await t.launch();
    try {
      const page = await t.openPage(browser, server, { query: '?log=scenes' });
      await t.waitForScene(page, 'titlescreen');
      await t.eventually(async () => (await t.spriteAt(page, 'BUTTON', 2) || {}).shown, 'Play shown', 60000);
      // From now on the page swallows one tap before the game hears it: the touch's start and
      // end, and the mouse's that the browser makes of a touch no page took.
      await page.evaluate(() => {
        for (const type of ['touchstart', 'touchend', 'mousedown', 'mouseup']) {
          let left = 1;
          addEventListener(type, (e) => {
            if (left <= 0) return;
            left -= 1;
            e.stopImmediatePropagation();
          }, true);
        }
      });
      await assert.rejects(t.takePlay(page, 5000), /titlescreen did not take the tap on its BUTTON 2 at \(\d+, \d+\)/);
      assert.equal((await t.state(page)).scene, 'titlescreen', 'the dropped tap was not taken');
      await t.takePlay(page);
      await t.waitForScene(page, 'story1');
    } finally {
      await browser.close();
    }
  });
});
