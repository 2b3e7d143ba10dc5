// The monkey's verdict on a small case: one level, entered through its own load scene or
// through one that leads back to the title instead, in a run long enough to reach every
// level and in one half as long; a recorded run that outlasts its stay; and one that is to
// start in a level whose menu came up in its fade-in.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "app/harness/game_harness.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "levels/dt2/dt2_level.h"
#include "runtime/level_scene.h"
#include "tests/reliability/monkey.h"

namespace {

// A load scene gone wrong: it fades back to the title instead of into its level.
class WrongWayLoad : public engine::Scene {
 public:
  using Scene::Scene;
  void start() override { engine().scenes().gotoScene("titlescreen", engine::Effect::fade, 1000); }
};

struct Case {
  const char* name;
  bool wrongWayLoad;
  bool longEnough;
  std::vector<std::string> failures;  // a text each failure holds, in order
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MonkeyVerdict : public ::testing::TestWithParam<Case> {};

TEST_P(MonkeyVerdict, ALongEnoughRunFailsWithALevelUnreachedOrNoCycleAndAShortOneOnlySaysSo) {
  const Case& c = GetParam();
  reliability::MonkeyOptions options;
  options.levels = {"dt2"};
  options.seed = 3;
  const long everyLevel = reliability::planFor(0, 1).everyLevelFrames;
  options.frames = c.longEnough ? everyLevel : everyLevel / 2;
  if (c.wrongWayLoad)
    options.moreScenes = [](engine::SceneManager& scenes) {
      scenes.registerScene("dt2load", [](engine::Engine& e) { return std::make_unique<WrongWayLoad>(e); });
    };

  const reliability::MonkeyReport report = reliability::runMonkey(options);

  ASSERT_EQ(report.failures.size(), c.failures.size()) << report.summary();
  for (std::size_t i = 0; i < c.failures.size(); ++i)
    EXPECT_NE(report.failures[i].find(c.failures[i]), std::string::npos) << report.failures[i];
  const bool reached = !c.wrongWayLoad;
  EXPECT_EQ(report.unreached().empty(), reached) << report.summary();
  if (reached && c.longEnough) {
    EXPECT_GE(report.cycles, 1) << report.summary();
  }
  if (!reached) {
    EXPECT_EQ(report.cycles, 0) << report.summary();
  }
  EXPECT_EQ(report.consoleLines, 0) << report.summary();
}

INSTANTIATE_TEST_SUITE_P(
    OneLevel, MonkeyVerdict,
    ::testing::Values(Case{"itsLoadLongEnough", false, true, {}},
                      Case{"aWrongWayLoadLongEnough",
                           true,
                           true,
                           {"1 of 1 levels never reached", "no scene cycle"}},
                      Case{"aWrongWayLoadTooShortToJudge", true, false, {}}),
    ::testing::PrintToStringParamName());

// A map that notes every touch that reaches it since it was last built.
class NotingMap : public engine::Scene {
 public:
  struct Touch {
    engine::TouchPhase phase;
    int id;
  };
  static std::vector<Touch>& touches() {
    static std::vector<Touch> seen;
    return seen;
  }
  using Scene::Scene;
  void build(engine::Group&) override {
    touches().clear();
    listener_ = engine().input().addScreenListener([](const engine::TouchEvent& e) {
      touches().push_back({e.phase, e.id});
      return true;
    });
  }
  void release() override { engine().input().removeScreenListener(listener_); }

 private:
  engine::ListenerId listener_ = 0;
};

// dt2's recorded runs, both the same, in a folder of their own for one test.
class RunsFolder {
 public:
  explicit RunsFolder(const std::string& run)
      : path_(std::filesystem::temp_directory_path() / ("monkey-runs-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
    for (const char* kind : {"clear", "fail"}) std::ofstream(path_ / (std::string("dt2-") + kind + ".json")) << run;
  }
  ~RunsFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

reliability::MonkeyOptions dt2Options(const RunsFolder& runs, long frames) {
  reliability::MonkeyOptions options;
  options.levels = {"dt2"};
  options.seed = 1;  // its first stay plays the run
  options.frames = frames;
  options.recordedRuns = runs.path();
  return options;
}

long runsThat(const reliability::MonkeyReport& report, const std::string& ended) {
  long n = 0;
  for (const auto& [what, count] : report.recordedRuns)
    if (what.find(ended) != std::string::npos) n += count;
  return n;
}

// A recorded run whose last step, a hold on quit, outlasts the level: the map is entered
// while the finger is still down, which ends the stay and frees the run with the step in
// it. The finger is lifted all the same, as the run put it down. glibc fills what is freed
// (the run is too large for its caches of small blocks, which it leaves alone), so a lift
// read from the freed run comes with another finger in any build, not only under the
// sanitizers.
TEST(MonkeyRecordedRuns, AStayThatEndsInsideAHoldStillLiftsTheRunsFinger) {
  constexpr int kFinger = 7;  // none of the monkey's own
  const RunsFolder runs(R"([{"enter": "dt2load"}, {"waitFor": {"scene": "dt2"}},
      {"tap": {"tag": "BUTTON", "index": 10}}, {"wait": 100}, {"wait": 100}, {"wait": 100}, {"wait": 100},
      {"wait": 100}, {"wait": 100}, {"hold": {"tag": "BUTTON", "index": 15}, "ms": 8000, "id": )" +
                        std::to_string(kFinger) + "}]");
  reliability::MonkeyOptions options = dt2Options(runs, 3000);
  options.moreScenes = [](engine::SceneManager& scenes) {
    scenes.registerScene("spc1", [](engine::Engine& e) { return std::make_unique<NotingMap>(e); });
  };
  constexpr int kFreedByte = 0x5a;
  mallopt(M_PERTURB, kFreedByte);
  const reliability::MonkeyReport report = reliability::runMonkey(options);
  mallopt(M_PERTURB, 0);

  ASSERT_EQ(runsThat(report, "won into spc1"), 1) << "the run's hold did not last into the map\n" << report.summary();
  const auto& seen = NotingMap::touches();
  ASSERT_FALSE(seen.empty()) << report.summary();
  EXPECT_EQ(seen.front().phase, engine::TouchPhase::ended);
  EXPECT_EQ(seen.front().id, kFinger);
}

// dt2's way in, with a thumb on the level's pause button as the level fades in. The menu
// holds the fade, and with it the level's start, where a recorded run begins.
class PausingLoad : public engine::Scene {
 public:
  using Scene::Scene;
  void start() override {
    engine().scenes().gotoScene("dt2", engine::Effect::fade, 1000);
    thumb_ = engine().addFrameSystem(0, [this] { step(); });
  }
  void release() override { engine().removeFrameSystem(thumb_); }

 private:
  void step() {
    constexpr int kThumb = 9, kPressAt = 45, kLiftAt = 47;  // in the fade's second half
    ++frames_;
    if (frames_ != kPressAt && frames_ != kLiftAt) return;
    auto* level = dynamic_cast<game::LevelScene*>(engine().scenes().find("dt2"));
    if (!level) return;
    if (frames_ == kPressAt)
      pressedAt_ = game::GameHarness::centreOf(*level->buttonList[level->buttonList.at.pause].lock());
    engine().input().touch(kThumb, frames_ == kPressAt ? engine::TouchPhase::began : engine::TouchPhase::ended,
                           pressedAt_.x, pressedAt_.y);
  }
  engine::Engine::HookId thumb_ = 0;
  int frames_ = 0;
  game::GameHarness::Point pressedAt_;
};

TEST(MonkeyRecordedRuns, ARunWaitingForTheLevelsStartResumesAMenuThatHoldsTheFadeIn) {
  const RunsFolder runs(R"([{"enter": "dt2load"}, {"waitFor": {"scene": "dt2"}}, {"wait": 500}])");
  reliability::MonkeyOptions options = dt2Options(runs, 3000);
  options.moreScenes = [](engine::SceneManager& scenes) {
    scenes.registerScene("dt2load", [](engine::Engine& e) { return std::make_unique<PausingLoad>(e); });
  };
  const reliability::MonkeyReport report = reliability::runMonkey(options);

  ASSERT_EQ(report.framesInScene.count("dt2"), 1u) << report.summary();
  EXPECT_GE(report.menuTaps.count("resume in a fade"), 1u) << report.summary();
  EXPECT_EQ(runsThat(report, "played to its end"), 1) << report.summary();
  EXPECT_GE(report.cycles, 1) << "the stay never ended\n" << report.summary();
  EXPECT_TRUE(report.forcedLeaves.empty()) << report.summary();
}

// Level 7 whose first entry in a run restarts itself at once, as a finger on the failed
// screen's restart would, and takes 25 s over it; every later entry is level 7 itself.
class RestartingFirst : public game::LevelScene {
 public:
  static std::shared_ptr<const game::LevelConfig> slowRestart() {
    static const auto config = [] {
      auto c = std::make_shared<game::LevelConfig>(*levels::dt2Config());
      c->quitDelayMs = 25000;
      return std::shared_ptr<const game::LevelConfig>(c);
    }();
    return config;
  }
  static int& entries() {
    static int n = 0;
    return n;
  }
  explicit RestartingFirst(engine::Engine& e)
      : LevelScene(e, entries() == 0 ? slowRestart() : levels::dt2Config()), first_(entries()++ == 0) {}
  void start() override {
    LevelScene::start();
    if (first_) restartLevel();
  }

 private:
  bool first_;
};

// The stay runs out while that restart is under way. It runs its course, the level comes
// back, and the monkey's pause and quit take it out in a few seconds: no shortcut.
TEST(MonkeyLeaving, ARestartUnderWayWhenTheStayRunsOutRunsItsCourseBeforeTheQuitIsTimed) {
  RestartingFirst::entries() = 0;
  reliability::MonkeyOptions options;
  options.levels = {"dt2"};
  options.seed = 1;
  options.frames = 2600;  // stays of 8 to 16 s, the restart's 25 s past them
  options.moreScenes = [](engine::SceneManager& scenes) {
    scenes.registerScene("dt2", [](engine::Engine& e) { return std::make_unique<RestartingFirst>(e); });
  };
  const reliability::MonkeyReport report = reliability::runMonkey(options);

  ASSERT_EQ(RestartingFirst::entries(), 2) << report.summary();
  EXPECT_EQ(report.stays.at("dt2"), 1) << report.summary();
  EXPECT_EQ(report.framesInScene.count("dt2return"), 1u) << "the quit did not lead out\n" << report.summary();
  EXPECT_TRUE(report.forcedLeaves.empty()) << report.summary();
}

// A leak raises every reading after it, a transient peak a few: the least of the latest third
// of the later readings tells them apart.
TEST(MonkeyMemory, TheLastingGrowthTellsALeakFromATransientPeak) {
  const struct {
    const char* name;
    std::vector<double> readings;
    double lasting;
  } cases[] = {
      {"one reading", {42}, 0},
      {"flat", {42, 42.2, 41.9, 42.1, 42}, 0},
      {"a peak in the middle", {41.9, 42, 50.1, 49.8, 43, 42.4, 43.1, 42.9, 43}, 1},
      {"a peak at the last reading of many", {42, 42, 42, 42, 42, 42, 42, 50}, 0},
      {"one later reading, grown", {42, 48}, 6},
      {"a leak of a megabyte a cycle", {42, 43, 44, 45, 46, 47, 48, 49, 50, 51}, 7},
      {"a step that stays", {42, 42, 42, 48, 48, 48, 48}, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(reliability::lastingGrowthMb(c.readings), c.lasting, 0.11);
  }
}

// Memory taken on purpose at each entry of the level, never given back (a leak), or taken at
// the second entry and given back at the third (a transient peak), as the game would.
struct LeakCase {
  const char* name;
  double megabytesEachEntry;
  bool givenBackAtTheNextEntry;
  bool fails;
};
void PrintTo(const LeakCase& c, std::ostream* os) { *os << c.name; }
class MonkeyLeak : public ::testing::TestWithParam<LeakCase> {};

TEST_P(MonkeyLeak, ALeakPutInOnPurposeFailsTheRunAndAPeakGivenBackDoesNot) {
  const LeakCase& c = GetParam();
  std::vector<std::unique_ptr<char[]>> held;
  int entries = 0;
  reliability::MonkeyOptions options;
  options.levels = {"dt2"};
  options.seed = 2;
  options.frames = 12000;
  options.progress = [&](const std::string& line) {
    if (line.size() < 5 || line.compare(line.size() - 5, 5, ": dt2") != 0) return;
    ++entries;
    if (c.givenBackAtTheNextEntry) {
      held.clear();
      if (entries != 2) return;
    }
    // In small blocks, from the heap itself as the game's objects are, and written to, so resident.
    constexpr std::size_t kBlock = 4096;
    for (std::size_t n = static_cast<std::size_t>(c.megabytesEachEntry * 1024 * 1024) / kBlock; n > 0; --n) {
      held.push_back(std::make_unique<char[]>(kBlock));
      std::memset(held.back().get(), 1, kBlock);
    }
  };
  const reliability::MonkeyReport report = reliability::runMonkey(options);
  ASSERT_GE(report.cycles, 3) << report.summary();
  // The monkey's road decides how often it enters the level: the peak needs a third entry to
  // be given back at, and the leak later checkpoints to last through.
  ASSERT_GE(entries, 4) << report.summary();
  bool residentFailed = false, heapFailed = false;
  for (const auto& f : report.failures) {
    residentFailed = residentFailed || f.find("resident memory at") != std::string::npos;
    heapFailed = heapFailed || f.find("memory in use on the heap at") != std::string::npos;
  }
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's quarantine recycles memory the game freed, which hides a leak this size in
  // the resident readings; the heap's readings still tell, and neither may cry wolf.
  if (!c.fails) {
    EXPECT_FALSE(residentFailed) << report.summary();
  }
#else
  EXPECT_EQ(residentFailed, c.fails) << report.summary();
#endif
  EXPECT_EQ(heapFailed, c.fails) << report.summary();
}

INSTANTIATE_TEST_SUITE_P(Memory, MonkeyLeak,
                         ::testing::Values(LeakCase{"aLeakOf4MbALevel", 4, false, true},
                                           LeakCase{"aPeakOf8MbGivenBack", 8, true, false}),
                         ::testing::PrintToStringParamName());

}  // namespace
