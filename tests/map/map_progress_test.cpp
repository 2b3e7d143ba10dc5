// Progress and unlock: the fresh map reveals location 2, a level's first clear reveals the
// next location on the next build and commits it 910 ms later, unlocked locations open
// their gates, dots and markers.
#include "runtime/save_keys.h"
#include "tests/map/map_fixture.h"

namespace map_testing {

TEST_F(MapTest, AFreshMapRevealsLocationTwoAndOpensItsGateAt5500) {
  auto& m = enterMap();
  // Nothing of the map is shown yet and every gate is closed.
  for (std::size_t d = 1; d <= 72; ++d) EXPECT_EQ(alpha(m.pathDot(d)), 0) << "dot " << d;
  for (std::size_t l = 1; l <= 23; ++l) EXPECT_EQ(alpha(m.marker(l)), 0) << "marker " << l;
  EXPECT_FALSE(m.globals().gateOpen(2));

  until(900);
  EXPECT_TRUE(saved("owm2anim") || !game().savedValues().count("owm2anim"));
  until(930);
  EXPECT_TRUE(savedFalse("owm2anim"));
  EXPECT_TRUE(saved("owm2"));
  EXPECT_TRUE(savedFalse("owm1"));

  // The controls stay dead until the reveal has ended.
  hold(button::right, 200);
  EXPECT_EQ(m.location(), 1);
  EXPECT_FALSE(m.crateMainRegistered());

  until(2540);
  EXPECT_EQ(alpha(m.pathDot(1)), 0);
  until(5100);
  EXPECT_FALSE(m.globals().gateOpen(2));
  EXPECT_NEAR(alpha(m.pathDot(1)), 0.7, 1e-6);
  EXPECT_NEAR(alpha(m.pathDot(2)), 0.4, 1e-6);
  EXPECT_NEAR(alpha(m.marker(1)), 1, 1e-6);
  EXPECT_NEAR(alpha(m.marker(2)), 1, 1e-6);
  until(5480);
  EXPECT_FALSE(m.globals().gateOpen(2));
  until(5520);
  EXPECT_TRUE(m.globals().gateOpen(2));
  EXPECT_EQ(m.globals().lvAnim1st, false);
  EXPECT_EQ(m.globals().lvAnim[2], false);

  // Now the right control walks to location 2.
  tap(button::right);
  game().advanceMs(2200);
  EXPECT_EQ(m.location(), 2);
}

TEST_F(MapTest, TheNextBuildOfAFreshlyOpenedMapShowsLocationTwoOpen) {
  enterMap();
  until(1000);
  game().engine().scenes().removeScene("spc1");
  game().engine().endOfEvent();
  auto& m = enterMap();
  EXPECT_NEAR(alpha(m.pathDot(1)), 0.7, 1e-6);
  EXPECT_NEAR(alpha(m.pathDot(2)), 0.7, 1e-6);
  for (std::size_t d = 3; d <= 8; ++d) EXPECT_EQ(alpha(m.pathDot(d)), 0) << "dot " << d;
  EXPECT_NEAR(alpha(m.marker(1)), 1, 1e-6);
  EXPECT_NEAR(alpha(m.marker(2)), 1, 1e-6);
  EXPECT_TRUE(m.globals().gateOpen(2));
  EXPECT_FALSE(m.globals().gateOpen(3));
  // No reveal plays again: the drop sprite of location 2 stays unseen.
  until(2500);
  EXPECT_EQ(alpha(m.revealSprite(1)), 0);
}

// The handshake with a level: level N - 1's first normal clear stores owmNanim true; the
// next build reveals location N and commits it 910 ms later.
class MapRevealTest : public MapTest, public ::testing::WithParamInterface<std::tuple<int, double>> {};

TEST_P(MapRevealTest, AFirstClearRevealsTheNextLocationAndCommitsIt) {
  const auto [n, finalMs] = GetParam();
  auto keys = openedUpTo(n - 1);
  keys[game::revealKey(n)] = true;
  startAt(keys, std::min(n - 1, 21));
  auto& m = enterMap(keys);
  EXPECT_EQ(m.globals().lvAnim[static_cast<std::size_t>(n)], true);
  EXPECT_FALSE(m.globals().gateOpen(n));
  const auto& row = worldmap::locationRow(n);
  for (std::size_t d = row.dots.first; d <= row.dots.last; ++d) EXPECT_EQ(alpha(m.pathDot(d)), 0) << "dot " << d;

  until(930);
  EXPECT_TRUE(savedFalse(game::revealKey(n)));
  EXPECT_TRUE(saved(game::unlockedKey(n)));
  until(finalMs - 30);
  EXPECT_FALSE(m.globals().gateOpen(n));
  until(finalMs + 30);
  EXPECT_TRUE(m.globals().gateOpen(n));
  EXPECT_EQ(m.globals().lvAnim[static_cast<std::size_t>(n)], false);
  for (std::size_t d = row.dots.first; d <= row.dots.last; ++d) EXPECT_NEAR(alpha(m.pathDot(d)), 0.7, 1e-6) << "dot " << d;
  for (std::size_t mk : row.markers) EXPECT_NEAR(alpha(m.marker(mk)), 1, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Locations, MapRevealTest,
                         ::testing::Values(std::make_tuple(3, 5500.0), std::make_tuple(8, 5500.0),
                                           std::make_tuple(9, 6500.0), std::make_tuple(19, 6500.0),
                                           std::make_tuple(22, 5500.0)));

TEST_F(MapTest, LevelSevensFirstClearThroughItsReturnRevealsLocationEight) {
  // What the level leaves behind on its first normal clear, then its way back to the map.
  auto keys = openedUpTo(7);
  keys["owm8anim"] = true;
  keys["owm8animMall"] = false;
  startAt(keys, 7);
  game().commitSaves(keys);
  game().engine().scenes().gotoScene("dt2return");
  game().engine().endOfEvent();
  ASSERT_TRUE(game().waitForScene("spc1", 5000));
  game().runFrames(2);
  auto& m = map();
  EXPECT_EQ(m.location(), 7);
  game().advanceMs(1000);
  EXPECT_TRUE(savedFalse("owm8anim"));
  EXPECT_TRUE(saved("owm8"));
  EXPECT_TRUE(savedFalse("owm8animMall"));  // the map never writes the guard
}

TEST_F(MapTest, UnlockedLocationsOpenTheirGatesAndShowWhatLaterOnesHid) {
  struct Case {
    int last;
    std::vector<std::pair<std::size_t, double>> dots;
    int closedGate;
  };
  const Case cases[] = {
      {8, {{9, 0.7}, {18, 0.7}, {22, 0.7}, {23, 0}}, 9},
      {22, {{67, 0.7}, {69, 0.7}, {70, 0.7}, {71, 0}, {72, 0}}, 0},
  };
  for (const Case& c : cases) {
    auto& m = enterMap(openedUpTo(c.last));
    for (int n = 2; n <= c.last; ++n) EXPECT_TRUE(m.globals().gateOpen(n)) << "gate " << n;
    if (c.closedGate) {
      EXPECT_FALSE(m.globals().gateOpen(c.closedGate));
    }
    for (const auto& [d, a] : c.dots) EXPECT_NEAR(alpha(m.pathDot(d)), a, 1e-6) << "up to " << c.last << ", dot " << d;
    EXPECT_NEAR(alpha(m.marker(4)), 1, 1e-6);
    if (c.last == 22) {
      EXPECT_NEAR(alpha(m.marker(23)), 1, 1e-6);
      EXPECT_NEAR(alpha(m.highSprite(1)), 1, 1e-6);
    }
    game().engine().scenes().removeScene("spc1");
    game().engine().endOfEvent();
  }
}

TEST_F(MapTest, ARevealFlagForAnOpenLocationPlaysNothingAndCommitsAgain) {
  auto keys = openedUpTo(5);
  keys["owm5anim"] = true;
  startAt(keys, 4);
  auto& m = enterMap(keys);
  EXPECT_TRUE(m.globals().gateOpen(5));
  until(2100);
  EXPECT_EQ(alpha(m.revealSprite(worldmap::dropSprite(5))), 0);
  until(1000);
  EXPECT_TRUE(savedFalse("owm5anim"));
  EXPECT_TRUE(saved("owm5"));
}

}  // namespace map_testing
