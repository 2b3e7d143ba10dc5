// Snapshot fields on real levels, from the scripts in tests/scenarios: what a level shows
// (star flashes, a balcony's alpha, an overlay the pause holds), what it sounds (the wind
// channel across a pause), where its camera stands and where a shortcut puts the player, as
// a level designer reads them off the snapshot lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/levels/recorded_run.h"

namespace {

using json = nlohmann::ordered_json;

std::vector<json> play(const std::string& script, game::GameHarness::Options options = {}) {
  game::GameHarness harness(std::move(options));
  return level_testing::playRecorded(script, harness);
}

// The sprites entries of one tag, in the order the line gives them.
std::vector<json> entries(const json& line, const std::string& tag) {
  std::vector<json> out;
  for (const auto& e : line["sprites"])
    if (e["tag"] == tag) out.push_back(e);
  return out;
}

// "L" for each entry shown, "." for each hidden: a group's state in one string.
std::string shown(const std::vector<json>& group) {
  std::string s;
  for (const auto& e : group) s += e["visible"].get<bool>() ? 'L' : '.';
  return s;
}

const json* channel(const json& line, int number) {
  for (const auto& c : line["channels"])
    if (c["channel"] == number) return &c;
  return nullptr;
}

TEST(SnapshotOnALevel, Level1StarsGoOutAndLightAgainAtNewPointsAndStayOutThroughAPause) {
  const auto snaps = play("urb1-stars.json");
  ASSERT_EQ(snaps.size(), 6u);
  const std::string lit12(12, 'L'), dark12(12, '.'), lit10(10, 'L'), dark10(10, '.');
  struct Expect {
    const char* label;
    std::string spawn, normal;  // group A, group B
    double companions;          // EFFECT 1 and 2 follow group A by alpha
  } expect[] = {
      {"out", dark12, lit10, 0},  {"lit", lit12, lit10, 1},       {"out again", dark12, lit10, 0},
      {"lit again", lit12, lit10, 1}, {"paused", dark12, dark10, 0}, {"resumed", lit12, lit10, 1},
  };
  for (std::size_t i = 0; i < snaps.size(); ++i) {
    SCOPED_TRACE(expect[i].label);
    const json& s = snaps[i];
    ASSERT_EQ(s["label"], expect[i].label);
    const auto a = entries(s, "SPAWN"), b = entries(s, "NORMAL"), companions = entries(s, "EFFECT");
    EXPECT_EQ(shown(a), expect[i].spawn);
    EXPECT_EQ(shown(b), expect[i].normal);
    for (const auto& c : companions) EXPECT_EQ(c["alpha"], expect[i].companions);
    for (const auto& star : a) {
      EXPECT_EQ(star["animation"], "starflash3Final");
      // Every drawn point is a whole number inside group A's rectangle.
      const double x = star["x"].get<double>(), y = star["y"].get<double>();
      EXPECT_EQ(x, std::floor(x));
      EXPECT_EQ(y, std::floor(y));
      EXPECT_TRUE(x >= 500 && x <= 7000 && y >= -470 && y <= -250) << star.dump();
      EXPECT_TRUE(star["body"].is_null());
    }
  }
  // Each lighting shows the star where its last off action put it: a new point.
  EXPECT_NE(entries(snaps[1], "SPAWN")[0]["x"], entries(snaps[3], "SPAWN")[0]["x"]);
  // The pause holds every star's animation; the resume continues them.
  EXPECT_EQ(snaps[4]["level"]["phase"], "phasePaused");
  for (const auto& star : entries(snaps[4], "SPAWN")) EXPECT_FALSE(star["playing"].get<bool>());
  for (const auto& star : entries(snaps[5], "SPAWN")) EXPECT_TRUE(star["playing"].get<bool>());
}

// The wind overlay stays in the document's own layer, so the pause holds it through the
// document while its own animation still counts as running.
TEST(SnapshotOnALevel, AnOverlayTheDocumentsPauseHoldsIsNotPlaying) {
  const auto snaps = play("dt4-pause-overlay.json");
  ASSERT_EQ(snaps.size(), 4u);
  const bool plays[] = {true, false, false, true};
  for (std::size_t i = 0; i < snaps.size(); ++i) {
    SCOPED_TRACE(snaps[i]["label"].get<std::string>());
    const auto overlay = entries(snaps[i], "LS2REMOVE");
    ASSERT_EQ(overlay.size(), 1u);
    EXPECT_EQ(overlay[0]["animation"], "windoverlay");
    EXPECT_EQ(overlay[0]["playing"], plays[i]);
  }
  EXPECT_EQ(snaps[1]["level"]["phase"], "phasePaused");
  EXPECT_EQ(entries(snaps[2], "LS2REMOVE")[0]["frame"], entries(snaps[1], "LS2REMOVE")[0]["frame"]) << "a second later";
}

TEST(SnapshotOnALevel, Level1BalconySeesThroughForTheBodyAndIsWholeAgainAfterAFootEvent) {
  const auto snaps = play("urb1-balcony.json");
  ASSERT_EQ(snaps.size(), 4u);
  const double alpha[] = {1, 0.5, 0.5, 1};  // below, jumping behind, on its floor, back on the street
  for (std::size_t i = 0; i < snaps.size(); ++i) {
    SCOPED_TRACE(snaps[i]["label"].get<std::string>());
    const auto balconies = entries(snaps[i], "DEFAULTOVER");
    ASSERT_EQ(balconies.size(), 2u);
    EXPECT_EQ(balconies[0]["alpha"], alpha[i]);
    EXPECT_EQ(balconies[1]["alpha"], 1) << "a balcony the player never touched";
    // A balcony is a sensor: touching it never counts for jumping.
    EXPECT_EQ(balconies[0]["body"], json({{"type", "static"}, {"sensor", true}}));
  }
}

TEST(SnapshotOnALevel, Level2WindIsPausedByThePauseAndResumedOnlyInsideTheZone) {
  const auto snaps = play("urb2-wind.json");
  ASSERT_EQ(snaps.size(), 6u);
  struct Expect {
    const char* label;
    const char* wind;  // channel 3: "" idle, else its status
    const char* music;
    double overlay;  // HIGH 4
    bool overlayPlays;
  } expect[] = {
      {"calm", "", "playing", 0, true},
      {"windy", "playing", "playing", 1, true},
      {"paused", "paused", "paused", 1, false},
      {"resumed", "playing", "playing", 1, true},
      {"calm again", "paused", "playing", 0, true},
      {"paused and resumed while calm", "paused", "playing", 0, true},
  };
  for (std::size_t i = 0; i < snaps.size(); ++i) {
    SCOPED_TRACE(expect[i].label);
    const json& s = snaps[i];
    ASSERT_EQ(s["label"], expect[i].label);
    const json* wind = channel(s, 3);
    if (*expect[i].wind == '\0') {
      EXPECT_EQ(wind, nullptr) << s["channels"].dump();
    } else {
      ASSERT_NE(wind, nullptr) << s["channels"].dump();
      EXPECT_EQ(*wind, json({{"channel", 3}, {"status", expect[i].wind}, {"volume", 0.3}, {"file", "windslide.mp3"}, {"loopsLeft", -1}}));
    }
    const json* music = channel(s, 1);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ((*music)["status"], expect[i].music);
    const auto overlay = entries(s, "HIGH");
    ASSERT_EQ(overlay.size(), 1u);
    EXPECT_EQ(overlay[0]["alpha"], expect[i].overlay);
    EXPECT_EQ(overlay[0]["playing"], expect[i].overlayPlays);
  }
}

// Level 10's high-water triggers stay out of the view, fixed on screen, while their bodies
// meet the player at their level positions.
TEST(SnapshotOnALevel, APlayerMovedOntoASpriteFixedOnScreenStandsOnItsBody) {
  const auto snaps = play("swr1-high-water.json");
  ASSERT_EQ(snaps.size(), 2u);
  // A trigger left in the document's layer reads in the document's coordinates, those its
  // body has in the level.
  const auto trigger = entries(snaps[0], "HIGH");
  ASSERT_EQ(trigger.size(), 1u);
  ASSERT_EQ(trigger[0]["body"], json({{"type", "static"}, {"sensor", true}}));
  EXPECT_EQ(snaps[0]["level"]["player"]["x"], trigger[0]["x"]);
  EXPECT_EQ(snaps[0]["level"]["player"]["y"], trigger[0]["y"]);
  const auto splash = entries(snaps[1], "HIGH");
  ASSERT_EQ(splash.size(), 1u);
  EXPECT_EQ(splash[0]["visible"], true) << "the trigger met the player";
}

TEST(SnapshotOnALevel, TheCameraHoldsThePlayerAtItsScreenShapesOffset) {
  struct Case {
    int w, h;
    double ox, oy;
    const char* layout;   // the row the layout tables take
    const char* content;  // the content settings' row, which has no 1024 by 768 case
  } cases[] = {
      {1024, 768, 255, 215, "pixels1024x768", "ratioUnder160"},  // tested before the ratio under 1.6
      {2048, 1536, 265, 215, "ratioUnder160", "ratioUnder160"},
      {1136, 640, 270, 175, "ratioOver177", "ratioOver177"},
      {1280, 768, 270, 190, "ratioUnder170", "ratioUnder170"},
      // 1.75: the camera's table has no row over 1.72, so it takes ratioOther.
      {1400, 800, 235, 195, "ratioOver172", "ratioOther"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    game::GameHarness::Options o;
    o.screenWidth = c.w;
    o.screenHeight = c.h;
    const auto snaps = play("dt2-camera.json", o);
    ASSERT_EQ(snaps.size(), 1u);
    const json& level = snaps[0]["level"];
    // In the fade into the level, where the world does not run yet, so the player stands
    // where it was put and the camera follows it.
    EXPECT_EQ(level["phase"], "phaseLoading");
    EXPECT_EQ(level["player"]["x"], 1500);
    EXPECT_EQ(level["player"]["y"], 100);
    EXPECT_EQ(level["camera"], json({{"x", c.ox - 1500}, {"y", c.oy - 100}, {"xScale", 1}, {"yScale", 1}}));
    EXPECT_EQ(snaps[0].value("layoutShape", ""), c.layout);
    EXPECT_EQ(snaps[0].value("contentShape", ""), c.content);
  }
}

TEST(SnapshotOnALevel, AZoomScalesTheCameraAndSpritesStayInLevelCoordinates) {
  const auto snaps = play("dt4-zoom.json");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0]["level"]["camera"]["xScale"], 1);
  const json& zoomed = snaps[1]["level"];
  EXPECT_EQ(zoomed["flags"]["scale"], true);
  EXPECT_EQ(zoomed["camera"]["xScale"], 0.8);
  EXPECT_EQ(zoomed["camera"]["yScale"], 0.8);
  // The player sprite reads as the player's own position, whatever the view's scale.
  const auto player = entries(snaps[1], "MAINCHAR");
  ASSERT_EQ(player.size(), 1u);
  EXPECT_EQ(player[0]["x"], zoomed["player"]["x"]);
  EXPECT_EQ(player[0]["y"], zoomed["player"]["y"]);
  EXPECT_EQ(player[0]["body"], json({{"type", "dynamic"}, {"sensor", false}}));
}

}  // namespace
