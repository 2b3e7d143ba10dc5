// The page's saves across tabs and failures: one tab owns them, another takes them over
// without a key lost; a sync the browser refuses or never answers is said once and tried
// again; the browser is asked to keep the storage after the first save.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const t = require('./lib');

// Commits save keys as the game does and resolves with whether the sync went through.
const commit = (page, keys) => page.evaluate((k) => new Promise((resolve) => {
  Module.onSaved = resolve;
  Module.ccall('skyrun_commit_saves', 'number', ['string'], [JSON.stringify(k)]);
}), keys);

const shown = (page, id) => page.$eval(id, (e) => (e.hidden ? '' : e.textContent));
const noticeText = (page) => page.$eval('#notice', (e) => e.textContent);

async function waitForCover(page, pattern) {
  await page.waitForFunction((re) => {
    const e = document.getElementById('elsewhere');
    return !e.hidden && new RegExp(re).test(e.textContent);
  }, { timeout: 20000 }, pattern.source);
}

const playHere = (page) => page.$eval('#play-here', (b) => b.click());

// These need the DevTools protocol's storage and quota controls, which only Chromium's automation has.
const onlyChromium = t.engine !== 'chromium' && 'only Chromium\'s automation has what these need';

describe('the saves', { skip: onlyChromium }, () => {
  let server;
  before(async () => { server = await t.startServer(); });
  after(() => server.stop());

  // Where a browser has no Web Locks (an old one, or a page not in a secure context) the
  // heartbeat in localStorage keeps the same rule.
  const ways = [
    { name: 'a Web Lock', setup: null },
    { name: 'the heartbeat', setup: (p) => p.evaluateOnNewDocument(() => { delete Navigator.prototype.locks; }) },
  ];
  for (const way of ways) {
    it(`are owned by one tab, taken over and handed back without a key lost (${way.name})`, async () => {
      const browser = await t.launch();
      try {
        const first = await t.openPage(browser, server, { query: '?log=scenes', setup: way.setup });
        await t.waitForScene(first, 'titlescreen');
        assert.equal(await commit(first, { lv1s1: true }), true);

        const second = await t.openPage(browser, server, { query: '?log=scenes', setup: way.setup });
        await second.bringToFront();
        await waitForCover(second, /already open in another tab/);
        await t.shot(second, `tabs-${way.name.split(' ').pop()}-1-second`);
        assert.equal(second.lines.some((l) => /^scene /.test(l)), false, 'the second tab did not start the game');

        await playHere(second);
        await t.waitForScene(second, 'titlescreen');
        await waitForCover(first, /now being played in another tab/);
        assert.equal((await t.state(first)).away, true, 'the first tab holds');
        assert.equal((await t.state(second)).saves['lv1s1/lv1s1'], true, 'the second tab read what the first saved');
        assert.equal(await commit(second, { lv1s2: true }), true);
        await t.shot(first, `tabs-${way.name.split(' ').pop()}-2-first-held`);

        first.lines.length = 0;
        await first.bringToFront();
        await playHere(first);  // a fresh page, which takes the saves back
        await t.waitForScene(first, 'titlescreen');
        await waitForCover(second, /now being played in another tab/);
        const saves = (await t.state(first)).saves;
        assert.equal(saves['lv1s1/lv1s1'], true);
        assert.equal(saves['lv1s2/lv1s2'], true, 'the key the second tab saved came back with the first');
      } finally {
        await browser.close();
      }
    });
  }

  // A full quota ends the sync's transaction with an abort, which IDBFS does not hear.
  it('says once when the storage is full, saves again once there is room and asks to keep it', async () => {
    const browser = await t.launch();
    try {
      const page = await t.openPage(browser, server, {
        query: '?log=scenes',
        setup: (p) => p.evaluateOnNewDocument(() => {
          window.persistAsked = 0;
          navigator.storage.persist = () => {
            window.persistAsked += 1;
            return Promise.resolve(true);
          };
        }),
      });
      await t.waitForScene(page, 'titlescreen');
      assert.equal(await commit(page, { lv1s1: true }), true);
      assert.equal(await page.evaluate(() => window.persistAsked), 1, 'persistent storage asked after the first save');

      await page.evaluate(() => {
        const real = IDBDatabase.prototype.transaction;
        window.makeRoom = () => { IDBDatabase.prototype.transaction = real; };
        IDBDatabase.prototype.transaction = function (stores, mode) {
          if (mode !== 'readwrite') return real.apply(this, arguments);
          const full = new EventTarget();
          full.error = new DOMException('the quota is used up', 'QuotaExceededError');
          const abort = () => setTimeout(() => full.dispatchEvent(new Event('abort')), 10);
          full.objectStore = () => ({ put: () => { abort(); return {}; }, delete: () => ({}), get: () => ({}) });
          return full;
        };
      });
      assert.equal(await commit(page, { lv1s2: true }), false, 'a sync over the quota fails');
      assert.equal(await commit(page, { lv1s3: true }), false);
      const said = page.lines.filter((l) => /^saves: /.test(l));
      assert.equal(said.length, 1, `said once: ${said}`);
      assert.match(said[0], /could not be saved: the browser's storage is full/);
      assert.match(await noticeText(page), /storage is full/);
      await t.shot(page, 'saves-full');

      await page.evaluate(() => window.makeRoom());
      assert.equal(await commit(page, { lv1s4: true }), true, 'the next save after there is room goes through');
      assert.match(await noticeText(page), /saved again/);
      assert.equal(await page.evaluate(() => window.persistAsked), 1, 'asked once');

      page.lines.length = 0;
      await page.reload();
      await t.waitForScene(page, 'titlescreen');
      const saves = (await t.state(page)).saves;
      for (const k of ['lv1s1', 'lv1s2', 'lv1s3', 'lv1s4']) assert.equal(saves[`${k}/${k}`], true, `${k} kept`);
    } finally {
      await browser.close();
    }
  });

  // The offline copy and the saves draw on one quota: the saves keep theirs, whatever the copy
  // takes. At 300 kB not even the code can be kept; at 20 MB a part of the game can, and the
  // refusal gives the room back (this Chromium's estimate() does not show the override, so the
  // copy begins). An estimate that leaves less room than the game keeps nothing at all.
  const quotas = [
    { name: '300 kB', bytes: 300 * 1024, way: /gives its room back/ },
    { name: '20 MB', bytes: 20 * 1048576, way: /gives its room back/ },
    { name: 'an estimate of 1 MB', estimate: { quota: 1048576, usage: 0 }, way: /smaller than the game/ },
  ];
  for (const quota of quotas) {
    it(`keeps every save at a quota of ${quota.name}, the offline copy giving way`, async () => {
      const browser = await t.launch();
      try {
        const page = await t.openPage(browser, server, {
          query: '?log=scenes',
          setup: async (p) => {
            const cdp = await p.createCDPSession();
            if (quota.bytes)
              await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(server.url).origin, quotaSize: quota.bytes });
            await p.evaluateOnNewDocument((estimate) => {
              if (estimate) navigator.storage.estimate = () => Promise.resolve(estimate);
              window.notices = [];
              addEventListener('DOMContentLoaded', () => new MutationObserver(() => {
                const e = document.getElementById('notice');
                if (!e.hidden) window.notices.push(e.textContent);
              }).observe(document.getElementById('notice'), { childList: true, attributes: true }));
            }, quota.estimate || null);
          },
        });
        await t.waitForScene(page, 'titlescreen');
        // Saves while the background fills the cache, and once it has done what it could.
        const keys = [];
        for (let i = 1; keys.length < 3 || await page.evaluate(() => SkyrunLoader.pending() > 0); ++i) {
          if (i > 120) throw new Error('the background packs did not all come');
          keys.push(`lv${i}s1`);
          assert.equal(await commit(page, { [keys[keys.length - 1]]: true }), true, `${keys[keys.length - 1]} saved`);
          await t.sleep(500);
        }
        assert.ok(page.lines.some((l) => quota.way.test(l)), `the offline copy gave way (${quota.way})`);
        assert.deepEqual(await page.evaluate(async () => (await (await caches.open('skyrun-files')).keys())
          .map((k) => k.url).filter((u) => /\.[0-9a-f]{16}\./.test(u))), [], 'none of the game is left in the cache');
        const notices = await page.evaluate(() => window.notices);
        assert.deepEqual(notices.filter((n) => /could not be saved/.test(n)), [], 'no save failed');
        assert.equal(notices.filter((n) => /cannot be kept for playing offline/.test(n)).length, 1, `said once: ${notices}`);
        assert.ok(notices.some((n) => /cannot be kept for playing offline: the browser's storage is full\. Your progress is kept\./.test(n)),
                  `said: ${notices}`);
        await t.shot(page, `saves-quota-${quota.name.replace(/ /g, '-')}`);

        page.lines.length = 0;
        await page.reload();
        await t.waitForScene(page, 'titlescreen');
        const saves = (await t.state(page)).saves;
        for (const k of keys) assert.equal(saves[`${k}/${k}`], true, `${k} kept across the reload`);
      } finally {
        await browser.close();
      }
    });
  }

  // Told once on a device where the browser deletes the storage of a site not visited for a
  // while (Safari, but not the game on the home screen), and nowhere else.
  const safari = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_4 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) ' +
                 'Version/17.4 Mobile/15E148 Safari/604.1';
  const refusals = [
    { name: 'Safari refusing', ua: safari, kept: false, told: true },
    { name: 'Safari keeping', ua: safari, kept: true, told: false },
    { name: 'Safari on the home screen', ua: safari, kept: false, installed: true, told: false },
    { name: 'Chromium refusing', ua: null, kept: false, told: false },
  ];
  for (const c of refusals) {
    it(`tells a refused persist() once where the browser clears unvisited sites (${c.name})`, async () => {
      const browser = await t.launch();
      try {
        const setup = async (p) => {
          if (c.ua) await p.setUserAgent(c.ua);
          await p.evaluateOnNewDocument((kept, installed) => {
            navigator.storage.persist = () => Promise.resolve(kept);
            if (installed) Object.defineProperty(Navigator.prototype, 'standalone', { get: () => true });
          }, c.kept, !!c.installed);
        };
        const page = await t.openPage(browser, server, { query: '?log=scenes', setup });
        const told = [];
        for (const visit of [1, 2]) {
          if (visit === 2) {
            page.lines.length = 0;
            await page.reload();
          }
          await t.waitForScene(page, 'titlescreen');
          assert.equal(await commit(page, { [`lv${visit}s1`]: true }), true);
          await t.waitForLine(page, /^storage: the browser (keeps|may clear)/, 20000);
          await t.sleep(200);
          told.push(...page.lines.filter((l) => /^storage: This browser deletes your progress/.test(l)));
          if (visit === 1 && c.told) assert.match(await noticeText(page), /add the game to your Home Screen/);
        }
        assert.equal(told.length, c.told ? 1 : 0, `told: ${told}`);
      } finally {
        await browser.close();
      }
    });
  }

  it('counts a sync that never answers as failed and tries again at the next save', async () => {
    const browser = await t.launch();
    try {
      const page = await t.openPage(browser, server, { query: '?log=scenes' });
      await t.waitForScene(page, 'titlescreen');
      // From now on a write's transaction never ends, as a browser stuck on its storage. The
      // start's own check of the saves is let end first: caught hanging, it would hold this
      // save's sync behind its own time-out.
      await page.evaluate(async () => {
        await Module.savesSettled();
        const real = IDBDatabase.prototype.transaction;
        window.unstick = () => { IDBDatabase.prototype.transaction = real; };
        IDBDatabase.prototype.transaction = function (stores, mode) {
          if (mode !== 'readwrite') return real.apply(this, arguments);
          const request = () => ({});
          return { objectStore: () => ({ put: request, delete: request, get: request }), addEventListener() {} };
        };
      });
      const began = Date.now();
      assert.equal(await commit(page, { lv1s1: true }), false);
      assert.ok(Date.now() - began < 15000, 'it timed out');
      assert.match(await noticeText(page), /did not answer in time/);
      await page.evaluate(() => window.unstick());
      assert.equal(await commit(page, { lv1s2: true }), true);
      page.lines.length = 0;
      await page.reload();
      await t.waitForScene(page, 'titlescreen');
      const saves = (await t.state(page)).saves;
      assert.equal(saves['lv1s1/lv1s1'], true);
      assert.equal(saves['lv1s2/lv1s2'], true);
    } finally {
      await browser.close();
    }
  });
});
