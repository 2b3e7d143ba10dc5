// Spinners on the level fixture: TESTBG 1 and 2 turn, TESTBG 3 is no spinner.
#include <gtest/gtest.h>

#include "runtime/features/spinner.h"
#include "tests/runtime/level_fixture.h"
#include "transit/transit_scene.h"

namespace {

using namespace level_testing;
using game::PauseKind;

// SetUp() only edits the document; each test calls enter() itself, so the three added sprites are
// already there when the level is built.
class Spinners : public LevelTest {
 protected:
  Spinners() {
    auto c = std::make_shared<game::LevelConfig>(*levels::dt2Config());
    // Each pair is a sprite's position in its tag list, counted from 1, and the name of the handle
    // that the teardown test expects to find empty.
    c->features = {game::spinnerFeature({{{1, "timerSpin1"}, {2, "timerSpin2"}}})};
    levelConfig = c;
  }
  void SetUp() override {
    LevelTest::SetUp();
    transit::registerTransitScenes(eng.scenes());
    editDocument(root, [](json& objects, DocumentWriter& w) {
      for (int i = 0; i < 3; ++i) objects.push_back(w.rect("TESTBG", 700 + 100.0 * i, 100, 40, 40));
    });
  }
  std::shared_ptr<engine::DocumentSprite> testbg(std::size_t p) { return level().document()->spritesByTag("TESTBG").at(p); }
};

// Where the level stands while the spinners are watched.
struct SpinCase {
  const char* name;
  // Empty means that the level is simply in play.
  std::optional<PauseKind> screen;
};
void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }

class SpinnerScreens : public Spinners, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpinnerScreens, TurnOnSteadily) {
  const auto& screen = GetParam().screen;
  enter();
  standOnGround(0);
  // An empty optional equals none of the kinds, so the in-play case skips all three of these
  // lines.
  if (screen == PauseKind::menu) tap(st().pause2sBtn.lock());
  if (screen == PauseKind::failed) putPlayer(0, kOutY);
  if (screen == PauseKind::cleared) putPlayer(kGoalX, kGroundTop - 45);
  if (screen) {
    ASSERT_GE(runUntil([&] { return st().menuUp; }, 3000), 0);
  }
  eng.advanceMs(300);  // settled into the steady turn

  const double from[3] = {testbg(1)->rotation(), testbg(2)->rotation(), testbg(3)->rotation()};
  double last = from[0];
  // Half a second is about 30 frames. The angle may stand still in a frame but must not drop, so a
  // turn that jumped back from 360 to 0 would fail.
  for (double end = now() + 500; now() < end; eng.runFrame()) {
    ASSERT_GE(testbg(1)->rotation(), last) << now();  // a tween started this frame has not moved yet
    last = testbg(1)->rotation();
  }
  // More than a full turn in 500 ms, or over 12 degrees a frame on average.
  for (std::size_t p = 1; p <= 2; ++p) EXPECT_GT(testbg(p)->rotation() - from[p - 1], 360) << p;
  EXPECT_EQ(testbg(3)->rotation(), from[2]);
}

INSTANTIATE_TEST_SUITE_P(Screens, SpinnerScreens,
                         ::testing::Values(SpinCase{"InPlay", std::nullopt}, SpinCase{"PauseMenu", PauseKind::menu},
                                           SpinCase{"FailedScreen", PauseKind::failed},
                                           SpinCase{"ClearScreen", PauseKind::cleared}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Spinners, TheTeardownTakesTheSpinnersAndTheirTurnsWithIt) {
  enter();
  // A handle does not keep the sprite alive; a shared pointer held here would, and would hide a
  // leak.
  const engine::Handle<engine::DocumentSprite> spinner = testbg(1);
  ASSERT_GT(eng.tweens().count(), 0u);
  tap(st().pause2sBtn.lock());
  tap(st().quitBtn.lock());
  EXPECT_FALSE(spinner);
  // Time for a turn that starts its successor to show itself: the count must still be zero
  // afterwards.
  eng.advanceMs(500);
  EXPECT_EQ(eng.tweens().count(), 0u);
  EXPECT_TRUE(st().handles["timerSpin1"].empty());
}

}  // namespace
