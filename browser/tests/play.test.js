// The game in headless Chromium, played by touch as a phone's player would.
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

// How many distinct colours the page shows: a picture of sprites has hundreds, a cleared
// canvas one.
async function colours(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(img, 0, 0);
    const px = ctx.getImageData(0, 0, c.width, c.height).data, seen = new Set();
    for (let i = 0; i < px.length; i += 16) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return seen.size;
  }, png);
}

describe('the game in a page', () => {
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
         } finally {
           await browser.close();
         }
       });
  }

  it('takes two fingers at once, pauses and resumes, and reads the save back after a reload', async () => {
    const browser = await t.launch();
    try {
      const page = await t.openPage(browser, server, { query: '?log=scenes,touches' });
      await playToUrb1(page, 'fingers');
      const right = await t.spriteAt(page, 'BUTTON', 6), jump = await t.spriteAt(page, 'BUTTON', 2);
      assert.ok(right && jump, 'the HUD shows its run and jump buttons');
      const from = page.lines.length;
      await t.touch(page, 'touchStart', [{ ...right, id: 11 }, { ...jump, id: 12 }]);
      await t.sleep(400);
      await t.shot(page, 'fingers-4-run-and-jump');
      await t.touch(page, 'touchEnd', []);
      const began = page.lines.slice(from).filter((l) => /^touch began /.test(l));
      assert.equal(new Set(began.map((l) => l.split(' ')[2])).size, 2, `two fingers down at once: ${began}`);

      await t.tapSprite(page, 'BUTTON', 10);  // pause
      await waitForState(page, (s) => s.phase === 'phasePaused' && s.menuUp, 'the pause menu');
      await t.shot(page, 'fingers-5-paused');
      await t.tapSprite(page, 'BUTTON', 11);  // resume
      await waitForState(page, (s) => s.phase === 'phasePlaying' && !s.menuUp, 'the resume');

      // Progress as a cleared level leaves it, committed as the game commits it.
      const synced = page.evaluate(() => new Promise((r) => { Module.onSaved = r; }));
      const committed = await page.evaluate(() => Module.ccall('skyrun_commit_saves', 'number', ['string'],
                                                               ['{"lv1s1":true,"lv1s2":true,"owm2":true}']));
      assert.equal(committed, 3);
      assert.equal(await synced, true, 'the sync to IndexedDB went through');
      const saved = (await state(page)).saves;
      page.lines.length = 0;
      await page.reload();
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
      const other = await browser.newPage();
      await other.bringToFront();
      await waitForState(page, (s) => s.away && s.menuUp, 'the pause on hiding');
      await page.bringToFront();
      await waitForState(page, (s) => !s.away && s.phase === 'phasePaused', 'the page back, still paused');
      await t.shot(page, 'life-1-back-from-hidden');

      await t.tapSprite(page, 'BUTTON', 11);  // resume
      await waitForState(page, (s) => s.phase === 'phasePlaying', 'the resume');
      await page.setViewport({ ...t.screens.phone, width: 540, height: 1200, isLandscape: false });
      await waitForState(page, (s) => s.away && s.menuUp, 'the pause in portrait');
      assert.equal(await page.$eval('#turn', (e) => !e.hidden), true, 'the turn picture shows');
      await t.shot(page, 'life-2-portrait');
      await page.setViewport(t.screens.phone);
      await waitForState(page, (s) => !s.away, 'landscape again');
      assert.equal(await page.$eval('#turn', (e) => e.hidden), true, 'the turn picture went');
    } finally {
      await browser.close();
    }
  });

  it('lays the level out again when the window changes shape, as a page opened at that shape', async () => {
    const browser = await t.launch();
    try {
      const launched = await t.openPage(browser, server, { screen: t.screens.tablet, query: '?log=scenes' });
      await playToUrb1(launched, 'shape-launched');
      const want = { pause: await t.spriteAt(launched, 'BUTTON', 10), left: await t.spriteAt(launched, 'BUTTON', 4) };
      await launched.close();

      const page = await t.openPage(browser, server, { screen: t.screens.phone, query: '?log=scenes' });
      await playToUrb1(page, 'shape-turned');
      const wide = await t.spriteAt(page, 'BUTTON', 10);
      await page.setViewport(t.screens.tablet);
      await t.sleep(500);
      await t.shot(page, 'shape-turned-1024x768');
      for (const [name, p] of Object.entries(want)) {
        const got = await t.spriteAt(page, 'BUTTON', name === 'pause' ? 10 : 4);
        assert.ok(Math.abs(got.x - p.x) < 1 && Math.abs(got.y - p.y) < 1,
                  `${name} at ${JSON.stringify(got)} after the resize, ${JSON.stringify(p)} when opened at 1024x768`);
      }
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
