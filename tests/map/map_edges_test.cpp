// On a phone wider than 16:9 the map's controls stand as far from their side of the screen, in
// screen heights, as on a 16:9 phone (they once moved inward with the centred content): the
// walk controls, the panel and its mode switch by the left edge, go, pause and the menu's column
// by the right, the jump control by the centre. A tap at a control's drawn place acts.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/harness/game_harness.h"
#include "engine/display/content.h"
#include "engine/engine.h"
#include "map/map_scene.h"
#include "tests/map/map_fixture.h"

namespace map_testing {

namespace {

struct Screen {
  int w, h;
};
const Screen kSixteenByNine{1920, 1080};
const Screen kWide[] = {{2400, 1080}, {2520, 1080}};

enum class Edge { left, centre, right };
struct Item {
  const char* name;
  worldmap::HudGroup group;
  std::size_t position;
  Edge edge;
};
using G = worldmap::HudGroup;
const Item kItems[] = {
    {"left", G::button, button::left, Edge::left},
    {"right", G::button, button::right, Edge::left},
    {"panel backdrop", G::panel, panel::backdrop, Edge::left},
    {"caption", G::panel, panel::caption1(18), Edge::left},
    {"coin mark 1", G::panel, panel::silverMark1, Edge::left},
    {"panel light 1", G::light, 1, Edge::left},
    {"go", G::button, button::go, Edge::right},
    {"pause", G::button, button::pause, Edge::right},
    {"resume", G::button, button::resume, Edge::right},
    {"quit", G::button, button::quit, Edge::right},
    {"mode switch", G::button, button::challengeSwitch, Edge::left},
    {"lock icon", G::panel, panel::lockIcon, Edge::left},
    {"jump", G::button, button::jump, Edge::centre},
};

// A place as drawn, in screen heights: across from the item's own edge (the centre's for a
// centred one), and down from the top.
struct Place {
  double across = 0, down = 0;
};

std::string named(Screen s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

game::GameHarness::Options on(Screen s) {
  game::GameHarness::Options o;
  o.screenWidth = s.w;
  o.screenHeight = s.h;
  return o;
}

// Every location open, the character at spot 18 (spot 19 lies to the right).
void enterAtSpot18(game::GameHarness& h) {
  auto keys = MapTest::openedUpTo(22);
  MapTest::startAt(keys, 18);
  h.commitSaves(keys);
  h.enterScene("spc1");
  h.runFrames(2);
}

worldmap::MapScene& mapIn(game::GameHarness& h) {
  auto* m = dynamic_cast<worldmap::MapScene*>(h.engine().scenes().find("spc1"));
  if (!m) throw std::runtime_error("the map is not loaded");
  return *m;
}

std::map<std::string, Place> drawnPlaces(Screen screen) {
  game::GameHarness h(on(screen));
  enterAtSpot18(h);
  const worldmap::MapScene& m = mapIn(h);
  const auto lb = engine::Letterbox::fit(h.contentWidth(), h.contentHeight(), screen.w, screen.h);
  std::map<std::string, Place> places;
  for (const Item& item : kItems) {
    const auto sprite = (item.group == G::button  ? m.buttonAt(item.position)
                         : item.group == G::panel ? m.panelAt(item.position)
                                                  : m.lightAt(item.position))
                            .lock();
    if (!sprite) continue;
    const auto c = game::GameHarness::centreOf(*sprite);
    double px = 0, py = 0;
    lb.toPixels(c.x, c.y, px, py);
    const double across = item.edge == Edge::left ? px : item.edge == Edge::right ? screen.w - px : px - screen.w / 2.0;
    places[item.name] = {across / screen.h, py / screen.h};
  }
  return places;
}

TEST(MapEdges, ControlsAndPanelStandByTheirEdgesAsOnA16To9Screen) {
  const auto reference = drawnPlaces(kSixteenByNine);
  ASSERT_EQ(reference.size(), std::size(kItems));
  for (const Screen wide : kWide) {
    SCOPED_TRACE(named(wide));
    const auto places = drawnPlaces(wide);
    for (const auto& [name, ref] : reference) {
      ASSERT_TRUE(places.count(name)) << name;
      EXPECT_NEAR(places.at(name).across, ref.across, 1e-3) << name << ", from its edge";
      EXPECT_NEAR(places.at(name).down, ref.down, 1e-3) << name << ", from the top";
    }
  }
}

TEST(MapEdges, TapsAtTheDrawnPlacesOfAWideScreenAct) {
  for (const Screen wide : kWide) {
    SCOPED_TRACE(named(wide));
    game::GameHarness h(on(wide));
    auto tap = [&](std::size_t b) {
      const auto at = h.centreOf("BUTTON", b);
      ASSERT_TRUE(at) << "BUTTON " << b;
      h.tap(*at);
    };
    auto shown = [&](std::size_t b) {
      auto s = mapIn(h).buttonAt(b).lock();
      return s && s->visibleInTree();
    };

    enterAtSpot18(h);
    tap(button::pause);
    EXPECT_TRUE(shown(button::resume)) << "pause did not open the menu";
    tap(button::resume);
    EXPECT_FALSE(shown(button::resume)) << "resume did not close the menu";
    tap(button::right);
    EXPECT_EQ(mapIn(h).move(), 1);
    h.advanceMs(3000);
    EXPECT_EQ(mapIn(h).location(), 19) << "right did not walk to spot 19";
    tap(button::go);
    EXPECT_FALSE(mapIn(h).launchArmed()) << "go did not launch";
    h.advanceMs(8100);
    EXPECT_EQ(h.currentScene(), "spc3load");

    h.engine().scenes().removeScene("spc3load");
    h.engine().scenes().removeScene("spc1");
    h.engine().endOfEvent();
    enterAtSpot18(h);
    tap(button::pause);
    tap(button::quit);
    h.advanceMs(1100);
    EXPECT_EQ(h.currentScene(), "titlescreenreturn") << "quit did not quit";
  }
}

}  // namespace

}  // namespace map_testing
