// ./benchmark --only web: the page on each browser engine against the native build, side by side.
//   - each level's recorded clear run undrawn on the virtual clock: the page's wall time per
//     frame against the native runner's (release build), at 1136x640, after one untimed run;
//   - each scene entry of those runs and of two through the map, the stories and the title: its
//     worst frame's wall time, undrawn, in the page against the native runner's
//     (`--entry-times`, `?scenario=…&entries=1`), and the worst of each kind of scene entered;
//   - a player's scenes paced and drawn: a new player's way in (the title's 10 s, Play into
//     story1, its skip into urb1) and a returning player's round through the map (Play into
//     the map, a level by its load transit, its restart, its quit back to the map): the longest
//     pass of the game's loop on the page's thread in each, and on Chromium the same at 4x CPU
//     throttling;
//   - page load to the title's first frame on 127.0.0.1 (the median of three fresh browsers);
//   - the bytes the page fetched before the title's first frame, as the engine counts them;
//   - on Chromium, what a phone downloads: the bytes on the wire before the title and for the
//     whole game at each screen's density, and the title's time on a 3G profile; the gaps
//     heard in urb1's music at 1x, 4x and 6x CPU throttling (sound_gaps.js);
//   - on Chromium on that 3G profile, a new player who skips the opening story: Play to the
//     first level's first frame, and how long its transit waits past its own second.
// WEB_BENCH_ENGINES=REGEX picks engines, WEB_BENCH_LEVELS=REGEX levels; --smoke: one of each;
// --paced: the paced scenes alone; --every-level: every level's load, restart and quit, paced.
// A figure is a row of `figures`: it reads what `measure` gathered for one engine.
'use strict';
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const t = require('../tests/lib');
const { soundRows } = require('./sound_gaps');

const native = process.env.SCENARIO_NATIVE || path.join(t.root, 'build/release/tools/scenario/scenario');
const scenarios = path.join(t.root, 'tests/scenarios');
const only = process.env.WEB_BENCH_LEVELS ? new RegExp(process.env.WEB_BENCH_LEVELS) : null;
const engines = t.engineNames.filter((e) => !process.env.WEB_BENCH_ENGINES || new RegExp(process.env.WEB_BENCH_ENGINES).test(e));
const smoke = process.argv.includes('--smoke');
const screen = { width: 1136, height: 640, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };

// What a scene entered is, for the summary of the entries' worst frames.
const sceneKind = (scene) => (scene === 'titlescreen' ? 'title' : /^story/.test(scene) ? 'story' : scene === 'spc1' ? 'map' : 'level');
// Runs timed for their entries only: the map, the stories and the title entered, which the
// clear runs (each one level's entry from the title) do not.
const entryRuns = ['map-dt2-roundtrip.json', 'endgame.json'];

// The scene entries a run timed: `entry {"scene":..,"from":..,"frames":..,"worstMs":..}` lines.
const entries = (lines) => lines.filter((l) => l.startsWith('entry {')).map((l) => JSON.parse(l.slice(6)));

function frames(lines) {
  const snaps = lines.filter((l) => l.startsWith('{"label"')).map((l) => JSON.parse(l));
  return snaps.length ? Math.round((snaps[snaps.length - 1].timeMs * 60) / 1000) : 0;
}

const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const frameWeighted = (levels, k) => levels.reduce((a, r) => a + r[k] * r.frames, 0) / levels.reduce((a, r) => a + r.frames, 0);

// The native runner once per level, shared by every engine.
function measureNative(runs) {
  const levels = [];
  for (const file of runs) {
    const t0 = process.hrtime.bigint();
    const run = spawnSync(native, ['--screen', `${screen.width}x${screen.height}`, '--entry-times', path.join(scenarios, file)],
                          { maxBuffer: 1 << 28 });
    const ms = Number(process.hrtime.bigint() - t0) / 1e6;
    if (run.status !== 0) continue;  // a run for a test's own level, which the game lacks
    const n = frames(run.stdout.toString().split('\n'));
    levels.push({ file, level: file.replace(/(-clear)?\.json$/, ''), frames: n, native: ms / n,
                  entries: entries(run.stderr.toString().split('\n')) });
  }
  return levels;
}

// One run in the page: its wall time and its scene entries.
async function scenarioRun(browser, server, file) {
  const page = await t.openPage(browser, server, { screen, query: `?scenario=/scenarios/${file}&entries=1` });
  try {
    await t.waitForLine(page, /^scenario exit \d+$/, 600000);
    const lines = await t.readLines(page);
    return { ms: Number(/([\d.]+) ms/.exec(lines.find((l) => l.startsWith('scenario took')))[1]), entries: entries(lines) };
  } finally {
    await page.close();
  }
}

// A fresh browser (nothing cached) from the address to the title's first frame.
async function titleLoad(name, server) {
  const browser = await t.launch(name);
  try {
    const page = await t.openPage(browser, server, { screen: t.screens.phone, query: '?log=scenes' });
    await t.waitForScene(page, 'titlescreen', 120000);
    // From the navigation's start, as the page's own clock has it (WebKit's lines come up to
    // 100 ms late: they are polled).
    const ms = Math.round(await page.evaluate(() => performance.now()));
    const bytes = await page.evaluate(() => performance.getEntries()
      .filter((e) => e.entryType === 'navigation' || e.entryType === 'resource')
      .reduce((a, e) => a + (e.transferSize || e.encodedBodySize || 0), 0));
    return { ms, bytes };
  } finally {
    await browser.close();
  }
}

// A player's scenes paced by the browser's frames and drawn, at the phone's screen. Every pass
// of the game's loop is timed on the page's thread (each frame callback once the route
// begins, the work beside the game that the pass does after it included); `route` plays and
// marks where each stretch begins, and each stretch gives its longest pass.
// `throttle`: Chromium's CPU slowed so many times, as a phone's.
async function pacedRun(name, server, throttle, route) {
  const browser = await t.launch(name);
  try {
    const page = await t.openPage(browser, server, { screen: t.screens.phone, query: '?log=scenes' });
    if (throttle) await (await page.createCDPSession()).send('Emulation.setCPUThrottlingRate', { rate: throttle });
    await t.waitForScene(page, 'titlescreen', 300000);
    if (route.before) await route.before(page);
    await page.evaluate(() => {
      const passes = window.skyrunPasses = [];
      const ask = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (callback) => ask((at) => {
        const begun = performance.now();
        try { return callback(at); } finally { passes.push([begun, performance.now() - begun]); }
      });
    });
    const marks = [];
    const mark = async (key) => marks.push([key, await page.evaluate(() => performance.now())]);
    await route.play(page, mark);
    await mark('end');
    const passes = await page.evaluate(() => window.skyrunPasses);
    const out = {};
    for (let i = 0; i + 1 < marks.length; ++i) {
      const [key, from] = marks[i], to = marks[i + 1][1];
      out[key] = Math.max(0, ...passes.filter(([at]) => at >= from && at < to).map(([, ms]) => ms));
    }
    return out;
  } finally {
    await browser.close();
  }
}

// Waits for the scene entered after now (an earlier entry of the same scene does not count).
async function enteredAgain(page, scene) {
  await t.readLines(page);
  page.lines.length = 0;
  return () => t.waitForScene(page, scene, 300000);
}

// A new player's way in: the title for 10 s (its intro's meteors come at 7 s), Play into
// story1, its skip into urb1, and urb1 for 2 s.
const wayIn = {
  async play(page, mark) {
    await mark('title');
    await t.sleep(10000);
    await mark('story1');
    await t.takePlay(page);
    await t.waitForScene(page, 'story1', 300000);
    await t.sleep(2500);
    await mark('urb1');
    await t.skipStory(page);
    await t.waitForScene(page, 'urb1', 300000);
    await t.waitForState(page, (s) => s.phase === 'phasePlaying', 'urb1 starting', 300000);
    await t.sleep(2000);
  },
};

// A returning player's round through the map (the progress of map-dt2-roundtrip.json, the
// opening story seen): Play into the map, the map's level (dt2) by its load transit, the
// pause menu's restart by the reload transit, its quit by the way back to the map.
const hud = { pause: 10, restart: 13, quit: 15 };
const mapRound = {
  async before(page) {
    const progress = JSON.parse(fs.readFileSync(path.join(scenarios, 'map-dt2-roundtrip.json')))[0].setSave;
    await page.evaluate(() => { Module.onSaved = (ok) => { window.synced = ok; }; });
    await page.evaluate((keys) => Module.ccall('skyrun_commit_saves', 'number', ['string'], [keys]),
                        JSON.stringify({ ...progress, scene1true: false }));
    await page.waitForFunction(() => window.synced !== undefined, { timeout: 60000 });
    const back = await enteredAgain(page, 'titlescreen');
    await t.reload(page);
    await back();
    await t.sleep(3000);
  },
  async play(page, mark) {
    const playing = () => t.waitForState(page, (s) => s.phase === 'phasePlaying' && !s.menuUp, 'dt2 playing', 300000);
    const fromMenu = async (button) => {
      await t.tapSprite(page, 'BUTTON', hud.pause, 60000);
      await t.waitForState(page, (s) => s.menuUp, 'the pause menu', 60000);
      await t.tapSprite(page, 'BUTTON', button, 60000);
    };
    await mark('map');
    await t.takePlay(page);
    await t.waitForScene(page, 'spc1', 300000);
    await t.sleep(3000);
    await mark('level');
    await t.tapSprite(page, 'BUTTON', 2, 60000);
    await t.waitForScene(page, 'dt2', 300000);
    await playing();
    await t.sleep(2000);
    await mark('reload');
    let entered = await enteredAgain(page, 'dt2');
    await fromMenu(hud.restart);
    await entered();
    await playing();
    await t.sleep(2000);
    await mark('back');
    entered = await enteredAgain(page, 'spc1');
    await fromMenu(hud.quit);
    await entered();
    await t.sleep(3000);
  },
};

// Every level the clear runs name (a run's first step enters its load transit), each from the
// map's side by its load transit (as the map enters it), then its restart by its reload
// transit, then its quit by its return transit, one road after the other in one page as
// `--only entry` takes them natively; a level the page does not have is passed over.
function everyLevel() {
  return fs.readdirSync(scenarios).filter((f) => f.endsWith('-clear.json') && (!only || only.test(f))).sort()
    .map((f) => ({ level: f.replace(/-clear\.json$/, ''), load: (JSON.parse(fs.readFileSync(path.join(scenarios, f)))[0] || {}).enter }))
    .filter((l) => typeof l.load === 'string' && !l.level.includes('-'));  // dt2-keys: dt2 played by keys
}

const levelRoads = {
  before: mapRound.before,
  async play(page, mark) {
    const road = (r) => page.evaluate((x) => Module.ccall('skyrun_take_road', 'number', ['string'], [x]), r);
    const settledIn = (pred, what) => t.waitForState(page, (s) => s.settled && pred(s), what, 300000);
    await t.takePlay(page);
    await t.waitForScene(page, 'spc1', 300000);
    await t.sleep(2000);
    for (const { level, load } of everyLevel()) {
      await mark(`${level} load`);
      if (!(await road(`enter ${load}`))) {
        await mark(`${level} none`);
        continue;
      }
      await settledIn((s) => s.scene === level, `${level} by ${load}`);
      await t.sleep(1000);
      await mark(`${level} reload`);
      await road('restart');
      await t.waitForState(page, (s) => s.scene !== level, `${level} left for its restart`, 300000);
      await settledIn((s) => s.scene === level, `${level} restarted`);
      await t.sleep(1000);
      await mark(`${level} back`);
      await road('quit');
      await settledIn((s) => s.scene !== level, `${level} quit`);
      await t.sleep(1000);
    }
  },
};

// The worst of each road over every level, and the level it was in.
function worstRoads(got) {
  const out = {};
  for (const [key, ms] of Object.entries(got)) {
    const [level, road] = key.split(' ');
    if (road === 'none' || `${level} none` in got) continue;  // a level the page does not have
    if (!out[road] || ms > out[road].ms) out[road] = { ms, level };
  }
  return out;
}

// --paced --every-level: each level's three roads, paced, on each engine and Chromium at 4x.
async function everyLevelOnly() {
  const server = await t.startServer();
  try {
    const cols = engines.flatMap((e) => (e === 'chromium' ? ['chromium', 'chromium at 4x'] : [e]));
    console.log(`| the worst frame over every level, paced and drawn (ms, the level) | ${cols.join(' | ')} |`);
    console.log(`|---|${cols.map(() => '---').join('|')}|`);
    const runs = [];
    for (const name of engines) {
      runs.push(await pacedRun(name, server, 0, levelRoads));
      if (name === 'chromium') runs.push(await pacedRun(name, server, 4, levelRoads));
    }
    const got = runs.map(worstRoads);
    const rows = [['load', 'by its load transit'], ['reload', 'its restart by its reload transit'], ['back', 'its quit by its return transit']];
    for (const [k, what] of rows)
      console.log(`| ${what} | ${got.map((g) => (g[k] ? `${g[k].ms.toFixed(1)} (${g[k].level})` : '-')).join(' | ')} |`);
    // Each level's three, as load / restart / quit.
    console.log(`\n| level | ${cols.join(' | ')} |`);
    console.log(`|---|${cols.map(() => '---').join('|')}|`);
    for (const { level } of everyLevel()) {
      const cell = (run) => rows.map(([k]) => (run[`${level} ${k}`] === undefined ? '-' : run[`${level} ${k}`].toFixed(1))).join(' / ');
      if (runs.some((run) => run[`${level} load`] !== undefined && run[`${level} none`] === undefined)) console.log(`| ${level} | ${runs.map(cell).join(' | ')} |`);
    }
  } finally {
    server.stop();
  }
}

// The way in and the round through the map, paced; on Chromium at 4x too.
async function pacedEntries(name, server) {
  const got = { ...(await pacedRun(name, server, 0, wayIn)), ...(await pacedRun(name, server, 0, mapRound)) };
  if (name !== 'chromium') return { paced: got, paced4x: null };
  return { paced: got, paced4x: { ...(await pacedRun(name, server, 4, wayIn)), ...(await pacedRun(name, server, 4, mapRound)) } };
}

// The stretches paced, as the tables name them.
const pacedRows = [['title', "the title's 10 s"], ['story1', 'Play into story1'], ['urb1', "story1's skip into urb1"],
                   ['map', "a returning player's Play into the map"], ['level', "the map's level (dt2) by its load transit"],
                   ['reload', "its restart by the reload transit"], ['back', "its quit by the way back to the map"]];

async function measure(name, server, nativeLevels, nativeOthers) {
  const browser = await t.launch(name);
  const levels = [], others = [];
  try {
    // A browser compiles the game's code quickly at first and well while it runs, and keeps
    // the result for later pages: an untimed run first, so no level's figure holds that.
    if (nativeLevels.length && !smoke) await scenarioRun(browser, server, nativeLevels[0].file);
    for (const n of nativeLevels) {
      const run = await scenarioRun(browser, server, n.file);
      levels.push({ ...n, web: run.ms / n.frames, webEntries: run.entries });
    }
    for (const n of nativeOthers) others.push({ ...n, webEntries: (await scenarioRun(browser, server, n.file)).entries });
  } finally {
    await browser.close();
  }
  const loads = [];
  for (let i = 0; i < (smoke ? 1 : 3); ++i) loads.push(await titleLoad(name, server));
  return { levels, others, loads, ...(await pacedEntries(name, server)) };
}

const mb = (n) => (n / 1048576).toFixed(1);
const figures = [
  { name: 'web / native ms per frame, every level', show: (m) => (m.levels.length ? (frameWeighted(m.levels, 'web') / frameWeighted(m.levels, 'native')).toFixed(2) : '-') },
  { name: "web / native, the median level's", show: (m) => (m.levels.length ? median(m.levels.map((r) => r.web / r.native)).toFixed(2) : '-') },
  { name: 'the worst frame of any scene entry (ms, undrawn)',
    show: (m) => (m.levels.length ? Math.max(...m.levels.concat(m.others).flatMap((r) => r.webEntries.map((e) => e.worstMs))).toFixed(1) : '-') },
  ...pacedRows.map(([k, what]) => ({ name: `the worst frame of ${what}, paced and drawn (ms)`, show: (m) => m.paced[k].toFixed(1) })),
  { name: `the same at 4x CPU throttling (ms): ${pacedRows.map(([k]) => k).join(' / ')}`,
    show: (m) => (m.paced4x ? pacedRows.map(([k]) => m.paced4x[k].toFixed(1)).join(' / ') : '-') },
  { name: "page load to the title's first frame (ms, median of fresh browsers)", show: (m) => String(median(m.loads.map((l) => l.ms))) },
  { name: 'bytes fetched before the title (MB)', show: (m) => mb(median(m.loads.map((l) => l.bytes))) },
];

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

// A new player on `network` (none: the loopback as it is): the title, Play at once, the
// opening story skipped at once, into urb1. The transit from the story to the level takes
// its own second and fade whatever the network; what it takes more on a slow one is the wait.
async function firstLevel(browser, server, network) {
  const ctx = await browser.createBrowserContext();
  ctx.engine = 'chromium';
  const page = await t.openPage(ctx, server, {
    query: '?log=scenes',
    setup: async (p) => {
      await p.setBypassServiceWorker(true);  // its fetches would be out of the throttling's reach
      if (!network) return;
      const cdp = await p.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', network);
    },
  });
  const at = {};
  page.on('console', (m) => { if (/^scene (story1return|urb1)$/.test(m.text())) at[m.text()] = Date.now(); });
  try {
    await t.waitForScene(page, 'titlescreen', 300000);
    const play = Date.now();
    await t.takePlay(page);
    await t.waitForScene(page, 'story1', 300000);
    await t.skipStory(page);
    await t.waitForScene(page, 'urb1', 300000);
    return { playToLevel: at['scene urb1'] - play, transit: at['scene urb1'] - at['scene story1return'] };
  } finally {
    await ctx.close();
  }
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
  const first = await firstLevel(browser, server, fast3g), quick = await firstLevel(browser, server, null);
  const sec = (ms) => `${(ms / 1000).toFixed(1)} s`;
  console.log(`a new player on that profile, phone, the opening story skipped at once: Play to urb1's first frame ` +
              `${sec(first.playToLevel)}; story1return to urb1 ${sec(first.transit)} (${sec(quick.transit)} on the loopback: ` +
              `a wait of ${sec(Math.max(0, first.transit - quick.transit))})`);
}

// --paced: only the paced scenes, on each engine (no native runner needed).
async function pacedOnly() {
  const server = await t.startServer();
  try {
    console.log(`| the worst frame, paced and drawn (ms) | ${engines.join(' | ')} |`);
    console.log(`|---|${engines.map(() => '---').join('|')}|`);
    const got = {};
    for (const name of engines) got[name] = await pacedEntries(name, server);
    for (const [k, what] of pacedRows) {
      console.log(`| ${what} | ${engines.map((e) => got[e].paced[k].toFixed(1)).join(' | ')} |`);
      if (got.chromium) console.log(`| ${what}, Chromium at 4x | ${engines.map((e) => (e === 'chromium' ? got[e].paced4x[k].toFixed(1) : '-')).join(' | ')} |`);
    }
  } finally {
    server.stop();
  }
}

async function main() {
  if (process.argv.includes('--every-level')) return everyLevelOnly();
  if (process.argv.includes('--paced')) return pacedOnly();
  let runs = fs.readdirSync(scenarios).filter((f) => f.endsWith('-clear.json') && (!only || only.test(f))).sort();
  if (smoke) runs = runs.slice(0, 1);
  const nativeLevels = measureNative(runs), nativeOthers = smoke ? [] : measureNative(entryRuns);
  const server = await t.startServer();
  const got = {};
  try {
    for (const name of engines) got[name] = await measure(name, server, nativeLevels, nativeOthers);
    // The DevTools protocol counts each answer's bytes as sent and throttles the network.
    if (engines.includes('chromium')) {
      const browser = await t.launch('chromium');
      try {
        await downloadRows(browser, server);
      } finally {
        await browser.close();
      }
      await soundRows(server, { smoke });
    }
  } finally {
    server.stop();
  }

  console.log(`| level | frames | native ms/frame | ${engines.map((e) => `${e} ms/frame | ${e} / native`).join(' | ')} |`);
  console.log(`|---|---|---|${engines.map(() => '---|---').join('|')}|`);
  nativeLevels.forEach((n, i) => {
    const cells = engines.map((e) => { const r = got[e].levels[i]; return `${r.web.toFixed(3)} | ${(r.web / r.native).toFixed(2)}`; });
    console.log(`| ${n.level} | ${n.frames} | ${n.native.toFixed(3)} | ${cells.join(' | ')} |`);
  });

  // The entries of one run come in the same order everywhere: the same script on the same clock.
  console.log(`\n| run | scene entered (from) | frames | native worst ms | ${engines.map((e) => `${e} worst ms`).join(' | ')} |`);
  console.log(`|---|---|---|---|${engines.map(() => '---').join('|')}|`);
  const timed = (m) => m.levels.concat(m.others);
  nativeLevels.concat(nativeOthers).forEach((n, i) => n.entries.forEach((e, k) => {
    const cells = engines.map((name) => {
      const w = timed(got[name])[i].webEntries[k];
      return w && w.scene === e.scene && w.frames === e.frames ? w.worstMs.toFixed(1) : '-';
    });
    console.log(`| ${n.level} | ${e.scene} (${e.from}) | ${e.frames} | ${e.worstMs.toFixed(1)} | ${cells.join(' | ')} |`);
  }));

  console.log(`\n| figure | ${engines.join(' | ')} |`);
  console.log(`|---|${engines.map(() => '---').join('|')}|`);
  for (const f of figures) console.log(`| ${f.name} | ${engines.map((e) => f.show(got[e])).join(' | ')} |`);

  // The worst entry frame of each kind of scene entered, natively and in each engine.
  const kinds = ['title', 'story', 'map', 'level'];
  const worstOf = (list, kind) => {
    const ms = list.filter((e) => sceneKind(e.scene) === kind).map((e) => e.worstMs);
    return ms.length ? `${Math.max(...ms).toFixed(1)} (${ms.length})` : '-';
  };
  console.log(`\n| scene entered | native worst ms (entries) | ${engines.map((e) => `${e} worst ms (entries)`).join(' | ')} |`);
  console.log(`|---|---|${engines.map(() => '---').join('|')}|`);
  for (const kind of kinds) {
    const cells = engines.map((name) => worstOf(timed(got[name]).flatMap((r) => r.webEntries), kind));
    console.log(`| ${kind} | ${worstOf(nativeLevels.concat(nativeOthers).flatMap((n) => n.entries), kind)} | ${cells.join(' | ')} |`);
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
