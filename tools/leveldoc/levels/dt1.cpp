// Level 6, both modes: downtown at night, over one course. The street runs right from the
// start past enemy 5, a stage with enemy 1 and enemy 6 to a stair of seven ledges up the face
// of the first building (enemy 2 on its roof). Bridge 1 spans a shallow canal to the second
// building, a windy roof with enemies 3 and 8; bridge 2 spans a second canal to the third
// roof (enemies 9 and 10), whose end drops down two ramps, a terrace between them, to the
// last street: a stage with enemy 4, enemies 11 and 12, and the goal.
//
// The normal mode walks over both bridges; in the challenge each gives way when the player
// steps on its first piece, and the canal under it, with steps up its far side (the second
// one on the challenge's own block), leads on. The wind blows over the second roof, between
// its two markers. A nook behind the start holds the extra heart on two crates of the normal
// mode; in the challenge a barricade closes it, so the crates' invisible sensors lie behind
// it.
//
// Attack balls park inside the ground under their enemies' walks; the challenge's block in
// the second canal is the only sprite the normal mode moves away (far over everything).
#include <cmath>
#include <string>
#include <vector>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

namespace {

constexpr double kStreet = 260;    // both streets; the player starts on it
constexpr double kStage = 210;     // the stages with enemies 1 and 4 (balls 1 and 4 show 50 over it)
constexpr double kRoof = -354;     // the three roofs and the bridges (balls 2 and 3 show 50 over it)
constexpr double kCanal = -154;    // the canals' floors under the bridges
constexpr double kCanalStep = -254;  // the step up out of either canal
constexpr double kTerrace = -54;   // between the two ramps
constexpr double kBedrock = 900;   // under every ball's park
constexpr double kLeftWall = -800, kRightWall = 12140;
constexpr double kPiece = 40;      // one bridge piece

}  // namespace

void dt1(Map& map) {
  map.size(12800, 1800).background("#101a3a");  // night blue

  const Tileset& town = map.tileset("downtown");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& markers = map.tileset("markers");
  const Tileset& effects = map.tileset("effects");
  const Tileset& overlays = map.tileset("overlays");
  const Tileset& hud = map.tileset("hud");

  // --- at the back: a far skyline drifting at 0.3 of the course's pace, at a fixed height on
  // screen (its y is a screen height).
  Layer& far = map.objects("Parallax_1").parallax(-0.7, -1);
  for (int i = 0; i < 22; ++i)
    far.tile("BG3", frame(town, "skyline"), {-300 + 300.0 * i, 130 + (i % 3) * 25.0}).scale(1.1 + (i % 2) * 0.2);

  // Buildings behind the streets and roofs, water towers, neon signs. Looks only.
  Layer& scenery = map.objects("scenery");
  for (double x : {-500.0, 250.0, 1100.0, 1900.0, 9700.0, 10500.0, 11300.0, 12000.0})
    scenery.tile("BG2", frame(town, "skyline"), {x, kStreet - 128});
  for (double x : {3700.0, 4800.0, 5900.0, 6700.0, 7700.0, 8300.0})
    scenery.tile("BG2", frame(town, "skyline"), {x, kRoof - 128});
  scenery.tile("DEFAULT_TAG", frame(town, "watertower"), {3480, kRoof - 48});
  scenery.tile("DEFAULT_TAG", frame(town, "watertower"), {8420, kRoof - 48});
  scenery.tile("DEFAULT_TAG", frame(town, "watertower"), {9150, kTerrace - 48});
  for (Point p : {Point{450, kStreet - 170}, Point{2500, kStreet - 150}, Point{6000, kRoof - 190},
                  Point{10600, kStreet - 200}})
    scenery.tile("HIGH", frame(town, "neon"), p);

  // --- the course -------------------------------------------------------------------------
  Layer& ground = map.objects("ground");
  Layer& tiles = map.objects("groundtiles");
  const TileRef block = frame(town, "block");
  auto solid = [&](double left, double right, double top, double bottom, const char* name, double depth = 192) -> Object& {
    return tiledGround(ground, tiles, block, left, right, top, bottom, depth).name(name);
  };
  // The roofs' and the terrace's faces show down to the streets' depth, no further.
  const double faces = kStreet + 192;
  Object& street1 = solid(kLeftWall - 100, 3400, kStreet, kBedrock, "street1");
  solid(kLeftWall, kLeftWall + 40, -500, kStreet, "leftwall", 1e9);
  Object& stageA = solid(700, 1300, kStage, kStreet, "stageA");
  Object& roof1 = solid(3400, 4300, kRoof, kBedrock, "roof1", faces - kRoof);
  solid(4300, 5100, kCanal, kBedrock, "canal1");
  solid(5100, 5460, kCanalStep, kBedrock, "canal1step");
  Object& roof2 = solid(5460, 7000, kRoof, kBedrock, "roof2", faces - kRoof);
  solid(7000, 7320, kCanal, kBedrock, "canal2");
  Object& roof3 = solid(7320, 8500, kRoof, kBedrock, "roof3", faces - kRoof);
  Object& terrace = solid(8500, 9300, kTerrace, kBedrock, "terrace", faces - kTerrace);
  Object& street2 = solid(9300, kRightWall + 100, kStreet, kBedrock, "street2");
  Object& stageB = solid(10300, 10900, kStage, kStreet, "stageB");
  solid(kRightWall - 40, kRightWall, -300, kStreet, "rightwall", 1e9);

  // The stair up the first building's face.
  Layer& ledges = map.objects("ledges");
  const Look ledge = Look::of(frame(town, "ledge160"));
  std::vector<Object*> stair;
  for (int i = 0; i < 7; ++i)
    stair.push_back(&oneWayPlatform(ledges, 2000 + 200.0 * i, 2160 + 200.0 * i, 180 - 80.0 * i, 14, ledge)
                         .name("stair" + std::to_string(i + 1)));

  // The bridges, in the order the collapse indexes them: bridge 1's eighteen falling pieces,
  // its first piece (which fires it and stays), its nine far pieces (which stay in place but
  // stop carrying); bridge 2's seven pieces and its first piece (which fires it and falls).
  Layer& bridges = map.objects("bridges");
  const Look deck = Look::of(frame(town, "crumble_0"));
  const Look head = Look::of(frame(town, "ground64"));
  auto pieces = [&](double left, int count, const char* name) {
    std::vector<Object*> out;
    for (int k = 0; k < count; ++k)
      out.push_back(&solidGround(bridges, left + kPiece * k, left + kPiece * (k + 1), kRoof, 20, deck, "RANDOM2T")
                         .name(name));
    return out;
  };
  const std::vector<Object*> falling1 = pieces(4380, 18, "testbg1");
  Object& trigger1 = solidGround(bridges, 4300, 4380, kRoof, 20, head, "RANDOM2T").name("testbg2");
  const std::vector<Object*> far1 = pieces(5100, 9, "testbg3");
  const std::vector<Object*> falling2 = pieces(7040, 7, "testbg4");
  Object& trigger2 = solidGround(bridges, 7000, 7040, kRoof, 20, head, "RANDOM2T").name("testbg5");

  // Each mode's own sprites. NORMAL: 1 to 3 the nook's lights, 4 and 5 its crates (ground).
  // CHALLENGE: 1 and 2 the barricade before the nook, 3 and 4 the bridges' lamps (the
  // normal mode's), 5 the step out of the second canal, 6 to 8 the bridges' cracks.
  Layer& modes = map.objects("modes");
  modes.tile("NORMAL", frame(town, "neon"), {-690, -120});
  modes.tile("NORMAL", frame(effects, "starflash_2"), {-740, -20}).size(32, 32);
  modes.tile("NORMAL", frame(effects, "starflash_2"), {-660, 0}).size(32, 32);
  solidGround(modes, kLeftWall + 40, -650, 70, kStreet - 70, Look::of(block), "NORMAL").name("cratehigh");
  solidGround(modes, -650, -560, 165, kStreet - 165, Look::of(block), "NORMAL").name("cratelow");
  const Look barricade = Look::of(frame(town, "wall"));
  solidGround(modes, -540, -510, kStreet - 150, 150, barricade, "CHALLENGE").name("barricade");
  solidGround(modes, -540, -510, -40, 150, barricade, "CHALLENGE").name("barricadetop");
  modes.tile("CHALLENGE", frame(town, "neon"), {4340, kRoof - 110});
  modes.tile("CHALLENGE", frame(town, "neon"), {7020, kRoof - 110});
  solidGround(modes, 7200, 7320, kCanalStep, kCanal - kCanalStep, Look::of(block), "CHALLENGE").name("canal2step");
  for (Point p : {Point{4600, kRoof - 14}, Point{4980, kRoof - 14}, Point{7180, kRoof - 14}})
    modes.tile("CHALLENGE", frame(effects, "rocks_1"), p).size(40, 40);

  // The ramps: planks falling to the right, each with its end across the floor at its foot,
  // and their looks along the slope.
  Layer& slides = map.objects("slides");
  auto ramp = [&](double x0, double y0, double x1, double y1) {
    // The plank's top corner tucked a little into the floor it leaves, under its top: a corner
    // level with the floor catches a player who walks onto it, and the slide's lock would
    // hold them there.
    slides.polygon("SLIDET", {{x0 - 2, y0 + 2}, {x1, y1}, {x1, y1 + 20}, {x0 - 2, y0 + 20}})
        .staticBody()
        .friction(0.2);
    const double length = std::hypot(x1 - x0, y1 - y0);
    tiles.tile("DEFAULT_TAG", frame(town, "ground256"), {(x0 + x1) / 2, (y0 + y1) / 2 + 10})
        .size(length, 20)
        .rotation(std::atan2(y1 - y0, x1 - x0) * 180 / 3.14159265358979);
    // Two posts under the plank, down to the floor at its foot's height.
    const double floor = y1;
    for (double t : {1.0 / 3, 2.0 / 3}) {
      const double x = x0 + t * (x1 - x0), under = y0 + t * (y1 - y0) + 20;
      tiles.tile("DEFAULT_TAG", frame(town, "wall"), {x, (under + floor) / 2}).size(16, floor - under);
    }
  };
  ramp(8500, kRoof, 8800, kTerrace);
  ramp(9300, kTerrace, 9614, kStreet);
  sensorMarker(slides, "SPAWN", {8800, kTerrace - 100, 8830, kTerrace});
  sensorMarker(slides, "SPAWN", {9614, kStreet - 100, 9644, kStreet});

  // Wind on over the second roof's start, off at its end; each across everything over the
  // roof, so nobody jumps past one. Then the goal.
  Layer& markerLayer = map.objects("markers");
  sensorMarker(markerLayer, "MORE2", {5520, kRoof - 420, 5550, kRoof});
  sensorMarker(markerLayer, "MORE2", {6930, kRoof - 420, 6960, kRoof});
  sensorMarker(markerLayer, "MORE2", {11956, kStreet - 100, 12004, kStreet}, "", Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");

  // Collectibles in the level's order: the heart (on the terrace, taken on the way down), the
  // extra heart (over the nook's high crate), three silver coins on the normal way, three gold
  // coins on the challenge's.
  Layer& pickupLayer = map.objects("pickups");
  heartPickup(pickupLayer, pickups, "heartn", {9050, kTerrace - 45});
  heartPickup(pickupLayer, pickups, "heartn", {-705, 70 - 45});
  coin(pickupLayer, pickups, "coinsilver", {2680, -60 - 45});       // on the fourth stair ledge
  coin(pickupLayer, pickups, "coinsilver", {4740, kRoof - 110});    // over bridge 1
  coin(pickupLayer, pickups, "coinsilver", {7160, kRoof - 110});    // over bridge 2
  coin(pickupLayer, pickups, "coingold", {5030, kCanal - 45});      // in canal 1
  coin(pickupLayer, pickups, "coingold", {6400, kRoof - 110});      // in the wind, between enemies 3 and 8
  coin(pickupLayer, pickups, "coingold", {7120, kCanal - 45});      // in canal 2

  // Enemies 1 to 4 with their balls (each shown at its enemy's height, parked in the ground
  // under its walk), then 5 to 12. Each walk turns well short of where the player arrives.
  const EnemyWalks patrol{map.objects("enemies"), map.objects("balls"), map.objects("enemypaths"),
                          anim(enemy, "enemy1run"), anim(hazards, "aballglow")};
  patrol("enemy1", kStage, 790, 1210, 4, 160);
  patrol("enemy2", kRoof, 3550, 4150, 5, -404);
  patrol("enemy3", kRoof, 5750, 6300, 4.5, -403);
  patrol("enemy4", kStage, 10400, 10800, 4, 160);
  patrol("enemy5", kStreet, 0, 400, 3.5);
  patrol("enemy6", kStreet, 1450, 1850, 3.5);
  patrol("enemy7", kCanal, 4600, 4950, 3);
  patrol("enemy8", kRoof, 6500, 6850, 3.5);
  patrol("enemy9", kRoof, 7500, 7800, 3);
  patrol("enemy10", kRoof, 7950, 8300, 3);
  patrol("enemy11", kStreet, 11050, 11350, 3.5);
  patrol("enemy12", kStreet, 11500, 11800, 3.5);

  map.objects("player").animated("MAINCHAR", player, "hfall", {-430, 209});

  // The effects of bridge 1 in the course: debris along its deck (1 to 11), explosions under
  // it (12 to 18) waiting on their first frame for the collapse to play them.
  Layer& blast = map.objects("blast");
  for (int i = 0; i < 11; ++i)
    blast.tile("CAR", frame(effects, "rocks_" + std::to_string(1 + i % 4)), {4420 + 66.0 * i, kRoof - 24 - (i % 3) * 14.0});
  for (int i = 0; i < 7; ++i)
    blast.tile("CAR", anim(effects, "explsF"), {4420 + 110.0 * i, kRoof - 10 - (i % 2) * 30.0}).animation("explsF", false);

  // Screen overlays, fixed over the whole screen of every shape: the collapse's dust and
  // glare and two bursts, and the wind.
  Layer& screen = map.objects("overlays");
  screen.tile("LEVELSWITCH", frame(overlays, "cloudoverlay_0"), {245, 181}).size(kScreenOverlayWidth, 380);
  screen.animated("LEVELSWITCH", overlays, "fireoverlay", {245, 210}).size(kScreenOverlayWidth, 440);
  screen.tile("LEVELSWITCH", frame(effects, "expls_3"), {120, 150}).scale(2.5);
  screen.tile("LEVELSWITCH", frame(effects, "expls_4"), {350, 190}).scale(2.5);
  screen.animated("MORE", overlays, "windoverlay", {245, 181}).size(kScreenOverlayWidth, 380);

  buttonSheet(map.objects("buttons"), hudImages(hud), SheetVariant::goldMarks);

  // The route over the roofs and bridges (the normal way), down the ramps (not floors of the
  // checker) to the goal. The ways that only one mode has (the nook's crates past the
  // barricade, the canals under the fallen bridges) are walked per mode by the document test.
  map.hop(street1, stageA).hop(stageA, street1).hop(street1, *stair[0]);
  for (std::size_t i = 1; i < stair.size(); ++i) map.hop(*stair[i - 1], *stair[i]);
  map.hop(*stair.back(), roof1).hop(roof1, trigger1).hop(trigger1, *falling1.front());
  for (std::size_t i = 1; i < falling1.size(); ++i) map.hop(*falling1[i - 1], *falling1[i]);
  map.hop(*falling1.back(), *far1.front());
  for (std::size_t i = 1; i < far1.size(); ++i) map.hop(*far1[i - 1], *far1[i]);
  map.hop(*far1.back(), roof2).hop(roof2, trigger2).hop(trigger2, *falling2.front());
  for (std::size_t i = 1; i < falling2.size(); ++i) map.hop(*falling2[i - 1], *falling2[i]);
  map.hop(*falling2.back(), roof3);
  map.hop(roof3, terrace).hop(terrace, street2).hop(street2, stageB).hop(stageB, street2);
}

}  // namespace leveldoc::levels
