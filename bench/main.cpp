// skyrun_bench: the game's costs on this machine, printed as one table with their targets.
// Frame cost per level (simulation, drawing, the bare Box2D step beside it; with
// --disk-load the undrawn frames once more while dd loads the disk), level load
// against parsing the same JSON, start-up to the title's first frame, and memory (peak
// while playing, growth over repeated map -> level -> map cycles). Figures that miss their
// target are marked; nothing fails on time. Run through ./bench.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/disk_load.h"
#include "bench/entry_cost.h"
#include "bench/frame_cost.h"
#include "bench/pacing.h"
#include "bench/levels.h"
#include "bench/load_cost.h"
#include "bench/quad_cost.h"
#include "bench/texture_cost.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Filled by main from the command line before anything runs, and only read from then on. It is
// global because the benchmark bodies get nothing but the arguments they were registered with.
struct Settings {
  int frames = 0;  // of each level; 0: all of them, through its clear
  double minTime = 1.0;  // seconds per load and JSON benchmark
  int startupRuns = 10;
  int cycles = 200;
  int memoryFrames = 0;  // of the play for the peak; 0: the whole scenario
  std::string leakProgram;  // memory_cycle of the sanitizer build; empty: no leak run
  bool verbose = false;
  bool draw = true;
  bool diskLoad = false;  // the undrawn frames once more beside a disk writer
};
Settings settings;

// --- what the runs found ---------------------------------------------------------------------------

std::map<std::string, bench::FrameCost> frameCosts, undrawnCosts, loadedCosts;
// Each level's costs stand in the order of kFadeSizes.
std::map<std::string, std::vector<bench::FadeStartCost>> fadeStartCosts;
// What the disk writer got through during one level's play, shown so that the loaded figures can
// be read against the load they met.
struct DiskFigures {
  double mb = 0, seconds = 0;
};
std::map<std::string, DiskFigures> diskFigures;
// The names are those given to RegisterBenchmark, such as load/dt2, without the suffixes Google
// Benchmark adds for its options.
std::map<std::string, double> benchmarkMs;  // Google Benchmark's time per iteration, by name
std::map<std::string, double> verticesPerImage;  // of the quad benchmarks, by name
// Printed under the table; a single entry makes the program exit with 1, which a missed target
// does not.
std::vector<std::string> errors;

// Receives Google Benchmark's results and keeps the ones buildTable needs in the maps above, by
// benchmark name. Its own console report is passed on only with --verbose, so that the table
// normally stands alone.
class Collector : public benchmark::BenchmarkReporter {
 public:
  explicit Collector(bool echo) : echo_(echo) {}
  // Google Benchmark runs nothing when this returns false, so the quiet case has to say true.
  bool ReportContext(const Context& c) override { return echo_ ? console_.ReportContext(c) : true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) {
        // The run's time is not stored, so the rows that depend on it are left out and the message
        // appears among the errors instead.
        errors.push_back(r.benchmark_name() + ": " + r.error_message);
        continue;
      }
      // The adjusted time is per iteration and in the run's own unit. Dividing by the unit's
      // multiplier gives seconds and 1e3 makes them milliseconds: 12.5 in kMillisecond is 12.5 /
      // 1e3 * 1e3 = 12.5, and 800 in kMicrosecond is 800 / 1e6 * 1e3 = 0.8.
      benchmarkMs[r.run_name.function_name] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
      if (auto v = r.counters.find("vertices_per_image"); v != r.counters.end())
        verticesPerImage[r.run_name.function_name] = v->second;
    }
    if (echo_) console_.ReportRuns(runs);
  }
  void Finalize() override {
    if (echo_) console_.Finalize();
  }

 private:
  bool echo_;
  benchmark::ConsoleReporter console_;
};

// Two plays of the same frames: drawn between frames as the game runs (the software
// rasteriser leaves the caches cold for the next frame, more so than a phone's GPU would),
// and without drawing, which is the simulation's own cost.
void frameBenchmark(benchmark::State& state, const bench::BenchLevel& level) {
  for (auto _ : state) {
    for (bool draw : {true, false}) {
      // With --no-draw the undrawn play is the only one.
      if (draw && !settings.draw) continue;
      bench::FrameCost c = bench::measureFrames(level, settings.frames, BENCH_SCENARIOS_DIR, draw);
      if (!c.error.empty()) {
        state.SkipWithError(c.error.c_str());
        return;
      }
      if (draw) {
        // The iteration's time is the sum of the simulation alone, in seconds: the wall time of
        // the play would also hold the drawing, the bare Box2D steps and the way to the level.
        double total = 0;
        for (double us : c.simulationUs) total += us;
        state.SetIterationTime(total / 1e6);
        state.counters["sim_mean_us"] = bench::mean(c.simulationUs);
        state.counters["sim_p99_us"] = bench::percentile(c.simulationUs, 99);
        state.counters["draw_mean_us"] = bench::mean(c.drawingUs);
        state.counters["box2d_mean_us"] = bench::mean(c.bareStepUs);
        // Moved last, since the counters above still read the vectors that the move takes away.
        frameCosts[level.scene] = std::move(c);
      } else {
        // An iteration has one time. The drawn play has set it already if there was one; otherwise
        // this play does.
        if (!settings.draw) {
          double total = 0;
          for (double us : c.simulationUs) total += us;
          state.SetIterationTime(total / 1e6);
        }
        state.counters["undrawn_sim_mean_us"] = bench::mean(c.simulationUs);
        state.counters["undrawn_box2d_mean_us"] = bench::mean(c.bareStepUs);
        undrawnCosts[level.scene] = std::move(c);
      }
    }
  }
}

// The frame in which the fade out of a level begins, drawn, at a small and a big screen: the
// picture the fade leaves is the one already drawn. Drawn frame by frame from the quit on, so
// only two levels: the one with the most drawn figures below and level 11's big turned water.
const char* const kFadeLevels[] = {"dt2", "levelJump2l2"};
// Google Benchmark's own time for a level is taken from the first size; the table shows them all.
const std::pair<int, int> kFadeSizes[] = {{1136, 640}, {2400, 1080}};

// The costs gather in a local list and reach fadeStartCosts only when every size has succeeded, so
// a failure at the second size leaves no half-filled level for the table.
void fadeStartBenchmark(benchmark::State& state, const bench::BenchLevel& level) {
  for (auto _ : state) {
    std::vector<bench::FadeStartCost> costs;
    for (auto [w, h] : kFadeSizes) {
      bench::FadeStartCost c = bench::measureFadeStart(level, BENCH_SCENARIOS_DIR, w, h);
      if (!c.error.empty()) {
        state.SkipWithError(c.error.c_str());
        return;
      }
      const std::string size = std::to_string(w) + "x" + std::to_string(h);
      state.counters["fade_frame_us_" + size] = c.simulationUs + c.drawingUs;
      costs.push_back(std::move(c));
    }
    state.SetIterationTime((costs.front().simulationUs + costs.front().drawingUs) / 1e6);
    fadeStartCosts[level.scene] = std::move(costs);
  }
}

// The undrawn frames again while dd writes beside them: what a busy disk does to the frames
// that commit a save, and that the others do not wait for it.
void loadedFrameBenchmark(benchmark::State& state, const bench::BenchLevel& level) {
  for (auto _ : state) {
    bench::DiskLoad load;
    std::string why;
    // No play without the writer: its figures would be those of an idle disk under the name of a
    // loaded one.
    if (!load.start(why)) {
      state.SkipWithError(why.c_str());
      return;
    }
    bench::FrameCost c = bench::measureFrames(level, settings.frames, BENCH_SCENARIOS_DIR, false);
    // Stopped before the play's error is looked at, so that the early return below also comes
    // after it, and before the writer's figures are read.
    load.stop();
    if (!c.error.empty()) {
      state.SkipWithError(c.error.c_str());
      return;
    }
    double total = 0;
    for (double us : c.simulationUs) total += us;
    state.SetIterationTime(total / 1e6);
    state.counters["loaded_sim_mean_us"] = bench::mean(c.simulationUs);
    diskFigures[level.scene] = {load.writtenMb(), load.seconds()};
    loadedCosts[level.scene] = std::move(c);
  }
}

// --- child programs --------------------------------------------------------------------------------

struct ChildRun {
  // Stays -1 when the pipe or the spawn failed. No exit code equals it, so a check against 0
  // covers that case too.
  int status = -1;
  std::string out;
  // Stays 0 if the output never held a line break.
  double firstLineMs = 0;  // from the spawn to the first line it wrote
};

// Where the child's error output goes: to /dev/null, to this program's own, or into the same pipe
// as its standard output.
enum class Stderr { discard, inherit, capture };

// Runs a program to its end and returns its output and status. All output is read before waitpid,
// since a child that has filled the pipe blocks until somebody reads, and waiting for it first
// would hang both. The first argument must be a path, as posix_spawn does not search PATH.
ChildRun runChild(const std::vector<std::string>& argv, Stderr err = Stderr::discard) {
  ChildRun r;
  int fds[2];
  if (pipe(fds) != 0) return r;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries these actions out in the order they are added: the pipe's write end is first
  // copied onto the standard streams, and only then are both original descriptors closed. Closed
  // first, there would be nothing left to copy. For inherit no action is added for the error
  // output, so the child keeps this process's.
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  if (err == Stderr::discard) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (err == Stderr::capture) posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::vector<char*> args;
  // The pointers lead into argv's own strings, which live through the call; the cast is there
  // because posix_spawn's parameter type is not const.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // Taken before the spawn, so that the time to the first line includes creating the process and
  // loading the program.
  const auto t0 = std::chrono::steady_clock::now();
  const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // This process's copy of the write end has to go before the reading starts. While it is open the
  // pipe still has a writer, so read would never report the end and the loop below would wait for
  // ever.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    // posix_spawn returns the error number itself, so the text is made from rc and not from errno.
    r.out = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
    return r;
  }
  char buf[4096];
  bool first = true;
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) {
    r.out.append(buf, static_cast<std::size_t>(n));
    // Searches everything read so far, because a line may come in several pieces. The moment is
    // the one at which the line break arrives here, so a child that buffers its output is timed at
    // its flush.
    if (first && r.out.find('\n') != std::string::npos) {
      r.firstLineMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      first = false;
    }
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A normal exit gives its code, 0 to 255; a child ended by a signal gives 128 plus the signal's
  // number, as a shell shows it. A segmentation fault, signal 11 on Linux, comes out as 139, so a
  // crash is never taken for success.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  return r;
}

// Reads pairs of a name and a whole number, parted by white space, and stops at the first pair
// that does not fit, keeping those before it: "cycles 200 peak_rss x" gives cycles alone.
std::map<std::string, long long> readFigures(const std::string& text) {
  std::map<std::string, long long> out;
  std::istringstream in(text);
  std::string name;
  long long value;
  while (in >> name >> value) out[name] = value;
  return out;
}

std::vector<bench::EntryCost> entries;
std::vector<bench::TextureCost> textureCosts;
std::vector<bench::ResizeCost> resizeCosts;

std::vector<double> startupMs;
// Starts the start-up program again and again and keeps the time to its first line. The first
// failure ends the series with an error; times taken before it stay and still make up the median.
void measureStartup() {
  for (int i = 0; i < settings.startupRuns; ++i) {
    // A fresh save folder each run: a first launch, which also makes the store.
    std::string dir = (fs::temp_directory_path() / "skyrun-startup-XXXXXX").string();
    // mkdtemp writes the real name over the six X in place, so from here on dir is the folder that
    // was made.
    if (!mkdtemp(dir.data())) {
      errors.push_back("start-up: no temporary folder");
      return;
    }
    const ChildRun r = runChild({BENCH_STARTUP_PROGRAM, "--save-dir", dir});
    std::error_code ec;
    // Removed before the run is judged, so that a failed one leaves no folder behind either. With
    // an error code passed in, a folder that cannot be removed does not throw.
    fs::remove_all(dir, ec);
    // The time kept is that of the first line, whatever it says, so the program must print nothing
    // ahead of its first-frame line.
    if (r.status != 0 || r.out.find("first frame") == std::string::npos) {
      errors.push_back("start-up: skyrun_startup exited " + std::to_string(r.status) + " " + r.out);
      return;
    }
    startupMs.push_back(r.firstLineMs);
  }
}

// By level, then by the name under which the child printed the figure.
std::map<std::string, std::map<std::string, long long>> peaks, cycleFigures;
// The play and the cycles each run in a process of their own, so that neither one's peak or heap
// holds what the benchmarks here, or the other run, have allocated. A failure of one is noted and
// does not keep the other from running.
void measureMemory(const bench::BenchLevel& level) {
  std::vector<std::string> play{BENCH_MEMORY_PROGRAM, "play", level.scene, std::string(BENCH_SCENARIOS_DIR) + "/" + level.scenario};
  if (settings.memoryFrames > 0) play.push_back(std::to_string(settings.memoryFrames));
  // The child's messages go straight to the terminal, apart from the figures, which readFigures
  // takes from its standard output.
  ChildRun r = runChild(play, Stderr::inherit);
  if (r.status != 0)
    errors.push_back(std::string("memory play ") + level.scene + ": exit " + std::to_string(r.status));
  else
    peaks[level.scene] = readFigures(r.out);
  r = runChild({BENCH_MEMORY_PROGRAM, "cycles", std::to_string(settings.cycles), level.scene}, Stderr::inherit);
  if (r.status != 0)
    errors.push_back(std::string("memory cycles ") + level.scene + ": exit " + std::to_string(r.status));
  else
    cycleFigures[level.scene] = readFigures(r.out);
}

// The same cycles in the sanitizer build: LeakSanitizer reports at exit, with its own exit
// code, whatever was allocated and is no longer reachable.
std::map<std::string, std::string> leakReports;
// Sorts the child's end into three cases: exit code 0 is stored as an empty report, a summary line
// from the sanitizer is stored as the report, and anything else, such as a program that could not
// be started, is an error and gives no row.
void measureLeaks(const bench::BenchLevel& level) {
  // Set in this process because runChild hands its own environment to the child, and removed after
  // the run so that programs started later do not get it.
  setenv("ASAN_OPTIONS", "detect_leaks=1:halt_on_error=1", 1);
  // The sanitizer writes its report to the error output, so that has to be captured as well.
  const ChildRun r = runChild({settings.leakProgram, "cycles", std::to_string(settings.cycles), level.scene}, Stderr::capture);
  unsetenv("ASAN_OPTIONS");
  if (r.status == 0) {
    leakReports[level.scene] = "";
    return;
  }
  const auto summary = r.out.find("SUMMARY:");
  if (summary != std::string::npos) {
    // Keeps the one line. If the text ends without a line break, find returns npos and the length
    // is more than what is left, so substr takes the rest.
    leakReports[level.scene] = r.out.substr(summary, r.out.find('\n', summary) - summary);
    return;
  }
  errors.push_back(std::string("leak check ") + level.scene + ": " + settings.leakProgram + " exited " + std::to_string(r.status) +
                   "\n" + r.out);
}

// --- the table -------------------------------------------------------------------------------------

struct Row {
  // All finished text. The verdict is "ok", "MISS", or empty for a figure that has no target.
  std::string what, figure, target, verdict;
};
std::vector<Row> rows;

std::string fixed(double v, int digits) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(digits) << v;
  return s.str();
}
std::string ms(double v) { return fixed(v, v < 10 ? 3 : 1) + " ms"; }
std::string bytes(long long v) {
  std::ostringstream s;
  s << v << " B";
  // The size without its sign picks the unit, because a growth can be negative: -2097152 shows as
  // -2097152 B (-2.0 MiB). Below 1024 the plain bytes are enough.
  if (std::llabs(v) >= 1 << 20)
    s << " (" << fixed(static_cast<double>(v) / (1 << 20), 1) << " MiB)";
  else if (std::llabs(v) >= 1 << 10)
    s << " (" << fixed(static_cast<double>(v) / (1 << 10), 1) << " KiB)";
  return s.str();
}
// met has three states: the default -1 leaves the verdict empty, while a comparison passed in
// becomes 1 for "ok" or 0 for "MISS".
void row(std::string what, std::string figure, std::string target = "", int met = -1) {
  rows.push_back({std::move(what), std::move(figure), std::move(target), met < 0 ? "" : met ? "ok" : "MISS"});
}

// Undrawn, a frame is held to 4 ms whatever it does, the frames that commit a save too;
// those are shown apart, since they alone wait for the store.
void simulationRows(const std::string& what, const bench::FrameCost& c, bool undrawn) {
  // Costs are kept in microseconds, but shown and held to their targets in milliseconds: a mean of
  // 430 us is 0.43 ms and meets the 0.5 ms target.
  const double mean = bench::mean(c.simulationUs) / 1000, p99 = bench::percentile(c.simulationUs, 99) / 1000;
  row(what + " simulation mean", ms(mean), "< 0.5 ms", mean < 0.5);
  row(what + " simulation p99", ms(p99), "< 2 ms", p99 < 2);
  row(what + " simulation p99.9", ms(bench::percentile(c.simulationUs, 99.9) / 1000));
  const auto worst = std::max_element(c.simulationUs.begin(), c.simulationUs.end());
  // With no frames there is no worst one; the rows above have then shown 0.
  if (worst == c.simulationUs.end()) return;
  // An index among the level's played frames, counted from 0; the row shows it from 1, so index 41
  // reads as frame 42.
  const auto at = static_cast<std::size_t>(worst - c.simulationUs.begin());
  const bool saving = at < c.saved.size() && c.saved[at];
  row(what + " simulation worst (frame " + std::to_string(at + 1) + (saving ? ", a save" : "") + ")", ms(*worst / 1000));
  if (!undrawn) return;
  const bench::SaveSplit split = bench::splitBySave(c);
  // The 100th percentile is the maximum: among 250 frames its rank is 250, the last one sorted.
  // Unlike max_element it needs no check for an empty list, where it gives 0.
  const double otherWorst = bench::percentile(split.other, 100) / 1000;
  row(what + " worst frame committing no save", ms(otherWorst), "< 4 ms", otherWorst < 4);
  // A short play may commit no save at all; the row is then left out, since a worst of 0 would
  // read as a target met.
  if (!split.saving.empty()) {
    const double savingWorst = bench::percentile(split.saving, 100) / 1000;
    row(what + " frames committing a save (" + std::to_string(split.saving.size()) + "): mean / worst",
        ms(bench::mean(split.saving) / 1000) + " / " + ms(savingWorst), "< 4 ms", savingWorst < 4);
  }
  // Of the frames over 4 ms, those the machine interrupted (the scheduler took the CPU, or a
  // page came from the disk) say little about the game; a save's own wait for the disk is
  // not an interruption.
  struct Over {
    std::size_t n = 0, interrupted = 0;
  };
  // Counts the frames over 4000 us and how many of those were interrupted. One index serves both
  // lists because splitBySave adds to them together, one entry each per frame.
  auto over = [](const std::vector<double>& us, const std::vector<bool>& interrupted) {
    Over o;
    for (std::size_t i = 0; i < us.size(); ++i)
      if (us[i] > 4000) {
        ++o.n;
        o.interrupted += interrupted[i];
      }
    return o;
  };
  const Over withSave = over(split.saving, split.savingInterrupted), other = over(split.other, split.otherInterrupted);
  // Shown only if some frame went over. "1 of 12 / 3 of 5000 (0 / 2)" reads: one of the 12 saving
  // frames was over and not interrupted, and of the 5000 others three were over, two of them
  // interrupted.
  if (withSave.n + other.n > 0)
    row(what + " frames over 4 ms: committing a save / not (of them interrupted)",
        std::to_string(withSave.n) + " of " + std::to_string(split.saving.size()) + " / " + std::to_string(other.n) + " of " +
            std::to_string(split.other.size()) + " (" + std::to_string(withSave.interrupted) + " / " +
            std::to_string(other.interrupted) + ")");
}

// Turns what the runs have stored into rows, first level by level, then the parts that are not
// kept by level. A part that did not run has left nothing to find, so its rows are skipped and
// --only needs no handling here. Failures of the texture, resize and entry measurements are added
// to the errors here, so main has to call this before it prints them or picks the exit code.
void buildTable() {
  for (const auto& level : bench::levelTable()) {
    const std::string s = level.scene;
    auto f = frameCosts.find(s);
    if (f != frameCosts.end()) {
      const auto& c = f->second;
      const std::string what = "frame " + s + " (" + std::to_string(c.simulationUs.size()) + " frames, drawn)";
      simulationRows(what, c, false);
      row(what + " drawing mean (off-screen, software)", ms(bench::mean(c.drawingUs) / 1000));
      row(what + " drawing p99", ms(bench::percentile(c.drawingUs, 99) / 1000));
    }
    // The yardstick only where nothing is drawn between frames: drawn, the game's frame
    // would meet the caches cold and the bare step right after it warm.
    auto u = undrawnCosts.find(s);
    if (u != undrawnCosts.end()) {
      const auto& c = u->second;
      const std::string what = "frame " + s + " (" + std::to_string(c.simulationUs.size()) + " frames, not drawn)";
      simulationRows(what, c, true);
      const double game = bench::mean(c.simulationUs) / 1000, bare = bench::mean(c.bareStepUs) / 1000;
      row(what + " bare Box2D step mean (" + std::to_string(c.bodies) + " bodies)", ms(bare));
      row(what + " contacts per frame, game / bare", fixed(c.gameContacts, 1) + " / " + fixed(c.bareContacts, 1));
      // The bare mean is 0 if the world never stepped, and then there is no ratio. Otherwise 0.30
      // ms over 0.20 ms gives 1.50x, within the target.
      if (bare > 0) row(what + " game / bare Box2D, means", fixed(game / bare, 2) + "x", "< 2x", game / bare < 2);
      // Medians leave out the few frames that commit saves and the machine's own hiccups.
      const double gameMedian = bench::percentile(c.simulationUs, 50), bareMedian = bench::percentile(c.bareStepUs, 50);
      // Frames without a step count as 0 in the bare list, so its median is 0 when they make up
      // half of the frames or more; the row is then left out.
      if (bareMedian > 0) row(what + " game / bare Box2D, medians", fixed(gameMedian / bareMedian, 2) + "x");
    }
    // Indexing adds an empty list for a level whose fade was not measured, and the loop then makes
    // no rows.
    for (const auto& c : fadeStartCosts[s]) {
      const std::string what = "frame " + s + " fade's first frame at " + std::to_string(c.width) + "x" + std::to_string(c.height);
      row(what + ": simulation + drawing", ms(c.simulationUs / 1000) + " + " + ms(c.drawingUs / 1000));
      row(what + ": drawing the frames before it, mean (" + std::to_string(c.drawnUs.size()) + ")",
          ms(bench::mean(c.drawnUs) / 1000));
    }
    auto loaded = loadedCosts.find(s);
    if (loaded != loadedCosts.end()) {
      const auto& c = loaded->second;
      const std::string what = "frame " + s + " (" + std::to_string(c.simulationUs.size()) + " frames, not drawn, disk loaded)";
      const DiskFigures& d = diskFigures[s];
      // The rate is worked out only for a time above 0: 2000 MB in 16 s shows as 125 MB/s.
      row(what + " dd beside it: written over the play", fixed(d.mb, 0) + " MB in " + fixed(d.seconds, 1) + " s (" +
                                                             fixed(d.seconds > 0 ? d.mb / d.seconds : 0, 0) + " MB/s)");
      // Held to the same limits as the play on a quiet disk.
      simulationRows(what, c, true);
    }
    // These names must be put together just as main registers them; with a prefix changed on one
    // side only, the rows would vanish without an error.
    auto load = benchmarkMs.find("load/" + s), json = benchmarkMs.find("json/" + s);
    if (load != benchmarkMs.end()) {
      row("load " + s + " prepare + build", ms(load->second));
      row("load " + s + " first entry in the process", ms(bench::coldLoadMs(s)));
    }
    auto device = benchmarkMs.find("load-device/" + s);
    if (device != benchmarkMs.end()) {
      row("load " + s + " prepare + build, sound device", ms(device->second));
      // The ratio needs the silent load as its base: 11 ms on the device over 10 ms silent gives
      // 1.10x.
      if (load != benchmarkMs.end() && load->second > 0)
        row("load " + s + " sound device / silent", fixed(device->second / load->second, 2) + "x", "< 1.2x",
            device->second / load->second < 1.2);
    }
    if (json != benchmarkMs.end()) {
      const auto files = bench::documentFiles(s);
      row("load " + s + " JSON parse alone (" + std::to_string(files.size()) + " files)", ms(json->second));
      // Both benchmarks go through the same files, so this is what the game's load costs on top of
      // reading them: 30 ms over 12 ms gives 2.50x.
      if (load != benchmarkMs.end() && json->second > 0)
        row("load " + s + " load / JSON", fixed(load->second / json->second, 2) + "x", "< 3x",
            load->second / json->second < 3);
    }
    auto p = peaks.find(s);
    if (p != peaks.end()) row("memory " + s + " peak resident, playing", bytes(p->second["peak_rss"]));
    auto cyc = cycleFigures.find(s);
    if (cyc != cycleFigures.end()) {
      // Not const, because the figures are looked up by indexing; a name the child did not print
      // reads as 0.
      auto& m = cyc->second;
      // Negative if the process has shrunk, which meets the target as well.
      const long long growth = m["rss_last"] - m["rss_first"];
      const std::string n = std::to_string(m["cycles"]);
      row("memory " + s + " resident growth, cycles 1.." + n, bytes(growth), "< 2 MiB", growth < (2 << 20));
      row("memory " + s + " heap in use growth, cycles 1.." + n, bytes(m["heap_last"] - m["heap_first"]));
      row("memory " + s + " peak resident, cycling", bytes(m["peak_rss"]));
    }
  }
  for (const char* path : {"software", "gpu"}) {
    const std::string name = std::string("quads/") + path;
    auto q = benchmarkMs.find(name);
    // Either path can be absent, when its benchmark did not run or ended in an error.
    if (q == benchmarkMs.end()) continue;
    row(std::string("quads, 3000 turned and 3000 mirrored images at 1136x640: renderer CPU per draw, ") +
            (path == std::string("gpu") ? "GPU (OpenGL, each quad whole)" : "software renderer (cut, rasterised)"),
        ms(q->second) + " (" + fixed(verticesPerImage[name], 1) + " vertices an image)");
  }
  for (const auto& c : textureCosts) {
    const std::string what = "textures " + c.scene + " at " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                             (c.resampled ? ", filtered" : ", unfiltered");
    // The error goes under the label the rows would have had, and the next measurement is still
    // shown.
    if (!c.error.empty()) {
      errors.push_back(what + ": " + c.error);
      continue;
    }
    row(what + ": " + std::to_string(c.textures) + " textures", fixed(c.megabytes, 1) + " MB");
    row(what + ": loading them", ms(c.loadMs));
    row(what + ": software renderer's frame", ms(c.drawMs));
  }
  for (const auto& c : resizeCosts) {
    const std::string what = "textures " + c.scene + ", resized from " + std::to_string(c.fromWidth) + "x" +
                             std::to_string(c.fromHeight) + " to " + std::to_string(c.width) + "x" +
                             std::to_string(c.height);
    if (!c.error.empty()) {
      errors.push_back(what + ": " + c.error);
      continue;
    }
    row(what + ": the next frame", ms(c.frameMs), "< 50 ms", c.frameMs < 50);
    row(what + ": the longest frame until its files are replaced (" + std::to_string(c.loads) + " loaded, " +
            std::to_string(c.enlargements) + " enlarged, " + std::to_string(c.swapFrames) + " frames after the next)",
        ms(c.worstMs), "< 50 ms", c.worstMs < 50);
    row(what + ": a frame after it", ms(c.drawMs));
  }
  for (const auto& e : entries) {
    const std::string what = "entry " + e.scene + " worst frame (" + e.road + ", " + std::to_string(e.frames) + " frames)";
    if (!e.error.empty())
      errors.push_back("entry " + e.scene + " from " + e.road + ": " + e.error);
    else
      row(what, ms(e.worstMs), "< 8 ms", e.worstMs < 8);
  }
  // Has only the levels whose check gave an answer; the empty report of an exit code 0 is what
  // counts as met.
  for (const auto& [scene, report] : leakReports)
    row("memory " + scene + " leaks, " + std::to_string(settings.cycles) + " cycles under LeakSanitizer",
        report.empty() ? "none" : report, "none", report.empty());
  if (!startupMs.empty()) {
    std::vector<double> v = startupMs;
    // By nearest rank the median is one of the measured runs, not a mean of two: among ten it is
    // the fifth fastest.
    const double median = bench::percentile(v, 50);
    row("start-up to the title's first frame, median of " + std::to_string(v.size()), ms(median), "< 500 ms",
        median < 500);
    // For 0 the rank is raised to 1, which gives the fastest run.
    row("start-up min / max", ms(bench::percentile(v, 0)) + " / " + ms(bench::percentile(v, 100)));
  }
}

void printTable() {
  // The lengths of the headings "what", "figure" and "target", so that columns of shorter values
  // still hold them.
  std::size_t w0 = 4, w1 = 6, w2 = 6;
  for (const Row& r : rows) {
    w0 = std::max(w0, r.what.size());
    w1 = std::max(w1, r.figure.size());
    w2 = std::max(w2, r.target.size());
  }
  // setw holds for the next value only, so each column sets its own. Figures are set to the right,
  // the rest to the left, and the last column gets no padding.
  auto line = [&](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    std::cout << std::left << std::setw(static_cast<int>(w0)) << a << "  " << std::right << std::setw(static_cast<int>(w1))
              << b << "  " << std::left << std::setw(static_cast<int>(w2)) << c << "  " << d << '\n';
  };
  line("what", "figure", "target", "");
  line(std::string(w0, '-'), std::string(w1, '-'), std::string(w2, '-'), "----");
  for (const Row& r : rows) line(r.what, r.figure, r.target, r.verdict);
}

// Hands its argument back, so that a caller can print the text and leave main in one statement: 0
// when help was asked for, 2 for a bad command line.
int usage(int code) {
  std::cout << "usage: skyrun_bench [--smoke] [--frames N] [--min-time S] [--startup-runs N] [--cycles N]\n"
               "                    [--only frame|load|quads|textures|entry|startup|memory|pacing] [--leak-program P] [--no-draw]\n"
               "                    [--disk-load] [--verbose] [Google Benchmark flags]\n"
               "\n"
               "  --smoke           a few seconds of everything: 120 frames, short loads, 2 start-ups, 3 cycles\n"
               "  --frames N        frames of each level to time (default: every one, through the clear)\n"
               "  --min-time S      seconds each load and JSON benchmark runs (default 1)\n"
               "  --startup-runs N  start-ups to time (default 10)\n"
               "  --cycles N        map -> level -> map cycles for the memory growth (default 200)\n"
               "  --only PART       one part of the table\n"
               "  --leak-program P  also run the cycles under LeakSanitizer with P (memory_cycle of the\n"
               "                    sanitizer build)\n"
               "  --no-draw         leave the drawing out of the frames (to profile the simulation)\n"
               "  --disk-load       also play the undrawn frames while dd writes 2000 MB rounds with\n"
               "                    O_DIRECT into the temporary folder (removed after)\n"
               "  --verbose         also Google Benchmark's own report\n";
  return code;
}

}  // namespace

// Reads the options, runs the wanted parts one after another and prints a single table when all
// have ended. It returns 2 for a bad command line, 1 if a part left an error, and 0 otherwise,
// missed targets included.
int main(int argc, char** argv) {
  // What the loop below does not know is collected here for Google Benchmark, behind the program's
  // name, which its Initialize expects first.
  std::vector<char*> rest{argv[0]};
  std::string only;
  bool smoke = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Reads the value after an option into an int or a double and moves i past it. It is false if
    // the value is missing, unreadable, too large for the type, or not above 0; so "--frames 0" is
    // refused, and 0 is left to mean every frame.
    auto number = [&](auto& out) {
      if (i + 1 >= argc) return false;
      std::istringstream in(argv[++i]);
      return static_cast<bool>(in >> out) && out > 0;
    };
    if (a == "--help" || a == "-h") return usage(0);
    if (a == "--smoke") {
      // Options take effect in the order given: "--smoke --frames 30" plays 30 frames, "--frames
      // 30 --smoke" plays 120.
      smoke = true;
      settings.frames = 120;
      settings.minTime = 0.05;
      settings.startupRuns = 2;
      settings.cycles = 3;
      settings.memoryFrames = 600;
    } else if (a == "--frames") {
      if (!number(settings.frames)) return usage(2);
    } else if (a == "--min-time") {
      if (!number(settings.minTime)) return usage(2);
    } else if (a == "--startup-runs") {
      if (!number(settings.startupRuns)) return usage(2);
    } else if (a == "--cycles") {
      if (!number(settings.cycles)) return usage(2);
    } else if (a == "--only") {
      if (i + 1 >= argc) return usage(2);
      only = argv[++i];
    } else if (a == "--leak-program") {
      if (i + 1 >= argc) return usage(2);
      settings.leakProgram = argv[++i];
    } else if (a == "--no-draw") {
      settings.draw = false;
    } else if (a == "--disk-load") {
      settings.diskLoad = true;
    } else if (a == "--verbose") {
      settings.verbose = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  auto wants = [&](const char* part) { return only.empty() || only == part; };
  // A replay of the loop's timing: it needs no game, and its lines stand on their own.
  if (wants("pacing"))
    for (const auto& line : bench::pacingLines(smoke)) std::cout << line << '\n';
  if (only == "pacing") return 0;

  // No window and no sound device in this process.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // Both are set before anything here starts SDL, replace a value already present, and reach the
  // child programs too, as runChild passes the environment on.
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  // Loads first, of every level, before any play has churned the heap; the first entry of
  // the first level is the process's cold one.
  if (wants("load"))
    for (const auto& level : bench::levelTable()) {
      // Google Benchmark runs what is registered in this order, and the order matters within a
      // level: the silent load leaves the file list that the JSON benchmark reads.
      benchmark::RegisterBenchmark((std::string("load/") + level.scene).c_str(), bench::loadBenchmark, level, false)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->MinTime(settings.minTime);
      benchmark::RegisterBenchmark((std::string("load-device/") + level.scene).c_str(), bench::loadBenchmark, level, true)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->MinTime(settings.minTime);
      // Needs no manual time: its loop holds nothing but the reading and parsing, so Google
      // Benchmark's own clock will do.
      benchmark::RegisterBenchmark((std::string("json/") + level.scene).c_str(), bench::jsonBenchmark, level)
          ->Unit(benchmark::kMillisecond)
          ->MinTime(settings.minTime);
    }
  // One iteration is a whole play, and the figures come from the frames inside it, so Google
  // Benchmark is not left to choose a number of repeats.
  if (wants("frame"))
    for (const auto& level : bench::levelTable())
      benchmark::RegisterBenchmark((std::string("frame/") + level.scene).c_str(), frameBenchmark, level)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
  // The fade follows the clear, which a play cut short (--frames, --smoke) never reaches.
  if (wants("frame") && settings.draw && settings.frames == 0)
    for (const auto& level : bench::levelTable())
      if (std::find(std::begin(kFadeLevels), std::end(kFadeLevels), level.scene) != std::end(kFadeLevels))
        benchmark::RegisterBenchmark((std::string("frame-fade/") + level.scene).c_str(), fadeStartBenchmark, level)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
  // A set number of draws: the time is the drawing thread's alone, and on a GPU the
  // untimed flush and swap take many times as long.
  if (wants("quads"))
    for (bool gpu : {false, true})
      benchmark::RegisterBenchmark(gpu ? "quads/gpu" : "quads/software", bench::quadBenchmark, gpu)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(smoke ? 2 : gpu ? 300 : 20);
  // Registered last, so that the disk writer starts only after the other benchmarks have been
  // timed.
  if (wants("frame") && settings.diskLoad)
    for (const auto& level : bench::levelTable())
      benchmark::RegisterBenchmark((std::string("frame-disk-loaded/") + level.scene).c_str(), loadedFrameBenchmark, level)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
  int gbArgc = static_cast<int>(rest.size());
  benchmark::Initialize(&gbArgc, rest.data());
  // Initialize takes out the flags it knows and lowers the count, so whatever is left beside the
  // program's name is known to neither side.
  if (gbArgc > 1) {
    std::cerr << "skyrun_bench: unknown argument " << rest[1] << "\n";
    return usage(2);
  }
  Collector collector(settings.verbose);
  // The other parts register no benchmarks, and Google Benchmark would complain that it found none
  // to run.
  if (wants("load") || wants("frame") || wants("quads")) benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  if (wants("textures")) {
    textureCosts = bench::measureTextures(smoke);
    resizeCosts = bench::measureResizes(smoke);
  }
  if (wants("entry")) entries = bench::measureEntries(BENCH_SCENARIOS_DIR, smoke);
  if (wants("startup")) measureStartup();
  if (wants("memory"))
    for (const auto& level : bench::levelTable()) {
      measureMemory(level);
      if (!settings.leakProgram.empty()) measureLeaks(level);
    }

  buildTable();
  if (smoke) std::cout << "smoke run: every part ran, but too briefly for the figures to mean anything\n";
  printTable();
  for (const auto& e : errors) std::cout << "error: " << e << '\n';
  return errors.empty() ? 0 : 1;
}
