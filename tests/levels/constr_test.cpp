// Level 8 on its committed documents: what differs between the variants, the twin's key gate,
// the chute, the wind, ball 3's timing, the one-stomp enemies, the hurt sound, the enemy that
// defeats the player, the star flashes under a menu and the handshake with the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/levels/level_on_its_document.h"

namespace {

using engine::ChannelStatus;
using game::LevelPhase;
using level_testing::LevelOnItsDocument;

// Floor tops, with y growing downward. The player stands with its centre 45 higher: at 235 in the
// yard, -973 on the high deck and -1198 on the top deck.
constexpr double kGround = 280, kHighDeck = -928, kTopDeck = -1153;

class ConstrLevel : public LevelOnItsDocument {
 protected:
  explicit ConstrLevel(std::string scene)
      : LevelOnItsDocument(scene, {"constr1load", "constr1reload", "constr1return", "constr1loadChal", "constr1reloadChal",
                                   "constr1returnChal"}) {}

  // Each call takes the plays gathered since the last one, whatever their file, so a later count
  // of 0 means no new sound. Channel 0 accepts any channel.
  int played(const std::string& file, int channel = 0) {
    int n = 0;
    for (const auto& p : eng.audio().takePlays()) n += p.file == file && (channel == 0 || p.channel == channel);
    return n;
  }
  // Sorted, so that the comparisons do not depend on the store's own order. Expected lists have to
  // be in the same order: owm9anim comes before owm9animMall.
  std::vector<std::string> storedKeys() {
    std::vector<std::string> keys;
    for (const auto& v : eng.store().storedValues()) keys.push_back(v.key);
    std::sort(keys.begin(), keys.end());
    return keys;
  }
};

class Constr : public ConstrLevel {
 protected:
  Constr() : ConstrLevel("constr") {}
};
class ConstrChallenge : public ConstrLevel {
 protected:
  ConstrChallenge() : ConstrLevel("constr1Challenge") {}
};

// --- the variants -------------------------------------------------------------------------------

struct VariantCase {
  const char* scene;
  int lives;
  bool hearts;        // the heart pickups and the second heart icon
  // Metal and key letter build the names: silver and s give coin 1 the name constr1silver1 and the
  // stored key lv8s1, gold and g give constr1gold1 and lv8g1.
  const char* metal;  // the coins' names and keys
  char key;
  std::size_t gateSprites;
  std::vector<std::string> keysAfterClear;  // with coin 1 taken
};
void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.scene; }

class ConstrVariant : public ConstrLevel, public ::testing::WithParamInterface<VariantCase> {
 protected:
  ConstrVariant() : ConstrLevel(GetParam().scene) {}
};

// Checks the start, then takes coin 1 and reaches the goal. The store's whole list of keys is
// compared, so a key too many fails as surely as one missing.
TEST_P(ConstrVariant, StartsWithItsLivesHeartsCoinsAndGateAndClearsWritingItsKeys) {
  const VariantCase& c = GetParam();
  play();
  EXPECT_EQ(st().clife, c.lives);
  EXPECT_EQ(sheet(8)->visible(), c.hearts);
  for (std::size_t k = 1; k <= 2; ++k) {
    EXPECT_EQ(lv().collectList.at(k)->visible(), c.hearts) << "heart " << k;
    EXPECT_EQ(lv().collectList.at(k)->fields().flag("active"), c.hearts) << "heart " << k;
  }
  // The list holds the two hearts at 1 and 2 and the coins after them, so coin k is at k + 2 and
  // coin 1 at 3.
  for (std::size_t k = 1; k <= 3; ++k)
    EXPECT_EQ(lv().collectList.at(k + 2)->fields().str("myName"), std::string("constr1") + c.metal + std::to_string(k));
  EXPECT_EQ(lv().document()->spritesByTag("CHALLENGE").size(), c.gateSprites);

  auto coin = lv().collectList.at(3);
  putPlayer(coin->x(), coin->y());
  eng.advanceMs(200);
  EXPECT_EQ(storedKeys(), std::vector<std::string>{std::string("lv8") + c.key + "1"}) << "stored at the pickup";

  auto goal = sprite("MORE", 1);
  putPlayer(goal->x(), goal->y());
  ASSERT_GE(runUntil([&] { return lv().phase() == LevelPhase::phaseCleared; }, 1000), 0);
  const double clear = eng.clock().nowMs();
  // compare gives 0 for equal strings, so this branch is for the normal scene. It writes the map's
  // key at once and the guard about 210 ms later; the twin writes neither.
  if (!std::string(c.scene).compare("constr")) {
    EXPECT_TRUE(eng.store().openSaveBox("owm9anim").valueEquals("owm9anim", true)) << "at once";
    EXPECT_FALSE(eng.store().openSaveBox("owm9animMall").value("owm9animMall").has_value()) << "not before 210 ms";
  }
  // Counts from the clear, which puts the check at 250 ms, after the guard's delayed write.
  eng.advanceMs(clear + 250 - eng.clock().nowMs());
  EXPECT_EQ(storedKeys(), c.keysAfterClear);
  EXPECT_TRUE(sheet(21)->visible()) << "coin 1's mark";
  EXPECT_FALSE(sheet(22)->visible());
}

INSTANTIATE_TEST_SUITE_P(BothScenes, ConstrVariant,
                         ::testing::Values(VariantCase{"constr", 2, true, "silver", 's', 0, {"lv8s1", "owm9anim", "owm9animMall"}},
                                           VariantCase{"constr1Challenge", 1, false, "gold", 'g', 3, {"lv8g1"}}));

TEST_F(Constr, TheGuardWrittenALaterClearWritesNoMapKey) {
  // The guard is stored as false, the value that a first clear leaves behind. Its presence is what
  // has to stop the map key from being written again.
  eng.store().openSaveBox("owm9animMall").commitValue("owm9animMall", false);
  eng.advanceMs(100);
  play();
  auto goal = sprite("MORE", 1);
  putPlayer(goal->x(), goal->y());
  ASSERT_GE(runUntil([&] { return lv().phase() == LevelPhase::phaseCleared; }, 1000), 0);
  eng.advanceMs(500);
  EXPECT_FALSE(eng.store().openSaveBox("owm9anim").value("owm9anim").has_value());
}

// --- the key gate -------------------------------------------------------------------------------

TEST_F(ConstrChallenge, TheKeyOpensTheGateOnceWithOneSoundAndARestartClosesIt) {
  // The gate opens by turning into a sensor, so it stays in view but lets the player through. The
  // flag key1 is up while the key is still to be taken.
  play();
  auto gate = sprite("CHALLENGE", 1), open = sprite("CHALLENGE", 2), key = sprite("CHALLENGE", 3);
  EXPECT_FALSE(sensor(gate));
  EXPECT_FALSE(open->visible());
  EXPECT_TRUE(st().flag("key1"));

  putPlayer(key->x(), key->y());
  eng.advanceMs(100);
  EXPECT_FALSE(st().flag("key1"));
  EXPECT_TRUE(sensor(gate));
  EXPECT_TRUE(gate->visible()) << "the gate stays standing";
  EXPECT_TRUE(open->visible());
  EXPECT_FALSE(key->visible());
  // Empties the list of plays as well, so that the 0 further down speaks for the second touch
  // alone.
  EXPECT_EQ(played("key.wav", 2), 1);

  // Leaving the key (its ended phase) and touching it again change nothing.
  putPlayer(key->x() - 300, kTopDeck - 45);
  eng.advanceMs(300);
  putPlayer(key->x(), key->y());
  eng.advanceMs(300);
  EXPECT_EQ(played("key.wav"), 0);
  EXPECT_TRUE(sensor(gate));
  EXPECT_TRUE(open->visible());
  EXPECT_FALSE(key->visible());

  tap(at().pause);
  eng.advanceMs(100);
  tap(at().restart);
  eng.advanceMs(4100);
  ASSERT_EQ(eng.scenes().current(), "constr1reloadChal");
  // The old scene is removed by hand before playing again, so the checks below see a newly built
  // level and not the opened gate.
  eng.scenes().removeScene("constr1Challenge");
  play();
  EXPECT_TRUE(st().flag("key1"));
  EXPECT_FALSE(sensor(sprite("CHALLENGE", 1)));
  EXPECT_FALSE(sprite("CHALLENGE", 2)->visible());
  EXPECT_TRUE(sprite("CHALLENGE", 3)->visible());
}

// --- the chute ----------------------------------------------------------------------------------

TEST_F(Constr, TheChuteStartsUnderTheFootOnlyPushesOnceAndEndsAtItsMarker) {
  // Three parts in order: contact from below starts nothing, a landing from above starts the
  // slide, and the slide lasts until its marker. The flag crateslide covers the push and slidecoll
  // the whole slide, so the push can end first.
  play();
  // Under the chute with the head in its board (its underside is at about -479 here): the
  // body's contact starts no slide, and the player drops to the yard.
  putPlayer(9800, -430);
  const double landed = runUntil(
      [&] {
        // Checked inside the condition, so a slide that began and ended again during the fall
        // would be noticed too.
        EXPECT_FALSE(st().slidecoll);
        // A standing player's centre is at 235, so passing 230 means it has reached the yard.
        return player()->y() > kGround - 50;
      },
      3000);
  EXPECT_GE(landed, 0);
  EXPECT_FALSE(st().crateslide);

  // Dropped onto its top: the foot starts the slide to the left.
  putPlayer(10150, -750);
  ASSERT_GE(runUntil([&] { return st().slidecoll; }, 1500), 0);
  EXPECT_TRUE(st().crateslide);
  EXPECT_LT(player()->xScale(), 0);
  EXPECT_EQ(player()->animationName(), "hslide");
  EXPECT_LT(engine::physics::bodyOf(*player())->linearVelocity().x, 0);

  // The first jump touch pushes and ends the push; the lock stays.
  auto vy = [&] { return engine::physics::bodyOf(*player())->linearVelocity().y; };
  double before = vy();
  tap(at().jump);
  // Up is negative, so the jump touch must add more than 100 of upward speed. The second touch may
  // change it by less than 1.
  EXPECT_LT(vy(), before - 100);
  EXPECT_FALSE(st().crateslide);
  EXPECT_TRUE(st().slidecoll);
  before = vy();
  tap(at().jump);
  EXPECT_GT(vy(), before - 1) << "one push per slide";

  // The lock opens only at the chute's lower end, which the position confirms: far to the left
  // and, with y above 100, down near the yard.
  ASSERT_GE(runUntil([&] { return !st().slidecoll; }, 8000), 0);
  EXPECT_LT(player()->x(), 8450);
  EXPECT_GT(player()->y(), 100);
}

// --- the wind -----------------------------------------------------------------------------------

TEST_F(Constr, TheWindFadesInAndOutAndAPauseHoldsItsLoopOnlyWhileItBlows) {
  play();
  auto overlay = sprite("HIGH", 2);
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->alpha(), 0);
  auto channel = [&] { return eng.audio().state(3).status; };
  // Takes the channel's expected status under the menu and after the resume, since the two differ
  // only while the wind blows.
  auto pauseAndResume = [&](ChannelStatus underMenu, ChannelStatus after) {
    tap(at().pause);
    eng.advanceMs(200);
    EXPECT_EQ(channel(), underMenu);
    tap(at().resume);
    eng.advanceMs(200);
    EXPECT_EQ(channel(), after);
  };

  auto on = sprite("RANDOM2T", 2);
  putPlayer(on->x(), kHighDeck - 45);
  // At 250 ms the fade must be under way, neither near its start nor near its end. The 300 ms that
  // follow bring it to exactly 1.
  eng.advanceMs(250);
  EXPECT_TRUE(st().flag("winds"));
  EXPECT_EQ(played("windslide.mp3", 3), 1);
  EXPECT_GT(overlay->alpha(), 0.2);
  EXPECT_LT(overlay->alpha(), 0.8);
  eng.advanceMs(300);
  EXPECT_DOUBLE_EQ(overlay->alpha(), 1);
  EXPECT_EQ(channel(), ChannelStatus::playing);
  pauseAndResume(ChannelStatus::paused, ChannelStatus::playing);

  auto off = sprite("RANDOM2T", 1);
  // Off the on marker first: the end of its contact turns the wind on as well.
  putPlayer(on->x() + 200, kHighDeck - 45);
  eng.advanceMs(100);
  putPlayer(off->x(), kTopDeck - 45);
  eng.advanceMs(550);
  EXPECT_FALSE(st().flag("winds"));
  EXPECT_EQ(overlay->alpha(), 0);
  EXPECT_NE(channel(), ChannelStatus::playing);
  // With the wind off, the resume must leave the loop paused. Starting whatever the menu had
  // paused would bring back the sound without the wind.
  pauseAndResume(ChannelStatus::paused, ChannelStatus::paused);
}

// --- enemies and balls --------------------------------------------------------------------------

TEST_F(Constr, Ball3ShowsAtItsHeightFrom1250To4200MsAfterTheStomp) {
  play();
  const double stomped = stomp(3);
  ASSERT_GE(stomped, 0);
  putPlayer(5700, kHighDeck - 45);  // out of the ball's way
  auto ball = lv().ball(3).lock();
  ASSERT_TRUE(ball);
  eng.advanceMs(stomped + 1200 - eng.clock().nowMs());
  EXPECT_FALSE(ball->visible());
  EXPECT_EQ(ball->y(), -1500);
  eng.advanceMs(100);
  EXPECT_TRUE(ball->visible());
  // The height is 50 above the high deck's top: -928 - 50 = -978. Until then the ball waits hidden
  // at -1500.
  EXPECT_EQ(ball->y(), -978);
  eng.advanceMs(stomped + 4150 - eng.clock().nowMs());
  EXPECT_EQ(ball->y(), -978);
  eng.advanceMs(100);
  EXPECT_FALSE(lv().ball(3).lock()) << "removed after its attack";
}

TEST_F(Constr, EnemiesFiveToSixteenGoAtTheirFirstStompOneToFourAttackFirst) {
  play();
  for (int k = 1; k <= 16; ++k) {
    SCOPED_TRACE("enemy " + std::to_string(k));
    ASSERT_GE(stomp(k), 0);
    eng.advanceMs(2300);
    // The enemy is held weakly, so a null lock means it has been removed. That must be so for
    // enemies 5 to 16 and must not be for 1 to 4.
    EXPECT_EQ(lv().enemy(k).lock() == nullptr, k >= 5);
    putPlayer(54, kGround - 45);
    eng.advanceMs(2500);  // out of the hurt window if a ball met the player
    // Gives back a life that a ball may have cost, so that hits do not add up over the sixteen
    // rounds and end the run early.
    st().clife = 2;
  }
}

struct HurtCase {
  const char* name;
  bool byBall;
  bool sounds;
};
void PrintTo(const HurtCase& c, std::ostream* os) { *os << c.name; }

class ConstrHurtSound : public Constr, public ::testing::WithParamInterface<HurtCase> {};

// Either hit costs one life of two; what differs is whether the sound plays on channel 15.
TEST_P(ConstrHurtSound, SoundsForAnEnemyBodyAndNotForABall) {
  play();
  if (GetParam().byBall) {
    // Over enemy 1's head, where its ball waits for the player.
    auto ball = lv().ball(1).lock();
    ball->setY(-20);
    st().isActive = true;
    putPlayer(ball->x(), -20);
  } else {
    auto e = lv().enemy(7).lock();
    putPlayer(e->x() - 25, kGround - 45);
  }
  ASSERT_GE(runUntil([&] { return st().cvisible; }, 500), 0);
  // Leaves the ball at once, so that only one life is lost by the time of the check.
  if (GetParam().byBall) putPlayer(54, kGround - 45);
  eng.advanceMs(300);
  EXPECT_EQ(st().clife, 1);
  EXPECT_EQ(played("charcollision.wav", 15) > 0, GetParam().sounds);
}

INSTANTIATE_TEST_SUITE_P(Hits, ConstrHurtSound, ::testing::Values(HurtCase{"body", false, true}, HurtCase{"ball", true, false}));

struct DefeatCase {
  const char* name;
  int enemy;
  bool byBall;
  // The top of the floor on which the enemy stands; player and ball are placed relative to it.
  double floorTop;
  const char* animation;  // the defeating enemy's, held
};
void PrintTo(const DefeatCase& c, std::ostream* os) { *os << c.name; }

class ConstrDefeat : public ConstrChallenge, public ::testing::WithParamInterface<DefeatCase> {};

// Played on the twin, where one hit ends the run. When a ball does it, the enemy that owns the
// ball is the one examined.
TEST_P(ConstrDefeat, LeavesTheEnemyFrozenOrIdle) {
  const DefeatCase& c = GetParam();
  play();
  if (c.byBall) {
    auto ball = lv().ball(c.enemy).lock();
    // The ball's centre ends up 5 above the player's, on the top deck at -1203 against -1198, so
    // the two overlap from the start.
    ball->setY(c.floorTop - 50);
    st().isActive = true;
    putPlayer(ball->x(), c.floorTop - 45);
  } else {
    auto e = lv().enemy(c.enemy).lock();
    putPlayer(e->x() - 25, c.floorTop - 45);
  }
  ASSERT_GE(runUntil([&] { return lv().phase() == LevelPhase::phaseDefeated; }, 500), 0);
  eng.advanceMs(300);
  auto e = lv().enemy(c.enemy).lock();
  EXPECT_EQ(e->animationName(), c.animation);
  EXPECT_FALSE(e->animationPlaying());
  EXPECT_FALSE(e->pathRunning());
}

INSTANTIATE_TEST_SUITE_P(Enemies, ConstrDefeat,
                         ::testing::Values(DefeatCase{"enemy7Body", 7, false, kGround, "enemy1run"},
                                           DefeatCase{"enemy4Body", 4, false, kTopDeck, "enemy1idle"},
                                           DefeatCase{"ball4", 4, true, kTopDeck, "enemy1idle"}));

// --- the star flashes ---------------------------------------------------------------------------

TEST_F(Constr, StarsFlashInsideTheirRectangleAndGoDarkBehindTheMenu) {
  play();
  // Visits all 30 stars, 15 under each of the two tags.
  auto stars = [&](const std::function<void(engine::DocumentSprite&)>& each) {
    for (const char* tag : {"LEVELSWITCH", "NORMAL"})
      for (std::size_t k = 1; k <= 15; ++k) each(*sprite(tag, k));
  };
  // Six samples 700 ms apart see the stars at several of their places, since one look would test a
  // single set of positions.
  for (int i = 0; i < 6; ++i) {
    eng.advanceMs(700);
    stars([](engine::DocumentSprite& s) {
      EXPECT_TRUE(s.x() >= 75 && s.x() <= 12400 && s.y() >= -1245 && s.y() <= 75) << s.x() << ", " << s.y();
      EXPECT_EQ(s.x(), std::round(s.x()));
      EXPECT_EQ(s.y(), std::round(s.y()));
    });
  }
  tap(at().pause);
  // Adds up to 1464 ms under the menu, after which no star may be left showing.
  eng.advanceMs(224 + 640 + 500 + 100);
  EXPECT_FALSE(st().meteo1active);
  stars([](engine::DocumentSprite& s) { EXPECT_FALSE(s.visible()); });
  tap(at().resume);
  EXPECT_TRUE(st().meteo1active);
  // The flag is set again as soon as the level resumes, but a star takes a while to light, so the
  // test waits up to 1500 ms for the first one.
  const double lit = runUntil(
      [&] {
        int n = 0;
        stars([&](engine::DocumentSprite& s) { n += s.visible(); });
        return n > 0;
      },
      1500);
  EXPECT_GE(lit, 0) << "the stars light again after resume";
}

}  // namespace
