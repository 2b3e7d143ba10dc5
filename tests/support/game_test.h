#pragma once
// The fixture of a test that runs the whole game through the harness (app/harness). The
// harness is made on first use, so a test can set `options` before; its console lines are
// printed when the test fails.
#include <gtest/gtest.h>

#include <memory>

#include "app/harness/game_harness.h"
#include "engine/engine.h"

namespace game_testing {

class GameTest : public ::testing::Test {
 protected:
  game::GameHarness& game() {
    if (!harness_) harness_ = std::make_unique<game::GameHarness>(options);
    return *harness_;
  }
  void TearDown() override {
    if (harness_ && HasFailure())
      for (const auto& line : harness_->console()) std::cerr << "console: " << line << '\n';
    harness_.reset();
  }

  game::GameHarness::Options options;

 private:
  std::unique_ptr<game::GameHarness> harness_;
};

}  // namespace game_testing
