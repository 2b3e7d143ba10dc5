// The final level, both modes: a walled crater floor under the earth. The player starts at
// the left wall, passes the trigger that sets the boss walking and meets the boss on the open
// floor to the right. The floor closes everything below, so there is nowhere to fall; the
// ball waits hidden inside the ground under the boss's walk and rises across the player's
// jump when the boss attacks. In challenge mode the ball rides higher and two steps of
// platforms at the right wall take the player up into its way.
#include "tools/leveldoc/levels/spc7f_arena.h"

namespace leveldoc::levels {

namespace {

constexpr double kFloor = 300;                    // the floor's top; the player starts on it
constexpr double kLeftWall = -420, kRightWall = 1500;
constexpr double kBossLeft = 420, kBossRight = 1080;  // the boss's centre walks here
constexpr double kWalkSeconds = 3.5;              // one way

}  // namespace

void spc7fArena(Map& map, const Spc7fLook& look) {
  map.size(2000, 1100).background("#07081a");  // night beyond the earth
  map.course().follow = {-5000, -7000, 17000, 3400};

  const Tileset& space = map.tileset("space");
  const Tileset& player = map.tileset("player");
  const Tileset& boss = map.tileset("boss");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& hud = map.tileset("hud");

  // --- far away: stars and a planet over the crater (DEFAULT_TAG).
  Layer& far = map.objects("far");
  for (int i = 0; i < 9; ++i) far.tile("DEFAULT_TAG", frame(space, "stars"), {-400 + 240.0 * i, -200 + 110.0 * (i % 3)});
  far.tile("DEFAULT_TAG", frame(space, "planet"), {1200, -120});

  // --- the crater: its floor from wall to wall, deep enough to hold the ball's park (y 593).
  Layer& ground = map.objects("ground");
  Layer& tiles = map.objects("groundtiles");
  Object& floor = tiledGround(ground, tiles, frame(space, "ground128"), kLeftWall, kRightWall, kFloor, 760);
  floor.name("floor");
  solidGround(ground, kLeftWall - 40, kLeftWall, -600, 1360, Look::of(frame(space, "wall"))).name("leftwall");
  solidGround(ground, kRightWall, kRightWall + 40, -600, 1360, Look::of(frame(space, "wall"))).name("rightwall");

  // Challenge: two steps of platforms at the right wall, up into the ball's higher way.
  Object* low = nullptr;
  Object* high = nullptr;
  if (look.raisedPlatforms) {
    Layer& ledges = map.objects("ledges");
    low = &oneWayPlatform(ledges, 1170, 1330, kFloor - 90, 16, Look::of(frame(space, "ledge160")));
    high = &oneWayPlatform(ledges, 1330, 1490, kFloor - 170, 16, Look::of(frame(space, "ledge160")));
    low->name("lowledge");
    high->name("highledge");
  }

  // --- the two lights on the crater's rim, pulsing through the fight (EFFECT 1 and 2).
  Layer& lights = map.objects("lights");
  lights.animated("EFFECT", space, "spcbeacon", {kLeftWall + 60, kFloor - 40});
  lights.animated("EFFECT", space, "spcbeacon", {kRightWall - 60, kFloor - 40});

  // --- the trigger: the player's first steps right pass through it and start the boss.
  Layer& course = map.objects("course");
  sensorMarker(course, "TESTBG", {150, kFloor - 160, 190, kFloor}, "rotate").hidden();

  // --- the ball, inside the ground under the boss's walk until the fight shows it; its path
  // reaches the platforms where the mode has them (ABALL 1).
  Layer& paths = map.objects("paths");
  const double ballRight = look.raisedPlatforms ? 1420 : kBossRight;
  Object& ballPath = paths.path("aballwalk", {{kBossLeft, look.ballShowY}, {ballRight, look.ballShowY}}, kWalkSeconds);
  map.objects("balls")
      .tile("ABALL", anim(hazards, "aballglow"), {kBossLeft, look.ballShowY})
      .staticBody()
      .sensor()
      .path(ballPath)
      .pathRepeat(Repeat::pingpong);

  // --- the boss, waiting at the left end of its walk (ENEMY 1).
  const double bossY = kFloor - 50;
  Object& bossPath = paths.path("bosswalk", {{kBossLeft, bossY}, {kBossRight, bossY}}, kWalkSeconds);
  map.objects("boss")
      .animated("ENEMY", boss, "bossWalkSuper", {kBossLeft, bossY})
      .name("boss")
      .path(bossPath)
      .pathRepeat(Repeat::pingpong)
      .pathOrient(Orient::flip);
  map.course().enemies.push_back({"boss", kBossLeft, kBossRight, bossY});

  // The HUD sheet: no clear banner, no coin slots.
  buttonSheet(map.objects("buttons"), hudImages(hud), SheetVariant::noClear);

  map.objects("player").animated("MAINCHAR", player, "hahmoidle", {-30, 255}).animation("hfall", false);

  if (low && high) map.hop(floor, *low).hop(*low, *high).hop(*high, floor);
}

void spc7f(Map& map) { spc7fArena(map, Spc7fLook{}); }

}  // namespace leveldoc::levels
