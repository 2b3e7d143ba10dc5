// Level 21 on its committed documents: the two-piece floors' stages, the two wind zones on
// one flag and one loop that every on marker starts afresh, slides both ways, the facing kept by a right release, the enemies'
// balls at this level's heights and the one-stomp defeats, both fall-out zones, the first
// clear's key for location 22 and the twin's gold coins and one life.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "runtime/save_keys.h"
#include "tests/levels/level_on_its_document.h"

namespace {

using engine::physics::BodyType;
using engine::physics::ContactPhase;
using game::LevelPhase;
using level_testing::LevelOnItsDocument;

constexpr double kFrame = 1000.0 / 60;

// The scene name is a parameter so that the twin's fixture can run the same helpers on its own
// document; the list of further scenes covers both modes.
class Spc5Level : public LevelOnItsDocument {
 protected:
  explicit Spc5Level(std::string scene = "levelJump6spc5")
      : LevelOnItsDocument(std::move(scene), {"spc5load", "spc5reload", "levelJump6spc5Return", "spc5loadChal",
                                              "spc5reloadChal", "levelJump6spc5ChalReturn"}) {}

  // The player put on a sprite, as far as real contacts go, then back at the start.
  void touch(const char* tag, std::size_t k, double ms = 100) {
    // The first wait must be long enough for a physics step to find the overlap; the 50 ms at the
    // start then let the ended contacts arrive before the caller looks at the state.
    auto s = sprite(tag, k);
    putPlayer(s->x(), s->y());
    eng.advanceMs(ms);
    park();
    eng.advanceMs(50);
  }
  void park() { putPlayer(-75, 272); }
  BodyType type(const char* tag, std::size_t k) { return engine::physics::bodyOf(*sprite(tag, k))->type(); }
  // True just for a key that holds true, while written() below is true for a key with any value. A
  // key saved as false gives stored() false and written() true, which tells it from a missing key.
  bool stored(const std::string& key) { return eng.store().openSaveBox(key).valueEquals(key, true); }
  bool written(const std::string& key) { return eng.store().openSaveBox(key).value(key).has_value(); }
  // Each call sends one phase and runs a frame so that the level handles it. A began needs a later
  // ended with the same id, or the touch stays down into the next steps.
  void press(std::size_t button, int id, engine::TouchPhase phase) {
    auto s = sheet(button);
    eng.input().touch(id, phase, s->x(), s->y());
    eng.runFrame();
  }
};

class Spc5Twin : public Spc5Level {
 protected:
  Spc5Twin() : Spc5Level("levelJump6spc5Chal") {}
};

// --- the two-piece floors -----------------------------------------------------------------------

struct FloorCase {
  // Counted from 1, with three CAR sprites to a floor: 3 * unit is the support and the two before
  // it are the pieces. Unit 2 is pieces 4 and 5 on support 6.
  int unit;
  double at;  // ms after the foot's contact
  bool supportSensor;
  BodyType pieces;
  bool piecesSensors;
};
void PrintTo(const FloorCase& c, std::ostream* os) { *os << "unit " << c.unit << " at " << c.at; }

class Spc5Floor : public Spc5Level, public ::testing::WithParamInterface<FloorCase> {
 protected:
  void expectStage(const FloorCase& c) {
    const std::size_t k = 3 * static_cast<std::size_t>(c.unit);
    EXPECT_EQ(sensor(sprite("CAR", k)), c.supportSensor) << "support";
    for (std::size_t p : {k - 2, k - 1}) {
      EXPECT_EQ(type("CAR", p), c.pieces) << "piece " << p;
      EXPECT_EQ(sensor(sprite("CAR", p)), c.piecesSensors) << "piece " << p;
    }
  }
};

// The stages count play time: a second behind the pause menu, taken at the foot's contact,
// changes nothing and moves every stage a second on.
TEST_P(Spc5Floor, AFootOnAPieceRunsTheStagesInPlayTimeThroughAPause) {
  const FloorCase& c = GetParam();
  play();
  park();
  const std::size_t piece = 3 * static_cast<std::size_t>(c.unit) - 2;
  const bool support = sensor(sprite("CAR", piece + 2));
  contact(sprite("CAR", piece), 1, 1);
  eng.advanceMs(1300);
  EXPECT_EQ(sensor(sprite("CAR", piece + 2)), support) << "the player's body does nothing";
  EXPECT_EQ(type("CAR", piece), BodyType::staticBody);

  // Odd units are stepped on at their second piece and even ones at their first, so both pieces
  // are tried as the trigger: unit 1 uses CAR 2 and unit 2 uses CAR 4.
  contact(sprite("CAR", piece + (c.unit % 2)), 2, 1);
  // The state right at the contact: support solid, pieces still fixed. It must hold after a second
  // of pause, though 1000 ms of play would already have made the pieces dynamic.
  const FloorCase atOnce{c.unit, 0, false, BodyType::staticBody, false};
  tap(at().pause);
  eng.advanceMs(1000);
  expectStage(atOnce);
  tap(at().resume);
  eng.advanceMs(c.at);
  expectStage(c);
}

// The cases bracket each change: the pieces are still static at 800 and dynamic at 900, the
// support lets go between 900 and 1000, and the pieces become sensors after 1000 and by 1200.
INSTANTIATE_TEST_SUITE_P(
    Stages, Spc5Floor,
    ::testing::Values(FloorCase{1, 0, false, BodyType::staticBody, false}, FloorCase{1, 900, false, BodyType::dynamicBody, false},
                      FloorCase{1, 1000, true, BodyType::dynamicBody, false}, FloorCase{1, 1200, true, BodyType::dynamicBody, true},
                      FloorCase{2, 800, false, BodyType::staticBody, false}, FloorCase{2, 1200, true, BodyType::dynamicBody, true},
                      FloorCase{3, 900, false, BodyType::dynamicBody, false}, FloorCase{3, 1200, true, BodyType::dynamicBody, true}));

TEST_F(Spc5Level, AnEndedContactMakesTheSupportSolidAgainFor950Ms) {
  play();
  park();
  // Unit 2 is entered by piece 4 and left by piece 5, which shows that an end on the other piece
  // still reaches the shared support 6.
  contact(sprite("CAR", 4), 2, 1);
  eng.advanceMs(1000);
  ASSERT_TRUE(sensor(sprite("CAR", 6)));
  contact(sprite("CAR", 5), 2, 1, ContactPhase::ended);
  EXPECT_FALSE(sensor(sprite("CAR", 6))) << "solid again, the floor fallen or not";
  // 900 ms is inside the 950 and 1000 is past it, so the pair fixes the new wait without hanging
  // on one frame.
  eng.advanceMs(900);
  EXPECT_FALSE(sensor(sprite("CAR", 6)));
  eng.advanceMs(100);
  EXPECT_TRUE(sensor(sprite("CAR", 6)));
}

// --- the wind -----------------------------------------------------------------------------------

struct WindCase {
  std::vector<std::size_t> markers;  // NORMAL positions touched in turn
  bool winds;
  engine::ChannelStatus channel3;
  double overlay1, overlay2;
};
void PrintTo(const WindCase& c, std::ostream* os) {
  for (std::size_t m : c.markers) *os << m << " ";
}

class Spc5Wind : public Spc5Level, public ::testing::WithParamInterface<WindCase> {};

TEST_P(Spc5Wind, TheLastMarkerOfEitherZoneSetsTheFlagAndTheLoopEachOverlayOnlyItsOwn) {
  const WindCase& c = GetParam();
  play();
  park();
  for (std::size_t m : c.markers) touch("NORMAL", m);
  eng.advanceMs(500);
  EXPECT_EQ(st().flag("winds"), c.winds);
  EXPECT_EQ(eng.audio().state(3).status, c.channel3);
  EXPECT_EQ(eng.audio().state(3).file, "windslide.mp3");
  EXPECT_TRUE(eng.audio().state(3).loops.isEndless());
  EXPECT_DOUBLE_EQ(sprite("LEVELSWITCH", 1)->alpha(), c.overlay1);
  EXPECT_DOUBLE_EQ(sprite("LEVELSWITCH", 2)->alpha(), c.overlay2);
  // A loop that was playing must stop here and come back with the resume, and one already paused
  // by an off marker must stay paused through both.
  lv().pauseTreatment(game::PauseKind::menu);
  EXPECT_NE(eng.audio().state(3).status, engine::ChannelStatus::playing);
  lv().resumeLevel();
  EXPECT_EQ(eng.audio().state(3).status, c.channel3) << "the loop goes on only while the wind is on";
}

using CS = engine::ChannelStatus;
// Markers 1 and 2 switch overlay 1 on and off; 3, 5 and 7 light overlay 2, and 4 and 8 clear it.
// In {1, 3, 4} the 4 ends the shared wind and clears overlay 2, but overlay 1 stays at 0.5.
INSTANTIATE_TEST_SUITE_P(Sequences, Spc5Wind,
                         ::testing::Values(WindCase{{1}, true, CS::playing, 0.5, 0}, WindCase{{7}, true, CS::playing, 0, 0.5},
                                           WindCase{{1, 3}, true, CS::playing, 0.5, 0.5},
                                           WindCase{{1, 3, 4}, false, CS::paused, 0.5, 0},
                                           WindCase{{1, 5, 2}, false, CS::paused, 0, 0.5},
                                           WindCase{{5, 8, 1}, true, CS::playing, 0.5, 0}));

// An on marker plays the wind from its start on every contact event, the loop paused by an
// off marker or still playing; only the resume continues a paused loop where it stopped.
TEST_F(Spc5Level, EveryOnMarkerStartsTheWindAfreshAndTheResumeContinuesIt) {
  // The order covers the ways a loop can begin: 1 from silence, 3 and 7 after an off marker paused
  // it, and 5 while the loop from 3 is still playing.
  const struct {
    std::size_t marker;  // NORMAL position, touched: began and ended events of both elements
    bool on;
  } steps[] = {{1, true}, {2, false}, {3, true}, {5, true}, {4, false}, {7, true}};
  play();
  park();
  for (const auto& step : steps) {
    SCOPED_TRACE("NORMAL " + std::to_string(step.marker));
    eng.audio().takePlays();
    touch("NORMAL", step.marker);
    int loops = 0;
    for (const auto& p : eng.audio().takePlays())
      loops += p.file == "windslide.mp3" && p.channel == 3 && p.loops.isEndless();
    // Checked as more than none and not as an exact number, because one touch can raise several
    // contact events and each of them starts the loop again.
    EXPECT_EQ(loops > 0, step.on) << loops << " plays";
    EXPECT_EQ(eng.audio().state(3).status, step.on ? engine::ChannelStatus::playing : engine::ChannelStatus::paused);
  }
  tap(at().pause);
  EXPECT_EQ(eng.audio().state(3).status, engine::ChannelStatus::paused);
  tap(at().resume);
  EXPECT_EQ(eng.audio().state(3).status, engine::ChannelStatus::playing);
  // The last round above drained the log, so a windslide play counted here could come only from
  // the pause or the resume.
  EXPECT_EQ(played("windslide.mp3"), 0) << "the resume goes on with the loop";
}

// --- the slides ---------------------------------------------------------------------------------

struct SlideCase {
  std::size_t marker;  // SLIDET position
  double vx, facing;
};
void PrintTo(const SlideCase& c, std::ostream* os) { *os << "SLIDET " << c.marker; }
class Spc5Slide : public Spc5Level, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(Spc5Slide, EachMarkerSlidesItsWayLockedUntilASlideEnd) {
  const SlideCase& c = GetParam();
  play();
  auto marker = sprite("SLIDET", c.marker);
  // Dropped from 70 above the marker, so the slide starts from a real contact and not from a fired
  // one.
  putPlayer(marker->x(), marker->y() - 70);
  // runUntil gives the clock time at which the condition held, or a negative number when the limit
  // passes, hence the checks against 0.
  ASSERT_GE(runUntil([&] { return st().slidecoll; }, 1000), 0);
  EXPECT_TRUE(st().crateslide);
  const auto v = engine::physics::bodyOf(*player())->linearVelocity();
  EXPECT_NEAR(v.x, c.vx, 1);
  EXPECT_NEAR(v.y, 300, 1);
  EXPECT_DOUBLE_EQ(player()->xScale(), c.facing);
  EXPECT_EQ(player()->animationName(), "hslide");
  // The button against the slide is pressed, since the one along it could not show that presses
  // are ignored: a slide left gets right.
  press(c.vx < 0 ? at().right : at().left, 2, engine::TouchPhase::began);
  EXPECT_DOUBLE_EQ(player()->xScale(), c.facing) << "a press is ignored";
  press(c.vx < 0 ? at().right : at().left, 2, engine::TouchPhase::ended);
  // crateslide stands for the one push left and slidecoll for the lock on the directions, so the
  // jump clears the first and leaves the second.
  tap(at().jump);
  EXPECT_FALSE(st().crateslide) << "the one extra push spent";
  EXPECT_TRUE(st().slidecoll);
  ASSERT_GE(runUntil([&] { return !st().slidecoll; }, 8000), 0) << "down to the slide end at the foot";
  EXPECT_EQ(c.vx < 0, player()->x() < marker->x());
}

INSTANTIATE_TEST_SUITE_P(BothWays, Spc5Slide,
                         ::testing::Values(SlideCase{1, -300, -1}, SlideCase{2, 300, 1}, SlideCase{3, 300, 1},
                                           SlideCase{4, 300, 1}));

class Spc5SlideEnd : public Spc5Level, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(Spc5SlideEnd, TheFallOutAndTheGoalEndASlide) {
  play();
  contact(sprite("SLIDET", 1), 1, 1);
  ASSERT_TRUE(st().slidecoll);
  contact(sprite("MORE2", GetParam()), 1, 1);
  EXPECT_FALSE(st().slidecoll);
  EXPECT_FALSE(st().crateslide);
}

INSTANTIATE_TEST_SUITE_P(OutAndGoal, Spc5SlideEnd, ::testing::Values(1, 3));

// Right let go while the player faces left (the level turned it) idles it facing left; with
// left still held it walks on left.
TEST_F(Spc5Level, ARightReleaseToIdleKeepsTheFacing) {
  play();
  ASSERT_GE(runUntil([&] { return lv().crate.canJump == 1; }, 2000), 0);
  press(at().right, 1, engine::TouchPhase::began);
  // The turn comes while right is still held, so the facing no longer agrees with the pressed
  // button when it is let go.
  lv().face(-1);
  press(at().right, 1, engine::TouchPhase::ended);
  EXPECT_EQ(player()->animationName(), "hahmoidle");
  EXPECT_DOUBLE_EQ(player()->xScale(), -1);
  press(at().right, 1, engine::TouchPhase::began);
  // Left goes down before right comes up, so the release finds another direction still held and
  // must hand over to it, with move at -1.
  press(at().left, 2, engine::TouchPhase::began);
  press(at().right, 1, engine::TouchPhase::ended);
  EXPECT_EQ(player()->animationName(), "hrun");
  EXPECT_DOUBLE_EQ(player()->xScale(), -1);
  EXPECT_EQ(lv().crate.move, -1);
  press(at().left, 2, engine::TouchPhase::ended);
}

// --- the enemies --------------------------------------------------------------------------------

TEST_F(Spc5Level, EachTwoStompEnemyShowsItsBallAtThisLevelsHeight) {
  // Slot 0 is a filler so that the index is the enemy's number. Ball 1 waits hidden at -1490 and
  // is shown at -1178.
  const double show[7] = {0, -1178, 179, -1202, -926, -1780, -1393};
  const double parked[7] = {0, -1490, 550, -1500, 1140, -2451, -455};
  play();
  for (int k = 1; k <= 6; ++k) {
    auto ball = lv().ball(k).lock();
    ASSERT_TRUE(ball);
    EXPECT_DOUBLE_EQ(ball->y(), parked[k]) << "ball " << k;
    EXPECT_FALSE(ball->visible());
    const double stomped = stomp(k);
    ASSERT_GE(stomped, 0) << "enemy " << k;
    park();
    // Advances to 1300 ms after the stomp itself; subtracting the current time takes out the
    // frames already spent since then.
    eng.advanceMs(stomped + 1300 - eng.clock().nowMs());
    EXPECT_TRUE(ball->visible()) << "ball " << k;
    EXPECT_DOUBLE_EQ(ball->y(), show[k]) << "ball " << k;
  }
}

TEST_F(Spc5Level, AOneStompEnemyShowsItsDefeatAtTheStompAndGoesAt2250MsHeldByAPause) {
  play();
  for (int k = 7; k <= 10; ++k) {
    auto e = lv().enemy(k).lock();
    // Called for its side effect: it takes earlier plays out of the log, so the count after the
    // stomp starts from none.
    played("enemydestroyed.wav");
    const double stomped = stomp(k);
    ASSERT_GE(stomped, 0) << "enemy " << k;
    park();
    EXPECT_EQ(e->animationName(), "enemy1defeat") << "enemy " << k;
    EXPECT_EQ(played("enemydestroyed.wav", 10), 1) << "enemy " << k;
    // The pause comes 1000 ms into the 2250. Its 3000 ms would outlast the remainder if they
    // counted; after the resume 1250 ms are left, with two frames of slack.
    eng.advanceMs(stomped + 1000 - eng.clock().nowMs());
    lv().pauseTreatment(game::PauseKind::menu);
    eng.advanceMs(3000);
    EXPECT_TRUE(lv().enemy(k).lock()) << "enemy " << k << " held by the pause";
    lv().resumeLevel();
    EXPECT_GE(runUntil([&] { return !lv().enemy(k).lock(); }, 1250 + 2 * kFrame), 0) << "enemy " << k;
  }
}

// --- the fall-out zones and the clear -------------------------------------------------------------

class Spc5FallOut : public Spc5Level, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(Spc5FallOut, EitherOutFailsTheLevel) {
  play();
  contact(sprite("MORE2", GetParam()), 1, 1);
  EXPECT_FALSE(st().playEnabled);
  ASSERT_GE(runUntil([&] { return lv().phase() == LevelPhase::phaseFailed; }, 2500), 0);
  EXPECT_FALSE(sheet(at().resume)->visible());
}

INSTANTIATE_TEST_SUITE_P(Zones, Spc5FallOut, ::testing::Values(1, 2));

// The camera starts from (0, 0): its first frame moves the parallax by the view's whole place,
// and every later one by the change.
TEST_F(Spc5Level, TheParallaxFollowsTheViewFromTheFirstFrame) {
  play();
  ASSERT_TRUE(lv().parallax);
  auto* view = lv().sceneView();
  // With the view at 0 an untouched parallax would match it and the checks below would prove
  // nothing.
  ASSERT_NE(view->x(), 0);
  EXPECT_DOUBLE_EQ(lv().parallax->x(), view->x());
  EXPECT_DOUBLE_EQ(lv().parallax->y(), view->y());
  putPlayer(3000, 200);
  eng.advanceMs(100);
  EXPECT_DOUBLE_EQ(lv().parallax->x(), view->x());
  EXPECT_DOUBLE_EQ(lv().parallax->y(), view->y());
}

TEST_F(Spc5Level, TheZoomMarkersKeepTheViewAtScale1) {
  play();
  touch("MORE2", 4);
  touch("MORE2", 5);
  eng.advanceMs(1500);
  EXPECT_DOUBLE_EQ(lv().sceneView()->xScale(), 1);
  EXPECT_DOUBLE_EQ(lv().sceneView()->yScale(), 1);
}

class Spc5Clear : public Spc5Level {
 protected:
  // Returns the clock time of the clear, from which the first-clear test counts its delays, or a
  // negative number if the goal does not bring the clear within a second.
  double clear() {
    auto goal = sprite("MORE2", 3);
    putPlayer(goal->x(), goal->y());
    return runUntil([&] { return lv().phase() == LevelPhase::phaseCleared; }, 1000);
  }
};

TEST_F(Spc5Clear, TheFirstClearRevealsTheMapsLocation22AndClosesItsGuard222MsLater) {
  play();
  const double cleared = clear();
  ASSERT_GE(cleared, 0);
  EXPECT_TRUE(stored(game::revealKey(22))) << "the key the map reads";
  EXPECT_FALSE(written("owm22animMall"));
  // The two looks stand at 210 and 240 ms after the clear, on either side of 222.
  eng.advanceMs(cleared + 210 - eng.clock().nowMs());
  EXPECT_FALSE(written("owm22animMall")) << "not before 222 ms";
  eng.advanceMs(30);
  EXPECT_TRUE(written("owm22animMall"));
  EXPECT_FALSE(stored("owm22animMall"));
}

TEST_F(Spc5Clear, ALaterClearWritesNoMapKey) {
  // A guard already saved as false stands for an earlier clear; the wait lets the save go through
  // before the level starts.
  eng.store().openSaveBox("owm22animMall").commitValue("owm22animMall", false);
  eng.advanceMs(100);
  play();
  ASSERT_GE(clear(), 0);
  eng.advanceMs(500);
  EXPECT_FALSE(written("owm22anim"));
}

// --- the twin -------------------------------------------------------------------------------------

TEST_F(Spc5Twin, ItsGoldCoinsAndClearWriteOnlyTheirKeysAndItsFirstHitDefeats) {
  play();
  park();
  EXPECT_EQ(st().clife, 1);
  EXPECT_FALSE(sheet(at().heart2)->visible());
  for (std::size_t k = 1; k <= 2; ++k) EXPECT_FALSE(lv().collectList.at(k)->visible()) << "heart " << k;
  // Each coin, COLLECT 3 to 5, is touched twice; six touches must still give three sounds, so a
  // taken coin cannot be taken again.
  for (std::size_t k = 1; k <= 3; ++k)
    for (int round = 0; round < 2; ++round) touch("COLLECT", 2 + k);
  EXPECT_EQ(played("coins2.wav", 6), 3);
  for (const char* k : {"lv21g1", "lv21g2", "lv21g3"}) EXPECT_TRUE(stored(k)) << k;
  for (const char* k : {"lv21s1", "lv21s2", "lv21s3"}) EXPECT_FALSE(written(k)) << k;
  auto goal = sprite("MORE2", 3);
  putPlayer(goal->x(), goal->y());
  ASSERT_GE(runUntil([&] { return lv().phase() == LevelPhase::phaseCleared; }, 1000), 0);
  eng.advanceMs(500);
  EXPECT_FALSE(written("owm22anim"));
  EXPECT_FALSE(written("owm22animMall"));
}

TEST_F(Spc5Twin, TheFirstEnemyHitDefeats) {
  play();
  park();
  contact(sprite("ENEMY", 7), 1, 1);
  eng.advanceMs(100);
  EXPECT_EQ(st().clife, 0);
  ASSERT_GE(runUntil([&] { return lv().phase() == LevelPhase::phaseFailed; }, 2500), 0);
}

}  // namespace
