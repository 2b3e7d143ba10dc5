// ./benchmark --only web: the page against the native build, side by side.
//   - each level's recorded clear run undrawn on the virtual clock: the page's wall time per
//     frame against the native runner's (release build), at 1136x640, after one untimed run;
//   - page load to the title's first frame on 127.0.0.1 (the median of three fresh loads);
//   - what a phone downloads: the bytes on the wire before the title and for the whole game at
//     each screen's density, and the title's time on a 3G profile.
'use strict';
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const t = require('../tests/lib');

const native = process.env.SCENARIO_NATIVE || path.join(t.root, 'build/release/tools/scenario/scenario');
const scenarios = path.join(t.root, 'tests/scenarios');
const only = process.env.WEB_BENCH_LEVELS ? new RegExp(process.env.WEB_BENCH_LEVELS) : null;
const smoke = process.argv.includes('--smoke');
const screen = { width: 1136, height: 640, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };

function frames(lines) {
  const snaps = lines.filter((l) => l.startsWith('{"label"')).map((l) => JSON.parse(l));
  return snaps.length ? Math.round((snaps[snaps.length - 1].timeMs * 60) / 1000) : 0;
}

// A 3G phone's network as DevTools gives it ("Fast 3G"): 1.44 Mbit/s down, 0.68 up, 562 ms.
const fast3g = { offline: false, downloadThroughput: (1.6 * 1048576 / 8) * 0.9,
                 uploadThroughput: (750 * 1024 / 8) * 0.9, latency: 150 * 3.75 };

// One fresh visit at `screen`: the bytes received (as sent, compressed) up to the title's first
// frame, and up to the last pack; on `network` the title's time too.
async function visit(browser, server, screen, network) {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  await page.setViewport(screen);
  // The page's own requests: the offline worker, once it claims the page, fetches the same
  // files out of the page's sight (and its throttling).
  await page.setBypassServiceWorker(true);
  const cdp = await page.createCDPSession();
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  await cdp.send('Network.enable');
  if (network) await cdp.send('Network.emulateNetworkConditions', network);
  const start = Date.now();
  const title = new Promise((resolve) => page.on('console', (m) => m.text() === 'scene titlescreen' && resolve()));
  await page.goto(server.url + 'index.html?log=scenes');
  await title;
  const out = { titleMs: Date.now() - start, beforeTitle: bytes };
  if (!network) {
    await page.waitForFunction(() => SkyrunLoader.pending() === 0, { timeout: 600000, polling: 500 });
    await t.sleep(500);
    out.whole = bytes;
  }
  await ctx.close();
  return out;
}

async function downloadRows(browser, server) {
  const mb = (n) => (n / 1048576).toFixed(2);
  const rows = [];
  const small = { width: 960, height: 540, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };
  for (const [name, screen] of [['phone 2400x1080 (-hd images)', t.screens.phone], ['phone 960x540 (plain images)', small]]) {
    const v = await visit(browser, server, screen);
    rows.push(`| ${name} | ${mb(v.beforeTitle)} MB | ${mb(v.whole)} MB |`);
  }
  const slow = await visit(browser, server, t.screens.phone, fast3g);
  console.log('\n| screen | sent before the title | sent for the whole game |');
  console.log('|---|---|---|');
  rows.forEach((r) => console.log(r));
  console.log(`\nthe title on a 3G profile (1.44 Mbit/s, 562 ms), phone: ${(slow.titleMs / 1000).toFixed(1)} s ` +
              `(${mb(slow.beforeTitle)} MB)`);
}

async function main() {
  let runs = fs.readdirSync(scenarios).filter((f) => f.endsWith('-clear.json') && (!only || only.test(f))).sort();
  if (smoke) runs = runs.slice(0, 1);
  const server = await t.startServer();
  const browser = await t.launch();
  const rows = [];
  try {
    // A browser compiles the game's code quickly at first and well while it runs, and keeps
    // the result for later pages: an untimed run first, so no level's figure holds that.
    if (runs.length && !smoke) {
      const warm = await t.openPage(browser, server, { screen, query: `?scenario=/scenarios/${runs[0]}` });
      await t.waitForLine(warm, /^scenario exit \d+$/, 600000);
      await warm.close();
    }
    for (const file of runs) {
      const t0 = process.hrtime.bigint();
      const run = spawnSync(native, ['--screen', '1136x640', path.join(scenarios, file)], { maxBuffer: 1 << 28 });
      const nativeMs = Number(process.hrtime.bigint() - t0) / 1e6;
      if (run.status !== 0) continue;  // a run for a test's own level, which the game lacks
      const out = run.stdout.toString().split('\n');
      const page = await t.openPage(browser, server, { screen, query: `?scenario=/scenarios/${file}` });
      await t.waitForLine(page, /^scenario exit \d+$/, 600000);
      const took = Number(/([\d.]+) ms/.exec(page.lines.find((l) => l.startsWith('scenario took')))[1]);
      await page.close();
      const n = frames(out);
      rows.push({ level: file.replace('-clear.json', ''), frames: n, native: nativeMs / n, web: took / n });
    }
    const loads = [];
    for (let i = 0; i < (smoke ? 1 : 3); ++i) {
      const fresh = await browser.createBrowserContext();
      const page = await fresh.newPage();
      await page.setViewport(t.screens.phone);
      const start = Date.now();
      const seen = new Promise((resolve) => page.on('console', (m) => m.text() === 'scene titlescreen' && resolve(Date.now())));
      await page.goto(server.url + 'index.html?log=scenes');
      loads.push((await seen) - start);
      await fresh.close();
    }
    loads.sort((a, b) => a - b);
    console.log('| level | frames | native ms/frame | web ms/frame | web / native |');
    console.log('|---|---|---|---|---|');
    for (const r of rows)
      console.log(`| ${r.level} | ${r.frames} | ${r.native.toFixed(3)} | ${r.web.toFixed(3)} | ${(r.web / r.native).toFixed(2)} |`);
    const sum = (k) => rows.reduce((a, r) => a + r[k] * r.frames, 0) / rows.reduce((a, r) => a + r.frames, 0);
    console.log(`| all | ${rows.reduce((a, r) => a + r.frames, 0)} | ${sum('native').toFixed(3)} | ${sum('web').toFixed(3)} | ${(sum('web') / sum('native')).toFixed(2)} |`);
    const ratios = rows.map((r) => r.web / r.native).sort((a, b) => a - b);
    if (ratios.length) console.log(`\nthe median level's web / native: ${ratios[Math.floor(ratios.length / 2)].toFixed(2)}`);
    console.log(`\npage load to the title's first frame: ${loads[Math.floor(loads.length / 2)]} ms (median of ${loads.join(', ')})`);
    await downloadRows(browser, server);
  } finally {
    await browser.close();
    server.stop();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
