#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/document/document_sprite.h"
#include "engine/document/level_document.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "tools/leveldoc/leveldoc.h"

namespace {

// Level 1's document, loaded as the game loads it, holds what the level's code takes from it
// beyond the bare counts: which sprites walk from load and which wait for the demonstration,
// which bodies only report contacts, the animations the code runs, the stars' sky, the order
// of the route and a street closed below.
class Urb1Document : public ::testing::Test {
 protected:
  Urb1Document() {
    e.documents().config().assetsRoot = GAME_ASSETS_DIR;
    e.documents().config().tags = leveldoc::kTags;
    e.documents().config().untaggedTag = "DEFAULT_TAG";
    doc = e.documents().load("urb1", &world);
  }
  std::shared_ptr<engine::DocumentSprite> at(const std::string& tag, int k) const {
    auto list = doc->spritesByTag(tag);
    return k <= static_cast<int>(list.size()) ? list.at(k) : nullptr;
  }
  struct Range {
    const char* tag;
    int from, to;
  };

  engine::Engine e;
  engine::physics::World world{e};
  std::unique_ptr<engine::LevelDocument> doc;
};

TEST_F(Urb1Document, HoldsEverySpriteTheLevelIndexes) {
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const std::pair<const char*, std::size_t> least[] = {
      {"SPAWN", 12}, {"NORMAL", 10},  {"MORE2", 15}, {"BG2", 5},      {"MORE", 4},        {"TESTBG", 1},
      {"ABALL", 4},  {"LS2REMOVE", 14}, {"COLLECT", 8}, {"CAR", 2},     {"BUTTON", 27},     {"ENEMY", 7},
      {"MAINCHAR", 1}, {"CHALLENGE", 4}, {"LEVELSWITCH", 13}, {"DEFAULTOVER", 10}, {"MOVEP", 6}, {"RANDOM2T", 1},
      {"EFFECT", 2}};
  for (const auto& [tag, count] : least) EXPECT_GE(doc->spritesByTag(tag).size(), count) << tag;
  EXPECT_NE(doc->parallaxByName("Parallax_3"), nullptr);
  auto player = at("MAINCHAR", 1);
  ASSERT_TRUE(player);
  EXPECT_NEAR(player->x(), 300, 0.01);
  EXPECT_NEAR(player->y(), 200, 0.01);
}

// The demonstration starts the demo set and the background people; the crowd in front and
// the walking enemies go from load; the standing enemies have no path to hold.
TEST_F(Urb1Document, PathsWaitOrWalkAsTheLevelExpects) {
  struct Case {
    Range sprites;
    bool path, running;
  } cases[] = {
      {{"LS2REMOVE", 1, 14}, true, false}, {{"ABALL", 1, 1}, true, false},       {{"ABALL", 2, 2}, false, false},
      {{"ABALL", 3, 4}, true, false},      {{"LEVELSWITCH", 1, 1}, false, false}, {{"LEVELSWITCH", 2, 13}, true, true},
      {{"ENEMY", 1, 3}, false, false},     {{"ENEMY", 4, 6}, true, true},        {{"ENEMY", 7, 7}, false, false},
      {{"MORE", 1, 1}, true, true},
  };
  for (const auto& c : cases)
    for (int k = c.sprites.from; k <= c.sprites.to; ++k) {
      SCOPED_TRACE(std::string(c.sprites.tag) + " " + std::to_string(k));
      auto s = at(c.sprites.tag, k);
      ASSERT_TRUE(s);
      EXPECT_EQ(s->hasPath(), c.path);
      EXPECT_EQ(s->pathRunning(), c.running);
    }
}

TEST_F(Urb1Document, MarkersOnlyReportContactsAndTheCarsCarryThePlayer) {
  enum Body { none, sensor, solid };
  struct Case {
    Range sprites;
    Body body;
  } cases[] = {
      {{"DEFAULTOVER", 1, 10}, sensor}, {{"ABALL", 1, 2}, sensor}, {{"LEVELSWITCH", 1, 1}, sensor},
      {{"RANDOM2T", 1, 1}, sensor},     {{"COLLECT", 1, 8}, sensor}, {{"CAR", 1, 2}, solid},
      {{"ABALL", 3, 4}, none},          {{"ENEMY", 1, 7}, none},     {{"MAINCHAR", 1, 1}, none},
      {{"LEVELSWITCH", 2, 13}, none},   {{"LS2REMOVE", 1, 14}, none}, {{"SPAWN", 1, 12}, none},
  };
  for (const auto& c : cases)
    for (int k = c.sprites.from; k <= c.sprites.to; ++k) {
      SCOPED_TRACE(std::string(c.sprites.tag) + " " + std::to_string(k));
      auto s = at(c.sprites.tag, k);
      ASSERT_TRUE(s);
      auto* body = engine::physics::bodyOf(*s);
      ASSERT_EQ(body != nullptr, c.body != none);
      if (!body) continue;
      ASSERT_GT(body->elementCount(), 0);
      for (int i = 1; i <= body->elementCount(); ++i) EXPECT_EQ(body->elementOwnSensor(i), c.body == sensor);
    }
  // The railings on the route stand on floors that reach past their left ends, so the player
  // lands clear of a railing (a landing would make it opaque again) and walks in behind it.
  for (int k = 1; k <= 4; ++k) {
    auto r = at("DEFAULTOVER", k);
    SCOPED_TRACE(k);
    ASSERT_TRUE(r);
    bool floorUnder = false;
    const auto floors = doc->spritesByTag("JUMPLTF");
    for (std::size_t i = 1; i <= floors.size(); ++i) {
      auto f = floors.at(i);
      const double top = f->y() - f->height() / 2;
      const double bottom = r->y() + r->height() / 2;
      floorUnder |= std::abs(bottom - top) < 1 && r->x() - r->width() / 2 > f->x() - f->width() / 2 + 30 &&
                    r->x() + r->width() / 2 <= f->x() + f->width() / 2 + 0.5;
    }
    EXPECT_TRUE(floorUnder) << "railing " << k << " stands on no floor with room to land beside it";
  }
}

TEST_F(Urb1Document, CarriesTheAnimationsTheCodeRuns) {
  struct Case {
    Range sprites;
    std::vector<const char*> names;
  } cases[] = {
      {{"MAINCHAR", 1, 1}, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat"}},
      {{"ENEMY", 1, 7}, {"enemy1run", "enemy1defeat"}},
      {{"ABALL", 4, 4}, {"eattackdirect", "enemy1run"}},
      {{"CAR", 1, 1}, {"carwhtu"}},
      {{"CAR", 2, 2}, {"carbl"}},
      {{"SPAWN", 1, 12}, {"starflash3Final"}},
      {{"NORMAL", 1, 10}, {"starflash3Final"}},
  };
  for (const auto& c : cases)
    for (int k = c.sprites.from; k <= c.sprites.to; ++k) {
      auto s = at(c.sprites.tag, k);
      ASSERT_TRUE(s) << c.sprites.tag << " " << k;
      for (const char* name : c.names) EXPECT_TRUE(s->hasAnimation(name)) << c.sprites.tag << " " << k << " " << name;
    }
}

TEST_F(Urb1Document, TheRouteRunsInOrderUnderOpenSkyOverAClosedStreet) {
  // Stars start inside the rectangle their flashes move them in.
  for (const char* tag : {"SPAWN", "NORMAL"}) {
    const auto stars = doc->spritesByTag(tag);
    for (std::size_t k = 1; k <= stars.size(); ++k) {
      auto s = stars.at(k);
      EXPECT_TRUE(s->x() >= 500 && s->x() <= 7000 && s->y() >= -470 && s->y() <= -250) << tag << " " << k;
    }
  }
  struct Box {
    double left, top, right, bottom;
  };
  auto box = [](const engine::DocumentSprite& s) {
    return Box{s.x() - s.width() / 2, s.y() - s.height() / 2, s.x() + s.width() / 2, s.y() + s.height() / 2};
  };
  std::vector<Box> solids, floors;
  for (const char* tag : {"SOLID", "JUMPLTF", "CAR"}) {
    const auto list = doc->spritesByTag(tag);
    for (std::size_t k = 1; k <= list.size(); ++k) {
      floors.push_back(box(*list.at(k)));
      if (std::string(tag) == "SOLID") solids.push_back(box(*list.at(k)));
    }
  }
  // Nothing stands in the stars' band but the end walls, which lie outside it.
  for (const Box& f : floors)
    if (f.right > 500 && f.left < 7000) {
      EXPECT_GT(f.top, -250);
    }

  // The trigger comes before the attack marker, the crowd's marker before the meeting, and
  // the goal after everything the player takes or meets.
  auto trigger = at("ABALL", 2), attack = at("ABALL", 1), crowd = at("LEVELSWITCH", 1), goal = at("RANDOM2T", 1);
  ASSERT_TRUE(trigger && attack && crowd && goal);
  auto player = at("MAINCHAR", 1);
  EXPECT_LT(player->x(), trigger->x());
  EXPECT_LT(trigger->x(), crowd->x());
  EXPECT_LT(crowd->x(), attack->x());
  for (const char* tag : {"COLLECT", "ENEMY", "CAR", "DEFAULTOVER", "ABALL"}) {
    const auto list = doc->spritesByTag(tag);
    for (std::size_t k = 1; k <= list.size(); ++k) EXPECT_LT(list.at(k)->x(), goal->x()) << tag << " " << k;
  }

  // Solid ground under every point between the end walls, inside the camera's bottom, and
  // walls that rise higher over the highest floor than a jump.
  const auto leftWall = std::min_element(solids.begin(), solids.end(), [](auto& a, auto& b) { return a.right < b.right; });
  const auto rightWall = std::max_element(solids.begin(), solids.end(), [](auto& a, auto& b) { return a.left < b.left; });
  double highest = 0;
  for (const Box& f : floors)
    if (f.left > leftWall->right && f.right < rightWall->left) highest = std::min(highest, f.top);
  EXPECT_LT(leftWall->top, highest - 150);
  EXPECT_LT(rightWall->top, highest - 150);
  EXPECT_LT(leftWall->right, player->x());
  EXPECT_GT(rightWall->left, goal->x());
  for (double x = leftWall->right; x <= rightWall->left; x += 8) {
    bool under = false;
    for (const Box& s : solids) under |= s.left <= x && x <= s.right && s.top < 3000;
    EXPECT_TRUE(under) << "nothing under x " << x;
  }
}

}  // namespace
