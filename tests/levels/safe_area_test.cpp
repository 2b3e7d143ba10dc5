// On every screen shape, with and without a phone's insets, every level's HUD, pause menu and
// result screens stand off the picture's edges by a thumb's margin and inside the safe area
// (they once stood in the gesture strip and on the rounded corners), and taps at their drawn
// places act.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/harness/game_harness.h"
#include "engine/engine.h"
#include "levels/register_levels.h"
#include "runtime/level_scene.h"
#include "tests/support/level_printer.h"
#include "tests/support/safe_places.h"

namespace {

using Config = std::shared_ptr<const game::LevelConfig>;
using safe_places::Screen;

class LevelSafeArea : public ::testing::TestWithParam<Config> {};

// The steps follow the level's phases in order, playing, paused, playing again, cleared, leaving,
// because each group of buttons is measured in the phase that uses it. Each screen gets a harness
// of its own, so the quit that ends one pass does not touch the next.
TEST_P(LevelSafeArea, EveryControlBannerAndMenuStandsOffTheEdgesAndTheirTapsAct) {
  const game::LevelConfig& config = *GetParam();
  const auto& at = config.buttons;
  for (const Screen& screen : safe_places::screens()) {
    SCOPED_TRACE(config.scene + " at " + safe_places::named(screen));
    game::GameHarness h(safe_places::optionsFor(screen));
    h.enterScene(config.loadScene);
    ASSERT_TRUE(h.waitForScene(config.scene, 5000));
    auto* lv = dynamic_cast<game::LevelScene*>(h.engine().scenes().find(config.scene));
    ASSERT_NE(lv, nullptr);
    auto sprite = [&](std::size_t p) { return lv->buttonList.list.at(p); };
    // An empty slot is skipped, so a level without one of these controls still passes.
    // Misplacements are added as non-fatal failures, so one run reports them all.
    auto expectPlaced = [&](std::initializer_list<std::pair<const char*, std::size_t>> names) {
      for (const auto& [name, p] : names) {
        auto s = sprite(p);
        if (!s) continue;
        for (const std::string& wrong : safe_places::misplaced(name, *s, h, screen)) ADD_FAILURE() << wrong;
      }
    };
    // ASSERT_TRUE returns from this lambda alone, not from the test, so a hidden button sends no
    // tap and the phase check after the call fails too.
    auto tap = [&](std::size_t p) {
      auto s = sprite(p);
      ASSERT_TRUE(s && s->visibleInTree()) << "BUTTON " << p << " is not shown";
      h.tap(safe_places::middleOf(*s));
    };

    expectPlaced({{"pause", at.pause}, {"heart 1", at.heart1}, {"heart 2", at.heart2}, {"jump", at.jump},
                  {"left", at.left}, {"right", at.right}, {"failed banner", at.failedBanner}});
    tap(at.pause);
    ASSERT_EQ(lv->phase(), game::LevelPhase::phasePaused) << "a tap on the drawn pause button did not pause";
    expectPlaced({{"resume", at.resume}, {"restart", at.restart}, {"quit", at.quit}});
    tap(at.resume);
    h.advanceMs(500);
    ASSERT_EQ(lv->phase(), game::LevelPhase::phasePlaying) << "a tap on the drawn resume button did not resume";

    // The clear is triggered directly instead of played for, then two frames run before the result
    // screen is measured.
    lv->clearFlow();
    h.runFrames(2);
    expectPlaced({{"clear banner", at.clearBanner},
                  {"coin slot 1", at.coinSlots[0]},
                  {"coin slot 2", at.coinSlots[1]},
                  {"coin slot 3", at.coinSlots[2]},
                  {"coin mark 1", at.coinMarks[0]},
                  {"coin mark 3", at.coinMarks[2]},
                  {"restart", at.restart},
                  {"quit", at.quit}});
    tap(at.quit);
    EXPECT_EQ(lv->phase(), game::LevelPhase::phaseLeaving) << "a tap on the drawn quit button did not quit";
  }
}

// Makes one test for each registered level, so a newly registered level is covered without a
// change here.
INSTANTIATE_TEST_SUITE_P(Registered, LevelSafeArea, ::testing::ValuesIn(levels::allLevelConfigs()),
                         ::testing::PrintToStringParamName());

}  // namespace
