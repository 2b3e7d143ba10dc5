/*
 * Gives the document loader maps that are damaged, or that refer to things outside the assets
 * folder, and checks both what is still loaded and what is said about the rest. The console vector
 * of the base fixture holds the messages; load() empties it first, so a message count belongs to
 * one load. Some tests read ready-made maps, while others write maps and links into a temporary
 * folder, make it the root with useRoot() and delete it at the end. The path rules are also tried
 * directly on AssetRoot, without an engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/document/asset_paths.h"
#include "engine/physics/physics.h"
#include "tests/engine/document/document_test_support.h"

using document_testing::DocumentTest;
using document_testing::fixtures;
namespace fs = std::filesystem;

namespace {

// The base class has to go first in SetUp: it also sets the root, to the parent of "bad". In the
// other order that parent would stay the root, and the "../" references of the bad maps would lie
// inside it and be accepted.
class BadInputTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    useRoot(fixtures() / "bad");  // ../tilesets and ../images lie outside it
  }
};

// With loaded false the map as a whole is refused; with true only the faulty part is dropped or
// repaired. All strings in said must occur in the message, in any order.
struct BadFile {
  const char* name;
  bool loaded;
  std::vector<const char*> said;  // what the one message must name
};

// A world is passed because a map that asks for bodies without one gets an extra line, which would
// upset the count of one. It is declared before the document, so it is destroyed after it.
TEST_F(BadInputTest, EachFaultGivesOneMessageNamingTheFileAndTheObject) {
  const BadFile cases[] = {
      {"garbage", false, {"garbage.tmj", "not valid JSON"}},
      {"truncated", false, {"truncated.tmj", "not valid JSON"}},
      {"notamap", false, {"notamap.tmj", "not a Tiled map"}},
      {"isometric", false, {"isometric.tmj", "orientation \"isometric\""}},
      {"missing-tileset", true, {"object 1 \"e1\"", "\"tilesets/gone.tsj\" not found"}},
      {"xml-tileset", true, {"object 1 \"e1\"", "\"hero.tsx\" is an XML tileset"}},
      {"missing-image", true, {"object 1 \"sign\"", "image \"images/none.png\" not found"}},
      {"missing-tile-image", true, {"missing-tile-image.tmj", "tile 0", "image \"images/none.png\" not found"}},
      {"missing-path", true, {"object 1 \"walker\"", "path \"nowhere\" not found"}},
      {"missing-object", true, {"object 2 \"hinge\"", "object 999"}},
      {"escape-tileset", true, {"object 1 \"e1\"", "outside the assets folder"}},
      {"escape-image", true, {"object 1 \"sign\"", "outside the assets folder"}},
      {"absolute-image", true, {"object 1 \"sign\"", "an absolute path"}},
      {"bad-number", true, {"object 1 \"e1\"", "x is not a usable number"}},
      {"image-layer", true, {"layer \"backdrop\": an image layer, which is not read"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::physics::World world(engine);
    auto doc = load(c.name, &world);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->loaded(), c.loaded);
    // An ASSERT, since the lines below read console[0].
    ASSERT_EQ(console.size(), 1u) << ::testing::PrintToString(console);
    // rfind with position 0 can match only at the start, so this tests the prefix without
    // searching the whole line.
    EXPECT_EQ(console[0].rfind(std::string("document ") + c.name + ".tmj: ", 0), 0u) << console[0];
    for (const char* what : c.said) EXPECT_NE(console[0].find(what), std::string::npos) << console[0];
    // A refused map still gives a document object, not null; it just holds no sprites.
    if (!c.loaded) {
      EXPECT_EQ(doc->spriteCount(), 0u);
    }
  }
}

// A rotation of another type, or far past any turn an editor writes, is said once for each
// object and read as 0: the sprite stands upright and the path's points are not turned.
TEST_F(BadInputTest, ARotationThatIsNoUsableAngleGivesOneMessageAndZero) {
  // 450 is more than a turn but usable: 450 - 360 = 90, which takes the point (100, 0) to (0,
  // 100). -90 keeps its sign and gives (0, -100). 1e300 is a valid, finite JSON number, so
  // checking the type alone would not catch it, and the string "90" is not converted.
  struct Case {
    const char* rotation;  // as the map writes it
    bool usable;
    double spriteRotation;
    double endX, endY;  // the path's second point, (100, 0) unturned
  } cases[] = {
      {"\"90\"", false, 0, 100, 0}, {"true", false, 0, 100, 0},   {"null", false, 0, 100, 0},
      {"1e300", false, 0, 100, 0},  {"-1e300", false, 0, 100, 0}, {"450", true, 90, 0, 100},
      {"-90", true, -90, 0, -100},
  };
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("document-rotation-test-" + std::to_string(::getpid()));
  fs::create_directories(root);
  useRoot(root);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rotation);
    const std::string r = c.rotation;
    // The stream is a temporary that ends with this statement, so the map is flushed and closed
    // before load() reads it. Truncating removes the text of the case before.
    std::ofstream(root / "turned.tmj", std::ios::trunc) << R"({"type":"map","orientation":"orthogonal","tilesets":[],
        "layers":[{"type":"objectgroup","name":"l","objects":[
          {"id":1,"name":"e1","type":"ENEMY","x":0,"y":0,"width":10,"height":10,"rotation":)" + r + R"(},
          {"id":2,"name":"walk","x":0,"y":0,"polyline":[{"x":0,"y":0},{"x":100,"y":0}],"rotation":)" + r + R"(}]}]})";
    auto doc = load("turned");
    // Positions in a sprite list count from 1, so at(1) is the first enemy.
    EXPECT_NEAR(doc->spritesByTag("ENEMY").at(1)->rotation(), c.spriteRotation, 1e-9);
    auto path = doc->pathByName("walk");
    ASSERT_TRUE(path);
    ASSERT_EQ(path->points().size(), 2u);
    // The tolerance is needed because the cosine of 90 degrees does not come out as exactly 0 in
    // floating point.
    EXPECT_NEAR(path->points()[1].x, c.endX, 1e-9);
    EXPECT_NEAR(path->points()[1].y, c.endY, 1e-9);
    if (c.usable) {
      EXPECT_TRUE(console.empty()) << ::testing::PrintToString(console);
      continue;
    }
    // One line for the sprite and one for the path; the search below accepts them in either order.
    ASSERT_EQ(console.size(), 2u) << ::testing::PrintToString(console);
    for (const char* object : {"object 1 \"e1\"", "object 2 \"walk\""}) {
      const bool said = std::any_of(console.begin(), console.end(), [&](const std::string& line) {
        return line.find(object) != std::string::npos &&
               line.find("rotation is not a usable angle; 0 used") != std::string::npos;
      });
      EXPECT_TRUE(said) << object << ": " << ::testing::PrintToString(console);
    }
  }
  fs::remove_all(root);
}

// Scenes pick sprites by their position under a tag. A sprite whose tileset is missing therefore
// stays in the list with an empty file name; were it dropped, e2 would move from position 2 to 1.
TEST_F(BadInputTest, RepairsKeepEveryPositionAScenesIndexes) {
  auto doc = load("missing-tileset");
  auto enemies = doc->spritesByTag("ENEMY");
  ASSERT_EQ(enemies.size(), 2u);
  EXPECT_EQ(enemies.at(2)->name(), "e2");
  EXPECT_EQ(enemies.at(2)->file(), "");
  EXPECT_EQ(doc->spritesByTag("ENEMY").at(1)->hasPath(), false);
}

TEST_F(BadInputTest, AnEscapingReferenceIsNeverRead) {
  // ../tilesets/hero.tsj is a good tileset: had it been read, the sprite would show its image.
  auto doc = load("escape-tileset");
  // at(1) still finds the sprite: the refused tileset costs it its image and animations, not its
  // place.
  EXPECT_EQ(doc->spritesByTag("ENEMY").at(1)->file(), "");
  EXPECT_FALSE(doc->spritesByTag("ENEMY").at(1)->hasAnimation("hrun"));
}

// As text, "tilesets/linked.tsj" stays inside the root. Only following the link shows that it ends
// in the fixtures folder, so a check of the written path alone would let it through.
TEST_F(BadInputTest, ALinkOutOfTheAssetsFolderIsRefused) {
  fs::path root = fs::temp_directory_path() / ("document-link-test-" + std::to_string(::getpid()));
  // Clears what an interrupted run may have left, since create_symlink throws if the name already
  // exists.
  fs::remove_all(root);
  fs::create_directories(root / "tilesets");
  fs::create_symlink(fixtures() / "tilesets" / "hero.tsj", root / "tilesets" / "linked.tsj");
  {
    // The braces close the stream, and so complete the file, before the map is loaded.
    std::ofstream map(root / "linked.tmj");
    map << R"({"type":"map","orientation":"orthogonal","tilesets":[{"firstgid":1,"source":"tilesets/linked.tsj"}],
               "layers":[{"type":"objectgroup","name":"l","objects":[{"id":1,"name":"e1","type":"ENEMY","gid":1,
               "x":0,"y":0,"width":32,"height":64}]}]})";
  }
  useRoot(root);
  auto doc = load("linked");
  EXPECT_EQ(doc->spritesByTag("ENEMY").at(1)->file(), "");
  ASSERT_EQ(console.size(), 1u) << ::testing::PrintToString(console);
  EXPECT_NE(console[0].find("outside the assets folder"), std::string::npos) << console[0];
  // The document is let go before the folder it was loaded from is deleted.
  doc.reset();
  fs::remove_all(root);
}

// A tileset's images follow their shared folder's links once, yet a link of their own, their
// folder's or one of a folder further up, still cannot lead out.
TEST_F(BadInputTest, AnImageLinkOutOfTheAssetsFolderIsRefused) {
  const fs::path outside = fixtures() / "images" / "tiles" / "hero";
  enum class Link { image, folder, folderAbove };
  // The same two sprites are tried with the link at three depths. The tileset's firstgid is 1, so
  // gid 1 is tile 0 and gid 6 is tile 5. With one image as a link only the first sprite loses its
  // picture; with a folder as the link both do.
  for (const Link link : {Link::image, Link::folder, Link::folderAbove}) {
    SCOPED_TRACE(link == Link::image ? "one image a link" : link == Link::folder ? "the folder a link" : "a folder above it a link");
    const fs::path root = fs::temp_directory_path() / ("image-link-test-" + std::to_string(::getpid()));
    // Every pass uses the same folder name, so the links and copies of the pass before must go
    // first.
    fs::remove_all(root);
    fs::create_directories(root / "tilesets");
    fs::create_directories(root / "images");
    fs::copy_file(fixtures() / "tilesets" / "hero.tsj", root / "tilesets" / "hero.tsj");
    const fs::path images = root / "images" / "tiles" / "hero";
    if (link == Link::folderAbove) {
      // Here "tiles" itself is the link, so it must not be created as a folder beforehand; the
      // other two branches create it as a real one.
      fs::create_directory_symlink(outside.parent_path(), root / "images" / "tiles");
    } else if (link == Link::folder) {
      fs::create_directories(root / "images" / "tiles");
      fs::create_directory_symlink(outside, images);
    } else {
      fs::create_directories(root / "images" / "tiles");
      fs::copy(outside, images);
      // The copy has to make room first, as a link cannot be created over an existing file.
      fs::remove(images / "hrun_1.png");
      fs::create_symlink(outside / "hrun_1.png", images / "hrun_1.png");
    }
    std::ofstream(root / "linked.tmj") << R"({"type":"map","orientation":"orthogonal",
        "tilesets":[{"firstgid":1,"source":"tilesets/hero.tsj"}],
        "layers":[{"type":"objectgroup","name":"l","objects":[
          {"id":1,"name":"e1","type":"ENEMY","gid":1,"x":0,"y":0,"width":32,"height":64},
          {"id":2,"name":"e2","type":"ENEMY","gid":6,"x":0,"y":0,"width":32,"height":64}]}]})";
    useRoot(root);
    auto doc = load("linked");
    EXPECT_EQ(doc->spritesByTag("ENEMY").at(1)->file(), "");
    // Both sides are true when a folder is the link and false when only one image is, so this line
    // covers all three cases.
    EXPECT_EQ(doc->spritesByTag("ENEMY").at(2)->file().empty(), link != Link::image);  // crate.png
    // The number of messages is left open, unlike in the tests above; only the first one is
    // checked.
    ASSERT_FALSE(console.empty());
    EXPECT_NE(console[0].find("outside the assets folder"), std::string::npos) << console[0];
    doc.reset();
    fs::remove_all(root);
  }
}

TEST(AssetRootTest, ResolvesInsideTheRootOnly) {
  engine::AssetRoot root(fixtures());
  // base is a folder under the root and ref is read relative to it. resolved is the result
  // relative to the root, with "." and ".." worked out: "bad" with "../order.tmj" gives
  // "order.tmj".
  struct Case {
    const char* base;
    const char* ref;
    const char* resolved;  // nullptr: refused
  };
  // Leaving the root on the way is allowed as long as the end lies inside: the root folder is
  // itself called "documents", so "../documents/order.tmj" comes back to it. An absolute path and
  // an empty reference are refused.
  const Case cases[] = {
      {"tilesets", "../images/tiles/hero/crate.png", "images/tiles/hero/crate.png"},
      {"", "tilesets/./hero.tsj", "tilesets/hero.tsj"},
      {"bad", "../order.tmj", "order.tmj"},
      {"", "../documents/order.tmj", "order.tmj"},  // leaves and comes back in: still inside
      {"", "../order.tmj", nullptr},
      {"tilesets", "../../x.png", nullptr},
      {"", "/etc/passwd", nullptr},
      {"", "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ref);
    std::string why;
    auto r = root.resolve(root.path() / c.base, c.ref, why);
    if (c.resolved) {
      ASSERT_TRUE(r) << why;
      EXPECT_EQ(r->relative, c.resolved);
    } else {
      // A refusal must come with a reason in why, which the loader's messages can then give.
      EXPECT_FALSE(r);
      EXPECT_FALSE(why.empty());
    }
  }
}

// Tiled's own example maps: made for other purposes, they load without a crash, and what
// the level format does not read is said clearly.
struct Example {
  // Unlike a BadFile, an example may give several messages; said has to occur in at least one of
  // them.
  const char* file;
  bool loaded;
  const char* said;  // one of the messages says this
};

// Uses DocumentTest directly, so the root is the fixtures folder and the messages name each map by
// its path below it, starting with "tiled-examples/".
TEST_F(DocumentTest, TiledsOwnExamplesLoadWithClearMessages) {
  const Example cases[] = {
      {"desert.tmj", true, "a tile layer, which is not read"},
      {"hexagonal-mini.tmj", false, "orientation \"hexagonal\""},
      {"isometric_grass_and_water.tmj", false, "orientation \"isometric\""},
      {"isometric_staggered_grass_and_water.tmj", false, "orientation \"staggered\""},
      {"orthogonal-outside.tmj", true, "a tile layer, which is not read"},
      {"perspective_walls.tmj", true, "is an XML tileset"},
      {"rpg/island.tmj", true, "is an XML tileset"},
      {"sewers.tmj", true, "a tile layer, which is not read"},
      {"sewer_automap/rule_001.tmj", true, "a tile layer, which is not read"},
      {"test_hexagonal_tile_60x60x30.tmj", false, "orientation \"hexagonal\""},
      {"sticker-knight/map/sandbox.tmj", true, "a template instance, which is not read"},
      {"sticker-knight/map/sandbox-embedded.tmj", true, "not found; shown without it"},
      {"sticker-knight/ui/title.json", true, "not found; shown without it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // loadFile is called without the fixture's load(), so the console must be emptied here, or
    // lines of the previous map would fail the prefix check.
    console.clear();
    engine::physics::World world(engine);
    auto doc = engine.documents().loadFile(fixtures() / "tiled-examples" / c.file, &world);
    EXPECT_EQ(doc->loaded(), c.loaded) << ::testing::PrintToString(console);
    EXPECT_FALSE(console.empty());
    bool found = false;
    for (const auto& line : console) {
      EXPECT_EQ(line.rfind(std::string("document tiled-examples/") + c.file + ": ", 0), 0u) << line;
      found = found || line.find(c.said) != std::string::npos;
    }
    EXPECT_TRUE(found) << ::testing::PrintToString(console);
    // Runs while the document and world still exist, so a crash in using what was loaded shows up
    // as well as one in loading it.
    engine.runFrames(2);
  }
}

// The counts describe this one sample map and have to follow it if it changes.
TEST_F(DocumentTest, TheStickerKnightSampleGivesSpritesAndBodies) {
  engine::physics::World world(engine);
  auto doc = engine.documents().loadFile(fixtures() / "tiled-examples/sticker-knight/map/sandbox-embedded.tmj", &world);
  ASSERT_TRUE(doc->loaded());
  EXPECT_GT(doc->spriteCount(), 100u);
  EXPECT_EQ(world.bodyCount(), 20u);
  EXPECT_TRUE(doc->parallaxByName("parallax") == nullptr);  // named so, but without a factor
}

}  // namespace
