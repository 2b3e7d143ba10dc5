/*
 * Sixty frames must total exactly 1,000,000 microseconds, with no rounding drift.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"

TEST(EngineSmoke, SixtyFramesAreOneSecond) {
  engine::Engine e;
  e.runFrames(60);
  EXPECT_EQ(e.clock().nowUs(), 1'000'000);
}
