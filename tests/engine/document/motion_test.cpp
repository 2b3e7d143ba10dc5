#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "tests/engine/document/document_test_support.h"

using document_testing::DocumentTest;

namespace {

class MotionTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    doc = load("motion");
    ASSERT_TRUE(doc->loaded());
    ASSERT_TRUE(console.empty()) << console.front();
  }
  std::shared_ptr<engine::DocumentSprite> sprite(const char* tag, std::size_t position) {
    return doc->spritesByTag(tag).at(position);
  }
  std::unique_ptr<engine::LevelDocument> doc;
};

TEST_F(MotionTest, AnimationStartsAtLoadAndRunsOnTheVirtualClock) {
  auto runner = sprite("MAINCHAR", 1);
  EXPECT_EQ(runner->animationName(), "hrun");
  EXPECT_TRUE(runner->animationPlaying());
  EXPECT_EQ(runner->animationFrame(), 1);
  engine.runFrames(5);  // 83 ms
  EXPECT_EQ(runner->animationFrame(), 1);
  engine.runFrames(1);  // 100 ms
  EXPECT_EQ(runner->animationFrame(), 2);
  EXPECT_EQ(runner->file(), "images/tiles/hero/hrun_2.png");
  engine.advanceMs(200);
  EXPECT_EQ(runner->animationFrame(), 1);  // plays for ever
  EXPECT_EQ(runner->animationNames(), (std::vector<std::string>{"hrun", "hjump"}));
}

TEST_F(MotionTest, HoldContinueAndRunFromTheFirstFrame) {
  auto runner = sprite("MAINCHAR", 1);
  engine.advanceMs(100);
  runner->holdAnimation();
  engine.advanceMs(500);
  EXPECT_EQ(runner->animationFrame(), 2);
  EXPECT_FALSE(runner->animationPlaying());
  runner->continueAnimation();
  engine.advanceMs(100);
  EXPECT_EQ(runner->animationFrame(), 3);
  runner->runAnimation("hrun");  // already playing: back to the first frame
  EXPECT_EQ(runner->animationFrame(), 1);
  EXPECT_TRUE(runner->animationPlaying());
  runner->selectAnimation("hrun", 3);
  EXPECT_EQ(runner->animationFrame(), 3);
  EXPECT_FALSE(runner->animationPlaying());
  runner->replayAnimation();
  EXPECT_EQ(runner->animationFrame(), 1);
  EXPECT_TRUE(runner->animationPlaying());
}

TEST_F(MotionTest, SelectedAnimationWaitsAndEndsAfterItsLoops) {
  auto jumper = sprite("MAINCHAR", 2);
  EXPECT_EQ(jumper->animationName(), "hjump");
  EXPECT_FALSE(jumper->animationPlaying());
  engine.advanceMs(300);
  EXPECT_EQ(jumper->animationFrame(), 1);
  jumper->continueAnimation();  // selected and never played: starts
  engine.advanceMs(200);
  EXPECT_EQ(jumper->animationFrame(), 2);
  // The second frame's tile is 72 high instead of 64: the sprite grows with it.
  EXPECT_DOUBLE_EQ(jumper->height(), 72);
  engine.advanceMs(200);  // one loop only: stays on its last frame
  EXPECT_FALSE(jumper->animationPlaying());
  EXPECT_EQ(jumper->animationFrame(), 2);
  jumper->continueAnimation();
  EXPECT_FALSE(jumper->animationPlaying());
  jumper->runAnimation("hjump");
  EXPECT_EQ(jumper->animationFrame(), 1);
  EXPECT_DOUBLE_EQ(jumper->height(), 64);
}

// A moment taken and put back gives the animation as it was: its picture, its time into the
// frame, and an ended one stays ended, whatever ran in between.
TEST_F(MotionTest, AnAnimationPutBackIsExactlyAsItsMomentWas) {
  auto jumper = sprite("MAINCHAR", 2);
  jumper->continueAnimation();
  engine.advanceMs(450);  // its one loop is over
  ASSERT_FALSE(jumper->animationPlaying());
  const auto ended = jumper->animationMoment();
  jumper->runAnimation("hjump");
  jumper->restoreAnimation(ended);
  EXPECT_EQ(jumper->animationFrame(), 2);
  EXPECT_DOUBLE_EQ(jumper->height(), 72);
  jumper->continueAnimation();
  EXPECT_FALSE(jumper->animationPlaying()) << "still ended";

  auto runner = sprite("MAINCHAR", 1);  // 450 ms in: 50 ms into frame 2
  const auto midway = runner->animationMoment();
  runner->selectAnimation("hjump", 2);
  runner->restoreAnimation(midway);
  EXPECT_EQ(runner->animationName(), "hrun");
  EXPECT_TRUE(runner->animationPlaying());
  engine.advanceMs(33);
  EXPECT_EQ(runner->animationFrame(), 2);
  engine.advanceMs(17);
  EXPECT_EQ(runner->animationFrame(), 3);
}

TEST_F(MotionTest, OperationsOnMissingAnimationsAndPathsDoNothing) {
  auto runner = sprite("MAINCHAR", 1);
  auto button = sprite("BUTTON", 1);
  runner->runAnimation("nope");
  runner->selectAnimation("nope", 2);
  EXPECT_EQ(runner->animationName(), "hrun");
  EXPECT_TRUE(runner->animationPlaying());
  for (auto& op : std::vector<std::function<void()>>{
           [&] { button->runAnimation("hrun"); }, [&] { button->holdAnimation(); },
           [&] { button->continueAnimation(); }, [&] { button->replayAnimation(); }, [&] { button->runPath(); },
           [&] { button->holdPath(); }, [&] { button->stopPath(); }, [&] { button->setPathTime(3); }})
    op();
  EXPECT_FALSE(button->preparePath("nope"));
  engine.runFrames(10);
  EXPECT_EQ(button->animationName(), "");
  EXPECT_EQ(button->animationFrame(), 0);
  EXPECT_FALSE(button->hasPath());
  EXPECT_EQ(button->x(), 30);
  EXPECT_EQ(button->file(), "images/tiles/hero/crate.png");  // its own image property
}

TEST_F(MotionTest, PathMovesBySteadyChangesAndKeepsAPositionSetByCode) {
  auto walker = sprite("ENEMY", 1);  // patrol: 100 units right, 2 s, pingpong, started at load
  EXPECT_TRUE(walker->pathRunning());
  EXPECT_EQ(walker->x(), 10);
  engine.advanceMs(500);
  EXPECT_NEAR(walker->x(), 35, 1e-6);
  EXPECT_EQ(walker->y(), 200);  // the walker need not stand on the polyline
  walker->setY(551);            // a height the game parks it at
  engine.advanceMs(500);
  EXPECT_NEAR(walker->x(), 60, 1e-6);
  EXPECT_EQ(walker->y(), 551);
  EXPECT_GT(walker->xScale(), 0);  // facing right on the way out
  walker->holdPath();
  engine.advanceMs(1000);
  EXPECT_NEAR(walker->x(), 60, 1e-6);
  walker->runPath();  // continues where it was held
  engine.advanceMs(1000);
  EXPECT_NEAR(walker->x(), 110, 1e-6);  // at the far end
  engine.advanceMs(500);
  EXPECT_NEAR(walker->x(), 85, 1e-6);  // coming back, facing left
  EXPECT_LT(walker->xScale(), 0);
}

TEST_F(MotionTest, PathTimeAndEndOfAOncePath) {
  auto ball = sprite("ABALL", 1);  // patrol, 4 s, once, not started
  EXPECT_FALSE(ball->pathRunning());
  EXPECT_EQ(ball->pathTime(), 4);
  engine.advanceMs(1000);
  EXPECT_EQ(ball->x(), 10);
  ball->runPath();
  engine.advanceMs(1000);
  EXPECT_NEAR(ball->x(), 35, 1e-6);
  ball->setPathTime(1);  // the remaining three quarters in 0.75 s
  EXPECT_NEAR(ball->pathProgress(), 0.25, 1e-9);
  engine.advanceMs(800);
  EXPECT_NEAR(ball->x(), 110, 1e-6);
  EXPECT_TRUE(ball->pathEnded());
  ball->runPath();
  engine.advanceMs(500);
  EXPECT_NEAR(ball->x(), 110, 1e-6);
  ball->setPathTime(0);  // refused
  EXPECT_EQ(ball->pathTime(), 1);
}

TEST_F(MotionTest, StoppedPathStaysStoppedUntilAnotherIsPrepared) {
  auto walker = sprite("ENEMY", 1);
  walker->stopPath();
  engine.advanceMs(500);
  walker->runPath();
  engine.advanceMs(500);
  EXPECT_EQ(walker->x(), 10);
  ASSERT_TRUE(walker->preparePath("patrol"));
  walker->runPath();
  engine.advanceMs(500);
  EXPECT_NEAR(walker->x(), 35, 1e-6);
}

TEST_F(MotionTest, PathPreparedByNameKeepsTheSpritesOwnSettings) {
  auto bird = sprite("RANDOM2T", 1);  // no path of its own; pathTime 3, loop
  EXPECT_FALSE(bird->hasPath());
  ASSERT_TRUE(bird->preparePath("bird1"));  // 30 right then 40 down; its own default is 5 s
  EXPECT_EQ(bird->pathName(), "bird1");
  EXPECT_EQ(bird->pathTime(), 3);
  engine.advanceMs(1000);
  EXPECT_EQ(bird->x(), 5);  // prepared paths wait
  bird->runPath();
  engine.advanceMs(1500);  // half of 70 units
  EXPECT_NEAR(bird->x(), 35, 1e-6);
  EXPECT_NEAR(bird->y(), 10, 1e-6);
  engine.advanceMs(2250);  // round the loop: back at the start, then a quarter on
  EXPECT_NEAR(bird->x(), 22.5, 1e-6);
  EXPECT_NEAR(bird->y(), 5, 1e-6);
}

TEST_F(MotionTest, RotatingOrientationFollowsTheLine) {
  auto turner = sprite("ENEMY", 2);  // bird1 by object reference, its default 5 s, rotate, loop
  EXPECT_EQ(turner->pathName(), "bird1");
  EXPECT_EQ(turner->pathTime(), 5);
  engine.advanceMs(500);
  EXPECT_NEAR(turner->rotation(), 0, 1e-9);
  engine.advanceMs(2000);
  EXPECT_NEAR(turner->rotation(), 90, 1e-9);
}

TEST_F(MotionTest, PathMovesTheBodyWithTheSprite) {
  engine::physics::World world(engine);
  auto walker = sprite("ENEMY", 1);
  engine::physics::BodyDef def;
  def.type = engine::physics::BodyType::kinematicBody;
  def.elements.push_back(engine::physics::ElementDef::rect(20, 20));
  ASSERT_TRUE(world.addBody(*walker, def));
  engine.advanceMs(500);
  auto* body = world.body(*walker);
  ASSERT_TRUE(body);
  EXPECT_NEAR(body->position().x, walker->x(), 1e-3);
  EXPECT_NEAR(body->position().x, 35, 1e-3);
}

TEST_F(MotionTest, ParallaxLayerMovesItsSpritesByItsFactor) {
  auto layer = doc->parallaxByName("Parallax_1");
  ASSERT_TRUE(layer);
  EXPECT_FALSE(doc->parallaxByName("far"));
  EXPECT_EQ(layer->factorX(), 0.5);
  EXPECT_EQ(layer->factorY(), 0.25);
  auto hill = sprite("BG2", 1), cloud = sprite("BG2", 2);
  EXPECT_EQ(layer->sprites().size(), 2u);
  layer->moveBy(100, 40);
  EXPECT_EQ(layer->x(), 100);
  EXPECT_EQ(layer->y(), 40);
  EXPECT_EQ(hill->x(), 100);  // 50 + 100 * 0.5
  EXPECT_EQ(hill->y(), 35);   // 25 + 40 * 0.25
  EXPECT_EQ(cloud->x(), 275);
  // Paused, its sprites stay; going on, they stand where the moves meanwhile put them.
  layer->setPaused(true);
  layer->moveBy(-100, 0);
  EXPECT_EQ(hill->x(), 100);
  EXPECT_EQ(layer->x(), 0);
  layer->setPaused(false);
  EXPECT_EQ(hill->x(), 50);
  layer->setPosition(20, 40);  // a change of (20, 0)
  EXPECT_EQ(hill->x(), 60);
}

// A parallax layer's sprites are drawn in its own group, which stands in the document's layer
// where the map has the layer, until a scene puts it where its far content belongs; wherever it
// stands, the document keeps its sprites as its own: its pause holds them, its removal takes them.
TEST_F(MotionTest, ParallaxLayerDrawsItsSpritesInItsOwnGroupWhereverAScenePutsIt) {
  auto layer = doc->parallaxByName("Parallax_1");
  auto group = layer->group().lock();
  ASSERT_TRUE(group);
  auto own = doc->layer().lock();
  auto hill = sprite("BG2", 1), cloud = sprite("BG2", 2);
  EXPECT_EQ(hill->parent(), group.get());
  EXPECT_EQ(cloud->parent(), group.get());
  EXPECT_EQ(group->parent(), own.get());
  // The map: actors, then the parallax layer, then the HUD.
  EXPECT_LT(own->indexOf(sprite("MAINCHAR", 1).get()), own->indexOf(group.get()));
  EXPECT_LT(own->indexOf(group.get()), own->indexOf(sprite("BUTTON", 1).get()));

  engine.stage().root().insertAt(0, group);
  EXPECT_TRUE(doc->inDocumentLayer(*hill));
  doc->setDocumentPaused(true);
  EXPECT_FALSE(doc->advances(*hill));
  doc->setDocumentPaused(false);
  EXPECT_TRUE(doc->advances(*hill));
  layer->moveBy(100, 40);
  EXPECT_EQ(hill->x(), 100);

  doc->remove();
  EXPECT_TRUE(group->removed());
  EXPECT_TRUE(hill->removed());
  EXPECT_FALSE(layer->group());
}

TEST_F(MotionTest, DocumentPauseReachesOnlyWhatIsStillInTheDocumentLayer) {
  auto runner = sprite("MAINCHAR", 1), jumper = sprite("MAINCHAR", 2), walker = sprite("ENEMY", 1);
  auto scene = engine.stage().make<engine::Group>();
  scene->insert(runner);  // a scene took it into its view
  jumper->runAnimation("hjump");
  auto layer = doc->parallaxByName("Parallax_1");
  doc->setDocumentPaused(true);
  engine.advanceMs(200);
  layer->moveBy(10, 0);
  EXPECT_EQ(runner->animationFrame(), 3);
  EXPECT_EQ(jumper->animationFrame(), 1);
  EXPECT_EQ(walker->x(), 10);
  EXPECT_EQ(sprite("BG2", 1)->x(), 50);
  // Its own hold is untouched: what played plays on after the document continues.
  EXPECT_TRUE(jumper->animationPlaying());
  doc->setDocumentPaused(false);
  EXPECT_EQ(sprite("BG2", 1)->x(), 55) << "the parallax catches up";
  engine.advanceMs(250);
  EXPECT_EQ(jumper->animationFrame(), 2);
  EXPECT_NEAR(walker->x(), 22.5, 1e-6);
}

TEST_F(MotionTest, RemovingSpritesLeavesEmptySlots) {
  auto list = doc->spritesByTag("MAINCHAR");
  doc->removeSprite(list[1]);
  EXPECT_FALSE(list[1]);
  ASSERT_TRUE(list[2]);
  auto again = doc->spritesByTag("MAINCHAR");
  EXPECT_EQ(again.size(), 2u);
  EXPECT_FALSE(again[1]);
  EXPECT_EQ(again[2].lock()->name(), "jumper");
  engine.runFrames(30);  // a removed sprite is skipped
}

TEST_F(MotionTest, RemovingTheDocumentTakesWhatItStillHolds) {
  auto scene = engine.stage().make<engine::Group>();
  auto runner = sprite("MAINCHAR", 1);
  scene->insert(runner);
  auto walker = doc->spritesByTag("ENEMY")[1];
  auto layer = doc->layer();
  auto parallax = doc->parallaxByName("Parallax_1");
  doc->remove();
  EXPECT_TRUE(doc->removed());
  EXPECT_FALSE(walker);
  EXPECT_FALSE(layer);
  EXPECT_FALSE(runner->removed());  // it belongs to the scene's view now
  int frame = runner->animationFrame();
  engine.advanceMs(500);
  EXPECT_EQ(runner->animationFrame(), frame);  // nothing moves it any more
  parallax->moveBy(10, 10);
  doc->remove();
  doc->setDocumentPaused(true);
  EXPECT_TRUE(doc->spritesByTag("ENEMY").empty());
}

TEST_F(MotionTest, BackgroundColourCoversTheContentUntilRemoved) {
  auto bg = doc->background().lock();
  ASSERT_TRUE(bg);
  EXPECT_EQ(doc->layer().lock()->children().front(), bg);
  EXPECT_EQ(bg->fill(), (engine::Color{0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0, 1}));
  EXPECT_EQ(bg->width(), engine.stage().contentWidth());
  EXPECT_EQ(bg->height(), engine.stage().contentHeight());
  doc->removeBackground();
  EXPECT_FALSE(doc->background());
  EXPECT_TRUE(bg->removed());
  doc->removeBackground();
}

}  // namespace
