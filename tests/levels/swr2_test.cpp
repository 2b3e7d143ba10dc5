// Level 11 on its committed documents: the three kinds of slide marker, the two wind zones
// on one loop, the angled high-water triggers, the path trigger (and the resume that sets
// its movers going in the normal level; the twin's wait for the trigger), the balls and
// companions of enemies 1 to 4, the band across the screen, the water and the band out to
// every screen's edges, the unlock handshake, and the twin's fail test behind its enemy rules.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/levels/level_on_its_document.h"
#include "tests/levels/screen_cover.h"

namespace {

using engine::physics::ContactPhase;
using game::LevelPhase;
using level_testing::LevelOnItsDocument;
using level_testing::onEveryScreenShape;
using level_testing::ScreenInContent;
using level_testing::uncoveredBelowTop;

class Swr2Level : public LevelOnItsDocument {
 protected:
  explicit Swr2Level(std::string scene = "levelJump2l2")
      : LevelOnItsDocument(std::move(scene), {"swr2load", "swr2reload", "levelJump2l2Return", "swr2loadChal",
                                              "swr2reloadChal", "levelJump2l2ReturnChal"}) {}
  using LevelOnItsDocument::contact;
  // A contact of the player (the foot by default) with sprite k of `tag`.
  void contact(const char* tag, std::size_t k, ContactPhase phase = ContactPhase::began, int self = 2, int otherElement = 1) {
    contact(sprite(tag, k), self, otherElement, phase);
  }
  // Play parked in the air far from every body, so only the events a test makes reach the rules.
  void playAside() {
    play();
    putPlayer(-4200, -950);
    if (auto* b = engine::physics::bodyOf(*player())) b->setGravityScale(0);
    eng.advanceMs(100);
  }
  double vx() { return engine::physics::bodyOf(*player())->linearVelocity().x; }
  bool windHeard() { return eng.audio().state(3).status == engine::ChannelStatus::playing; }
  void pauseAndResume() {
    lv().pauseTreatment(game::PauseKind::menu);
    lv().resumeLevel();
  }
  bool stored(const std::string& key, bool value) { return eng.store().openSaveBox(key).valueEquals(key, value); }
};

// --- the slides ---------------------------------------------------------------------------------

struct Touch {
  const char* tag;
  std::size_t k;
  ContactPhase phase = ContactPhase::began;
  int self = 2;
};
struct SlideCase {
  const char* what;
  std::vector<Touch> touches;
  bool slidecoll, crateslide;
  double vx;         // the body's x velocity after the touches
  int facing;        // the sign of the player's x scale, 0 for unchanged (right)
};

TEST_F(Swr2Level, SlideMarkersSetTheFlagsThePushAndTheFacing) {
  const ContactPhase ended = ContactPhase::ended;
  const SlideCase cases[] = {
      {"asdf by the foot", {{"SLIDET", 1}}, true, true, 300, 1},
      {"asdf by the body", {{"SLIDET", 1, ContactPhase::began, 1}}, true, true, 300, 1},
      {"asdf's end alone", {{"SLIDET", 1, ended}}, false, false, 0, 1},
      {"asdf2 to the left", {{"SLIDET", 2}}, true, true, -300, -1},
      {"asdf3 only locks", {{"SLIDET", 3}}, true, false, 0, 1},
      {"asdf3 on its end too", {{"SLIDET", 5, ended}}, true, false, 0, 1},
      {"the end frees both", {{"SLIDET", 1}, {"SPAWN", 1}}, false, false, 300, 1},
      {"the end of a lock", {{"SLIDET", 4}, {"SPAWN", 3, ended}}, false, false, 0, 1},
      {"the stop takes the push", {{"SLIDET", 2}, {"DEFAULTOVER", 16}}, true, false, -300, -1},
      {"not at its end", {{"SLIDET", 1}, {"DEFAULTOVER", 20, ended}}, true, true, 300, 1},
  };
  playAside();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    st().slidecoll = st().crateslide = false;
    putPlayer(-4200, -950);
    player()->setXScale(1);
    for (const auto& t : c.touches) contact(t.tag, t.k, t.phase, t.self);
    EXPECT_EQ(st().slidecoll, c.slidecoll);
    EXPECT_EQ(st().crateslide, c.crateslide);
    EXPECT_DOUBLE_EQ(vx(), c.vx);
    EXPECT_EQ(player()->xScale() < 0 ? -1 : 1, c.facing);
  }
}

// Locked: a press moves nothing; the first jump touch pushes once, the next needs ground; a
// pause keeps the lock, and the end marker frees the buttons.
TEST_F(Swr2Level, ASlideLocksTheButtonsThroughAPauseAndGivesOneJumpOff) {
  playAside();
  contact("SLIDET", 1);
  tap(at().right);
  EXPECT_EQ(lv().crate.move, 0);
  auto* body = engine::physics::bodyOf(*player());
  body->setLinearVelocity(300, 0);
  tap(at().jump);
  EXPECT_LT(body->linearVelocity().y, -50);
  EXPECT_FALSE(st().crateslide);
  body->setLinearVelocity(300, 0);
  tap(at().jump);
  EXPECT_DOUBLE_EQ(body->linearVelocity().y, 0);

  contact("SLIDET", 2);
  lv().pauseTreatment(game::PauseKind::menu);
  EXPECT_TRUE(st().slidecoll);
  EXPECT_TRUE(st().crateslide);
  lv().resumeLevel();
  EXPECT_TRUE(st().slidecoll);
  eng.input().touch(2, engine::TouchPhase::began, sheet(at().left)->x(), sheet(at().left)->y());
  EXPECT_EQ(lv().crate.move, 0);
  eng.input().touch(2, engine::TouchPhase::ended, sheet(at().left)->x(), sheet(at().left)->y());
  contact("SPAWN", 2);
  EXPECT_FALSE(st().slidecoll);
  eng.input().touch(3, engine::TouchPhase::began, sheet(at().left)->x(), sheet(at().left)->y());
  EXPECT_EQ(lv().crate.move, -1);
}

// --- the wind ------------------------------------------------------------------------------------

struct WindCase {
  const char* what;
  std::vector<Touch> markers;  // NORMAL positions
  bool winds;
  double alpha2, alpha3;  // the overlays LEVELSWITCH 2 and 3 once faded
};

TEST_F(Swr2Level, TwoWindZonesShareTheLoopAndKeepTheirOwnOverlays) {
  const ContactPhase ended = ContactPhase::ended;
  const WindCase cases[] = {
      {"zone 1 on", {{"NORMAL", 1}}, true, 0.5, 0},
      {"zone 1 on at a contact's end", {{"NORMAL", 1, ended}}, true, 0.5, 0},
      {"zone 1 on and off", {{"NORMAL", 1}, {"NORMAL", 2}}, false, 0, 0},
      {"zone 1 left by zone 2's off", {{"NORMAL", 1}, {"NORMAL", 4}}, false, 0.5, 0},
      {"zone 2 by its first on", {{"NORMAL", 3}}, true, 0, 0.5},
      {"zone 2 by its second pair", {{"NORMAL", 5}, {"NORMAL", 6}}, false, 0, 0},
      {"both on, zone 1 off", {{"NORMAL", 1}, {"NORMAL", 3}, {"NORMAL", 2}}, false, 0, 0.5},
  };
  playAside();
  for (bool paused : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (paused ? ", paused and resumed" : ""));
      contact("NORMAL", 2);  // both zones off, as at the start
      contact("NORMAL", 4);
      eng.advanceMs(600);
      for (const auto& t : c.markers) contact(t.tag, t.k, t.phase);
      eng.advanceMs(600);
      if (paused) {
        lv().pauseTreatment(game::PauseKind::menu);
        EXPECT_FALSE(windHeard());
        lv().resumeLevel();
      }
      EXPECT_EQ(st().flag("winds"), c.winds);
      EXPECT_EQ(windHeard(), c.winds);
      EXPECT_NEAR(sprite("LEVELSWITCH", 2)->alpha(), c.alpha2, 1e-6);
      EXPECT_NEAR(sprite("LEVELSWITCH", 3)->alpha(), c.alpha3, 1e-6);
    }
}

// --- the high water ------------------------------------------------------------------------------

TEST_F(Swr2Level, EachHighWaterTriggerTurnsTheSplashToItsAngle) {
  const struct {
    std::size_t trigger;
    double angle;
  } cases[] = {{1, 0}, {3, 10}, {6, 343}, {8, 326}, {11, 326}, {9, 40}, {15, 0}};
  playAside();
  auto splash = sprite("HIGH", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE("DEFAULTOVER " + std::to_string(c.trigger));
    contact("DEFAULTOVER", 1, ContactPhase::ended);  // an upright end: hidden and upright
    contact("DEFAULTOVER", c.trigger);
    EXPECT_TRUE(splash->visible());
    EXPECT_DOUBLE_EQ(splash->rotation(), c.angle);
    contact("DEFAULTOVER", c.trigger, ContactPhase::ended);
    EXPECT_FALSE(splash->visible());
  }
  // 12 and 13 have no role.
  contact("DEFAULTOVER", 12);
  EXPECT_FALSE(splash->visible());
}

// --- the enemies ---------------------------------------------------------------------------------

// Each ball waits at its park height, shows at its show height and is gone for good; the
// companion stops with the stomps, walks again at 5100 ms and leaves 1850 ms into the defeat.
TEST_F(Swr2Level, EnemiesOneToFourAttackWithTheirBallsAndLoseTheirCompanions) {
  const struct {
    int enemy;
    double park, show;
  } cases[] = {{1, -1100, -789}, {2, 1789, 1474}, {3, 2700, 2390}, {4, 2700, 2391}};
  playAside();
  for (const auto& c : cases) {
    SCOPED_TRACE("enemy " + std::to_string(c.enemy));
    const auto k = static_cast<std::size_t>(c.enemy);
    auto ball = lv().ball(c.enemy).lock();
    auto companion = lv().companionList.at(k);
    ASSERT_TRUE(ball && companion);
    EXPECT_DOUBLE_EQ(ball->y(), c.park);
    EXPECT_FALSE(ball->visible());
    EXPECT_TRUE(companion->pathRunning());
    lv().stomp(c.enemy);
    EXPECT_FALSE(companion->pathRunning());
    eng.advanceMs(1300);
    EXPECT_TRUE(ball->visible());
    EXPECT_DOUBLE_EQ(ball->y(), c.show);
    eng.advanceMs(3000);
    EXPECT_FALSE(lv().ball(c.enemy).lock());
    eng.advanceMs(900);
    EXPECT_TRUE(companion->pathRunning());
    lv().stomp(c.enemy);
    eng.advanceMs(1800);
    EXPECT_TRUE(lv().companionList.at(k));
    eng.advanceMs(100);
    EXPECT_FALSE(lv().companionList.at(k));
    EXPECT_TRUE(lv().enemy(c.enemy).lock());
    eng.advanceMs(500);
    EXPECT_FALSE(lv().enemy(c.enemy).lock());
  }
}

// --- the frame ------------------------------------------------------------------------------------

struct Screen {
  int w, h;
  double xScale;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class Swr2Band : public Swr2Level, public ::testing::WithParamInterface<Screen> {};

TEST_P(Swr2Band, SpansTheScreenForGood) {
  eng.stage().setPixelSize(GetParam().w, GetParam().h);
  play();
  auto band = sprite("HIGH", 5);
  EXPECT_TRUE(band->visible());
  EXPECT_DOUBLE_EQ(band->x(), 246);
  EXPECT_DOUBLE_EQ(band->xScale(), GetParam().xScale);
  pauseAndResume();
  EXPECT_TRUE(band->visible());
  for (std::size_t k : {1u, 3u, 4u, 6u}) EXPECT_FALSE(sprite("HIGH", k)->visible()) << "HIGH " << k;
}

INSTANTIATE_TEST_SUITE_P(EveryShape, Swr2Band,
                         ::testing::Values(Screen{1136, 640, 4.95}, Screen{1024, 768, 4.93}, Screen{960, 640, 4.93},
                                           Screen{1280, 800, 4.93}));

TEST_F(Swr2Level, TheFirstClearRevealsLocationTwelveAndTheGuardFollows) {
  playAside();
  ASSERT_FALSE(stored("owm12anim", true));
  contact("BG3", 2);
  EXPECT_EQ(st().phase, LevelPhase::phaseCleared);
  EXPECT_TRUE(stored("owm12anim", true));
  eng.advanceMs(200);
  EXPECT_FALSE(eng.store().openSaveBox("owm12animMall").value("owm12animMall").has_value()) << "not before 212 ms";
  eng.advanceMs(30);
  EXPECT_TRUE(stored("owm12animMall", false));
}

TEST_F(Swr2Level, TheOutZoneFailsTheRunAtOnce) {
  playAside();
  contact("BG3", 1, ContactPhase::began, 1);
  EXPECT_FALSE(st().alive);
  EXPECT_FALSE(sheet(at().jump)->visible());
  eng.advanceMs(1900);
  EXPECT_EQ(st().phase, LevelPhase::phaseFailed);
}

// --- the path trigger, in both scenes ----------------------------------------------------------

struct TriggerCase {
  const char* scene;
};
void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.scene; }

class Swr2BothScenes : public Swr2Level, public ::testing::WithParamInterface<TriggerCase> {
 protected:
  Swr2BothScenes() : Swr2Level(GetParam().scene) {}
  void pauseAndResumeByTouch() {
    tap(at().pause);
    tap(at().resume);
  }
};

// A resume gives back what the pause held: the movers at rest stay at rest until the marker.
TEST_P(Swr2BothScenes, TheMoversStartAtTheTriggerAloneAndTheTriggerFiresOnce) {
  playAside();
  auto a = sprite("RANDOM2T", 1), b = sprite("RANDOM2T", 2);
  const double ax = a->x();
  EXPECT_FALSE(a->pathRunning() || b->pathRunning());
  EXPECT_TRUE(sprite("RANDOM2T", 3)->pathRunning());
  pauseAndResumeByTouch();
  ASSERT_EQ(st().phase, LevelPhase::phasePlaying);
  EXPECT_FALSE(a->pathRunning() || b->pathRunning());
  EXPECT_TRUE(sprite("RANDOM2T", 3)->pathRunning());
  eng.advanceMs(500);
  EXPECT_EQ(a->x(), ax) << "the bat stays on its roost";
  EXPECT_DOUBLE_EQ(st().value("ls2removestart"), 1) << "a resume does not fire the trigger";
  contact("LS2REMOVE", 1, ContactPhase::began, 1);
  EXPECT_TRUE(a->pathRunning() && b->pathRunning());
  EXPECT_DOUBLE_EQ(st().value("ls2removestart"), 2);
  a->holdPath();
  contact("LS2REMOVE", 1);
  EXPECT_FALSE(a->pathRunning()) << "fired once";
  pauseAndResumeByTouch();
  EXPECT_FALSE(a->pathRunning());
  EXPECT_TRUE(b->pathRunning());
}

// The water and the band, placed and turned by the level, leave no dry strip and show no
// corner: on every screen shape up to 21:9 the screen below each one's top edge lies inside
// it, upright and at each trigger's angle.
TEST_P(Swr2BothScenes, TheWaterAndItsBandReachEveryEdgeOfTheScreen) {
  playAside();
  auto splash = sprite("HIGH", 1), band = sprite("HIGH", 5);
  const struct {
    std::size_t trigger;
    double angle;
  } turns[] = {{1, 0}, {3, 10}, {6, 343}, {8, 326}, {9, 40}};
  onEveryScreenShape(eng, [&](const ScreenInContent& screen) {
    lv().config().hooks.afterBuild(lv());  // the band laid out for this shape, as the build does
    EXPECT_LE(uncoveredBelowTop(*band, screen), 0) << "the band";
    for (const auto& t : turns) {
      contact("DEFAULTOVER", 1, ContactPhase::ended);
      contact("DEFAULTOVER", t.trigger);
      ASSERT_TRUE(splash->visible());
      ASSERT_DOUBLE_EQ(splash->rotation(), t.angle);
      EXPECT_LE(uncoveredBelowTop(*splash, screen), 0) << "the water at " << t.angle << " degrees";
    }
  });
}

INSTANTIATE_TEST_SUITE_P(NormalAndTwin, Swr2BothScenes,
                         ::testing::Values(TriggerCase{"levelJump2l2"}, TriggerCase{"levelJump2l2Chal"}));

// --- the twin ------------------------------------------------------------------------------------

class Swr2Twin : public Swr2Level {
 protected:
  Swr2Twin() : Swr2Level("levelJump2l2Chal") {}
};

// On one life an enemy's body defeats at once; the fail test behind the enemy rules sees it
// in the same event, so the level freezes with no contact after it.
TEST_F(Swr2Twin, ADefeatWithNoFurtherContactStillEndsOnTheFailedScreen) {
  playAside();
  ASSERT_EQ(st().clife, 1);
  auto other = lv().enemy(8).lock();
  ASSERT_TRUE(other->pathRunning());
  contact("ENEMY", 7, ContactPhase::began, 1, 1);
  EXPECT_FALSE(st().alive);
  EXPECT_FALSE(other->pathRunning()) << "every enemy frozen in the same event";
  EXPECT_FALSE(sheet(at().pause)->visible());
  eng.advanceMs(1900);
  EXPECT_EQ(st().phase, LevelPhase::phaseFailed);
  EXPECT_TRUE(sheet(at().failedBanner)->visible());
}

TEST_F(Swr2Twin, TheWhiteKeyOpensTheGateOnceAndLeavesItsPicture) {
  playAside();
  EXPECT_FALSE(sensor(sprite("BG3", 1)));
  contact("BG3", 4, ContactPhase::began, 1);
  EXPECT_TRUE(sensor(sprite("BG3", 1)));
  EXPECT_TRUE(sprite("BG3", 1)->visible());
  EXPECT_FALSE(sprite("BG3", 4)->visible());
  EXPECT_EQ(played("key.wav"), 1);
  contact("BG3", 4, ContactPhase::began, 1);
  EXPECT_EQ(played("key.wav"), 0);
}

}  // namespace
