// The map fading in shows the panel of the spot it was built at whole: its backdrop and its
// captions with the rules and dots, not the rules alone with the panel popping in at the end.
#include "map/map_tables.h"
#include "tests/map/map_fixture.h"

namespace map_testing {

namespace {

class MapFadeInTest : public MapTest {};

TEST_F(MapFadeInTest, ThePanelOfTheBuiltSpotShowsThroughTheFadeIn) {
  for (int spot : {1, 7, 21}) {
    SCOPED_TRACE("spot " + std::to_string(spot));
    auto keys = openedUpTo(22);
    startAt(keys, spot);
    enterMap(keys, 1000);
    const worldmap::SensorRow* row = worldmap::spotSensor(spot);
    ASSERT_TRUE(row);
    ASSERT_TRUE(game().engine().scenes().transitioning());
    const auto expectWhole = [&](const char* when) {
      if (row->backdrop) {
        EXPECT_NEAR(panelAlpha(row->backdrop), 0.85, 1e-6) << when;
      }
      for (std::size_t c : row->captions) {
        if (c) {
          EXPECT_NEAR(panelAlpha(c), 1, 1e-6) << when << ": caption " << c;
        }
      }
    };
    expectWhole("as the fade-in begins");
    until(700);
    expectWhole("through the fade-in");
    until(1600);
    ASSERT_FALSE(game().engine().scenes().transitioning());
    EXPECT_EQ(map().location(), spot) << "the contact named the spot after all";
    expectWhole("after it");
    game().replaceScene("titlescreen");
  }
}

// A pause taken during the fade-in hides what the build showed, as it hides an arrival's.
TEST_F(MapFadeInTest, APauseDuringTheFadeInHidesTheBuiltSpotsCaptions) {
  auto keys = openedUpTo(22);
  startAt(keys, 7);
  enterMap(keys, 1000);
  until(400);
  tap(worldmap::button::pause);
  for (std::size_t c : worldmap::spotSensor(7)->captions) {
    if (c) {
      EXPECT_EQ(panelAlpha(c), 0) << "caption " << c;
    }
  }
  EXPECT_FALSE(panelShown(panel::backdrop));
}

}  // namespace

}  // namespace map_testing
