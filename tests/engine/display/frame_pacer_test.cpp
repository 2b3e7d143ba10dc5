#include "engine/display/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/clock.h"

namespace {

constexpr double kStep = engine::Clock::frameSeconds();

// A fresh start (the first pass, the first back from away) stands half a step in, so a 60 Hz
// clock read late by up to a millisecond and more runs one step a pass, never none or two.
TEST(FramePacer, AtTheStepsOwnRateEveryPassRunsOneStep) {
  for (const double late : {0.0005, 0.001, 0.002}) {
    SCOPED_TRACE(std::to_string(late));
    engine::FramePacer pacer(kStep, kStep);
    EXPECT_EQ(pacer.pass(0), 0);
    EXPECT_DOUBLE_EQ(pacer.blend(), 0.5);
    double last = 0;
    for (int i = 1; i < 600; ++i) {
      // Late by turns: none, the most, none...
      const double read = i * kStep + (i % 2 ? late : 0);
      ASSERT_EQ(pacer.pass(read - last), 1) << "pass " << i;
      last = read;
    }
  }
}

// Drawn between the last two steps, a body at constant speed moves by the same amount every
// shown frame at the common display rates, the clock read up to a millisecond late; drawn at the
// last step, as the loop once did, it judders at the rates that are not the step's.
TEST(FramePacer, ShownMotionIsEvenAtEveryDisplayRate) {
  const struct {
    double rate;
    bool interpolated, knowsRate;
    double leastUneven, mostUneven;
  } cases[] = {
      {60, true, true, 0, 0},       {90, true, true, 0, 0},       {120, true, true, 0, 0},
      {144, true, true, 0, 0},      {90, false, true, 0.3, 1},    {144, false, true, 0.3, 1},
      {120, true, false, 0, 0.01},  {144, true, false, 0, 0.01},  // a rate learnt from the passes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + (c.interpolated ? " Hz interpolated" : " Hz at the last step") +
                 (c.knowsRate ? "" : ", rate unknown"));
    engine::PacingReplay r{.rate = c.rate, .frames = 3000, .seed = 7, .interpolated = c.interpolated, .knowsRate = c.knowsRate};
    const double share = engine::unevenShare(r);
    EXPECT_GE(share, c.leastUneven);
    EXPECT_LE(share, c.mostUneven);
  }
}

// A display a little slower than it says (59.94 Hz taken for 60) snaps every pass, yet the
// simulation keeps to real time: the time snapped away is given back.
TEST(FramePacer, TimeSnappedAwayIsGivenBack) {
  engine::FramePacer pacer(kStep, kStep);
  pacer.pass(0);
  const double interval = 1 / 59.94;
  long steps = 0;
  const int frames = 60000;
  for (int i = 0; i < frames; ++i) steps += pacer.pass(interval);
  EXPECT_NEAR(static_cast<double>(steps), frames * interval / kStep, 2);
}

// Where the platform does not say the display's rate, it is learnt from the passes, and a
// stall among the first ones does not spoil it.
TEST(FramePacer, AnUnknownRateIsLearntPastAStall) {
  engine::FramePacer pacer(kStep);
  pacer.pass(0);
  pacer.pass(2.0);
  const double interval = 1 / 144.0;
  double steps = 0, last = 0, lastShown = 0;
  int uneven = 0;
  for (int i = 1; i <= 2000; ++i) {
    const double read = i * interval + (i % 3 == 0 ? 0.0009 : 0);
    steps += pacer.pass(read - last);
    last = read;
    const double shown = steps + pacer.blend();
    if (i > 100 && std::abs(shown - lastShown - interval / kStep) > 0.1 * interval / kStep) ++uneven;
    lastShown = shown;
  }
  EXPECT_LE(uneven, 19);  // at most one in a hundred: while it learns, snapped time is given back
}

// A stall (a dragged window, a slow load) runs a few steps, not every one it lost.
TEST(FramePacer, AStallRunsAtMostAFewSteps) {
  engine::FramePacer pacer(kStep, kStep);
  pacer.pass(0);
  EXPECT_EQ(pacer.pass(2.0), engine::FramePacer::kMostCatchUpSteps);
  EXPECT_EQ(pacer.pass(kStep), 1);
  pacer.restart();
  EXPECT_EQ(pacer.pass(5.0), 0);  // the first pass after a restart: its time is not played back
}

}  // namespace
