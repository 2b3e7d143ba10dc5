// Leaving the map: the launch chain and its teardown stages, the launch table's restart
// spot and load scene, a launch of a level that does not exist yet, and the quit to the title.
#include <stdexcept>

#include "runtime/save_keys.h"
#include "tests/map/map_fixture.h"

namespace map_testing {

namespace {

std::map<std::string, bool> allOpenWithChallenge() {
  auto keys = MapTest::openedUpTo(22);
  for (int n = 1; n <= 21; ++n)
    for (int k = 1; k <= 3; ++k) keys[game::silverCoinKey(n, k)] = keys[game::goldCoinKey(n, k)] = true;
  keys["unlok"] = true;
  keys["b2unlok"] = true;
  return keys;
}

}  // namespace

class MapLaunchTest : public MapTest {
 protected:
  // Exactly one restart key true, and which.
  int restartSpotSaved() {
    int found = 0, count = 0;
    for (int n = 1; n <= 21; ++n)
      if (saved(game::restartSpotKey(n))) {
        found = n;
        ++count;
      }
    return count == 1 ? found : -count;
  }
};

TEST_F(MapLaunchTest, EachRowStoresItsRestartSpotAndEntersItsLoadSceneInTime) {
  struct Case {
    int startSpot;
    std::size_t walkControl;  // 0: launch where the map starts
    bool challenge;
    const char* loadScene;
    double enteredAfterMs;  // after the go press
    int restartSpot;
  };
  const Case cases[] = {
      {1, 0, false, "urb1load", 8000, 1},
      {4, 0, false, "urb3load", 9000, 4},
      {4, 0, true, "urb3loadChal", 8000, 4},
      {7, 0, false, "dt2load", 8000, 7},
      {7, 0, true, "dt2loadChal", 8000, 7},
      {21, button::right, true, "spc7f2load", 8000, 21},   // spot 22
      {21, button::right, false, "spc7load", 8000, 21},
      {19, button::jump, false, "spc6load", 8000, 19},     // the bridge top
  };
  for (const Case& c : cases) {
    const std::string name = std::string(c.loadScene) + (c.challenge ? " (challenge)" : "");
    auto keys = allOpenWithChallenge();
    startAt(keys, c.startSpot);
    auto& m = enterMap(keys);
    if (c.challenge || c.walkControl == button::jump) tap(button::challengeSwitch);
    if (c.walkControl) {
      tap(c.walkControl);
      game().advanceMs(2000);
    }
    ASSERT_TRUE(m.uusipositio()) << name;
    const double pressed = sinceBuild();
    tap(button::go);
    until(pressed + 6970);
    EXPECT_EQ(restartSpotSaved(), c.startSpot) << name;  // as the visit began
    until(pressed + 7030);
    EXPECT_EQ(restartSpotSaved(), c.restartSpot) << name;
    until(pressed + c.enteredAfterMs - 30);
    EXPECT_EQ(game().currentScene(), "spc1") << name;
    until(pressed + c.enteredAfterMs + 30);
    EXPECT_EQ(game().currentScene(), c.loadScene) << name;
    // Start afresh for the next row.
    game().engine().scenes().removeScene(c.loadScene);
    game().engine().scenes().removeScene("spc1");
    game().engine().endOfEvent();
  }
}

TEST_F(MapLaunchTest, TheChainTearsTheMapDownInItsStages) {
  auto keys = openedUpTo(8);
  startAt(keys, 7);
  auto& m = enterMap(keys);
  const double pressed = sinceBuild();
  tap(button::go);
  EXPECT_FALSE(m.uusipositio());
  EXPECT_TRUE(game().indicator());
  EXPECT_FALSE(m.crateMainRegistered());
  // A second press, a walk or a switch start nothing from now on.
  tap(button::go);
  tap(button::left);
  EXPECT_FALSE(m.crateMainRegistered());

  until(pressed + 1040);
  EXPECT_FALSE(m.mapActive());
  EXPECT_FALSE(m.followCameraRegistered());  // the view no longer moves
  EXPECT_FALSE(m.high1active());
  EXPECT_FALSE(panelShown(panel::backdrop));
  EXPECT_TRUE(panelShown(2 * 7));  // the captions stay until the panel goes
  until(pressed + 2020);
  EXPECT_EQ(game().engine().audio().state(1).status, engine::ChannelStatus::idle);
  EXPECT_FALSE(m.panelAt(panel::backdrop).lock());
  EXPECT_TRUE(m.character().lock());
  EXPECT_TRUE(m.buttonAt(button::go).lock());
  until(pressed + 7020);
  EXPECT_FALSE(m.character().lock());
  for (std::size_t b : {button::right, button::left, button::jump, button::pause, button::go, button::resume, button::quit})
    EXPECT_FALSE(m.buttonAt(b).lock()) << "BUTTON " << b;
  EXPECT_TRUE(m.buttonAt(button::challengeSwitch).lock());  // left to the stop step
  EXPECT_EQ(m.location(), 7);  // removing the character leaves the spot
}

TEST_F(MapLaunchTest, GoBeforeTheFirstContactDoesNothing) {
  game().commitSaves(openedUpTo(3));
  game().enterScene("spc1");
  auto& m = map();
  ASSERT_FALSE(m.location().has_value());
  press(button::go);
  EXPECT_TRUE(m.uusipositio());
  EXPECT_TRUE(m.launchArmed());
  game().advanceMs(100);
  EXPECT_EQ(m.location(), 1);
  // Once the contact has set the spot, the next event of the touch launches.
  lift(button::go);
  EXPECT_FALSE(m.launchArmed());
  game().advanceMs(8100);
  EXPECT_EQ(game().currentScene(), "urb1load");
}

// A level that is missing (here level 3's first part, taken out): its load scene falls back
// to the map, which builds again with the character at the launched spot and answers its
// controls.
TEST_F(MapLaunchTest, ALaunchOfAMissingLevelComesBackToAWorkingMap) {
  game().engine().scenes().unregisterScene("mallp1");
  auto keys = openedUpTo(4);
  startAt(keys, 3);
  enterMap(keys);
  tap(button::go);
  ASSERT_TRUE(game().waitForScene("mallp1load", 12000));
  ASSERT_TRUE(game().waitForScene("spc1", 5000));
  EXPECT_TRUE(game().consoleHas("no scene \"mallp1\""));
  game().runFrames(2);
  auto& m = map();
  EXPECT_EQ(m.location(), 3);
  EXPECT_TRUE(m.uusipositio());
  EXPECT_TRUE(m.mapActive());
  EXPECT_TRUE(m.followCameraRegistered());
  tap(button::right);
  game().advanceMs(3500);
  EXPECT_EQ(m.location(), 4);
}

TEST_F(MapLaunchTest, QuitFromThePauseMenuLeavesForTheTitleAndKeepsTheRestartSpot) {
  auto keys = openedUpTo(8);
  startAt(keys, 7);
  auto& m = enterMap(keys);
  tap(button::left);
  game().advanceMs(2500);
  ASSERT_EQ(m.location(), 6);
  tap(button::pause);
  ASSERT_TRUE(buttonShown(button::quit));
  const double pressed = sinceBuild();
  tap(button::quit);
  EXPECT_FALSE(m.mapActive());
  EXPECT_FALSE(m.character().lock());
  EXPECT_FALSE(m.buttonAt(button::quit).lock());
  EXPECT_FALSE(m.panelAt(panel::backdrop).lock());
  EXPECT_EQ(game().engine().audio().state(1).status, engine::ChannelStatus::idle);
  EXPECT_TRUE(game().indicator());
  until(pressed + 970);
  EXPECT_EQ(game().currentScene(), "spc1");
  until(pressed + 1030);
  EXPECT_EQ(game().currentScene(), "titlescreenreturn");
  ASSERT_TRUE(game().waitForScene("titlescreen", 5000));
  EXPECT_FALSE(mapLoaded());
  EXPECT_TRUE(saved("loc7"));
}

TEST_F(MapLaunchTest, QuitDuringARevealCountsItAsFinished) {
  auto keys = openedUpTo(8);
  keys["owm9anim"] = true;
  startAt(keys, 8);
  auto& m = enterMap(keys);
  until(3000);
  tap(button::pause);
  tap(button::quit);
  EXPECT_TRUE(m.globals().gateOpen(9));
  EXPECT_EQ(m.globals().lvAnim[9], false);
  EXPECT_EQ(m.globals().lvAnim1st, false);
  // The pair would fade out from 3500 ms: that step is gone.
  const auto pair = m.revealSprite(worldmap::pairSprite(9, 1));
  const double before = alpha(pair);
  EXPECT_GT(before, 0.8);
  until(4200);
  EXPECT_EQ(alpha(pair), before);
  EXPECT_TRUE(saved("owm9"));
}

}  // namespace map_testing
