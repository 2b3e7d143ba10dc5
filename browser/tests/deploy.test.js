// A host that deploys a new version while players have the game open: the tab opened before
// plays on with its own version's files and is offered the new one at a scene change; a page
// started while the host is slow runs one version's files, never two.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const t = require('./lib');

const siteOf = (folder, name = 'site.json') => JSON.parse(fs.readFileSync(path.join(folder, name), 'utf8'));
const packUrls = (s, group) => Object.values(s.groups.find((g) => g.name === group).packs).map((p) => p.url);
const escaped = (urls) => new RegExp(urls.map((u) => u.replace(/\./g, '\\.')).join('|'));

// The host as the browser meets it: serve.py on a copy of the site, behind a pass-through
// that holds or delays the answers whose path matches, as the test says.
async function startHost(folder) {
  const server = await t.startServer({ folder });
  let rules = [];
  const proxy = http.createServer((req, res) => {
    const pass = () => {
      const up = http.request(server.url + req.url.slice(1), { method: req.method, headers: req.headers }, (answer) => {
        res.writeHead(answer.statusCode, answer.headers);
        answer.pipe(res);
      });
      up.on('error', () => res.destroy());
      req.pipe(up);
    };
    const rule = rules.find((r) => r.test(req.url.split('?')[0]));
    if (rule) rule.then(pass);
    else pass();
  });
  await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${proxy.address().port}/`,
    // Answers to paths matching `pattern` wait until the function it returns is called.
    hold(pattern) {
      const held = [], rule = { test: (p) => pattern.test(p), then: (pass) => held.push(pass) };
      rules.push(rule);
      return () => {
        rules = rules.filter((r) => r !== rule);
        held.splice(0).forEach((pass) => pass());
      };
    },
    // Answers to paths `test(path)` takes wait `ms`.
    delay(test, ms) { rules.push({ test, then: (pass) => setTimeout(pass, ms) }); },
    stop() {
      proxy.close();
      proxy.closeAllConnections();
      server.stop();
    },
  };
}

// The site built again into the same folder, as a host deploys a new version: from a copy of
// the repository's page and assets with `changes` ({file: text appended}) made to it.
function redeploy(folder, changes) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'skyrun-root-'));
  try {
    for (const d of ['app', 'engine', 'runtime', 'levels', 'map', 'story', 'transit']) fs.symlinkSync(path.join(t.root, d), path.join(root, d));
    for (const d of ['browser/page', 'assets'])
      fs.cpSync(path.join(t.root, d), path.join(root, d), { recursive: true, preserveTimestamps: true });
    for (const [file, more] of Object.entries(changes)) fs.appendFileSync(path.join(root, file), more);
    execFileSync('python3', [path.join(t.root, 'browser/pack_site.py'), folder, '--root', root], { stdio: 'inherit' });
  } finally {
    fs.rmSync(root, { recursive: true, force: true });
  }
  return siteOf(folder);
}

// A fresh copy of the built site that a test may deploy over.
function siteFolder() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'skyrun-site-'));
  fs.cpSync(t.site, folder, { recursive: true, preserveTimestamps: true });
  return folder;
}

const pageVersion = (page) => page.evaluate(() => {
  const meta = document.querySelector('meta[name="skyrun-version"]');
  return meta ? meta.content : null;
}).catch(() => null);

describe('a folder deployed over again', { skip: t.engine !== 'chromium' && 'the same build for every engine: looked at once' }, () => {
  it("keeps the version before's files and removes older ones", () => {
    const folder = siteFolder();
    try {
      // Each version's urb1 pack, its page.js and its list are its own.
      const own = (s) => packUrls(s, 'urb1').concat([s.shell['page.js'], `site.${s.version}.json`]);
      const versions = [siteOf(folder)];
      for (const n of [2, 3]) versions.push(redeploy(folder, { 'assets/documents/urb1.tmj': ' '.repeat(n), 'browser/page/page.js': `\n// version ${n}\n` }));
      const [first, second, third] = versions.map(own);
      for (const f of second.concat(third)) assert.ok(fs.existsSync(path.join(folder, f)), `${f} is kept`);
      for (const f of first) {
        for (const ext of ['', '.gz', '.br']) assert.ok(!fs.existsSync(path.join(folder, f + ext)), `${f + ext} is gone`);
      }
      // What every version shares stays.
      for (const f of packUrls(versions[0], 'title')) assert.ok(fs.existsSync(path.join(folder, f)), `${f} is kept`);
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });
});

describe(`a deploy while the game is open (${t.engine})`, () => {
  let folder, host, browser;
  before(async () => {
    folder = siteFolder();
    host = await startHost(folder);
    browser = await t.launch();
  });
  after(async () => {
    await browser.close();
    host.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  });

  it('lets a tab opened before it enter a level whose pack it had not fetched, then offers the reload', async () => {
    const v1 = siteOf(folder);
    const release = host.hold(escaped(packUrls(v1, 'urb1')));
    const page = await t.openPage(browser, host, { query: '?log=scenes' });
    await t.waitForScene(page, 'titlescreen', 120000);

    const v2 = redeploy(folder, { 'assets/documents/urb1.tmj': ' ', 'browser/page/page.js': '\n// the next version\n' });
    assert.notEqual(v2.version, v1.version, 'a new version');
    assert.notDeepEqual(packUrls(v2, 'urb1'), packUrls(v1, 'urb1'), "urb1's pack has a new name");
    for (const u of packUrls(v1, 'urb1')) assert.ok(fs.existsSync(path.join(folder, u)), `the host keeps ${u}`);

    await t.takePlay(page);
    await t.waitForScene(page, 'story1', 120000);
    await t.skipStory(page);
    await t.waitForLine(page, /^waiting for urb1$/, 60000);
    release();
    await t.waitForScene(page, 'urb1', 60000);
    assert.equal(await pageVersion(page), v1.version, 'the tab plays on with its own version');
    await t.eventually(() => page.evaluate(() => !document.getElementById('update').hidden), 'the reload offered', 60000);
    assert.match(await page.evaluate(() => document.getElementById('update').textContent), /new version of the game is ready/);
    await t.shot(page, 'deploy-offer');
    await page.evaluate(() => document.getElementById('update-reload').click());
    await t.eventually(async () => (await pageVersion(page)) === v2.version, 'the page reloaded on the new version', 60000);
    await page.close();
  });
});

// A page that starts while the host is late: the offline worker's kept copy stands in for what
// the host has not answered within 4 s. Whatever it takes, the page's scripts, style and file
// list are those its index.html names.
// WebKit's automation gives each page a browser of its own with nothing kept: no visit before.
const noVisitBefore = t.engine === 'webkit' && "WebKit's automated pages keep nothing from a visit before";
describe(`a slow host right after a deploy (${t.engine})`, { skip: noVisitBefore }, () => {
  const plain = (p) => /^\/(index\.html)?$/.test(p);
  const cases = [
    // index.html kept from the visit before stands in: the old version, whole.
    { name: 'every plain file late', late: (p) => !/\.[0-9a-f]{16}\./.test(p), runs: 'old' },
    // The new index.html in time, its scripts late: the new version, whole, once they come.
    { name: 'all but index.html late', late: (p) => !plain(p), runs: 'new' },
  ];
  for (const c of cases) {
    it(`runs one version's files: ${c.name}`, async (ctx) => {
      const folder = siteFolder();
      const host = await startHost(folder);
      const browser = await t.launch();
      try {
        const first = await t.openPage(browser, host, { query: '?log=scenes' });
        await t.waitForScene(first, 'titlescreen', 120000);
        const kept = await t.eventually(() => first.evaluate(() => (navigator.serviceWorker && navigator.serviceWorker.controller ? 'kept'
          : !navigator.serviceWorker ? 'none' : false)), 'the offline worker in charge', 60000).catch(() => 'none');
        if (kept === 'none') return ctx.skip('this browser runs no offline worker here');
        await first.evaluate(() => new Promise((resolve) => {
          const wait = () => (SkyrunLoader.pending() === 0 ? resolve() : setTimeout(wait, 250));
          wait();
        }));
        await first.close();

        const old = siteOf(folder).version;
        const fresh = redeploy(folder, { 'browser/page/page.js': '\n// the next version\n', 'browser/page/loader.js': '\n// the next version\n' });
        host.delay((p) => c.late(p), 6000);
        const page = await t.openPage(browser, host, { query: '?log=scenes' });
        await t.waitForScene(page, 'titlescreen', 120000);
        const version = await pageVersion(page);
        assert.equal(version, c.runs === 'old' ? old : fresh.version, `the ${c.runs} version runs`);
        const shell = siteOf(folder, `site.${version}.json`).shell;
        // (The game's code runs from the checked bytes, a blob: address.)
        const ran = await page.evaluate(() => {
          const local = (u) => new URL(u).pathname.slice(1);
          return {
            scripts: Array.from(document.scripts).map((s) => s.src).filter((u) => u && !u.startsWith('blob:')).map(local),
            style: local(document.querySelector('link[rel=stylesheet]').href),
            lists: performance.getEntriesByType('resource').map((e) => local(e.name)).filter((u) => /^site\.[0-9a-f]{16}\.json$/.test(u)),
          };
        });
        assert.deepEqual(ran, { scripts: ['tabs.js', 'loader.js', 'page.js'].map((n) => shell[n]), style: shell['page.css'],
                                lists: [`site.${version}.json`] }, `the page of version ${version} runs its own files`);
        await page.close();
      } finally {
        await browser.close();
        host.stop();
        fs.rmSync(folder, { recursive: true, force: true });
      }
    });
  }
});
