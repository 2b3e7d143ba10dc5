#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/content_settings.h"
#include "engine/display/content.h"
#include "levels/dt4/dt4_level.h"
#include "tests/tools/document_test.h"

namespace {

// Level 13's two documents, loaded as the game loads them: the marker bodies the rules
// expect, the animations the code runs, balls parked out of reach, the zone, wind and zoom
// markers in the order their flags need, a slide down to its end marker, the fall-out zones
// under the whole course and the screen layers without bodies.
class Dt4Document : public DocumentTest, public ::testing::WithParamInterface<const char*> {
 protected:
  Dt4Document() : DocumentTest(GetParam()) {}
};

TEST_P(Dt4Document, HoldsEverySpriteTheLevelIndexesAndNoneItLeaves) {
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const std::pair<const char*, std::size_t> exactly[] = {{"SWRBG", 11}, {"MORE2", 5},  {"COLLECT", 6}, {"LS2REMOVE", 7},
                                                         {"ABALL", 5},  {"ENEMY", 17}, {"SPAWN", 2},   {"BUTTON", 24},
                                                         {"MAINCHAR", 1}};
  for (const auto& [tag, count] : exactly) EXPECT_EQ(doc->spritesByTag(tag).size(), count) << tag;
  // Tags the level never fetches would stay fixed on screen.
  for (const char* tag : {"CAR", "LEVELSWITCH", "RANDOM2T", "NORMAL", "CHALLENGE", "HIGH", "MORE", "BGG3"})
    EXPECT_TRUE(doc->spritesByTag(tag).empty()) << tag;
  EXPECT_TRUE(doc->parallaxByName("Parallax_1"));
  auto player = at("MAINCHAR", 1);
  EXPECT_NEAR(player->x(), 434, 0.01);
  EXPECT_NEAR(player->y(), 209, 0.01);
}

TEST_P(Dt4Document, BodiesAreWhatTheRulesExpect) {
  std::vector<BodyCase> cases = {
      {{"SWRBG", 1, 11}, sensor},  {{"MORE2", 1, 5}, sensor},   {{"COLLECT", 1, 6}, sensor}, {{"ABALL", 1, 5}, sensor},
      {{"BG3", 1, 1}, sensor},     {{"SLIDET", 1, 1}, solid},   {{"ENEMY", 1, 17}, none},    {{"MAINCHAR", 1, 1}, none},
      {{"BUTTON", 1, 24}, none},   {{"LS2REMOVE", 1, 7}, none}, {{"SPAWN", 1, 2}, none},
  };
  const int boards = static_cast<int>(doc->spritesByTag("JUMPLTF").size());
  cases.push_back({{"SOLID", 1, static_cast<int>(doc->spritesByTag("SOLID").size())}, solid});
  cases.push_back({{"JUMPLTF", 1, boards}, solid});
  expectBodies(cases);
  for (int k = 1; k <= boards; ++k) EXPECT_LE(at("JUMPLTF", k)->height(), 16.01) << "JUMPLTF " << k;
}

TEST_P(Dt4Document, CarriesTheAnimationsTheCodeRuns) {
  expectAnimations({
      {{"MAINCHAR", 1, 1}, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat", "hslide"}},
      {{"ENEMY", 1, 17}, {"enemy1run", "enemy1attack1", "enemy1defeat"}},
      {{"COLLECT", 1, 3}, {"heartn"}},
      {{"LS2REMOVE", 7, 7}, {"windoverlay"}},
      {{"SPAWN", 1, 2}, {"starflash3Final"}},
  });
  const char* coin = std::string(GetParam()) == "dt4b" ? "coinsilver" : "coingold";
  expectAnimations({{{"COLLECT", 4, 6}, {coin}}});
}

TEST_P(Dt4Document, BallsShowOnTheirEnemiesWalksAndParkOutOfReach) {
  expectWalkingFromLoad({{"ENEMY", 1, 17}, {"ABALL", 1, 5}, {"SPAWN", 1, 2}});
  const struct {
    double park, show;
    bool inGround;
  } balls[] = {{551, 252, true}, {-192, 176, false}, {1174, 863, true}, {1900, 811, false}, {-1700, -1332, false}};
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE("ball " + std::to_string(k));
    const auto& b = balls[k - 1];
    const BallSpan span = expectBallBesideItsEnemy(k, b.show);
    if (b.inGround) expectParkedInsideSolid(span, b.park);
    else if (b.park < b.show) expectParkedOutOfReach(span, b.park);
  }
  // Ball 4 parks below the fall-out zone, where no player comes alive.
  EXPECT_GT(balls[3].park, box(*at("MORE2", 1)).bottom);
}

// The route runs to the right: each "movepColl2u" (odd) before the next "movepColl1s" (even),
// "movepColl3u" after them all, "winds" (11) before "windu" (10), the zoom-out before the
// zoom-in and the goal last.
TEST_P(Dt4Document, MarkersLieInTheOrderTheFlagsNeed) {
  for (int k = 2; k <= 9; ++k) EXPECT_GT(at("SWRBG", k)->x(), at("SWRBG", k - 1)->x()) << "zone marker " << k;
  EXPECT_LT(at("SWRBG", 11)->x(), at("SWRBG", 10)->x());
  EXPECT_LT(at("MORE2", 4)->x(), at("MORE2", 5)->x());
  const double goal = at("MORE2", 3)->x();
  for (const char* tag : {"SWRBG", "COLLECT", "ENEMY"})
    for (std::size_t k = 1; k <= doc->spritesByTag(tag).size(); ++k) EXPECT_LT(at(tag, k)->x(), goal) << tag << " " << k;
}

// The slide falls to the right onto ground whose start holds its end marker; both fall-out
// zones lie under the whole course, inside the camera's rectangle.
TEST_P(Dt4Document, TheSlideEndsOnGroundAndTheFallOutZonesLieUnderEveryPit) {
  const Box ramp = box(*at("SLIDET", 1)), end = box(*at("BG3", 1));
  EXPECT_GT(ramp.bottom - ramp.top, 500);
  EXPECT_GE(end.left, ramp.right - 1);
  bool groundUnderEnd = false;
  double lowestGround = -1e9, left = 1e9, right = -1e9;
  for (const Box& s : boxes({"SOLID"})) {
    groundUnderEnd |= s.left <= end.left && s.right >= end.right && std::abs(s.top - end.bottom) < 1;
    lowestGround = std::max(lowestGround, s.bottom);
    left = std::min(left, s.left);
    right = std::max(right, s.right);
  }
  EXPECT_TRUE(groundUnderEnd);
  const Box out1 = box(*at("MORE2", 1)), out2 = box(*at("MORE2", 2));
  EXPECT_GT(out1.top, lowestGround);
  EXPECT_LT(out1.bottom, 3400);
  EXPECT_LE(out1.left, left);
  EXPECT_NEAR(out1.right, out2.left, 1);
  EXPECT_GE(out2.right, right);
  EXPECT_LT(out2.right, 27000);
}

// Zoomed out on the fire escape, the camera shows far above and below the player: wherever
// on the escape the player stands, falls or jumps, every part of the tower it shows is wall,
// on every screen shape up to 21:9 (the view placed as the level places it).
TEST_P(Dt4Document, TheTowersWallFillsAllTheZoomedOutCameraShowsOfIt) {
  constexpr double kZoomedOut = 0.8;  // the level's zoom-out
  const leveldoc::Reach reach;
  std::map<std::string, Box> floors;
  for (const char* tag : {"SOLID", "JUMPLTF"})
    for (std::size_t k = 1; k <= doc->spritesByTag(tag).size(); ++k)
      floors[doc->spritesByTag(tag).at(k)->name()] = box(*doc->spritesByTag(tag).at(k));
  ASSERT_TRUE(floors.count("escape1") && floors.count("escape24") && floors.count("lowest") && floors.count("highroof"));
  const Box tower{floors["escape1"].left, floors["highroof"].top, floors["escape24"].right, floors["lowest"].top};
  const double from = at("MORE2", 4)->x(), to = at("MORE2", 5)->x();  // the zoom-out and the zoom-in

  // The wall's cover of each column of the tower, 4 units apart.
  constexpr double kStep = 4;
  const auto columns = static_cast<std::size_t>((tower.right - tower.left) / kStep) + 1;
  std::vector<std::vector<std::pair<double, double>>> wall(columns);
  for (const auto& s : doc->sprites())
    if (s->layerName() == "back" && s->tag() == "BGG2") {
      const Box b = box(*s);
      for (std::size_t c = 0; c < columns; ++c) {
        const double x = tower.left + kStep * static_cast<double>(c);
        if (x >= b.left && x <= b.right) wall[c].push_back({b.top, b.bottom});
      }
    }

  struct Screen {
    int w, h;
  };
  for (const Screen px : {Screen{1024, 768}, Screen{2048, 1536}, Screen{1280, 800}, Screen{1280, 740}, Screen{1136, 640},
                          Screen{2340, 1080}, Screen{2400, 1080}, Screen{2520, 1080}}) {
    SCOPED_TRACE(std::to_string(px.w) + "x" + std::to_string(px.h));
    const game::ContentSettings content = game::contentSettingsFor({px.w, px.h});
    const double cw = content.contentHeight, ch = content.contentWidth;  // across the long side
    const auto lb = engine::Letterbox::fit(cw, ch, px.w, px.h);
    // The screen's edges in content units, margins included.
    const double left = -lb.offsetX / lb.scale, right = (px.w - lb.offsetX) / lb.scale;
    const double top = -lb.offsetY / lb.scale, bottom = (px.h - lb.offsetY) / lb.scale;
    std::vector<double> shownTop(columns, 1e9), shownBottom(columns, -1e9);
    for (double x = from; x <= to; x += 10) {
      // The player's centre from a jump's height over the highest footing there down to the lowest.
      double high = 1e9, low = -1e9;
      for (const auto& [name, f] : floors)
        if (x >= f.left && x <= f.right && (name == "lowest" || name == "highroof" || name.rfind("escape", 0) == 0)) {
          high = std::min(high, f.top);
          low = std::max(low, f.top);
        }
      if (low < -1e8) continue;
      const double highest = high - reach.height / 2 - reach.apex(), lowest = low - reach.height / 2;
      auto view = [&](double y) {
        return levels::dt4Place({x, y, kZoomedOut, kZoomedOut, cw, ch, {px.w, px.h}});
      };
      const game::ViewPoint up = view(highest), down = view(lowest);
      const double viewLeft = (left - up.x) / kZoomedOut, viewRight = (right - up.x) / kZoomedOut;
      for (std::size_t c = 0; c < columns; ++c) {
        const double cx = tower.left + kStep * static_cast<double>(c);
        if (cx < viewLeft || cx > viewRight) continue;
        shownTop[c] = std::min(shownTop[c], (top - up.y) / kZoomedOut);
        shownBottom[c] = std::max(shownBottom[c], (bottom - down.y) / kZoomedOut);
      }
    }
    int holes = 0;
    for (std::size_t c = 0; c < columns && holes < 5; ++c) {
      double need = std::max(shownTop[c], tower.top);
      const double until = std::min(shownBottom[c], tower.bottom);
      auto spans = wall[c];
      std::sort(spans.begin(), spans.end());
      for (const auto& [t, b] : spans)
        if (t <= need + 0.01) need = std::max(need, b);
      if (need < until - 0.01) {
        double gapEnd = until;
        for (const auto& [t, b] : spans)
          if (t > need) gapEnd = std::min(gapEnd, t);
        ++holes;
        ADD_FAILURE() << "no wall at x " << tower.left + kStep * static_cast<double>(c) << " from y " << need << " to "
                      << gapEnd;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothModes, Dt4Document, ::testing::Values("dt4b", "dt4bChallenge"));

}  // namespace
