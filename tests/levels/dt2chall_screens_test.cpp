// Screenshots of the challenge twin for people to look at: the key on its ledge, the gate
// closed, and the gate open once the key is taken. Written only when DT2_SCREENSHOTS names a
// folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/content_settings.h"
#include "engine/display/renderer.h"
#include "tests/levels/dt2chall_play.h"

namespace {

using namespace dt2_testing;

// Draws three pictures in one run. The player is set down at the gate and back again by position,
// which spares the route over the last pit, and the keychallenge flag shows whether the key is
// still to be taken.
TEST(Dt2ChallScreens, TheKeyAndTheGateClosedAndOpen) {
  const char* dir = std::getenv("DT2_SCREENSHOTS");
  if (!dir) GTEST_SKIP() << "set DT2_SCREENSHOTS to a folder to write them";
  const int w = 1136, h = 640;
  engine::Engine eng;
  useGameAssets(eng);
  const game::ContentSettings s = game::contentSettingsFor({w, h});
  engine::ContentSettings c{static_cast<double>(s.contentHeight), static_cast<double>(s.contentWidth), {}};
  for (const auto& row : s.suffixes) c.imageSuffixes.push_back({row.suffix, row.minScale});
  eng.stage().setPixelSize(w, h);
  eng.stage().applyContentSettings(c);
  levels::registerLevelScenes(eng.scenes());
  eng.scenes().gotoScene("dt2chall", engine::Effect::fade, 1000);
  eng.endOfEvent();
  eng.advanceMs(1100);
  auto& lv = *dynamic_cast<game::LevelScene*>(eng.scenes().find("dt2chall"));
  engine::OffscreenRenderer r(eng, w, h);
  ASSERT_TRUE(r.ok());
  r.setAssetsRoot(assetsRoot().string());
  const std::string base = std::string(dir) + "/dt2chall-1136x640-";
  Autopilot a(eng, lv);
  auto p = lv.player().lock();
  auto atTheGate = [&] {
    // Sets the player 60 units left of the gate, at x 6170, and 45 above -3562, to drop onto the
    // floor. The first wait comes before settle() because settle() ends at once if the player
    // still counts as grounded from the old place.
    p->setPosition(kChallengeGateX - 60, -3562 - 45);
    a.waitMs(300);
    a.settle();
    a.waitMs(300);
  };

  playToTheLastPit(a);
  a.waitMs(200);
  r.draw();
  EXPECT_TRUE(r.savePng(base + "key.png"));

  atTheGate();
  ASSERT_TRUE(lv.state().flag("keychallenge"));
  r.draw();
  EXPECT_TRUE(r.savePng(base + "gate-closed.png"));

  // Back to x 4480, where playToTheLastPit() stopped, because climbToTheKey() begins with a jump
  // straight up from there.
  p->setPosition(4480, -3562 - 45);
  a.waitMs(300);
  a.settle();
  climbToTheKey(a);
  ASSERT_FALSE(lv.state().flag("keychallenge"));
  atTheGate();
  r.draw();
  EXPECT_TRUE(r.savePng(base + "gate-open.png"));
}

}  // namespace
