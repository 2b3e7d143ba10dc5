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

// The script played at w x h, then the frame drawn; with `drawSnapshots` each snapshot draws
// too, as a screen would, so a fade begun after one has the picture it leaves.
Shot shoot(const json& script, int w, int h, bool drawSnapshots = false) {
  game::GameHarness::Options o;
  o.screenWidth = w;
  o.screenHeight = h;
  game::GameHarness harness(o);
  std::ostringstream lines, err;
  Shot s;
  scenario::RunOptions options;
  if (drawSnapshots) options.atSnapshot = [&harness](const std::string&) { harness.draw(); };
  if (scenario::run(scenario::parse(script.dump()), harness, options, lines, err) != scenario::kExitOk) {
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

// The two sizes a run is turned to from 1136x640.
struct Target {
  int w, h;
  const char* name;
};
constexpr Target kTargets[] = {{1024, 768, "1024x768"}, {2520, 1080, "2520x1080"}};

json joined(json a, const json& b) {
  for (const auto& step : b) a.push_back(step);
  return a;
}

// `lead` played at 1136x640, the screen turned, `after` played, the frame drawn; against the
// same steps launched at the new size. A few edges where a texture enlarged for the old size
// still draws may differ; never a layer left where it stood.
void expectTurnedAsLaunched(const json& lead, const json& after) {
  for (const Target to : kTargets) {
    SCOPED_TRACE(std::string("turned from 1136x640 to ") + to.name);
    const Shot a = shoot(joined(joined(lead, json::array({{{"resize", to.name}}})), after), 1136, 640, true);
    const Shot b = shoot(joined(lead, after), to.w, to.h, true);
    ASSERT_TRUE(a.err.empty()) << a.err;
    ASSERT_TRUE(b.err.empty()) << b.err;
    const auto [mean, farShare] = pictures::apart(a.picture, b.picture);
    EXPECT_LT(mean, 0.5) << "mean difference per pixel, of 255";
    EXPECT_LT(farShare, 0.003) << "share of pixels more than 32 of 255 apart";
  }
}

json waitMs(double ms) { return json::array({{{"wait", ms}}}); }

// The run drawn once as its level starts, so a fade later in it leaves a picture.
json drawnAtTheStart(const json& run) {
  json out = json::array();
  bool drawn = false;
  for (const auto& step : run) {
    out.push_back(step);
    if (!drawn && step.contains("waitFor")) out.push_back({{"snapshot", "started"}});
    drawn = drawn || step.contains("waitFor");
  }
  return out;
}

class TurnedPictures : public ::testing::TestWithParam<std::shared_ptr<const game::LevelConfig>> {};

TEST_P(TurnedPictures, ATurnInPlayDrawsAsALaunchAtTheNewSize) {
  const game::LevelConfig& config = *GetParam();
  const json run = run_frames::recordedRun(config.scene);
  if (!run.is_array()) GTEST_SKIP() << "no recorded clear run (the every-level test names it)";

  const json none = json::array();
  for (const Target to : kTargets) {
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

// The pause menu holds the level halfway through its run: what it holds, far layers included,
// is laid out for the new size at once, not on the resume.
TEST_P(TurnedPictures, ATurnUnderThePauseMenuDrawsAsALaunchAtTheNewSize) {
  const game::LevelConfig& config = *GetParam();
  const json run = run_frames::recordedRun(config.scene);
  if (!run.is_array()) GTEST_SKIP() << "no recorded clear run (the every-level test names it)";
  json lead = upTo(run_frames::withMarks(run, {{0.5, json::array()}}), "before0");
  lead.push_back({{"key", "Escape"}});
  lead.push_back({{"wait", 500}});
  expectTurnedAsLaunched(lead, waitMs(500));
}

// The clear screen (the final level's win, fading into its closing story) turned as it shows.
TEST_P(TurnedPictures, ATurnOnTheClearScreenDrawsAsALaunchAtTheNewSize) {
  const game::LevelConfig& config = *GetParam();
  const json run = run_frames::recordedRun(config.scene);
  if (!run.is_array()) GTEST_SKIP() << "no recorded clear run (the every-level test names it)";
  expectTurnedAsLaunched(drawnAtTheStart(run), waitMs(500));
}

// The level coming up out of its load's fade, turned in the fade's second half.
TEST_P(TurnedPictures, ATurnInTheFadeInDrawsAsALaunchAtTheNewSize) {
  const game::LevelConfig& config = *GetParam();
  const json run = run_frames::recordedRun(config.scene);
  if (!run.is_array()) GTEST_SKIP() << "no recorded clear run (the every-level test names it)";
  // The run's first step enters the load, which enters the level after 1000 ms with a fade
  // of 1000: 1700 ms on, the level shows through the fade's second half.
  const json lead = json::array({run.at(0), {{"snapshot", "load"}}, {{"wait", 1700}}});
  expectTurnedAsLaunched(lead, waitMs(150));
}

INSTANTIATE_TEST_SUITE_P(Registered, TurnedPictures, ::testing::ValuesIn(levels::allLevelConfigs()),
                         ::testing::PrintToStringParamName());

// The ways out of a cleared level, turned while the torn-down level waits, in the first half
// of the fade (the picture it leaves) and in the second (the scene it enters): a sample.
TEST(TurnedFades, ATurnOnTheWayOutDrawsAsALaunchAtTheNewSize) {
  const json run = run_frames::recordedRun("dt2");
  ASSERT_TRUE(run.is_array());
  struct Case {
    const char* way;
    const char* key;  // Escape quits a result screen; Return presses its first button, restart
    double turnAfterMs, drawnAfterMs;
  };
  // Quit: 2000 ms torn down, then a fade of 1000; restart: 2000 ms, then a fade of 2000.
  const Case cases[] = {{"quit, torn down", "Escape", 1000, 500}, {"quit, fade's first half", "Escape", 2150, 200},
                        {"quit, fade's second half", "Escape", 2600, 200}, {"restart, fade's first half", "Return", 2300, 300},
                        {"restart, fade's second half", "Return", 3300, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    json lead = run;
    lead.push_back({{"key", c.key}});
    lead.push_back({{"wait", c.turnAfterMs}});
    expectTurnedAsLaunched(lead, waitMs(c.drawnAfterMs));
  }
}

// The map revealing the first location on a fresh game's first visit, turned as it plays.
TEST(TurnedMap, ATurnDuringTheRevealDrawsAsALaunchAtTheNewSize) {
  for (const double turnAt : {300.0, 1500.0, 3000.0}) {
    SCOPED_TRACE("turned " + std::to_string(turnAt) + " ms after the map's fade-in");
    const json lead = json::array({{{"enter", "titlescreenload"}}, {{"waitFor", {{"scene", "spc1"}}}, {"timeout", 5000}},
                                   {{"snapshot", "map"}}, {{"wait", turnAt}}});
    expectTurnedAsLaunched(lead, waitMs(400));
  }
}

}  // namespace

