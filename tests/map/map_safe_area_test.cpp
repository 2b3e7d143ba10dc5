// On every screen shape, with and without a phone's insets, the map's controls stand off the
// picture's edges by a thumb's margin and inside the safe area (the walk controls and go once
// ended in the gesture strip), its taps at their drawn places act, and the mode switch keeps to
// the spot panel as one piece (on wide phones it once floated alone by the centre).
#include <gtest/gtest.h>

#include <string>

#include "app/harness/game_harness.h"
#include "engine/engine.h"
#include "map/map_scene.h"
#include "tests/map/map_fixture.h"
#include "tests/support/safe_places.h"

namespace map_testing {

namespace {

using safe_places::Screen;

struct Control {
  const char* name;
  worldmap::HudGroup group;
  std::size_t position;
};
using G = worldmap::HudGroup;
const Control kControls[] = {
    {"left", G::button, button::left},          {"right", G::button, button::right},
    {"jump", G::button, button::jump},          {"go", G::button, button::go},
    {"pause", G::button, button::pause},        {"resume", G::button, button::resume},
    {"quit", G::button, button::quit},          {"challenge switch", G::button, button::challengeSwitch},
    {"normal switch", G::button, button::normalSwitch}, {"lock icon", G::panel, panel::lockIcon},
    {"panel backdrop", G::panel, panel::backdrop},
};

worldmap::MapScene& enterAtSpot18(game::GameHarness& h) {
  auto keys = MapTest::openedUpTo(22);
  MapTest::startAt(keys, 18);
  h.commitSaves(keys);
  h.enterScene("spc1");
  h.runFrames(2);
  auto* m = dynamic_cast<worldmap::MapScene*>(h.engine().scenes().find("spc1"));
  if (!m) throw std::runtime_error("the map is not loaded");
  return *m;
}

std::shared_ptr<engine::DocumentSprite> spriteOf(const worldmap::MapScene& m, const Control& c) {
  return (c.group == G::button ? m.buttonAt(c.position) : m.panelAt(c.position)).lock();
}

TEST(MapSafeArea, EveryControlStandsOffTheEdgesAndItsTapsAct) {
  for (const Screen& screen : safe_places::screens()) {
    SCOPED_TRACE(safe_places::named(screen));
    game::GameHarness h(safe_places::optionsFor(screen));
    worldmap::MapScene& m = enterAtSpot18(h);
    for (const Control& c : kControls) {
      auto s = spriteOf(m, c);
      ASSERT_TRUE(s) << c.name;
      for (const std::string& wrong : safe_places::misplaced(c.name, *s, h, screen)) ADD_FAILURE() << wrong;
    }
    auto tap = [&](std::size_t b) {
      auto s = m.buttonAt(b).lock();
      ASSERT_TRUE(s && s->visibleInTree()) << "BUTTON " << b << " is not shown";
      h.tap(safe_places::middleOf(*s));
    };
    auto shown = [&](std::size_t b) {
      auto s = m.buttonAt(b).lock();
      return s && s->visibleInTree();
    };
    tap(button::pause);
    EXPECT_TRUE(shown(button::resume)) << "pause did not open the menu";
    tap(button::resume);
    EXPECT_FALSE(shown(button::resume)) << "resume did not close the menu";
    tap(button::right);
    EXPECT_EQ(m.move(), 1) << "right did not take the tap";
  }
}

// The gap between the panel and the mode switch, in screen heights.
double switchGap(const Screen& screen) {
  game::GameHarness h(safe_places::optionsFor(screen));
  worldmap::MapScene& m = enterAtSpot18(h);
  const auto panel = screen_edges::boxOnScreen(*m.panelAt(panel::backdrop).lock());
  const auto lock = screen_edges::boxOnScreen(*m.panelAt(panel::lockIcon).lock());
  const auto face = screen_edges::boxOnScreen(*m.buttonAt(button::challengeSwitch).lock());
  EXPECT_NEAR(lock.left + lock.right, face.left + face.right, 1e-6) << "the lock stands off the switch's place";
  return (lock.left - panel.right) / h.contentHeight();
}

TEST(MapSafeArea, TheModeSwitchKeepsToThePanelOnAWidePhone) {
  const double sixteenByNine = switchGap({1920, 1080});
  for (const Screen& wide : {Screen{2400, 1080}, Screen{2520, 1080}, Screen{3440, 1440}, Screen{2400, 1080, {90, 0, 90, 60}}}) {
    SCOPED_TRACE(safe_places::named(wide));
    EXPECT_NEAR(switchGap(wide), sixteenByNine, 1e-3) << "the switch drifted away from the panel";
  }
}

}  // namespace

}  // namespace map_testing
