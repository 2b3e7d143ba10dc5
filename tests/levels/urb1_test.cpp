// Level 1 on its committed document: its exits, its cars and crowd, the challenge twin's
// differences, and the road from a fresh title through the opening story into it.
#include <gtest/gtest.h>

#include "app/title/title_scene.h"
#include "story/story_scene.h"
#include "tests/levels/level_on_its_document.h"
#include "tests/support/autopilot.h"
#include "tests/support/game_test.h"

namespace {

using game::LevelPhase;
using game::SpriteTag;
using level_testing::LevelOnItsDocument;

std::shared_ptr<engine::DocumentSprite> spriteOf(game::LevelScene& lv, SpriteTag tag, std::size_t p) {
  return lv.document()->spritesByTag(std::string(game::tagName(tag))).at(p);
}

class Urb1 : public LevelOnItsDocument {
 protected:
  explicit Urb1(std::string scene = "urb1")
      : LevelOnItsDocument(std::move(scene), {"urb1load", "urb1reload", "urb1return", "urb1loadChal", "urb1reloadChal",
                                              "urb1returnChal", "titlescreenr2"}) {}
  void tapButton(game::LevelScene& lv, std::size_t p) {
    auto s = lv.buttonList.list.at(p);
    ASSERT_TRUE(s) << "BUTTON " << p;
    eng.input().touch(1, engine::TouchPhase::began, s->x(), s->y());
    eng.input().touch(1, engine::TouchPhase::ended, s->x(), s->y());
  }
  // The player set down at x on the street (or on what stands there) and given a moment.
  void standAt(game::LevelScene& lv, double x, double y = 150) {
    auto p = lv.player().lock();
    p->setPosition(x, y);
    if (auto* b = engine::physics::bodyOf(*p)) b->setLinearVelocity(0, 0);
    eng.advanceMs(600);
  }
  bool horn(int channel) { return eng.audio().state(channel).status == engine::ChannelStatus::playing; }
};

struct ExitCase {
  const char* scene;
  bool quit;
  bool storyPending;  // scene1true
  const char* target;
};
void PrintTo(const ExitCase& c, std::ostream* os) {
  *os << c.scene << (c.quit ? "Quit" : "Restart") << (c.storyPending ? "StoryPending" : "StoryDone");
}

class Urb1Exits : public Urb1, public ::testing::WithParamInterface<ExitCase> {
 protected:
  Urb1Exits() : Urb1(GetParam().scene) {}
};

TEST_P(Urb1Exits, LeadWhereTheOpeningStoryFlagSaysAfter2000Ms) {
  const ExitCase& c = GetParam();
  eng.store().commitKeys({{"scene1true", c.storyPending}});
  auto& lv = enter();
  tapButton(lv, lv.config().buttons.pause);
  tapButton(lv, c.quit ? lv.config().buttons.quit : lv.config().buttons.restart);
  eng.advanceMs(1950);
  EXPECT_EQ(eng.scenes().current(), c.scene);
  eng.advanceMs(100);
  EXPECT_EQ(eng.scenes().current(), c.target);
  EXPECT_TRUE(eng.scenes().transitioning());
  eng.advanceMs(1000);
  EXPECT_FALSE(eng.scenes().transitioning()) << "a fade of 1000 ms";
}

INSTANTIATE_TEST_SUITE_P(Table, Urb1Exits,
                         ::testing::Values(ExitCase{"urb1", true, true, "titlescreenr2"},
                                           ExitCase{"urb1", true, false, "urb1return"},
                                           ExitCase{"urb1", false, true, "urb1reload"},
                                           ExitCase{"urb1Chal", true, true, "urb1returnChal"},
                                           ExitCase{"urb1Chal", false, true, "urb1reloadChal"}),
                         ::testing::PrintToStringParamName());

TEST_F(Urb1, EveryGoalContactSaysTheOpeningStoryIsDone) {
  auto& lv = enter();
  ASSERT_TRUE(lv.saves().is("scene1true", true));
  auto goal = spriteOf(lv, SpriteTag::RANDOM2T, 1);
  standAt(lv, goal->x(), 180);
  EXPECT_EQ(lv.phase(), LevelPhase::phaseCleared);
  EXPECT_TRUE(eng.store().openSaveBox("scene1true").valueEquals("scene1true", false));
  // So quit on this very clear screen already leads to the map.
  tapButton(lv, lv.config().buttons.quit);
  eng.advanceMs(2050);
  EXPECT_EQ(eng.scenes().current(), "urb1return");
}

TEST_F(Urb1, ACarHonksAndBlinksFor12SecondsOfPlayAndAPauseFreezesIt) {
  auto& lv = enter();
  auto car = spriteOf(lv, SpriteTag::CAR, 1);
  auto lamp = spriteOf(lv, SpriteTag::MOVEP, 6);
  ASSERT_FALSE(car->animationPlaying());
  auto p = lv.player().lock();
  p->setPosition(car->x(), 100);  // dropped on its roof
  for (int i = 0; i < 120 && !lv.state().flag("car1anim"); ++i) eng.runFrame();
  const double start = eng.clock().nowMs();
  EXPECT_TRUE(lv.state().flag("car1anim"));
  EXPECT_TRUE(car->animationPlaying());
  EXPECT_TRUE(horn(3));
  EXPECT_TRUE(lamp->visible());
  EXPECT_FALSE(lv.state().flag("blink2wht"));  // the lamps' blink chains have started

  tapButton(lv, lv.config().buttons.pause);
  EXPECT_FALSE(car->animationPlaying());
  EXPECT_FALSE(horn(3));
  const double paused = eng.clock().nowMs();
  eng.advanceMs(1000);
  tapButton(lv, lv.config().buttons.resume);
  const double late = eng.clock().nowMs() - paused;
  EXPECT_TRUE(horn(3));
  eng.advanceMs(start + late + 11950 - eng.clock().nowMs());
  EXPECT_TRUE(lv.state().flag("car1anim"));
  tapButton(lv, lv.config().buttons.pause);  // the run's end waits under the menu
  eng.advanceMs(1000);
  EXPECT_TRUE(lv.state().flag("car1anim"));
  EXPECT_TRUE(car->fields().flag("active"));
  tapButton(lv, lv.config().buttons.resume);
  eng.advanceMs(100);
  EXPECT_FALSE(lv.state().flag("car1anim"));
  EXPECT_FALSE(lamp->visible());
  EXPECT_FALSE(car->fields().flag("active"));
  EXPECT_FALSE(horn(3));
  EXPECT_FALSE(car->animationPlaying());
}

TEST_F(Urb1, BothCarsRunAtOnceEachOnItsOwnHorn) {
  auto& lv = enter();
  standAt(lv, spriteOf(lv, SpriteTag::CAR, 1)->x(), 100);
  standAt(lv, spriteOf(lv, SpriteTag::CAR, 2)->x(), 100);
  EXPECT_TRUE(horn(3));
  EXPECT_TRUE(horn(2));
  eng.advanceMs(11800);
  EXPECT_FALSE(horn(3));
  EXPECT_TRUE(horn(2));
  eng.advanceMs(400);
  EXPECT_FALSE(horn(2));
}

TEST_F(Urb1, TheCrowdMarkerSendsTheFrontWalkersAwayForGood) {
  auto& lv = enter();
  auto walker = spriteOf(lv, SpriteTag::LEVELSWITCH, 2);
  ASSERT_TRUE(walker->pathRunning());
  standAt(lv, spriteOf(lv, SpriteTag::LEVELSWITCH, 1)->x());
  EXPECT_FALSE(lv.state().flag("fronthahmot"));
  for (std::size_t k = 2; k <= 13; ++k) {
    auto s = spriteOf(lv, SpriteTag::LEVELSWITCH, k);
    EXPECT_EQ(s->alpha(), 0) << k;
    EXPECT_FALSE(s->pathRunning()) << k;
  }
  tapButton(lv, lv.config().buttons.pause);
  tapButton(lv, lv.config().buttons.resume);
  EXPECT_FALSE(walker->pathRunning());
  EXPECT_FALSE(walker->animationPlaying());
}

// The demonstration: the trigger sets the pair and the walkers going; the attack marker
// plays its steps at 50, 550, 3600, 4500 and 4900 ms, none of them held by a pause.
TEST_F(Urb1, TheDemonstrationPlaysItsAttackOnceOnItsOwnClock) {
  auto& lv = enter();
  auto marker = spriteOf(lv, SpriteTag::ABALL, 1), ball = spriteOf(lv, SpriteTag::ABALL, 3),
       demoEnemy = spriteOf(lv, SpriteTag::ABALL, 4), walker = spriteOf(lv, SpriteTag::LS2REMOVE, 1);
  ASSERT_FALSE(demoEnemy->pathRunning());
  standAt(lv, spriteOf(lv, SpriteTag::ABALL, 2)->x());
  EXPECT_EQ(lv.state().value("aballstart"), 2);
  EXPECT_TRUE(demoEnemy->pathRunning());
  EXPECT_TRUE(walker->pathRunning());
  int crowd = 0;
  for (const auto& r : eng.audio().takePlays()) crowd += r.file == "hahmoja.mp3" && r.channel == 11;
  EXPECT_EQ(crowd, 1);

  // Meet the marker as it comes, then pause at once: the steps wait under the menu and come
  // after the resume as late as it stayed.
  auto p = lv.player().lock();
  p->setPosition(marker->x(), 150);
  for (int i = 0; i < 120 && lv.state().value("aballcollision") != 2; ++i) eng.runFrame();
  ASSERT_EQ(lv.state().value("aballcollision"), 2);
  const double hit = eng.clock().nowMs();
  EXPECT_FALSE(demoEnemy->pathRunning());
  tapButton(lv, lv.config().buttons.pause);
  const std::string pose = demoEnemy->animationName();
  eng.advanceMs(5000);
  EXPECT_EQ(demoEnemy->animationName(), pose);
  EXPECT_FALSE(ball->visible());
  tapButton(lv, lv.config().buttons.resume);
  const double late = eng.clock().nowMs() - hit;
  auto at = [&](double ms) { eng.advanceMs(hit + late + ms - eng.clock().nowMs()); };
  at(100);
  EXPECT_EQ(demoEnemy->animationName(), "eattackdirect");
  at(600);
  EXPECT_TRUE(ball->visible());
  at(3650);
  EXPECT_FALSE(ball->visible());
  at(4550);
  EXPECT_EQ(demoEnemy->animationName(), "enemy1run");
  EXPECT_TRUE(lv.state().flag("aballiikkeessa"));
  EXPECT_TRUE(demoEnemy->pathRunning());
  // The marker the attack stopped stays where it stopped, through any pause.
  tapButton(lv, lv.config().buttons.pause);
  tapButton(lv, lv.config().buttons.resume);
  EXPECT_FALSE(marker->pathRunning());

  // A second touch of either marker does nothing.
  p->setPosition(marker->x(), 150);
  eng.advanceMs(600);
  EXPECT_TRUE(demoEnemy->pathRunning());
  EXPECT_EQ(demoEnemy->animationName(), "enemy1run");
}

TEST_F(Urb1, ARestartMidAttackArmsTheDemonstrationAfresh) {
  auto& lv = enter();
  standAt(lv, spriteOf(lv, SpriteTag::ABALL, 1)->x());
  ASSERT_EQ(lv.state().value("aballcollision"), 2);
  tapButton(lv, lv.config().buttons.pause);
  tapButton(lv, lv.config().buttons.restart);
  EXPECT_EQ(lv.timers().pendingCount(), 1u) << "only the way to the reload scene";
}

TEST_F(Urb1, ABalconySeesThroughWhileThePlayerIsBehindItAndIsWholeAgainAtAFootsEvent) {
  auto& lv = enter();
  auto balcony = spriteOf(lv, SpriteTag::DEFAULTOVER, 1);
  ASSERT_EQ(balcony->fields().str("myName"), "parveke1");
  standAt(lv, balcony->x());  // on the street below it
  autopilot::Autopilot pilot(eng, lv);
  pilot.play(autopilot::jump());
  double seen = 1;
  for (int i = 0; i < 40; ++i) {
    eng.runFrame();
    seen = std::min(seen, balcony->alpha());
  }
  EXPECT_DOUBLE_EQ(seen, 0.5);
  eng.advanceMs(800);  // on its floor, behind it: the foot met the floor on the way up
  EXPECT_DOUBLE_EQ(balcony->alpha(), 0.5);
  pilot.play({autopilot::runTo(3400), autopilot::settle()});  // off its floor's end, down to the street
  EXPECT_DOUBLE_EQ(balcony->alpha(), 1);
}

class Urb1Chal : public Urb1 {
 protected:
  Urb1Chal() : Urb1("urb1Chal") {}
};

TEST_F(Urb1Chal, OneLifeInertHeartsGoldCoinsAndTheGoldMarks) {
  auto& lv = enter();
  EXPECT_EQ(lv.state().clife, 1);
  EXPECT_FALSE(lv.buttonList.list.at(8)->visible());
  for (std::size_t k = 1; k <= 5; ++k) {
    auto s = lv.collectList.at(k);
    EXPECT_FALSE(s->visible()) << k;
    EXPECT_FALSE(s->fields().flag("active")) << k;
  }
  standAt(lv, lv.collectList.at(1)->x(), lv.collectList.at(1)->y());  // the heart on the roof
  EXPECT_FALSE(lv.buttonList.list.at(8)->visible());
  standAt(lv, lv.collectList.at(6)->x(), lv.collectList.at(6)->y());  // gold coin 1
  auto goal = spriteOf(lv, SpriteTag::RANDOM2T, 1);
  standAt(lv, goal->x(), 180);
  ASSERT_EQ(lv.phase(), LevelPhase::phaseCleared);
  EXPECT_TRUE(lv.buttonList.list.at(24)->visible());
  EXPECT_FALSE(lv.buttonList.list.at(25)->visible());
  EXPECT_FALSE(lv.buttonList.list.at(21)->visible());
  const auto saved = eng.store().storedValues();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved.front().key, "lv1g1");
}

// The road a new player takes: Play on a fresh title, the opening story skipped, level 1, and
// its quit back to the title until the level has been cleared.
class Urb1Road : public game_testing::GameTest {};

TEST_F(Urb1Road, PlayGoesThroughTheOpeningStoryIntoLevel1WhoseQuitLeadsBackToTheTitle) {
  auto& g = game();
  g.advanceMs(2000);
  g.tap({20, 20});  // skips the intro
  g.tap(*g.centreOf("BUTTON", game::titlebutton::play));
  ASSERT_TRUE(g.waitForScene("story1", 5000));
  g.advanceMs(3000);
  g.tap({20, 20});  // shows the skip button
  auto* story = dynamic_cast<story::StoryScene*>(g.engine().scenes().find("story1"));
  ASSERT_NE(story, nullptr);
  auto skip = story->skipButton().lock();
  ASSERT_TRUE(skip);
  g.tap(game::GameHarness::centreOf(*skip));
  ASSERT_TRUE(g.waitForScene("urb1", 10000));
  g.advanceMs(1500);
  auto* lv = dynamic_cast<game::LevelScene*>(g.engine().scenes().find("urb1"));
  ASSERT_NE(lv, nullptr);
  EXPECT_EQ(lv->phase(), LevelPhase::phasePlaying);
  for (std::size_t b : {lv->config().buttons.pause, lv->config().buttons.quit})
    g.tap(game::GameHarness::centreOf(*lv->buttonList.list.at(b)));
  ASSERT_TRUE(g.waitForScene("titlescreenr2", 3000));
  EXPECT_TRUE(g.waitForScene(game::kTitleScene, 4000));
}

}  // namespace
