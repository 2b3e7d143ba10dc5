// The map's build: the document and its requirements, the restart spot, the lock state,
// the all-coins test, the character's body, the camera per screen shape and the start step.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "runtime/save_keys.h"
#include "tests/map/map_fixture.h"

namespace map_testing {

namespace {

// Builds the save keys of a whole coin collection: 21 levels with 3 silver and 3 gold coins each,
// 126 keys, all set to the same value.
std::map<std::string, bool> allCoins(bool value) {
  std::map<std::string, bool> keys;
  for (int n = 1; n <= 21; ++n)
    for (int k = 1; k <= 3; ++k) {
      keys[game::silverCoinKey(n, k)] = value;
      keys[game::goldCoinKey(n, k)] = value;
    }
  return keys;
}

}  // namespace

// No save keys are committed here, so everything checked is what the map falls back to with
// nothing stored.
TEST_F(MapTest, AFreshInstallStartsAtSpotOneInNormalModeWithTheSwitchLocked) {
  auto& m = enterMap();
  EXPECT_EQ(m.missingRequirements(), "");
  auto c = m.character().lock();
  ASSERT_TRUE(c);
  EXPECT_NEAR(c->x(), 120, 0.01);
  EXPECT_NEAR(c->y(), 144, 0.01);
  EXPECT_EQ(c->animationName(), "hmap2idle");
  EXPECT_DOUBLE_EQ(c->xScale(), 0.85);  // the scale of every walk, from the start
  EXPECT_EQ(m.location(), 1);  // the first contact with its sensor
  EXPECT_FALSE(m.challengelevel());
  EXPECT_FALSE(m.unlock());
  EXPECT_FALSE(m.bridge());
  EXPECT_FALSE(m.bridge2());
  EXPECT_TRUE(panelShown(panel::lockIcon));
  EXPECT_FALSE(panelShown(panel::glow2));
  EXPECT_TRUE(buttonShown(19));  // a spare that stays as the document shows it
  // These positions are in the same button list as the controls below but must start hidden; a
  // failure prints the position, since the loop covers several.
  for (std::size_t p : {11u, 15u, 16u, 17u, 18u, 20u}) EXPECT_FALSE(buttonShown(p)) << "BUTTON " << p;
  for (std::size_t p : {button::go, button::challengeSwitch, button::right, button::left, button::pause})
    EXPECT_TRUE(buttonShown(p)) << "BUTTON " << p;
  // The panel fades in the spot's backdrop and captions; no coin of level 1 is taken.
  until(300);
  EXPECT_NEAR(panelAlpha(panel::backdrop), 0.85, 1e-6);
  EXPECT_NEAR(panelAlpha(2), 1, 1e-6);
  EXPECT_NEAR(panelAlpha(3), 1, 1e-6);
  for (std::size_t k = 52; k <= 57; ++k) EXPECT_FALSE(panelShown(k)) << "mark " << k;
}

// What the map's code takes for granted of "owmap" before anything sets it.
TEST_F(MapTest, TheDocumentStartsAsTheMapExpectsIt) {
  // Loads the document into a physics world of its own, without entering the map scene, so the
  // values read are the document's and not ones the map's build has already changed.
  engine::physics::World world(game().engine());
  auto doc = game().engine().documents().load(worldmap::kMapDocument, &world);
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty());
  auto list = [&](const char* tag) { return doc->spritesByTag(tag); };
  const auto hud = list("CHALLENGE");
  // The sprite lists count from 1. Positions 1 to 50 start transparent through their alpha, while
  // 52 to 57 are hidden by their visible flag, so raising the alpha alone would not bring those
  // up. Position 51 is in neither loop.
  for (std::size_t i = 1; i <= 50; ++i) EXPECT_EQ(hud.at(i)->alpha(), 0) << "CHALLENGE " << i;
  for (std::size_t i = 52; i <= 57; ++i) EXPECT_FALSE(hud.at(i)->visible()) << "CHALLENGE " << i;
  for (const char* tag : {"LEVELSWITCH", "MOVEP", "HIGH"}) {
    const auto l = list(tag);
    for (std::size_t i = 1; i <= l.size(); ++i) EXPECT_EQ(l.at(i)->alpha(), 0) << tag << " " << i;
  }
  const auto markers = list("LS2REMOVE");
  for (std::size_t i = 1; i <= 23; ++i) EXPECT_EQ(markers.at(i)->alpha(), 0) << "LS2REMOVE " << i;
  for (std::size_t i = 24; i <= 46; ++i) EXPECT_FALSE(markers.at(i)->visible()) << "LS2REMOVE " << i;
  const auto buttons = list("BUTTON");
  for (std::size_t b : {button::go, button::challengeSwitch, button::right, button::left, button::pause})
    EXPECT_TRUE(buttons.at(b)->visible()) << "BUTTON " << b;
  // The lock icon is drawn over the mode switch it covers.
  const engine::Group& layer = *doc->layer().lock();
  EXPECT_GT(layer.indexOf(hud.at(panel::lockIcon).get()), layer.indexOf(buttons.at(button::challengeSwitch).get()));
  // The document must hold exactly as many sensors as the map's own table counts, so adding one to
  // either side alone fails here.
  EXPECT_EQ(list("NORMAL").size(), worldmap::listCounts().sensors);
}

TEST_F(MapTest, TheCharacterHasADynamicBodyWithoutGravitySoItStaysPutAndMeetsTheSensors) {
  auto& m = enterMap();
  auto c = m.character().lock();
  ASSERT_TRUE(c);
  auto* body = engine::physics::bodyOf(*c);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->type(), engine::physics::BodyType::dynamicBody);
  EXPECT_EQ(body->gravityScale(), 0);
  EXPECT_TRUE(body->fixedRotation());
  // Three seconds are long enough for a body that gravity acts on to leave its place, which would
  // also change the spot its sensor reported.
  game().advanceMs(3000);
  EXPECT_NEAR(c->x(), 120, 0.01);
  EXPECT_NEAR(c->y(), 144, 0.01);
  EXPECT_EQ(m.location(), 1);
}

// Each case rebuilds the map from its own set of loc keys and checks both the place and the spot
// that the contact then reports. With 3 and 10 both true the character stands at 3522, -614, which
// is spot 10.
TEST_F(MapTest, TheHighestTrueRestartKeyPlacesTheCharacter) {
  struct Case {
    std::vector<int> trueKeys;
    double x, y;
    int spot;
  };
  const Case cases[] = {
      {{19}, 3463, -3224, 19},   // after the bridge top
      {{21}, 3724, -3224, 21},   // after spot 22
      {{3, 10}, 3522, -614, 10}, // two true keys: the later one wins
      {{}, 120, 144, 1},         // none true: where the document puts it
  };
  for (const Case& c : cases) {
    auto keys = openedUpTo(22);
    // All 21 keys are written in every pass, false first and then the case's true ones, so no spot
    // set by an earlier pass can win.
    for (int n = 1; n <= 21; ++n) keys["loc" + std::to_string(n)] = false;
    for (int n : c.trueKeys) keys["loc" + std::to_string(n)] = true;
    auto& m = enterMap(keys);
    auto ch = m.character().lock();
    ASSERT_TRUE(ch);
    EXPECT_NEAR(ch->x(), c.x, 0.01) << "spot " << c.spot;
    EXPECT_NEAR(ch->y(), c.y, 0.01) << "spot " << c.spot;
    EXPECT_EQ(m.location(), c.spot);
    // The scene is removed and the event ended before the next pass, so that its enterMap builds
    // the map anew; the reference m must not be used after this.
    game().engine().scenes().removeScene("spc1");
    game().engine().endOfEvent();
  }
}

// The coins alone decide bridge(), while the gate needs the unlok key as well: all 126 coins with
// unlok false give a bridge but a closed gate.
TEST_F(MapTest, TheBridgeTopOpensOnlyWithEveryCoinAndChallengeModeUnlocked) {
  struct Case {
    const char* name;
    bool unlok;
    bool lastCoin;
    bool bridge, gate;
  };
  const Case cases[] = {
      {"every coin, challenge unlocked", true, true, true, true},
      {"every coin, challenge locked", false, true, true, false},
      {"125 coins, challenge unlocked", true, false, false, false},
  };
  for (const Case& c : cases) {
    auto keys = openedUpTo(22);
    for (const auto& [k, v] : allCoins(true)) keys[k] = v;
    // Has to follow the loop above, which sets this key to true; with it false, 125 of the 126
    // coins remain.
    keys["lv21g3"] = c.lastCoin;
    keys["unlok"] = c.unlok;
    auto& m = enterMap(keys);
    EXPECT_EQ(m.bridge(), c.bridge) << c.name;
    EXPECT_EQ(m.globals().gateOpen(worldmap::kBridgeTop), c.gate) << c.name;
    EXPECT_EQ(m.unlock(), c.unlok) << c.name;
    EXPECT_EQ(panelShown(panel::lockIcon), !c.unlok) << c.name;
    game().engine().scenes().removeScene("spc1");
    game().engine().endOfEvent();
  }
}

TEST_F(MapTest, TheHighlightsGoOffFirstAt864AndTakeTheirColour) {
  auto& m = enterMap(openedUpTo(3));
  for (std::size_t h = 1; h <= 4; ++h) {
    auto s = m.highlight(h).lock();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->tint(), (engine::Color{248 / 255.0, 200 / 255.0, 8 / 255.0, 0.8}));
  }
  // Times count from the build. The checks at 850 and 885 stand on either side of 864, with some
  // room because time advances in frames.
  until(850);
  EXPECT_TRUE(shown(m.highlight(1)));
  until(885);
  for (std::size_t h = 1; h <= 4; ++h) EXPECT_FALSE(shown(m.highlight(h))) << "highlight " << h;
  // The highlights come back 532 ms after going off, at 864 + 532 = 1396, so this looks at 1416.
  until(864 + 532 + 20);
  EXPECT_TRUE(shown(m.highlight(4)));
}

// Only the transit scene is entered by hand; it leads to the map by itself, and the two frames
// after that let the map's start step run before the loaded scenes are listed.
TEST_F(MapTest, StartRemovesTheTransitThatLedHere) {
  game().engine().scenes().gotoScene("titlescreenload");
  game().engine().endOfEvent();
  ASSERT_TRUE(game().waitForScene("spc1", 5000));
  game().runFrames(2);
  const auto loaded = game().loadedScenes();
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "titlescreenload"), 0);
  EXPECT_FALSE(game().indicator());
}

// The camera keeps the character at the screen shape's point.
class MapCameraTest : public MapTest, public ::testing::WithParamInterface<std::tuple<int, int, double, double>> {};

TEST_P(MapCameraTest, KeepsTheCharacterAtTheShapesPoint) {
  const auto [w, h, ox, oy] = GetParam();
  // The screen size is set before enterMap, the first use of the game in this test.
  options.screenWidth = w;
  options.screenHeight = h;
  auto& m = enterMap();
  game().runFrames(2);
  auto c = m.character().lock();
  ASSERT_TRUE(c);
  double x = 0, y = 0;
  // Takes the middle of the character's own box through its whole chain of parents, so the
  // camera's shift is part of the result.
  c->worldTransform().apply(c->width() / 2, c->height() / 2, x, y);
  EXPECT_NEAR(x, ox, 1e-6);
  EXPECT_NEAR(y, oy, 1e-6);
}

// With r as width over height, 1136 by 640 gives 1.775, 800 by 480 gives 1.667 and 1024 by 600
// gives 1.707, each close to a limit. 1024 by 768 and 2048 by 1536 share r = 1.333 yet expect 210
// and 255 across, so the exact size has to be tested before the ratio.
INSTANTIATE_TEST_SUITE_P(Shapes, MapCameraTest,
                         ::testing::Values(std::make_tuple(1024, 768, 210.0, 215.0),  // exactly 1024 by 768
                                           std::make_tuple(1136, 640, 270.0, 175.0),  // r > 1.77
                                           std::make_tuple(2048, 1536, 255.0, 215.0), // r < 1.6
                                           std::make_tuple(800, 480, 255.0, 215.0),   // r < 1.7
                                           std::make_tuple(1024, 600, 230.0, 175.0)));  // otherwise

}  // namespace map_testing
