// A slow page delivers a tap's start and end in one frame: Play and the level's pause and
// resume act on such a tap as on one spread over frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/harness/game_harness.h"
#include "app/title/title_scene.h"
#include "engine/engine.h"
#include "runtime/level_scene.h"

namespace {

using engine::TouchPhase;

// Both phases queued as the window queues them, then one frame dispatches them.
void oneFrameTap(game::GameHarness& h, game::GameHarness::Point at, int id = 7) {
  h.engine().input().queue(id, TouchPhase::began, at.x, at.y);
  h.engine().input().queue(id, TouchPhase::ended, at.x, at.y);
  h.runFrames(1);
}

TEST(OneFrameTaps, PlayPauseAndResumeEachActOnATapOfOneFrame) {
  game::GameHarness h;
  h.advanceMs(2000);
  oneFrameTap(h, {20, 20}, 1);  // the intro skip
  auto play = h.centreOf("BUTTON", game::titlebutton::play);
  ASSERT_TRUE(play);
  oneFrameTap(h, *play, 2);
  EXPECT_TRUE(h.waitForScene("story1", 5000)) << "Play took no tap of one frame";

  h.enterScene("urb1load");
  ASSERT_TRUE(h.waitForScene("urb1", 5000));
  auto* lv = dynamic_cast<game::LevelScene*>(h.engine().scenes().find("urb1"));
  ASSERT_TRUE(lv);
  h.advanceMs(1500);
  ASSERT_EQ(lv->phase(), game::LevelPhase::phasePlaying);
  const auto& at = lv->config().buttons;
  const struct {
    const char* button;
    std::size_t position;
    std::function<bool()> acted;
  } steps[] = {
      {"pause", at.pause, [&] { return lv->phase() == game::LevelPhase::phasePaused && lv->state().menuUp; }},
      {"resume", at.resume, [&] { return lv->phase() == game::LevelPhase::phasePlaying && !lv->state().menuUp; }},
  };
  int id = 10;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.button);
    auto p = h.centreOf("BUTTON", s.position);
    ASSERT_TRUE(p);
    oneFrameTap(h, *p, id++);
    h.runFrames(2);
    EXPECT_TRUE(s.acted());
  }
}

}  // namespace
