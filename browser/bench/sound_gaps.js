// The gaps heard in urb1's music on Chromium with its CPU slowed as a phone's (DevTools'
// CPU throttling): the output recorded after the game's own graph (browser/tests/sound_tap.js)
// while the level plays, each run of digital silence over 5 ms a gap. Part of
// `./benchmark --only web`; alone, `node browser/bench/sound_gaps.js` (WEB_SITE=FOLDER for
// another build of the site, SOUND_GAPS_SECONDS=N for another length).
'use strict';
const t = require('../tests/lib');
const tap = require('../tests/sound_tap');

const seconds = Number(process.env.SOUND_GAPS_SECONDS || 60);

// One fresh browser into urb1 at full speed, then `rate` times slower for `seconds`.
async function gapsAt(server, rate, { smoke = false } = {}) {
  const browser = await t.launch('chromium');
  try {
    const page = await t.openPage(browser, server, { query: '?log=scenes', setup: (p) => p.evaluateOnNewDocument(tap.tapKit) });
    await t.playToUrb1(page, `sound-gaps-${rate}x`);
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await page.evaluate(tap.startRecording);
    await t.sleep((smoke ? 3 : seconds) * 1000);
    const heard = await page.evaluate(tap.stopRecording, null);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    const ms = heard.gaps.map((g) => g.ms);
    return { rate, heardS: heard.soundMs / 1000, gaps: ms.length, totalMs: ms.reduce((a, b) => a + b, 0),
             longestMs: ms.length ? Math.max(...ms) : 0, repeats: heard.repeats.length,
             scriptProcessors: await page.evaluate(() => window.skyrunTap.scriptProcessors) };
  } finally {
    await browser.close();
  }
}

async function soundRows(server, options = {}) {
  const rows = [];
  for (const rate of [1, 4, 6]) rows.push(await gapsAt(server, rate, options));
  console.log("\n| urb1's music, Chromium | heard (s) | gaps over 5 ms | their length in all (ms) | the longest (ms) | stretches played twice | script processors |");
  console.log('|---|---|---|---|---|---|---|');
  for (const r of rows)
    console.log(`| CPU ${r.rate}x | ${r.heardS.toFixed(1)} | ${r.gaps} | ${r.totalMs.toFixed(1)} | ${r.longestMs.toFixed(1)} | ${r.repeats} | ${r.scriptProcessors} |`);
  return rows;
}

module.exports = { soundRows };

if (require.main === module) {
  (async () => {
    const server = await t.startServer();
    try {
      await soundRows(server, { smoke: process.argv.includes('--smoke') });
    } finally {
      server.stop();
    }
  })().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}
