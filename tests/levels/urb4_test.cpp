// Level 5 on its committed documents: the pigeons, the street and roof, wind and cloud
// markers, the blinking lamps, enemy 1's longer safe time, the double stomp sound and the
// first clear's handshake with the map.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/physics.h"
#include "tests/levels/level_on_its_document.h"

namespace {

using engine::ChannelStatus;
using engine::TouchPhase;
using game::LevelPhase;
using level_testing::LevelOnItsDocument;

// The markers stand 440 tall across the way, their feet on the floor.
constexpr double kMarkerHalfHeight = 220;
// A neutral spot to wait in: stepAside() brings the player back here so that a marker or an enemy
// is touched for a bounded time only.
constexpr double kStartX = -750, kStartY = 280;

// Fixture shared by the plain scene and its twin. SetUp() enters the scene, and the helpers then
// move the player by hand and step the engine's clock, so the times measured are engine time, not
// wall time. A failed ASSERT in a void helper leaves that helper only; the test body runs on.
class Urb4Level : public LevelOnItsDocument {
 protected:
  Urb4Level(const std::string& scene, std::vector<std::string> around) : LevelOnItsDocument(scene, std::move(around)), scene_(scene) {}
  void SetUp() override { lv = &enter(); }
  // Leaves for the map stand-in and enters afresh.
  void reenter() {
    // The other scene gets 100 ms to take over before the old one is removed, and only then is the
    // level entered again. Sprites fetched earlier belong to the old document, so fetch them again
    // after this call.
    eng.scenes().gotoScene("spc1");
    eng.advanceMs(100);
    eng.scenes().removeScene(scene_);
    lv = &enter();
  }

  // The index counts from zero among the sprites that share the tag.
  std::shared_ptr<engine::DocumentSprite> at(const char* tag, std::size_t k) { return lv->document()->spritesByTag(tag).at(k); }
  game::LevelState& st() { return lv->state(); }
  double now() { return eng.clock().nowMs(); }
  void put(double x, double y) {
    auto p = lv->player().lock();
    ASSERT_TRUE(p);
    p->setPosition(x, y);
    // Without this the player would keep the speed of an earlier fall or push and drift off the
    // spot it was just put on.
    if (auto* b = engine::physics::bodyOf(*p)) b->setLinearVelocity(0, 0);
  }
  void stepAside() {
    put(kStartX, kStartY);
    eng.advanceMs(300);
  }
  // Stands the player in a marker, then takes it back to the start.
  void cross(const char* tag, std::size_t k) {
    auto m = at(tag, k);
    ASSERT_TRUE(m);
    // Y grows downwards, so this is near the marker's foot: 220 - 45 = 175 below its centre. A
    // marker centred at y 100 puts the player at y 275.
    put(m->x(), m->y() + kMarkerHalfHeight - 45);
    eng.advanceMs(200);
    stepAside();
  }
  // Both touch events carry the same id and position, so they make one press and release on the
  // button; the 50 ms let the level act on it.
  void tap(std::size_t button) {
    auto b = lv->buttonList.list.at(button);
    ASSERT_TRUE(b);
    eng.input().touch(9, TouchPhase::began, b->x(), b->y());
    eng.input().touch(9, TouchPhase::ended, b->x(), b->y());
    eng.advanceMs(50);
  }
  void pause() { tap(lv->config().buttons.pause); }
  void resume() { tap(lv->config().buttons.resume); }
  void reachGoal() {
    auto goal = at("CHALLENGE", 1);
    put(goal->x(), goal->y());
    ASSERT_GE(runUntil([&] { return lv->phase() == LevelPhase::phaseCleared; }, 1000), 0);
  }
  // Steps frame by frame until the test holds and returns the clock time at which it was seen, or
  // -1 if it never held within maxMs. A condition that already holds returns at once without
  // running a frame. Callers check for >= 0 when something must happen and for < 0 when it must
  // not.
  double runUntil(const std::function<bool()>& test, double maxMs) {
    const double end = now() + maxMs;
    while (now() < end) {
      if (test()) return now();
      eng.runFrame();
    }
    return test() ? now() : -1;
  }
  double alpha(std::size_t overlay) { return at("LS2REMOVE", overlay)->alpha(); }
  ChannelStatus wind() { return eng.audio().state(3).status; }

  // Not owned here; reenter() points it at the new scene, so don't keep copies of it across that
  // call.
  game::LevelScene* lv = nullptr;

 private:
  std::string scene_;
};

class Urb4 : public Urb4Level {
 protected:
  Urb4() : Urb4Level("urb4", {"urb4load", "urb4reload", "urb4return"}) {}

  struct Bird {
    double x, y;
  };
  // Birds are sprites 1 to 10 of the tag, so bird k lands at index k - 1; sprite 11 is the marker
  // that release() uses.
  std::vector<Bird> birds() {
    std::vector<Bird> b;
    for (std::size_t k = 1; k <= 10; ++k) b.push_back({at("RANDOM2T", k)->x(), at("RANDOM2T", k)->y()});
    return b;
  }
  // Compares positions exactly, and a bird that moved on both axes still counts once, so 10 means
  // that every bird moved.
  int birdsMoving(const std::vector<Bird>& before) {
    int n = 0;
    const auto after = birds();
    for (std::size_t i = 0; i < before.size(); ++i) n += after[i].x != before[i].x || after[i].y != before[i].y;
    return n;
  }
  // Only places the player in the marker and runs no frame; the caller must step the clock before
  // the birds react. Unlike cross(), it leaves the player there.
  void release() {
    auto m = at("RANDOM2T", 11);
    put(m->x(), m->y() + kMarkerHalfHeight - 45);
  }
  std::shared_ptr<engine::DocumentSprite> enemy(int k) { return lv->enemy(k).lock(); }
  void touchBody(int k) {
    auto e = enemy(k);
    ASSERT_TRUE(e);
    // Slightly left of and below the enemy's centre, so the contact is with its body and not a
    // landing from above as in stomp().
    put(e->x() - 25, e->y() + 5);
  }
  // Drops the player from 100 above the enemy and returns the time its sequence flag rose, or -1.
  // The checks are EXPECTs because gtest's ASSERT macros can't be used in a function that returns
  // a value. stepAside() adds another 300 ms before the return.
  double stomp(int k) {
    auto e = enemy(k);
    EXPECT_TRUE(e);
    if (!e) return -1;
    put(e->x(), e->y() - 100);
    const double t = runUntil([&] { return st().sequenceFlag(k); }, 1000);
    EXPECT_GE(t, 0);
    stepAside();
    return t;
  }
};

TEST_F(Urb4, TheBirdsRestThroughPausesUntilTheMarkerThenAllTenTakeOffInOneFrame) {
  const auto resting = birds();
  for (int i = 0; i < 3; ++i) {
    pause();
    eng.advanceMs(400);
    resume();
    eng.advanceMs(400);
  }
  EXPECT_EQ(birdsMoving(resting), 0);
  for (std::size_t k = 1; k <= 10; ++k) {
    EXPECT_FALSE(at("RANDOM2T", k)->pathRunning()) << k;
    EXPECT_FALSE(at("RANDOM2T", k)->animationPlaying()) << k;
  }
  EXPECT_EQ(st().value("bphase"), 1);

  release();
  ASSERT_GE(runUntil([&] { return st().value("bphase") == 0; }, 500), 0);
  for (std::size_t k = 1; k <= 10; ++k) {
    EXPECT_TRUE(at("RANDOM2T", k)->pathRunning()) << k;
    EXPECT_TRUE(at("RANDOM2T", k)->animationPlaying()) << k;
  }
  // runUntil() stopped on the frame where bphase turned 0, so a single further frame must already
  // move all ten.
  const auto released = birds();
  eng.runFrame();
  EXPECT_EQ(birdsMoving(released), 10);
}

TEST_F(Urb4, FlyingBirdsHoldUnderThePauseTheFailedAndTheClearScreens) {
  struct Case {
    const char* name;
    std::function<void()> screen;
    bool resumes;
  };
  const Case cases[] = {
      {"pause", [&] { pause(); }, true},
      {"failed",
       [&] {
         st().clife = 1;  // one life left: the next touch defeats
         touchBody(1);
         ASSERT_GE(runUntil([&] { return lv->phase() == LevelPhase::phaseFailed; }, 2500), 0);
       },
       false},
      {"clear", [&] { reachGoal(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The failed and clear screens have no way back to play, so each case starts from a fresh
    // level.
    reenter();
    release();
    eng.advanceMs(300);
    c.screen();
    eng.advanceMs(100);
    // The baseline is taken 100 ms after the screen came up, and the birds must then keep these
    // exact positions for a full second.
    const auto held = birds();
    eng.advanceMs(1000);
    EXPECT_EQ(birdsMoving(held), 0);
    for (std::size_t k = 1; k <= 10; ++k) EXPECT_FALSE(at("RANDOM2T", k)->animationPlaying()) << k;
    if (c.resumes) {
      resume();
      eng.advanceMs(100);
      EXPECT_EQ(birdsMoving(held), 10);
    }
  }
}

TEST_F(Urb4, StreetAndRoofMarkersSwapTheFarBirdForTheNearOnesOncePerCrossing) {
  struct Case {
    std::size_t marker;
    double ulkona, farBird, nearBirds;
  };
  // The rows run in order on one level without reentering, so each depends on the state left by
  // the row before: marker 4 changes nothing only because marker 2 came first.
  const Case cases[] = {
      {1, 0, 1, 0},  // the first street marker only sets the flag
      {2, 1, 0, 1},  // up on the first roof
      {4, 1, 0, 1},  // a second roof marker in a row changes nothing
      {3, 0, 1, 0},  // down in the yard
      {3, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marker);
    cross("MOVEP", c.marker);
    EXPECT_EQ(st().value("ulkona"), c.ulkona);
    EXPECT_EQ(alpha(1), c.farBird);
    for (std::size_t k = 2; k <= 5; ++k) EXPECT_EQ(alpha(k), c.nearBirds) << k;
    EXPECT_EQ(st().value("ulkona2"), 1) << "the cloud's flag is its own";
  }
}

TEST_F(Urb4, TheWindPlaysWhileOnAndAPauseBringsItBackOnlyThen) {
  struct Case {
    std::size_t marker;  // 0: a pause and a resume
    bool winds;
    double overlay;
    ChannelStatus loop;
  };
  const Case cases[] = {
      {24, true, 1, ChannelStatus::playing},   {0, true, 1, ChannelStatus::playing},
      {24, true, 1, ChannelStatus::playing},   // on again: it plays on
      {23, false, 0, ChannelStatus::paused},   {0, false, 0, ChannelStatus::paused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marker);
    if (c.marker) {
      cross("MOVEP", c.marker);
    } else {
      pause();
      // The loop is paused under the menu in either case: a playing wind is halted by it, and a
      // wind that is off was paused already.
      EXPECT_EQ(wind(), c.winds ? ChannelStatus::paused : c.loop);
      resume();
    }
    EXPECT_EQ(st().flag("winds"), c.winds);
    EXPECT_EQ(alpha(7), c.overlay);
    EXPECT_EQ(wind(), c.loop);
  }
}

TEST_F(Urb4, TheCloudFollowsItsMarkersAndItsFirstLeaveHidesTheWindButNotItsLoop) {
  struct Case {
    const char* step;
    std::size_t marker;
    double flag, cloud, windOverlay;
  };
  // Order matters here too. The flag starts at 1, so marker 18 has no effect until marker 17 has
  // brought it to 0; after that the same marker shows the cloud.
  const Case cases[] = {
      {"a cloud marker first does nothing", 18, 1, 0, 0},
      {"the wind on", 24, 1, 0, 1},
      {"the first leave hides the wind overlay", 17, 0, 0, 0},
      {"into the cloud", 18, 1, 1, 0},
      {"again: nothing", 20, 1, 1, 0},
      {"under it", 19, 0, 0, 0},
      {"back in it", 20, 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    cross("MOVEP", c.marker);
    EXPECT_EQ(st().value("ulkona2"), c.flag);
    EXPECT_EQ(alpha(6), c.cloud);
    EXPECT_EQ(alpha(7), c.windOverlay);
  }
  // Only the overlay went at the first leave: the wind's own flag and its loop are still on at the
  // end.
  EXPECT_TRUE(st().flag("winds"));
  EXPECT_EQ(wind(), ChannelStatus::playing);
  EXPECT_EQ(st().value("ulkona"), 1) << "the zone's flag is untouched";
}

// The lamps' glows blink with the flashes' rhythm and go dark under every menu.
TEST_F(Urb4, TheLampsAreLit812AndDark532AndSettleDarkUnderAMenu) {
  auto lamp = at("EFFECT", 1);
  // Lit and dark spans between changes, from the first change on.
  std::vector<std::pair<bool, double>> spans;
  bool was = lamp->visible();
  // Stays at -1 until the first change, since the span under way at the start has an unknown
  // beginning and must not be measured. Changes at 1000, 1812 and 2344 would give spans of 812 and
  // 532.
  double since = -1;
  while (spans.size() < 5 && now() < 10000) {
    eng.runFrame();
    if (lamp->visible() == was) continue;
    if (since >= 0) spans.push_back({was, now() - since});
    was = lamp->visible();
    since = now();
  }
  ASSERT_EQ(spans.size(), 5u);
  // Changes are seen only at frame steps, hence the 17 ms of tolerance.
  for (const auto& [lit, ms] : spans) EXPECT_NEAR(ms, lit ? 812 : 532, 17) << lit;
  for (std::size_t k = 2; k <= 4; ++k) EXPECT_EQ(at("EFFECT", k)->visible(), lamp->visible()) << k;

  struct Case {
    const char* name;
    std::function<void()> screen;
    bool resumes;
  };
  const Case cases[] = {{"pause", [&] { pause(); }, true}, {"goal", [&] { reachGoal(); }, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reenter();
    // The earlier pointer is to a sprite of the scene that reenter() removed.
    lamp = at("EFFECT", 1);
    eng.advanceMs(1000);
    const double t = now();
    c.screen();
    const double dark = runUntil([&] { return !lamp->visible(); }, 2000);
    ASSERT_GE(dark, 0);
    EXPECT_LE(dark - t, 1312 + 17);
    // 3000 ms is far longer than a dark span of 532, so a lamp that still blinked would be caught.
    EXPECT_LT(runUntil([&] { return lamp->visible(); }, 3000), 0) << "stays dark";
    if (c.resumes) {
      const double r = now();
      resume();
      const double lit = runUntil([&] { return lamp->visible(); }, 1000);
      ASSERT_GE(lit, 0);
      EXPECT_LE(lit - r, 724 + 17);
    }
  }
}

TEST_F(Urb4, EnemyOnesBodyKeepsThePlayerSafe200MsLonger) {
  struct Case {
    int enemy;
    double safeMs;
  };
  for (const Case& c : {Case{1, 2450}, Case{6, 2250}}) {
    SCOPED_TRACE(c.enemy);
    reenter();
    touchBody(c.enemy);
    const double hit = runUntil([&] { return st().cvisible; }, 500);
    ASSERT_GE(hit, 0);
    stepAside();
    ASSERT_GE(runUntil([&] { return !st().cvisible; }, 3000), 0);
    // Measured from the hit, so the 300 ms spent in stepAside() are part of the span; the two
    // expected values differ by 200.
    EXPECT_NEAR(now() - hit, c.safeMs, 17);
    EXPECT_EQ(lv->phase(), LevelPhase::phasePlaying);
  }
}

TEST_F(Urb4, TheStompThatDefeatsEnemies1To5SoundsTwice) {
  struct Case {
    int enemy;
    int stompsBefore;  // enemy 1's first stomp starts its attack
    int sounds;
  };
  for (const Case& c : {Case{1, 0, 1}, Case{1, 1, 2}, Case{6, 0, 1}}) {
    SCOPED_TRACE(::testing::Message() << "enemy " << c.enemy << " after " << c.stompsBefore);
    reenter();
    for (int i = 0; i < c.stompsBefore; ++i) {
      stomp(c.enemy);
      // The flag must drop before the next stomp, or stomp() would see it still raised and return
      // before any contact.
      ASSERT_GE(runUntil([&] { return !st().sequenceFlag(c.enemy); }, 6000), 0);
    }
    // Takes away the plays recorded so far, so that the count covers the last stomp alone.
    eng.audio().takePlays();
    stomp(c.enemy);
    int n = 0;
    for (const auto& p : eng.audio().takePlays()) n += p.file == "collision1.wav" && p.channel == 13;
    EXPECT_EQ(n, c.sounds);
  }
}

// The first clear reveals location 6 and writes its guard 210 ms later; the twin writes no map key.
struct HandshakeCase {
  const char* scene;
  std::vector<std::string> around;
  bool writes;
};
// Gtest finds this by argument lookup, and PrintToStringParamName() below builds the test names
// from it, so scene names must be unique and hold only letters, digits and underscores.
void PrintTo(const HandshakeCase& c, std::ostream* os) { *os << c.scene; }

class Urb4Handshake : public Urb4Level, public ::testing::WithParamInterface<HandshakeCase> {
 protected:
  Urb4Handshake() : Urb4Level(GetParam().scene, GetParam().around) {}
  // Tells three states apart: nullopt when the key was never written, otherwise whether its value
  // equals true. Each key is read from a box of the same name.
  std::optional<bool> stored(const std::string& key) {
    auto v = eng.store().openSaveBox(key).value(key);
    if (!v) return std::nullopt;
    return eng.store().openSaveBox(key).valueEquals(key, true);
  }
};

TEST_P(Urb4Handshake, OnTheFirstClear) {
  reachGoal();
  const double clear = now();
  eng.advanceMs(200 - (now() - clear));
  EXPECT_FALSE(stored("owm6animMall").has_value()) << "not before 210 ms";
  // Now 230 ms after the clear was seen; with the check at 200 ms this brackets the write at 210.
  eng.advanceMs(30);
  if (GetParam().writes) {
    EXPECT_EQ(stored("owm6anim"), std::optional<bool>(true));
    EXPECT_EQ(stored("owm6animMall"), std::optional<bool>(false));
  } else {
    EXPECT_FALSE(stored("owm6anim").has_value());
    EXPECT_FALSE(stored("owm6animMall").has_value());
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, Urb4Handshake,
                         ::testing::Values(HandshakeCase{"urb4", {"urb4load", "urb4reload", "urb4return"}, true},
                                           HandshakeCase{"urb4Chall", {"urb4loadChal", "urb4reloadChal", "urb4returnChal"}, false}),
                         ::testing::PrintToStringParamName());

}  // namespace
