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
  std::string noGpu;  // why the GPU's renderer could not be made
  pictures::Picture picture;
};

// Each turn is drawn by the software renderer and by a GPU (SDL's OpenGL renderer on the
// offscreen video driver), each against a launch on the same.
enum class Drawer { software, gpu };
constexpr Drawer kDrawers[] = {Drawer::software, Drawer::gpu};
const char* named(Drawer d) { return d == Drawer::gpu ? "gpu" : "software"; }

// The script played at w x h, then the frame drawn; with `drawSnapshots` each snapshot draws
// too, as a screen would, so a fade begun after one has the picture it leaves.
Shot shoot(const json& script, int w, int h, bool drawSnapshots = false, Drawer drawer = Drawer::software) {
  Shot s;
#if defined(__SANITIZE_ADDRESS__)
  // Mesa's GL drivers are unloaded holding allocations that LeakSanitizer reports from an
  // unknown module, which no suppression can name: the software half runs alone there.
  if (drawer == Drawer::gpu) {
    s.noGpu = "the system's GL drivers under LeakSanitizer";
    return s;
  }
#endif
  game::GameHarness::Options o;
  o.screenWidth = w;
  o.screenHeight = h;
  o.gpu = drawer == Drawer::gpu;
  game::GameHarness harness(o);
  std::ostringstream lines, err;
  if (!harness.drawer()) {
    s.noGpu = harness.gpuProblem();
    return s;
  }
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
// same steps launched at the new size, on each renderer. A few edges where a texture enlarged
// for the old size still draws may differ; never a layer left where it stood. Without a GPU
// the software renderer's half still runs and the test is then skipped.
void expectTurnedAsLaunched(const json& lead, const json& after) {
  for (const Drawer drawer : kDrawers)
    for (const Target to : kTargets) {
      SCOPED_TRACE(std::string("turned from 1136x640 to ") + to.name + ", drawn by " + named(drawer));
      const Shot a = shoot(joined(joined(lead, json::array({{{"resize", to.name}}})), after), 1136, 640, true, drawer);
      if (!a.noGpu.empty()) GTEST_SKIP() << a.noGpu;
      const Shot b = shoot(joined(lead, after), to.w, to.h, true, drawer);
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
  for (const Drawer drawer : kDrawers)
    for (const Target to : kTargets) {
      // Turned halfway through play, drawn a second or so later.
      const json plain = upTo(run_frames::withMarks(run, {{0.5, none}, {0.55, none}}), "before1");
      const json turned = upTo(run_frames::withMarks(run, {{0.5, json::array({{{"resize", to.name}}})}, {0.55, none}}), "before1");
      SCOPED_TRACE(std::string("turned from 1136x640 to ") + to.name + ", drawn by " + named(drawer));
      const Shot a = shoot(turned, 1136, 640, false, drawer);
      if (!a.noGpu.empty()) GTEST_SKIP() << a.noGpu;
      const Shot b = shoot(plain, to.w, to.h, false, drawer);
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
    // Escape quits a result screen; the focus starts on its way on, so Up (once to show the
    // focus, once to move it) takes it to restart for Return.
    std::vector<const char*> keys;
    double turnAfterMs, drawnAfterMs;
  };
  // Quit: 2000 ms torn down, then a fade of 1000; restart: 2000 ms, then a fade of 2000.
  const std::vector<const char*> quit = {"Escape"}, restart = {"Up", "Up", "Return"};
  const Case cases[] = {{"quit, torn down", quit, 1000, 500}, {"quit, fade's first half", quit, 2150, 200},
                        {"quit, fade's second half", quit, 2600, 200}, {"restart, fade's first half", restart, 2300, 300},
                        {"restart, fade's second half", restart, 3300, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    json lead = run;
    for (const char* key : c.keys) lead.push_back({{"key", key}});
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

// The title's intro turned as it plays: the opening pieces, the big flash and the star
// flashes stand where a launch at the new size puts them, from the first frame after the turn.
TEST(TurnedTitle, ATurnDuringTheIntroDrawsAsALaunchAtTheNewSize) {
  for (const double turnAt : {1000.0, 2500.0, 4500.0, 5800.0, 12000.0})
    for (const double drawnAfter : {0.0, 700.0}) {
      SCOPED_TRACE("turned " + std::to_string(turnAt) + " ms into the intro, drawn " + std::to_string(drawnAfter) + " ms later");
      expectTurnedAsLaunched(waitMs(turnAt), waitMs(drawnAfter));
    }
}

// The map winding down after Go, turned on the way: the mode switch and the panel's lights,
// which stay after the panel has gone, stand where a launch at the new size leaves them.
TEST(TurnedMap, ATurnDuringTheGoSequenceDrawsAsALaunchAtTheNewSize) {
  for (const double turnAt : {500.0, 1500.0, 3000.0, 6000.0})
    for (const double drawnAfter : {0.0, 400.0}) {
      SCOPED_TRACE("turned " + std::to_string(turnAt) + " ms after Go, drawn " + std::to_string(drawnAfter) + " ms later");
      const json lead = json::array({{{"enter", "spc1"}}, {{"wait", 5580}}, {{"snapshot", "at the spot"}},
                                     {{"key", "Return"}}, {{"wait", turnAt}}});
      expectTurnedAsLaunched(lead, waitMs(drawnAfter));
    }
}

}  // namespace
