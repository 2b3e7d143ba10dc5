#include <gtest/gtest.h>

// Level 7 on its committed document: its cast, where its balls are parked, and the
// autopilot's clearing route. What every level must do is in every_level_test.cpp.
#include <gtest/gtest.h>

#include "tests/levels/dt2_route.h"
#include "tests/levels/level_on_its_document.h"

namespace {

using game::LevelPhase;
using level_testing::LevelOnItsDocument;

class Dt2 : public LevelOnItsDocument {
 protected:
  Dt2() : LevelOnItsDocument("dt2", {"dt2load", "dt2reload", "dt2return"}) {}
};

TEST_F(Dt2, TheDocumentHoldsLevel7sCast) {
  auto& lv = enter();
  ASSERT_NE(lv.document(), nullptr);
  EXPECT_EQ(lv.enemyList.size(), 12u);
  EXPECT_EQ(lv.aballList.size(), 5u);
  EXPECT_EQ(lv.buttonList.list.size(), 24u);
  EXPECT_NE(lv.parallax, nullptr);
}

TEST_F(Dt2, ParkedBallsLieWhereThePlayerCannotBe) {
  auto& lv = enter();
  // A parked ball still hurts while another ball is out, so each must lie inside solid
  // ground or have no floor under it from which a jump reaches it (about 250 units).
  struct Box {
    double left, top, right, bottom;
  };
  std::vector<Box> solids, floors;
  for (const char* tag : {"SOLID", "JUMPLTF"}) {
    const auto list = lv.document()->spritesByTag(tag);
    for (std::size_t i = 1; i <= list.size(); ++i) {
      auto s = list.at(i);
      const Box b{s->x() - s->width() / 2, s->y() - s->height() / 2, s->x() + s->width() / 2, s->y() + s->height() / 2};
      floors.push_back(b);
      if (std::string(tag) == "SOLID") solids.push_back(b);
    }
  }
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    auto b = lv.ball(k).lock();
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->visible());
    const autopilot::Patrol span = dt2_routes::kPatrols[k];
    const double park = b->y();
    bool buried = true;
    for (double x = span.left; x <= span.right; x += 25) {
      bool inside = false;
      for (const auto& s : solids) inside |= x > s.left && x < s.right && park > s.top && park < s.bottom;
      buried &= inside;
    }
    bool reachable = false;
    for (const auto& f : floors)
      // Lifts stop beside floors, so a floor's reach covers its lift's too.
      reachable |= f.right > span.left - 120 && f.left < span.right + 120 && f.top > park && f.top < park + 250;
    EXPECT_TRUE(buried || !reachable) << "ball " << k << " parked at y " << park;
  }
}

TEST_F(Dt2, AnAutopilotClearsItTakingCoinsAndStompingEnemies) {
  auto& lv = enter();
  autopilot::Autopilot a(eng, lv);
  a.play(dt2_routes::clearRun());
  auto p = lv.player().lock();
  ASSERT_EQ(lv.phase(), LevelPhase::phaseCleared) << "stopped at x " << (p ? p->x() : 0) << " y " << (p ? p->y() : 0)
                                                   << " clife " << lv.state().clife << " at " << a.now() << " ms";
  int coins = 0;
  for (std::size_t i = 2; i <= 4; ++i) coins += !lv.collectList.at(i)->fields().flag("active");
  EXPECT_GE(coins, 1);
  EXPECT_FALSE(lv.enemy(6));  // stomped away
}

}  // namespace
