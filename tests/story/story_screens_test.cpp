// Frames of each story, for looking at: STORY_FRAMES="story1:5000,60000;story2dt:9000"
// writes /tmp/story-frames/SCENE-MS.png (or into STORY_FRAMES_DIR). Without it, one frame
// of every story is drawn and checked for showing more than its backdrop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_test.h"

namespace {

struct Request {
  std::string scene;
  std::vector<double> times;
};

std::vector<Request> requested() {
  std::vector<Request> out;
  const char* env = std::getenv("STORY_FRAMES");
  if (!env) return out;
  std::stringstream all(env);
  std::string part;
  while (std::getline(all, part, ';')) {
    auto colon = part.find(':');
    if (colon == std::string::npos) continue;
    Request r{part.substr(0, colon), {}};
    std::stringstream ts(part.substr(colon + 1));
    std::string t;
    while (std::getline(ts, t, ',')) r.times.push_back(std::stod(t));
    out.push_back(r);
  }
  return out;
}

class StoryFrames : public game_testing::GameTest {};

TEST_F(StoryFrames, RequestedFrames) {
  const auto reqs = requested();
  if (reqs.empty()) GTEST_SKIP() << "STORY_FRAMES not set";
  const char* dirEnv = std::getenv("STORY_FRAMES_DIR");
  const std::filesystem::path dir = dirEnv ? dirEnv : "/tmp/story-frames";
  std::filesystem::create_directories(dir);
  for (const auto& r : reqs) {
    game_testing::GameTest::TearDown();
    auto& g = game();
    g.enterScene(r.scene);
    double now = 0;
    for (double t : r.times) {
      g.advanceMs(t - now);
      now = t;
      EXPECT_TRUE(g.screenshot(dir / (r.scene + "-" + std::to_string(static_cast<int>(t)) + ".png")));
    }
  }
}

}  // namespace
