// What the browser tests share: the site's server, a fresh headless Chromium per test, a page
// of the game whose console lines are kept, touches through the DevTools protocol, and
// screenshots into build/web/shots.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '../..');
const site = process.env.WEB_SITE || path.join(root, 'build/web/site');
const shots = process.env.WEB_SHOTS || path.join(root, 'build/web/shots');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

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

// A fresh profile each time, so no test sees another's saves.
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'skyrun-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run', '--autoplay-policy=no-user-gesture-required'];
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

const screens = {
  phone: { width: 1200, height: 540, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
  tablet: { width: 1024, height: 768, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true },
};

// A page of the game at `screen`, its console kept in page.lines.
async function openPage(browser, server, { screen = screens.phone, query = '', setup } = {}) {
  const page = await browser.newPage();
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
  await page.goto(server.url + 'index.html' + query);
  return page;
}

// Resolves with the first console line (already seen or to come) that matches.
function waitForLine(page, pattern, timeoutMs = 60000) {
  const seen = page.lines.find((l) => pattern.test(l));
  if (seen) return Promise.resolve(seen);
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no console line ${pattern} within ${timeoutMs} ms; ` +
                                                     `the last: ${page.lines.slice(-8).join(' | ')}`)), timeoutMs);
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

// Touches through the DevTools protocol: `points` are the fingers down after the event.
async function touch(page, type, points) {
  const cdp = page.cdp || (page.cdp = await page.createCDPSession());
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function tap(page, at) {
  await touch(page, 'touchStart', [at]);
  await new Promise((r) => setTimeout(r, 80));
  await touch(page, 'touchEnd', []);
}

async function tapSprite(page, tag, index) {
  const at = await spriteAt(page, tag, index);
  if (!at) throw new Error(`no ${tag} ${index} in the current scene`);
  await tap(page, at);
  return at;
}

async function shot(page, name) {
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, `${name}.png`) });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

module.exports = { root, site, startServer, launch, screens, openPage, waitForLine, waitForScene, spriteAt, touch,
                   tap, tapSprite, shot, sleep };
