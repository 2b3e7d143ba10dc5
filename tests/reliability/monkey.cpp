#include "tests/reliability/monkey.h"

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/audio/recording_backend.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/save_store.h"
#include "runtime/level_scene.h"
#include "tests/reliability/monkey_play.h"
#include "transit/transit_table.h"

namespace reliability {

namespace fs = std::filesystem;

// The sanitizers' allocator counts what the program holds; without it, glibc's does.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));
// Empties the sanitizer's quarantine and gives its free pages back, so that resident memory
// is what the game holds rather than what the sanitizer's allocator keeps cached.
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));

double heapMb() {
  const double bytes = __sanitizer_get_current_allocated_bytes ? static_cast<double>(__sanitizer_get_current_allocated_bytes())
                                                               : static_cast<double>(mallinfo2().uordblks);
  return bytes / (1024.0 * 1024.0);
}

// Only anonymous pages count: the pages of the program and its libraries are the system's
// to drop and read again (a busy machine took 25 MB of them away in the middle of a run),
// and no leak lives there.
double residentMb() {
  const bool sanitized = __sanitizer_get_current_allocated_bytes != nullptr;
  if (!sanitized) {
    // glibc keeps the free chunks below the heap's last chunk in use; a level that used
    // many leaves megabytes of them for a while. Given back, resident memory is what the
    // game holds, as with the sanitizer's purge below.
    malloc_trim(0);
  } else if (__sanitizer_purge_allocator) {
    __sanitizer_purge_allocator();
  }
  // Under AddressSanitizer two ranges are the sanitizer's own, not the game's, and are left
  // out: the shadow memory (an eighth of every address range the heap has used), and the
  // region its allocator carves every size class from, which keeps the pages of each class
  // it has used even once they are free. What the game holds in that region is heapMb(),
  // checked on its own.
  constexpr unsigned long kShadowBegin = 0x7fff8000UL, kShadowEnd = 0x10007fff8000UL;
  constexpr unsigned long kAllocatorBegin = 0x600000000000UL, kAllocatorEnd = 0x640000000000UL;
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool skipped = false;
  double kb = 0;
  while (std::getline(smaps, line)) {
    unsigned long begin = 0, end = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &begin, &end) == 2 && line.find('-') < 17) {
      skipped = sanitized && ((begin >= kShadowBegin && begin < kShadowEnd) ||
                              (begin >= kAllocatorBegin && begin < kAllocatorEnd));
    } else if (!skipped && line.rfind("Anonymous:", 0) == 0) {
      kb += std::strtod(line.c_str() + 10, nullptr);
    }
  }
  return kb / 1024.0;
}

// What one level costs beyond its stay, measured on the game's own waits: the map's fade
// into the load scene, the load's second and the fade into the level (3 s); the quit's
// wait, the return scene and the fades back to the map (5 s); the settle at rest (3 s).
constexpr long kCycleFrames = 660;
constexpr long kStartFrames = 300;  // start-up: the title and its road to the map
constexpr long kMinStay = 240, kMaxStay = 3600;  // 4 s to a minute in a level
constexpr long kMinRest = 60, kMaxRest = 1800;

MonkeyPlan planFor(long frames, std::size_t levels) {
  MonkeyPlan plan;
  plan.cycleFrames = kCycleFrames;
  plan.shortestStay = kMinStay;
  const long n = static_cast<long>(std::max<std::size_t>(levels, 1));
  const long share = std::max(0L, frames - kStartFrames) / n;
  plan.restFrames = std::clamp(share / 10, kMinRest, kMaxRest);
  // Seven tenths of what is left of a level's share once its cycle and rest are paid:
  // stays are drawn between half and all of it, and the rest pays for recorded runs and
  // the game's own detours (a level that quits to the title, a story).
  plan.stayFrames = std::clamp((share - kCycleFrames - plan.restFrames) * 7 / 10, kMinStay, kMaxStay);
  // A fifth over the least a level costs (its cycle, the shortest stay, two shortest
  // rests): at this length a level's share pays for the stay and rest it buys, on average
  // with a fifth to spare for the detours.
  plan.everyLevelFrames = kStartFrames + n * (kMinStay + kCycleFrames + 2 * kMinRest) * 6 / 5;
  return plan;
}

std::vector<std::string> MonkeyReport::unreached() const {
  std::vector<std::string> out;
  for (const auto& l : levels)
    if (!framesInScene.count(l)) out.push_back(l);
  return out;
}

namespace {

template <typename Map>
void printCounts(std::ostringstream& out, const char* title, const Map& counts) {
  if (counts.empty()) return;
  out << title << ':';
  for (const auto& [what, n] : counts) out << "\n  " << n << " x " << what;
  out << '\n';
}

}  // namespace

std::string MonkeyReport::summary() const {
  std::ostringstream out;
  out << "monkey: " << frames << " frames, " << cycles << " scene cycles, " << buttonTouches << " button touches, "
      << spotTouches << " touches on random spots, " << shortcuts << " shortcuts\n";
  out << "plan: stays of up to " << plan.stayFrames << " frames, rest of up to " << plan.restFrames << "; "
      << plan.everyLevelFrames << " frames reach every level\n";
  out << "levels (frames in the level/stays):";
  for (const auto& l : levels) {
    auto f = framesInScene.find(l);
    auto s = stays.find(l);
    out << ' ' << l << '=' << (f == framesInScene.end() ? 0 : f->second) << '/' << (s == stays.end() ? 0 : s->second);
  }
  const auto missing = unreached();
  out << "\n" << levels.size() - missing.size() << " of " << levels.size() << " levels reached";
  if (!missing.empty()) {
    out << "; never:";
    for (const auto& l : missing) out << ' ' << l;
  }
  out << "\nscenes reached (frames):";
  for (const auto& [scene, n] : framesInScene) out << ' ' << (scene.empty() ? "(none)" : scene) << '=' << n;
  out << '\n';
  printCounts(out, "menu taps", menuTaps);
  printCounts(out, "recorded runs", recordedRuns);
  out << "failed screens: " << failedScreens << ", clear screens: " << clearScreens << '\n';
  printCounts(out, "left by a shortcut, the quit not leading out", forcedLeaves);
  out << "resident memory: " << baselineMb << " MB after the first cycle, at most " << laterMb
      << " MB after the later ones, " << growthMb << " MB most growth at one scene, " << lastingGrowthMb
      << " MB of it lasting\n";
  out << "heap in use: " << baselineHeapMb << " MB after the first cycle, at most " << laterHeapMb
      << " MB after the later ones, " << heapGrowthMb << " MB most growth at one scene, " << lastingHeapGrowthMb
      << " MB of it lasting\n";
  for (const auto& d : deadEnds) out << "dead end (scene not in the game yet): " << d << '\n';
  out << "console: " << consoleLines << " lines";
  if (!consoleKinds.empty()) out << ", most frequent:";
  std::vector<std::pair<long, std::string>> kinds;
  for (const auto& [line, n] : consoleKinds) kinds.push_back({n, line});
  std::sort(kinds.rbegin(), kinds.rend());
  for (std::size_t i = 0; i < kinds.size() && i < 8; ++i) out << "\n  " << kinds[i].first << " x " << kinds[i].second;
  out << '\n';
  for (const auto& f : failures) out << "FAILED: " << f << '\n';
  if (failures.empty()) out << "passed\n";
  return out.str();
}

namespace {
// The latest third of the readings after the first, rounded up.
std::size_t latestReadings(std::size_t readings) { return std::max<std::size_t>(1, (readings + 1) / 3); }
}  // namespace

double lastingGrowthMb(const std::vector<double>& readings) {
  if (readings.size() < 2) return 0;
  const std::size_t latest = latestReadings(readings.size());
  return *std::min_element(readings.end() - static_cast<std::ptrdiff_t>(latest), readings.end()) - readings.front();
}

namespace detail {

namespace {

// The console line with its numbers blanked, so lines that differ only in a count, a time
// or a file's date are counted as one kind.
std::string kindOf(const std::string& line) {
  std::string out;
  for (char c : line.substr(0, 160)) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      if (out.empty() || out.back() != '#') out += '#';
    } else {
      out += c;
    }
  }
  return out;
}

constexpr long kSettleFrames = 180;

}  // namespace

Monkey::Monkey(const MonkeyOptions& options, MonkeyReport& report)
    : options_(options), report_(report), rng_(options.seed) {}

void Monkey::run() {
  fs::path saves = options_.saveFolder;
  bool ownFolder = false;
  if (saves.empty()) {
    std::string pattern = (fs::temp_directory_path() / "monkey-saves-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      report_.failures.push_back("no temporary folder for the save store");
      return;
    }
    saves = pattern;
    ownFolder = true;
  }

  std::map<std::string, bool> lastSaved;
  {
    game::GameHarness::Options o;
    o.screenWidth = options_.screenWidth;
    o.screenHeight = options_.screenHeight;
    o.saveFolder = saves;
    o.randomSeed = options_.seed;
    o.moreScenes = options_.moreScenes;
    o.onConsole = [this](const std::string& line) {
      ++report_.consoleLines;
      ++report_.consoleKinds[kindOf(line)];
    };
    game::GameHarness harness(o);
    h_ = &harness;
    // The harness draws only for screenshots; the monkey draws like the game's window, at
    // half the size to keep the software renderer cheap.
    renderer_ = std::make_unique<engine::OffscreenRenderer>(harness.engine(), harness.engine().stage().pixelHeight() / 2,
                                                            harness.engine().stage().pixelWidth() / 2);
    findLevels();
    plan_ = report_.plan = planFor(options_.frames, report_.levels.size());
    if (!report_.levels.empty()) play();
    lastSaved = harness.savedValues();
    renderer_.reset();
    h_ = nullptr;
  }  // the harness closes the store here, as the game does when it quits

  judge();
  judgeMemory();
  checkStoreReadable(saves, lastSaved);
  if (ownFolder) {
    std::error_code ec;
    fs::remove_all(saves, ec);
  }
}

// --- what exists ----------------------------------------------------------------------------

void Monkey::findLevels() {
  auto& scenes = h_->engine().scenes();
  const std::set<std::string> only(options_.levels.begin(), options_.levels.end());
  for (const auto& row : transit::transitTable()) {
    if (row.kind != transit::TransitKind::load) continue;
    const std::string level(row.nextScene);
    if (!only.empty() && !only.count(level)) continue;
    if (!scenes.knows(level) || !scenes.knows(std::string(row.name))) continue;
    if (!loadOf_.count(level)) {
      report_.levels.push_back(level);
      loadOf_[level] = std::string(row.name);
    }
  }
  for (const auto& l : only)
    if (!loadOf_.count(l)) report_.failures.push_back("no level scene " + l + " with a load scene to enter it by");
  if (report_.levels.empty()) report_.failures.push_back("no level scene exists to play");
}

std::string Monkey::title() { return std::string(transit::kTitleScene); }
std::string Monkey::map() { return std::string(transit::kMapScene); }
bool Monkey::known(const std::string& s) const { return !s.empty() && h_->engine().scenes().knows(s); }
bool Monkey::isLevel(const std::string& s) const {
  return !transit::levelTransits(s).load.empty() && h_->engine().scenes().knows(s);
}
bool Monkey::isTransit(const std::string& s) const { return transit::findTransit(s) != nullptr; }
// Where a player rests between levels: the title, the map, a story; not nothing.
bool Monkey::isRest(const std::string& s) const { return !s.empty() && !isLevel(s) && !isTransit(s); }

// --- the clock --------------------------------------------------------------------------------

void Monkey::frame() {
  dueTouches();
  h_->runFrames(1);
  ++report_.frames;
  const std::string scene = h_->currentScene();
  ++report_.framesInScene[scene];
  if (scene != scene_) enteredScene(scene);
  watchLevel();
  if (settling() && sceneFrames_ >= 60 && sceneFrames_ % 10 == 0) {
    settleResident_ = std::min(settleResident_, residentMb());
    settleHeap_ = std::min(settleHeap_, heapMb());
  }
  ++sceneFrames_;
  if (options_.drawEvery > 0 && report_.frames % options_.drawEvery == 0) renderer_->draw();
}

void Monkey::frames(long n) {
  for (long i = 0; i < n && report_.frames < options_.frames; ++i) frame();
}

void Monkey::enteredScene(const std::string& scene) {
  if (options_.progress)
    options_.progress("frame " + std::to_string(report_.frames) + ": " + (scene.empty() ? "(no scene)" : scene));
  scene_ = scene;
  sceneFrames_ = 0;
  settleResident_ = settleHeap_ = 1e12;
  if (isLevel(scene)) {
    if (!stay_.active || stay_.level != scene) beginStay(scene);
    if (!stay_.entered) {  // the stay's frames count from here
      stay_.entered = true;
      stay_.start = report_.frames;
      ++report_.stays[scene];
    }
    if (stay_.leaving && std::exchange(stay_.leaveTimedFromEntry, false)) stay_.leaveStart = report_.frames;
    lastLevel_ = scene;
    levelSinceCheckpoint_ = true;
    headingForLevel_ = false;
    // Now and then a thumb on the pause button while the level fades in; none on the way out.
    if (!stay_.replay.active() && !stay_.leaving && h_->engine().scenes().transitioning() && chance(0.35))
      schedule(between(1, 55), {level() ? level()->buttonList.at.pause : 0}, true);
  } else if (isRest(scene)) {
    // A run that wins the level into a story or the title ends there.
    if (stay_.replay.active() && stay_.replay.started) ++report_.recordedRuns[stay_.replay.kind + " won into " + scene];
    stay_ = Stay{};
    restStart_ = report_.frames;
    restBudget_ = headingForLevel_ ? between(0, 30) : between(0, plan_.restFrames);
    wayOutsAllowed_ = chance(0.15);
  }
}

// --- playing --------------------------------------------------------------------------------

void Monkey::play() {
  frame();  // start-up enters the first scene
  while (report_.frames < options_.frames) {
    if (isLevel(scene_))
      inLevel();
    else if (isRest(scene_))
      atRest();
    else
      inTransit();
  }
  releaseFingers();
}

// Back from a level, the monkey puts the phone down until the scene has settled and memory
// is read; then it plays at rest for a while and heads for the level played least.
void Monkey::atRest() {
  if (levelSinceCheckpoint_) {
    if (sceneFrames_ >= kSettleFrames) {
      checkpoint();
      restStart_ = report_.frames;
    } else {
      releaseFingers();
      frame();
    }
    return;
  }
  if (report_.frames - restStart_ >= restBudget_) {
    towardNextLevel();
    return;
  }
  act();
}

// From the map, into the least played level's load scene with the fade the map's go uses;
// from any other rest scene, first along its road to the map.
void Monkey::towardNextLevel() {
  releaseFingers();
  auto& scenes = h_->engine().scenes();
  // A scene on its way out on its own (the map's go or quit, the title's Play, a story's
  // skip: each switches the indicator on) is let go, unless it takes all day.
  const bool leavingItself = h_->indicator() && report_.frames - restStart_ < restBudget_ + 900;
  if (scenes.transitioning() || leavingItself) {
    frame();
    return;
  }
  if (scene_ == map()) {
    const std::string lv = leastPlayedLevel();
    beginStay(lv);
    scenes.gotoScene(loadOf_[lv], engine::Effect::fade, 1000);
    h_->engine().endOfEvent();
    frame();
    return;
  }
  headingForLevel_ = true;
  std::string road(transit::transitBetween(scene_, map()));
  if (road.empty()) road = std::string(transit::transitBetween(scene_, title()));
  ++report_.shortcuts;
  if (road.empty() || !known(road)) {
    shortcut(map());
  } else {
    scenes.gotoScene(road, engine::Effect::fade, 1000);
    h_->engine().endOfEvent();
  }
  frame();
}

std::string Monkey::leastPlayedLevel() {
  int least = 1 << 30;
  for (const auto& l : report_.levels) least = std::min(least, tries_[l]);
  std::vector<std::string> ties;
  for (const auto& l : report_.levels)
    if (tries_[l] == least) ties.push_back(l);
  return ties[static_cast<std::size_t>(between(0, static_cast<long>(ties.size()) - 1))];
}

// A transit runs its course; a finger may land anywhere meanwhile (the level fading out
// still shows its buttons). One that stays put is left by a shortcut to rest.
void Monkey::inTransit() {
  const std::string rest = known(title()) ? title() : map();
  if (const transit::TransitRow* row = transit::findTransit(scene_)) {
    const std::string next(row->nextScene);
    if (!known(next) && sceneFrames_ > 300) {
      // The scene it leads to is not in the game yet; the console has said so.
      report_.deadEnds.insert(scene_ + " -> " + next);
      ++report_.shortcuts;
      shortcut(rest);
    } else if (sceneFrames_ > 1800) {
      if (!stuckNoted_.count(scene_)) report_.failures.push_back("transit " + scene_ + " did not move on within 30 s");
      stuckNoted_.insert(scene_);
      ++report_.shortcuts;
      shortcut(rest);
    }
  } else if (sceneFrames_ > 300) {  // no scene at all
    ++report_.shortcuts;
    shortcut(rest);
  }
  if (chance(0.3))
    act();
  else
    frames(between(1, 10));
}

// Enters a scene at once, as a player's choice would have led there; what the jump
// bypassed would have been removed on the way, the scenes the target enters itself stay.
void Monkey::shortcut(const std::string& target) {
  releaseFingers();
  if (!known(target)) return;
  h_->enterScene(target);
  auto& scenes = h_->engine().scenes();
  for (const auto& name : h_->loadedScenes())
    if (name != target && name != scenes.current()) scenes.removeScene(name);
  h_->engine().endOfEvent();
}

// --- memory -----------------------------------------------------------------------------------

// Back at rest after a level: the cycle ends once the scene has settled. Memory is read
// every 10 frames of the last two seconds of that, and the lowest reading counts: big
// buffers freed a moment ago come and go, what the game keeps stays.
bool Monkey::settling() const { return isRest(scene_) && levelSinceCheckpoint_; }

// Each rest scene's first checkpoint is its baseline; later ones may not exceed it by
// more than the allowance.
void Monkey::checkpoint() {
  releaseFingers();
  // The harness's silent audio records the latest calls made to it and sounds played, up to
  // a bound; filling to it would read as a step of growth at some later checkpoint. The
  // monkey takes them here, as the scenario runner takes the sounds at each snapshot.
  h_->takeSounds();
  if (auto* recorder = h_->engine().audio().recorder()) recorder->clearCalls();
  levelSinceCheckpoint_ = false;
  ++report_.cycles;
  const double resident = settleResident_, heap = settleHeap_;
  if (report_.cycles == 1) {
    report_.baselineMb = resident;
    report_.baselineHeapMb = heap;
  }
  Readings& at = readingsAt_[scene_];
  if (!at.resident.empty()) {
    report_.laterMb = std::max(report_.laterMb, resident);
    report_.laterHeapMb = std::max(report_.laterHeapMb, heap);
    report_.growthMb = std::max(report_.growthMb, resident - at.resident.front());
    report_.heapGrowthMb = std::max(report_.heapGrowthMb, heap - at.heap.front());
  }
  at.resident.push_back(resident);
  at.heap.push_back(heap);
  if (options_.progress)
    options_.progress("cycle " + std::to_string(report_.cycles) + " ends at frame " + std::to_string(report_.frames) +
                      " in " + scene_ + ": " + std::to_string(resident) + " MB resident, " + std::to_string(heap) +
                      " MB in use on the heap");
}

// Judged once the run is over, on all that each rest scene read.
void Monkey::judgeMemory() {
  for (const auto& [scene, at] : readingsAt_) {
    const struct {
      const char* what;
      const std::vector<double>& readings;
      double& most;
    } kinds[] = {{"resident memory", at.resident, report_.lastingGrowthMb},
                 {"memory in use on the heap", at.heap, report_.lastingHeapGrowthMb}};
    for (const auto& k : kinds) {
      const double grew = lastingGrowthMb(k.readings);
      k.most = std::max(k.most, grew);
      if (grew <= options_.memoryAllowanceMb) continue;
      const std::size_t latest = latestReadings(k.readings.size());
      report_.failures.push_back(std::string(k.what) + " at " + scene + " stayed " + std::to_string(grew) +
                                 " MB above its first reading (" + std::to_string(k.readings.front()) +
                                 " MB) at each of its last " + std::to_string(latest) + " of " +
                                 std::to_string(k.readings.size()) + " checkpoints");
    }
  }
}

// A run long enough to reach every level must have reached every level and closed a cycle;
// a shorter one only says what it reached.
void Monkey::judge() {
  if (report_.frames < plan_.everyLevelFrames || report_.levels.empty()) return;
  const auto missing = report_.unreached();
  if (!missing.empty()) {
    std::string names;
    for (const auto& l : missing) names += ' ' + l;
    report_.failures.push_back(std::to_string(missing.size()) + " of " + std::to_string(report_.levels.size()) +
                               " levels never reached in " + std::to_string(report_.frames) + " frames (" +
                               std::to_string(plan_.everyLevelFrames) + " reach every level):" + names);
  }
  if (report_.cycles == 0)
    report_.failures.push_back("no scene cycle (a level played, then back at rest) in " + std::to_string(report_.frames) +
                               " frames, so memory was never checked");
}

// --- the store at the end ---------------------------------------------------------------------

void Monkey::checkStoreReadable(const fs::path& folder, const std::map<std::string, bool>& expected) {
  std::vector<std::string> lines;
  engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
  {
    engine::SaveStore store;
    if (!store.open(folder)) report_.failures.push_back("the save store could not be opened at the end");
    std::map<std::string, bool> onDevice;
    for (const auto& v : store.storedValues()) onDevice[v.key] = v.value;
    if (onDevice != expected)
      report_.failures.push_back("the save store holds " + std::to_string(onDevice.size()) +
                                 " values at the end, not the " + std::to_string(expected.size()) + " the game had");
  }
  engine::setLogSink({});
  for (const auto& l : lines) report_.failures.push_back("reopening the save store: " + l);
}

}  // namespace detail

MonkeyReport runMonkey(const MonkeyOptions& options) {
  MonkeyReport report;
  detail::Monkey(options, report).run();
  return report;
}

}  // namespace reliability
