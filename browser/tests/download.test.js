// The site as a phone on a slow or absent network meets it: compressed answers, the title
// after a few MB, scenes that wait in their transit for their files, offline play after one
// visit, a new version taken at the next start, lost or damaged files named, the manifest.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const t = require('./lib');

const site = () => JSON.parse(fs.readFileSync(path.join(t.site, 'site.json'), 'utf8'));
const state = async (page) => JSON.parse(await page.evaluate(() => Module.ccall('skyrun_state', 'string', [], [])));

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', reject);
  });
}

function decoded(res) {
  const enc = res.headers['content-encoding'];
  if (enc === 'br') return zlib.brotliDecompressSync(res.body);
  if (enc === 'gzip') return zlib.gunzipSync(res.body);
  return res.body;
}

// Every byte the page received over the network (what a phone pays for), until `until`.
async function countBytes(page) {
  const cdp = await page.createCDPSession();
  const counter = { bytes: 0, cdp };
  cdp.on('Network.loadingFinished', (e) => { counter.bytes += e.encodedDataLength; });
  await cdp.send('Network.enable');
  return counter;
}

// From the title to the opening story by touch: Play taken, the story on its way.
async function titleToStory(page) {
  await t.waitForScene(page, 'titlescreen', 120000);
  await t.takePlay(page);
}

// Holds every request whose URL matches `pattern` until release() (the page bypasses the
// offline worker, so each request is the page's own).
async function holdRequests(page, pattern) {
  const held = [];
  let released = false;
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  page.on('request', (req) => {
    if (!released && pattern.test(req.url())) held.push(req);
    else req.continue();
  });
  return { held, release: () => { released = true; held.splice(0).forEach((r) => r.continue()); } };
}

// The site's server and a browser for the tests of one describe block, as at.server and
// at.browser.
function serverAndBrowser() {
  const at = {};
  before(async () => {
    at.server = await t.startServer();
    at.browser = await t.launch();
  });
  after(async () => {
    await at.browser.close();
    at.server.stop();
  });
  return at;
}

// What a document names: its tilesets and their images, and the images of its image layers,
// as paths under the assets folder.
function namedBy(doc) {
  const assets = path.join(t.root, 'assets');
  const read = (rel) => JSON.parse(fs.readFileSync(path.join(assets, rel), 'utf8'));
  const at = (from, rel) => path.posix.normalize(path.posix.join(path.posix.dirname(from), rel));
  const file = `documents/${doc}.tmj`, map = read(file), out = new Set();
  const images = (from, set) => {
    if (set.image) out.add(at(from, set.image));
    for (const tile of set.tiles || []) if (tile.image) out.add(at(from, tile.image));
  };
  for (const ts of map.tilesets || []) {
    if (!ts.source) { images(file, ts); continue; }
    const rel = at(file, ts.source);
    out.add(rel);
    images(rel, read(rel));
  }
  for (const layer of map.layers || []) if (layer.image) out.add(at(file, layer.image));
  return out;
}

describe('the packs', { skip: t.engine !== 'chromium' && 'the same site for every engine: looked at once' }, () => {
  it("give each scene every file its document names among its own packs, and hold no file twice", () => {
    const s = site(), where = {};
    for (const g of s.groups) {
      for (const p of Object.values(g.packs)) {
        for (const [f] of p.files) {
          assert.ok(!where[f] || where[f] === g.name, `${f} is in ${where[f]} and in ${g.name}`);
          where[f] = g.name;
        }
      }
    }
    for (const [doc, needs] of Object.entries(s.needs)) {
      assert.ok(needs.includes(where[`documents/${doc}.tmj`]), `${doc} needs its document`);
      for (const f of namedBy(doc)) assert.ok(needs.includes(where[f]), `${doc} names ${f}, in ${where[f]}, not among ${needs.join(' ')}`);
    }
    // A level needs no story's nor the map's own pack.
    const own = new Set(s.groups.map((g) => g.name).filter((n) => n === 'owmap' || /^story/.test(n)));
    assert.deepEqual(s.needs.urb1.filter((n) => own.has(n)), [], "urb1 waits for no story's or map's pack");
  });
});

describe('the site on the wire', () => {
  let server;
  before(async () => { server = await t.startServer(); });
  after(() => server.stop());

  it('sends the precompressed copy the browser takes, with its type and caching', async () => {
    const s = site();
    const cases = [
      { file: s.wasm.url, accept: 'gzip, deflate, br', encoding: 'br', type: 'application/wasm', kept: true },
      { file: s.wasm.url, accept: 'gzip', encoding: 'gzip', type: 'application/wasm', kept: true },
      { file: s.wasm.url, accept: 'br;q=0, gzip', encoding: 'gzip', type: 'application/wasm', kept: true },
      { file: s.wasm.url, accept: '', encoding: undefined, type: 'application/wasm', kept: true },
      { file: s.groups[0].packs[Object.keys(s.groups[0].packs)[0]].url, accept: 'br', encoding: 'br',
        type: 'application/octet-stream', kept: true },
      { file: 'site.json', accept: 'gzip', encoding: 'gzip', type: 'application/json', kept: false },
      { file: 'index.html', accept: 'br, gzip', encoding: 'br', type: 'text/html', kept: false },
    ];
    for (const c of cases) {
      const res = await get(server.url + c.file, { 'Accept-Encoding': c.accept });
      const what = `${c.file} for "${c.accept}"`;
      assert.equal(res.status, 200, what);
      assert.equal(res.headers['content-encoding'], c.encoding, what);
      assert.match(res.headers['content-type'], new RegExp('^' + c.type), what);
      assert.match(res.headers.vary || '', /Accept-Encoding/, what);
      assert.match(res.headers['cache-control'], c.kept ? /immutable/ : /no-cache/, what);
      assert.ok(decoded(res).equals(fs.readFileSync(path.join(t.site, c.file))), `${what}: the same bytes once decoded`);
    }
  });

  it('answers a copy the browser holds with 304', async () => {
    const first = await get(server.url + 'index.html', { 'Accept-Encoding': 'gzip' });
    const again = await get(server.url + 'index.html', { 'Accept-Encoding': 'gzip', 'If-None-Match': first.headers.etag });
    assert.equal(again.status, 304);
  });
});

// Counting bytes on the wire, holding a request back and going offline are the DevTools
// protocol's, which only Chromium's automation has.
const onlyChromium = t.engine !== 'chromium' && 'only Chromium\'s automation counts, holds and cuts the network';

describe('the page on a phone', { skip: onlyChromium }, () => {
  const at = serverAndBrowser();

  // A 2400x1080 phone takes the -hd images, a 960x540 one the plain ones.
  const small = { width: 960, height: 540, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };
  for (const [name, screen, density] of [['2400x1080 phone', t.screens.phone, 'hd'], ['960x540 phone', small, 'sd']]) {
    it(`reaches the title on a ${name} within 3 MB, fetching only its density`, async () => {
      const ctx = await at.browser.createBrowserContext();
      const page = await ctx.newPage();
      await page.setViewport(screen);
      await page.setBypassServiceWorker(true);  // else the worker fetches out of the count's sight
      const counter = await countBytes(page);
      const packs = [];
      page.on('request', (r) => { if (/\/packs\//.test(r.url())) packs.push(r.url()); });
      const lines = [];
      const title = new Promise((resolve) => page.on('console', (m) => {
        lines.push(m.text());
        if (m.text() === 'scene titlescreen') resolve();
      }));
      await page.goto(at.server.url + 'index.html?log=scenes');
      await title;
      assert.ok(counter.bytes <= 3 * 1048576, `${(counter.bytes / 1048576).toFixed(2)} MB before the title`);
      await t.sleep(3000);
      const other = density === 'hd' ? '-sd.' : '-hd.';
      assert.deepEqual(packs.filter((u) => u.includes(other)), [], `a ${name} fetches no ${other} pack`);
      assert.ok(packs.some((u) => u.includes(`-${density}.`)), `a ${name} fetches ${density} packs`);
      await ctx.close();
    });
  }

  it("counts the bytes on the wire in the loading bar, and names the title's pack while it waits for it", async () => {
    const s = site(), pack = s.groups[0].packs.hd;
    const encodings = {};
    const page = await t.openPage(await at.browser.createBrowserContext(), at.server, {
      query: '?log=scenes',
      setup: async (p) => {
        p.hold = await holdRequests(p, new RegExp(pack.url.replace(/\./g, '\\.')));
        p.on('response', (r) => { encodings[new URL(r.url()).pathname.slice(1)] = r.headers()['content-encoding']; });
      },
    });
    await page.waitForFunction(() => /title screen/.test(document.getElementById('status').textContent), { timeout: 60000 });
    const enc = encodings[s.wasm.url];
    assert.ok(enc && s.wasm.encoded[enc], `the code came compressed (${enc})`);
    const mb = (n) => (n / 1048576).toFixed(1) + ' MB';
    const code = s.wasm.encoded[enc] + s.script.encoded[enc];
    const wire = code + pack.encoded[enc], decoded = s.wasm.bytes + s.script.bytes + pack.bytes;
    assert.notEqual(mb(wire), mb(decoded), 'the sizes on the wire and decoded tell apart');
    const text = await page.$eval('#status', (e) => e.textContent);
    assert.equal(text, `Loading the title screen's pictures and sounds… ${mb(code)} of ${mb(wire)}`);
    const width = await page.$eval('#progress', (e) => parseFloat(e.style.width));
    assert.ok(width < 100, `the bar stands at ${width}% while it waits`);
    await t.shot(page, 'download-loading-bar');
    page.hold.release();
    await t.waitForScene(page, 'titlescreen', 120000);
    await page.close();
  });

  // The opening story follows the title without a transit: the title waits for it itself,
  // and for the first level's files but its own pack, since a player may skip the story at
  // once. The line names what it waits for and what is still to come of the packs held, as
  // sent compressed.
  const story = 'the pictures and sounds of the opening story and of level urb1';
  const waits = [
    { scene: 'story1', waitsIn: 'titlescreen', what: story, play: titleToStory },
    { scene: 'story1', held: 'shared-urb1', waitsIn: 'titlescreen', what: story, play: titleToStory },
    { scene: 'urb1', waitsIn: 'story1return', what: 'the pictures and sounds of level urb1', play: async (page) => {
      await titleToStory(page);
      await t.waitForScene(page, 'story1', 60000);
      await t.skipStory(page);
    } },
  ];
  const kB = (n) => Math.max(1, Math.round(n / 1024)) + ' kB';
  for (const w of waits) {
    it(`lets ${w.scene}, ${w.held || 'its'} files not come, wait in ${w.waitsIn} saying for what, then enters it`, async () => {
      const packs = Object.values(site().groups.find((g) => g.name === (w.held || w.scene)).packs);
      const page = await t.openPage(await at.browser.createBrowserContext(), at.server, {
        query: '?log=scenes',
        setup: async (p) => { p.hold = await holdRequests(p, new RegExp(packs.map((x) => x.url.replace(/\./g, '\\.')).join('|'))); },
      });
      await w.play(page);
      await t.waitForLine(page, new RegExp(`^waiting for ${w.scene}$`), 60000);
      await t.sleep(3000);
      assert.equal((await state(page)).scene, w.waitsIn, `${w.scene} waits in ${w.waitsIn}`);
      const pack = packs.find((x) => x.url.includes('-hd.')) || packs[0];
      const want = `Waiting for the network: ${w.what}, 0 kB of ${kB(pack.encoded.br)}`;
      const line = () => page.$eval('#waiting', (e) => (e.hidden ? '' : e.textContent));
      if (w.waitsIn === 'titlescreen') {
        // The title waits for several groups (the story's and the first level's shared ones):
        // what is still to come beside the pack held depends on the machine's pace, so the
        // words are checked, and that the total holds at least the pack held.
        const got = await line();
        assert.ok(got.startsWith(`Waiting for the network: ${w.what}, `), got);
        const total = / of ([\d.]+) (kB|MB)$/.exec(got);
        const totalKB = total ? Number(total[1]) * (total[2] === 'MB' ? 1024 : 1) : 0;
        assert.ok(totalKB >= Number(kB(pack.encoded.br).split(' ')[0]), got);
      } else {
        // Once the scene's other packs are in, the one held back is all it waits for.
        await t.eventually(async () => (await line()) === want, 'the waiting line', 60000).catch(() => {});
        assert.equal(await line(), want);
      }
      await t.shot(page, `download-waiting-${w.held || w.scene}`);
      page.hold.release();
      await t.waitForScene(page, w.scene, 30000);
      assert.equal(await page.$eval('#waiting', (e) => e.hidden), true, 'the waiting line goes once the files are in');
      await page.close();
    });
  }

  it("enters the first level from the opening story with every pack it does not need held back", async () => {
    const s = site(), wanted = new Set(s.needs.story1.concat(s.needs.urb1));
    const others = s.groups.filter((g) => !wanted.has(g.name)).flatMap((g) => Object.values(g.packs).map((p) => p.url));
    const page = await t.openPage(await at.browser.createBrowserContext(), at.server, {
      query: '?log=scenes',
      setup: async (p) => { p.hold = await holdRequests(p, new RegExp(others.map((u) => u.replace(/\./g, '\\.')).join('|'))); },
    });
    await titleToStory(page);
    await t.waitForScene(page, 'story1', 60000);
    await t.skipStory(page);
    await t.waitForScene(page, 'urb1', 60000);
    await t.waitForState(page, (st) => st.phase === 'phasePlaying', 'urb1 playing', 60000);
    assert.ok(page.hold.held.length > 0, 'the other packs were asked for and held');
    assert.deepEqual((await t.readLines(page)).filter((l) => /not found|unreadable|did not load/i.test(l)), [],
                     "urb1 finds every file it loads in its own packs");
    page.hold.release();
    await page.close();
  });

  // (The code's and the title's files missing or cut short: bad-input.test.js.)
  it('names a background pack the host lost while its transit waits, and goes on when it comes', async () => {
    const s = site();
    // A background pack the host lost: the transit waits, the line names it, and the game
    // goes on once the host has it again.
    const story = Object.values(s.groups.find((g) => g.name === 'story1').packs).map((p) => p.url);
    let lost = true;
    const page = await t.openPage(await at.browser.createBrowserContext(), at.server, {
      query: '?log=scenes',
      setup: async (p) => {
        await p.setBypassServiceWorker(true);
        await p.setRequestInterception(true);
        p.on('request', (req) => {
          if (lost && story.some((u) => req.url().endsWith(u)))
            req.respond({ status: 404, body: 'gone', headers: { 'Cross-Origin-Resource-Policy': 'same-origin' } });
          else req.continue();
        });
      },
    });
    await titleToStory(page);
    await page.waitForFunction(() => /no longer has it/.test((document.getElementById('waiting') || {}).textContent),
                               { timeout: 30000 });
    assert.match(await page.$eval('#waiting', (e) => e.textContent), /the opening story's pictures and sounds \(packs\/story1-/);
    lost = false;
    await t.waitForScene(page, 'story1', 30000);
    await page.close();
  });
});

describe('the site kept offline', { skip: onlyChromium }, () => {
  let folder, server, browser;
  before(async () => {
    folder = fs.mkdtempSync(path.join(os.tmpdir(), 'skyrun-site-'));
    fs.cpSync(t.site, folder, { recursive: true });
    server = await t.startServer({ folder });
    browser = await t.launch();
  });
  after(async () => {
    await browser.close();
    server.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  });

  // One visit that lasts until every pack is kept.
  async function visit() {
    const page = await t.openPage(browser, server, { query: '?log=scenes' });
    await t.waitForScene(page, 'titlescreen', 120000);
    await page.waitForFunction(() => SkyrunLoader.pending() === 0, { timeout: 180000, polling: 500 });
    return page;
  }

  it('plays after one visit with no host at all', async () => {
    const first = await visit();
    await first.close();
    server.stop();
    try {
      const page = await t.openPage(browser, server, { query: '?log=scenes', setup: (p) => p.setOfflineMode(true) });
      await titleToStory(page);
      await t.waitForScene(page, 'story1', 30000);
      await t.shot(page, 'download-offline-story1');
      await page.close();
    } finally {
      server = await t.startServer({ folder });
    }
  });

  it('takes a new version at the next start and keeps the saves', async () => {
    // The server came back on another port: another origin, so this visit starts afresh.
    const first = await visit();
    const synced = first.evaluate(() => new Promise((r) => { Module.onSaved = r; }));
    await first.evaluate(() => Module.ccall('skyrun_commit_saves', 'number', ['string'], ['{"lv1s1":true,"owm2":true}']));
    assert.equal(await synced, true, 'the sync to IndexedDB went through');
    const before = await state(first);
    assert.ok(Object.keys(before.saves).some((k) => k.endsWith('/lv1s1')), 'the save is there to keep');
    await first.close();

    // A new version: its list under its own name, and index.html naming it.
    const version = 'abcdef0123456789', next = JSON.parse(fs.readFileSync(path.join(folder, 'site.json'), 'utf8'));
    next.version = version;
    fs.writeFileSync(path.join(folder, `site.${version}.json`), JSON.stringify(next));
    const index = path.join(folder, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace(/(name="skyrun-version" content=")[0-9a-f]+/, `$1${version}`));
    for (const ext of ['.gz', '.br']) fs.rmSync(index + ext, { force: true });

    const page = await t.openPage(browser, server, { query: '?log=scenes' });
    await t.waitForLine(page, new RegExp(`^site version ${version}$`), 60000);
    await t.waitForScene(page, 'titlescreen', 120000);
    const after = await state(page);
    for (const [k, v] of Object.entries(before.saves)) assert.equal(after.saves[k], v, `the save ${k} is kept`);
    await page.close();
  });
});

describe('the app manifest', { skip: onlyChromium }, () => {
  const at = serverAndBrowser();

  it('installs: its fields, its icons at their sizes, the home-screen tags', async () => {
    const page = await t.openPage(at.browser, at.server);
    const cdp = await page.createCDPSession();
    const got = await cdp.send('Page.getAppManifest');
    assert.deepEqual(got.errors, [], 'the browser reads the manifest without errors');
    const m = JSON.parse(got.data);
    assert.equal(m.name, 'skyrun');
    assert.ok(m.short_name);
    assert.equal(m.display, 'fullscreen');
    assert.match(m.orientation, /^landscape/);
    assert.match(m.theme_color, /^#[0-9a-f]{6}$/i);
    assert.match(m.background_color, /^#[0-9a-f]{6}$/i);
    assert.ok(m.icons.some((i) => i.purpose === 'maskable'), 'one icon is maskable');
    for (const size of ['192x192', '512x512']) assert.ok(m.icons.some((i) => i.sizes === size), `an icon at ${size}`);
    const icons = m.icons.map((i) => ({ src: i.src, size: i.sizes }))
      .concat([{ src: await page.$eval('link[rel=apple-touch-icon]', (e) => e.getAttribute('href')), size: '180x180' }]);
    for (const icon of icons) {
      const size = await page.evaluate(async (src) => {
        const img = new Image();
        img.src = src;
        await img.decode();
        return `${img.naturalWidth}x${img.naturalHeight}`;
      }, icon.src);
      assert.equal(size, icon.size, icon.src);
    }
    assert.equal(await page.$eval('meta[name=apple-mobile-web-app-capable]', (e) => e.content), 'yes');
    assert.ok(await page.$eval('meta[name=apple-mobile-web-app-status-bar-style]', (e) => e.content));
    await page.close();
  });
});

// A page opened at one density and turned to the other fetches the other's packs and draws
// its next scene with them, nothing failing on the way: the plain screen is 960x540 (1136x640
// already takes the -hd images), the -hd one 2400x1080. WebKit keeps the pixel ratio it started
// with, so its 2400x1080 is a window that large at 1x; the others use the phone's 1200x540 at 2x.
describe(`a screen turned to the other density (${t.engine})`, () => {
  let server;
  before(async () => { server = await t.startServer(); });
  after(() => server.stop());
  const plain = { width: 960, height: 540, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };
  const hd = t.engine === 'webkit' ? { ...t.screens.phone, width: 2400, height: 1080, deviceScaleFactor: 1 }
                                   : t.screens.phone;
  // The packs the page has fetched whole, as its resource timing lists them.
  const fetched = (page) => page.evaluate(() => performance.getEntriesByType('resource')
    .map((e) => new URL(e.name).pathname.slice(1)).filter((u) => u.startsWith('packs/')));
  const images = async (page) => (await t.state(page)).images;
  const failures = async (page) => (await t.readLines(page))
    .filter((l) => /^pageerror|image (not found|unreadable|refused)|loader: /.test(l));

  const cases = [
    { from: plain, to: hd, was: 'sd', now: 'hd', name: '960x540 to 2400x1080' },
    // The -hd pack's plain names are empty stand-ins: the turned title draws its -hd files shrunk.
    { from: hd, to: plain, was: 'hd', now: 'sd', name: '2400x1080 to 960x540' },
  ];
  for (const c of cases) {
    it(`fetches the ${c.now} packs after a turn from ${c.name} and draws the next scene with them`, async () => {
      // A browser of its own: another's offline cache would answer the packs out of sight.
      const browser = await t.launch();
      try {
        const page = await t.openPage(browser, server, { screen: c.from, query: '?log=scenes' });
        await t.waitForScene(page, 'titlescreen', 120000);
        await t.sleep(1000);
        const s = site();
        const pack = (name) => { const g = s.groups.find((x) => x.name === name); return (g.packs[c.now] || g.packs.any).url; };
        assert.deepEqual((await fetched(page)).filter((u) => u.includes(`-${c.now}.`)), [], `no ${c.now} pack before the turn`);
        const before = await images(page);
        // (An -hd screen draws the plain file of an image that has no -hd one.)
        assert.ok(c.was === 'hd' ? before.hd > 0 : before.plain > 0 && before.hd === 0,
                  `the title draws ${c.was} images: ${JSON.stringify(before)}`);

        await t.resize(page, c.to);
        await t.sleep(1000);
        await t.shot(page, `density-${c.was}-to-${c.now}-title`);
        assert.deepEqual(await failures(page), [], 'the turned title draws every image');
        const turned = await images(page);
        const want = s.needs.story1.map(pack);
        const end = Date.now() + 120000;
        for (let got = []; !want.every((u) => got.includes(u)); got = await fetched(page)) {
          if (Date.now() > end) throw new Error(`the packs ${want.join(', ')} did not come; fetched: ${got.join(', ')}`);
          await t.sleep(250);
        }
        await t.sleep(1000);  // checked and written out after the fetch ends

        await t.takePlay(page);
        await t.waitForScene(page, 'story1');
        await t.sleep(2000);
        await t.shot(page, `density-${c.was}-to-${c.now}-story1`);
        const after = await images(page);
        // Turned to plain, only the images the title drew before the plain pack came (kept
        // while in use) stay their -hd files shrunk.
        assert.ok(c.now === 'hd' ? after.hd > 0 : after.plain > 0 && after.hd <= turned.hd,
                  `story1 draws ${c.now} images after the turn: ${JSON.stringify(after)}, the turned title ${JSON.stringify(turned)}`);
        assert.deepEqual(await failures(page), [], 'nothing failed');
      } finally {
        await browser.close();
      }
    });
  }
});

// A connection lost in the middle of a file (a phone changing networks): the file is named in a
// player's words, before the title on the loading screen and after it in the waiting line,
// and fetched again until it comes whole.
describe(`a file cut short in the middle (${t.engine})`, () => {
  let server, cutting;
  let cutNow = () => false;
  before(async () => {
    server = await t.startServer();
    cutting = await t.cuttingServer(server, (p) => cutNow(p));
  });
  after(() => {
    cutting.stop();
    server.stop();
  });
  const urls = (name) => (name === 'code' ? [site().wasm.url] : Object.values(site().groups.find((g) => g.name === name).packs).map((p) => p.url));
  const shownText = (page, id) => page.evaluate((i) => { const e = document.getElementById(i); return e && !e.hidden ? e.textContent : ''; }, id);

  const cases = [
    { group: 'code', line: 'status', names: /the game's code \(skyrun\.[0-9a-f]+\.wasm\)/, then: 'titlescreen' },
    { group: 'title', line: 'status', names: /the title screen's pictures and sounds \(packs\/title-/, then: 'titlescreen' },
    { group: 'story1', line: 'waiting', names: /the opening story's pictures and sounds \(packs\/story1-/, then: 'story1',
      play: (page) => t.takePlay(page) },
  ];
  for (const c of cases) {
    it(`names ${c.group === 'code' ? "the game's code" : `the ${c.group} pack`} in the ${c.line} line and fetches it again`, async () => {
      const browser = await t.launch();
      const wanted = urls(c.group);
      cutNow = (p) => wanted.includes(p);
      try {
        const page = await t.openPage(browser, cutting, { query: '?log=scenes' });
        if (c.play) {
          await t.waitForScene(page, 'titlescreen', 120000);
          await c.play(page);
        }
        const said = await t.eventually(async () => {
          const text = await shownText(page, c.line);
          return /connection was lost in the middle of it/.test(text) && text;
        }, `the ${c.line} line naming the broken file`, 120000);
        assert.match(said, c.names);
        assert.doesNotMatch(said, /network error|NetworkError|TypeError|Load failed/i, 'in a player\'s words');
        await t.shot(page, `cut-short-${c.group}`);
        cutNow = () => false;
        await t.waitForScene(page, c.then, 120000);
        assert.ok(cutting.cuts.some((p) => wanted.includes(p)), 'the file was cut short');
      } finally {
        cutNow = () => false;
        await browser.close();
      }
    });
  }
});
