#include "engine/core/timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

struct TimerFixture : ::testing::Test {
  engine::Engine e;
  std::vector<std::string> log;
  engine::TimerId at(double ms, std::string tag, int iterations = 1) {
    return e.timers().schedule(ms, [this, tag] { log.push_back(tag + "@" + std::to_string(e.clock().frame())); },
                               iterations);
  }
};

TEST_F(TimerFixture, FiresOnFirstFrameAtOrAfterDueInDueOrderTiesInSchedulingOrder) {
  at(100, "c");
  at(50, "a");
  at(100, "d");
  at(16, "first");   // 16 ms is due at frame 1 (16.67 ms)
  at(17, "second");  // 17 ms only at frame 2
  at(1000, "second-mark");
  e.runFrames(60);
  // 50 ms -> frame 3 (50.0 ms exactly); 100 ms -> frame 6 (100.0 ms).
  EXPECT_EQ(log, (std::vector<std::string>{"first@1", "second@2", "a@3", "c@6", "d@6", "second-mark@60"}));
}

TEST_F(TimerFixture, ZeroDelayScheduledInsideACallbackWaitsForTheNextFrame) {
  e.timers().schedule(0, [&] {
    log.push_back("outer@" + std::to_string(e.clock().frame()));
    at(0, "inner");
  });
  e.runFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"outer@1", "inner@2"}));
}

TEST_F(TimerFixture, PauseKeepsRemainingTimeAndResumeContinuesIt) {
  auto id = at(1000, "t");
  e.advanceMs(400);
  e.timers().pause(id);
  EXPECT_TRUE(e.timers().paused(id));
  EXPECT_NEAR(e.timers().remainingMs(id), 600, 1);
  e.advanceMs(5000);
  EXPECT_TRUE(log.empty());
  e.timers().resume(id);
  e.advanceMs(580);
  EXPECT_TRUE(log.empty());
  e.advanceMs(20);
  ASSERT_EQ(log.size(), 1u);
}

TEST_F(TimerFixture, OperationsOnFiredOrCancelledTimersDoNothing) {
  auto fired = at(10, "fired");
  auto cancelled = at(10, "cancelled");
  e.timers().cancel(cancelled);
  e.runFrames(2);
  for (auto id : {fired, cancelled, engine::TimerId{0}, engine::TimerId{9999}}) {
    e.timers().pause(id);
    e.timers().resume(id);
    e.timers().cancel(id);
    EXPECT_FALSE(e.timers().pending(id));
    EXPECT_EQ(e.timers().remainingMs(id), 0);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"fired@1"}));
}

TEST_F(TimerFixture, RepeatingTimerTicksItsCountOrUntilCancelled) {
  at(100, "three", 3);
  auto forever = at(250, "forever", engine::Timers::kForever);
  e.advanceMs(1000);
  e.timers().cancel(forever);
  e.advanceMs(1000);
  EXPECT_EQ(log, (std::vector<std::string>{"three@6", "three@12", "forever@15", "three@18", "forever@30",
                                           "forever@45", "forever@60"}));
}

TEST_F(TimerFixture, HandleActsOnEveryPendingTimerScheduledUnderIt) {
  engine::TimerHandle handle(e.timers());
  handle.add(at(100, "a"));
  handle.add(at(200, "b"));
  e.advanceMs(150);  // a fires; b is still pending
  EXPECT_EQ(handle.pendingCount(), 1u);
  handle.pause();
  e.advanceMs(1000);
  EXPECT_EQ(log.size(), 1u);
  handle.resume();
  e.advanceMs(60);
  EXPECT_EQ(log.size(), 2u);
  handle.add(at(100, "c"));
  handle.cancel();
  e.advanceMs(500);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_TRUE(handle.empty());
}

TEST_F(TimerFixture, RegistryTeardownCancelsAllButSurvivorsAndAppTimersOutliveIt) {
  std::vector<std::string> fired;
  engine::TimerId survivor;
  {
    engine::TimerRegistry scene(e.timers());
    scene.after(100, [&] { fired.push_back("scene"); });
    survivor = scene.after(100, [&] { fired.push_back("survivor"); });
    auto paused = scene.after(100, [&] { fired.push_back("paused"); });
    e.timers().pause(paused);
    e.timers().schedule(100, [&] { fired.push_back("app"); });
    scene.cancelAll({survivor});
    EXPECT_EQ(scene.pendingCount(), 1u);
    e.advanceMs(200);
    EXPECT_EQ(fired, (std::vector<std::string>{"survivor", "app"}));
    scene.after(100, [&] { fired.push_back("late"); });
  }  // the registry goes with its scene: "late" never fires
  e.advanceMs(500);
  EXPECT_EQ(fired, (std::vector<std::string>{"survivor", "app"}));
}

TEST_F(TimerFixture, CallbackMayCancelATimerDueInTheSameFrame) {
  engine::TimerId later = 0;
  e.timers().schedule(50, [&] { e.timers().cancel(later); });
  later = at(50, "later");
  e.advanceMs(100);
  EXPECT_TRUE(log.empty());
}

}  // namespace
