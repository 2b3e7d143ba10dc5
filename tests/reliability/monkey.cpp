#include "tests/reliability/monkey.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <sstream>

#include "app/harness/game_harness.h"
#include "engine/core/log.h"
#include "engine/display/renderer.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/save_store.h"
#include "transit/transit_table.h"

namespace reliability {

namespace fs = std::filesystem;
using Point = game::GameHarness::Point;
using engine::TouchPhase;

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

double residentMb() {
  if (!__sanitizer_get_current_allocated_bytes) {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
  }
  if (__sanitizer_purge_allocator) __sanitizer_purge_allocator();
  // Under AddressSanitizer the shadow memory (an eighth of every address range the heap has
  // used) is the sanitizer's own, not the game's; it is left out.
  constexpr unsigned long kShadowBegin = 0x7fff8000UL, kShadowEnd = 0x10007fff8000UL;
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool shadow = false;
  double kb = 0;
  while (std::getline(smaps, line)) {
    unsigned long begin = 0, end = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &begin, &end) == 2 && line.find('-') < 17) {
      shadow = begin >= kShadowBegin && begin < kShadowEnd;
    } else if (!shadow && line.rfind("Rss:", 0) == 0) {
      kb += std::strtod(line.c_str() + 4, nullptr);
    }
  }
  return kb / 1024.0;
}

std::string MonkeyReport::summary() const {
  std::ostringstream out;
  out << "monkey: " << frames << " frames, " << cycles << " scene cycles, " << buttonTouches << " button touches, "
      << spotTouches << " touches on random spots, " << shortcuts << " shortcuts\n";
  out << "levels that exist:";
  for (const auto& l : levels) out << ' ' << l;
  out << "\nscenes reached (frames):";
  for (const auto& [scene, n] : framesInScene) out << ' ' << (scene.empty() ? "(none)" : scene) << '=' << n;
  out << "\nresident memory: " << baselineMb << " MB after the first cycle, at most " << laterMb
      << " MB after the later ones, " << growthMb << " MB most growth at one scene\n";
  out << "heap in use: " << baselineHeapMb << " MB after the first cycle, at most " << laterHeapMb
      << " MB after the later ones, " << heapGrowthMb << " MB most growth at one scene\n";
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

class Monkey {
 public:
  Monkey(const MonkeyOptions& options, MonkeyReport& report) : options_(options), report_(report), rng_(options.seed) {}

  void run() {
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
      play();
      lastSaved = harness.savedValues();
      renderer_.reset();
      h_ = nullptr;
    }  // the harness closes the store here, as the game does when it quits

    checkStoreReadable(saves, lastSaved);
    if (ownFolder) {
      std::error_code ec;
      fs::remove_all(saves, ec);
    }
  }

 private:
  // --- what exists ------------------------------------------------------------------
  void findLevels() {
    auto& scenes = h_->engine().scenes();
    for (const auto& row : transit::transitTable()) {
      if (row.kind != transit::TransitKind::load) continue;
      const std::string level(row.nextScene);
      if (!scenes.knows(level) || !scenes.knows(std::string(row.name))) continue;
      if (std::find(report_.levels.begin(), report_.levels.end(), level) == report_.levels.end()) {
        report_.levels.push_back(level);
        loadOf_[level] = std::string(row.name);
      }
    }
    if (report_.levels.empty()) report_.failures.push_back("no level scene exists to play");
    mustSee_.insert(report_.levels.begin(), report_.levels.end());
    for (const auto& hub : {title(), map()})
      if (scenes.knows(hub)) mustSee_.insert(hub);
  }

  static std::string title() { return std::string(transit::kTitleScene); }
  static std::string map() { return std::string(transit::kMapScene); }
  bool known(const std::string& s) const { return !s.empty() && h_->engine().scenes().knows(s); }
  bool isLevel(const std::string& s) const { return loadOf_.count(s) != 0; }
  bool isTransit(const std::string& s) const { return transit::findTransit(s) != nullptr; }
  // Where a player rests between levels: the title, the map, a story; not nothing.
  bool isRest(const std::string& s) const { return !s.empty() && !isLevel(s) && !isTransit(s); }
  bool sawAll() const {
    return std::all_of(mustSee_.begin(), mustSee_.end(), [&](const auto& s) { return seen_.count(s) != 0; });
  }

  // --- the clock --------------------------------------------------------------------
  void frame() {
    h_->runFrames(1);
    ++report_.frames;
    const std::string scene = h_->currentScene();
    ++report_.framesInScene[scene];
    if (scene != scene_) enteredScene(scene);
    if (isLevel(scene)) lastLevelFrame_ = report_.frames;
    if (settling() && sceneFrames_ >= 60 && sceneFrames_ % 10 == 0) {
      settleResident_ = std::min(settleResident_, residentMb());
      settleHeap_ = std::min(settleHeap_, heapMb());
    }
    ++sceneFrames_;
    if (options_.drawEvery > 0 && report_.frames % options_.drawEvery == 0) renderer_->draw();
  }

  void frames(long n) {
    for (long i = 0; i < n && report_.frames < options_.frames; ++i) frame();
  }

  void enteredScene(const std::string& scene) {
    if (options_.progress)
      options_.progress("frame " + std::to_string(report_.frames) + ": " + (scene.empty() ? "(no scene)" : scene));
    scene_ = scene;
    sceneFrames_ = 0;
    settleResident_ = settleHeap_ = 1e12;
    budget_ = std::uniform_int_distribution<long>(1200, 3600)(rng_);  // 20 to 60 s before a shortcut
    seen_.insert(scene);
    if (isLevel(scene)) {
      ++levelVisits_[scene];
      levelSinceCheckpoint_ = true;
    }
  }

  // --- playing ----------------------------------------------------------------------
  void play() {
    while (report_.frames < options_.frames) {
      steer();
      act();
    }
    releaseFingers();
  }

  // Takes the memory checkpoints, takes shortcuts when a scene has held the monkey long
  // enough, and notes transits that do not move on.
  void steer() {
    if (settling() && sceneFrames_ >= 180) checkpoint();

    bool stuck = false;
    if (const transit::TransitRow* row = transit::findTransit(scene_)) {
      const std::string next(row->nextScene);
      if (!known(next) && sceneFrames_ > 300) {
        // The scene it leads to is not in the game yet; the console has said so.
        report_.deadEnds.insert(scene_ + " -> " + next);
        stuck = true;
      } else if (sceneFrames_ > 1800) {
        if (!stuckNoted_.count(scene_)) report_.failures.push_back("transit " + scene_ + " did not move on within 30 s");
        stuckNoted_.insert(scene_);
        stuck = true;
      }
    } else if (scene_.empty()) {
      stuck = sceneFrames_ > 300;
    } else {
      // A level is hard to find by chance on the map: after a minute without one, go.
      stuck = sceneFrames_ > budget_ || (!isLevel(scene_) && report_.frames - lastLevelFrame_ > 3600);
    }
    const bool whim = !isTransit(scene_) && std::uniform_int_distribution<int>(0, 149)(rng_) == 0;
    if (stuck || whim) shortcut();
  }

  // Back at rest after a level (the first time, after everything was seen): the cycle ends
  // once the scene has settled. Memory is read every 10 frames of the last two seconds of
  // that, and the lowest reading counts: big buffers freed a moment ago come and go, what
  // the game keeps stays.
  bool settling() const { return isRest(scene_) && levelSinceCheckpoint_ && sawAll(); }

  // Each rest scene's first checkpoint is its baseline; later ones may not exceed it by
  // more than the allowance.
  void checkpoint() {
    releaseFingers();
    levelSinceCheckpoint_ = false;
    ++report_.cycles;
    const double resident = settleResident_, heap = settleHeap_;
    if (report_.cycles == 1) {
      report_.baselineMb = resident;
      report_.baselineHeapMb = heap;
    }
    auto [base, first] = baselineAt_.try_emplace(scene_, std::make_pair(resident, heap));
    if (!first) {
      report_.laterMb = std::max(report_.laterMb, resident);
      report_.laterHeapMb = std::max(report_.laterHeapMb, heap);
      report_.growthMb = std::max(report_.growthMb, resident - base->second.first);
      report_.heapGrowthMb = std::max(report_.heapGrowthMb, heap - base->second.second);
      const auto grew = [&](const char* what, double from, double to) {
        if (to <= from + options_.memoryAllowanceMb || memoryNoted_) return;
        memoryNoted_ = true;
        report_.failures.push_back(std::string(what) + " at " + scene_ + " grew from " + std::to_string(from) +
                                   " MB to " + std::to_string(to) + " MB by the end of cycle " +
                                   std::to_string(report_.cycles));
      };
      grew("resident memory", base->second.first, resident);
      grew("memory in use on the heap", base->second.second, heap);
    }
    if (options_.progress)
      options_.progress("cycle " + std::to_string(report_.cycles) + " ends at frame " + std::to_string(report_.frames) +
                        " in " + scene_ + ": " + std::to_string(resident) + " MB resident, " + std::to_string(heap) +
                        " MB in use on the heap");
  }

  std::string leastVisitedLevel() {
    std::string least;
    for (const auto& l : report_.levels)
      if (least.empty() || levelVisits_[l] < levelVisits_[least]) least = l;
    return least;
  }

  // Jumps as a player would choose: out of a level by its way back to the map; from a
  // dead end to the title (or the map); from rest into the level played least, or, once
  // a level was played since the last checkpoint, to the title.
  void shortcut() {
    releaseFingers();
    std::string target;
    const std::string rest = known(title()) ? title() : (known(map()) ? map() : "");
    if (isLevel(scene_)) {
      target = std::string(transit::levelTransits(scene_).toMap);
      if (!known(target)) target = rest;
    } else if (!isRest(scene_)) {
      target = rest;
    } else if (levelSinceCheckpoint_ && scene_ != rest && !rest.empty()) {
      target = std::string(transit::transitBetween(scene_, rest));
      if (!known(target)) target = rest;
    }
    if (target.empty() && !report_.levels.empty()) target = loadOf_[leastVisitedLevel()];
    if (!known(target)) return;
    ++report_.shortcuts;
    h_->enterScene(target);
    // What the jump bypassed would have been removed on the way; the scenes the target
    // entered itself stay.
    auto& scenes = h_->engine().scenes();
    for (const auto& name : h_->loadedScenes())
      if (name != target && name != scenes.current()) scenes.removeScene(name);
    h_->engine().endOfEvent();
  }

  // --- touching ---------------------------------------------------------------------
  // The centres of what takes a touch now: visible objects with listeners of their own
  // or under a group with listeners, on the screen.
  std::vector<Point> buttons() {
    std::vector<Point> out;
    collect(h_->engine().stage().root(), false, out);
    return out;
  }

  void collect(const engine::DisplayObject& obj, bool listened, std::vector<Point>& out) {
    if (!obj.visible() || obj.removed()) return;
    listened = listened || obj.hasTouchListeners();
    if (obj.isGroup()) {
      for (const auto& child : static_cast<const engine::Group&>(obj).children()) collect(*child, listened, out);
      return;
    }
    if (!listened || obj.width() <= 0 || obj.height() <= 0) return;
    const Point p = game::GameHarness::centreOf(obj);
    if (onScreen(p)) out.push_back(p);
  }

  // The screen in content coordinates: the content area and the letterbox margins.
  void screen(double& x0, double& y0, double& x1, double& y1) {
    const auto& stage = h_->engine().stage();
    const double scale = stage.contentScale();
    const double w = stage.pixelHeight() / scale, ht = stage.pixelWidth() / scale;
    x0 = (stage.contentWidth() - w) / 2;
    y0 = (stage.contentHeight() - ht) / 2;
    x1 = x0 + w;
    y1 = y0 + ht;
  }

  bool onScreen(Point p) {
    double x0, y0, x1, y1;
    screen(x0, y0, x1, y1);
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
  }

  Point randomSpot() {
    double x0, y0, x1, y1;
    screen(x0, y0, x1, y1);
    return {std::uniform_real_distribution<double>(x0, x1)(rng_), std::uniform_real_distribution<double>(y0, y1)(rng_)};
  }

  Point target() {
    auto bs = buttons();
    if (!bs.empty() && chance(0.65)) {
      ++report_.buttonTouches;
      return bs[std::uniform_int_distribution<std::size_t>(0, bs.size() - 1)(rng_)];
    }
    ++report_.spotTouches;
    return randomSpot();
  }

  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  long between(long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng_); }

  void down(int id, Point at) {
    h_->touch(TouchPhase::began, at, id);
    fingers_[id] = at;
  }
  void up(int id, TouchPhase phase = TouchPhase::ended) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    h_->touch(phase, it->second, id);
    fingers_.erase(it);
  }
  void releaseFingers() {
    while (!fingers_.empty()) up(fingers_.begin()->first);
  }

  // One gesture: a tap, a hold (now and then dragged, or cancelled), or a hold with a
  // second finger tapping meanwhile; then a pause.
  void act() {
    const double roll = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (roll < 0.45) {
      down(1, target());
      frames(between(1, 4));
      up(1);
    } else if (roll < 0.80) {
      down(1, target());
      const long hold = between(5, 150);
      for (long f = 0; f < hold && report_.frames < options_.frames; ++f) {
        if (chance(0.05)) {
          Point& p = fingers_[1];
          p.x += between(-20, 20);
          p.y += between(-20, 20);
          h_->touch(TouchPhase::moved, p, 1);
        }
        frame();
      }
      up(1, chance(0.05) ? TouchPhase::cancelled : TouchPhase::ended);
    } else if (roll < 0.95) {
      down(1, target());
      frames(between(2, 30));
      down(2, target());
      frames(between(1, 10));
      up(2);
      frames(between(1, 30));
      up(1);
    } else {
      frames(between(10, 120));
    }
    frames(between(0, 20));
  }

  // --- the store at the end -----------------------------------------------------------
  void checkStoreReadable(const fs::path& folder, const std::map<std::string, bool>& expected) {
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

  const MonkeyOptions& options_;
  MonkeyReport& report_;
  std::mt19937_64 rng_;
  game::GameHarness* h_ = nullptr;
  std::unique_ptr<engine::OffscreenRenderer> renderer_;

  std::map<std::string, std::string> loadOf_;  // level -> its load transit
  std::set<std::string> mustSee_;              // what the first cycle must have seen
  std::set<std::string> seen_, stuckNoted_;
  std::map<std::string, int> levelVisits_;
  // Resident and heap MB at each rest scene's first checkpoint.
  std::map<std::string, std::pair<double, double>> baselineAt_;
  std::map<int, Point> fingers_;
  std::string scene_ = "\x01";  // nothing yet, so the first frame counts as a change
  long sceneFrames_ = 0, budget_ = 0, lastLevelFrame_ = 0;
  double settleResident_ = 1e12, settleHeap_ = 1e12;  // the lowest readings while settling
  bool levelSinceCheckpoint_ = false, memoryNoted_ = false;
};

}  // namespace

MonkeyReport runMonkey(const MonkeyOptions& options) {
  MonkeyReport report;
  Monkey(options, report).run();
  return report;
}

}  // namespace reliability
