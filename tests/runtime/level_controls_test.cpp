#include <gtest/gtest.h>

#include "tests/runtime/level_fixture.h"

namespace {

using namespace level_testing;
using engine::TouchPhase;
using game::LevelPhase;

class Controls : public LevelTest {
 protected:
  engine::physics::Body* body() { return engine::physics::bodyOf(*player()); }
  bool walking() { return eng.bus().has("frame", "crateMain"); }
};

TEST_F(Controls, OneWayPlatformsHoldFromFortyFourUnitsAbove) {
  enter();
  struct Case {
    double gap;  // platform centre minus player centre
    bool holds;
  };
  for (Case c : {Case{44, true}, Case{60, true}, Case{43, false}, Case{0, false}, Case{-30, false}}) {
    SCOPED_TRACE(c.gap);
    auto platform = level().document()->spritesByTag("JUMPLTF").at(1);
    engine::physics::PreContactEvent ev;
    ev.self = level().player();
    ev.other = level().document()->spritesByTag("JUMPLTF")[1];
    player()->setPosition(kPlatformX, platform->y() - c.gap);
    level().passThroughRule(ev);
    EXPECT_EQ(ev.disabled(), !c.holds);
  }
  // Contacts with anything that is not "passthru" are never touched.
  engine::physics::PreContactEvent ground;
  ground.self = level().player();
  ground.other = level().document()->spritesByTag("SOLID")[1];
  level().passThroughRule(ground);
  EXPECT_FALSE(ground.disabled());
}

TEST_F(Controls, AJumpFromBelowPassesUpThroughAndLandsOnTheOneWayPlatform) {
  enter();
  standOnGround(kPlatformX);
  plays();
  ASSERT_GE(level().crate.canJump, 1);
  press(st().jumpBtn.lock(), TouchPhase::began);
  EXPECT_TRUE(st().charinjump);
  EXPECT_TRUE(visible(st().jumpBtn2));
  EXPECT_LT(body()->linearVelocity().y, -250);
  EXPECT_TRUE(played(plays(), "jump.wav"));
  press(st().jumpBtn.lock(), TouchPhase::ended);
  EXPECT_FALSE(visible(st().jumpBtn2));
  const double jumped = now();
  runUntil([&] { return !st().charinjump; }, 1000);
  EXPECT_NEAR(now() - jumped, 550, 17);
  eng.advanceMs(1500);
  EXPECT_NEAR(player()->y(), kPlatformY - 8 - 45, 2);
  EXPECT_EQ(level().crate.canJump, 1);
  EXPECT_EQ(animation(), "hahmoidle");  // the foot counter ran before the animation choice
}

TEST_F(Controls, NoJumpWithoutGroundUnderTheFeet) {
  enter();
  putPlayer(0, -500);
  eng.runFrames(2);
  const double vy = body()->linearVelocity().y;
  tap(st().jumpBtn.lock());
  EXPECT_FALSE(st().charinjump);
  EXPECT_NEAR(body()->linearVelocity().y, vy, 1e-9);
}

// The one sensor switch the physics reports nothing of: the count and the pose follow it at
// once, and no rule hears an event of it. Under the pause menu the fall pose waits for the
// resume, like every pose the menu holds.
TEST_F(Controls, GroundThatTurnsIntoASensorCarriesNoJumpUntilItIsSolidAgain) {
  enter();
  standOnGround(0);
  ASSERT_EQ(level().crate.canJump, 1);
  ASSERT_EQ(animation(), "hahmoidle");
  int events = 0;
  eng.bus().add("charCollide", "counting", [&](const engine::BusEvent&) { ++events; });
  const auto ground = level().document()->spritesByTag("SOLID")[1];
  level().setSensor(ground, true);
  EXPECT_EQ(level().crate.canJump, 0);
  EXPECT_EQ(animation(), "hfall");
  tap(st().jumpBtn.lock());
  EXPECT_FALSE(st().charinjump);
  level().setSensor(ground, false);  // before the player has moved
  EXPECT_EQ(level().crate.canJump, 1);
  EXPECT_EQ(events, 0);
  eng.bus().remove("charCollide", "counting");

  putPlayer(100, kGroundTop - 45 - 30);  // a landing poses the player again
  eng.advanceMs(500);
  ASSERT_EQ(animation(), "hahmoidle");
  tap(st().pause2sBtn.lock(), 2);
  level().setSensor(ground, true);
  EXPECT_EQ(level().crate.canJump, 0);
  eng.advanceMs(300);
  EXPECT_EQ(animation(), "hahmoidle") << "behind the menu";
  tap(st().resumeBtn.lock(), 2);
  EXPECT_EQ(animation(), "hfall");
}

TEST_F(Controls, DirectionButtonsMoveThePlayerWhileHeld) {
  enter();
  standOnGround(0);
  const double x0 = player()->x();
  press(st().rightBtn.lock(), TouchPhase::began);
  EXPECT_TRUE(walking());
  EXPECT_TRUE(visible(st().rightBtn2));
  EXPECT_EQ(animation(), "hrun");
  eng.runFrames(10);
  EXPECT_NEAR(player()->x() - x0, 85, 1e-3);
  press(st().rightBtn.lock(), TouchPhase::ended);
  EXPECT_FALSE(walking());
  EXPECT_EQ(level().crate.move, 0);
  EXPECT_EQ(animation(), "hahmoidle");
  press(st().leftBtn.lock(), TouchPhase::began);
  EXPECT_EQ(player()->xScale(), -0.85);
  eng.runFrames(4);
  press(st().leftBtn.lock(), TouchPhase::ended);
  EXPECT_NEAR(player()->x() - x0, 85 - 34, 1e-3);
}

// Two holders of one button (a finger and a key, two keys, the d-pad and the stick): the
// button is held until the last lets go, and the newer direction let go hands back to the
// older one still held. Once any release stopped the player whatever still held it.
TEST_F(Controls, AButtonStaysHeldWhileAnyOfItsHoldersHoldsIt) {
  struct Step {
    char button;  // 'L', 'R' or 'J'
    TouchPhase phase;
    int id;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int move;  // after the steps
    bool leftShown, rightShown, jumpShown;  // the pressed images
  };
  const auto B = TouchPhase::began, E = TouchPhase::ended;
  const Case cases[] = {
      {"two holders of right, one lets go", {{'R', B, 1}, {'R', B, 2}, {'R', E, 1}}, 1, false, true, false},
      {"two holders of right, both let go", {{'R', B, 1}, {'R', B, 2}, {'R', E, 2}, {'R', E, 1}}, 0, false, false, false},
      {"right held, left pressed, right let go", {{'R', B, 1}, {'L', B, 2}, {'R', E, 1}}, -1, true, false, false},
      {"right held, left pressed, left let go", {{'R', B, 1}, {'L', B, 2}, {'L', E, 2}}, 1, false, true, false},
      {"right, left, right again; left let go", {{'R', B, 1}, {'L', B, 2}, {'R', B, 3}, {'L', E, 2}}, 1, false, true, false},
      {"both directions let go", {{'R', B, 1}, {'L', B, 2}, {'L', E, 2}, {'R', E, 1}}, 0, false, false, false},
      {"two holders of jump, one lets go", {{'J', B, 1}, {'J', B, 2}, {'J', E, 2}}, 0, false, false, true},
      {"two holders of jump, both let go", {{'J', B, 1}, {'J', B, 2}, {'J', E, 2}, {'J', E, 1}}, 0, false, false, false},
  };
  enter();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    standOnGround(0);
    for (const auto& s : c.steps) {
      auto btn = s.button == 'L' ? st().leftBtn.lock() : s.button == 'R' ? st().rightBtn.lock() : st().jumpBtn.lock();
      press(btn, s.phase, s.id);
    }
    EXPECT_EQ(level().crate.move, c.move);
    EXPECT_EQ(walking(), c.move != 0);
    EXPECT_EQ(visible(st().leftBtn2), c.leftShown);
    EXPECT_EQ(visible(st().rightBtn2), c.rightShown);
    EXPECT_EQ(visible(st().jumpBtn2), c.jumpShown);
    if (c.move != 0) {
      EXPECT_EQ(animation(), "hrun");
      EXPECT_EQ(player()->xScale() < 0, c.move < 0) << "the player faces the way it walks";
      const double x = player()->x();
      eng.runFrames(2);
      EXPECT_NEAR(player()->x() - x, 2 * 8.5 * c.move, 1e-3);
    }
    for (auto btn : {st().leftBtn.lock(), st().rightBtn.lock(), st().jumpBtn.lock()})
      for (int id = 1; id <= 3; ++id) press(btn, E, id);
    eng.advanceMs(600);  // the jump window ends
  }
}

TEST_F(Controls, ACancelledTouchOnADirectionAlwaysStopsThePlayer) {
  enter();
  standOnGround(0);
  for (auto btn : {st().leftBtn.lock(), st().rightBtn.lock()}) {
    press(btn, TouchPhase::began);
    ASSERT_TRUE(walking());
    st().playEnabled = false;  // as after a fall-out or the goal
    press(btn, TouchPhase::cancelled);
    EXPECT_FALSE(walking());
    EXPECT_EQ(level().crate.move, 0);
    st().playEnabled = true;
  }
}

TEST_F(Controls, APauseEndsAHeldDirection) {
  enter();
  standOnGround(0);
  press(st().rightBtn.lock(), TouchPhase::began);
  eng.runFrames(3);
  tap(st().pause2sBtn.lock(), 2);
  EXPECT_EQ(level().crate.move, 0);
  EXPECT_FALSE(walking());
  const double x = player()->x();
  eng.advanceMs(500);
  EXPECT_EQ(player()->x(), x);  // frozen while paused
  tap(st().resumeBtn.lock(), 2);
  eng.advanceMs(300);
  EXPECT_NEAR(player()->x(), x, 0.5);  // the finger still down does not walk the player
  press(st().rightBtn.lock(), TouchPhase::ended);
  press(st().rightBtn.lock(), TouchPhase::began, 3);  // a new press does
  eng.runFrames(2);
  EXPECT_GT(player()->x(), x + 10);
}

TEST_F(Controls, TheSlidesExtraPushComesOncePerSlide) {
  enter();
  putPlayer(kSlideX, kGroundTop - 100);
  runUntil([&] { return st().crateslide; }, 300);
  ASSERT_TRUE(st().crateslide);
  EXPECT_EQ(animation(), "hslide");
  EXPECT_EQ(player()->xScale(), -0.85);
  EXPECT_FALSE(visible(st().leftBtn));
  EXPECT_TRUE(visible(st().jumpBtn));
  auto btn = st().jumpBtn.lock();
  const double before = body()->linearVelocity().y;
  const int ground = level().crate.canJump;
  press(btn, TouchPhase::began);
  press(btn, TouchPhase::moved);
  press(btn, TouchPhase::moved);
  press(btn, TouchPhase::ended);
  const double pushes = (before - body()->linearVelocity().y) / 290.0;
  EXPECT_NEAR(pushes, ground > 0 ? 2 : 1, 0.15);
}

TEST_F(Controls, ThePlayerListensThroughTheBusOnceUnderItsName) {
  enter();
  EXPECT_TRUE(eng.bus().has("charCollide", "crate"));
  EXPECT_TRUE(eng.bus().has("preContact", "crate"));
  EXPECT_EQ(eng.bus().count("charCollide"), 1u);
  standOnGround(0);
  EXPECT_EQ(level().crate.canJump, 1);  // one landing counted once
}

TEST_F(Controls, QuitWhileAFingerHoldsADirection) {
  enter();
  standOnGround(0);
  press(st().leftBtn.lock(), TouchPhase::began);
  tap(st().pause2sBtn.lock(), 2);
  tap(st().quitBtn.lock(), 2);
  EXPECT_FALSE(level().player());
  EXPECT_FALSE(walking());
  EXPECT_EQ(level().phase(), LevelPhase::phaseLeaving);
}

}  // namespace

// The pause ends a held direction; the menu shows the running pose frozen, and the release's
// pose comes with the resume, whether the finger stays down or lifts under the menu.
TEST_F(Controls, APauseEndsAHeldDirectionAndItsReleasePoseShowsAtTheResume) {
  enter();
  standOnGround(0);
  for (bool liftedUnderTheMenu : {false, true}) {
    SCOPED_TRACE(liftedUnderTheMenu ? "lifted under the menu" : "held through the resume");
    press(st().leftBtn.lock(), TouchPhase::began);
    eng.runFrames(3);
    ASSERT_EQ(animation(), "hrun");
    tap(st().pause2sBtn.lock(), 2);
    EXPECT_EQ(level().crate.move, 0);
    EXPECT_EQ(animation(), "hrun");
    EXPECT_FALSE(player()->animationPlaying());
    if (liftedUnderTheMenu) press(st().leftBtn.lock(), TouchPhase::ended);
    eng.advanceMs(500);
    EXPECT_EQ(animation(), "hrun") << "behind the menu";
    EXPECT_LT(player()->xScale(), 0);  // still facing the way it ran
    tap(st().resumeBtn.lock(), 2);
    EXPECT_EQ(animation(), "hahmoidle");
    EXPECT_TRUE(player()->animationPlaying());
    eng.advanceMs(300);
    EXPECT_EQ(animation(), "hahmoidle");  // no running on the spot with the finger still down
    EXPECT_LT(player()->xScale(), 0);
    press(st().leftBtn.lock(), TouchPhase::ended);
  }
}
