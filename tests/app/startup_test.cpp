/*
 * Start-up is exercised here from the outside: a test fills in the options, its first game() call
 * starts the whole game, and the engine is then read for what start-up left behind. For the order
 * of events a probe scene takes the title's name and records the engine's state at the moment it
 * is entered. Options must therefore be set before game() is called. Tests that need a second game
 * call TearDown() themselves, and the next game() call starts anew from the options as they then
 * stand.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/engine.h"
#include "tests/support/game_test.h"

namespace {

using game_testing::GameTest;

// Stands in for the title and notes what start-up had done by the time it was entered.
struct TitleProbe {
  int prepares = 0, starts = 0;
  bool multitouch = false, statusBarHidden = false, storePersistent = false;
  // Starts at -1, a value no count can take, so a prepare() that never ran cannot pass for zero
  // requests.
  int collectRequests = -1;
  // Starts true so that the test's EXPECT_FALSE also fails when start() was never reached.
  bool fadingAtStart = true;
};

// Writes its notes into the fixture's probe by reference, so they can be read without finding the
// scene again.
class ProbeScene : public engine::Scene {
 public:
  ProbeScene(engine::Engine& e, TitleProbe& probe) : Scene(e), probe_(probe) {}
  void prepare() override {
    ++probe_.prepares;
    probe_.multitouch = engine().multitouch();
    probe_.statusBarHidden = engine().statusBarHidden();
    probe_.storePersistent = engine().store().persistent();
    probe_.collectRequests = engine().collectRequests();
  }
  void start() override {
    ++probe_.starts;
    probe_.fadingAtStart = engine().scenes().transitioning();
  }

 private:
  TitleProbe& probe_;
};

class Startup : public GameTest {
 protected:
  TitleProbe probe;
  // Call it before game(): it only stores a callback, which has to be in the options when start-up
  // registers its scenes.
  void standInForTitle() {
    options.moreScenes = [this](engine::SceneManager& scenes) {
      scenes.registerScene("titlescreen", [this](engine::Engine& e) { return std::make_unique<ProbeScene>(e, probe); });
    };
  }
};

TEST_F(Startup, EntersTheTitleOnceWithoutAFadeAfterEverythingElse) {
  standInForTitle();
  // Called for its effect alone: this first call runs start-up.
  game();
  // Entered and started inside start-up itself: no frame has run, so there was no fade.
  EXPECT_EQ(game().nowMs(), 0);
  EXPECT_EQ(probe.prepares, 1);
  EXPECT_EQ(probe.starts, 1);
  EXPECT_FALSE(probe.fadingAtStart);
  EXPECT_TRUE(probe.multitouch);
  EXPECT_TRUE(probe.statusBarHidden);
  EXPECT_TRUE(probe.storePersistent);
  EXPECT_EQ(probe.collectRequests, 1);
  // Three seconds of frames would bring out a second, delayed entry; both counts must stay at 1.
  game().advanceMs(3000);
  EXPECT_EQ(probe.prepares, 1);
  EXPECT_EQ(probe.starts, 1);
  EXPECT_EQ(game().currentScene(), "titlescreen");
}

TEST_F(Startup, RegistersTheGamesScenesAndEntersTheTitleByName) {
  auto& scenes = game().engine().scenes();
  EXPECT_TRUE(scenes.knows("dt2load"));
  EXPECT_TRUE(scenes.knows("dt2return"));
  EXPECT_TRUE(scenes.knows("dt2"));
  // Either outcome is accepted: a registered title must be the current scene, and an unregistered
  // one must leave no current scene and a console message.
  if (scenes.knows("titlescreen")) {
    EXPECT_EQ(game().currentScene(), "titlescreen");
  } else {
    EXPECT_EQ(game().currentScene(), "");
    EXPECT_TRUE(game().consoleHas("no scene named \"titlescreen\""));
  }
}

TEST_F(Startup, OpensTheStoreOnTheGivenFolderAndOnAFreshOneByDefault) {
  const auto folder = std::filesystem::path(TEST_BINARY_DIR) / "startup_saves";
  // The folder's path is the same on every run, so an earlier run's saves must go first or the
  // exact comparison below could see them.
  std::filesystem::remove_all(folder);
  options.saveFolder = folder;
  game().commitSaves({{"lv7s1", true}});
  EXPECT_EQ(game().engine().store().file().parent_path(), folder);
  EXPECT_TRUE(std::filesystem::exists(folder / engine::SaveStore::kFileName));
  EXPECT_EQ(game().savedValues(), (std::map<std::string, bool>{{"lv7s1", true}}));
  // Ends the first game by hand so that the next game() call uses the new options.
  TearDown();

  // The default folder is new, holds nothing and goes with the harness.
  options = {};
  // A copy, because the path is still needed after TearDown() has ended the game it came from.
  std::filesystem::path fresh = game().saveFolder();
  EXPECT_NE(fresh, folder);
  EXPECT_TRUE(game().engine().store().persistent());
  EXPECT_TRUE(game().savedValues().empty());
  TearDown();
  EXPECT_FALSE(std::filesystem::exists(fresh));
  // A given folder stays, with what was committed in it.
  EXPECT_TRUE(std::filesystem::exists(folder / engine::SaveStore::kFileName));
}

TEST_F(Startup, TheScreensPixelSizeDecidesTheContentArea) {
  // The ratio is long side over short: 1024x768 is 1.33, 1280x800 exactly 1.6 and already in the
  // next shape, 1136x640 is 1.775. The portrait 640x1136 must give the same results as its
  // landscape twin.
  struct Case {
    int w, h;
    double across, high;
    game::ScreenShape shape;
    double hdFrom;
  } cases[] = {
      {1024, 768, 478, 362, game::ScreenShape::ratioUnder160, 1.5},
      {1136, 640, 490, 320, game::ScreenShape::ratioOver177, 2.0},
      {2220, 1080, 490, 320, game::ScreenShape::ratioOver177, 2.0},
      {1280, 800, 485, 350, game::ScreenShape::ratioUnder170, 1.5},
      {640, 1136, 490, 320, game::ScreenShape::ratioOver177, 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    options.screenWidth = c.w;
    options.screenHeight = c.h;
    const auto& stage = game().engine().stage();
    EXPECT_EQ(stage.contentWidth(), c.across);
    EXPECT_EQ(stage.contentHeight(), c.high);
    ASSERT_FALSE(stage.imageSuffixes().empty());
    EXPECT_EQ(stage.imageSuffixes()[0].suffix, "-hd");
    EXPECT_EQ(stage.imageSuffixes()[0].minScale, c.hdFrom);
    EXPECT_EQ(game().contentShape(), c.shape);
    // Without this the next pass would still read the previous screen; the stage reference must
    // not be used after it.
    TearDown();
  }
}

TEST_F(Startup, TheHarnessSeedsTheRandomSourceTheSameEveryRun) {
  // Each call draws eight numbers from a game of its own, over a range wide enough that two
  // differently seeded runs would hardly agree by chance.
  auto draw = [this] {
    std::vector<int> v;
    for (int i = 0; i < 8; ++i) v.push_back(game().engine().random().uniform(0, 1 << 30));
    TearDown();
    return v;
  };
  EXPECT_EQ(draw(), draw());
}

TEST(StartupEnvironment, TestsRunOnBothDummyDrivers) {
  // Both are set by the test main; a test property could carry only one of them.
  const char* video = std::getenv("SDL_VIDEODRIVER");
  const char* audio = std::getenv("SDL_AUDIODRIVER");
  ASSERT_NE(video, nullptr);
  ASSERT_NE(audio, nullptr);
}

}  // namespace
