/*
 * Enters a level through the fixture's engine and checks what entry leaves behind: sprite roles,
 * drawing order, bodies, hidden coins, the pause overlay, channel volumes, and the places of
 * buttons and camera on different screen shapes. A test first sets whatever entry depends on, such
 * as stored keys, sprite counts or the screen's size, because the level reads these while it is
 * being set up. It then enters, places the player or taps a button, advances the engine's clock
 * and reads the state. The waits are chosen against the 1000 ms fade and the delays of the failed
 * and leaving phases.
 */
#include <gtest/gtest.h>

#include "runtime/save_keys.h"
#include "tests/runtime/level_fixture.h"
#include "tests/support/safe_places.h"

namespace {

using level_testing::LevelTest;
using namespace level_testing;

TEST_F(LevelTest, BuildWritesRolesAndKeepsTheHudInTheDocumentLayer) {
  enter();
  auto& lv = level();
  EXPECT_EQ(lv.phase(), game::LevelPhase::phasePlaying);
  EXPECT_TRUE(lv.missingRequirements().empty()) << lv.missingRequirements();
  auto* doc = lv.document();
  ASSERT_NE(doc, nullptr);
  // Sprite lists count from 1, so at(1) is the first sprite of a tag.
  auto first = [&](const char* tag) { return doc->spritesByTag(tag).at(1); };
  EXPECT_EQ(first("JUMPLTF")->fields().str("myName"), "jumpltf");
  EXPECT_EQ(first("JUMPLTF")->fields().str("collType"), "passthru");
  EXPECT_EQ(first("SOLID")->fields().str("myName"), "solid");
  EXPECT_EQ(doc->spritesByTag("MORE2").at(1)->fields().str("myName"), "out");
  EXPECT_EQ(doc->spritesByTag("MORE2").at(2)->fields().str("myName"), "goal");
  EXPECT_EQ(doc->spritesByTag("MORE2").at(2)->fields().str("collType"), "passthru");
  EXPECT_EQ(first("SLIDET")->fields().str("myName"), "asdf");
  EXPECT_EQ(enemy(7)->fields().str("myName"), "enemy7");
  EXPECT_EQ(enemy(5)->fields().num("lives"), 1);
  EXPECT_EQ(enemy(6)->fields().num("lives"), 0);
  EXPECT_EQ(ball(2)->fields().str("myName"), "aball2");
  EXPECT_EQ(collect(1)->fields().str("myName"), "cheart");
  // The heart is collect(1), so coin k sits at k + 1: silver coin 3 is collect(4).
  EXPECT_EQ(collect(4)->fields().str("myName"), "dt2silver3");

  // Drawing order: SPAWN at the bottom, the player above the enemies, EFFECT on top.
  auto* view = lv.sceneView();
  // A lower index is drawn earlier, so a greater one below means nearer the front.
  auto index = [&](const std::shared_ptr<engine::DocumentSprite>& s) { return view->indexOf(s.get()); };
  EXPECT_EQ(index(lv.spawnList.at(1)), 0);
  EXPECT_GT(index(player()), index(enemy(12)));
  EXPECT_GT(index(first("EFFECT")), index(first("FG")));
  // Two LS2REMOVE sprites: HIGH 1 and 2 scroll, 3 and 4 stay on screen.
  EXPECT_TRUE(view->indexOf(lv.highList.at(2).get()) >= 0);
  EXPECT_TRUE(doc->inDocumentLayer(*lv.highList.at(3)));
  for (std::size_t p = 1; p <= 24; ++p) EXPECT_TRUE(doc->inDocumentLayer(*button(p))) << p;

  // Bodies: the player with its foot sensor, enemies static with a head sensor, balls parked.
  auto* pb = engine::physics::bodyOf(*player());
  ASSERT_NE(pb, nullptr);
  EXPECT_EQ(pb->type(), engine::physics::BodyType::dynamicBody);
  EXPECT_TRUE(pb->elementIsSensor(2));
  auto* eb = engine::physics::bodyOf(*enemy(3));
  ASSERT_NE(eb, nullptr);
  EXPECT_EQ(eb->type(), engine::physics::BodyType::staticBody);
  // The numbering of the elements matters: an enemy's element 1 must stay solid while element 2
  // only senses.
  EXPECT_FALSE(eb->elementIsSensor(1));
  EXPECT_TRUE(eb->elementIsSensor(2));
  const double parks[] = {551, -2000, -2305, 551, -4000};
  for (int k = 1; k <= 5; ++k) {
    EXPECT_FALSE(ball(k)->visible());
    // Balls count from 1 and the array from 0: ball 3 is checked against parks[2], which is -2305.
    EXPECT_EQ(ball(k)->y(), parks[k - 1]);
  }
  EXPECT_EQ(player()->xScale(), 0.85);
}

TEST_F(LevelTest, NothingFallsDuringTheFadeIn) {
  eng.scenes().gotoScene("dt2", engine::Effect::fade, 1000);
  eng.endOfEvent();
  // 600 ms is still inside the 1000 ms fade; the second advance makes 1200 ms and passes its end.
  // The player keeps its y in between because the world is not running yet.
  eng.advanceMs(600);
  EXPECT_EQ(level().phase(), game::LevelPhase::phaseLoading);
  EXPECT_EQ(player()->y(), 184);
  EXPECT_FALSE(level().world().running());
  eng.advanceMs(600);
  EXPECT_EQ(level().phase(), game::LevelPhase::phasePlaying);
  EXPECT_TRUE(level().world().running());
}

TEST_F(LevelTest, ABodyTheBuildGivesWithoutATypeIsStatic) {
  enter();
  auto solid = level().document()->spritesByTag("SOLID").at(1);
  auto* b = engine::physics::bodyOf(*solid);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->type(), engine::physics::BodyType::staticBody);
  standOnGround(0);
  // y grows downward, so a standing player's centre is 45 less than the ground's top.
  EXPECT_NEAR(player()->y(), kGroundTop - 45, 2);  // the ground holds the player
  EXPECT_GE(level().crate.canJump, 1);
}

TEST_F(LevelTest, CoinsWhoseKeysHoldTrueStartHiddenAndInactive) {
  // The key has to be stored before entry, since the coins take their starting state from it.
  // lv7s2 belongs to the second coin, collect(3).
  eng.store().commitKeys({{"lv7s2", true}});
  enter();
  EXPECT_TRUE(collect(2)->visible());
  EXPECT_FALSE(collect(3)->visible());
  EXPECT_FALSE(collect(3)->fields().flag("active"));
  EXPECT_TRUE(collect(4)->fields().flag("active"));
  // kCoinX counts from 0, so kCoinX[1] is the place of collect(3), the hidden coin. Standing there
  // must make no sound.
  putPlayer(kCoinX[1], kPickupY);
  eng.advanceMs(100);
  EXPECT_FALSE(played(plays(), "coins2.wav"));
}

TEST_F(LevelTest, TakingACoinCommitsItsKeyOnceEvenWhenBodyAndFootTouchIt) {
  enter();
  // plays() hands over the sounds so far and starts afresh, so this call drops what the entry
  // itself played.
  plays();
  putPlayer(kCoinX[0], kPickupY);
  eng.advanceMs(200);
  EXPECT_FALSE(collect(2)->visible());
  // The player's body and its foot sensor can each report the coin, so a count of 1 proves that
  // the second touch is ignored.
  EXPECT_EQ(count(plays(), "coins2.wav"), 1);
  EXPECT_TRUE(eng.store().openSaveBox("lv7s1").valueEquals("lv7s1", true));
  EXPECT_FALSE(eng.store().openSaveBox("lv7s2").valueEquals("lv7s2", true));
}

TEST_F(LevelTest, APrepareMakesTheBackdropAndAHiddenPauseOverlay) {
  enter();
  // The level holds the overlay weakly; the assert ends the test here if it is gone, before
  // anything is read through it.
  auto overlay = level().pauseOverlay.lock();
  ASSERT_TRUE(overlay);
  EXPECT_FALSE(overlay->visible());
  EXPECT_EQ(overlay->xScale(), 1.35);  // 1136 by 640 is above 1.77
  EXPECT_EQ(overlay->x(), -110);
  EXPECT_EQ(level().backdrop.lock()->xScale(), 1.5);
  // Volumes set by the prepare step.
  EXPECT_DOUBLE_EQ(eng.audio().volume(1), 0.35);
  EXPECT_DOUBLE_EQ(eng.audio().volume(10), 0.2);
  EXPECT_EQ(eng.audio().state(1).file, "mallp1.mp3");
}

class MissingParts : public LevelTest {
 protected:
  // The counts are set in the constructor, so they are in place before the test body enters the
  // level. Twelve buttons still include 10 and 11, used for pause and resume, but not 15.
  MissingParts() {
    buttons = 12;
    enemies = 3;
  }
};

TEST_F(MissingParts, ADocumentShortOfWhatTheLevelDeclaresLogsOnceAndPlaysOn) {
  enter();
  // Both shortages must share one line: each line naming the level has to mention both tags, and
  // there may be only one such line.
  int lines = 0;
  for (const auto& l : console)
    if (l.find("level dt2") != std::string::npos) {
      ++lines;
      EXPECT_NE(l.find("BUTTON"), std::string::npos) << l;
      EXPECT_NE(l.find("ENEMY"), std::string::npos) << l;
    }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(level().phase(), game::LevelPhase::phasePlaying);
  // Pause, resume, a fall-out and the failed screen all skip what is not there.
  tap(button(10));
  EXPECT_EQ(level().phase(), game::LevelPhase::phasePaused);
  EXPECT_FALSE(st().quitBtn);  // BUTTON 15 is not there
  tap(button(11));
  EXPECT_EQ(level().phase(), game::LevelPhase::phasePlaying);
  putPlayer(0, kOutY);
  eng.advanceMs(2000);
  EXPECT_EQ(level().phase(), game::LevelPhase::phaseFailed);
  level().quitLevelToMap();
  eng.advanceMs(2100);
  EXPECT_EQ(eng.scenes().current(), "dt2return");
}

// One screen shape and the places expected on it. pauseX, pauseY and leftX are fractions of the
// content size, restartY is in content units, and ox and oy are the point where the camera shows
// the player.
struct ShapeCase {
  int w, h;
  double contentW, contentH;
  double pauseX, pauseY, leftX, leftY, restartY, ox, oy;
};
// GoogleTest finds this by the argument's type, so it has to stay in ShapeCase's namespace; the
// parameter is then printed as, say, 1136x640.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }

class HudByShape : public LevelTest, public ::testing::WithParamInterface<ShapeCase> {
 protected:
  HudByShape() {
    pixelW = GetParam().w;
    pixelH = GetParam().h;
  }
};

TEST_P(HudByShape, ButtonsAndCameraTakeTheShapesPlaces) {
  const auto c = GetParam();
  // The content size must be set before entry, because the buttons are placed from it.
  eng.stage().setContentSize(c.contentW, c.contentH);
  enter();
  const double W = c.contentW, H = c.contentH;
  // Each at its row's place, or that brought in by the thumb's margin.
  const auto& stage = eng.stage();
  EXPECT_TRUE(safe_places::atOrBroughtIn(*st().pause2sBtn.lock(), c.pauseX * W, c.pauseY * H, stage)) << "pause";
  // A negative leftY is a distance up from the bottom edge, anything else a fraction of the
  // height: -40 with a height of 320 gives 280, while 0.895 of 362 gives about 324.
  EXPECT_TRUE(safe_places::atOrBroughtIn(*st().leftBtn2.lock(), c.leftX * W, c.leftY < 0 ? H + c.leftY : c.leftY * H,
                                         stage))
      << "left";
  EXPECT_EQ(st().restartBtn.lock()->y(), c.restartY);
  EXPECT_EQ(st().pause2sBtn.lock()->xScale(), 0.75);
  // The camera puts the player at the shape's offset point (as it stood before this
  // frame's physics step).
  eng.advanceMs(100);
  auto* view = level().sceneView();
  EXPECT_NEAR(view->x() + player()->x(), c.ox, 1e-6);
  // x is exact because nothing moves the player sideways; y gets 8 units of slack for the fall in
  // the frame's physics step.
  EXPECT_NEAR(view->y() + player()->y(), c.oy, 8);
}

// Some fractions lie outside the content on purpose: 1.04 of 485 is 504.4, past the right edge,
// which is why the check also accepts a button that was brought in.
INSTANTIATE_TEST_SUITE_P(Shapes, HudByShape,
                         ::testing::Values(ShapeCase{1136, 640, 490, 320, 1.0, 0.11, 0.02, -40, 155, 270, 175},
                                           ShapeCase{768, 1024, 478, 362, 0.93, 0.09, 0.09, 0.895, 180, 255, 215},
                                           ShapeCase{960, 640, 478, 362, 0.925, 0.1, 0.09, 0.89, 180, 265, 215},
                                           ShapeCase{1024, 640, 485, 350, 1.0, 0.11, 0.02, 0.88, 180, 270, 190},
                                           ShapeCase{1200, 690, 485, 350, 1.04, 0.1, -0.025, 0.89, 180, 235, 195}));

TEST_F(LevelTest, EveryEntryStartsFromTheBuildsValues) {
  enter();
  // Falling out first changes the state, so the values read after the second entry cannot simply
  // be left over from an untouched level.
  putPlayer(0, kOutY);
  eng.advanceMs(2000);
  ASSERT_EQ(level().phase(), game::LevelPhase::phaseFailed);
  level().restartLevel();
  eng.advanceMs(2100);  // dt2reload entered; it does not remove dt2 here, so do it as it would
  eng.scenes().removeScene("dt2");
  eng.endOfEvent();
  eng.scenes().gotoScene("dt2", engine::Effect::fade, 1000);
  eng.endOfEvent();
  eng.advanceMs(1100);
  EXPECT_EQ(level().phase(), game::LevelPhase::phasePlaying);
  EXPECT_TRUE(st().alive);
  EXPECT_TRUE(st().playEnabled);
  EXPECT_FALSE(st().hdefeat);
  EXPECT_EQ(st().clife, 2);
  EXPECT_FALSE(st().failedScreenDue);
  EXPECT_TRUE(st().pause2sBtn.lock()->visible());
  EXPECT_FALSE(level().pauseOverlay.lock()->visible());
}

}  // namespace
