/*
 * Checks on which frame timers fire, at sixty frames a second, and what pausing, resuming,
 * cancelling and grouping do to them. The fixture's engine moves the clock and fires what is due;
 * its helper logs a tag with the frame number, so "a@3" fixes both order and time. The held-timer
 * cases use no engine: they step a clock and a timer set by hand and compare a held run with an
 * unheld one.
 */
#include "engine/core/timers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

struct TimerFixture : ::testing::Test {
  engine::Engine e;
  std::vector<std::string> log;
  engine::TimerId at(double ms, std::string tag, int iterations = 1) {
    // The frame is read when the callback runs, not when it is scheduled.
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
    // "inner" is due the moment it is scheduled, yet must wait for frame 2; were it fired in the
    // same pass, a callback that keeps rescheduling itself with no delay could hold up the frame
    // forever.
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
  // The 5000 ms spent paused do not count: 400 + 580 = 980 ms is still short of 1000, and the next
  // 20 ms reach it.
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
  // Ids 0 and 9999 match no timer here; like fired and cancelled ones they must be accepted
  // quietly and report no time left.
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
  // At 15 frames a period, the tick at 1000 ms (frame 60) has already run, so the cancel only
  // stops later ones. The counted timer ended by itself at frame 18.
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
  // b was paused with about 50 ms left, so 60 ms are enough to fire it.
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
    // Cancels "scene" and also "paused", which is still pending though held, leaving one. "app"
    // was scheduled on the engine's timers directly, so the registry does not track it.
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
  // Captured by reference because its id exists only after the cancelling timer is scheduled. Ties
  // fire in scheduling order, so the canceller runs first, and the pass must not then fire a timer
  // cancelled under it.
  engine::TimerId later = 0;
  e.timers().schedule(50, [&] { e.timers().cancel(later); });
  later = at(50, "later");
  e.advanceMs(100);
  EXPECT_TRUE(log.empty());
}

// The frames a timer fires on when it is held for `pauseFrames` frames, `heldAfter` frames
// after it was scheduled on frame `lead` (0 frames: never held).
std::vector<std::int64_t> firings(double delayMs, int iterations, int lead, int heldAfter, int pauseFrames) {
  engine::Clock clock;
  engine::Timers timers(clock);
  // The clock moves before timers fire, so a callback records the number of the new frame.
  auto frame = [&] {
    clock.advanceFrame();
    timers.fireDue();
  };
  for (int i = 0; i < lead; ++i) frame();
  std::vector<std::int64_t> fired;
  // The count must be finite: the last loop steps frames until this timer is no longer pending.
  const auto id = timers.schedule(delayMs, [&] { fired.push_back(clock.frame()); }, iterations);
  for (int i = 0; i < heldAfter; ++i) frame();
  if (pauseFrames > 0) {
    timers.pause(id);
    for (int i = 0; i < pauseFrames; ++i) frame();
    timers.resume(id);
  }
  while (timers.pending(id)) frame();
  return fired;
}

// A held timer comes back on exactly the frame it would have fired on, later by the frames
// the hold lasted, whatever the frame it was scheduled on, held at and for how long; a
// repeating one keeps its period from there.
TEST(HeldTimer, ComesBackLaterByExactlyTheFramesOfItsHold) {
  struct Case {
    const char* name;
    double delayMs;
    int iterations;
    int heldAfter;  // the first of three frames to hold it at
  };
  // 50 ms is 3 frames, so holds after 2, 3 and 4 frames fall before, on and after the firing. 450
  // ms is 27 frames, so a hold after 28 lands in the second period. Seven frames are 116.67 ms,
  // not a whole number.
  const Case cases[] = {
      {"a 50 ms step held a frame before it is due", 50, 1, 2},
      {"a 250 ms step", 250, 1, 1},
      {"a step of seven frames", 7000.0 / 60, 1, 1},
      {"a 450 ms tick held before its first", 450, 4, 1},
      {"a 450 ms tick held after its first", 450, 4, 28},
  };
  // Three frames make exactly 50 ms, so leads 0 to 2 cover each position within that cycle.
  for (const Case& c : cases)
    for (int lead = 0; lead < 3; ++lead)
      for (int heldAfter = c.heldAfter; heldAfter < c.heldAfter + 3; ++heldAfter) {
        const auto plain = firings(c.delayMs, c.iterations, lead, heldAfter, 0);
        ASSERT_EQ(plain.size(), static_cast<std::size_t>(c.iterations)) << c.name;
        for (int pause = 80; pause <= 100; ++pause) {
          std::vector<std::int64_t> want;
          // Only firings after the hold begins move. For 50 ms with lead 1 the plain firing is
          // frame 4: held after 2 frames (frame 3) for 80, it moves to 84; held after 3 (frame 4),
          // it has already fired and stays.
          for (std::int64_t f : plain) want.push_back(f > lead + heldAfter ? f + pause : f);
          EXPECT_EQ(firings(c.delayMs, c.iterations, lead, heldAfter, pause), want)
              << c.name << ", scheduled on frame " << lead << ", held " << heldAfter << " frames later for "
              << pause << " frames";
        }
      }
}

}  // namespace
