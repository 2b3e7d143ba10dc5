// Level 2 on its committed documents: the first clear's handshake with the map, triple 2
// under a player who stands still, and a pause in the twin's clear run that changes nothing
// of its play.
#include <gtest/gtest.h>

#include "tests/levels/level_on_its_document.h"
#include "tests/levels/recorded_run.h"

namespace {

using game::LevelPhase;
using level_testing::LevelOnItsDocument;

class Urb2 : public LevelOnItsDocument {
 protected:
  Urb2() : LevelOnItsDocument("urb2", {"urb2load", "urb2reload", "urb2return"}) {}
  bool stored(const std::string& key, bool value) { return eng.store().openSaveBox(key).valueEquals(key, value); }
};

TEST_F(Urb2, AFirstClearRevealsLocation3AndItsGuardIsWrittenEvenWhenQuitComesFirst) {
  auto& lv = enter();
  auto goal = lv.document()->spritesByTag("CHALLENGE").at(1);
  auto p = lv.player().lock();
  p->setPosition(goal->x(), goal->y());
  for (int i = 0; i < 60 && lv.phase() != LevelPhase::phaseCleared; ++i) eng.runFrame();
  ASSERT_EQ(lv.phase(), LevelPhase::phaseCleared);
  EXPECT_TRUE(stored("owm3anim", true));
  const double clear = eng.clock().nowMs();
  eng.advanceMs(100);
  auto quit = lv.buttonList.list.at(lv.config().buttons.quit);
  eng.input().touch(1, engine::TouchPhase::began, quit->x(), quit->y());
  eng.input().touch(1, engine::TouchPhase::ended, quit->x(), quit->y());
  eng.advanceMs(clear + 200 - eng.clock().nowMs());
  EXPECT_FALSE(eng.store().openSaveBox("owm3animUrb2").value("owm3animUrb2").has_value()) << "not before 210 ms";
  eng.advanceMs(30);
  EXPECT_TRUE(stored("owm3animUrb2", false));
  eng.advanceMs(1000);
  EXPECT_EQ(eng.scenes().current(), "urb2return");
}

class Urb2Chal : public LevelOnItsDocument {
 protected:
  Urb2Chal() : LevelOnItsDocument("urb2Chal", {"urb2loadChal", "urb2reloadChal", "urb2returnChal"}) {}
};

TEST_F(Urb2Chal, ItsClearWritesOnlyTheGoldCoinItTook) {
  auto& lv = enter();
  auto p = lv.player().lock();
  auto gold = lv.collectList.at(6);
  p->setPosition(gold->x(), gold->y());
  eng.advanceMs(300);
  auto goal = lv.document()->spritesByTag("CHALLENGE").at(1);
  p->setPosition(goal->x(), goal->y());
  for (int i = 0; i < 60 && lv.phase() != LevelPhase::phaseCleared; ++i) eng.runFrame();
  ASSERT_EQ(lv.phase(), LevelPhase::phaseCleared);
  eng.advanceMs(500);
  const auto saved = eng.store().storedValues();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved.front().key, "lv2g1");
  EXPECT_TRUE(lv.buttonList.list.at(24)->visible());
}

// Triple 2 (MOVEP 4 to 6) under a player who stands still on its third piece: the pieces drop
// at 500, 600 and 850 ms, the last with the player on it, and at 1150 ms all three turn into
// sensors; the player falls through them onto the street and stays there, the triple gone.
class Triple2 : public LevelOnItsDocument, public ::testing::WithParamInterface<const char*> {
 protected:
  Triple2()
      : LevelOnItsDocument(GetParam(), {"urb2load", "urb2reload", "urb2return", "urb2loadChal", "urb2reloadChal",
                                        "urb2returnChal"}) {}
  std::shared_ptr<engine::DocumentSprite> piece(int i) { return sprite("MOVEP", static_cast<std::size_t>(3 + i)); }
  bool gone() { return sensor(piece(1)) && sensor(piece(2)) && sensor(piece(3)); }
};

TEST_P(Triple2, StandingStillOnItsThirdPieceTheTripleFallsAwayForGood) {
  play();
  const double top = piece(3)->y() - piece(3)->height() / 2, bottom = top + piece(3)->height();
  putPlayer(piece(3)->x(), top - 100);
  ASSERT_GE(runUntil([&] { return lv().crate.canJump == 0; }, 200), 0) << "off the start";
  const double landed = runUntil([&] { return lv().crate.canJump > 0; }, 1000);
  ASSERT_GE(landed, 0);
  const double through = runUntil([&] { return gone(); }, 1500);
  ASSERT_GE(through, 0);
  EXPECT_GE(through - landed, 1150);
  EXPECT_LT(through - landed, 1150 + 1000.0 / 60);
  const double street = runUntil([&] { return player()->y() + 45 > bottom && lv().crate.canJump > 0; }, 1500);
  ASSERT_GE(street, 0) << "the player did not fall through onto the street";
  const double y = player()->y();
  const std::string pose = player()->animationName();
  for (double end = street + 10000; eng.clock().nowMs() < end;) {
    eng.runFrame();
    ASSERT_NEAR(player()->y(), y, 0.5) << "at " << eng.clock().nowMs() - landed << " ms after the landing";
    ASSERT_EQ(player()->animationName(), pose) << "at " << eng.clock().nowMs() - landed << " ms after the landing";
  }
}

INSTANTIATE_TEST_SUITE_P(BothScenes, Triple2, ::testing::Values("urb2", "urb2Chal"));

// A pause holds the stomped enemy's steps and gives each back on the frame of play it was
// due on, whatever the pause's length: paused two frames after the clear run's stomp on
// ENEMY 6, the enemy turns into a sensor as it does unpaused, the player falls as it does, and
// the run clears.
TEST(Urb2ChalPaused, TwoFramesAfterTheStompOnEnemy6TheRunGoesOnAsUnpaused) {
  level_testing::PausedRun<std::pair<bool, double>> run;  // ENEMY 6 a sensor, the player's y
  run.scene = "urb2Chal";
  run.from = [](game::LevelScene& lv) { return lv.state().sequenceFlag(6); };
  run.afterFrames = 2;
  run.sample = [](game::LevelScene& lv) {
    auto e = lv.enemy(6).lock();
    auto* body = e ? engine::physics::bodyOf(*e) : nullptr;
    auto p = lv.player().lock();
    return std::make_pair(body && body->sensorSwitch(), p ? p->y() : 0.0);
  };
  const auto unpaused = run.play("urb2Chal-clear.json");
  ASSERT_EQ(game::phaseName(unpaused.end), game::phaseName(LevelPhase::phaseCleared));
  for (run.pauseFrames = 84; run.pauseFrames <= 90; ++run.pauseFrames) {
    SCOPED_TRACE(::testing::Message() << "a pause of " << run.pauseFrames << " frames");
    const auto paused = run.play("urb2Chal-clear.json");
    EXPECT_EQ(game::phaseName(paused.end), game::phaseName(LevelPhase::phaseCleared));
    const long f = level_testing::firstDifference(paused.frames, unpaused.frames);
    auto at = [f](const auto& frames) {
      if (f < 0 || static_cast<std::size_t>(f) >= frames.size()) return std::string("no such frame");
      const auto& [sensor, y] = frames[static_cast<std::size_t>(f)];
      return std::string("ENEMY 6 ") + (sensor ? "a sensor" : "solid") + ", the player at y " + std::to_string(y);
    };
    EXPECT_EQ(f, -1) << "frame of play " << f << ": " << at(paused.frames) << "; unpaused " << at(unpaused.frames);
  }
}

}  // namespace
