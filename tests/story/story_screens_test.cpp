// One frame of each story, drawn the way the game draws it. The frames go to
// STORY_FRAMES_DIR (docs/screenshots holds the committed ones) or to a temporary folder.
// STORY_FRAMES="story1:5000,60000;story2dt:9000" draws those frames instead, for looking at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/story/story_fixture.h"

namespace story_testing {
namespace {

// Times are in milliseconds from the build step and should rise, since runTo cannot go back.
struct Frames {
  std::string scene;
  std::vector<double> times;
};

// Parts are split at semicolons, then at the first colon, then at commas: "story1:5000,60000"
// gives story1 with two times. A part without a colon is passed over. A time must begin with a
// number, because std::stod throws on other text.
std::vector<Frames> requested() {
  const char* env = std::getenv("STORY_FRAMES");
  if (!env)
    return {{"story1", {64000}},      {"story2dt", {5000}},     {"story3constr", {14000}},
            {"story4ao", {14000}},    {"story5final", {57000}}, {"story5finalbegin", {140000}}};
  std::vector<Frames> out;
  std::stringstream all(env);
  std::string part;
  while (std::getline(all, part, ';')) {
    const auto colon = part.find(':');
    if (colon == std::string::npos) continue;
    Frames f{part.substr(0, colon), {}};
    std::stringstream ts(part.substr(colon + 1));
    std::string t;
    while (std::getline(ts, t, ',')) f.times.push_back(std::stod(t));
    out.push_back(f);
  }
  return out;
}

class StoryFrames : public StoryTest {};

TEST_F(StoryFrames, OneFramePerStory) {
  const char* dirEnv = std::getenv("STORY_FRAMES_DIR");
  const std::filesystem::path dir =
      dirEnv ? std::filesystem::path(dirEnv) : std::filesystem::temp_directory_path() / "story-frames";
  std::filesystem::create_directories(dir);
  for (const Frames& f : requested()) {
    SCOPED_TRACE(f.scene);
    ASSERT_NE(enter(f.scene), nullptr);
    // The story is entered once and plays on from frame to frame. For a time already past, runTo
    // does nothing and the picture would show the present moment.
    for (double t : f.times) {
      runTo(t);
      // The default run writes story1.png. With STORY_FRAMES set the time is part of the name even
      // for a single frame, as in story1-5000.png, so requested frames do not overwrite the
      // default ones.
      const auto file = dir / (f.times.size() == 1 && !std::getenv("STORY_FRAMES")
                                   ? f.scene + ".png"
                                   : f.scene + "-" + std::to_string(static_cast<int>(t)) + ".png");
      ASSERT_TRUE(game().screenshot(file));
      EXPECT_GT(std::filesystem::file_size(file), 10000u) << "a picture, not an empty frame";
    }
    game().engine().scenes().removeScene(f.scene);
    game().runFrames(1);
  }
}

}  // namespace
}  // namespace story_testing
