// The hero of a story carries only the contact rules a story can use, and the teardown's
// path pauses pass over sprites that have no path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/recording_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "runtime/sprite_tag.h"
#include "story/story_scene.h"
#include "tests/support/game_assets.h"
#include "tests/story/story_fixture.h"

namespace story_testing {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;
using T = SpriteTag;

// Builds one entry of a Tiled "properties" array.
json prop(const std::string& n, const std::string& type, json v) { return {{"name", n}, {"type", type}, {"value", v}}; }

// A story document whose hero has a body with a foot sensor and falls onto SOLID 1, beside
// the seven BUTTON sprites; BUTTON 4 and 6 (where a level keeps its direction buttons) are
// hidden.
fs::path writeHeroFixture(const fs::path& root) {
  // Clears whatever an interrupted run left behind. The whole folder is deleted, so root must be
  // one that belongs to this fixture alone.
  fs::remove_all(root);
  fs::create_directories(root / "documents" / "tilesets");
  fs::create_directories(root / "sounds");
  auto tile = [](int id, const char* animation) {
    json shapes = json::array({{{"id", 1}, {"x", 0}, {"y", 0}, {"width", 31}, {"height", 90}, {"rotation", 0}, {"visible", true}},
                               {{"id", 2}, {"x", 2}, {"y", 90}, {"width", 27}, {"height", 10}, {"rotation", 0}, {"visible", true},
                                {"properties", json::array({prop("isSensor", "bool", true)})}}});
    // The first shape is the 31 x 90 body. The second is the foot sensor, from y 90 to 100 and 2
    // px in from either side, so it meets the ground before the body does and does not touch a
    // wall beside it. The image is never written, which is why the test lets the log lines about
    // missing pictures pass.
    return json{{"id", id}, {"image", "../../images/none.png"}, {"imagewidth", 31}, {"imageheight", 90},
                {"properties", json::array({prop("animation", "string", animation)})},
                {"animation", json::array({{{"tileid", id}, {"duration", 100}}})},
                {"objectgroup", {{"type", "objectgroup"}, {"draworder", "index"}, {"objects", shapes}}}};
  };
  // With firstgid 1 in the map, gid 1 is tile 0, so the hero starts in hfall and needs a landing
  // to reach hahmoidle.
  json ts = {{"name", "hero"}, {"type", "tileset"}, {"tilewidth", 31}, {"tileheight", 90}, {"tilecount", 2}, {"columns", 0},
             {"margin", 0}, {"spacing", 0}, {"tiles", json::array({tile(0, "hfall"), tile(1, "hahmoidle")})}};
  std::ofstream(root / "documents" / "tilesets" / "hero.tsj") << ts.dump(1);

  int id = 1;
  // Takes a centre and stores the top left corner, as Tiled does for rectangles. SOLID at 1107,
  // 320 with size 600 x 40 is stored at 807, 300, so the ground's surface is at y 300. Each call
  // uses up one id.
  auto rect = [&id](const std::string& tag, double cx, double cy, double w, double h, bool visible = true) {
    return json{{"id", id++}, {"name", ""}, {"type", tag}, {"x", cx - w / 2}, {"y", cy - h / 2}, {"width", w}, {"height", h},
                {"rotation", 0}, {"visible", visible}, {"properties", json::array()}};
  };
  json objects = json::array();
  objects.push_back(rect("SOLID", 1107, 320, 600, 40));
  for (int i = 1; i <= 7; ++i) objects.push_back(rect("BUTTON", 40.0 * i, 30, 40, 40, i != 4 && i != 6));
  // Tiled places a tile object by its bottom left corner, hence the added 45. The hero's centre is
  // at y 180, his feet at 225 and the sensor's lower edge at 235, which leaves 65 px to fall
  // before it meets the ground at 300.
  objects.push_back({{"id", id++}, {"name", ""}, {"type", "MAINCHAR"}, {"gid", 1}, {"x", 1107 - 15.5}, {"y", 180 + 45},
                     {"width", 31}, {"height", 90}, {"rotation", 0}, {"visible", true},
                     {"properties", json::array({prop("bodyType", "string", "dynamic")})}});
  json layer = {{"type", "objectgroup"}, {"name", "all"}, {"id", 1}, {"objects", objects}, {"visible", true}, {"opacity", 1}};
  // Built after the objects, because id must already be past the last one used: one SOLID, seven
  // BUTTON and the hero take 1 to 9, so nextobjectid is 10.
  json map = {{"type", "map"}, {"orientation", "orthogonal"}, {"renderorder", "right-down"}, {"width", 10}, {"height", 10},
              {"tilewidth", 1}, {"tileheight", 1}, {"infinite", false}, {"version", "1.10"}, {"tiledversion", "1.10.2"},
              {"nextobjectid", id}, {"nextlayerid", 2},
              {"tilesets", json::array({{{"firstgid", 1}, {"source", "tilesets/hero.tsj"}}})}, {"layers", json::array({layer})}};
  std::ofstream(root / "documents" / "herofix.tmj") << map.dump(1);
  fs::copy_file(fs::path(TEST_FIXTURES_DIR) / "sounds" / "music.mp3", root / "sounds" / "story.mp3");
  return root;
}

story::CutSceneScript heroScript() {
  story::CutSceneScript c;
  c.scene = "herofix";
  c.document = "herofix";
  c.music = "story.mp3";
  c.returnScene = "nowhere";
  c.layerOrder = {T::SOLID};
  c.nameCarsAndSolids = true;
  c.endHandle = "timer99";
  // Far beyond the roughly 1.5 seconds the test plays, so the story does not end by itself and the
  // return scene, which is not registered, is never asked for.
  c.endMs = 60000;
  c.heroContactRules = true;
  return c;
}

TEST(StoryHero, LandsInItsIdlePoseAndShowsNoButtonsWhenTheContactEnds) {
  const fs::path root = fs::temp_directory_path() / "story-hero-fixture";
  writeHeroFixture(root);
  std::vector<std::string> console;
  // The sink holds a reference to console, so it has to be replaced before console goes out of
  // scope.
  engine::setLogSink([&console](const std::string& line) { console.push_back(line); });
  {
    // The engine lives in an inner block so that it is gone, and its last log lines are collected,
    // before the sink is reset and the fixture's files are deleted.
    engine::Engine e;
    test_support::useAssetsAt(e, root);
    const story::CutSceneScript script = heroScript();
    e.scenes().registerScene(script.scene, [&script](engine::Engine& en) { return std::make_unique<story::StoryScene>(en, script); });
    e.scenes().gotoScene(script.scene);
    e.endOfEvent();
    auto* s = dynamic_cast<story::StoryScene*>(e.scenes().find(script.scene));
    ASSERT_NE(s, nullptr);
    auto hero = s->hero().lock();
    ASSERT_TRUE(hero);
    ASSERT_NE(s->world()->body(*hero), nullptr);
    EXPECT_TRUE(s->world()->body(*hero)->fixedRotation());
    EXPECT_EQ(hero->animationName(), "hfall");

    e.advanceMs(1500);  // falls onto the ground
    EXPECT_EQ(s->heroGroundContacts(), 1);
    EXPECT_EQ(hero->animationName(), "hahmoidle");

    // At y 0 the sensor's lower edge is at 55, 245 px above the ground. Two frames are enough for
    // the contact to end and far too few to land again.
    hero->setPosition(1107, 0);  // off the ground: the foot contact ends
    e.runFrames(2);
    EXPECT_EQ(s->heroGroundContacts(), 0);
    auto buttons = s->document()->spritesByTag("BUTTON");
    // Both were hidden in the document, so if one is visible now, the end of the contact has shown
    // it.
    for (std::size_t i : {4u, 6u}) EXPECT_FALSE(buttons.at(i)->visible()) << "BUTTON " << i;
    EXPECT_FALSE(e.bus().has("charCollide", "crate"));
    EXPECT_FALSE(e.bus().has("preContact", "crate"));
    e.scenes().shutdown();
  }
  engine::setLogSink({});
  for (const auto& line : console)
    if (line.find("shown without it") == std::string::npos) ADD_FAILURE() << line;  // the fixture has no images
  fs::remove_all(root);
}

// The level 18 story pauses the path movements of DEFAULTOVER 1 and 2; only the second has
// a path, and pausing the first is a step that does nothing.
TEST_F(StoryTest, ASkipHoldsTheRunningPathAndPassesOverTheSpriteWithout) {
  auto* s = enter("story4ao");
  ASSERT_NE(s, nullptr);
  auto still = at(*s, T::DEFAULTOVER, 1);
  auto flyer = at(*s, T::DEFAULTOVER, 2);
  ASSERT_TRUE(still && flyer);
  // Guards the premise: if DEFAULTOVER 1 had a path, the skip would no longer pause a sprite
  // without one.
  ASSERT_FALSE(still->hasPath());
  runTo(3000);
  ASSERT_TRUE(flyer->pathRunning()) << "started at 1000 ms";
  tapScreen();
  tapSkip(*s);
  ASSERT_TRUE(s->tornDown());
  EXPECT_FALSE(flyer->pathRunning()) << "held where it was";
  EXPECT_FALSE(still->hasPath());
  EXPECT_FALSE(still->pathRunning());
  // Read after the skip and compared 500 ms later, while the story is still waiting for its return
  // scene.
  const double x = flyer->x(), y = flyer->y();
  game().advanceMs(500);
  EXPECT_EQ(flyer->x(), x);
  EXPECT_EQ(flyer->y(), y);
}

}  // namespace
}  // namespace story_testing
