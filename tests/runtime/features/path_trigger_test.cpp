// The path trigger in the forms its levels use, on the level fixture: MORE 1 to 3 walkers on
// the unstarted path "walk" (MORE 1 with a kinematic body), MORE 4 the marker on the ground,
// MORE 5 a bystander that can serve as the guard; "walk2" a second path.
#include <gtest/gtest.h>

#include "runtime/contact_rules.h"
#include "runtime/features/path_trigger.h"
#include "tests/runtime/level_fixture.h"
#include "transit/transit_scene.h"

namespace {

using namespace level_testing;
using game::DecorRow;
using game::PathTriggerSpec;
using game::SpriteChange;
using game::SpriteTag;
using game::TriggerAction;
using game::TriggerFollowUp;

constexpr SpriteTag M = SpriteTag::MORE;
constexpr double kMarkerX = 700;
constexpr double kFrame = 1000.0 / 60;

class PathTriggers : public LevelTest {
 protected:
  // The level with one trigger, listed first in the rules, and its decor rows.
  void use(PathTriggerSpec spec, std::vector<DecorRow> decor) {
    auto c = std::make_shared<game::LevelConfig>(*levels::dt2Config());
    c->roster.push_back({.kind = game::RosterStep::Kind::list, .tag = M});
    c->sounds.push_back({"key.wav", 11, 0.3, false});
    spec.marker = {{M, 4}, "demopallostart"};
    c->features = {game::pathTriggerFeature(std::move(spec))};
    c->rules.insert(c->rules.begin(), game::pathTriggerRule());
    c->decor = std::move(decor);
    levelConfig = c;
  }
  void SetUp() override {
    LevelTest::SetUp();
    transit::registerTransitScenes(eng.scenes());
    editDocument(root, [](json& objects, DocumentWriter& w) {
      const json body = json::array({DocumentWriter::prop("bodyType", "string", "kinematic"), DocumentWriter::prop("isSensor", "bool", true)});
      for (int i = 0; i < 3; ++i)
        objects.push_back(onPath(w, "MORE", kDecorGid + 1, -2000 + 100.0 * i, -2000, "walk", false, i == 0 ? body : json::array()));
      objects.push_back(w.rect("MORE", kMarkerX, kGroundTop - 40, 20, 80, DocumentWriter::staticBody(true)));
      objects.push_back(w.rect("MORE", -2500, -2000, 20, 20));
      objects.push_back(straightPath(w, "walk", -2000, -2100, 1000));
      objects.push_back(straightPath(w, "walk2", -2000, -2300, 1000));
    });
  }
  std::shared_ptr<engine::DocumentSprite> more(std::size_t p) { return level().document()->spritesByTag("MORE").at(p); }
  // Puts the player on the marker; the time the trigger fired.
  double stepOnMarker() {
    putPlayer(kMarkerX, kGroundTop - 45);
    return runUntil([&] { return value() != 1; }, 500);
  }
  // Walks onto the marker and off it again: a began and an ended event.
  void crossMarker() {
    standOnGround(kMarkerX);
    standOnGround(0);
  }
  // Whether walkers first..last all run (or all stand) on their paths.
  bool running(std::size_t first, std::size_t last) {
    bool all = true;
    for (std::size_t p = first; p <= last; ++p) all = all && more(p)->pathRunning();
    return all;
  }
  bool standing(std::size_t first, std::size_t last) {
    for (std::size_t p = first; p <= last; ++p)
      if (more(p)->pathRunning()) return false;
    return true;
  }
  void pauseAndResume() {
    tap(st().pause2sBtn.lock());
    eng.advanceMs(200);
    tap(st().resumeBtn.lock());
  }
  double value() { return st().value("aballstart"); }
};

// Level 1's form: path times set and paths and animations started at once, a sound, a flag.
class SetGoing : public PathTriggers {
 protected:
  SetGoing() {
    PathTriggerSpec spec;
    spec.state = "aballstart";
    spec.atOnce = {TriggerAction::setFlag("moving", true), SpriteChange::pathTime(M, 1, 21).through(3),
                   SpriteChange::runPath(M, 1).through(3), SpriteChange::continueAnimation(M, 1).through(3),
                   TriggerAction::sound("key.wav")};
    DecorRow row = DecorRow::paths(M, 1, 3);
    row.holdAnimation = true;
    use(spec, {row});
  }
};

TEST_F(SetGoing, FiresOnceAndItsPathsRestartAtResumeOnlyOnceFired) {
  enter();
  EXPECT_EQ(more(4)->fields().str("myName"), "demopallostart");
  EXPECT_EQ(value(), 1);
  pauseAndResume();
  EXPECT_TRUE(standing(1, 3)) << "a resume before the marker starts nothing";
  plays();

  crossMarker();
  EXPECT_EQ(value(), 2);
  EXPECT_TRUE(st().flag("moving"));
  EXPECT_TRUE(running(1, 3));
  for (std::size_t p = 1; p <= 3; ++p) EXPECT_EQ(more(p)->pathTime(), 21) << p;
  crossMarker();
  EXPECT_EQ(count(plays(), "key.wav"), 1);
  EXPECT_EQ(value(), 2);

  tap(st().pause2sBtn.lock());
  const double x = more(2)->x();
  eng.advanceMs(500);
  EXPECT_EQ(more(2)->x(), x);
  EXPECT_FALSE(more(2)->animationPlaying());
  tap(st().resumeBtn.lock());
  EXPECT_TRUE(running(1, 3));
  EXPECT_TRUE(more(2)->animationPlaying());
}

// The second part of level 3's form: one sprite under a guard, a follow-up held in a handle
// that the pause holds, ending the run for good.
class RunUnderGuard : public PathTriggers {
 protected:
  RunUnderGuard() {
    PathTriggerSpec spec;
    spec.state = "aballstart";
    spec.guard = game::SpriteRef{M, 5};
    spec.atOnce = {SpriteChange::runPath(M, 1), SpriteChange::runAnimation(M, 1, "eattackdirect"), SpriteChange::xScale(M, 1, 1)};
    TriggerFollowUp end;
    end.delayMs = 1000;
    end.handle = "demopallorunning";
    end.heldByPause = true;
    end.actions = {SpriteChange::stopPath(M, 1), SpriteChange::makeStatic(M, 1), SpriteChange::runAnimation(M, 1, "enemy1idle"),
                   SpriteChange::xScale(M, 1, -1), TriggerAction::setValue("aballstart", 3)};
    spec.followUps = {end};
    use(spec, {DecorRow::paths(M, 1, 1)});
  }
};

TEST_F(RunUnderGuard, TheHeldFollowUpCountsPlayTimeAndEndsTheRunForGood) {
  enter();
  const double fired = stepOnMarker();
  EXPECT_EQ(value(), 2);
  EXPECT_TRUE(running(1, 1));
  EXPECT_EQ(more(1)->animationName(), "eattackdirect");
  eng.advanceMs(300 - (now() - fired));
  tap(st().pause2sBtn.lock());
  eng.advanceMs(2000);
  EXPECT_EQ(value(), 2) << "held under the menu";
  tap(st().resumeBtn.lock());
  const double resumed = now();
  const double ended = runUntil([&] { return value() == 3; }, 2000);
  ASSERT_GE(ended, 0);
  EXPECT_NEAR(ended - resumed, 700, 2 * kFrame);
  EXPECT_EQ(more(1)->animationName(), "enemy1idle");
  EXPECT_EQ(more(1)->xScale(), -1);
  eng.runFrame();
  EXPECT_EQ(engine::physics::bodyOf(*more(1))->type(), engine::physics::BodyType::staticBody);
  pauseAndResume();
  EXPECT_TRUE(standing(1, 1)) << "stopped for good";
}

TEST_F(RunUnderGuard, AGoneGuardKeepsTheTriggerArmedOrItsFollowUpsIdle) {
  enter();
  more(5)->removeSelf();
  crossMarker();
  EXPECT_EQ(value(), 1);
  EXPECT_TRUE(standing(1, 1));
}

TEST_F(RunUnderGuard, AGuardGoneAfterTheContactSkipsTheFollowUp) {
  enter();
  crossMarker();
  ASSERT_EQ(value(), 2);
  more(5)->removeSelf();
  eng.advanceMs(1500);
  EXPECT_EQ(value(), 2);
  EXPECT_EQ(more(1)->animationName(), "eattackdirect");
}

// The first part of level 3's form: follow-ups under no handle, the state moved on by a
// follow-up. The pause menu holds them all the same.
class TimedRun : public PathTriggers {
 protected:
  TimedRun() {
    PathTriggerSpec spec;
    spec.state = "aballstart";
    spec.atOnce = {SpriteChange::runPath(M, 1).through(2), TriggerAction::setFlag("runners", true)};
    spec.followUps = {{1050, {SpriteChange::runPath(M, 3)}},
                      {3050, {TriggerAction::setValue("aballstart", 3)}},
                      {5050, {SpriteChange::hide(M, 1).through(3), SpriteChange::holdAnimation(M, 1).through(3)}}};
    use(spec, {DecorRow::animations(M, 1, 3), DecorRow::paths(M, 1, 3)});
  }
};

TEST_F(TimedRun, FollowUpsWaitUnderTheMenuAndComeAsLateAsItLasted) {
  enter();
  const double fired = stepOnMarker();
  eng.advanceMs(500);
  tap(st().pause2sBtn.lock());
  const double paused = now();
  eng.advanceMs(6000);
  EXPECT_FALSE(more(3)->pathRunning());
  EXPECT_EQ(value(), 2);
  EXPECT_TRUE(more(1)->visible());
  EXPECT_TRUE(standing(1, 2)) << "held under the menu";
  tap(st().resumeBtn.lock());
  const double late = now() - paused;
  EXPECT_TRUE(running(1, 2));
  const double third = runUntil([&] { return more(3)->pathRunning(); }, 6000);
  EXPECT_NEAR(third - fired - late, 1050, kFrame);
  const double moved = runUntil([&] { return value() == 3; }, 6000);
  EXPECT_NEAR(moved - fired - late, 3050, kFrame);
  const double hidden = runUntil([&] { return !more(1)->visible(); }, 6000);
  EXPECT_NEAR(hidden - fired - late, 5050, kFrame);
}

// Level 5's form: paths prepared by name and animations held at build, the state moved on at
// once: the set rests through pauses until the release.
class Release : public PathTriggers {
 protected:
  Release() {
    PathTriggerSpec spec;
    spec.state = "aballstart";
    spec.next = 0;
    spec.build = {SpriteChange::preparePath(M, 1, "walk2").through(3), SpriteChange::holdAnimation(M, 1).through(3)};
    spec.atOnce = {SpriteChange::runPath(M, 1).through(3), SpriteChange::continueAnimation(M, 1).through(3),
                   TriggerAction::setFlag("flying", true)};
    DecorRow row = DecorRow::paths(M, 1, 3);
    row.holdAnimation = true;
    use(spec, {row});
  }
  bool animating() { return more(1)->animationPlaying() && more(2)->animationPlaying() && more(3)->animationPlaying(); }
};

TEST_F(Release, TheSetRestsThroughPausesUntilReleasedAndGoesOnFromWhereItWasHeld) {
  enter();
  for (std::size_t p = 1; p <= 3; ++p) EXPECT_EQ(more(p)->pathName(), "walk2") << p;
  for (int i = 0; i < 2; ++i) pauseAndResume();
  EXPECT_TRUE(standing(1, 3));
  EXPECT_FALSE(more(1)->animationPlaying() || more(2)->animationPlaying() || more(3)->animationPlaying());

  crossMarker();
  EXPECT_EQ(value(), 0);
  EXPECT_TRUE(running(1, 3));
  EXPECT_TRUE(animating());
  const double progress = more(1)->pathProgress();
  tap(st().pause2sBtn.lock());
  EXPECT_TRUE(standing(1, 3));
  EXPECT_FALSE(more(1)->animationPlaying());
  eng.advanceMs(300);
  tap(st().resumeBtn.lock());
  EXPECT_TRUE(running(1, 3));
  EXPECT_TRUE(animating());
  EXPECT_NEAR(more(1)->pathProgress(), progress, 0.01);
}

}  // namespace
