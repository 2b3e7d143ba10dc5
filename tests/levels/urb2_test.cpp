// Level 2 on its committed document: the first clear's handshake with the map.
#include <gtest/gtest.h>

#include "tests/levels/level_on_its_document.h"

namespace {

using game::LevelPhase;
using level_testing::LevelOnItsDocument;

class Urb2 : public LevelOnItsDocument {
 protected:
  Urb2() : LevelOnItsDocument("urb2", {"urb2load", "urb2reload", "urb2return"}) {}
  bool stored(const std::string& key, bool value) { return eng.store().openSaveBox(key).valueEquals(key, value); }
};

TEST_F(Urb2, AFirstClearRevealsLocation3AndItsGuardIsWrittenEvenWhenQuitComesFirst) {
  auto& lv = enter();
  auto goal = lv.document()->spritesByTag("CHALLENGE").at(1);
  auto p = lv.player().lock();
  p->setPosition(goal->x(), goal->y());
  for (int i = 0; i < 60 && lv.phase() != LevelPhase::phaseCleared; ++i) eng.runFrame();
  ASSERT_EQ(lv.phase(), LevelPhase::phaseCleared);
  EXPECT_TRUE(stored("owm3anim", true));
  const double clear = eng.clock().nowMs();
  eng.advanceMs(100);
  auto quit = lv.buttonList.list.at(lv.config().buttons.quit);
  eng.input().touch(1, engine::TouchPhase::began, quit->x(), quit->y());
  eng.input().touch(1, engine::TouchPhase::ended, quit->x(), quit->y());
  eng.advanceMs(clear + 200 - eng.clock().nowMs());
  EXPECT_FALSE(eng.store().openSaveBox("owm3animUrb2").value("owm3animUrb2").has_value()) << "not before 210 ms";
  eng.advanceMs(30);
  EXPECT_TRUE(stored("owm3animUrb2", false));
  eng.advanceMs(1000);
  EXPECT_EQ(eng.scenes().current(), "urb2return");
}

class Urb2Chal : public LevelOnItsDocument {
 protected:
  Urb2Chal() : LevelOnItsDocument("urb2Chal", {"urb2loadChal", "urb2reloadChal", "urb2returnChal"}) {}
};

TEST_F(Urb2Chal, ItsClearWritesOnlyTheGoldCoinItTook) {
  auto& lv = enter();
  auto p = lv.player().lock();
  auto gold = lv.collectList.at(6);
  p->setPosition(gold->x(), gold->y());
  eng.advanceMs(300);
  auto goal = lv.document()->spritesByTag("CHALLENGE").at(1);
  p->setPosition(goal->x(), goal->y());
  for (int i = 0; i < 60 && lv.phase() != LevelPhase::phaseCleared; ++i) eng.runFrame();
  ASSERT_EQ(lv.phase(), LevelPhase::phaseCleared);
  eng.advanceMs(500);
  const auto saved = eng.store().storedValues();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved.front().key, "lv2g1");
  EXPECT_TRUE(lv.buttonList.list.at(24)->visible());
}

}  // namespace
