// The pause menu and the resume: what the pause freezes and hides, what the resume shows
// again for the spot and the mode, and the timers the pause holds.
#include "runtime/save_keys.h"
#include "tests/map/map_fixture.h"

namespace map_testing {

namespace {

std::map<std::string, bool> unlockedAt(int spot) {
  auto keys = MapTest::openedUpTo(22);
  keys["unlok"] = true;
  keys["b2unlok"] = true;
  MapTest::startAt(keys, spot);
  return keys;
}

}  // namespace

class MapPauseTest : public MapTest {
 protected:
  std::vector<std::size_t> marks() {
    std::vector<std::size_t> out;
    for (std::size_t k = panel::silverMark1; k <= panel::count; ++k)
      if (panelShown(k)) out.push_back(k);
    return out;
  }
  std::vector<std::size_t> lightsShown() {
    std::vector<std::size_t> out;
    for (std::size_t k = 1; k <= 8; ++k)
      if (shown(map().lightAt(k))) out.push_back(k);
    return out;
  }
};

TEST_F(MapPauseTest, PauseFreezesTheMapBehindTheMenu) {
  auto keys = unlockedAt(7);
  keys["lv7s1"] = keys["lv7s3"] = true;
  auto& m = enterMap(keys);
  until(400);
  tap(button::pause);
  EXPECT_TRUE(buttonShown(button::resume));
  EXPECT_TRUE(buttonShown(button::quit));
  for (std::size_t b : {button::go, button::left, button::right, button::jump, button::pause, button::challengeSwitch,
                        button::normalSwitch})
    EXPECT_FALSE(buttonShown(b)) << "BUTTON " << b;
  EXPECT_TRUE(marks().empty());
  EXPECT_FALSE(panelShown(panel::backdrop));
  EXPECT_EQ(panelAlpha(14), 0);
  EXPECT_TRUE(lightsShown().empty());
  EXPECT_FALSE(m.high1active());
  EXPECT_EQ(m.world()->state(), engine::physics::World::State::paused);
  EXPECT_EQ(game().engine().audio().state(1).status, engine::ChannelStatus::paused);
  EXPECT_TRUE(m.mapActive());  // the camera follows on
  // The highlights settle dark behind the menu.
  game().advanceMs(2000);
  for (std::size_t h = 1; h <= 4; ++h) EXPECT_FALSE(shown(m.highlight(h))) << "highlight " << h;
}

TEST_F(MapPauseTest, ResumeShowsTheSpotAsItWasInEitherMode) {
  struct Case {
    const char* name;
    bool challenge;
    std::vector<std::size_t> marks;
    std::size_t face, otherFace;
  };
  const Case cases[] = {
      {"normal", false, {52, 54}, button::challengeSwitch, button::normalSwitch},
      {"challenge", true, {56}, button::normalSwitch, button::challengeSwitch},
  };
  for (const Case& c : cases) {
    auto keys = unlockedAt(7);
    keys["lv7s1"] = keys["lv7s3"] = keys["lv7g2"] = true;
    auto& m = enterMap(keys);
    if (c.challenge) tap(button::challengeSwitch);
    until(400);
    const auto lightsBefore = lightsShown();
    const auto marksBefore = marks();
    ASSERT_EQ(marksBefore, c.marks) << c.name;
    tap(button::pause);
    game().advanceMs(500);
    tap(button::resume);
    EXPECT_EQ(marks(), c.marks) << c.name;
    EXPECT_TRUE(panelShown(panel::backdrop)) << c.name;
    EXPECT_NEAR(panelAlpha(panel::backdrop), 0.85, 1e-6) << c.name;
    EXPECT_NEAR(panelAlpha(14), 1, 1e-6) << c.name;
    EXPECT_NEAR(panelAlpha(15), 1, 1e-6) << c.name;
    EXPECT_EQ(lightsShown(), lightsBefore) << c.name;
    EXPECT_TRUE(buttonShown(c.face)) << c.name;  // the face of the mode the map is in
    EXPECT_FALSE(buttonShown(c.otherFace)) << c.name;
    EXPECT_EQ(m.challengelevel(), c.challenge) << c.name;
    for (std::size_t b : {button::go, button::left, button::right, button::pause}) EXPECT_TRUE(buttonShown(b)) << c.name;
    EXPECT_FALSE(buttonShown(button::resume)) << c.name;
    EXPECT_EQ(m.world()->state(), engine::physics::World::State::running) << c.name;
    EXPECT_TRUE(m.high1active()) << c.name;
    // The face on show does what it says.
    tap(c.face);
    EXPECT_EQ(m.challengelevel(), !c.challenge) << c.name;
    game().engine().scenes().removeScene("spc1");
    game().engine().endOfEvent();
  }
}

TEST_F(MapPauseTest, ResumeAtTheFinalSpotKeepsItsPanelAndLock) {
  auto keys = unlockedAt(21);
  keys["lv22g2"] = true;
  auto& m = enterMap(keys);
  tap(button::challengeSwitch);
  tap(button::right);
  game().advanceMs(1500);
  ASSERT_EQ(m.location(), 22);
  const auto marksBefore = marks();
  ASSERT_EQ(marksBefore, (std::vector<std::size_t>{56}));
  tap(button::pause);
  tap(button::resume);
  EXPECT_NEAR(panelAlpha(panel::finalBackdrop), 0.85, 1e-6);
  EXPECT_NEAR(panelAlpha(45), 1, 1e-6);
  EXPECT_NEAR(panelAlpha(46), 1, 1e-6);
  EXPECT_EQ(panelAlpha(panel::bridgeCaption), 0);
  EXPECT_EQ(marks(), marksBefore);
  EXPECT_TRUE(panelShown(panel::lockIcon));  // the switch is still inert here
  EXPECT_FALSE(m.unlock());
}

// A pause in the first seconds of a fresh map: resume lets the held reveal commit and its
// first step run, late by the pause.
TEST_F(MapPauseTest, APauseEarlyOnAFreshMapLosesNeitherTheCommitNorTheFirstStep) {
  struct Case {
    double pauseAt, resumeAt;
  };
  const Case cases[] = {{500, 1500}, {1200, 2200}};
  for (const Case& c : cases) {
    // A fresh map of a game that has walked before, so pause and resume answer.
    auto& m = enterMap();
    until(c.pauseAt);
    // The pause control answers at once: it needs no finished reveal.
    tap(button::pause);
    ASSERT_TRUE(buttonShown(button::resume)) << c.pauseAt;
    until(c.resumeAt);
    if (c.pauseAt < 910) {
      EXPECT_FALSE(saved("owm2")) << c.pauseAt;
    }
    EXPECT_EQ(alpha(m.revealSprite(1)), 0) << c.pauseAt;
    tap(button::resume);
    const double held = c.resumeAt - c.pauseAt;
    until(910 + held + 40);
    EXPECT_TRUE(saved("owm2")) << c.pauseAt;
    EXPECT_TRUE(savedFalse("owm2anim")) << c.pauseAt;
    EXPECT_TRUE(savedFalse("owm1")) << c.pauseAt;
    until(1550 + held + 200);
    EXPECT_GT(alpha(m.revealSprite(1)), 0.3) << c.pauseAt;  // the drop sprite fades in
    until(5600);
    EXPECT_TRUE(m.globals().gateOpen(2)) << c.pauseAt;
    game().engine().scenes().removeScene("spc1");
    game().engine().endOfEvent();
    game().commitSaves({{"owm1", true}, {"owm2", false}, {"owm2anim", true}});
  }
}

// The controls answer while the map fades in; a pause taken then holds the map through the
// start step, and the resume leads into it as it would have been.
TEST_F(MapPauseTest, APauseDuringTheFadeInHoldsThePhysicsUntilTheResume) {
  auto& m = enterMap({}, 1000);  // a fresh map: the reveal of location 2 is pending
  until(400);
  tap(button::pause);
  ASSERT_TRUE(buttonShown(button::resume));
  until(1600);
  ASSERT_EQ(game().engine().scenes().current(), "spc1");
  ASSERT_FALSE(game().engine().scenes().transitioning());  // the start step has run
  EXPECT_EQ(m.world()->state(), engine::physics::World::State::paused);
  EXPECT_FALSE(m.location());  // no sensor contact, so no caption over the menu
  EXPECT_EQ(panelAlpha(2), 0);
  EXPECT_EQ(panelAlpha(3), 0);
  EXPECT_FALSE(saved("owm2"));

  tap(button::resume);
  const double held = sinceBuild() - 400;
  EXPECT_EQ(m.world()->state(), engine::physics::World::State::running);
  game().advanceMs(300);
  EXPECT_EQ(m.location(), 1);
  EXPECT_NEAR(panelAlpha(2), 1, 1e-6);
  EXPECT_NEAR(panelAlpha(3), 1, 1e-6);
  // The reveal's held commit and first step run on, late by the pause.
  until(910 + held + 40);
  EXPECT_TRUE(saved("owm2"));
  EXPECT_EQ(alpha(m.revealSprite(1)), 0);
  until(1550 + held + 200);
  EXPECT_GT(alpha(m.revealSprite(1)), 0.3);
  until(6000);
  EXPECT_TRUE(m.globals().gateOpen(2));
}

TEST_F(MapPauseTest, QuitFromAnEarlyPauseStillCommitsTheReveal) {
  enterMap();
  until(400);
  tap(button::pause);
  tap(button::quit);
  game().advanceMs(1000);
  EXPECT_TRUE(saved("owm2"));
  EXPECT_TRUE(savedFalse("owm1"));
}

TEST_F(MapPauseTest, AfterResumeTheHighlightsBlinkAgain) {
  auto& m = enterMap(unlockedAt(7));
  until(400);
  tap(button::pause);
  game().advanceMs(2000);
  tap(button::resume);
  int changes = 0;
  bool last = shown(m.highlight(1));
  for (int i = 0; i < 200; ++i) {
    game().runFrames(1);
    if (shown(m.highlight(1)) != last) {
      last = !last;
      ++changes;
    }
  }
  EXPECT_GE(changes, 3);
}

}  // namespace map_testing
