// Level 10 on its committed documents: the high-water triggers met out of the view, the
// splash out to every screen's edges at each trigger's angle, the two keys each opening only
// its own gate with one sound, the ramp's slide, its stop marker and the flooded floor that
// ends its coast, enemy 1's bat, a pause that holds enemy 1's every pending step, the narrow
// head of enemy 10, the screen-fixed drop kept out of sight, and the twin's second gate, one
// life and its defeat echo.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "tests/levels/level_on_its_document.h"
#include "tests/levels/screen_cover.h"

namespace {

using game::LevelPhase;
using level_testing::LevelOnItsDocument;

constexpr double kGround = 230;

class Swr1Level : public LevelOnItsDocument {
 protected:
  explicit Swr1Level(std::string scene = "levelJump1swrFx")
      : LevelOnItsDocument(scene, {"swr1load", "swr1reload", "swr1return", "swr1loadChal", "swr1reloadChal", "swr1returnChal"}) {}
  void standAt(double x, double ms = 150) {
    putPlayer(x, kGround - 46);
    eng.advanceMs(ms);
  }
  using LevelOnItsDocument::sensor;
  bool sensor(const char* tag, std::size_t k) {
    auto* b = engine::physics::bodyOf(*sprite(tag, k));
    return b && b->sensorSwitch();
  }
  int plays(const std::string& file) {
    int n = 0;
    for (const auto& r : eng.audio().takePlays()) n += r.file == file;
    return n;
  }
};

// Walked into, not put there: a put player settles on the floor, and that contact's end
// hides the splash as every end does.
TEST_F(Swr1Level, TheHighWaterTriggersMeetThePlayerOutOfTheView) {
  play();
  auto splash = sprite("HIGH", 1), trigger = sprite("HIGH", 2);
  ASSERT_NE(trigger->parent(), lv().sceneView());
  EXPECT_FALSE(splash->visible());
  standAt(trigger->x() - 230, 800);
  auto* body = engine::physics::bodyOf(*player());
  body->setLinearVelocity(300, 0);
  ASSERT_GE(runUntil([&] { return splash->visible(); }, 1000), 0);
  EXPECT_GT(player()->x(), trigger->x() - trigger->width() / 2 - 16);
  EXPECT_DOUBLE_EQ(splash->x(), 270);
  EXPECT_DOUBLE_EQ(splash->y(), 210);
  EXPECT_DOUBLE_EQ(splash->rotation(), 0);
}

class Swr1BothScenes : public Swr1Level, public ::testing::WithParamInterface<const char*> {
 protected:
  Swr1BothScenes() : Swr1Level(GetParam()) {}
};

// The splash, placed and turned by the level, leaves no dry strip and shows no corner: on
// every screen shape up to 21:9 the screen below its top edge lies inside it, at each
// trigger's angle.
TEST_P(Swr1BothScenes, TheWaterReachesEveryEdgeOfTheScreen) {
  using engine::physics::ContactPhase;
  play();
  auto splash = sprite("HIGH", 1);
  const struct {
    std::size_t trigger;
    double angle;
  } turns[] = {{2, 0}, {3, 0}, {4, 18}, {5, 0}, {6, 0}, {7, 0}};
  level_testing::onEveryScreenShape(eng, [&](const level_testing::ScreenInContent& screen) {
    for (const auto& t : turns) {
      contact(sprite("HIGH", 2), 2, 1, ContactPhase::ended);
      contact(sprite("HIGH", t.trigger), 2, 1);
      ASSERT_TRUE(splash->visible());
      ASSERT_DOUBLE_EQ(splash->rotation(), t.angle);
      EXPECT_LE(level_testing::uncoveredBelowTop(*splash, screen), 0) << "the water at trigger " << t.trigger;
    }
  });
}

INSTANTIATE_TEST_SUITE_P(NormalAndTwin, Swr1BothScenes, ::testing::Values("levelJump1swrFx", "levelJump1swrFxChal"));

TEST_F(Swr1Level, EachKeyOpensOnlyItsOwnGateWithOneSound) {
  play();
  for (int round = 0; round < 2; ++round) {
    standAt(sprite("BG2", 4)->x());  // the green key first
    standAt(sprite("BG2", 4)->x() - 200);
  }
  EXPECT_EQ(plays("key.wav"), 1);
  EXPECT_TRUE(sensor("BG2", 5));
  EXPECT_FALSE(sensor("BG2", 2));
  for (std::size_t k : {4u, 5u, 6u}) EXPECT_FALSE(sprite("BG2", k)->visible()) << k;
  EXPECT_TRUE(sprite("BG2", 2)->visible());
  standAt(sprite("BG2", 1)->x());
  EXPECT_EQ(plays("key.wav"), 1);
  EXPECT_TRUE(sensor("BG2", 2));
}

TEST_F(Swr1Level, TheRampSlidesRightUntilTheStopMarkerAndAPauseFreesTheButtons) {
  play();
  // On the ramp's upper part, over its surface.
  putPlayer(12000, -1734 + (kGround + 1734) * 300 / 2000 - 70);
  ASSERT_GE(runUntil([&] { return st().crateslide; }, 3000), 0);
  EXPECT_TRUE(st().slidecoll);
  EXPECT_GT(engine::physics::bodyOf(*player())->linearVelocity().x, 0);
  lv().pauseTreatment(game::PauseKind::menu);
  EXPECT_FALSE(st().slidecoll);
  EXPECT_TRUE(st().crateslide);
  lv().resumeLevel();
  ASSERT_GE(runUntil([&] { return !st().crateslide; }, 12000), 0);
  EXPECT_GT(player()->x(), sprite("HIGH", 8)->x() - 40);
}

// The whole ramp's speed would carry the player into enemy 12 on a plain floor.
TEST_F(Swr1Level, TheFloodedFloorStopsTheSlideBeforeEnemyTwelve) {
  play();
  putPlayer(11760, -1734 - 50);
  ASSERT_GE(runUntil([&] { return st().crateslide; }, 3000), 0);
  ASSERT_GE(runUntil([&] { return !st().crateslide; }, 12000), 0);
  ASSERT_GE(runUntil([&] { return std::abs(engine::physics::bodyOf(*player())->linearVelocity().x) < 1; }, 6000), 0);
  EXPECT_EQ(st().clife, 2);
  EXPECT_LT(player()->x(), 14900 - 150);  // enemy 12's walk starts at 14900
}

TEST_F(Swr1Level, EnemyOnesBatStopsWithItsStompAndLeavesBeforeIt) {
  play();
  auto bat = lv().companionList.at(1);
  ASSERT_TRUE(bat && bat->pathRunning());
  EXPECT_EQ(lv().config().enemies[9].headHalfWidth, 14);
  lv().stomp(1);
  EXPECT_FALSE(bat->pathRunning());
  eng.advanceMs(5200);
  EXPECT_TRUE(bat->pathRunning());
  lv().stomp(1);
  eng.advanceMs(1900);
  EXPECT_FALSE(lv().companionList.at(1));
  EXPECT_TRUE(lv().enemy(1).lock());
}

// A pause holds every step of a running sequence, the first 50 ms and the bat's removal
// among them: resumed, each comes as far into play time as it was due.
TEST_F(Swr1Level, APauseHoldsEnemyOnesFirstStepAndTheBatsRemovalUntilTheResume) {
  play();
  const double startX = player()->x(), startY = player()->y();
  auto e = lv().enemy(1).lock();
  ASSERT_GE(stomp(1), 0);
  tap(at().pause);
  ASSERT_EQ(st().phase, LevelPhase::phasePaused);
  eng.advanceMs(1000);
  EXPECT_FALSE(sensor(e)) << "the attack's 50 ms step waits behind the menu";
  EXPECT_NE(e->animationName(), "enemy1attack1");
  tap(at().resume);
  eng.advanceMs(100);
  EXPECT_TRUE(sensor(e));
  EXPECT_EQ(e->animationName(), "enemy1attack1");

  putPlayer(startX, startY);  // out of the ball's way while it shows
  ASSERT_GE(runUntil([&] { return !st().sequenceFlag(1); }, 5500), 0) << "walks again";
  ASSERT_EQ(st().clife, 2);
  ASSERT_GE(stomp(1), 0);
  const double stomped = eng.clock().nowMs();
  eng.advanceMs(1000);
  const double paused = eng.clock().nowMs();
  tap(at().pause);
  eng.advanceMs(2000);
  EXPECT_TRUE(lv().companionList.at(1)) << "the bat stays behind the menu";
  EXPECT_TRUE(lv().enemy(1).lock());
  const double resumed = eng.clock().nowMs();
  tap(at().resume);
  const double gone = runUntil([&] { return !lv().companionList.at(1); }, 1000);
  ASSERT_GE(gone, 0);
  EXPECT_NEAR((paused - stomped) + (gone - resumed), 1850, 20) << "1850 ms of play after the stomp";
  EXPECT_TRUE(lv().enemy(1).lock());
  EXPECT_GE(runUntil([&] { return !lv().enemy(1).lock(); }, 500), 0) << "400 ms after its bat";
}

// The five bats over the sewer stop under the pause menu, their wings too, and fly on after.
TEST_F(Swr1Level, APauseHoldsAllFiveBatsAndTheResumeLetsThemFlyOn) {
  play();
  auto where = [&] {
    std::string out;
    for (std::size_t k = 1; k <= 5; ++k) {
      auto bat = sprite("LEVELSWITCH", k);
      out += std::to_string(bat->x()) + "," + std::to_string(bat->y()) + "," + std::to_string(bat->animationFrame()) + " ";
    }
    return out;
  };
  tap(at().pause);
  const std::string held = where();
  eng.advanceMs(1500);
  EXPECT_EQ(where(), held);
  tap(at().resume);
  eng.advanceMs(500);
  for (std::size_t k = 1; k <= 5; ++k) {
    EXPECT_TRUE(sprite("LEVELSWITCH", k)->animationPlaying()) << "bat " << k;
    EXPECT_TRUE(sprite("LEVELSWITCH", k)->pathRunning()) << "bat " << k;
  }
  EXPECT_NE(where(), held);
}

// HIGH 9 stays fixed on the screen; the document keeps it out of sight on every shape, so
// nothing beside the hearts reads as part of the HUD.
struct Shape {
  const char* scene;
  int w, h;
  double contentW, contentH;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.scene << " " << s.w << "x" << s.h; }

class Swr1ScreenDrop : public Swr1Level, public ::testing::WithParamInterface<Shape> {
 protected:
  Swr1ScreenDrop() : Swr1Level(GetParam().scene) {}
};

TEST_P(Swr1ScreenDrop, TheScreenFixedDropIsDrawnNowhere) {
  const Shape& shape = GetParam();
  eng.stage().setPixelSize(shape.w, shape.h);
  eng.stage().setContentSize(shape.contentW, shape.contentH);
  play();
  auto drop = sprite("HIGH", 9);
  ASSERT_TRUE(drop->visible());
  const auto shown = screenPixels();
  drop->setVisible(false);
  EXPECT_TRUE(shown == screenPixels());
}

INSTANTIATE_TEST_SUITE_P(BothVariantsBothShots, Swr1ScreenDrop,
                         ::testing::Values(Shape{"levelJump1swrFx", 1136, 640, 490, 320},
                                           Shape{"levelJump1swrFx", 1024, 768, 478, 362},
                                           Shape{"levelJump1swrFxChal", 1136, 640, 490, 320},
                                           Shape{"levelJump1swrFxChal", 1024, 768, 478, 362}));

class Swr1Twin : public Swr1Level {
 protected:
  Swr1Twin() : Swr1Level("levelJump1swrFxChal") {}
};

TEST_F(Swr1Twin, TheWhiteKeyOpensBothGatesAndADefeatEchoes) {
  play();
  EXPECT_EQ(st().clife, 1);
  standAt(sprite("BG2", 1)->x());
  EXPECT_TRUE(sensor("NORMAL", 1));
  EXPECT_TRUE(sprite("NORMAL", 1)->visible());
  auto e = lv().enemy(6).lock();
  standAt(e->x() - 20, 400);
  EXPECT_FALSE(st().alive);
  eng.advanceMs(300);
  plays("defeat1.wav");
  standAt(e->x() - 200, 100);
  EXPECT_GE(plays("defeat1.wav"), 1);
}

}  // namespace
