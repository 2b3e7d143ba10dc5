// The opening story. An evening in the city: enemies loom out of the sky, the traffic flees,
// a meteor crosses; the enemy's fortress rises out of the street and flickers over it while
// clouds and ledges build a way into the sky; the enemy ship floats in with its escort,
// sweeps the city with beams and drops its boss into the street, who takes the coins; a
// heart, three coins and a key fall to the hero and a pillar of light shows the way; the
// world map rises with its places and the map character flies off into the sky.
// Every tag lists its sprites in the order the story's timeline indexes them.
#include "tools/leveldoc/levels/story_kit.h"

namespace leveldoc::levels {

using namespace storykit;

void story1(Map& map) {
  map.size(1600, 400).background("#10142e");
  const Tileset& street = map.tileset("street");
  const Tileset& life = map.tileset("streetlife");
  const Tileset& space = map.tileset("space");
  const Tileset& sky = map.tileset("sky");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& boss = map.tileset("boss");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& effects = map.tileset("effects");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& menu = map.tileset("titlemenu");
  const Tileset& world = map.tileset("mapworld");
  const Tileset& mapchar = map.tileset("mapchar");
  const Tileset& overlays = map.tileset("overlays");
  const Tileset& player = map.tileset("player");

  // --- the backdrops: space first, then the evening city that zooms in over it -----------
  Layer& back = map.objects("backdrops");
  backdrop(back, "BG3", "images/earth3bxs.png");
  back.tile("DEFAULT_TAG", frame(space, "stars"), {1000, 60}).scale(0.8);
  back.tile("DEFAULT_TAG", frame(space, "stars"), {1300, 170}).scale(0.8);
  // The evening sky, zoomed 2.5 times by the story as it fades in: already as large as the
  // widest picture, so the night never frames it; its picture puts the evening bands and the
  // sun over the street once zoomed.
  back.rect("BG2", {kMidX, kMidY}, 820, 330).image("images/skystory1.png");

  // --- SWRBG: the street, a strange planet, lamp and crowd, birds, a sign, a house ----------
  Layer& town = map.objects("town");
  town.tile("SWRBG", frame(street, "floor512"), {kMidX, 262}).size(kSceneryWidth, 76);
  town.tile("SWRBG", frame(space, "planet"), {1610, 45}).scale(0.5);  // out of the widest picture till it crosses
  town.tile("SWRBG", frame(street, "lamp"), {1010, 180});
  town.animated("SWRBG", life, "crowd1", {1215, 190});
  town.animated("SWRBG", life, "birdfly", {1000, 340});
  town.animated("SWRBG", life, "birdfly", {1150, 360});
  town.animated("SWRBG", life, "birdfly", {1300, 345});
  town.tile("SWRBG", frame(map.tileset("downtown"), "neon"), {1330, -90});
  town.tile("SWRBG", frame(street, "buildings"), {960, 170}).scale(0.6);
  groundBelow(town, "SWRBG", frame(street, "floor512"), 262);  // 10

  // --- JUMPLTF: clouds drift through, a balloon comes to float by the hero, ledges climb ---
  Layer& way = map.objects("wayup");
  way.tile("JUMPLTF", frame(sky, "cloudsmall"), {600, 0});
  way.tile("JUMPLTF", frame(sky, "cloudsmall"), {1660, 70});  // out of the widest picture till it drifts in
  way.tile("JUMPLTF", frame(sky, "cloudbig"), {1650, 110}).scale(0.6);
  way.tile("JUMPLTF", frame(sky, "cloudsmall"), {1700, 20});
  way.tile("JUMPLTF", frame(sky, "balloon"), {1600, 150});
  const double ledgeY[5] = {120, 80, 50, 20, -5};
  for (double y : ledgeY) way.tile("JUMPLTF", frame(sky, "ledge160"), {1650, y});

  // --- TESTBG: the enemy ship and its escort, the boss, the fire, two beams -----------------
  Layer& ship = map.objects("ship");
  ship.tile("TESTBG", frame(space, "asteroid"), {1700, 20}).scale(0.6);
  ship.tile("TESTBG", frame(space, "asteroid"), {1750, 130}).scale(0.5);
  ship.tile("TESTBG", frame(space, "satellite"), {1700, 70}).scale(1.4);
  ship.animated("TESTBG", boss, "bossWalkSuper", {1250, 70}).scale(0.45).flipX();
  ship.tile("TESTBG", frame(overlays, "fireoverlay_0"), {kMidX, kMidY}).size(kSceneryWidth, 440);  // past both sides
  ship.tile("TESTBG", frame(menu, "titlestreak"), {1300, 60}).size(40, 10);
  ship.tile("TESTBG", frame(menu, "titlestreak"), {1250, 100}).size(40, 10);

  // --- DEFAULTOVER: a heart, three coins and a key fall; a pillar of light; birds leave -----
  Layer& gifts = map.objects("gifts");
  gifts.animated("DEFAULTOVER", pickups, "heartn", {1160, -60});
  gifts.animated("DEFAULTOVER", pickups, "coinsilver", {1040, -60});
  gifts.animated("DEFAULTOVER", pickups, "coinsilver", {1107, -70});
  gifts.animated("DEFAULTOVER", pickups, "coinsilver", {1175, -60});
  gifts.tile("DEFAULTOVER", frame(pickups, "key_white"), {1250, -60});
  gifts.tile("DEFAULTOVER", frame(menu, "titleflare"), {1420, 120}).size(30, 1);
  gifts.animated("DEFAULTOVER", life, "birdfly", {1250, 40}).flipX();
  gifts.animated("DEFAULTOVER", life, "birdfly", {1320, 80}).flipX();

  // --- SLIDET: the world map rises; its places come and go; the map character flies off ----
  Layer& journey = map.objects("journey");
  journey.tile("SLIDET", frame(world, "island"), {kMidX, 450});
  journey.tile("SLIDET", frame(world, "map_street"), {1600, 90});
  // Waiting outside the widest picture until the journey: a piece of it in the evening sky
  // would belong to no part of the story.
  journey.tile("SLIDET", frame(world, "map_mall"), {1560, 140});
  journey.tile("SLIDET", frame(world, "map_downtown"), {700, 60});
  journey.tile("SLIDET", frame(world, "map_construction"), {640, 120});
  journey.tile("SLIDET", frame(world, "map_sky"), {700, 30});
  journey.animated("SLIDET", mapchar, "hmap2idle", {1300, 380}).scale(1.5);
  journey.tile("SLIDET", frame(world, "map_space"), {1600, 30});

  // --- ENEMY: four loom out of the sky, three guard the fortress, one on the street, a scout --
  Layer& foes = map.objects("enemies");
  const Point loom[4] = {{980, 50}, {1200, 30}, {1320, 80}, {1060, 100}};
  for (const Point& p : loom) foes.animated("ENEMY", enemy, "enemy1idle", p).scale(0.3);
  foes.animated("ENEMY", enemy, "enemy1idle", {1290, 104}).scale(0.5);
  foes.animated("ENEMY", enemy, "enemy1idle", {1350, 104}).scale(0.5).flipX();
  foes.animated("ENEMY", enemy, "enemy1attack1", {1330, 175});
  foes.animated("ENEMY", enemy, "enemy1run", {1460, 175}).flipX();

  // --- CAR: the traffic that flees left; 4, 5 and 24 parked out of sight; 25-29 rocks -------
  Layer& traffic = map.objects("traffic");
  for (int i = 1; i <= 24; ++i) {
    const bool parked = i == 4 || i == 5 || i == 24;
    const char* look = i % 2 ? "carwhtu" : "carbl";
    const double lane = i % 2 ? 246 : 266;
    const double x = parked ? 700 : (i <= 3 ? 1300 + 150.0 * i : 1420 + 62.0 * (i - 6));
    traffic.animated("CAR", life, look, {x, lane}).scale(0.42).flipX();
  }
  for (int i = 25; i <= 27; ++i) traffic.tile("CAR", frame(space, "asteroid"), {1160 + 70.0 * (i - 25), -20.0 + 12 * (i - 25)}).scale(0.45);
  Layer& rocks = map.objects("rocks").opacity(0);  // shown with the fortress
  rocks.tile("CAR", frame(space, "asteroid"), {1380, 70}).scale(0.4);
  rocks.tile("CAR", frame(space, "asteroid"), {1395, 150}).scale(0.35);

  // --- SOLID: a house that sinks, and the enemy's fortress rising from under the street -----
  Layer& fortress = map.objects("fortress");
  fortress.tile("SOLID", frame(street, "buildings"), {1040, 150}).scale(0.5);
  const TileRef block = frame(space, "block");
  fortress.tile("SOLID", block, {1290, 420}).scale(0.75);
  fortress.tile("SOLID", block, {1350, 430}).scale(0.75);
  const double towerX[5] = {1180, 1230, 1280, 1330, 1380};
  for (int k = 0; k < 5; ++k) fortress.tile("SOLID", frame(space, "wall"), {towerX[k], 440.0 + 10 * k}).scale(0.75);
  fortress.tile("SOLID", block, {1205, 450}).scale(0.6);
  fortress.tile("SOLID", block, {700, 0}).scale(0.5);  // 10: out of sight
  fortress.tile("SOLID", block, {1355, 460}).scale(0.6);
  fortress.tile("SOLID", block, {700, 0}).scale(0.5);  // 12: out of sight
  for (int k = 0; k < 3; ++k) fortress.tile("SOLID", block, {1150 + 45.0 * k, 420}).scale(0.6);

  // --- ABALL: the fortress's core, a meteor, the ship's lights, a star that bursts ----------
  Layer& lights = map.objects("lights");
  lights.animated("ABALL", hazards, "aballglow", {1280, 0});
  lights.animated("ABALL", hazards, "aballglow", {930, 40});
  lights.animated("ABALL", hazards, "aballglow", {1200, 30});
  lights.animated("ABALL", hazards, "aballglow", {1290, 120});
  lights.animated("ABALL", hazards, "aballglow", {1360, 40});
  lights.tile("ABALL", frame(effects, "starflash_2"), {1370, 5}).scale(0.8);
  lights.animated("ABALL", hazards, "aballglow", {1370, 5}).scale(0.6);

  // --- COLLECT: the coins the boss takes ------------------------------------------------------
  Layer& coins = map.objects("coins");
  coins.animated("COLLECT", pickups, "coinsilver", {700, 0});
  coins.animated("COLLECT", pickups, "coinsilver", {700, 0});
  for (int k = 0; k < 3; ++k) coins.animated("COLLECT", pickups, "coinsilver", {975 + 30.0 * k, 255});

  // --- HIGH: the two streaks of the start -----------------------------------------------------
  Layer& streaks = map.objects("streaks");
  streaks.tile("HIGH", frame(menu, "titlestreak"), {1107, 120}).size(160, 16);
  streaks.tile("HIGH", frame(menu, "titlestreak"), {1107, 150}).size(160, 16);

  Layer& front = map.objects("front");
  storyHero(front, player);
  front.tile("FG", frame(street, "lamp"), {1385, 200});
  storyButtons(map);
}

}  // namespace leveldoc::levels
