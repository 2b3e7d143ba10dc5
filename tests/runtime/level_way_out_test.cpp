// A way out of a level that names no scene there is (an empty name, or one nobody registered)
// must not leave the player in the torn-down level: it goes back to the map, which has the
// level removed once it shows, and one console line names what was missing.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/runtime/level_fixture.h"

namespace {

using namespace level_testing;
using game::LevelConfig;
using game::LevelPhase;

// How the test leaves: through the pause menu's quit or restart, through the quit of the clear
// screen, or not at all (a document that did not load leaves by itself).
enum class Way { menuQuit, menuRestart, clearQuit, unloaded };

struct Case {
  const char* name;
  Way way;
  std::function<void(LevelConfig&)> change;
  const char* line;
  const char* notStored = nullptr;  // a key the way out must leave unwritten
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"QuitWithNoReturnScene", Way::menuQuit, [](LevelConfig& c) { c.returnScene.clear(); },
     "level dt2: its quit names no scene; back to \"spc1\""},
    {"QuitIntoAnUnknownScene", Way::menuQuit, [](LevelConfig& c) { c.returnScene = "dt2gone"; },
     "level dt2: its quit leads to \"dt2gone\", which is no scene; back to \"spc1\""},
    {"RestartWithNoReloadScene", Way::menuRestart, [](LevelConfig& c) { c.reloadScene.clear(); },
     "level dt2: its restart names no scene; back to \"spc1\""},
    {"RestartIntoAnUnknownScene", Way::menuRestart, [](LevelConfig& c) { c.reloadScene = "dt2again"; },
     "level dt2: its restart leads to \"dt2again\", which is no scene; back to \"spc1\""},
    // The clear's own ways on: into a next part (the first part of level 3's), into a story.
    {"ClearQuitIntoAnUnknownPart", Way::clearQuit,
     [](LevelConfig& c) {
       c.hooks.quitTarget = [](game::LevelScene& lv) {
         return lv.phase() == LevelPhase::phaseCleared ? std::string("dt2part2") : lv.config().returnScene;
       };
     },
     "level dt2: its quit leads to \"dt2part2\", which is no scene; back to \"spc1\""},
    {"ClearQuitIntoAnUnknownStory", Way::clearQuit,
     [](LevelConfig& c) { c.storyHook = {"scene2true", "scene2true1st", "dt2story"}; },
     "level dt2: its quit into its story leads to \"dt2story\", which is no scene; back to \"spc1\"",
     "scene2true1st"},  // a story that never showed is not stored as shown
    {"UnloadedDocumentWithNoReturnScene", Way::unloaded,
     [](LevelConfig& c) {
       c.document = "dt2missing";
       c.returnScene.clear();
     },
     "level dt2: its quit names no scene; back to \"spc1\""},
};

class WayOut : public LevelTest, public ::testing::WithParamInterface<Case> {
 protected:
  WayOut() { levelConfig = dt2With(GetParam().change); }
};

TEST_P(WayOut, WithNoSceneToGoToLeadsBackToTheMapSayingWhatIsMissing) {
  const Case& c = GetParam();
  enter();
  switch (c.way) {
    case Way::menuQuit:
    case Way::menuRestart:
      tap(st().pause2sBtn.lock());
      tap(c.way == Way::menuQuit ? st().quitBtn.lock() : st().restartBtn.lock());
      break;
    case Way::clearQuit:
      standOnGround(0);
      putPlayer(kGoalX, kGroundTop - 45);
      ASSERT_GE(runUntil([&] { return level().phase() == LevelPhase::phaseCleared; }, 300), 0);
      tap(st().quitBtn.lock());
      break;
    case Way::unloaded:
      break;
  }
  const double shown = runUntil([&] { return eng.scenes().current() == "spc1" && !eng.scenes().transitioning(); });
  ASSERT_GE(shown, 0) << "still in \"" << eng.scenes().current() << "\"";
  eng.runFrames(1);
  EXPECT_FALSE(eng.scenes().find("dt2")) << "the level stays loaded, to be entered torn down";
  EXPECT_EQ(std::count(console.begin(), console.end(), c.line), 1) << ::testing::PrintToString(console);
  if (c.notStored) {
    EXPECT_FALSE(eng.store().openSaveBox(c.notStored).valueEquals(c.notStored, true)) << c.notStored;
  }
  EXPECT_EQ(std::count_if(console.begin(), console.end(),
                          [](const std::string& l) { return l.find("no scene named") != std::string::npos; }),
            0)
      << ::testing::PrintToString(console);
}

INSTANTIATE_TEST_SUITE_P(Levels, WayOut, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
