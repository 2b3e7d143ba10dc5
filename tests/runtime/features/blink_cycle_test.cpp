// The blink cycle on the virtual clock: its rhythm, the gate that lets it settle dark and
// wake again, the stop that leaves nothing pending, and instances with their own numbers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "runtime/features/blink_cycle.h"

namespace {

// A group of members that are on or off, and a cycle over it started at t = 0.
class BlinkTest : public ::testing::Test {
 protected:
  engine::Engine eng;
  engine::TimerRegistry timers{eng.timers()};
  engine::TimerHandle tick, action;
  std::vector<bool> on = std::vector<bool>(5, true);  // members 1..4
  std::unique_ptr<game::BlinkCycle> cycle;

  void make(game::BlinkCycle::Spec spec = {}) {
    spec.groupSize = [] { return std::size_t{4}; };
    if (!spec.off) spec.off = [this](std::size_t) { std::fill(on.begin(), on.end(), false); };
    if (!spec.on) spec.on = [this](std::size_t) { std::fill(on.begin(), on.end(), true); };
    cycle = std::make_unique<game::BlinkCycle>(timers, tick, action, std::move(spec));
    cycle->start();
  }
  double now() const { return const_cast<engine::Engine&>(eng).clock().nowMs(); }
  // Runs until `untilMs`, noting the times the group switched.
  std::vector<std::pair<double, bool>> watch(double untilMs) {
    std::vector<std::pair<double, bool>> changes;
    bool last = on[1];
    while (now() < untilMs) {
      eng.runFrame();
      if (on[1] != last) changes.push_back({now(), last = on[1]});
    }
    return changes;
  }
};

constexpr double kFrame = 1000.0 / 60;

TEST_F(BlinkTest, FirstOffAt864ThenOn812AndOff532) {
  make();
  const auto changes = watch(6000);
  ASSERT_GE(changes.size(), 6u);
  EXPECT_FALSE(changes[0].second);
  EXPECT_NEAR(changes[0].first, 864, kFrame);
  for (std::size_t i = 1; i < changes.size(); ++i) {
    const double span = changes[i].first - changes[i - 1].first;
    // Off spells last 532 ms, on spells 812 ms, each within a frame of the virtual clock.
    EXPECT_NEAR(span, changes[i].second ? 532 : 812, kFrame) << "change " << i;
  }
}

TEST_F(BlinkTest, AClosedGateLetsTheGroupSettleDarkAndOpeningItWakesIt) {
  make();
  watch(1500);  // on again since about 1396, off actions pending
  cycle->setGate(false);
  auto changes = watch(5000);
  ASSERT_FALSE(changes.empty());
  EXPECT_FALSE(changes.back().second);
  EXPECT_LT(changes.back().first, 1500 + 640 + 224 + kFrame);  // the pending off actions, then nothing
  EXPECT_EQ(cycle->phase(), 0);
  EXPECT_EQ(action.pendingCount(), 0u);
  EXPECT_EQ(tick.pendingCount(), 1u);  // the tick runs on, scheduling nothing

  cycle->setGate(true);
  const double opened = now();
  changes = watch(opened + 2000);
  ASSERT_FALSE(changes.empty());
  EXPECT_TRUE(changes[0].second);
  // The first tick after the gate opens finds the group off and schedules the on actions.
  EXPECT_GE(changes[0].first, opened + 500);
  EXPECT_LE(changes[0].first, opened + 224 + 500 + kFrame);
}

TEST_F(BlinkTest, GateClosedWhileOnActionsArePendingShowsTheGroupOnceMore) {
  make();
  watch(1000);  // off since 864; on actions pending for about 1396
  ASSERT_FALSE(on[1]);
  ASSERT_GT(action.pendingCount(), 0u);
  cycle->setGate(false);
  const auto changes = watch(5000);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_TRUE(changes[0].second);
  EXPECT_FALSE(changes[1].second);
}

TEST_F(BlinkTest, StopCancelsTheTickAndEveryPendingAction) {
  make();
  watch(1200);  // several batches pending
  ASSERT_GT(action.pendingCount(), 4u);
  cycle->stop();
  EXPECT_EQ(action.pendingCount(), 0u);
  EXPECT_EQ(tick.pendingCount(), 0u);
  EXPECT_EQ(timers.pendingCount(), 0u);
  EXPECT_TRUE(watch(4000).empty());
}

TEST_F(BlinkTest, AnInstanceWithItsOwnDelaysStartDelayAndMemberEffects) {
  game::BlinkCycle::Spec spec;
  spec.tickMs = 100;
  spec.offDelayMs = 300;
  spec.onDelayMs = 200;
  spec.startDelayMs = 1000;
  std::vector<int> offs(5, 0), scheduled(5, 0);
  spec.off = [&](std::size_t k) {
    ++offs[k];
    on[k] = false;
  };
  spec.on = [&](std::size_t k) { on[k] = true; };
  spec.scheduled = [&](std::size_t k, bool) { ++scheduled[k]; };
  make(std::move(spec));
  const auto changes = watch(3000);
  ASSERT_FALSE(changes.empty());
  // Nothing before the start delay; then the first tick at 1100 and its off actions 300 ms later.
  EXPECT_NEAR(changes[0].first, 1400, kFrame);
  for (std::size_t k = 1; k <= 4; ++k) {
    EXPECT_GT(offs[k], 0) << "member " << k;
    EXPECT_EQ(scheduled[k], scheduled[1]) << "every member gets an action per tick";
  }
}

}  // namespace
