// Screenshots of the map for people to look at: the street with a level's coins, a fresh
// map's reveal, challenge mode in space and the pause menu. Written only when
// MAP_SCREENSHOTS names a folder.
#include <cstdlib>

#include "runtime/save_keys.h"
#include "tests/map/map_fixture.h"

namespace map_testing {

struct Shot {
  int w, h;
  const char* name;
};

class MapScreens : public MapTest, public ::testing::WithParamInterface<Shot> {
 protected:
  void shoot(const std::string& what) {
    const std::string file = std::string(dir_) + "/map-" + GetParam().name + "-" + what + ".png";
    EXPECT_TRUE(game().screenshot(file)) << file;
  }
  void SetUp() override {
    dir_ = std::getenv("MAP_SCREENSHOTS");
    if (!dir_) GTEST_SKIP() << "set MAP_SCREENSHOTS to a folder to write them";
    options.screenWidth = GetParam().w;
    options.screenHeight = GetParam().h;
  }
  void restart() {
    game().engine().scenes().removeScene("spc1");
    game().engine().endOfEvent();
  }

 private:
  const char* dir_ = nullptr;
};

TEST_P(MapScreens, AroundTheMap) {
  // A fresh map, halfway through the reveal of location 2.
  enterMap();
  until(2700);
  shoot("reveal");
  restart();

  // The street: level 2 with two silver coins taken.
  auto keys = openedUpTo(7);
  keys["lv2s1"] = keys["lv2s3"] = true;
  startAt(keys, 1);
  enterMap(keys);
  tap(button::right);
  game().advanceMs(2600);
  shoot("street");
  restart();

  // Challenge mode at 19 in space, the bridge open above.
  keys = openedUpTo(22);
  for (int n = 1; n <= 21; ++n)
    for (int k = 1; k <= 3; ++k) keys[game::silverCoinKey(n, k)] = keys[game::goldCoinKey(n, k)] = true;
  keys["unlok"] = keys["b2unlok"] = true;
  startAt(keys, 18);
  enterMap(keys);
  tap(button::challengeSwitch);
  tap(button::right);
  game().advanceMs(1200);
  shoot("space");

  tap(button::pause);
  game().advanceMs(300);
  shoot("paused");
}

INSTANTIATE_TEST_SUITE_P(Shapes, MapScreens, ::testing::Values(Shot{1136, 640, "1136x640"}, Shot{1024, 768, "1024x768"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace map_testing
