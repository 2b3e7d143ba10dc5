// Every level turned or resized halfway through its recorded clear run, drawn a little later,
// against the same moment of a run launched at the new size: every layer, far ones included,
// stands where the launch puts it.
#include <gtest/gtest.h>

#include <sstream>

#include "app/harness/game_harness.h"
#include "levels/register_levels.h"
#include "tests/support/level_printer.h"
#include "tests/support/renderer_pictures.h"
#include "tests/support/run_frames.h"
#include "tools/scenario/scenario.h"

namespace {

using json = nlohmann::ordered_json;

struct Shot {
  std::string err;
  pictures::Picture picture;
};

// The script played at w x h, then the frame drawn.
Shot shoot(const json& script, int w, int h) {
  game::GameHarness::Options o;
  o.screenWidth = w;
  o.screenHeight = h;
  game::GameHarness harness(o);
  std::ostringstream lines, err;
  Shot s;
  if (scenario::run(scenario::parse(script.dump()), harness, {}, lines, err) != scenario::kExitOk) {
    s.err = err.str();
    return s;
  }
  if (engine::Renderer* r = harness.drawer()) s.picture = pictures::drawn(*r);
  return s;
}

// The run up to the snapshot labelled `label`, with that snapshot the last step.
json upTo(const json& run, const std::string& label) {
  json out = json::array();
  for (const auto& step : run) {
    out.push_back(step);
    if (step.value("snapshot", "") == label) break;
  }
  return out;
}

class TurnedPictures : public ::testing::TestWithParam<std::shared_ptr<const game::LevelConfig>> {};

TEST_P(TurnedPictures, ATurnInPlayDrawsAsALaunchAtTheNewSize) {
  const game::LevelConfig& config = *GetParam();
  const json run = run_frames::recordedRun(config.scene);
  if (!run.is_array()) GTEST_SKIP() << "no recorded clear run (the every-level test names it)";

  const json none = json::array();
  struct Target {
    int w, h;
    const char* name;
  };
  for (const Target to : {Target{1024, 768, "1024x768"}, Target{2520, 1080, "2520x1080"}}) {
    // Turned halfway through play, drawn a second or so later.
    const json plain = upTo(run_frames::withMarks(run, {{0.5, none}, {0.55, none}}), "before1");
    const json turned = upTo(run_frames::withMarks(run, {{0.5, json::array({{{"resize", to.name}}})}, {0.55, none}}), "before1");
    SCOPED_TRACE(std::string("turned from 1136x640 to ") + to.name);
    const Shot a = shoot(turned, 1136, 640), b = shoot(plain, to.w, to.h);
    ASSERT_TRUE(a.err.empty()) << a.err;
    ASSERT_TRUE(b.err.empty()) << b.err;
    const auto [mean, farShare] = pictures::apart(a.picture, b.picture);
    // A few edges where a texture enlarged for the old size still draws; never a layer moved.
    EXPECT_LT(mean, 0.5) << "mean difference per pixel, of 255";
    EXPECT_LT(farShare, 0.003) << "share of pixels more than 32 of 255 apart";
  }
}

INSTANTIATE_TEST_SUITE_P(Registered, TurnedPictures, ::testing::ValuesIn(levels::allLevelConfigs()),
                         ::testing::PrintToStringParamName());

}  // namespace
