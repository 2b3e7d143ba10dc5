// What the page does with what goes wrong around it: a browser without WebAssembly or
// WebGL, its code or the title's files missing or cut short, a scenario that is not there, storage refused or
// full.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const t = require('./lib');

const site = JSON.parse(fs.readFileSync(path.join(t.site, 'site.json'), 'utf8'));
const titlePacks = Object.values(site.groups[0].packs).map((p) => p.url);

const messageText = (page) => page.$eval('#message', (e) => (e.hidden ? '' : e.textContent));

async function waitForMessage(page, timeoutMs = 30000) {
  await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: timeoutMs });
  return messageText(page);
}

const beforeLoad = { skip: t.cannotPrepare };
// The page's offline worker fetches the files itself, out of the interception's sight, where
// the automation cannot bypass it (only Chromium's can).
const filesAnswered = { skip: t.engine !== 'chromium' && 'the offline worker fetches out of the automation\'s sight' };

describe(`bad input around the page (${t.engine})`, () => {
  let server;
  before(async () => { server = await t.startServer(); });
  after(() => server.stop());

  // The files before the title as the network gives them: not at all, or cut short.
  const packages = [
    { name: 'missing', files: titlePacks, answer: () => ({ status: 404, body: 'not here' }),
      says: /title screen's pictures and sounds \(packs\/title-.*no longer has it/ },
    { name: 'cut short', files: titlePacks, answer: () => ({ status: 200, body: Buffer.alloc(1000) }),
      says: /title screen's pictures and sounds \(packs\/title-.*cut short \(1000 bytes of \d+\)/ },
    { name: 'code missing', files: [site.wasm.url], answer: () => ({ status: 404, body: 'not here' }),
      says: /the game's code \(skyrun\.[0-9a-f]+\.wasm\).*no longer has it/ },
  ];
  for (const c of packages) {
    it(`names the title's files when they are ${c.name}`, filesAnswered, async () => {
      const browser = await t.launch();
      try {
        const page = await t.openPage(browser, server, {
          setup: async (p) => {
            // The offline worker would answer from out of the interception's sight (Chromium's
            // automation alone can bypass it; a fresh profile elsewhere has none running yet).
            if (t.engine === 'chromium') await p.setBypassServiceWorker(true);
            await p.setRequestInterception(true);
            p.on('request', (req) => {
              if (!c.files.some((f) => req.url().endsWith('/' + f))) return req.continue();
              const a = c.answer();
              req.respond({ status: a.status, contentType: 'application/octet-stream', body: a.body,
                            headers: { 'Cross-Origin-Resource-Policy': 'same-origin' } });
            });
          },
        });
        assert.match(await waitForMessage(page), c.says);
        await t.shot(page, `bad-package-${c.name.replace(' ', '-')}`);
      } finally {
        await browser.close();
      }
    });
  }

  // A browser that lacks what the game runs on gets words, not a blank page.
  const lacks = [
    { name: 'WebAssembly', setup: () => { delete window.WebAssembly; }, says: /no WebAssembly/ },
    {
      name: 'WebGL',
      setup: () => {
        const get = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
          return /webgl/.test(type) ? null : get.call(this, type, ...rest);
        };
      },
      says: /WebGL is off or missing/,
    },
  ];
  for (const c of lacks) {
    it(`says so on the page in a browser without ${c.name}`, beforeLoad, async () => {
      const browser = await t.launch();
      try {
        const page = await t.openPage(browser, server, { setup: (p) => p.evaluateOnNewDocument(c.setup) });
        assert.match(await waitForMessage(page), c.says);
        await t.shot(page, `no-${c.name}`);
      } finally {
        await browser.close();
      }
    });
  }

  it('ends a scenario that is not there with exit 1 and a line naming it', async () => {
    const browser = await t.launch();
    try {
      const page = await t.openPage(browser, server, { query: '?scenario=/scenarios/no-such-run.json' });
      await t.waitForLine(page, /^scenario exit 1$/);
      assert.ok((await t.readLines(page)).includes('scenario: cannot read /scenarios/no-such-run.json'), page.lines.join('\n'));
    } finally {
      await browser.close();
    }
  });

  // Storage the browser will not give: no IndexedDB at all, or a quota used up during play.
  const storage = [
    {
      name: 'refused',
      setup: (p) => p.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('refused', 'SecurityError'); } });
      }),
      says: /does not let the game store it/,
      notice: /progress will not be kept/,
    },
    {
      // The quota runs out in the middle of play: every write to IndexedDB fails from then on.
      name: 'full',
      midPlay: (p) => p.evaluate(() => {
        IDBObjectStore.prototype.put = function () { throw new DOMException('the quota is used up', 'QuotaExceededError'); };
      }),
      says: /storage is full/,
      notice: /progress could not be saved/,
    },
  ];
  for (const c of storage) {
    it(`plays on and says once that progress is not kept when storage is ${c.name}`, c.setup ? beforeLoad : {}, async () => {
      const browser = await t.launch();
      try {
        const page = await t.openPage(browser, server, { query: '?log=scenes', setup: c.setup });
        await t.waitForScene(page, 'titlescreen');
        if (c.midPlay) await c.midPlay(page);
        // Two writes in the middle of play, as a cleared level and the next one commit them.
        for (const keys of ['{"lv1s1":true}', '{"lv1s2":true}']) {
          await page.evaluate((k) => Module.ccall('skyrun_commit_saves', 'number', ['string'], [k]), keys);
          await t.sleep(1000);
        }
        assert.equal((await page.evaluate(() => Module.ccall('skyrun_state', 'string', [], []))).includes('lv1s2":true'),
                     true, 'the game plays on with its progress in memory');
        const said = (await t.readLines(page)).filter((l) => /^saves: /.test(l));
        assert.equal(said.length, 1, `one console line: ${said}`);
        assert.match(said[0], c.says);
        assert.match(await page.$eval('#notice', (e) => e.textContent), c.notice);
        await t.shot(page, `storage-${c.name}`);
      } finally {
        await browser.close();
      }
    });
  }
});
