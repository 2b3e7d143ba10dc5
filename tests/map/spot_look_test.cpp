// A development build's look at one spot (--map-at, --map-reveal): the map opens from the title
// with every spot before it open, the character at it or its reveal playing, the guide's later
// spot too, and the player's saved game untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <variant>

#include "app/harness/game_harness.h"
#include "engine/engine.h"
#include "map/map_scene.h"
#include "map/spot_look.h"
#include "runtime/save_keys.h"
#include "tests/levels/guide_level.h"

namespace {

using worldmap::SpotLook;

worldmap::MapScene* mapIn(game::GameHarness& h) {
  return dynamic_cast<worldmap::MapScene*>(h.engine().scenes().find("spc1"));
}

struct Case {
  const char* name;
  bool guide;  // the guide's later spot, on its copy of the assets
  int spot;    // 0: the guide's
  SpotLook look;
  int standsAt;  // where the map builds the character; 0: the guide's spot
};

}  // namespace

TEST(SpotLook, TheMapOpensAtTheSpotWithEverySpotBeforeItOpen) {
  const Case cases[] = {
      {"a spot of the game's own", false, 10, SpotLook::standing, 10},
      {"a spot of the game's own, revealed", false, 10, SpotLook::revealing, 9},
      {"the final level's spot, from 21", false, 22, SpotLook::standing, 21},
      {"a later spot", true, 0, SpotLook::standing, 0},
      {"a later spot, revealed after the final level's win", true, 0, SpotLook::revealing, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<guide_level::Installed> guide;
    if (c.guide) guide.emplace();
    const int spot = c.spot ? c.spot : guide_level::spot();
    const int standsAt = c.standsAt ? c.standsAt : guide_level::spot();
    auto saves = worldmap::spotLookSaves(spot, c.look);
    using Keys = std::map<std::string, bool>;
    ASSERT_TRUE(std::holds_alternative<Keys>(saves)) << std::get<std::string>(saves);
    game::GameHarness::Options o = c.guide ? guide_level::harnessOptions() : game::GameHarness::Options{};
    o.lookSaves = std::get<Keys>(saves);
    game::GameHarness h(o);
    ASSERT_TRUE(h.waitForScene("spc1", 5000)) << "the map opens from the title, at " << h.currentScene();
    h.advanceMs(100);
    auto* m = mapIn(h);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->location(), standsAt);
    EXPECT_TRUE(m->globals().gateOpen(spot > worldmap::kFinalSpot ? worldmap::kFinalSpot : spot - 1))
        << "the spot before it is open";
    if (c.look == SpotLook::standing) {
      EXPECT_TRUE(m->globals().gateOpen(spot)) << "it is open";
    } else {
      EXPECT_FALSE(m->globals().gateOpen(spot)) << "not before its reveal";
      h.advanceMs(7000);
      EXPECT_TRUE(m->globals().gateOpen(spot)) << "its reveal opens it";
    }
    EXPECT_TRUE(std::filesystem::is_empty(h.saveFolder())) << "the look writes no saved game";
  }
}

TEST(SpotLook, NamesASpotThatIsNoLevelSpot) {
  for (int spot : {0, 1, worldmap::kBridgeTop, 99}) {
    const auto saves = worldmap::spotLookSaves(spot, SpotLook::standing);
    ASSERT_TRUE(std::holds_alternative<std::string>(saves)) << spot;
    EXPECT_EQ(std::get<std::string>(saves).rfind("no level spot " + std::to_string(spot) + " to look at: the map has 2, 3,", 0), 0u)
        << std::get<std::string>(saves);
  }
}
