// Blinking highlights on the level fixture (HIGH 1 to 4): 2 and 3 blink, 1 and 4 never.
#include <gtest/gtest.h>

#include "runtime/features/highlight_blink.h"
#include "tests/runtime/level_fixture.h"

namespace {

using namespace level_testing;
using game::PauseKind;

// Slack for the timing checks: one frame at 60 per second, about 16.7 ms.
constexpr double kFrame = 1000.0 / 60;

class Highlights : public LevelTest {
 protected:
  Highlights() {
    auto c = std::make_shared<game::LevelConfig>(*levels::dt2Config());
    game::HighlightBlinkSpec spec;
    spec.offHides = {3, 2};
    spec.onShows = {2, 3};
    c->features = {game::highlightBlinkFeature(spec)};
    levelConfig = c;
  }
  std::shared_ptr<engine::DocumentSprite> high(std::size_t p) { return level().document()->spritesByTag("HIGH").at(p); }
  bool lit() { return high(2)->visible() && high(3)->visible(); }
  // Not the opposite of lit: with one of the two visible, both are false, so a wait on either
  // needs the whole group to have switched.
  bool dark() { return !high(2)->visible() && !high(3)->visible(); }
  // Enters and returns the moment the build started the tick.
  double enterTimed() {
    // Read before the switch starts, and no frames are run here: waiting out the 1000 ms fade
    // would miss the first dark moment at 864 ms.
    const double built = now();
    eng.scenes().gotoScene(sceneName(), engine::Effect::fade, 1000);
    eng.endOfEvent();
    return built;
  }
};

TEST_F(Highlights, FirstGoDark864MsAfterTheBuildAndLightAgain) {
  const double built = enterTimed();
  // The document may not exist yet in the first frames, and high reads through it, so it is tested
  // first.
  const double darkAt = runUntil([&] { return level().document() && dark(); }, 2000);
  EXPECT_NEAR(darkAt - built, 864, kFrame + 1);
  EXPECT_TRUE(high(1)->visible());
  EXPECT_TRUE(high(4)->visible());
  const double litAt = runUntil([&] { return lit(); }, 2000);
  EXPECT_GT(litAt, darkAt);
  EXPECT_LE(litAt - darkAt, 724 + kFrame);
}

// A start delay moves the first dark moment by its length; lights of another list (here the
// COLLECT heart, any sprite will do) go dark and light with the group.
class DelayedHighlights : public Highlights {
 protected:
  // The base constructor has already set levelConfig; this copies it and replaces the whole
  // feature list, so the undelayed blink does not run alongside.
  DelayedHighlights() {
    auto c = std::make_shared<game::LevelConfig>(*levelConfig);
    game::HighlightBlinkSpec spec;
    spec.offHides = {3, 2};
    spec.onShows = {2, 3};
    spec.startDelayMs = 650;
    spec.others = {{game::SpriteTag::COLLECT, 1}};
    c->features = {game::highlightBlinkFeature(spec)};
    levelConfig = c;
  }
};

TEST_F(DelayedHighlights, GoDarkTheDelayLaterAndTakeTheOtherListsLightsAlong) {
  const double built = enterTimed();
  const double darkAt = runUntil([&] { return level().document() && dark(); }, 3000);
  EXPECT_NEAR(darkAt - built, 650 + 864, kFrame + 1);
  auto other = level().document()->spritesByTag("COLLECT").at(1);
  // No frame runs between the wait and this check, so the heart must go dark in the same frame as
  // the group.
  EXPECT_FALSE(other->visible());
  ASSERT_GE(runUntil([&] { return lit(); }, 2000), 0);
  EXPECT_TRUE(other->visible());
}

struct ScreenCase {
  const char* name;
  PauseKind screen;
};
// gtest finds this by argument-dependent lookup and prints the name in place of the struct's raw
// bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class HighlightScreens : public Highlights, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(HighlightScreens, DarkUnderTheScreenWhileTheGateIsClosed) {
  enter();
  standOnGround(0);
  const PauseKind screen = GetParam().screen;
  if (screen == PauseKind::menu) tap(st().pause2sBtn.lock());
  if (screen == PauseKind::failed) putPlayer(0, kOutY);
  if (screen == PauseKind::cleared) putPlayer(kGoalX, kGroundTop - 45);
  ASSERT_GE(runUntil([&] { return st().menuUp; }, 3000), 0);
  EXPECT_FALSE(st().flag("high1active"));
  // The gate is closed by now, but lights that are on may stay on until the next switch, up to 864
  // ms away.
  const double from = now();
  ASSERT_GE(runUntil([&] { return dark(); }, 1000), 0);
  EXPECT_LE(now() - from, 864 + kFrame);
  // 3000 ms outlasts a full blink of 864 + 724 = 1588 ms, so a group that still lit up would be
  // caught.
  for (double end = now() + 3000; now() < end; eng.runFrame()) ASSERT_TRUE(dark()) << now() - from;
}

INSTANTIATE_TEST_SUITE_P(Screens, HighlightScreens,
                         ::testing::Values(ScreenCase{"pauseMenu", PauseKind::menu}, ScreenCase{"failed", PauseKind::failed},
                                           ScreenCase{"cleared", PauseKind::cleared}));

TEST_F(Highlights, ResumeLightsThemWithin724Ms) {
  enter();
  standOnGround(0);
  tap(st().pause2sBtn.lock());
  ASSERT_GE(runUntil([&] { return dark(); }, 1500), 0);
  eng.advanceMs(1000);
  tap(st().resumeBtn.lock());
  const double resumed = now();
  // The gate opens at once on resume, while the lights may follow up to 724 ms later.
  EXPECT_TRUE(st().flag("high1active"));
  ASSERT_GE(runUntil([&] { return lit(); }, 1000), 0);
  EXPECT_LE(now() - resumed, 724 + kFrame);
}

// With only HIGH 1 in the document there is nothing to switch; the tick runs on harmlessly.
TEST_F(Highlights, NothingBlinksWithTheFirstHighlightAlone) {
  editDocument(root, [](json& objects, DocumentWriter&) {
    int seen = 0;
    for (auto it = objects.begin(); it != objects.end();) {
      // erase returns the iterator to the next element, so that branch must not advance; the first
      // HIGH is counted and kept.
      if (it->value("type", std::string()) == "HIGH" && ++seen > 1)
        it = objects.erase(it);
      else
        ++it;
    }
  });
  enter();
  ASSERT_EQ(level().document()->spritesByTag("HIGH").size(), 1u);
  for (double end = now() + 3000; now() < end; eng.runFrame()) ASSERT_TRUE(high(1)->visible());
}

}  // namespace
