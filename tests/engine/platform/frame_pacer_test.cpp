#include "engine/platform/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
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
// shown frame at the common display rates, the clock read up to 3 ms late, the rate reported in
// whole hertz or not at all; drawn at the last step, as the loop once did, it judders at the
// rates that are not the step's.
TEST(FramePacer, ShownMotionIsEvenAtEveryDisplayRate) {
  const struct {
    double rate, reported, late;
    bool interpolated, knowsRate;
    double leastUneven, mostUneven;
  } cases[] = {
      {60, 0, 0.001, true, true, 0, 0},       {90, 0, 0.001, true, true, 0, 0},
      {120, 0, 0.001, true, true, 0, 0},      {144, 0, 0.001, true, true, 0, 0},
      {60, 0, 0.003, true, true, 0, 0.01},    {144, 0, 0.003, true, true, 0, 0.01},
      {59.94, 59, 0.001, true, true, 0, 0.01},  {59.94, 59, 0.003, true, true, 0, 0.01},
      {143.86, 143, 0.002, true, true, 0, 0.01}, {59.94, 60, 0.002, true, true, 0, 0.01},
      {90, 0, 0.001, false, true, 0.3, 1},    {144, 0, 0.001, false, true, 0.3, 1},
      {120, 0, 0.001, true, false, 0, 0.01},  {144, 0, 0.003, true, false, 0, 0.01},  // learnt from the passes
      {144, 60, 0.001, true, true, 0, 0.01},  // reported wrong: the report is thrown away
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz reported as " + std::to_string(c.reported) + ", late up to " +
                 std::to_string(c.late) + (c.interpolated ? " s, interpolated" : " s, at the last step") +
                 (c.knowsRate ? "" : ", rate unknown"));
    engine::PacingReplay r{.rate = c.rate, .lateMost = c.late, .reportedRate = c.reported, .frames = 3000, .seed = 7,
                           .interpolated = c.interpolated, .knowsRate = c.knowsRate};
    const double share = engine::unevenShare(r);
    EXPECT_GE(share, c.leastUneven);
    EXPECT_LE(share, c.mostUneven);
  }
}

// A fake display: frames at `rate`, the clock read up to `late` seconds late (seeded), the
// passes fed to the pacer.
struct FakeDisplay {
  double rate, late;
  std::mt19937_64 random{3};
  double lastRead = 0;
  int frame = 0;
  double next() {
    const double read = ++frame / rate + std::uniform_real_distribution<double>(0, late)(random);
    const double elapsed = read - lastRead;
    lastRead = read;
    return elapsed;
  }
};

// The true frame time is learnt from the passes, from a report in whole hertz, from none, or
// past a report that is wrong.
TEST(FramePacer, LearnsTheDisplaysTrueFrameTime) {
  const struct {
    double rate, reported, late;
  } cases[] = {
      {59.94, 59, 0.002}, {59.94, 60, 0.003}, {119.88, 119, 0.002}, {143.86, 143, 0.001},
      {144, 0, 0.001},    {75, 0, 0.003},     {144, 60, 0.001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz reported as " + std::to_string(c.reported) + ", late up to " +
                 std::to_string(c.late));
    engine::FramePacer pacer(kStep, c.reported > 0 ? 1 / c.reported : 0);
    FakeDisplay display{c.rate, c.late};
    pacer.pass(0);
    for (int i = 0; i < 1200; ++i) pacer.pass(display.next());
    // Within a hundredth of a millisecond, where a whole hertz is off by a quarter of one.
    EXPECT_NEAR(pacer.displayInterval(), 1 / c.rate, 1e-5);
  }
}

// The snap's tolerance follows how late the clock is read: it takes in every pass of a clock
// read up to 3 ms late, stays under a millisecond for an exact one, and never reaches half a
// frame, where a pass could be snapped to the wrong number of frames.
TEST(FramePacer, ToleranceFollowsTheMeasuredJitter) {
  const struct {
    double rate, late, least, most;
  } cases[] = {
      {60, 0, engine::FramePacer::kLeastSnap, engine::FramePacer::kLeastSnap},
      {60, 0.001, 0.001, 0.002},
      {60, 0.003, 0.003, 0.0055},
      {144, 0.003, 0.003, engine::FramePacer::kMostSnapShare / 144 + 1e-5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, late up to " + std::to_string(c.late));
    engine::FramePacer pacer(kStep, 1 / c.rate);
    FakeDisplay display{c.rate, c.late};
    pacer.pass(0);
    for (int i = 0; i < 600; ++i) pacer.pass(display.next());
    EXPECT_GE(pacer.tolerance(), c.least - 1e-9);
    EXPECT_LE(pacer.tolerance(), c.most + 1e-9);
  }
}

// A pass that is not a whole number of frames (a hitch on a loop the display does not pace)
// keeps its real time: it is not snapped, and what was held goes with it.
TEST(FramePacer, APassBetweenFramesKeepsItsTime) {
  engine::FramePacer pacer(kStep, kStep);
  pacer.pass(0);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(pacer.pass(kStep), 1);
  const double before = pacer.blend();
  const int steps = pacer.pass(1.5 * kStep);
  EXPECT_NEAR(steps + pacer.blend() - before, 1.5, 1e-9);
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
