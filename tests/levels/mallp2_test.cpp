// Level 3's second part on its committed documents: the collapsing course, the zoom with its
// music switch, the run zone, the rollers, the running enemy, the first part's coin mark and
// the twin's keys.
#include <gtest/gtest.h>

#include "app/harness/game_harness.h"
#include "engine/physics/physics.h"
#include "tests/levels/level_on_its_document.h"

namespace {

using engine::physics::BodyType;
using game::LevelPhase;
using level_testing::LevelOnItsDocument;

// Added to a due time so that the frame carrying the step has run before the check.
constexpr double kFrame = 1000.0 / 60;

// Works on the second part's scenes. Its at() hides the base's function of that name, which
// returns the button positions, so the tests read those through lv().config().buttons.
class Mallp2Level : public LevelOnItsDocument {
 protected:
  // The base is initialised first and gets a copy of the name; only then is the name moved into
  // this class's own member. The base's own copy is private, so lv() here needs this one.
  explicit Mallp2Level(std::string scene = "mallp2")
      : LevelOnItsDocument(scene, {"mallp2load", "mallp2reload", "mallp2return", "mallp2loadChal", "mallp2reloadChal",
                                   "mallp2returnChal"}),
        scene_(std::move(scene)) {}
  game::LevelScene& lv() { return *dynamic_cast<game::LevelScene*>(eng.scenes().find(scene_)); }
  std::shared_ptr<engine::DocumentSprite> at(const char* tag, std::size_t p) { return lv().document()->spritesByTag(tag).at(p); }
  std::shared_ptr<engine::DocumentSprite> sheet(std::size_t p) { return lv().buttonList.list.at(p); }
  // y grows downwards, so `above` is subtracted: 108 above a sprite at y 200 puts the player at
  // 92. The velocity is cleared so that an earlier fall does not carry into the new place.
  void standOn(const std::shared_ptr<engine::DocumentSprite>& s, double above = 0) {
    ASSERT_TRUE(s);
    auto p = lv().player().lock();
    p->setPosition(s->x(), s->y() - above);
    if (auto* b = engine::physics::bodyOf(*p)) b->setLinearVelocity(0, 0);
  }
  // Back on the start floor, clear of every marker, so that the next placement's contacts
  // are not followed by the ended contacts of the one before.
  void standClear() {
    auto p = lv().player().lock();
    p->setPosition(-1200, -600);
    if (auto* b = engine::physics::bodyOf(*p)) b->setLinearVelocity(0, 0);
    eng.advanceMs(300);
  }
  void tap(const std::shared_ptr<engine::DocumentSprite>& s) {
    ASSERT_TRUE(s);
    eng.input().touch(1, engine::TouchPhase::began, s->x(), s->y());
    eng.input().touch(1, engine::TouchPhase::ended, s->x(), s->y());
  }
  // Only for sprites that have a body, as the pointer is not checked.
  BodyType bodyType(const std::shared_ptr<engine::DocumentSprite>& s) { return engine::physics::bodyOf(*s)->type(); }
  // Taking the plays empties the record whatever file and channel were asked for, so two sounds
  // from the same stretch cannot be counted by two calls in a row.
  int plays(const std::string& file, int channel) {
    int n = 0;
    for (const auto& r : eng.audio().takePlays()) n += r.file == file && r.channel == channel;
    return n;
  }
  std::string scene_;
};

// --- the collapsing course ------------------------------------------------------------------

struct MarkerCase {
  // One number picks everything that belongs to the marker: 8 means LEVELSWITCH position 18,
  // position 8 of RANDOM2T and LS2REMOVE, and the flag "rocks8".
  int marker;
  std::size_t blastTestbg;  // TESTBG position, or 0 for MORE
  // MORE position, read only when blastTestbg is 0.
  std::size_t blastMore;
  std::vector<std::size_t> debris;  // MORE2
  std::size_t pillar;               // BG3, 0 for none
  int channel;
  // Milliseconds of play after the marker is touched.
  double blastHiddenAt;
};
void PrintTo(const MarkerCase& c, std::ostream* os) { *os << "marker " << c.marker; }

class CourseMarker : public Mallp2Level, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(CourseMarker, BlowsItsFloorAwayOnceAndAPauseHoldsEveryStep) {
  const MarkerCase& c = GetParam();
  enter();
  eng.advanceMs(300);
  auto blast = c.blastTestbg ? at("TESTBG", c.blastTestbg) : at("MORE", c.blastMore);
  auto piece = at("RANDOM2T", c.marker), under = at("LS2REMOVE", c.marker);
  ASSERT_EQ(bodyType(piece), BodyType::staticBody);
  // Discards the sounds made so far, so that the counts below belong to this marker.
  eng.audio().takePlays();
  standOn(at("LEVELSWITCH", 10 + c.marker));
  eng.runFrame();
  const double t0 = eng.clock().nowMs();
  // The flag is down as soon as the marker has been touched, ahead of the blast and the fall.
  EXPECT_FALSE(lv().state().flag("rocks" + std::to_string(c.marker)));
  // Paused at once: the course's steps wait under the menu, and come after the resume as
  // late as the pause lasted.
  const bool shown = blast->visible();
  tap(sheet(lv().config().buttons.pause));
  // Longer than the whole sequence checked here, whose last step is due at 1300 ms, so steps that
  // ran on under the menu would be noticed.
  eng.advanceMs(2000);
  EXPECT_EQ(blast->visible(), shown);
  EXPECT_EQ(plays("expls.wav", c.channel), 0);
  EXPECT_EQ(bodyType(piece), BodyType::staticBody);
  const double late = eng.clock().nowMs() - t0;
  tap(sheet(lv().config().buttons.resume));
  // t0 + late is about the moment of the resume, since the pause came one frame after the touch.
  // Each due time below is counted from it, and only the time still left is advanced.
  eng.advanceMs(t0 + late + 50 + kFrame - eng.clock().nowMs());
  EXPECT_TRUE(blast->visible());
  for (std::size_t d : c.debris) EXPECT_TRUE(at("MORE2", d)->visible()) << "debris " << d;
  EXPECT_EQ(plays("expls.wav", c.channel), 1);
  eng.advanceMs(100);
  // From static to dynamic: this is what lets the floor piece and the one under it fall.
  EXPECT_EQ(bodyType(piece), BodyType::dynamicBody);
  EXPECT_EQ(bodyType(under), BodyType::dynamicBody);
  if (c.pillar) {
    EXPECT_EQ(bodyType(at("BG3", c.pillar)), BodyType::dynamicBody);
  }
  eng.advanceMs(t0 + late + c.blastHiddenAt + kFrame - eng.clock().nowMs());
  EXPECT_FALSE(blast->visible());
  eng.advanceMs(t0 + late + 1300 + kFrame - eng.clock().nowMs());
  for (std::size_t d : c.debris) EXPECT_FALSE(at("MORE2", d)->visible()) << "debris " << d;
  // Once only.
  standOn(at("LEVELSWITCH", 10 + c.marker));
  eng.advanceMs(200);
  // The earlier count emptied the record, so a second blast would show up here as 1.
  EXPECT_EQ(plays("expls.wav", c.channel), 0);
}

// The cases cover blasts under both tags and markers with and without a pillar. Marker 1 keeps its
// blast until 1050 ms, the others until 850.
INSTANTIATE_TEST_SUITE_P(Markers, CourseMarker,
                         ::testing::Values(MarkerCase{1, 1, 0, {1, 2}, 0, 16, 1050}, MarkerCase{8, 0, 4, {9}, 1, 23, 850},
                                           MarkerCase{9, 0, 5, {10}, 0, 24, 850}, MarkerCase{20, 0, 16, {21}, 5, 17, 850},
                                           MarkerCase{38, 0, 34, {39}, 13, 17, 850}, MarkerCase{40, 0, 36, {41}, 0, 19, 850}));

class Mallp2 : public Mallp2Level {};

// A pause gives back what it held and nothing else: the walk marker one stopped stays stopped.
TEST_F(Mallp2, MarkerOneFreezesEnemyOneAndAPauseDoesNotSetItWalking) {
  enter();
  eng.advanceMs(300);
  auto e = lv().enemy(1).lock();
  // The enemy has to be walking first, or the checks for a stopped path would prove nothing.
  ASSERT_TRUE(e->pathRunning());
  standOn(at("LEVELSWITCH", 11));
  eng.advanceMs(200);
  EXPECT_FALSE(e->pathRunning());
  tap(sheet(lv().config().buttons.pause));
  eng.advanceMs(100);
  tap(sheet(lv().config().buttons.resume));
  eng.advanceMs(100);
  // A resume that restarted every path, and not just those the pause had stopped, would fail here.
  EXPECT_FALSE(e->pathRunning());
}

// --- zoom and music ------------------------------------------------------------------------

TEST_F(Mallp2, TheZoomOutSwitchesTheStreamsWithOneStingAndTheViewStaysZoomed) {
  auto& audio = eng.audio();
  enter();
  eng.advanceMs(300);
  // Both streams are told apart by volume alone: channel 1 is heard at 0.5 while channel 2 is
  // silent.
  EXPECT_DOUBLE_EQ(audio.volume(1), 0.5);
  EXPECT_DOUBLE_EQ(audio.volume(2), 0);
  // A zoom-in before any zoom-out keeps the music as it is.
  standOn(at("SPAWN", 9));
  eng.advanceMs(100);
  EXPECT_DOUBLE_EQ(audio.volume(1), 0.5);
  standClear();
  // From here on the record holds only what the zoom-out plays.
  audio.takePlays();
  standOn(at("SPAWN", 8));
  // Time enough for the view to have reached its scale of 0.9, which is checked below.
  eng.advanceMs(600);
  EXPECT_TRUE(lv().state().flag("scale"));
  EXPECT_DOUBLE_EQ(audio.volume(1), 0);
  EXPECT_DOUBLE_EQ(audio.volume(2), 0.2);
  EXPECT_EQ(plays("mallp21t2.mp3", 7), 1);
  EXPECT_NEAR(lv().sceneView()->xScale(), 0.9, 1e-6);
  standClear();
  standOn(at("SPAWN", 9));
  eng.advanceMs(100);
  EXPECT_DOUBLE_EQ(audio.volume(1), 0.5);
  EXPECT_DOUBLE_EQ(audio.volume(2), 0);
  EXPECT_NEAR(lv().sceneView()->xScale(), 0.9, 1e-6) << "the zoom-in markers only switch the music";
  standClear();
  standOn(at("SPAWN", 8));
  eng.advanceMs(100);
  // The second zoom-out still switches the volumes, but the short sound must stay away.
  EXPECT_EQ(plays("mallp21t2.mp3", 7), 0) << "one sting per entry";
  EXPECT_DOUBLE_EQ(audio.volume(2), 0.2);
  // The restart sets the first stream back to full before the next entry starts it at 0.5.
  tap(sheet(lv().config().buttons.pause));
  eng.advanceMs(100);
  tap(sheet(lv().config().buttons.restart));
  // No frame runs between the tap and these checks, so the volumes have to change with the tap
  // itself and not with the later change of scene.
  EXPECT_DOUBLE_EQ(audio.volume(1), 1);
  EXPECT_DOUBLE_EQ(audio.volume(2), 0);
}

// --- the run zone ------------------------------------------------------------------------

TEST_F(Mallp2, OnTheCollapsingFloorTheJumpIsRefusedUntilANotrunnerMarker) {
  enter();
  eng.advanceMs(300);
  auto p = lv().player().lock();
  // From the ground: the markers reach well over the floor, so the player first falls to it.
  auto jumpOnce = [&] {
    // Waits up to 180 frames, three seconds, for ground under the player. Otherwise a jump refused
    // in mid-air would look like one refused by the zone.
    for (int i = 0; i < 180 && lv().crate.canJump == 0; ++i) eng.runFrame();
    const double y = p->y();
    tap(sheet(lv().config().buttons.jump));
    eng.advanceMs(250);
    // Smaller y is higher: from y 400 the player must be above 370 after 250 ms to count as having
    // jumped.
    const bool jumped = p->y() < y - 30;
    // Lets the player come down again before the test goes on.
    eng.advanceMs(1200);
    return jumped;
  };
  standOn(at("BG3", 14), 0);  // the "runner" marker before run A
  eng.advanceMs(600);
  EXPECT_TRUE(lv().inRunZone());
  EXPECT_FALSE(jumpOnce());
  // Away from the marker its contact has ended, so the zone that remains is remembered state and
  // not a touch still going on.
  standClear();
  EXPECT_TRUE(lv().inRunZone()) << "leaving a runner marker keeps the zone";
  standOn(at("BG3", 15), 0);  // the "notrunner" marker after run A
  eng.advanceMs(600);
  EXPECT_FALSE(lv().inRunZone());
  EXPECT_TRUE(jumpOnce());
}

// --- rollers and the running enemy -----------------------------------------------------------

TEST_F(Mallp2, ARollerHurtsAtTwoLivesWithoutTheEnemyWindowAndDefeatsAtOne) {
  enter();
  eng.advanceMs(300);
  auto roller = at("ABALL", 1);
  standOn(roller);
  eng.runFrames(3);
  EXPECT_EQ(lv().state().clife, 1);
  // A roller's hurt lowers the life count and sets the hurt phase without raising the flag that
  // belongs to enemy contacts.
  EXPECT_FALSE(lv().state().enemycoll);
  EXPECT_EQ(lv().phase(), LevelPhase::phaseHurt);
  // Outlasts the safe time after the first hurt; a touch within it would not count.
  eng.advanceMs(2400);
  standOn(roller);
  for (int i = 0; i < 60 && lv().state().alive; ++i) eng.runFrame();
  EXPECT_FALSE(lv().state().alive);
}

TEST_F(Mallp2, TheRunningEnemyRuns7050MsOfPlayAndThenStandsIdle) {
  enter();
  eng.advanceMs(300);
  auto e = lv().enemy(2).lock();
  standOn(at("LEVELSWITCH", 10));
  eng.runFrame();
  const double t0 = eng.clock().nowMs();
  // 2 stands for the run in progress and 3, further down, for its end.
  EXPECT_EQ(lv().state().value("aballstart"), 2);
  EXPECT_TRUE(e->pathRunning());
  // Away from the run, then a second of pause three seconds in.
  standClear();
  eng.advanceMs(3000);
  tap(sheet(lv().config().buttons.pause));
  eng.advanceMs(1000);
  EXPECT_FALSE(e->pathRunning());
  tap(sheet(lv().config().buttons.resume));
  // The end is due 7050 ms of play plus 1000 ms of pause after t0, at 8050. This stops three
  // frames earlier, at about 8000, and the six frames below reach about 8100, so the end is pinned
  // to 50 ms either side.
  eng.advanceMs(t0 + 7050 + 1000 - 3 * kFrame - eng.clock().nowMs());
  EXPECT_EQ(lv().state().value("aballstart"), 2);
  eng.advanceMs(6 * kFrame);
  EXPECT_EQ(lv().state().value("aballstart"), 3);
  EXPECT_EQ(bodyType(e), BodyType::staticBody);
  // A negative x scale means the sprite is mirrored.
  EXPECT_LT(e->xScale(), 0);
}

TEST_F(Mallp2, AStompedRunningEnemyIsLeftToItsDefeat) {
  enter();
  eng.advanceMs(300);
  auto e = lv().enemy(2).lock();
  standOn(at("LEVELSWITCH", 10));
  eng.advanceMs(500);
  // Starts the player over the enemy's head, so that the contact is a stomp and not a hurt.
  standOn(e, 108);
  for (int i = 0; i < 60 && e->fields().flag("active"); ++i) eng.runFrame();
  ASSERT_FALSE(e->fields().flag("active"));
  // With the 500 ms before the stomp this goes past 7050 ms, when the run would have ended. The
  // value staying at 2 shows that the end step no longer applied to a defeated enemy.
  eng.advanceMs(7000);
  EXPECT_EQ(lv().state().value("aballstart"), 2);
  EXPECT_FALSE(lv().enemy(2).lock()) << "removed at the end of its defeat";
}

// --- keys ----------------------------------------------------------------------------------


class CoinMark : public Mallp2Level, public ::testing::WithParamInterface<bool> {};

TEST_P(CoinMark, TheFirstMarkShowsTheFirstPartsCoin) {
  // Stored before the level is entered, as if the coin had been taken in the first part, which
  // writes this same key at the pickup.
  if (GetParam()) eng.store().openSaveBox("lv3s1").commitValue("lv3s1", true);
  enter();
  eng.advanceMs(300);
  standOn(at("SPAWN", 7));
  for (int i = 0; i < 60 && lv().phase() != LevelPhase::phaseCleared; ++i) eng.runFrame();
  ASSERT_EQ(lv().phase(), LevelPhase::phaseCleared);
  // Mark 21 follows the stored key alone. Mark 22 stays hidden in both cases, because no coin is
  // taken in this part.
  EXPECT_EQ(sheet(21)->visible(), GetParam());
  EXPECT_FALSE(sheet(22)->visible());
  eng.advanceMs(500);
  // Written by the clear in the normal variant; the twin's test below expects a store without it.
  EXPECT_TRUE(eng.store().openSaveBox("owm4anim").valueEquals("owm4anim", true));
}

INSTANTIATE_TEST_SUITE_P(FirstCoin, CoinMark, ::testing::Bool());

class Mallp2Chal : public Mallp2Level {
 protected:
  Mallp2Chal() : Mallp2Level("mallp2Chal") {}
};

TEST_F(Mallp2Chal, WritesOnlyTheGoldCoinsItTakes) {
  enter();
  eng.advanceMs(300);
  EXPECT_EQ(lv().state().clife, 1);
  standOn(lv().collectList.at(3));
  eng.advanceMs(300);
  standOn(at("SPAWN", 7));
  for (int i = 0; i < 60 && lv().phase() != LevelPhase::phaseCleared; ++i) eng.runFrame();
  ASSERT_EQ(lv().phase(), LevelPhase::phaseCleared);
  eng.advanceMs(500);
  const auto saved = eng.store().storedValues();
  // Exactly one key, so the clear itself wrote nothing. It is an ASSERT because front() on an
  // empty list would be undefined.
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved.front().key, "lv3g2");
  EXPECT_TRUE(sheet(22)->visible());
}

}  // namespace

// --- a restart gives the music back as the level began -------------------------------------------

namespace {

struct MusicCase {
  const char* scene;
  const char* loadScene;
  double before;  // channel 1 as the first part leaves it
  double music;   // channel 1 in the level, on its first entry and after a restart
};
// Only the scene name, since this text also becomes the test's name, where GoogleTest accepts just
// letters, digits and underscores.
void PrintTo(const MusicCase& c, std::ostream* os) { *os << c.scene; }

// Runs on the game harness and goes in through the load scene, because the volume depends on what
// was set before the level and the empty transits of the other fixture would not lead into it.
class Mallp2Music : public ::testing::TestWithParam<MusicCase> {};

TEST_P(Mallp2Music, ARestartPlaysTheMusicAtTheVolumeTheLevelBeganWith) {
  const MusicCase& c = GetParam();
  game::GameHarness h;
  // Set before the load scene is entered, as the volume the player arrives with.
  h.engine().audio().setVolume(1, c.before);
  h.enterScene(c.loadScene);
  ASSERT_TRUE(h.waitForScene(c.scene, 5000));
  EXPECT_DOUBLE_EQ(h.engine().audio().volume(1), c.music);
  auto* lv = dynamic_cast<game::LevelScene*>(h.engine().scenes().find(c.scene));
  ASSERT_TRUE(lv);
  const auto& buttons = lv->config().buttons;
  h.tap(*h.centreOf("BUTTON", buttons.pause));
  h.tap(*h.centreOf("BUTTON", buttons.restart));
  // Gets past the restart's delay first. Until then the level being left is still the current
  // scene and could pass for the new one in the wait below.
  h.advanceMs(2500);
  ASSERT_TRUE(h.waitForScene(c.scene, 5000));
  EXPECT_DOUBLE_EQ(h.engine().audio().volume(1), c.music);
}

// The normal level brings the volume from 1 down to 0.5, while the twin keeps the 0.35 it was
// given. A restart that left channel 1 at full volume would therefore show in the twin.
INSTANTIATE_TEST_SUITE_P(BothScenes, Mallp2Music,
                         ::testing::Values(MusicCase{"mallp2", "mallp2load", 1, 0.5},
                                           MusicCase{"mallp2Chal", "mallp2loadChal", 0.35, 0.35}),
                         ::testing::PrintToStringParamName());

}  // namespace
