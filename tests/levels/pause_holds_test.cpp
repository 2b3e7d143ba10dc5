// The pause menu on the real levels, taken through the HUD's buttons: what was under way
// waits behind it and goes on after the resume with the time it had left, and the resume
// starts or shows nothing the pause did not stop or hide.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/harness/game_harness.h"
#include "engine/physics/physics.h"
#include "tests/levels/level_on_its_document.h"
#include "tools/leveldoc/levels/spc2b_course.h"

namespace {

using game::LevelPhase;
constexpr double kFrame = 1000.0 / 60;
constexpr double kPauseMs = 1500;

template <class Case>
class Paused : public level_testing::LevelOnItsDocument, public ::testing::WithParamInterface<Case> {
 protected:
  Paused() : LevelOnItsDocument(this->GetParam().scene, level_testing::transitsOf(this->GetParam().scene)) {}
  double now() { return eng.clock().nowMs(); }
  void until(double t) { eng.advanceMs(t - now()); }
  // The pause menu for `ms` through its buttons; how long play stood still.
  double pauseFor(double ms) {
    const double from = now();
    tap(at().pause);
    EXPECT_EQ(lv().phase(), LevelPhase::phasePaused);
    eng.advanceMs(ms);
    tap(at().resume);
    return now() - from;
  }
};

struct SceneCase {
  const char* scene;
};
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.scene; }

// --- the hurt's protection ------------------------------------------------------------------------

struct HurtCase {
  const char* scene;
  int enemy;
};
void PrintTo(const HurtCase& c, std::ostream* os) { *os << c.scene << "_enemy" << c.enemy; }

using HurtWindow = Paused<HurtCase>;

// Hit by an enemy's body half a second before the pause: the 2250 ms in which the player
// cannot be hit again count play time, so they end 2250 ms of play after the hit.
TEST_P(HurtWindow, TheProtectionAfterAHurtCountsOnlyPlayTime) {
  const HurtCase& c = GetParam();
  play();
  const double hit = hurtByEnemy(c.enemy);
  ASSERT_GE(hit, 0) << "no hurt";
  until(hit + 500);
  const double late = pauseFor(kPauseMs);
  until(hit + late + 2250 - 2 * kFrame);
  EXPECT_TRUE(st().cvisible) << "protected until 2250 ms of play";
  EXPECT_EQ(lv().phase(), LevelPhase::phaseHurt);
  until(hit + late + 2250 + 2 * kFrame);
  EXPECT_FALSE(st().cvisible);
  EXPECT_EQ(lv().phase(), LevelPhase::phasePlaying);
  EXPECT_EQ(st().clife, 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, HurtWindow,
                         ::testing::Values(HurtCase{"sky1", 1}, HurtCase{"constr2", 1}, HurtCase{"dt4", 1},
                                           HurtCase{"levelJump1swrFx", 1}, HurtCase{"levelJump4spc3ao1", 1}),
                         ::testing::PrintToStringParamName());

// --- the jump window ------------------------------------------------------------------------------

using JumpWindow = Paused<SceneCase>;

// A pause 200 ms into a jump: the menu shows the jump pose the whole time, and the window's
// last 350 ms run after the resume, ending in the fall.
TEST_P(JumpWindow, APauseInAJumpHoldsItsWindowAndItsPose) {
  play();
  ASSERT_GT(lv().crate.canJump, 0);
  tap(at().jump);
  const double jumped = now();
  ASSERT_TRUE(st().charinjump);
  until(jumped + 200);
  const auto& poses = lv().config().playerAnimations;
  ASSERT_EQ(player()->animationName(), poses.jump);
  tap(at().pause);
  const double paused = now();
  eng.advanceMs(kPauseMs);
  EXPECT_EQ(player()->animationName(), poses.jump);
  EXPECT_TRUE(st().charinjump);
  tap(at().resume);
  const double late = now() - paused;
  until(jumped + late + 550 - 2 * kFrame);
  EXPECT_TRUE(st().charinjump);
  EXPECT_EQ(player()->animationName(), poses.jump);
  until(jumped + late + 550 + 2 * kFrame);
  EXPECT_FALSE(st().charinjump);
  EXPECT_EQ(player()->animationName(), poses.fall);
}

INSTANTIATE_TEST_SUITE_P(Families, JumpWindow,
                         ::testing::Values(SceneCase{"urb1"}, SceneCase{"dt2"}, SceneCase{"constr"}, SceneCase{"sky2"},
                                           SceneCase{"levelJump1swrFx"}, SceneCase{"levelJump4spc3ao1"},
                                           SceneCase{"levelJump7spc0con"}),
                         ::testing::PrintToStringParamName());

// --- what moves on a path of its own ---------------------------------------------------------------

struct MoverCase {
  const char* scene;
  const char* tag;
  std::size_t first, last;
};
void PrintTo(const MoverCase& c, std::ostream* os) { *os << c.scene << "_" << c.tag; }

using Movers = Paused<MoverCase>;

// Level 20's roller and level 19's satellites stand still behind the menu, animation and all,
// and go on from there after the resume.
TEST_P(Movers, StandStillBehindTheMenuAndGoOnAfterTheResume) {
  const MoverCase& c = GetParam();
  play();
  struct Place {
    double x, y;
    int frame;
  };
  auto places = [&] {
    std::vector<Place> out;
    for (std::size_t k = c.first; k <= c.last; ++k) {
      auto s = sprite(c.tag, k);
      out.push_back({s->x(), s->y(), s->animationFrame()});
    }
    return out;
  };
  tap(at().pause);
  const auto before = places();
  eng.advanceMs(kPauseMs);
  const auto under = places();
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(under[i].x, before[i].x) << c.tag << " " << c.first + i;
    EXPECT_EQ(under[i].y, before[i].y) << c.tag << " " << c.first + i;
    EXPECT_EQ(under[i].frame, before[i].frame) << c.tag << " " << c.first + i;
  }
  tap(at().resume);
  eng.advanceMs(500);
  const auto after = places();
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_TRUE(after[i].x != before[i].x || after[i].y != before[i].y) << c.tag << " " << c.first + i << " moves on";
}

INSTANTIATE_TEST_SUITE_P(Levels, Movers,
                         ::testing::Values(MoverCase{"levelJump5spc4", "DEFAULTOVER", 1, 1},
                                           MoverCase{"levelJump5spc4Challenge", "DEFAULTOVER", 1, 1},
                                           MoverCase{"levelJump4spc3ao1", "CHALLENGE", 1, 6},
                                           MoverCase{"levelJump4spc3ao1Chal", "CHALLENGE", 1, 6}),
                         ::testing::PrintToStringParamName());

// --- the parallax ----------------------------------------------------------------------------------

using Parallax = Paused<SceneCase>;

// Running into a pause: after the resume the parallax sprites stand where the layer's place
// puts them.
TEST_P(Parallax, TheLayerStandsWhereTheCameraPutsItAfterAPause) {
  play();
  auto layer = lv().parallax;
  ASSERT_TRUE(layer);
  ASSERT_FALSE(layer->sprites().empty());
  auto s = layer->sprites().front().lock();
  ASSERT_TRUE(s);
  auto right = sheet(at().right);
  const double s0 = s->x(), l0 = layer->x();
  eng.input().touch(1, engine::TouchPhase::began, right->x(), right->y());
  eng.advanceMs(600);
  ASSERT_NE(layer->x(), l0) << "the camera moved";
  const double factor = (s->x() - s0) / (layer->x() - l0);
  const double s1 = s->x(), l1 = layer->x();
  tap(at().pause);
  eng.input().touch(1, engine::TouchPhase::ended, right->x(), right->y());
  eng.advanceMs(kPauseMs);
  tap(at().resume);
  eng.advanceMs(100);
  EXPECT_NEAR(s->x() - s1, (layer->x() - l1) * factor, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Levels, Parallax, ::testing::Values(SceneCase{"dt1"}, SceneCase{"levelJump2l2"}),
                         ::testing::PrintToStringParamName());

// --- the camera ------------------------------------------------------------------------------------

using Camera = Paused<SceneCase>;

// Running right into a pause: the view stands where the pause's frame left it, and the step it
// did not take behind the menu comes with the first frame after the resume.
TEST_P(Camera, TheViewTakesNoStepBehindTheMenu) {
  play();
  auto right = sheet(at().right);
  eng.input().touch(1, engine::TouchPhase::began, right->x(), right->y());
  eng.advanceMs(600);
  auto* view = lv().sceneView();
  const double x = view->x(), y = view->y();
  tap(at().pause);
  eng.input().touch(1, engine::TouchPhase::ended, right->x(), right->y());
  eng.runFrame();
  EXPECT_EQ(view->x(), x);
  EXPECT_EQ(view->y(), y);
  eng.advanceMs(kPauseMs);
  EXPECT_EQ(view->x(), x);
  tap(at().resume);
  EXPECT_EQ(view->x(), x);
  eng.runFrame();
  EXPECT_NE(view->x(), x) << "the view follows again";
  EXPECT_TRUE(lv().camera()->registered());
}

// dt2 keeps its camera for the whole scene; the others leave it for good once its gate fails.
INSTANTIATE_TEST_SUITE_P(Levels, Camera, ::testing::Values(SceneCase{"dt2"}, SceneCase{"constr"}, SceneCase{"urb3"}),
                         ::testing::PrintToStringParamName());

// --- the fade-in -----------------------------------------------------------------------------------

// Where what walks in the level stands: every sprite of its document on a path, by place and
// animation frame, the player and the enemies with their balls, and the view. (The star
// flashes' random places are left out: behind the menu they keep their own clock.)
std::vector<double> sighting(game::LevelScene& lv) {
  std::vector<double> out;
  auto add = [&](const std::shared_ptr<engine::DocumentSprite>& s) {
    if (s && !s->removed()) out.insert(out.end(), {s->x(), s->y(), static_cast<double>(s->animationFrame())});
  };
  for (const auto& s : lv.document()->sprites())
    if (s->hasPath()) add(s);
  add(lv.player().lock());
  for (int k = 1; k <= lv.enemyCount(); ++k) add(lv.enemy(k).lock());
  for (std::size_t k = 1; k <= lv.config().balls.size(); ++k) add(lv.ball(static_cast<int>(k)).lock());
  if (auto* v = lv.sceneView()) out.insert(out.end(), {v->x(), v->y(), v->alpha()});
  return out;
}

struct FadeInRun {
  long start = -1;  // frames from the load scene's entry to the level's start step
  std::vector<double> atStart, later;  // the level then, and a second later
};

// The level entered through its load scene, with the pause menu taken `at` frames after that
// entry (the fade into the level runs from frame 60 to 120) for `frames` frames; no pause
// with 0.
FadeInRun enteredThroughItsLoadScene(const std::string& scene, long at, int frames) {
  game::GameHarness h;
  const auto config = std::find_if(levels::allLevelConfigs().begin(), levels::allLevelConfigs().end(),
                                   [&](const auto& c) { return c->scene == scene; });
  EXPECT_NE(config, levels::allLevelConfigs().end()) << scene;
  if (config == levels::allLevelConfigs().end()) return {};
  const game::LevelConfig& c = **config;
  auto level = [&] { return dynamic_cast<game::LevelScene*>(h.engine().scenes().find(scene)); };
  auto press = [&](std::size_t button) {
    const auto point = h.centreOf("BUTTON", button);
    ASSERT_TRUE(point) << scene << ": no button " << button;
    h.touch(engine::TouchPhase::began, *point, 9);
    h.touch(engine::TouchPhase::ended, *point, 9);
  };
  h.enterScene(c.loadScene);
  const long entered = static_cast<long>(h.engine().clock().frame());
  FadeInRun run;
  for (long f = 1; f <= 600 && run.start < 0; ++f) {
    h.runFrames(1);
    if (frames > 0 && f == at) {
      EXPECT_TRUE(level() && h.engine().scenes().transitioning()) << scene << ": frame " << at << " is not in the fade-in";
      press(c.buttons.pause);
      EXPECT_EQ(level()->phase(), LevelPhase::phasePaused);
      h.runFrames(frames);
      press(c.buttons.resume);
    }
    if (level() && level()->phase() == LevelPhase::phasePlaying) {
      run.start = static_cast<long>(h.engine().clock().frame()) - entered;
      run.atStart = sighting(*level());
    }
  }
  if (run.start < 0) return run;
  h.runFrames(60);
  run.later = sighting(*level());
  return run;
}

struct FadeInCase {
  const char* scene;
  long at;
  int frames;
};
void PrintTo(const FadeInCase& c, std::ostream* os) { *os << c.scene << "_at" << c.at << "_for" << c.frames; }

class FadeIn : public ::testing::TestWithParam<FadeInCase> {};

// A pause in the fade into the level holds the fade with the rest of the level: the start step
// comes exactly as many frames late as the pause lasted, and the level then stands as the
// unpaused one did, enemies and movers that walk from the entry included.
TEST_P(FadeIn, APauseInItHoldsTheFadeAndTheLevelComesOutOfItAsWithoutIt) {
  const FadeInCase& c = GetParam();
  const FadeInRun plain = enteredThroughItsLoadScene(c.scene, 0, 0);
  const FadeInRun paused = enteredThroughItsLoadScene(c.scene, c.at, c.frames);
  ASSERT_GT(plain.start, 0);
  ASSERT_GT(paused.start, 0);
  EXPECT_EQ(paused.start, plain.start + c.frames);
  EXPECT_EQ(paused.atStart, plain.atStart) << "the level at its start step";
  EXPECT_EQ(paused.later, plain.later) << "the level a second into play";
}

// In the fade's first half, where the level is not yet drawn, and in its second.
INSTANTIATE_TEST_SUITE_P(Levels, FadeIn,
                         ::testing::Values(FadeInCase{"dt2", 70, 41}, FadeInCase{"dt2", 104, 27},
                                           FadeInCase{"constr2", 75, 50}, FadeInCase{"sky1", 100, 33},
                                           FadeInCase{"levelJump4spc3ao1", 80, 44}, FadeInCase{"levelJump5spc4", 110, 39},
                                           FadeInCase{"urb1", 90, 61}),
                         ::testing::PrintToStringParamName());

// --- the controls ----------------------------------------------------------------------------------

using SlideControls = Paused<SceneCase>;

// Level 18's ramp hides the arrows for its slide; a pause on the way down gives back the jump
// button it hid and leaves the arrows to the slide's end.
TEST_P(SlideControls, ASlidesHiddenArrowsStayHiddenThroughAPause) {
  play();
  auto ramp = sprite("SLIDET", 1);
  ASSERT_EQ(ramp->fields().str("myName"), "asdf");
  const leveldoc::levels::Spc2Deck summit = leveldoc::levels::spc2Deck(5);
  putPlayer(summit.right + 20, summit.top - 47);  // onto the ramp's top end
  ASSERT_GE(runUntil([&] { return st().crateslide; }, 500), 0);
  auto left = sheet(at().left), right = sheet(at().right), jump = sheet(at().jump);
  ASSERT_FALSE(left->visible() || right->visible());
  ASSERT_TRUE(jump->visible());
  tap(at().pause);
  EXPECT_FALSE(jump->visible());
  eng.advanceMs(500);
  tap(at().resume);
  EXPECT_FALSE(left->visible());
  EXPECT_FALSE(right->visible());
  EXPECT_TRUE(jump->visible());
}

INSTANTIATE_TEST_SUITE_P(BothScenes, SlideControls, ::testing::Values(SceneCase{"levelJump3spc2"}, SceneCase{"levelJump3spc2Chal"}),
                         ::testing::PrintToStringParamName());

// --- a direction held into the pause -------------------------------------------------------------

using HeldDirection = Paused<SceneCase>;

// Level 16's ramp draws the player at full width; a right finger held down it and past the
// slide's end is ended by the pause as its lift would end it: from the resume the player
// stands at its usual width facing right, and the finger's own lift later changes nothing.
TEST_P(HeldDirection, ThePauseEndsAFingerHeldPastTheSlideAsItsLiftWould) {
  play();
  auto right = sheet(at().right);
  putPlayer(8760, 444 - 47);  // on the island before the ramp
  ASSERT_GE(runUntil([&] { return lv().crate.canJump > 0; }, 500), 0);
  eng.input().touch(5, engine::TouchPhase::began, right->x(), right->y());
  ASSERT_GE(runUntil([&] { return st().crateslide; }, 1000), 0);
  ASSERT_EQ(player()->xScale(), 1);
  ASSERT_GE(runUntil([&] { return !st().crateslide && lv().crate.canJump > 0; }, 3000), 0) << "the slide never ended";
  eng.advanceMs(200);
  ASSERT_EQ(player()->xScale(), 1) << "the finger is still down";
  tap(at().pause);
  ASSERT_EQ(lv().phase(), LevelPhase::phasePaused);
  eng.advanceMs(500);
  EXPECT_EQ(player()->xScale(), 1) << "the menu shows the player as the pause found it";
  tap(at().resume);
  const auto& poses = lv().config().playerAnimations;
  EXPECT_EQ(player()->xScale(), 0.85);
  EXPECT_EQ(player()->animationName(), poses.idle);
  // A run to the left with another finger: the first finger's lift is no second release.
  auto left = sheet(at().left);
  eng.input().touch(6, engine::TouchPhase::began, left->x(), left->y());
  eng.input().touch(5, engine::TouchPhase::ended, right->x(), right->y());
  EXPECT_EQ(lv().crate.move, -1);
  EXPECT_EQ(player()->animationName(), poses.run);
  EXPECT_LT(player()->xScale(), 0);
  const double x = player()->x();
  eng.advanceMs(100);
  EXPECT_EQ(lv().crate.move, -1);
  EXPECT_LT(player()->x(), x) << "still running left";
  eng.input().touch(6, engine::TouchPhase::ended, left->x(), left->y());
}

INSTANTIATE_TEST_SUITE_P(BothScenes, HeldDirection,
                         ::testing::Values(SceneCase{"levelJump7spc0con"}, SceneCase{"levelJump7spc0conChal"}),
                         ::testing::PrintToStringParamName());

}  // namespace
