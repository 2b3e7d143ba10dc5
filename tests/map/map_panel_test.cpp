// The spot panel's coin marks per mode, the mode switch and its lock, and which HUD layout
// each screen takes.
#include <algorithm>

#include "runtime/save_keys.h"
#include "tests/map/map_fixture.h"
#include "tests/support/safe_places.h"

namespace map_testing {

namespace {

// Asks for each panel position from silverMark1 up to and including panel::count, since positions
// count from 1. The result is in ascending order, so a test can compare it with a plain list.
std::vector<std::size_t> shownMarks(MapTest& t, const std::function<bool(std::size_t)>& shown) {
  std::vector<std::size_t> out;
  for (std::size_t k = panel::silverMark1; k <= panel::count; ++k)
    if (shown(k)) out.push_back(k);
  (void)t;
  return out;
}

// "unlok" is what lets the mode switch answer. "b2unlok", which the walk to 22 in challenge mode
// also waits for, is left to the tests that need it.
std::map<std::string, bool> unlockedAll() {
  auto keys = MapTest::openedUpTo(22);
  keys["unlok"] = true;
  return keys;
}

}  // namespace

class MapPanelTest : public MapTest {
 protected:
  std::vector<std::size_t> marks() {
    return shownMarks(*this, [this](std::size_t k) { return panelShown(k); });
  }
  // The 5000 ms leave time for the walk to end, but nothing here checks that it did, so callers
  // test location() themselves.
  void walkTo(std::size_t control) {
    tap(control);
    game().advanceMs(5000);
  }
};

// Level 5 with silver coins 1 and 3 and gold coin 2 taken.
TEST_F(MapPanelTest, AnArrivalShowsTheCoinsTakenInTheMode) {
  struct Case {
    const char* name;
    bool challenge;
    std::vector<std::size_t> marks;
  };
  // Silver coin k is marked at position 51 + k and gold coin k at 54 + k: silver 1 and 3 give 52
  // and 54, gold 2 gives 56.
  const Case cases[] = {
      {"normal: silver 1 and 3", false, {52, 54}},
      {"challenge: gold 2", true, {56}},
  };
  for (const Case& c : cases) {
    auto keys = unlockedAll();
    // Both cases save the same three coins, so a difference in the marks can come from the mode
    // alone.
    keys["lv5s1"] = keys["lv5s3"] = keys["lv5g2"] = true;
    // Starting one spot short makes the marks and captions come from walking into 5, not from the
    // build.
    startAt(keys, 4);
    auto& m = enterMap(keys);
    if (c.challenge) tap(button::challengeSwitch);
    ASSERT_EQ(m.challengelevel(), c.challenge);
    walkTo(button::right);
    ASSERT_EQ(m.location(), 5) << c.name;
    EXPECT_EQ(marks(), c.marks) << c.name;
    // The captions of level n checked here sit at 2n and 2n + 1, so 10 and 11 for level 5, and 8
    // is the first of level 4.
    EXPECT_NEAR(panelAlpha(10), 1, 1e-6) << c.name;  // the captions of level 5
    EXPECT_NEAR(panelAlpha(11), 1, 1e-6) << c.name;
    EXPECT_EQ(panelAlpha(8), 0) << c.name;  // level 4's are out
    // Takes the map down so that the next case builds its own from its own keys. The reference m
    // must not be used after this.
    game().engine().scenes().removeScene("spc1");
    game().engine().endOfEvent();
  }
}

TEST_F(MapPanelTest, ASwitchPressWhileStandingSwapsTheMarksOfTheMode) {
  auto keys = unlockedAll();
  keys["lv5s1"] = keys["lv5s2"] = keys["lv5g3"] = true;
  startAt(keys, 5);
  auto& m = enterMap(keys);
  EXPECT_EQ(marks(), (std::vector<std::size_t>{52, 53}));
  // Drops what has sounded so far, so the count of one below covers the switch alone.
  game().takeSounds();
  press(button::challengeSwitch);
  // Frames run between press and lift because the pressed face shows only while the switch is
  // held; the marks have swapped by then, before the release.
  game().runFrames(2);
  EXPECT_TRUE(buttonShown(button::challengePressed));
  EXPECT_EQ(marks(), (std::vector<std::size_t>{57}));
  EXPECT_FALSE(shown(m.marker(5)));
  // Challenge markers follow from 24 with level 1, so level n is at 24 + (n - 1): 28 here, 44 for
  // level 21.
  EXPECT_TRUE(shown(m.marker(24 + 4)));  // the challenge marker of 5
  lift(button::challengeSwitch);
  EXPECT_TRUE(m.challengelevel());
  EXPECT_TRUE(buttonShown(button::normalSwitch));
  EXPECT_FALSE(buttonShown(button::challengeSwitch));
  const auto sounds = game().takeSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].channel, 2);
  EXPECT_EQ(sounds[0].file, "switch.wav");

  press(button::normalSwitch);
  game().runFrames(2);
  lift(button::normalSwitch);
  EXPECT_FALSE(m.challengelevel());
  EXPECT_EQ(marks(), (std::vector<std::size_t>{52, 53}));
  EXPECT_TRUE(buttonShown(button::challengeSwitch));
  // The way back sounds on channel 3, the way there on 2. The list was emptied above, so its first
  // entry belongs to this press.
  EXPECT_EQ(game().takeSounds().at(0).channel, 3);
}

// A click or a quick tap: the switch is pressed and released before a frame has run.
TEST_F(MapPanelTest, ASwitchTappedWithinOneFrameBringsTheGateMarksAndWalksInLine) {
  struct Case {
    bool finalChallengeOpen;
    int reached;
  };
  for (const Case& c : {Case{false, 21}, Case{true, 22}}) {
    auto keys = unlockedAll();
    // This key decides the outcome: without it the switch closes gate 22 and the walk ends where
    // it began, at 21; with it the walk reaches 22.
    keys["b2unlok"] = c.finalChallengeOpen;
    keys["lv21s1"] = keys["lv21g2"] = true;
    startAt(keys, 21);
    auto& m = enterMap(keys);
    ASSERT_EQ(marks(), (std::vector<std::size_t>{52}));
    // The gate is open in normal mode in both cases, so a closed gate after the tap is the
    // switch's doing.
    ASSERT_TRUE(m.globals().gateOpen(22));
    press(button::challengeSwitch);
    lift(button::challengeSwitch);
    EXPECT_TRUE(m.challengelevel());
    EXPECT_EQ(m.globals().gateOpen(22), c.finalChallengeOpen) << c.finalChallengeOpen;
    EXPECT_EQ(marks(), (std::vector<std::size_t>{56})) << c.finalChallengeOpen;
    EXPECT_FALSE(shown(m.marker(21)));
    EXPECT_TRUE(shown(m.marker(24 + 20)));  // the challenge marker of 21
    walkTo(button::right);
    EXPECT_EQ(m.location(), c.reached) << c.finalChallengeOpen;
    game().engine().scenes().removeScene("spc1");
    game().engine().endOfEvent();
  }
}

// A reveal of location 22 that ends in challenge mode opens its gate; the walk there still
// waits for the final challenge level to be reachable.
TEST_F(MapPanelTest, TheWalkToTwentyTwoInChallengeModeNeedsTheFinalChallengeOpen) {
  auto keys = openedUpTo(21);
  // A reveal flag for a location not yet open makes the build play its reveal.
  keys["owm22anim"] = true;
  keys["unlok"] = true;
  startAt(keys, 21);
  auto& m = enterMap(keys);
  tap(button::challengeSwitch);
  ASSERT_TRUE(m.challengelevel());
  // The reveal of 22 opens its gate at 5500 ms, so 6000 is past it.
  until(6000);  // the reveal is over
  // With the gate known to be open, staying at 21 must come from the missing "b2unlok".
  ASSERT_TRUE(m.globals().gateOpen(22));
  walkTo(button::right);
  EXPECT_EQ(m.location(), 21);
}

TEST_F(MapPanelTest, TheModeSwitchIsLockedUntilChallengeModeIsUnlocked) {
  auto keys = openedUpTo(22);
  startAt(keys, 7);
  auto& m = enterMap(keys);
  game().takeSounds();
  EXPECT_TRUE(panelShown(panel::lockIcon));
  tap(button::challengeSwitch);
  EXPECT_FALSE(m.challengelevel());
  EXPECT_TRUE(game().takeSounds().empty());
  // The face still offers challenge mode: a refused press changes nothing.
  EXPECT_TRUE(buttonShown(button::challengeSwitch));
  EXPECT_FALSE(buttonShown(button::normalSwitch));
  EXPECT_FALSE(buttonShown(button::challengePressed));
}

TEST_F(MapPanelTest, SpotTwentyTwoShowsOnlyTheBonusGoldAndLocksTheSwitch) {
  struct Case {
    bool bonusGold;
    bool challenge;
    std::vector<std::size_t> marks;
  };
  // Spot 22 marks nothing in normal mode even with the gold saved, position 56 in challenge mode,
  // and nothing there without the coin.
  const Case cases[] = {{true, false, {}}, {true, true, {56}}, {false, true, {}}};
  for (const Case& c : cases) {
    auto keys = unlockedAll();
    keys["lv22g2"] = c.bonusGold;
    keys["b2unlok"] = true;
    startAt(keys, 21);
    auto& m = enterMap(keys);
    if (c.challenge) tap(button::challengeSwitch);
    walkTo(button::right);
    ASSERT_EQ(m.location(), 22);
    EXPECT_EQ(marks(), c.marks) << c.bonusGold << c.challenge;
    EXPECT_NEAR(panelAlpha(panel::finalBackdrop), 0.85, 1e-6);
    EXPECT_NEAR(panelAlpha(45), 1, 1e-6);
    // "unlok" is saved, so here it is the spot that holds the lock.
    EXPECT_FALSE(m.unlock());
    EXPECT_TRUE(panelShown(panel::lockIcon));
    const bool mode = m.challengelevel();
    // Taps the face on show for the current mode; the other one is hidden.
    tap(c.challenge ? button::normalSwitch : button::challengeSwitch);
    EXPECT_EQ(m.challengelevel(), mode);
    // Back at 21 the switch answers again and the lock is gone.
    walkTo(button::left);
    EXPECT_EQ(m.location(), 21);
    EXPECT_TRUE(m.unlock());
    EXPECT_FALSE(panelShown(panel::lockIcon));
    game().engine().scenes().removeScene("spc1");
    game().engine().endOfEvent();
  }
}

TEST_F(MapPanelTest, TheBridgeTopShowsItsCaptionAndNoMarks) {
  auto keys = unlockedAll();
  // With every coin of levels 1 to 21 taken, an empty list of marks cannot be due to missing
  // coins.
  for (int n = 1; n <= 21; ++n)
    for (int k = 1; k <= 3; ++k) keys[game::silverCoinKey(n, k)] = keys[game::goldCoinKey(n, k)] = true;
  startAt(keys, 19);
  auto& m = enterMap(keys);
  tap(button::challengeSwitch);
  walkTo(button::jump);
  ASSERT_EQ(m.location(), worldmap::kBridgeTop);
  EXPECT_TRUE(marks().empty());
  EXPECT_EQ(panelAlpha(panel::backdrop), 0);
  // Either caption may be the one on show, so the more opaque of the two is measured.
  EXPECT_GT(std::max(panelAlpha(panel::bridgeCaption), panelAlpha(panel::bridgeCaptionAlt)), 0.99);
  EXPECT_TRUE(panelShown(panel::lockIcon));
  EXPECT_FALSE(m.unlock());
}

// Which layout a screen takes, read from where the go control lands (or would, but for the
// thumb's margin).
class MapLayoutTest : public MapTest, public ::testing::WithParamInterface<std::tuple<int, int, double, double>> {};

TEST_P(MapLayoutTest, TheScreenTakesItsLayout) {
  const auto [w, h, goWidthFraction, goFromBottom] = GetParam();
  // The size must be set before enterMap, which lays the map out for it.
  options.screenWidth = w;
  options.screenHeight = h;
  auto& m = enterMap();
  auto go = m.buttonAt(button::go).lock();
  ASSERT_TRUE(go);
  const double cw = game().contentWidth(), ch = game().contentHeight();
  EXPECT_TRUE(safe_places::atOrBroughtIn(*go, goWidthFraction * cw, ch - goFromBottom, game().engine().stage()));
}

INSTANTIATE_TEST_SUITE_P(Screens, MapLayoutTest,
                         ::testing::Values(std::make_tuple(768, 1024, 0.93, 33.0),     // exactly 1024 by 768
                                           std::make_tuple(1536, 2048, 0.91, 36.0),    // r < 1.6
                                           std::make_tuple(640, 960, 0.91, 36.0),      // r < 1.6
                                           std::make_tuple(800, 1280, 0.99, 35.0),     // r = 1.6: r < 1.7
                                           std::make_tuple(600, 1024, 1.03, 40.0),     // r 1.707: otherwise
                                           std::make_tuple(640, 1136, 0.99, 35.0),     // r 1.775: r > 1.77
                                           std::make_tuple(1080, 1920, 0.99, 35.0)));  // r > 1.77

}  // namespace map_testing
