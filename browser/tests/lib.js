// What the browser tests share: the site's server, a fresh browser per test on the engine that
// WEB_ENGINE names (chromium, firefox or webkit), a page of the game whose console lines are
// kept, touches (or the pointer where an engine's automation has none), a hidden tab, and
// screenshots into build/web/shots/ENGINE.
//   chromium  Debian's chromium, headless, through puppeteer (DevTools protocol)
//   firefox   firefox-esr through puppeteer (WebDriver BiDi), on an Xvfb display of our own
//   webkit    WebKitGTK's MiniBrowser through WebKitWebDriver (W3C WebDriver), on that display
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '../..');
const site = process.env.WEB_SITE || path.join(root, 'build/web/site');
const engine = process.env.WEB_ENGINE || 'chromium';
const engineNames = ['chromium', 'firefox', 'webkit'];
if (!engineNames.includes(engine)) throw new Error(`WEB_ENGINE=${engine}: one of ${engineNames.join(', ')}`);
const shots = process.env.WEB_SHOTS || path.join(root, 'build/web/shots', engine);
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const firefox = process.env.FIREFOX || '/usr/bin/firefox-esr';
const miniBrowser = process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// Only Chromium's automation sends touches; elsewhere one finger is the left mouse button,
// which the game takes as a touch.
const hasTouch = engine === 'chromium';
// Why openPage's `setup` (a page prepared before it loads) cannot run here, or false: for a
// test's { skip }.
const cannotPrepare = engine === 'webkit' && 'WebKit through WebDriver cannot prepare a page before it loads';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The display and the drivers end with the process, also when it is stopped.
const children = new Set();
process.on('exit', () => children.forEach((c) => c.kill()));
for (const sig of ['SIGINT', 'SIGTERM']) process.once(sig, () => process.exit(128 + os.constants.signals[sig]));

// The site (or another folder of one) and the repository's scenarios on a free port;
// resolves to its address.
function startServer({ folder = site } = {}) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'browser/serve.py'), folder, '--port', '0', '--scenarios',
                                     path.join(root, 'tests/scenarios')],
                         { env: { ...process.env, WEB_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) resolve({ url: `http://127.0.0.1:${m[1]}/`, stop: () => server.kill() });
    });
    server.on('exit', (code) => reject(new Error(`the site's server ended (${code})`)));
  });
}

// A server in front of `server` that breaks off in the middle of the body every answer whose
// path `cut(path)` picks while it does, as a phone changing networks: the headers, half the
// body, then the connection closed. `cuts` lists the paths so broken.
function cuttingServer(server, cut) {
  const http = require('node:http');
  const upstream = new URL(server.url);
  const cuts = [];
  return new Promise((resolve) => {
    const proxy = http.createServer((req, res) => {
      const ask = http.request({ host: upstream.hostname, port: upstream.port, path: req.url, method: req.method,
                                 headers: req.headers }, (answer) => {
        const path = new URL(req.url, upstream).pathname.slice(1);
        if (answer.statusCode !== 200 || !cut(path)) {
          res.writeHead(answer.statusCode, answer.headers);
          answer.pipe(res);
          return;
        }
        const parts = [];
        answer.on('data', (d) => parts.push(d));
        answer.on('end', () => {
          const body = Buffer.concat(parts);
          cuts.push(path);
          res.writeHead(200, answer.headers);
          res.write(body.subarray(0, body.length >> 1));
          setTimeout(() => res.socket.destroy(), 200);
        });
      });
      ask.on('error', () => res.socket.destroy());
      req.pipe(ask);
    });
    proxy.listen(0, '127.0.0.1', () => resolve({ url: `http://127.0.0.1:${proxy.address().port}/`, cuts,
                                                  stop: () => { proxy.closeAllConnections(); proxy.close(); } }));
  });
}

// One Xvfb per process, on a display number it picks itself, big enough for a portrait phone
// at pixel ratio 2; it ends with the process.
let display;
function xvfb() {
  if (display) return display;
  display = new Promise((resolve, reject) => {
    const x = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '2600x2600x24', '-nolisten', 'tcp'],
                    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    let err = '';
    x.stderr.on('data', (d) => { err += d; });
    x.stdio[3].on('data', (d) => {
      // Up, it no longer keeps the process alive.
      x.unref();
      x.stdio[3].unref();
      x.stderr.unref();
      resolve(`:${String(d).trim()}`);
    });
    x.on('error', (e) => reject(new Error(`Xvfb could not start (${e.message}): scripts/setup --web installs it`)));
    x.on('exit', (code) => reject(new Error(`Xvfb ended (${code}): ${err.trim()}`)));
    children.add(x);
  });
  return display;
}

// A fresh profile each time, so no test sees another's saves; `args` adds Chromium switches.
async function launchChromium({ args: more = [] } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'skyrun-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run', '--autoplay-policy=no-user-gesture-required',
                ...more];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: 'new', userDataDir: profile, args,
                                           protocolTimeout: 600000 });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Headless Firefox has no WebGL: it runs on the display, drawing with Mesa's software GL.
async function launchFirefox() {
  return puppeteer.launch({
    browser: 'firefox', executablePath: firefox, headless: false, protocolTimeout: 600000,
    env: { ...process.env, DISPLAY: await xvfb(), LIBGL_ALWAYS_SOFTWARE: '1' },
    extraPrefsFirefox: { 'webgl.force-enabled': true, 'media.autoplay.default': 0 },
  });
}

// ---- WebKitGTK: a small W3C WebDriver client. A WebKitWebDriver serves one session, and its
// MiniBrowser takes its pixel ratio from the environment at start, so each page gets a driver
// of its own, started when the page's screen is known.

function freePort() {
  return new Promise((resolve, reject) => {
    const srv = require('node:net').createServer();
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
    srv.on('error', reject);
  });
}

// What the driver answered with an error, or did not answer at all: the automation's fault,
// not the page's.
class WebDriverError extends Error {}
// A command the driver has not answered in this long has hung (WebKit on a loaded machine,
// seldom): it fails naming the command, where fetch would wait five minutes and say only that.
const commandTimeoutMs = 120000;

// The page's console and its frames, told by the page itself to a server of the test's (a
// fetch each 100 ms), apart from the driver: a command that hangs while the page draws on is
// the driver's failure, one that hangs while the page draws nothing is the page's. The lines
// are kept in the page from the moment the driver gets hold of it (lines printed while the
// document was still loading are not seen), each sent until the server has them.
const keepLines = (url) => `if (!window.__skyrunLines) {
  var kept = window.__skyrunLines = [], frames = 0, doc = String(Math.random()), had = 0, sending = false;
  ['log', 'info', 'warn', 'error'].forEach(function (k) {
    var was = console[k].bind(console);
    console[k] = function () { kept.push(Array.prototype.map.call(arguments, String).join(' ')); was.apply(null, arguments); };
  });
  addEventListener('error', function (e) { kept.push('pageerror: ' + e.message); });
  (function frame() { frames += 1; requestAnimationFrame(frame); })();
  setInterval(function () {
    if (sending) return;
    sending = true;
    fetch(${JSON.stringify(url)}, { method: 'POST', body: JSON.stringify({ document: doc, from: had, lines: kept.slice(had), frames: frames }) })
      .then(function (r) { return r.text(); }).then(function (n) { had = Number(n); }, function () {})
      .then(function () { sending = false; });
  }, 100);
}`;

// The server the pages tell, one per process: /PAGE-ID answered with how many of that
// document's lines it holds.
let told;
function tellServer() {
  if (told) return told;
  const pages = new Map();
  told = new Promise((resolve, reject) => {
    const server = require('node:http').createServer((req, res) => {
      let body = '';
      req.on('data', (d) => { body += d; });
      req.on('end', () => {
        const page = pages.get(req.url.slice(1));
        let had = 0;
        try {
          if (page) had = page.told(JSON.parse(body));
        } catch (e) { /* a cut-off body: sent again */ }
        res.writeHead(200, { 'Content-Type': 'text/plain', 'Access-Control-Allow-Origin': '*' });
        res.end(String(had));
      });
    });
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      server.unref();
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, pages });
    });
  });
  return told;
}

class WebKitPage {
  constructor(browser) {
    this.engine = 'webkit';
    this.browser = browser;
    this.lines = [];
    this.waiters = [];
    this.pointerDown = false;
  }

  async start(screen) {
    const scale = screen.deviceScaleFactor || 1;
    this.scale = scale;
    // A session WebKit never answered (once, on a loaded machine, until fetch gave up after
    // five minutes) is given up sooner, its driver with it, and asked of a new driver.
    for (let attempt = 1; !this.session; ++attempt) {
      await this.startDriver(scale);
      try {
        this.session = await this.newSession();
      } catch (e) {
        this.stopDriver();
        if (!e.hung || attempt >= 3) throw new WebDriverError(`WebKitWebDriver: ${e.message} ${this.driverLog}`);
      }
    }
    await this.call('POST', '/timeouts', { script: 600000, pageLoad: 120000 });
    await this.setViewport(screen);
    const tell = await tellServer();
    this.id = String(Math.random()).slice(2);
    this.tellUrl = tell.url + this.id;
    tell.pages.set(this.id, this);
    this.documents = new Set();
    this.frames = { count: 0, at: 0 };
    this.beats = [];
  }

  // What the page told: its lines from `from` on, and its frames so far. Answers how many of
  // the document's lines are here. A document left behind (a reload) is heard no more.
  told({ document, from, lines, frames }) {
    if (document !== this.document) {
      if (this.documents.has(document)) return 0;
      this.documents.add(document);
      this.document = document;
      this.read = 0;
      this.frames = { count: 0, at: 0 };
    }
    if (frames !== this.frames.count) this.frames = { count: frames, at: Date.now() };
    if (from <= this.read) {
      for (const text of lines.slice(this.read - from)) {
        this.lines.push(text);
        if (process.env.WEB_TEST_VERBOSE) console.log(`  [page] ${text}`);
        this.waiters = this.waiters.filter((w) => !w(text));
      }
      this.read = Math.max(this.read, from + lines.length);
    }
    this.beats.splice(0).forEach((r) => r());
    return this.read;
  }

  // How the page was doing since `since` (ms): whether it drew a frame, in words.
  drawing(since) {
    const f = this.frames;
    if (!f.at) return { drew: false, said: 'no frame of the page was ever told' };
    const ago = ((Date.now() - f.at) / 1000).toFixed(1);
    return { drew: f.at > since, said: `the page's last frame, its ${f.count}th, was ${ago} s ago` };
  }

  async startDriver(scale) {
    this.port = await freePort();
    const env = { ...process.env, DISPLAY: await xvfb(), GDK_SCALE: String(scale) };
    this.driver = spawn('WebKitWebDriver', [`--port=${this.port}`, '--host=127.0.0.1'],
                        { env, stdio: ['ignore', 'ignore', 'pipe'], detached: true });
    children.add(this.driver);
    this.driverLog = '';
    this.driver.stderr.on('data', (d) => { this.driverLog = (this.driverLog + d).slice(-4000); });
  }

  // The driver and the browser it started, which a browser that never answered outlives.
  stopDriver() {
    if (!this.driver) return;
    try {
      process.kill(-this.driver.pid, 'SIGKILL');
    } catch (e) {
      this.driver.kill();
    }
    children.delete(this.driver);
  }

  // Tried again while the driver is not yet listening.
  async newSession() {
    const capabilities = { alwaysMatch: { 'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] } } };
    for (let i = 0; ; ++i) {
      try {
        return (await this.send('POST', '/session', { capabilities }, false, 60000)).sessionId;
      } catch (e) {
        if (e instanceof WebDriverError || i > 100) throw e;
        await sleep(100);
      }
    }
  }

  // One command at a time: a script run during a navigation keeps WebKit's load from ending.
  call(method, what, body, inSession = true, timeoutMs) {
    const next = (this.queue || Promise.resolve()).then(() => this.send(method, what, body, inSession, timeoutMs));
    this.queue = next.catch(() => {});
    return next;
  }

  async send(method, what, body, inSession, timeoutMs) {
    const url = `http://127.0.0.1:${this.port}${inSession ? `/session/${this.session}` : ''}${what}`;
    const limit = timeoutMs || commandTimeoutMs;
    const began = Date.now();
    let answer;
    try {
      const r = await fetch(url, { method, headers: { 'content-type': 'application/json' },
                                   body: body === undefined ? undefined : JSON.stringify(body),
                                   signal: AbortSignal.timeout(limit) });
      answer = await r.json();
    } catch (e) {
      const hung = e.name === 'TimeoutError';
      // A driver not yet listening, before its session: newSession asks again.
      if (!hung && !inSession) throw e;
      if (!hung) throw new WebDriverError(`${method} ${what || '/'}: ${e.message}`);
      const why = `${method} ${what || '/'} had no answer within ${limit / 1000} s`;
      // The driver's fault only while the page is seen drawing on; else the page is stuck. An
      // async script waits for the page's own promise, which a page drawing on may never keep.
      const page = this.drawing(began);
      if (inSession && !page.drew) throw Object.assign(new Error(`${why}, and the page drew nothing meanwhile: ${page.said}`), { hung });
      if (what === '/execute/async') throw Object.assign(new Error(`${why}: the page drew on, its script did not end (${page.said})`), { hung });
      throw Object.assign(new WebDriverError(inSession ? `${why} while the page drew on (${page.said})` : why), { hung });
    }
    if (answer.value && answer.value.error) {
      // The page's own faults (its script threw or never ended, a dialog it opened) are the
      // page's failure, never a run to play again; the rest are the driver's.
      const byPage = ['javascript error', 'script timeout', 'unexpected alert open'].includes(answer.value.error);
      const said = `${what}: ${answer.value.error}: ${answer.value.message}`;
      throw byPage ? new Error(said) : new WebDriverError(said);
    }
    return answer.value;
  }

  async goto(url) {
    await this.call('POST', '/url', { url });
    await this.call('POST', '/execute/sync', { script: keepLines(this.tellUrl), args: [] });
  }

  async reload() {
    await this.readLines();
    await this.call('POST', '/refresh', {});
    await this.call('POST', '/execute/sync', { script: keepLines(this.tellUrl), args: [] });
  }

  // The lines so far, once the page has told what it had when asked (two tellings on: the
  // second was sent after the first's answer), or after 5 s.
  async readLines() {
    if (this.closed || !this.document) return this.lines;
    const beat = () => new Promise((r) => this.beats.push(r));
    await Promise.race([beat().then(beat), sleep(5000)]);
    return this.lines;
  }

  // As puppeteer's: `fn` runs in the page with `args` (JSON values); a promise is awaited.
  async evaluate(fn, ...args) {
    const body = typeof fn === 'function' ? `(${fn}).apply(null, args)` : `eval(${JSON.stringify(fn)})`;
    const script = `var done = arguments[arguments.length - 1], args = Array.prototype.slice.call(arguments, 0, -1);
      Promise.resolve().then(function () { return ${body}; })
        .then(function (v) { done({ value: v === undefined ? null : v }); },
              function (e) { done({ error: String(e && e.stack || e) }); });`;
    const got = await this.call('POST', '/execute/async', { script, args });
    if (got.error) throw new Error(`in the page: ${got.error}`);
    return got.value;
  }

  $eval(selector, fn, ...args) {
    return this.evaluate(`(${fn})(document.querySelector(${JSON.stringify(selector)}), ...${JSON.stringify(args)})`);
  }

  async waitForFunction(fn, { timeout = 30000 } = {}) {
    const end = Date.now() + timeout;
    while (!(await this.evaluate(fn))) {
      if (Date.now() > end) throw new Error(`${fn} was not true within ${timeout} ms`);
      await sleep(100);
    }
  }

  async screenshot({ path: file, encoding } = {}) {
    const data = await this.call('GET', '/screenshot');
    if (file) fs.writeFileSync(file, Buffer.from(data, 'base64'));
    return encoding === 'base64' ? data : Buffer.from(data, 'base64');
  }

  // The window made as large as the CSS viewport wanted; its pixel ratio is the driver's.
  async setViewport(screen) {
    if ((screen.deviceScaleFactor || 1) !== this.scale)
      throw new Error(`WebKit keeps the pixel ratio ${this.scale} it started with; open a page at ${screen.deviceScaleFactor}`);
    const [dw, dh] = await this.call('POST', '/execute/sync',
                                     { script: 'return [outerWidth - innerWidth, outerHeight - innerHeight]', args: [] });
    await this.call('POST', '/window/rect', { width: screen.width + dw, height: screen.height + dh });
    for (const end = Date.now() + 30000; Date.now() < end;) {
      const [w, h] = await this.call('POST', '/execute/sync', { script: 'return [innerWidth, innerHeight]', args: [] });
      if (w === screen.width && h === screen.height) return;
      await sleep(50);
    }
    throw new WebDriverError(`WebKit's window did not take ${screen.width}x${screen.height} within 30 s`);
  }

  // The pointer: x, y in CSS pixels of the viewport.
  pointer(steps) {
    return this.call('POST', '/actions', {
      actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: steps }],
    });
  }

  // Minimised, the page is hidden; setting its size again brings the window back.
  async hide() {
    this.shown = await this.call('GET', '/window/rect');
    await this.call('POST', '/window/minimize', {});
  }

  async show() {
    await this.call('POST', '/window/rect', { width: this.shown.width, height: this.shown.height });
  }

  async close() {
    if (this.closed) return;
    this.closed = true;
    if (this.id) (await tellServer()).pages.delete(this.id);
    if (this.session) await this.call('DELETE', '', undefined, true, 20000).catch(() => {});
    this.stopDriver();
    this.browser.pages.delete(this);
  }
}

async function launchWebKit() {
  const pages = new Set();
  return {
    pages,
    // A page is only made at a screen (see openPage).
    newPage: async () => new WebKitPage({ pages }),
    close: async () => { await Promise.all([...pages].map((p) => p.close())); },
  };
}

const launchers = { chromium: launchChromium, firefox: launchFirefox, webkit: launchWebKit };
// A browser of the engine WEB_ENGINE names, or of `name` (the benchmark takes each in turn).
// `options.args` adds Chromium switches (launch({ args }) for the engine WEB_ENGINE names).
async function launch(name = engine, options = {}) {
  if (typeof name === 'object') [name, options] = [engine, name];
  const browser = await launchers[name](options);
  browser.engine = name;
  return browser;
}

const screens = {
  phone: { width: 1200, height: 540, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
  tablet: { width: 1024, height: 768, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true },
};

// A page of the game at `screen`, its console kept in page.lines. `setup` prepares the page
// before the game's address is opened (puppeteer's engines only).
async function openPage(browser, server, { screen = screens.phone, query = '', setup } = {}) {
  const url = server.url + 'index.html' + query;
  if (browser.engine === 'webkit') {
    if (setup) throw new Error(cannotPrepare);
    const page = await browser.newPage();
    browser.pages.add(page);
    try {
      await page.start(screen);
      await page.goto(url);
    } catch (e) {
      await page.close();
      throw e;
    }
    return page;
  }
  const page = await browser.newPage();
  page.engine = browser.engine;
  await page.setViewport(screen);
  page.lines = [];
  page.waiters = [];
  page.on('console', (msg) => {
    const text = msg.text();
    page.lines.push(text);
    if (process.env.WEB_TEST_VERBOSE) console.log(`  [page] ${text}`);
    page.waiters = page.waiters.filter((w) => !w(text));
  });
  page.on('pageerror', (e) => page.lines.push(`pageerror: ${e.message}`));
  if (setup) await setup(page);
  await page.goto(url);
  return page;
}

// The page's console lines so far (WebKit's are fetched from the page first).
async function readLines(page) {
  if (page instanceof WebKitPage) await page.readLines();
  return page.lines;
}

// Resolves with the first console line (already seen or to come) that matches.
function waitForLine(page, pattern, timeoutMs = 60000) {
  const seen = page.lines.find((l) => pattern.test(l));
  if (seen) return Promise.resolve(seen);
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      const drawing = page instanceof WebKitPage ? `; ${page.drawing(0).said}` : '';
      reject(new Error(`no console line ${pattern} within ${timeoutMs} ms${drawing}; the last: ${page.lines.slice(-8).join(' | ')}`));
    }, timeoutMs);
    page.waiters.push((text) => {
      if (!pattern.test(text)) return false;
      clearTimeout(timer);
      resolve(text);
      return true;
    });
  });
}

const waitForScene = (page, name, timeoutMs) => waitForLine(page, new RegExp(`^scene ${name}$`), timeoutMs);

// Where a sprite of the current scene shows, in CSS pixels (null: there is none).
async function spriteAt(page, tag, index) {
  const json = await page.evaluate((t, i) => Module.ccall('skyrun_sprite_at', 'string', ['string', 'number'], [t, i]),
                                   tag, index);
  return json ? JSON.parse(json) : null;
}

// Touches as the DevTools protocol has them: `type` is touchStart, touchMove or touchEnd and
// `points` the fingers down after the event. Without touch, the first finger is the pointer.
async function touch(page, type, points) {
  if (page.engine === 'chromium') {
    const cdp = page.cdp || (page.cdp = await page.createCDPSession());
    await cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
    });
    return;
  }
  const at = points[0];
  const down = type !== 'touchEnd' && points.length > 0;
  if (page instanceof WebKitPage) {
    const steps = at ? [{ type: 'pointerMove', x: Math.round(at.x), y: Math.round(at.y), origin: 'viewport', duration: 0 }] : [];
    if (down !== page.pointerDown) steps.push({ type: down ? 'pointerDown' : 'pointerUp', button: 0 });
    page.pointerDown = down;
    if (steps.length) await page.pointer(steps);
    return;
  }
  if (at) await page.mouse.move(at.x, at.y);
  if (down && !page.pointerDown) await page.mouse.down();
  if (!down && page.pointerDown) await page.mouse.up();
  page.pointerDown = down;
}

async function tap(page, at) {
  await touch(page, 'touchStart', [at]);
  await sleep(80);
  await touch(page, 'touchEnd', []);
}

// Taps a sprite once it shows, as a player would: a slow page brings its buttons in late.
async function tapSprite(page, tag, index, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  let at = await spriteAt(page, tag, index);
  while (at && !at.shown && Date.now() < end) {
    await sleep(100);
    at = await spriteAt(page, tag, index);
  }
  if (!at) throw new Error(`no ${tag} ${index} in the current scene`);
  if (!at.shown) throw new Error(`${tag} ${index} did not show within ${timeoutMs} ms`);
  await tap(page, at);
  return at;
}

// The tab hidden and shown again, as the page's visibility sees it: puppeteer's engines bring
// another tab to the front; WebKit's window is minimised and given its size back.
async function hide(page) {
  if (page instanceof WebKitPage) return page.hide();
  page.cover = await page.browser().newPage();
  await page.cover.bringToFront();
}

async function show(page) {
  if (page instanceof WebKitPage) return page.show();
  await page.bringToFront();
  if (page.cover) await page.cover.close();
  page.cover = null;
}

const reload = (page) => page.reload();
const resize = (page, screen) => page.setViewport(screen);

async function shot(page, name) {
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, `${name}.png`) });
}

const lastScene = (lines) => lines.filter((l) => l.startsWith('scene ')).pop();

// A scene's button taken by touch, as a player takes it on a slow page: taps on the screen
// until the button shows (the title's skip of its intro, which is armed after 1.5 s by the
// game's clock, a loaded machine's page playing slower than the wall's; a story's skip
// button, shown by a touch), then one tap on it, which the scene must take (leave, or put
// the button away) within `takenMs`.
async function takeButton(page, index, timeoutMs = 120000, takenMs = 60000) {
  const from = lastScene(await readLines(page));
  const end = Date.now() + timeoutMs;
  let button = null;
  for (;;) {
    if (lastScene(await readLines(page)) !== from) return;
    button = await spriteAt(page, 'BUTTON', index);
    if (button && button.shown) break;
    if (Date.now() > end) throw new Error(`${from} did not show its BUTTON ${index} within ${timeoutMs} ms`);
    await tap(page, { x: 10, y: 10 });
    await sleep(500);
  }
  await tap(page, button);
  const taken = Date.now() + takenMs;
  while (Date.now() < taken) {
    if (lastScene(await readLines(page)) !== from) return;
    const now = await spriteAt(page, 'BUTTON', index);
    if (!now || !now.shown) return;
    await sleep(250);
  }
  throw new Error(`${from} did not take the tap on its BUTTON ${index} at (${Math.round(button.x)}, ${Math.round(button.y)}) ` +
                  `within ${takenMs} ms`);
}
const takePlay = (page, takenMs) => takeButton(page, 2, undefined, takenMs);
const skipStory = (page) => takeButton(page, 7);

// From the page's first byte into story1 by touch: the title, its intro skipped, then Play.
async function playToStory1(page, label) {
  await waitForScene(page, 'titlescreen');
  await sleep(1500);
  await shot(page, `${label}-1-title`);
  await takePlay(page);
  await waitForScene(page, 'story1');
}

const state = async (page) => JSON.parse(await page.evaluate(() => Module.ccall('skyrun_state', 'string', [], [])));

// Waits until `check` answers something truthy, and gives it: what a loaded machine's page
// does late, a test waits for rather than sleeps through.
async function eventually(check, what, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const got = await check();
    if (got) return got;
    await sleep(100);
  }
  throw new Error(`${what} did not happen within ${timeoutMs} ms`);
}

// Waits until the game's state passes `test`; its last state when it did not in time.
async function waitForState(page, test, what, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  let s;
  while (Date.now() < end) {
    s = await state(page);
    if (test(s)) return s;
    await sleep(100);
  }
  throw new Error(`${what} did not happen within ${timeoutMs} ms; the state: ${JSON.stringify(s)}`);
}

// From the page's first byte to urb1's first frame, by touch only: the title (its intro
// skipped by a touch), Play, the opening story (skipped by its own button), the level.
async function playToUrb1(page, label) {
  await waitForScene(page, 'titlescreen');
  await sleep(1500);
  await shot(page, `${label}-1-title`);
  await takePlay(page);
  await waitForScene(page, 'story1');
  await sleep(2500);
  await shot(page, `${label}-2-story1`);
  await skipStory(page);
  await waitForScene(page, 'urb1', 30000);
  await waitForState(page, (s) => s.phase === 'phasePlaying', 'urb1 starting');
  await shot(page, `${label}-3-urb1`);
}

module.exports = { WebDriverError, cuttingServer, playToStory1, state, eventually, waitForState, playToUrb1, root, site, engine, engineNames, hasTouch, cannotPrepare, startServer, launch, screens, openPage, readLines,
                   waitForLine, waitForScene, spriteAt, touch, tap, tapSprite, takePlay, skipStory, hide, show, reload, resize, shot, sleep };
