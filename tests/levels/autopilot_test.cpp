// The route autopilot on level 7's document: the steps that level 7's routes do not take, the
// touches it keeps, and a recorded run that replays to the very state the autopilot left.
#include "tests/support/autopilot.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <sstream>
#include <string>

#include "app/harness/game_harness.h"
#include "levels/dt2/dt2_level.h"
#include "tests/levels/level_on_its_document.h"
#include "tools/scenario/scenario.h"

namespace {

using namespace autopilot;
using engine::TouchPhase;

class Autopiloting : public level_testing::LevelOnItsDocument {
 protected:
  Autopiloting() : LevelOnItsDocument("dt2", {"dt2load", "dt2reload", "dt2return"}) {}
};

TEST_F(Autopiloting, JumpsOnceGroundedPastTheMarkStillHoldingItsDirection) {
  auto& lv = enter();
  Autopilot a(eng, lv);
  a.play({settle(), jumpPast(-100, 1)});
  EXPECT_GE(a.player()->x(), -100);
  const auto& t = a.touches();
  ASSERT_EQ(t.size(), 3u);
  // Right (button 6, finger 2) held; jump (button 2, finger 3) tapped within one frame.
  EXPECT_EQ(t[0].button, 6u);
  EXPECT_EQ(t[0].id, 2);
  EXPECT_EQ(t[0].phase, TouchPhase::began);
  EXPECT_EQ(t[1].button, 2u);
  EXPECT_EQ(t[1].phase, TouchPhase::began);
  EXPECT_EQ(t[2].button, 2u);
  EXPECT_EQ(t[2].phase, TouchPhase::ended);
  EXPECT_EQ(t[1].frame, t[2].frame);
  a.play(waitFor(airborne(500)));
  EXPECT_EQ(lv.crate.canJump, 0) << "the tap did not jump";
  EXPECT_EQ(lv.crate.move, 1) << "right was let go";
}

TEST_F(Autopiloting, StopLetsGoAndEndsTheRoute) {
  auto& lv = enter();
  Autopilot a(eng, lv);
  a.play({settle(), hold(1), waitMs(300), stop(), runTo(-1000)});
  EXPECT_TRUE(a.stopped());
  ASSERT_FALSE(a.touches().empty());
  EXPECT_EQ(a.touches().back().button, 6u);
  EXPECT_EQ(a.touches().back().phase, TouchPhase::ended);
  for (const auto& t : a.touches()) EXPECT_NE(t.button, 4u) << "the step after stop ran";
  EXPECT_EQ(lv.crate.move, 0);
}

// A route's author reads the moments of its run (playShotMs among them) off the trace: its
// times are the run's own, from the level's start on, not the game's since start-up.
TEST_F(Autopiloting, ItsTraceTellsTheRunsOwnTime) {
  auto& lv = enter();
  setenv("LEVEL_TRACE", "1", 1);
  Autopilot a(eng, lv);
  unsetenv("LEVEL_TRACE");
  ::testing::internal::CaptureStderr();
  a.play(Route{waitMs(500)});
  const std::string trace = ::testing::internal::GetCapturedStderr();
  ASSERT_NE(trace.find("step 1:"), std::string::npos) << trace;
  EXPECT_NEAR(std::stod(trace), 500, 17) << trace;
}

TEST(AutopilotRecording, TheScriptReplaysToTheStateTheAutopilotLeft) {
  const Route route = {settle(), runTo(300), jumpAt(450), holdUntil(1, playerPast(560, 1, 2000)), settle(),
                       runBy(-200)};
  const Recording rec = record(*levels::dt2Config(), route, "end");
  ASSERT_TRUE(rec.error.empty()) << rec.error;
  EXPECT_EQ(rec.script.front(), (nlohmann::ordered_json{{"enter", "dt2load"}}));
  EXPECT_EQ(rec.script.back(), (nlohmann::ordered_json{{"snapshot", "end"}}));

  game::GameHarness replay;
  std::ostringstream out, err;
  const scenario::Script script = scenario::parse(rec.script.dump());
  ASSERT_TRUE(script.ok()) << script.error;
  ASSERT_EQ(scenario::run(script, replay, {}, out, err), scenario::kExitOk) << err.str();
  const auto last = nlohmann::ordered_json::parse(out.str());
  EXPECT_EQ(last["timeMs"], rec.endSnapshot["timeMs"]);
  EXPECT_EQ(last["level"], rec.endSnapshot["level"]);
}

}  // namespace
