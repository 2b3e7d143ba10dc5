#include <gtest/gtest.h>

#include "runtime/contact_rules.h"
#include "tests/runtime/level_fixture.h"
#include "transit/transit_scene.h"

namespace {

using namespace level_testing;
using engine::TouchPhase;
using game::DecorRow;
using game::SpriteTag;

// dt2 on the fixture with three animated MORE sprites on a running path, and the
// configuration's per-level options set as a later level would.
class LevelOptions : public LevelTest {
 protected:
  LevelOptions() {
    auto c = std::make_shared<game::LevelConfig>(*levels::dt2Config());
    DecorRow restart = DecorRow::animations(SpriteTag::MORE, 2, 2);
    restart.restartsAtResume = true;
    DecorRow third = DecorRow::animations(SpriteTag::MORE, 3, 3);
    DecorRow paths = DecorRow::paths(SpriteTag::MORE, 1, 3);
    // Only the last row removes, and only the first two.
    for (DecorRow* r : {&restart, &third, &paths}) r->removedByTeardown = false;
    DecorRow first = DecorRow::animations(SpriteTag::MORE, 1, 1);
    first.removedByTeardown = false;
    c->decor = {first, restart, third, paths, DecorRow::removed(SpriteTag::MORE, 1, 2)};
    c->collect[2].kind = game::CollectSpec::Kind::outOfPlay;  // COLLECT 3: the other variant's coin
    c->collect[2].myName.clear();
    c->rules = game::standardRules(c->collect);
    c->buttons.spares = {12, 14, 16, 22};
    c->saveKeys = {{"scene1true", std::nullopt}, {"final5movie", true}};
    c->hooks.quitTarget = [](game::LevelScene& l) { return l.state().flag("toTitle") ? "titlescreenr2" : "dt2return"; };
    levelConfig = c;
  }
  void SetUp() override {
    LevelTest::SetUp();
    transit::registerTransitScenes(eng.scenes());
    editDocument(root, [](json& objects, DocumentWriter& w) {
      for (int i = 0; i < 3; ++i) objects.push_back(onPath(w, "MORE", 1, -2000 + 100.0 * i, -2000, "walk", true));
      objects.push_back(straightPath(w, "walk", -2000, -2100, 1000));
    });
  }
  std::shared_ptr<engine::DocumentSprite> more(std::size_t p) { return level().document()->spritesByTag("MORE").at(p); }
};

// The resume gives back what each was doing: an animation on from its frame, or from its
// first where its row restarts it, a path on from where it stood; and what stood still stays.
TEST_F(LevelOptions, DecorRowsHoldAtPauseAndResumeGivesBackWhatEachWasDoing) {
  enter();
  ASSERT_GE(runUntil([&] { return more(1)->animationFrame() == 2; }, 300), 0);
  for (std::size_t p = 1; p <= 3; ++p) ASSERT_EQ(more(p)->animationFrame(), 2) << p;
  tap(st().pause2sBtn.lock());
  const double x1 = more(1)->x();
  eng.advanceMs(500);
  for (std::size_t p = 1; p <= 3; ++p) {
    EXPECT_FALSE(more(p)->animationPlaying()) << p;
    EXPECT_FALSE(more(p)->pathRunning()) << p;
  }
  EXPECT_EQ(more(1)->x(), x1);
  tap(st().resumeBtn.lock());
  EXPECT_TRUE(more(1)->animationPlaying());
  EXPECT_EQ(more(1)->animationFrame(), 2);  // on from where it stood
  EXPECT_TRUE(more(2)->animationPlaying());
  EXPECT_EQ(more(2)->animationFrame(), 1);  // from its first frame
  EXPECT_TRUE(more(3)->animationPlaying());
  EXPECT_EQ(more(3)->animationFrame(), 2);
  for (std::size_t p = 1; p <= 3; ++p) EXPECT_TRUE(more(p)->pathRunning()) << p;

  more(2)->holdAnimation();
  more(3)->holdPath();
  tap(st().pause2sBtn.lock());
  tap(st().resumeBtn.lock());
  EXPECT_FALSE(more(2)->animationPlaying()) << "a restart row restarts only what was playing";
  EXPECT_EQ(more(2)->animationFrame(), 1);
  EXPECT_FALSE(more(3)->pathRunning());
  EXPECT_TRUE(more(1)->pathRunning());
}

TEST_F(LevelOptions, TheTeardownRemovesTheRowsThatSaySoAndQuitGoesWhereTheLevelChooses) {
  enter();
  const engine::Handle<engine::DocumentSprite> walkers[3] = {more(1), more(2), more(3)};
  tap(st().pause2sBtn.lock());
  st().flags["toTitle"] = true;
  tap(st().quitBtn.lock());
  EXPECT_FALSE(walkers[0]);
  EXPECT_FALSE(walkers[1]);
  EXPECT_TRUE(walkers[2]);  // left for the stop step
  eng.advanceMs(2100);
  EXPECT_EQ(eng.scenes().current(), "titlescreenr2");
}

TEST_F(LevelOptions, AnOutOfPlayCollectibleIsHiddenInertAndStaysHeld) {
  enter();
  standOnGround(0);
  auto coin = collect(3);
  EXPECT_FALSE(coin->visible());
  EXPECT_FALSE(coin->fields().flag("active"));
  EXPECT_EQ(coin->fields().str("myName"), "");
  putPlayer(kCoinX[1], kPickupY);
  eng.advanceMs(200);
  EXPECT_FALSE(eng.store().openSaveBox("lv7s2").value("lv7s2").has_value());
  EXPECT_EQ(count(plays(), "coins2.wav"), 0);
  tap(st().pause2sBtn.lock());
  tap(st().resumeBtn.lock());
  EXPECT_FALSE(coin->animationPlaying());
  EXPECT_FALSE(coin->visible());
}

TEST_F(LevelOptions, SparesAreHiddenAndExtraKeysSeeded) {
  enter();
  for (std::size_t p : {12, 14, 16, 22}) EXPECT_FALSE(visible(level().buttonList[p])) << p;
  EXPECT_TRUE(level().saves().is("scene1true", true));  // the catalogue's fresh value
  EXPECT_TRUE(level().saves().is("final5movie", true));  // the level's own seed
  EXPECT_FALSE(eng.store().openSaveBox("final5movie").value("final5movie").has_value());  // seeds are not written
}

}  // namespace
