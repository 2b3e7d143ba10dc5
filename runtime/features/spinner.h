#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "runtime/level_feature.h"

namespace game {

// Spinners: TESTBG sprites that turn for as long as their level runs. Every 50 ms, while
// the sprite is there, a tween turns it from its angle to that angle plus 360 degrees over
// 300 ms; the tweens overlap, so it turns on without a stop. Nothing pauses them: they
// turn under the pause menu and the failed and clear screens. Decor only: no contact rule.
struct Spin {
  std::size_t position = 1;  // in the TESTBG list
  std::string handle;        // the timer's handle ("timerSpin1urb1")
};

struct SpinnerSpec {
  std::vector<Spin> spins;
};

// The teardown removes the spinner sprites; the stop step cancels their timers.
FeatureSpec spinnerFeature(SpinnerSpec spec, std::string name = "spinner");

}  // namespace game
