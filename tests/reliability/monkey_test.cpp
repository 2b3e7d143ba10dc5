// The monkey's verdict on a small case: one level, entered through its own load scene or
// through one that leads back to the title instead, in a run long enough to reach every
// level and in one half as long.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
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

}  // namespace
