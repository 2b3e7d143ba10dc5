/*
 * Exercises the leveldoc kit at three depths. Plain numbers go straight into the reach checker and
 * the button sheet; small maps are then built in a temporary assets folder, checked, and in one
 * test also written out and loaded by the engine; last, each registered source is rebuilt and
 * compared with its stored document. Warnings are compared as text, so a change of wording in the
 * checker must be made here too. Positions of sprites, sheet roles and body elements count from 1,
 * while the vectors and JSON arrays behind them count from 0.
 */
#include "tools/leveldoc/leveldoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "engine/document/level_document.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace {

namespace fs = std::filesystem;
using leveldoc::Box;
using leveldoc::Course;
using leveldoc::Floor;
using leveldoc::Map;
using leveldoc::Object;
using leveldoc::SheetRole;
using leveldoc::SheetVariant;

// --- reach checker ----------------------------------------------------------------------

// Warnings of a course with a take-off floor A (x 0..1000, top 1000), one more floor B and
// the hop A -> B; extra floors are there as possible ceilings.
std::vector<std::string> hopWarnings(Floor b, double impulse = 30, std::vector<Floor> extra = {}) {
  // The limits of a Floor run left, right, top, bottom, and y grows downwards, so a higher floor
  // has a smaller top. A ends at x 1000 with its top at 1000: a B starting at 1600 is a gap of
  // 600, and a B with its top at 910 is a step up of 90.
  Course c;
  c.reach.jumpImpulse = impulse;
  auto a = c.addFloor({"A", 0, 1000, 1000, 1040, true});
  // B is renamed here, so the rows of the table can leave its name empty while the warning text
  // can still be expected to start with "A -> B".
  b.name = "B";
  auto ib = c.addFloor(b);
  // The extra floors get no hop of their own. They can only matter as something in the way of A ->
  // B, which keeps the result at one warning at most for the rows below.
  for (auto& f : extra) c.addFloor(f);
  c.hop(a, ib);
  return leveldoc::checkCourse(c);
}

// GCC 12 at -O3 takes the strings of this table's last rows for uninitialised when they are
// destroyed; they are not.
#pragma GCC diagnostic push
#if !defined(__clang__)  // clang has no such warning, and warns of the name
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// The rows come in pairs on either side of a limit, such as gaps of 600 and 750 on the level, or
// drops of 300 over 900 and over 1100. The ceiling rows measure from the take-off's top to the
// other floor's underside: 1000 - 800 = 200 warns when that floor is solid, and the same 200 under
// a one-way platform does not. The gap to the left is measured from A's left end, 0 - (-750) =
// 750.
TEST(LeveldocReach, HopsAgainstThePlayersReach) {
  struct Case {
    const char* what;
    Floor b;
    double impulse;
    std::vector<Floor> extra;
    const char* warning;  // a part of the one warning expected, or null for none
  } cases[] = {
      {"level gap of 600", {"", 1600, 2000, 1000, 1040}, 30, {}, nullptr},
      {"level gap of 750", {"", 1750, 2000, 1000, 1040}, 30, {}, "a gap of 750"},
      {"gap to the left", {"", -1000, -750, 1000, 1040}, 30, {}, "a gap of 750"},
      {"step up 90 over a gap of 200", {"", 1200, 2000, 910, 950}, 30, {}, nullptr},
      {"step up of 130", {"", 1000, 2000, 870, 910}, 30, {}, "a step up of 130"},
      {"drop of 300 over 900", {"", 1900, 2500, 1300, 1340}, 30, {}, nullptr},
      {"drop of 300 over 1100", {"", 2100, 2500, 1300, 1340}, 30, {}, "a gap of 1100"},
      {"overlapping floor 80 above", {"", 500, 1500, 920, 936, false}, 30, {}, nullptr},
      {"gap of 680 with a weaker jump", {"", 1680, 2000, 1000, 1040}, 27, {}, "a gap of 680"},
      {"step up 90 with a weaker jump", {"", 1100, 2000, 910, 950}, 27, {}, "a step up of 90"},
      {"solid ceiling 200 above the take-off",
       {"", 1400, 2000, 1000, 1040},
       30,
       {{"C", 900, 1200, 760, 800, true}},
       "C is a ceiling 200 units"},
      {"one-way platform 200 above is no ceiling",
       {"", 1400, 2000, 1000, 1040},
       30,
       {{"C", 900, 1200, 784, 800, false}},
       nullptr},
      {"solid 300 above leaves room", {"", 1400, 2000, 1000, 1040}, 30, {{"C", 900, 1200, 660, 700, true}}, nullptr},
      {"ceiling away from the hop", {"", 1400, 2000, 1000, 1040}, 30, {{"C", 100, 400, 760, 800, true}}, nullptr},
  };
  for (const auto& c : cases) {
    // The impulse is passed with each row because the reach depends on it: a step up of 90 passes
    // with 30 and warns with 27.
    auto w = hopWarnings(c.b, c.impulse, c.extra);
    if (!c.warning) {
      EXPECT_TRUE(w.empty()) << c.what << ": " << (w.empty() ? "" : w[0]);
    } else {
      // The assertion on the size stops the test before w[0] is read from an empty list. It also
      // holds that one bad hop gives one warning, not a second one for the same cause.
      ASSERT_EQ(w.size(), 1u) << c.what;
      EXPECT_NE(w[0].find(c.warning), std::string::npos) << c.what << ": " << w[0];
      // rfind with position 0 can only match at the very start, so this is a test for a prefix.
      EXPECT_EQ(w[0].rfind("A -> B", 0), 0u) << c.what << ": " << w[0];
    }
  }
}
#pragma GCC diagnostic pop

// Pins the reach that the other numbers in these tests lean on. The step up is about 70% of the
// apex, 0.7 * 143 = 100. The argument of maxGap is the rise to the landing floor: negative for a
// drop, which allows a wider gap, and 0 comes back once the rise is past the step up.
TEST(LeveldocReach, TheDesignNumbersComeOut) {
  leveldoc::Reach r;
  EXPECT_NEAR(r.jumpSpeed(), 290, 1);
  EXPECT_NEAR(r.apex(), 143, 1);
  EXPECT_NEAR(r.maxStepUp(), 100, 1);
  EXPECT_NEAR(r.maxGap(0), 700, 10);
  EXPECT_GT(r.maxGap(-200), r.maxGap(0));
  EXPECT_EQ(r.maxGap(r.maxStepUp() + 1), 0);
}

TEST(LeveldocReach, MarkersOutsideTheFollowRectangleAndEnemiesOffTheirFloor) {
  // A marker's box is left, top, right, bottom. An enemy is its name, the two ends of its walk and
  // the y of its centre, which must be 50 above a floor top: 950 + 50 = 1000 stands on the ground,
  // while 900 would need a top at 950.
  Course c;
  c.addFloor({"ground", 0, 1000, 1000, 1040, true});
  c.markers.push_back({"goal", {900, 900, 960, 1000}});
  c.markers.push_back({"out", {-6000, 3000, 1000, 3300}});  // reaches past the left bound
  c.markers.push_back({"sky", {0, -7100, 50, -6900}});      // past the top
  c.enemies.push_back({"walker", 100, 900, 950});
  c.enemies.push_back({"floater", 100, 900, 900});  // 100 above the floor
  c.enemies.push_back({"wanderer", -200, 500, 950});  // walks off the course's left end
  // The walk from 800 to 1700 starts on ground and ends on far, so both of its ends have a floor
  // under them. Only the stretch from 1000 to 1500 between them has none, and a check of the ends
  // alone would miss it.
  c.addFloor({"far", 1500, 2500, 1000, 1040, true});
  c.enemies.push_back({"jumper", 800, 1700, 950});  // over the pit between ground and far
  // The whole list is compared, so its order counts as well: markers first, then enemies, each in
  // the order they were added.
  auto w = leveldoc::checkCourse(c);
  const std::string off = ": not walking on a floor (its centre must be 50 above a floor top): ";
  std::vector<std::string> expected = {
      "out: outside the follow rectangle", "sky: outside the follow rectangle",
      "floater" + off + "no floor top at y 950 under its walk from x 100 to 900",
      "wanderer" + off + "it walks off the course's end past ground's left end at x 0, to x -200",
      "jumper" + off + "it walks over a pit past ground's right end at x 1000, to x 1700"};
  EXPECT_EQ(w, expected);

  // Moving the left and top bounds out takes in both "out" and "sky", so only the three enemy
  // warnings remain. This shows that the bounds are read from the course at each check.
  c.follow.left = -7000;  // a level with its own bound
  c.follow.top = -8000;
  EXPECT_EQ(leveldoc::checkCourse(c).size(), 3u);
}

// --- button sheet -----------------------------------------------------------------------

TEST(LeveldocButtonSheet, OrderAndCountOfEachVariant) {
  // The positions in failedAt and in the map count from 1, as the level code counts sprites. The
  // standard sheet is the 16 common buttons, the clear banner at 17, coin slots up to 20, coin
  // marks up to 23 and the failed banner at 24. Extras go behind the failed banner, so three of
  // them give 27 roles and leave the banner at 24.
  struct Case {
    SheetVariant variant;
    int extra;
    std::size_t count;
    std::size_t failedAt;
    std::map<std::size_t, SheetRole> at;  // other positions worth pinning
  } cases[] = {
      {SheetVariant::standard,
       0,
       24,
       24,
       {{17, SheetRole::clearBanner}, {18, SheetRole::coinSlot}, {20, SheetRole::coinSlot}, {21, SheetRole::coinMark},
        {23, SheetRole::coinMark}}},
      {SheetVariant::goldMarks,
       0,
       27,
       27,
       {{17, SheetRole::clearBanner}, {21, SheetRole::coinMark}, {23, SheetRole::coinMark}, {24, SheetRole::goldMark},
        {26, SheetRole::goldMark}}},
      {SheetVariant::bonus, 0, 20, 20, {{17, SheetRole::clearBanner}, {18, SheetRole::coinSlot}, {19, SheetRole::coinMark}}},
      {SheetVariant::noClear, 0, 17, 17, {}},
      {SheetVariant::standard, 3, 27, 24, {{25, SheetRole::extra}, {27, SheetRole::extra}}},
      {SheetVariant::noClear, 2, 19, 17, {{18, SheetRole::extra}, {19, SheetRole::extra}}},
  };
  // The first sixteen are the same on every sheet.
  const SheetRole head[16] = {SheetRole::jumpPressed,  SheetRole::jump,   SheetRole::leftPressed,
                              SheetRole::left,         SheetRole::rightPressed, SheetRole::right,
                              SheetRole::heart1,       SheetRole::heart2, SheetRole::pausePressed,
                              SheetRole::pause,        SheetRole::resume, SheetRole::spare,
                              SheetRole::restart,      SheetRole::spare,  SheetRole::quit,
                              SheetRole::spare};
  for (const auto& c : cases) {
    auto roles = leveldoc::sheetRoles(c.variant, c.extra);
    // The trace packs the case into one number: the variant's value times 100, plus the extras.
    // The two standard rows, and the two noClear rows, differ only in the extras.
    SCOPED_TRACE(static_cast<int>(c.variant) * 100 + c.extra);
    // The size is asserted first because the lines below index into the list without a check of
    // their own.
    ASSERT_EQ(roles.size(), c.count);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(roles[i], head[i]) << "position " << i + 1;
    // The count and the position together make sure that no second failed banner slips in among
    // the extras or the coin marks.
    EXPECT_EQ(std::count(roles.begin(), roles.end(), SheetRole::failedBanner), 1);
    EXPECT_EQ(roles[c.failedAt - 1], SheetRole::failedBanner);
    for (const auto& [pos, role] : c.at) EXPECT_EQ(roles[pos - 1], role) << "position " << pos;
  }
}

// --- the kit against the engine's loader ------------------------------------------------

// A throw-away assets folder with one small tileset: tile 0 a 40 by 20 block with two
// collision shapes (the second a sensor), tiles 1 and 2 the frames of animation "spin"
// defined on tile 1, tile 3 with only an ellipse, which the loader does not read, tile 4 the
// one frame of the goal's flag, "goalflag".
struct KitAssets : ::testing::Test {
  // The process id keeps test processes that run side by side out of each other's folder. Within
  // one process the tests run one after another, and TearDown empties the place for the next.
  fs::path root = fs::temp_directory_path() / ("leveldoc_test_" + std::to_string(::getpid()));

  void SetUp() override {
    // The folders have to be there first, since an ofstream does not create them and would fail
    // without a word.
    fs::create_directories(root / "documents" / "tilesets");
    fs::create_directories(root / "images" / "tiles" / "kit");
    // The pictures are empty files. The kit refuses an image that does not exist, so they must be
    // there, but the sizes used in these tests are the ones stated in the tileset or given to
    // addTile.
    for (const char* f : {"images/tiles/kit/block.png", "images/tiles/kit/spin1.png", "images/tiles/kit/spin2.png",
                          "images/panel.png"})
      std::ofstream(root / f) << "";
    // Image paths are relative to the tileset's own folder, hence the two steps up from
    // documents/tilesets. One picture may serve several tiles with different stated sizes:
    // spin1.png is 30 by 30 as tile 1 and 48 by 100 as tile 4. The height of 100 matters to the
    // goal tests, where a flag centred at y 950 ends exactly on a floor at 1000.
    std::ofstream(root / "documents" / "tilesets" / "kit.tsj") << R"({
 "type": "tileset", "name": "kit", "columns": 0, "tilecount": 3, "tilewidth": 40, "tileheight": 30,
 "tiles": [
  {"id": 0, "image": "../../images/tiles/kit/block.png", "imagewidth": 40, "imageheight": 20,
   "objectgroup": {"type": "objectgroup", "objects": [
     {"id": 1, "x": 0, "y": 0, "width": 40, "height": 10, "rotation": 0},
     {"id": 2, "x": 0, "y": 10, "width": 40, "height": 10, "rotation": 0,
      "properties": [{"name": "isSensor", "type": "bool", "value": true}]}]}},
  {"id": 1, "image": "../../images/tiles/kit/spin1.png", "imagewidth": 30, "imageheight": 30,
   "properties": [{"name": "animation", "type": "string", "value": "spin"}],
   "animation": [{"tileid": 1, "duration": 100}, {"tileid": 2, "duration": 100}]},
  {"id": 2, "image": "../../images/tiles/kit/spin2.png", "imagewidth": 30, "imageheight": 30},
  {"id": 3, "image": "../../images/tiles/kit/block.png", "imagewidth": 20, "imageheight": 20,
   "objectgroup": {"type": "objectgroup", "objects": [
     {"id": 1, "x": 0, "y": 0, "width": 20, "height": 20, "rotation": 0, "ellipse": true}]}},
  {"id": 4, "image": "../../images/tiles/kit/spin1.png", "imagewidth": 48, "imageheight": 100,
   "properties": [{"name": "animation", "type": "string", "value": "goalflag"}],
   "animation": [{"tileid": 4, "duration": 100}]}
 ]})";
  }
  void TearDown() override { fs::remove_all(root); }

  // Takes the map through a real file, the way the loader gets any document. The stream is a
  // temporary, so it is flushed and closed at the end of its statement, before load opens the
  // file. The tags come from the kit's own list, so both sides know the same ones, and binary mode
  // keeps the line ends as text() made them.
  std::unique_ptr<engine::LevelDocument> load(const Map& map, engine::Engine& e, engine::physics::World* world) {
    std::ofstream(root / "documents" / (map.name() + ".tmj"), std::ios::binary) << map.text();
    e.documents().config().assetsRoot = root;
    e.documents().config().tags = leveldoc::kTags;
    e.documents().config().untaggedTag = "DEFAULT_TAG";
    return e.documents().load(map.name(), world);
  }
};

// Builds one map with a case of each kind: turned and flipped tiles, a rectangle, a polygon, an
// animation on a path, a joint, a parallax group and an embedded tileset. What the kit says about
// its objects is checked first, then the loaded sprites are held against the same objects.
TEST_F(KitAssets, TheLoaderFindsSpritesWhereTheKitPutThem) {
  Map map("kitmap", root);
  map.size(1000, 600).background("#203040");
  const auto& kit = map.tileset("kit");
  auto& course = map.objects("course");
  auto& turned = course.tile("SOLID", {&kit, 0}, {100, 200}).rotation(90).flipX().staticBody();
  auto& rect = course.rect("JUMPLTF", {300, 200}, 60, 16).rotation(30).image("images/panel.png").staticBody();
  auto& poly = course.polygon("SOLID", {{400, 300}, {500, 300}, {500, 250}}).staticBody().friction(0.5);
  // The scale of 2 is there for the width check further down: the frame is 30 wide, so the loaded
  // sprite must report 60.
  auto& spinner = course.animated("COLLECT", kit, "spin", {600, 100}).scale(2).dynamicBody().field("myName", "spinner");
  auto& track = course.path("track", {{600, 100}, {800, 100}}, 4.0);
  spinner.path(track).pathStart().pathRepeat(leveldoc::Repeat::loop).pathOrient(leveldoc::Orient::flip);
  course.joint("hinge", leveldoc::JointType::pivot, turned, spinner, {120, 200}).field("collideConnected", true);
  auto& far = map.group("far").parallax(0.5, 0.25);
  // The sprite sits in a layer nested inside the parallax group. The loaded "far" must still count
  // it as its one sprite.
  auto& decor = far.objects("hills").tile("BG2", {&kit, 2}, {50, 50});
  // Asks for a static body on the tile whose only shape is an ellipse. The kit must count no
  // elements and warn, and the loader must make no body, so both sides agree on this case.
  auto& round = course.tile("FG", {&kit, 3}, {900, 300}).staticBody();
  auto& own = map.embeddedTileset("own");
  // The second of the three shapes is a sensor. With a plain shape on each side of it, a shape
  // lost or put out of order would show in the sensor flags checked after loading.
  int plate = own.addTile("images/panel.png", 50, 30, {{{0, 10, 50, 30}}, {{0, 0, 50, 10}, true}, {{20, 0, 30, 5}}});
  auto& pressed = course.tile("MORE", {&own, plate}, {700, 400}).flipY().staticBody();
  auto& hud = map.objects("hud");
  auto& sheetFree = hud.rect("BUTTON", {20, 20}, 10, 10);

  // A position counts the sprites of one tag only, so the spinner is COLLECT 1 although three
  // sprites were made before it. The level code finds its sprites by the same numbers.
  EXPECT_EQ(map.position(spinner), 1);
  EXPECT_EQ(map.position(poly), 2);  // SOLID 1 is the turned block
  EXPECT_EQ(turned.elementCount(), 2);
  EXPECT_EQ(rect.elementCount(), 1);
  EXPECT_EQ(decor.elementCount(), 0);
  EXPECT_EQ(round.elementCount(), 0);
  auto warnings = map.check();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("FG 1: no body", 0), 0u) << warnings[0];

  // The engine and the world are declared before the document, so they are destroyed after it.
  engine::Engine e;
  engine::physics::World world(e);
  auto doc = load(map, e, &world);
  ASSERT_TRUE(doc->loaded());
  // The only messages are about the ellipse the loader does not read.
  for (const auto& m : doc->messages())
    EXPECT_NE(m.find("object " + std::to_string(round.id()) + " "), std::string::npos) << m;

  struct Expect {
    const leveldoc::Object* o;
    const char* tag;
    int position;
  } sprites[] = {{&turned, "SOLID", 1}, {&rect, "JUMPLTF", 1}, {&poly, "SOLID", 2},
                 {&spinner, "COLLECT", 1}, {&decor, "BG2", 1},  {&sheetFree, "BUTTON", 1}};
  // Checking the object id as well as the place tells a sprite in the wrong position of its tag
  // from one that is merely drawn in the wrong spot.
  for (const auto& s : sprites) {
    auto sp = doc->spritesByTag(s.tag).at(s.position);
    ASSERT_TRUE(sp) << s.tag << " " << s.position;
    EXPECT_EQ(sp->objectId(), s.o->id());
    EXPECT_NEAR(sp->x(), s.o->centre().x, 0.01) << s.tag << " " << s.position;
    EXPECT_NEAR(sp->y(), s.o->centre().y, 0.01) << s.tag << " " << s.position;
  }
  auto block = doc->spritesByTag("SOLID").at(1);
  EXPECT_NEAR(block->rotation(), 90, 1e-9);
  // The flip made with flipX comes back as a negative horizontal scale, apart from the rotation of
  // 90.
  EXPECT_LT(block->xScale(), 0);
  auto* body = engine::physics::bodyOf(*block);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->elementCount(), 2);
  EXPECT_FALSE(body->elementOwnSensor(1));
  EXPECT_TRUE(body->elementOwnSensor(2));
  EXPECT_EQ(engine::physics::bodyOf(*doc->spritesByTag("FG").at(1)), nullptr);
  // Fetched by id, as its tag's position is not what is tested here. The flipped tile from the
  // embedded tileset must keep its centre at y 400 and its elements in the order they were given.
  auto plateSprite = doc->spriteByObjectId(pressed.id());
  ASSERT_TRUE(plateSprite);
  EXPECT_NEAR(plateSprite->y(), 400, 0.01);
  auto* plateBody = engine::physics::bodyOf(*plateSprite);
  ASSERT_NE(plateBody, nullptr);
  ASSERT_EQ(plateBody->elementCount(), 3);
  EXPECT_FALSE(plateBody->elementOwnSensor(1));
  EXPECT_TRUE(plateBody->elementOwnSensor(2));
  EXPECT_FALSE(plateBody->elementOwnSensor(3));

  auto spin = doc->spritesByTag("COLLECT").at(1);
  EXPECT_EQ(spin->animationName(), "spin");
  EXPECT_TRUE(spin->animationPlaying());
  EXPECT_NEAR(spin->width(), 60, 1e-9);
  EXPECT_EQ(spin->pathName(), "track");
  EXPECT_TRUE(spin->pathRunning());
  EXPECT_EQ(spin->pathSettings().repeat, engine::PathSettings::Repeat::loop);
  EXPECT_NEAR(spin->pathTime(), 4, 1e-9);
  EXPECT_EQ(doc->joints().size(), 1u);
  ASSERT_NE(doc->jointByName("hinge"), nullptr);
  auto layer = doc->parallaxByName("far");
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->sprites().size(), 1u);
  EXPECT_TRUE(doc->background());
}

// Uses numbers without an exact binary form, since those are where the text could vary. In doubles
// 0.1 + 0.2 prints as 0.30000000000000004 at full precision, and the document must hold 0.3. Both
// maps carry the same name, so nothing but the build can make them differ.
TEST_F(KitAssets, SameSourceSameBytes) {
  auto build = [&](Map& map) {
    const auto& kit = map.tileset("kit");
    auto& l = map.objects("a");
    leveldoc::solidGround(l, 0, 333.3333, 500.1 / 3, 40).name("ground");
    l.tile("FG", {&kit, 1}, {1.0 / 3, 2.0 / 3}).rotation(33.3).field("weight", 0.1 + 0.2).field("count", 3);
  };
  Map a("same", root), b("same", root);
  build(a);
  build(b);
  EXPECT_EQ(a.text(), b.text());
  EXPECT_EQ(a.text().find("0.30000000000000004"), std::string::npos);
  EXPECT_NE(a.text().find("\"value\": 0.3"), std::string::npos);
}

// A warning that does not hold is excused in the source, with the one line that says why; an
// excuse without its reason, or one that no warning needs, is a warning of its own.
TEST_F(KitAssets, AWarningIsExcusedOnlyWithItsReason) {
  // An excuse is matched by a part of the warning's text, here without the number at its end. The
  // hop goes from a top of 500 to one of 200, a rise of 300 against a limit of about 100, so the
  // warning is certain.
  const std::string stepUp = "SOLID 1 \"low\" -> SOLID 2 \"high\": a step up";
  struct Case {
    const char* what;
    std::string warning, why;
    const char* left;  // a part of a warning left, or null for none
  } cases[] = {
      {"excused", stepUp, "a lift carries the player up", nullptr},
      {"no reason", stepUp, "", "needs its reason in one line"},
      {"two lines", stepUp, "a lift\ncarries it", "needs its reason in one line"},
      {"nothing to excuse", "SOLID 2 \"high\" -> SOLID 1", "the way down", "matches no warning"},
  };
  for (const auto& c : cases) {
    // Each case needs a fresh map, because hops and excuses stay with the map they were added to.
    Map map("steps", root);
    auto& ground = map.objects("ground");
    const auto& low = leveldoc::solidGround(ground, 0, 500, 500).name("low");
    map.hop(low, leveldoc::solidGround(ground, 600, 1000, 200).name("high"));
    map.excuse(c.warning, c.why);
    const auto w = map.check();
    if (!c.left) {
      EXPECT_TRUE(w.empty()) << c.what << ": " << ::testing::PrintToString(w);
      continue;
    }
    // Looks for the expected text among the warnings instead of comparing the list: in the last
    // case the step up is not excused and stands beside the complaint about the excuse.
    EXPECT_TRUE(std::any_of(w.begin(), w.end(), [&](const std::string& l) { return l.find(c.left) != std::string::npos; }))
        << c.what << ": " << ::testing::PrintToString(w);
  }
}

// A course the checker reads from the map as made: the player on the start floor, the goal's
// flag, a coin, a mover on its path. Each case builds on it and names the sprite at fault.
TEST_F(KitAssets, TheGoalTheCoinsAndTheMoversAreCheckedWhereTheyStand) {
  struct Case {
    const char* what;
    std::function<void(Map&, leveldoc::Layer&)> add;
    const char* warning;  // the one warning expected, or null for none
  } cases[] = {
      {"the goal on the floor a jump reaches", [](Map& m, leveldoc::Layer& l) {
         // The far floor starts 500 past the end of the start floor, inside the level reach of
         // about 700, and its top at 1000 is where the flag's foot stands.
         m.hop(*m.spritesByTag("SOLID")[0], leveldoc::solidGround(l, 1500, 2500, 1000).name("far"));
       }, nullptr},
      {"the goal out of reach above the last floor", [](Map&, leveldoc::Layer& l) {
         // The flag's foot is at 1000 and this floor's top at 1400, so it hangs 400 up. The reach
         // in the message is the player's height of 90 plus the jump of 143, which makes 233.
         leveldoc::solidGround(l, 1500, 2500, 1400).name("far");
       }, "MORE2 1 goal: the goal hangs 400 units above SOLID 2 \"far\", out of any jump's reach: a jump from there "
          "touches at most 233 units up (the player's height and the whole jump; a step up counts on 190, 70% of the "
          "jump)"},
      // Past the share a step up counts on, still in a jump's touch: the autopilot clears it.
      {"the goal above the step-up margin but in a jump's touch", [](Map& m, leveldoc::Layer& l) {
         // 1215 - 1000 = 215, between the 190 a step up counts on and the 233 a jump touches. The
         // goal needs a touch, not a landing, so the larger number decides.
         m.hop(*m.spritesByTag("SOLID")[0], leveldoc::solidGround(l, 1500, 2500, 1215).name("far"));
       }, nullptr},
      {"the goal's floor past any jump", [](Map&, leveldoc::Layer& l) {
         // The gap is now 900 and the goal still stands on the far floor, so what fails is the way
         // there.
         leveldoc::solidGround(l, 1900, 2600, 1000).name("far");
       }, "MORE2 1 goal: no way of hops leads from the start's floor SOLID 1 \"start\" to the goal's floor SOLID 2 \"far\""},
      {"a platform across the gap, a jump on and a jump off", [](Map&, leveldoc::Layer& l) {
         // The platform is 200 wide in a gap of 900, which leaves 700 to share between the jump on
         // and the jump off. Halfway along its path that is 350 on each side.
         leveldoc::solidGround(l, 1900, 2600, 1000).name("far");
         auto& across = l.path("across", {{1100, 990}, {1800, 990}});
         l.rect("MOVEP", {1100, 1000}, 200, 20).kinematicBody().path(across).pathStart();
       }, nullptr},
      {"the goal on a lift's path", [](Map& m, leveldoc::Layer& l) {
         // The goal covers y 900 to 1000 at x 2000, so the lift's path, starting at (2000, 980),
         // begins inside it.
         m.hop(*m.spritesByTag("SOLID")[0], leveldoc::solidGround(l, 1500, 2500, 1000).name("far"));
         auto& shaft = l.path("shaft", {{2000, 980}, {2000, 600}});
         l.rect("MOVEP", {2000, 980}, 100, 14).kinematicBody().path(shaft).pathStart();
       }, "MORE2 1 goal: the goal lies on the path \"shaft\" of MOVEP 1, which runs through it at (2000, 980): set the "
          "goal on a floor off the path"},
      {"a lift's path through solid ground", [](Map& m, leveldoc::Layer& l) {
         // The wall is 200 thick from its top at 500, so its underside is at 700. The lift climbs
         // from 1000 to 0 at x -400 and meets it there, which is the point the warning names.
         m.hop(*m.spritesByTag("SOLID")[0], leveldoc::solidGround(l, 1500, 2500, 1000).name("far"));
         leveldoc::solidGround(l, -500, -300, 500, 200).name("wall");
         auto& up = l.path("up", {{-400, 1000}, {-400, 0}});
         l.rect("MOVEP", {-400, 1000}, 100, 20).kinematicBody().path(up).pathStart();
       }, "MOVEP 1: its path runs into solid SOLID 3 \"wall\" at (-400, 700)"},
      {"a coin a jump from the far floor takes", [](Map& m, leveldoc::Layer& l) {
         // The coin hangs 150 above the far floor, within the 233 a jump touches. The next case
         // lifts it to 300, out of that reach.
         m.hop(*m.spritesByTag("SOLID")[0], leveldoc::solidGround(l, 1500, 2500, 1000).name("far"));
         leveldoc::coin(l, m.tileset("kit"), "spin", {2200, 850});
       }, nullptr},
      {"a coin high over the far floor", [](Map& m, leveldoc::Layer& l) {
         m.hop(*m.spritesByTag("SOLID")[0], leveldoc::solidGround(l, 1500, 2500, 1000).name("far"));
         leveldoc::coin(l, m.tileset("kit"), "spin", {2200, 700});
       }, "COLLECT 1 coin: no floor the player gets to from the start has it in a jump's reach"},
      {"a coin inside solid ground", [](Map& m, leveldoc::Layer& l) {
         // With a thickness of 300 the floor fills y 1000 to 1300, and the coin at 1100 is buried
         // in it.
         m.hop(*m.spritesByTag("SOLID")[0], leveldoc::solidGround(l, 1500, 2500, 1000, 300).name("far"));
         leveldoc::coin(l, m.tileset("kit"), "spin", {2000, 1100});
       }, "COLLECT 1 coin: inside solid SOLID 2 \"far\" at (2000, 1100), where no player can take it"},
  };
  for (const auto& c : cases) {
    Map map("course", root);
    const auto& kit = map.tileset("kit");
    auto& l = map.objects("course");
    // The start floor is made before the case adds its own, so it is SOLID 1 in the warnings and
    // spritesByTag("SOLID")[0] in the cases. The player is 90 tall and centred at 955, which puts
    // the feet at 1000, on the floor.
    leveldoc::solidGround(l, 0, 1000, 1000).name("start");
    l.rect("MAINCHAR", {100, 955}, 31, 90);
    c.add(map, l);
    l.tile("MORE2", {&kit, 4}, {2000, 950}).animation("goalflag").staticBody().sensor();
    const auto w = map.check();
    if (!c.warning) {
      EXPECT_TRUE(w.empty()) << c.what << ": " << ::testing::PrintToString(w);
      continue;
    }
    EXPECT_EQ(w, std::vector<std::string>{c.warning}) << c.what;
  }
  // A pit no jump crosses, onto a platform across or off it: only a ride would, and it is none.
  {
    // The same platform in a gap of 1900. Less its width of 200 that leaves 1700 for two jumps of
    // about 700 each, so there is no place on its path from which both sides can be reached.
    Map map("course", root);
    auto& l = map.objects("course");
    leveldoc::solidGround(l, 0, 1000, 1000).name("start");
    leveldoc::solidGround(l, 2900, 3600, 1000).name("far");
    l.rect("MAINCHAR", {100, 955}, 31, 90);
    auto& across = l.path("across", {{1100, 990}, {2800, 990}});
    l.rect("MOVEP", {1100, 1000}, 200, 20).kinematicBody().path(across).pathStart();
    l.tile("MORE2", {&map.tileset("kit"), 4}, {3200, 950}).animation("goalflag").staticBody().sensor();
    EXPECT_EQ(map.check(), std::vector<std::string>{
                               "MORE2 1 goal: no way of hops leads from the start's floor SOLID 1 \"start\" to the goal's "
                               "floor SOLID 2 \"far\": MOVEP 1 on its path \"across\" across is no ride (a platform on a "
                               "path across carries no one: it slides away from under the player); make the way over a "
                               "lift that goes up and down, or floors in a jump's reach"});
  }
  // A goal that slides to the player clears a run of waits: the kit names it.
  Map map("course", root);
  auto& l = map.objects("course");
  // One floor lies under both the player and the goal, so the way there raises no warning of its
  // own. The path is not even started here: having one is enough for the kit to warn.
  leveldoc::solidGround(l, 0, 3000, 1000).name("start");
  l.rect("MAINCHAR", {100, 955}, 31, 90);
  auto& slide = l.path("slide", {{2000, 950}, {100, 950}});
  l.tile("MORE2", {&map.tileset("kit"), 4}, {2000, 950}).animation("goalflag").staticBody().sensor().path(slide);
  EXPECT_EQ(map.check(), std::vector<std::string>{"MORE2 1 goal: the goal walks path \"slide\", so it may come to a "
                                                  "player who never moves: give it a place of its own"});
}

// A document edited by hand is named by the sprite and the field that changed, as the checker
// names sprites, so the mismatch reads without opening the file.
TEST_F(KitAssets, AHandEditedDocumentIsNamedBySpriteAndField) {
  Map map("edited", root);
  auto& l = map.objects("course");
  leveldoc::solidGround(l, 0, 1000, 1000).name("start");
  leveldoc::solidGround(l, 1500, 2500, 1000).name("far");
  l.rect("MAINCHAR", {100, 955}, 31, 90);
  const std::string made = map.text();
  // Goes through the parsed form and back, so the text may be laid out differently from what the
  // map wrote. The last case edits nothing and expects no difference, which holds the comparison
  // to content and not to spacing or key order.
  auto edited = [&](const std::function<void(nlohmann::json&)>& edit) {
    auto j = nlohmann::json::parse(made);
    edit(j);
    return j.dump(1);
  };
  // Index 1 is the second object made, which has id 2. The return type must be spelled out:
  // without it the lambda would return a copy and the edits would be lost.
  auto far = [](nlohmann::json& j) -> nlohmann::json& { return j["layers"][0]["objects"][1]; };
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> edit;
    std::vector<std::string> words;
  } cases[] = {
      {"a sprite moved", [&](nlohmann::json& j) { far(j)["x"] = 3024; },
       {"SOLID 2 \"far\" (object id 2): \"x\" is 3024 in the file, 1500 from its source"}},
      {"a property changed", [&](nlohmann::json& j) { far(j)["properties"][0]["value"] = "dynamic"; },
       {"SOLID 2 \"far\" (object id 2): property \"bodyType\" is \"dynamic\" in the file, \"static\" from its source"}},
      {"a sprite taken out", [&](nlohmann::json& j) { j["layers"][0]["objects"].erase(2); },
       {"MAINCHAR 1 (object id 3): missing from the file"}},
      {"the same, written otherwise", [](nlohmann::json&) {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(leveldoc::documentDifferences(made, edited(c.edit)), c.words) << c.what;
  // Text that cannot be parsed must come back as one readable difference, not as an exception out
  // of the comparison.
  EXPECT_EQ(leveldoc::documentDifferences(made, "{not json"), std::vector<std::string>{"the file is no JSON a document can be"});
}

TEST_F(KitAssets, AuthoringMistakesAreRefused) {
  Map map("bad", root);
  const auto& kit = map.tileset("kit");
  auto& l = map.objects("a");
  // These two are valid and serve the cases below: a rectangle without a body for the joint and
  // the missing image, and a path whose name is then used a second time.
  auto& plain = l.rect("SOLID", {0, 0}, 10, 10);
  l.path("p", {{0, 0}, {10, 0}});
  struct Case {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"unknown tag", [&] { l.rect("SOILD", {0, 0}, 10, 10); }},
      {"second path of one name", [&] { l.path("p", {{0, 0}, {5, 5}}); }},
      {"path of one point", [&] { l.path("q", {{0, 0}}); }},
      {"thin ground", [&] { leveldoc::solidGround(l, 0, 100, 0, 19); }},
      {"thick platform", [&] { leveldoc::oneWayPlatform(l, 0, 100, 0, 17); }},
      {"animation the tileset lacks", [&] { l.tile("FG", {&kit, 0}, {0, 0}).animation("run"); }},
      {"unknown tile", [&] { l.tile("FG", {&kit, 7}, {0, 0}); }},
      {"joint without bodies", [&] { l.joint("j", leveldoc::JointType::weld, plain, plain, {0, 0}); }},
      {"missing image", [&] { plain.image("images/none.png"); }},
      {"missing tileset", [&] { map.tileset("none"); }},
      {"objects on a group", [&] { map.group("g").rect("SOLID", {0, 0}, 1, 1); }},
  };
  // The acts share one map and run in order, so a new case must not depend on what an earlier
  // refused call left behind.
  for (const auto& c : cases) EXPECT_THROW(c.act(), std::runtime_error) << c.what;
  // Pins the whole message for one refusal. It gives the limit, the value, the tag and the place,
  // so an author can find the call among many alike.
  try {
    leveldoc::solidGround(l, 40, 100, 300, 12);
    ADD_FAILURE() << "thin ground made";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "solid ground must be at least 20 units thick, not 12 (SOLID from x 40 to 100, top 300)");
  }
}

// --- the registered documents -------------------------------------------------------------

// Every registered document loads without a loader message the kit did not foresee: the only
// ones allowed are about tiles with collision shapes the loader does not read, which the
// kit's check warns about where they leave a body without elements. And the kit's check
// warns of nothing in it (an enemy walking on air, a step up no jump makes) that its source
// does not excuse in a line.
TEST(LeveldocDocuments, EveryRegisteredDocumentLoadsCleanly) {
  for (const auto& source : leveldoc::sources()) {
    SCOPED_TRACE(source.name);
    engine::Engine e;
    engine::physics::World world(e);
    e.documents().config().assetsRoot = GAME_ASSETS_DIR;
    e.documents().config().tags = leveldoc::kTags;
    e.documents().config().untaggedTag = "DEFAULT_TAG";
    // Two versions of the same level meet here: the stored document as the engine loads it, and
    // the map built afresh from its source. A document that was not written again after its source
    // changed shows up as a difference in count, place or body.
    auto doc = e.documents().load(source.name, &world);
    ASSERT_TRUE(doc->loaded());
    Map map(source.name, GAME_ASSETS_DIR);
    source.build(map);
    for (const auto& w : map.check()) ADD_FAILURE() << source.name << ": " << w;
    EXPECT_EQ(doc->spriteCount(), map.sprites().size());
    // Layer offsets shift the sprites of their layer and of the layers nested in it.
    std::map<int, leveldoc::Point> shift;
    // The shift adds up on the way down: a layer offset by 100 inside a group offset by 50 moves
    // its sprites by 150. It is a std::function because the lambda has to call itself by name.
    std::function<void(const leveldoc::Layer&, leveldoc::Point)> walk = [&](const leveldoc::Layer& l, leveldoc::Point d) {
      d = {d.x + l.offsetX(), d.y + l.offsetY()};
      for (const auto& o : l.objectList()) shift[o->id()] = d;
      for (const auto& child : l.layers()) walk(*child, d);
    };
    for (const auto& l : map.layers()) walk(*l, {0, 0});
    for (const Object* o : map.sprites()) {
      auto sp = doc->spriteByObjectId(o->id());
      // Stops at a sprite the document lacks, as the lines below read through the pointer.
      ASSERT_TRUE(sp) << "object " << o->id();
      EXPECT_EQ(sp->tag(), o->tag());
      EXPECT_NEAR(sp->x(), o->centre().x + shift[o->id()].x, 0.01) << "object " << o->id();
      EXPECT_NEAR(sp->y(), o->centre().y + shift[o->id()].y, 0.01) << "object " << o->id();
      EXPECT_NEAR(sp->rotation(), o->rotationDegrees(), 1e-9) << "object " << o->id();
      auto* body = engine::physics::bodyOf(*sp);
      // A sprite without a body counts as 0 elements, which is what the kit reports for an object
      // that has no body or whose shapes were not read.
      EXPECT_EQ(body ? body->elementCount() : 0, o->elementCount()) << "object " << o->id();
    }
    std::vector<std::string> foreseen;
    // The space after the id is part of the match: without it "object 1" would also be found in a
    // message about object 12 and excuse it.
    for (const Object* o : map.sprites())
      if (o->kind() == Object::Kind::tile && o->tile().info().refusedShapes > 0)
        foreseen.push_back("object " + std::to_string(o->id()) + " ");
    for (const auto& m : doc->messages()) {
      bool known = std::any_of(foreseen.begin(), foreseen.end(), [&](const std::string& f) { return m.find(f) != std::string::npos; });
      EXPECT_TRUE(known) << m;
    }
  }
}

}  // namespace
