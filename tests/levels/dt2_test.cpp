#include <gtest/gtest.h>

#include "levels/dt2/dt2_level.h"
#include "tests/levels/dt2_play.h"

namespace {

using namespace dt2_testing;
using game::LevelPhase;

class Dt2 : public LevelOnItsDocument {
 protected:
  Dt2() : LevelOnItsDocument("dt2", {"dt2load", "dt2reload", "dt2return"}) {}
};

TEST_F(Dt2, TheDocumentHoldsWhatTheLevelDeclaresAndLoadsCleanly) {
  auto& lv = enter();
  EXPECT_TRUE(lv.missingRequirements().empty()) << lv.missingRequirements();
  ASSERT_NE(lv.document(), nullptr);
  EXPECT_TRUE(lv.document()->messages().empty()) << lv.document()->messages().front();
  EXPECT_EQ(lv.enemyList.size(), 12u);
  EXPECT_EQ(lv.aballList.size(), 5u);
  EXPECT_EQ(lv.buttonList.list.size(), 24u);
  EXPECT_NE(lv.parallax, nullptr);
  EXPECT_EQ(lv.phase(), LevelPhase::phasePlaying);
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
    const Span span = kPatrols[k];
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
  Autopilot a(eng, lv);
  playToTheGoal(a);
  auto p = lv.player().lock();
  ASSERT_EQ(lv.phase(), LevelPhase::phaseCleared) << "stopped at x " << (p ? p->x() : 0) << " y " << (p ? p->y() : 0)
                                                   << " clife " << lv.state().clife << " at " << a.now() << " ms";
  int coins = 0;
  for (std::size_t i = 2; i <= 4; ++i) coins += !lv.collectList.at(i)->fields().flag("active");
  EXPECT_GE(coins, 1);
  EXPECT_FALSE(lv.enemy(6));  // stomped away
}

}  // namespace
