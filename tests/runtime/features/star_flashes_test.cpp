// Star flashes on the level fixture: group A three RANDOM2T stars in a 2 by 2 rectangle,
// so both bounds of each range come up; group B two BGG3 stars in a wide one; MORE 1 and 2
// follow group A by alpha, MORE 3 group B by visibility.
#include <gtest/gtest.h>

#include <set>

#include "runtime/features/star_flashes.h"
#include "tests/runtime/level_fixture.h"
#include "transit/transit_scene.h"

namespace {

using namespace level_testing;
using game::PauseKind;
using game::SpriteTag;

// Times are read between frames, so a change can be seen up to one frame, about 16.7 ms, late.
constexpr double kFrame = 1000.0 / 60;

// The tests run the level frame by frame and read each group through lit(), which also checks that
// its stars agree. In the helpers, group 0 is A and group 1 is B, the same numbers the companions'
// spec uses.
class StarFlashes : public LevelTest {
 protected:
  StarFlashes() {
    auto c = std::make_shared<game::LevelConfig>(*levels::dt2Config());
    for (auto tag : {SpriteTag::RANDOM2T, SpriteTag::BGG3, SpriteTag::MORE}) c->roster.push_back({.kind = game::RosterStep::Kind::list, .tag = tag});
    game::StarFlashesSpec spec;
    // The bounds are lowest and highest x, then lowest and highest y, both ends included: group A
    // can land only on 10 or 11 across and -3 or -2 down.
    spec.a = {SpriteTag::RANDOM2T, 10, 11, -3, -2};
    spec.b = {SpriteTag::BGG3, 500, 7000, -470, -250};
    spec.companions = {{SpriteTag::MORE, {1, 2}, 0, game::StarCompanions::By::alpha},
                       {SpriteTag::MORE, {3}, 1, game::StarCompanions::By::visibility}};
    c->features = {game::starFlashesFeature(spec)};
    levelConfig = c;
  }
  void SetUp() override {
    LevelTest::SetUp();
    transit::registerTransitScenes(eng.scenes());
    editDocument(root, [](json& objects, DocumentWriter& w) {
      // Group A starts at x 600 to 700, outside its rectangle, so a star seen at 10 or 11 has
      // surely been moved.
      for (int i = 0; i < 3; ++i) objects.push_back(w.tile("RANDOM2T", kDecorGid, 600 + 50.0 * i, -400, 20, 20));
      for (int i = 0; i < 2; ++i) objects.push_back(w.tile("BGG3", kDecorGid, 900 + 50.0 * i, -400, 20, 20));
      for (int i = 0; i < 3; ++i) objects.push_back(w.rect("MORE", -1000 - 50.0 * i, -400, 20, 20));
    });
    // A fixed seed makes the drawn positions the same in each run, so the test that expects both
    // bounds of each range does not hang on luck.
    eng.random().seed(11);
  }
  // Enters the level and returns the time of its build.
  double enterAt() {
    eng.scenes().gotoScene(sceneName(), engine::Effect::fade, 1000);
    eng.endOfEvent();
    return now();
  }
  engine::SpriteList group(int g) { return level().document()->spritesByTag(g == 0 ? "RANDOM2T" : "BGG3"); }
  std::vector<std::shared_ptr<engine::DocumentSprite>> stars(int g) {
    std::vector<std::shared_ptr<engine::DocumentSprite>> out;
    const auto list = group(g);
    for (std::size_t k = 1; k <= list.size(); ++k) out.push_back(list.at(k));
    return out;
  }
  std::shared_ptr<engine::DocumentSprite> more(std::size_t p) { return level().document()->spritesByTag("MORE").at(p); }
  // The stars of a group go dark and light together; a test that they did.
  bool lit(int g) {
    // Needs at least one star in the group. A star that disagrees is reported without stopping the
    // test, and the first star's state is the answer.
    const auto list = group(g);
    const bool first = list.at(1)->visible();
    for (std::size_t k = 2; k <= list.size(); ++k) EXPECT_EQ(list.at(k)->visible(), first) << "group " << g << " star " << k;
    return first;
  }
  bool anyAnimating() {
    for (int g = 0; g < 2; ++g)
      for (const auto& s : stars(g))
        if (s->animationPlaying()) return true;
    return false;
  }
};

TEST_F(StarFlashes, GoDarkFirstAt864And1514MsAndMoveToWholePointsInsideTheirRectangles) {
  const double built = enterAt();
  const double darkA = runUntil([&] { return !lit(0); }, 2000);
  // This search starts where the first one ended, which works because group B goes dark later, at
  // 1514 ms against 864.
  const double darkB = runUntil([&] { return !lit(1); }, 2000);
  EXPECT_NEAR(darkA - built, 864, kFrame);
  EXPECT_NEAR(darkB - built, 1514, kFrame);

  std::set<double> xs, ys;
  int darkSpells = 0;
  bool wasLit = false;
  for (double end = now() + 20000; now() < end; eng.runFrame()) {
    // Counts changes from lit to dark, not dark frames: lit, dark, dark, lit, dark makes two. A
    // spell already under way when the loop starts is left out, as wasLit begins false.
    if (lit(0)) {
      wasLit = true;
    } else if (wasLit) {
      wasLit = false;
      ++darkSpells;
    }
    for (int g = 0; g < 2; ++g)
      for (const auto& s : stars(g)) {
        // Positions are judged only while a star is dark, so the move must be done by the first
        // dark frame seen.
        if (s->visible()) continue;
        EXPECT_EQ(s->x(), std::floor(s->x()));
        EXPECT_EQ(s->y(), std::floor(s->y()));
        if (g == 0) {
          xs.insert(s->x());
          ys.insert(s->y());
        } else {
          EXPECT_TRUE(s->x() >= 500 && s->x() <= 7000 && s->y() >= -470 && s->y() <= -250) << s->x() << ", " << s->y();
        }
      }
  }
  EXPECT_GE(darkSpells, 10);
  // Equal sets prove two things at once: both bounds were drawn, and nothing outside them was.
  EXPECT_EQ(xs, (std::set<double>{10, 11}));
  EXPECT_EQ(ys, (std::set<double>{-3, -2}));
}

TEST_F(StarFlashes, CompanionsFollowTheirGroupByAlphaOrVisibilityAndGoWithTheTeardown) {
  enterAt();
  int changesA = 0, changesB = 0;
  // Both groups are lit at the build, so the first change counted is a group going dark.
  bool lastA = true, lastB = true;
  for (double end = now() + 6000; now() < end; eng.runFrame()) {
    const bool a = lit(0), b = lit(1);
    // A difference adds 1, so a dark spell and the light after it make two changes; the six asked
    // for below are three of each.
    changesA += a != lastA;
    changesB += b != lastB;
    lastA = a;
    lastB = b;
    ASSERT_EQ(more(1)->alpha(), a ? 1 : 0) << now();
    ASSERT_EQ(more(2)->alpha(), a ? 1 : 0) << now();
    ASSERT_EQ(more(3)->visible(), b) << now();
    // Each companion changes only the property its spec names: those that follow by alpha stay
    // visible, and the one that follows by visibility keeps its alpha of 1.
    ASSERT_TRUE(more(3)->alpha() == 1 && more(1)->visible() && more(2)->visible());
  }
  EXPECT_GE(changesA, 6);
  EXPECT_GE(changesB, 6);

  // Handles to the sprites of this build. The restart may make new ones with the same tags, but
  // these must come up empty.
  const engine::Handle<engine::DocumentSprite> star = group(0)[1], companion = more(3);
  tap(st().pause2sBtn.lock());
  tap(st().restartBtn.lock());
  EXPECT_FALSE(star);
  EXPECT_FALSE(companion);
}

// Each screen the pause treatment puts up, at moments of both groups' cycles.
struct ScreenCase {
  const char* name;
  PauseKind kind;
  double atMs;  // after the build
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class StarScreens : public StarFlashes, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(StarScreens, DarkWithin1400MsAndLitAgainWithin750MsOfResume) {
  const ScreenCase& c = GetParam();
  const double built = enterAt();
  // Waits only for what is left of atMs, counted from the build.
  eng.advanceMs(c.atMs - (now() - built));
  standOnGround(0);
  if (c.kind == PauseKind::menu) {
    tap(st().pause2sBtn.lock());
  } else {
    putPlayer(c.kind == PauseKind::failed ? 0 : kGoalX, c.kind == PauseKind::failed ? kOutY : kGroundTop - 45);
    // The failed and clear screens come up some time after the fall or the goal, so the clock for
    // going dark starts once the menu is up.
    ASSERT_GE(runUntil([&] { return st().menuUp; }, 3000), 0);
  }
  const double screen = now();
  EXPECT_FALSE(st().meteo1active);
  EXPECT_FALSE(anyAnimating());
  const double dark = runUntil([&] { return !lit(0) && !lit(1); }, 3000);
  ASSERT_GE(dark, 0);
  EXPECT_LE(dark - screen, 1400);
  // Three more seconds of darkness show that no light planned before the pause still comes
  // through.
  for (double end = now() + 3000; now() < end; eng.runFrame()) ASSERT_FALSE(lit(0) || lit(1)) << now() - screen;
  // Only the pause menu can be resumed; the other two screens end the check here.
  if (c.kind != PauseKind::menu) return;

  tap(st().resumeBtn.lock());
  const double resumed = now();
  EXPECT_TRUE(st().meteo1active);
  for (int g = 0; g < 2; ++g) EXPECT_TRUE(group(g).at(1)->animationPlaying()) << g;
  for (int g = 0; g < 2; ++g) {
    // Group 1 is looked at only after group 0 has lit, so its time may be read late but not early,
    // and the limit still holds.
    const double on = runUntil([&] { return lit(g); }, 2000);
    ASSERT_GE(on, 0) << g;
    EXPECT_LE(on - resumed, 750 + kFrame) << g;
  }
}

// The moments fall around the first dark times of 864 and 1514 ms: at 1150 group A is dark while B
// is still lit, and by 1600 B has gone dark too.
INSTANTIATE_TEST_SUITE_P(Kinds, StarScreens,
                         ::testing::Values(ScreenCase{"MenuWhileADarkAwaitsItsOn", PauseKind::menu, 1150},
                                           ScreenCase{"MenuJustBeforeALight", PauseKind::menu, 1600},
                                           ScreenCase{"MenuWhileALitAwaitsItsOff", PauseKind::menu, 2000},
                                           ScreenCase{"MenuLaterInTheCycle", PauseKind::menu, 2450},
                                           ScreenCase{"FailedScreen", PauseKind::failed, 1200},
                                           ScreenCase{"ClearScreen", PauseKind::cleared, 1200}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
