// The native runner's answer to each recorded clear run, kept in build/web/native-runs so the
// engines' suites share one run of each: a kept answer counts while it is newer than the
// runner, the scenario and the site's files.
//   node browser/tests/native.js [WxH]   runs them all afresh, side by side
'use strict';
const { execFile } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const root = path.resolve(__dirname, '../..');
const native = process.env.SCENARIO_NATIVE || path.join(root, 'build/dev/tools/scenario/scenario');
const scenarios = path.join(root, 'tests/scenarios');
const site = process.env.WEB_SITE || path.join(root, 'build/web/site');
const kept = path.join(root, 'build/web/native-runs');

const clearRuns = (only) => fs.readdirSync(scenarios).filter((f) => f.endsWith('-clear.json') && (!only || only.test(f))).sort();

function run(file, screenArg) {
  return new Promise((resolve) => {
    execFile(native, ['--screen', screenArg, path.join(scenarios, file)], { maxBuffer: 1 << 28 },
             (err, stdout, stderr) => resolve({ code: err ? (err.code ?? 1) : 0, lines: stdout.split('\n'), stderr }));
  });
}

const mtime = (f) => { try { return fs.statSync(f).mtimeMs; } catch { return Infinity; } };

function keptFile(file, screenArg) { return path.join(kept, screenArg, `${file}.out.json`); }

function fresh(file, screenArg) {
  const at = mtime(keptFile(file, screenArg));
  if (at === Infinity) return false;
  const built = fs.existsSync(site) ? fs.readdirSync(site).map((f) => path.join(site, f)) : [];
  const inputs = [native, path.join(scenarios, file), ...built];
  return inputs.every((f) => mtime(f) < at);
}

async function runAndKeep(file, screenArg) {
  const answer = await run(file, screenArg);
  const to = keptFile(file, screenArg);
  fs.mkdirSync(path.dirname(to), { recursive: true });
  fs.writeFileSync(`${to}.${process.pid}`, JSON.stringify(answer));
  fs.renameSync(`${to}.${process.pid}`, to);
  return answer;
}

// The kept answer when it is fresh, else a new run (kept for the next suite).
async function nativeRun(file, screenArg) {
  if (fresh(file, screenArg)) return JSON.parse(fs.readFileSync(keptFile(file, screenArg), 'utf8'));
  return runAndKeep(file, screenArg);
}

async function runAll(screenArg, parallel = os.availableParallelism()) {
  const queue = clearRuns();
  const worker = async () => { for (let f; (f = queue.shift());) await runAndKeep(f, screenArg); };
  await Promise.all(Array.from({ length: parallel }, worker));
}

module.exports = { native, scenarios, clearRuns, nativeRun };

if (require.main === module) {
  const screenArg = process.argv[2] || '2400x1080';
  const t0 = Date.now();
  runAll(screenArg).then(() => console.log(`native clear runs at ${screenArg}: ${((Date.now() - t0) / 1000).toFixed(1)} s`),
                         (e) => { console.error(e); process.exit(1); });
}
