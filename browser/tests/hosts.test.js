// The site as any host serves it: a plain static server that sends no headers, reached at
// 127.0.0.1 and under a name that is not localhost (plain http there is no secure context, as
// a phone on a network meets it). Every address is the loopback's.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const t = require('./lib');

// Python's own static server, headers and all as it sends them.
function plainServer() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', t.site],
                         { stdio: ['ignore', 'pipe', 'ignore'] });
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /port (\d+)/.exec(out);
      if (m) resolve({ port: Number(m[1]), stop: () => server.kill() });
    });
    server.on('exit', (code) => reject(new Error(`python3 -m http.server ended (${code})`)));
  });
}

const state = async (page) => JSON.parse(await page.evaluate(() => Module.ccall('skyrun_state', 'string', [], [])));

const hosts = [
  { name: 'at 127.0.0.1', host: '127.0.0.1', args: [], secure: true },
  { name: 'under a name that is not localhost', host: 'skyrun.test',
    args: ['--host-resolver-rules=MAP skyrun.test 127.0.0.1'], secure: false },
];

// Chromium alone maps a name to the loopback; the other engines meet a header-less host in
// every other test, which serve.py runs without headers too.
const onlyChromium = t.engine !== 'chromium' && 'Chromium alone can map a name to the loopback';

describe('the site on a plain static server', { skip: onlyChromium }, () => {
  let server;
  before(async () => { server = await plainServer(); });
  after(() => server.stop());

  for (const h of hosts) {
    it(`plays from the title into story1 and keeps its saves across a reload (${h.name})`, async () => {
      const browser = await t.launch({ args: h.args });
      const label = `host-${h.host}`;
      try {
        const page = await t.openPage(browser, { url: `http://${h.host}:${server.port}/` }, { query: '?log=scenes' });
        const context = await page.evaluate(() => ({ isolated: self.crossOriginIsolated, secure: self.isSecureContext,
                                                     shared: typeof SharedArrayBuffer !== 'undefined' }));
        assert.deepEqual(context, { isolated: false, secure: h.secure, shared: false },
                         'the page is neither isolated nor given shared memory');
        await t.playToStory1(page, label);
        await t.sleep(1500);
        await t.shot(page, `${label}-2-story1`);

        const synced = page.evaluate(() => new Promise((r) => { Module.onSaved = r; }));
        await page.evaluate(() => Module.ccall('skyrun_commit_saves', 'number', ['string'],
                                               ['{"lv1s1":true,"owm2":true}']));
        assert.equal(await synced, true, 'the sync to IndexedDB went through');
        const saved = (await state(page)).saves;
        assert.equal(saved['lv1s1/lv1s1'], true, `the committed key is held: ${JSON.stringify(saved)}`);
        page.lines.length = 0;
        await page.reload();
        await t.waitForScene(page, 'titlescreen');
        assert.deepEqual((await state(page)).saves, saved, 'the reload read every key back');
        assert.deepEqual(page.lines.filter((l) => /^pageerror|Aborted|RuntimeError/.test(l)), []);
      } finally {
        await browser.close();
      }
    });
  }
});

// Every file is checked by its SHA-256 on every host: where the page is no secure context the
// browser gives it no crypto.subtle, and the loader hashes by itself.
describe('a damaged file on any host', { skip: onlyChromium }, () => {
  let folder, server;
  before(async () => {
    // The title's packs each with one byte changed, their size kept, sent as they are.
    folder = fs.mkdtempSync(path.join(os.tmpdir(), 'skyrun-damaged-'));
    fs.cpSync(t.site, folder, { recursive: true });
    const site = JSON.parse(fs.readFileSync(path.join(folder, 'site.json'), 'utf8'));
    for (const pack of Object.values(site.groups[0].packs)) {
      const file = path.join(folder, pack.url);
      const bytes = fs.readFileSync(file);
      bytes[bytes.length >> 1] ^= 0x20;
      fs.writeFileSync(file, bytes);
      for (const ext of ['.br', '.gz']) fs.rmSync(file + ext, { force: true });
    }
    server = await t.startServer({ folder });
  });
  after(() => {
    server.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  });

  for (const h of hosts) {
    it(`is refused by name (${h.name})`, async () => {
      const browser = await t.launch({ args: h.args });
      try {
        const url = new URL(server.url);
        url.hostname = h.host;
        const page = await t.openPage(browser, { url: url.href }, { query: '?log=scenes' });
        assert.equal(await page.evaluate(() => !!(self.crypto && crypto.subtle)), h.secure, 'the browser hashes only in a secure context');
        await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 60000 });
        const said = await page.$eval('#message', (e) => e.textContent);
        assert.match(said, /the title screen's pictures and sounds \(packs\/title-[^)]*\): it arrived damaged/);
        assert.equal(page.lines.some((l) => /^scene /.test(l)), false, 'the game did not start on it');
      } finally {
        await browser.close();
      }
    });
  }
});
