#include <gtest/gtest.h>

#include <filesystem>

#include "tests/runtime/level_fixture.h"

namespace {

using namespace level_testing;
using game::LevelPhase;
using game::StoryHook;

// The three chapter-closing levels' hooks on the fixture level, each with its own quit.
struct Instance {
  const char* name;
  StoryHook hook;
  double quitDelayMs;
  bool quitShowsIndicator;
};

const Instance kInstances[] = {
    {"level6", {"scene2true", "scene2true1st", "story2dt"}, 1000, false},
    {"level9", {"scene3true", "scene3true1st", "story3constr", StoryHook::Arming::beforeHandshake, 2000, true}, 2000, true},
    {"level18", {"scene4true", "scene4true1st", "story4ao", StoryHook::Arming::last}, 2000, true},
};

void PrintTo(const Instance& i, std::ostream* os) { *os << i.name; }
std::string instanceName(const ::testing::TestParamInfo<Instance>& i) { return i.param.name; }

// A story scene as the real ones are to a level: its start step removes the level.
class StoryStandIn : public engine::Scene {
 public:
  using Scene::Scene;
  void start() override { engine().scenes().removeScene("dt2"); }
};

class StoryHookTest : public LevelTest, public ::testing::WithParamInterface<Instance> {
 protected:
  StoryHookTest() {
    auto c = std::make_shared<game::LevelConfig>(*levels::dt2Config());
    c->storyHook = GetParam().hook;
    c->quitDelayMs = GetParam().quitDelayMs;
    c->quitShowsIndicator = GetParam().quitShowsIndicator;
    // Whether the pending key was already stored when the clear screen went up.
    c->hooks.onPause = [pending = c->storyHook.pendingKey](game::LevelScene& l) {
      l.state().flags["armedAtTheClearScreen"] = l.saves().is(pending, true);
    };
    levelConfig = c;
  }
  void SetUp() override {
    LevelTest::SetUp();
    for (const char* story : {"story2dt", "story3constr", "story4ao"})
      eng.scenes().registerScene(story, [](engine::Engine& e) { return std::make_unique<StoryStandIn>(e); });
  }
  // A twin of the instance: the normal level's configuration without its hook or map keys.
  void useTwin() {
    auto c = std::make_shared<game::LevelConfig>(*levelConfig);
    c->storyHook = {};
    c->revealKey.clear();
    c->guardKey.clear();
    levelConfig = c;
  }

  const StoryHook& hook() const { return GetParam().hook; }
  std::optional<bool> device(const std::string& key) { return eng.store().openSaveBox(key).value(key); }
  void onDevice(std::optional<bool> pending, std::optional<bool> shown) {
    EXPECT_EQ(device(hook().pendingKey), pending) << hook().pendingKey;
    EXPECT_EQ(device(hook().shownKey), shown) << hook().shownKey;
  }
  void armOnDevice() { eng.store().commitKeys({{hook().pendingKey, true}, {hook().shownKey, false}}); }
  void reachGoal() {
    putPlayer(kGoalX, kGroundTop - 45);
    ASSERT_GE(runUntil([&] { return level().phase() == LevelPhase::phaseCleared; }, 300), 0);
  }
  void quitFromPause() {
    tap(st().pause2sBtn.lock());
    tap(st().quitBtn.lock());
  }
  // Runs until the scene is current; the time from `from`, or -1.
  double enteredAfter(const std::string& scene, double from, double maxMs = 3000) {
    const double t = runUntil([&] { return eng.scenes().current() == scene; }, maxMs);
    return t < 0 ? -1 : t - from;
  }
  // The level entered again as its load transit would, once the last entry is gone.
  void enterAgain() {
    if (eng.scenes().find("dt2")) eng.scenes().removeScene("dt2");
    enter();
  }
};

TEST_P(StoryHookTest, NotArmedTheQuitTakesTheOrdinaryExitAndWritesNothing) {
  enter();
  const auto before = eng.store().storedValues();
  quitFromPause();
  const double quit = now();
  EXPECT_EQ(eng.activityIndicator(), GetParam().quitShowsIndicator);
  EXPECT_NEAR(enteredAfter("dt2return", quit), GetParam().quitDelayMs, 17);
  EXPECT_TRUE(eng.activityIndicator());  // the stop step's, where the quit left it
  eng.advanceMs(1000);
  EXPECT_EQ(eng.scenes().find(hook().storyScene), nullptr);
  EXPECT_EQ(eng.store().storedValues(), before);
}

TEST_P(StoryHookTest, TheGoalArmsItWhereTheInstanceSaysAndWithoutTheGuard) {
  eng.store().commitKeys({{"owm8animMall", false}});  // cleared before: no handshake
  enter();
  reachGoal();
  onDevice(true, std::nullopt);  // the shown key is only seeded
  EXPECT_EQ(st().flag("armedAtTheClearScreen"), hook().arming == StoryHook::Arming::beforeHandshake);
}

// A first clear, then quit from the clear screen at once: the guard's write and the story's
// both land, the level is gone by then, and the return scene never comes.
TEST_P(StoryHookTest, AnArmedQuitEntersTheStoryAndWritesTheKeysBesideTheGuard) {
  enter();
  reachGoal();
  tap(st().quitBtn.lock());
  const double quit = now();
  // Entered at once, the story runs the level's stop step, which switches it on.
  EXPECT_EQ(eng.activityIndicator(), hook().indicator || hook().delayMs == 0);
  EXPECT_EQ(level().phase(), LevelPhase::phaseLeaving);
  EXPECT_EQ(level().player().lock(), nullptr);  // torn down before the key was read
  if (hook().delayMs == 0) {
    EXPECT_NEAR(enteredAfter(hook().storyScene, quit, 100), 0, 17);
  }

  ASSERT_GE(runUntil([&] { return device("owm8animMall").has_value(); }, 300), 0);
  EXPECT_NEAR(now() - quit, 210, 17);
  EXPECT_EQ(device("owm8animMall"), false);
  onDevice(true, std::nullopt);
  ASSERT_GE(runUntil([&] { return device(hook().pendingKey) == false; }, 400), 0);
  EXPECT_NEAR(now() - quit, hook().writeMs, 17);
  onDevice(false, true);
  if (hook().delayMs > 0) {
    EXPECT_NEAR(enteredAfter(hook().storyScene, quit), hook().delayMs, 17);
  }
  eng.advanceMs(3000);
  EXPECT_EQ(eng.scenes().find("dt2"), nullptr);  // the story's start step removed it
  EXPECT_EQ(eng.scenes().find("dt2return"), nullptr);
  EXPECT_EQ(eng.scenes().current(), hook().storyScene);
  EXPECT_EQ(device("owm8anim"), true);
}

TEST_P(StoryHookTest, ARestartNeitherReadsNorWritesItSoTheNextQuitFires) {
  enter();
  reachGoal();
  tap(st().restartBtn.lock());
  EXPECT_TRUE(eng.activityIndicator());  // a restart shows it whatever the quit does
  EXPECT_NEAR(enteredAfter("dt2reload", now()), GetParam().quitDelayMs, 17);
  onDevice(true, std::nullopt);
  enterAgain();
  onDevice(true, std::nullopt);
  quitFromPause();  // no goal in this run
  EXPECT_GE(enteredAfter(hook().storyScene, now()), 0);
}

// The game closed between the quit and the write: the device keeps the hook armed, and the
// next start's quit enters the story again.
TEST_P(StoryHookTest, ClosedBeforeTheWriteItStaysArmed) {
  const auto folder = root / "device";
  ASSERT_TRUE(eng.store().open(folder));
  armOnDevice();
  enter();
  quitFromPause();
  eng.advanceMs(hook().writeMs - 200);
  eng.store().close();
  eng.advanceMs(3000);
  ASSERT_TRUE(eng.store().open(folder));
  onDevice(true, false);
  enterAgain();
  quitFromPause();
  const double quit = now();
  EXPECT_GE(enteredAfter(hook().storyScene, quit), 0);
  eng.advanceMs(hook().writeMs);
  onDevice(false, true);
}

TEST_P(StoryHookTest, ShownIsFinal) {
  eng.store().commitKeys({{hook().pendingKey, false}, {hook().shownKey, true}});
  enter();
  reachGoal();
  tap(st().quitBtn.lock());
  EXPECT_NEAR(enteredAfter("dt2return", now()), GetParam().quitDelayMs, 17);
  eng.advanceMs(1000);
  onDevice(false, true);
}

class TwinOfAStoryLevel : public StoryHookTest {
 protected:
  TwinOfAStoryLevel() { useTwin(); }
};

TEST_P(TwinOfAStoryLevel, NeitherReadsNorWritesIt) {
  armOnDevice();
  enter();
  EXPECT_FALSE(level().saves().has(hook().pendingKey));
  reachGoal();
  tap(st().quitBtn.lock());
  EXPECT_NEAR(enteredAfter("dt2return", now()), GetParam().quitDelayMs, 17);
  eng.advanceMs(1000);
  onDevice(true, false);
}

INSTANTIATE_TEST_SUITE_P(ChapterLevels, StoryHookTest, ::testing::ValuesIn(kInstances),
                         instanceName);
INSTANTIATE_TEST_SUITE_P(ChapterLevels, TwinOfAStoryLevel, ::testing::ValuesIn(kInstances),
                         instanceName);

}  // namespace
