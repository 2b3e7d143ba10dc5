// The challenge twin on its committed document: its gate, key and gold coins, a gate that no
// jump gets over, and an autopilot that takes the key and clears the level through the gate.
#include <gtest/gtest.h>

#include "tests/levels/dt2_route.h"
#include "tests/levels/level_on_its_document.h"

namespace {

using namespace autopilot;
using dt2_routes::kChallengeGateX;
using game::LevelPhase;
using level_testing::LevelOnItsDocument;

class Dt2Chall : public LevelOnItsDocument {
 protected:
  Dt2Chall() : LevelOnItsDocument("dt2chall", {"dt2loadChal", "dt2reloadChal", "dt2returnChal"}) {}
  static bool sensor(const std::shared_ptr<engine::DocumentSprite>& s) {
    auto* b = s ? engine::physics::bodyOf(*s) : nullptr;
    return b && b->sensorSwitch();
  }
};

TEST_F(Dt2Chall, TheDocumentHoldsTheGateTheKeyAndGoldCoins) {
  auto& lv = enter();
  ASSERT_EQ(lv.moreList.size(), 4u);
  EXPECT_EQ(lv.moreList.at(4)->fields().str("myName"), "keychal");
  for (std::size_t k = 1; k <= 3; ++k) EXPECT_EQ(lv.collectList.at(k + 1)->animationName(), "coingold");
  auto* gate = engine::physics::bodyOf(*lv.moreList.at(1));
  ASSERT_NE(gate, nullptr);
  EXPECT_FALSE(gate->elementIsSensor(1));
}

TEST_F(Dt2Chall, NoJumpGetsOverTheClosedGate) {
  auto& lv = enter();
  Autopilot a(eng, lv);
  auto p = lv.player().lock();
  p->setPosition(kChallengeGateX - 60, -3562 - 45);
  a.play({settle(), hold(1)});
  for (int i = 0; i < 4; ++i) {
    a.play({jump(), waitMs(2100)});
    EXPECT_LT(p->x(), kChallengeGateX - 14) << "jump " << i;
  }
  a.play(release());
  EXPECT_EQ(lv.state().clife, 1);
}

TEST_F(Dt2Chall, AnAutopilotTakesTheKeyAndClearsThroughTheGate) {
  auto& lv = enter();
  Autopilot a(eng, lv);
  a.play(then(dt2_routes::toTheLastPit(), dt2_routes::climbToTheKey()));
  EXPECT_FALSE(lv.state().flag("keychallenge"));  // on the key ledge, before the last pit
  EXPECT_TRUE(sensor(lv.moreList.at(1)));
  a.play(dt2_routes::overTheLastPit());
  auto p = lv.player().lock();
  ASSERT_EQ(lv.phase(), LevelPhase::phaseCleared) << "stopped at x " << (p ? p->x() : 0) << " y " << (p ? p->y() : 0)
                                                   << " clife " << lv.state().clife << " at " << a.now() << " ms";
  EXPECT_GT(p->x(), kChallengeGateX);
  for (const auto& v : eng.store().storedValues()) EXPECT_EQ(v.key.rfind("lv7g", 0), 0u) << v.key;
}

}  // namespace
