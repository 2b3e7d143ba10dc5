#include <gtest/gtest.h>

#include "tests/runtime/level_fixture.h"

// dt2 on the fixture with the per-enemy options of later levels: a longer safe time after a
// hit by one enemy's body, a second stomp sound on the defeating stomp, the defeat shown at
// the stomp itself and a dying enemy that walks on; and the player's body as a bullet.

namespace {

using namespace level_testing;

std::shared_ptr<game::LevelConfig> dt2With(const std::function<void(game::LevelConfig&)>& change) {
  auto c = std::make_shared<game::LevelConfig>(*levels::dt2Config());
  change(*c);
  return c;
}

class EnemyOptions : public LevelTest {
 protected:
  EnemyOptions() {
    levelConfig = dt2With([](game::LevelConfig& c) {
      c.enemies[0].invulnerableMs = 2450;
      c.enemies[0].secondStompSound = true;
      c.enemies[8].secondStompSound = true;
      c.enemycollMakesAllSensors = false;  // the enemy's own sensor step alone
    });
  }
  void SetUp() override {
    LevelTest::SetUp();
    enter();
    standOnGround(0);
  }
  // Leaves for the map stand-in and enters afresh, the player on the ground.
  void reenter() {
    eng.scenes().gotoScene("spc1");
    eng.advanceMs(100);
    eng.scenes().removeScene(sceneName());
    enter();
    standOnGround(0);
  }
  bool isSensor(int k) {
    auto e = enemy(k);
    return e && engine::physics::bodyOf(*e) && engine::physics::bodyOf(*e)->sensorSwitch();
  }
  // Hurts the player by enemy K's body or its ball and steps it aside; the time of the hit.
  double hitBy(int k, bool byBall) {
    if (byBall) {
      ball(k)->setY(kGroundTop - 45);
      st().isActive = true;
      putPlayer(ball(k)->x(), kGroundTop - 45);
    } else {
      putPlayer(enemy(k)->x() - 25, kGroundTop - 45);
    }
    const double hit = runUntil([&] { return st().cvisible; }, 500);
    EXPECT_GE(hit, 0);
    putPlayer(0, kGroundTop - 45);
    if (byBall) st().isActive = false;
    return hit;
  }
};

TEST_F(EnemyOptions, TheSafeTimeAfterABodyHitIsTheEnemysOwn) {
  struct Case {
    const char* name;
    int enemy;
    bool byBall;
    double safeMs;
  };
  const Case cases[] = {
      {"enemy 1's body", 1, false, 2450},
      {"enemy 2's body", 2, false, 2250},
      {"ball 1", 1, true, 2250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reenter();
    const double hit = hitBy(c.enemy, c.byBall);
    if (!c.byBall) {
      ASSERT_GE(runUntil([&] { return !isSensor(c.enemy); }, 3000), 0);
      EXPECT_NEAR(now() - hit, 2250, 17);  // the sensor keeps the shared time
    }
    ASSERT_GE(runUntil([&] { return !st().cvisible; }, 3000), 0);
    EXPECT_NEAR(now() - hit, c.safeMs, 17);
    EXPECT_EQ(level().phase(), game::LevelPhase::phasePlaying);
  }
}

TEST_F(EnemyOptions, ABumpBetweenTheTwoTimesHurtsOnlyAfterAShortSafeTime) {
  for (int k : {1, 2}) {
    SCOPED_TRACE(k);
    reenter();
    const double hit = hitBy(k, false);
    eng.advanceMs(2350 - (now() - hit));
    putPlayer(enemy(k)->x() - 25, kGroundTop - 45);
    eng.advanceMs(50);
    EXPECT_EQ(st().alive, k == 1);
  }
}

TEST_F(EnemyOptions, TheDefeatingStompSoundsTwiceWhereTheEnemyAsks) {
  struct Case {
    int enemy;
    int stompsBefore;  // the first of enemy 1 starts its attack
    int sounds;
  };
  const Case cases[] = {{1, 0, 1}, {1, 1, 2}, {9, 0, 2}, {10, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "enemy " << c.enemy << " after " << c.stompsBefore);
    reenter();
    for (int i = 0; i < c.stompsBefore; ++i) {
      stompAndStepAside(c.enemy);
      ASSERT_GE(runUntil([&] { return !st().sequenceFlag(c.enemy); }, 6000), 0);
    }
    plays();
    stompAndStepAside(c.enemy);
    const auto p = plays();
    EXPECT_EQ(count(p, "collision1.wav"), c.sounds);
    for (const auto& r : p)
      if (r.file == "collision1.wav") {
        EXPECT_EQ(r.channel, 13);
      }
  }
}

class DefeatOptions : public EnemyOptions {
 protected:
  DefeatOptions() {
    levelConfig = dt2With([](game::LevelConfig& c) {
      c.enemies[8].defeatAtStomp = true;
      c.enemies[9].stompKeepsPath = true;
    });
  }
  void SetUp() override {
    EnemyOptions::SetUp();
    editDocument(root, [](json& objects, DocumentWriter& w) { objects.push_back(straightPath(w, "walk", 0, 0, 400)); });
    reenter();
  }
};

TEST_F(DefeatOptions, TheDefeatShowsAtTheStompAndTheWalkGoesOnWhereTheEnemyAsks) {
  struct Case {
    int enemy;
    bool lookAtStomp;  // "enemy1defeat" and its sound in the stomp's own event
    bool walksOn;
  };
  const Case cases[] = {{9, true, false}, {10, false, true}, {11, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "enemy " << c.enemy);
    auto e = enemy(c.enemy);
    ASSERT_TRUE(e->preparePath("walk"));
    e->runPath();
    plays();
    stompAndStepAside(c.enemy);
    EXPECT_EQ(e->animationName() == "enemy1defeat", c.lookAtStomp);
    EXPECT_EQ(count(plays(), "enemydestroyed.wav"), c.lookAtStomp ? 1 : 0);
    EXPECT_FALSE(isSensor(c.enemy));
    EXPECT_EQ(e->pathRunning(), c.walksOn);
    eng.advanceMs(60);
    EXPECT_TRUE(isSensor(c.enemy));
    EXPECT_EQ(e->animationName(), "enemy1defeat");
    EXPECT_EQ(count(plays(), "enemydestroyed.wav"), c.lookAtStomp ? 0 : 1);
    // A freeze holds the walk all the same; resume gives back what the enemy was doing.
    tap(button(10));
    EXPECT_FALSE(e->pathRunning());
    tap(button(11));
    EXPECT_EQ(e->pathRunning(), c.walksOn);
    eng.advanceMs(2300);
    EXPECT_FALSE(enemy(c.enemy));
  }
}

class PlayerBody : public LevelTest, public ::testing::WithParamInterface<bool> {
 protected:
  PlayerBody() {
    levelConfig = dt2With([](game::LevelConfig& c) { c.playerBullet = GetParam(); });
  }
};

TEST_P(PlayerBody, IsABulletWhereTheLevelAsks) {
  enter();
  auto* body = engine::physics::bodyOf(*player());
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->bullet(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Levels, PlayerBody, ::testing::Bool());

}  // namespace
