// Every level's recorded clear run, played in the page and by the native runner at one
// screen: each snapshot must agree on the scene, the level's phase, flags and values (its
// coins among them), the player's and the camera's place (within 0.01) and the save keys,
// or the test names the first place they part.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const t = require('./lib');
const { clearRuns, nativeRun } = require('./native');

const runs = clearRuns(process.env.WEB_CLEAR_RUNS ? new RegExp(process.env.WEB_CLEAR_RUNS) : null);
// Chromium runs headless, a browser each; the engines on the display draw in software, and a
// page in a tab behind another would be held, so each of their browsers plays one page at a time.
const parallel = Number(process.env.WEB_PARALLEL || (t.engine === 'chromium' ? 4 : 2));
const screen = t.screens.phone;
const screenArg = `${screen.width * screen.deviceScaleFactor}x${screen.height * screen.deviceScaleFactor}`;

const snapshots = (lines) => lines.filter((l) => l.startsWith('{"label"')).map((l) => JSON.parse(l));

// Saves stay in the page's memory in a scenario, so a browser serves one run after another.
// A run whose driver failed under it (WebKit's, hung on a loaded machine while the page drew
// on) is played once more in a new page: that says nothing of the game. A page that stopped
// drawing fails.
async function runInPage(browser, server, file) {
  try {
    return await playInPage(browser, server, file);
  } catch (e) {
    if (!(e instanceof t.WebDriverError)) throw e;
    console.log(`${file}: the driver failed (${e.message.split('\n')[0]}); played again`);
    return playInPage(browser, server, file);
  }
}

async function playInPage(browser, server, file) {
  const page = await t.openPage(browser, server, { screen, query: `?scenario=/scenarios/${file}` });
  try {
    const exit = await t.waitForLine(page, /^scenario exit \d+$/, 600000);
    return { code: Number(exit.split(' ')[2]), lines: await t.readLines(page) };
  } finally {
    await page.close();
  }
}

// The first difference between two snapshots, in words; null when they agree.
function parting(a, b) {
  const near = (x, y) => Math.abs(x - y) <= 0.01;
  if (a.scene !== b.scene) return `scene ${b.scene} where the native run is in ${a.scene}`;
  const la = a.level || {}, lb = b.level || {};
  if (la.phase !== lb.phase) return `phase ${lb.phase} where the native run has ${la.phase}`;
  // The rest of the level's state (its lives, flags and values, the coins' among them, the
  // buttons shown) exactly; the player and the camera to 0.01.
  for (const k of new Set([...Object.keys(la), ...Object.keys(lb)])) {
    if (k === 'player' || k === 'camera') continue;
    if (JSON.stringify(la[k]) !== JSON.stringify(lb[k])) return `level ${k} ${JSON.stringify(lb[k])} against ${JSON.stringify(la[k])}`;
  }
  for (const k of ['player', 'camera']) {
    const pa = la[k] || {}, pb = lb[k] || {};
    if (!near(pa.x ?? 0, pb.x ?? 0) || !near(pa.y ?? 0, pb.y ?? 0)) return `the ${k} at (${pb.x}, ${pb.y}) against (${pa.x}, ${pa.y})`;
  }
  if (JSON.stringify(a.save) !== JSON.stringify(b.save))
    return `save keys ${JSON.stringify(b.save)} against ${JSON.stringify(a.save)}`;
  return null;
}

describe(`every clear run in the page against the native runner (${t.engine})`, () => {
  let server;
  const results = new Map();
  before(async () => {
    server = await t.startServer();
    const queue = runs.slice();
    const worker = async () => {
      const browser = await t.launch();
      try {
        // A run that could not be played is that run's failure, not every run's.
        for (let file; (file = queue.shift());)
          results.set(file, await Promise.all([nativeRun(file, screenArg), runInPage(browser, server, file)]).catch((e) => e));
      } finally {
        await browser.close();
      }
    };
    await Promise.all(Array.from({ length: parallel }, worker));
  });
  after(() => server.stop());

  for (const file of runs) {
    it(file, (test) => {
      const got = results.get(file);
      if (got instanceof Error) throw got;
      const [n, w] = got;
      // A run recorded for a test's own level (the level kit's guide), which the game lacks.
      if (/no scene named "/.test(n.stderr)) return test.skip('a level the game does not register');
      assert.equal(n.code, 0, `the native run failed: ${n.stderr}`);
      assert.equal(w.code, n.code, 'the page ended with the native exit code');
      const ns = snapshots(n.lines), ws = snapshots(w.lines);
      assert.ok(ns.length > 0, 'the run has snapshots');
      assert.equal(ws.length, ns.length, 'as many snapshots in the page');
      ns.forEach((s, i) => {
        const why = parting(s, ws[i]);
        assert.equal(why, null, `snapshot ${i + 1} "${s.label}": ${why}`);
      });
    });
  }
});
