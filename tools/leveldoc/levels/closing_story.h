#pragma once
// The two closing stories share their timeline and so the place and part of every sprite;
// they differ in the pictures that tell how the game ended: with the bonus level's gold
// coin, the hero in his space suit with the gold and the title; without it, silver where the
// gold would be, the alternative title and the boss still out there.
//
// Acts: the boss falls in the explosions of his ship over the evening city; a coin shines;
// home again, fireworks blink red and white while the planet grows and the crowd comes
// closer; the world map's island with the map character spinning onto it, which then
// recedes; the ground sinks and the hero stands in the bright sky, the enemies pop up from
// the clouds to cheer, birds fly by; the coin again; the hero's ship flies off and back, a
// coin flies to the hero and hearts fall; the title; the last picture.
#include "tools/leveldoc/levels/story_kit.h"

namespace leveldoc::levels::storykit {

inline void closingStory(Map& map, bool withGold) {
  map.size(1600, 400).background("#050a1e");
  const Tileset& space = map.tileset("space");
  const Tileset& street = map.tileset("street");
  const Tileset& sky = map.tileset("sky");
  const Tileset& life = map.tileset("streetlife");
  const Tileset& boss = map.tileset("boss");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& aliens = map.tileset("enemyao");
  const Tileset& effects = map.tileset("effects");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& menu = map.tileset("titlemenu");
  const Tileset& world = map.tileset("mapworld");
  const Tileset& mapchar = map.tileset("mapchar");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& suit = map.tileset("playerao");
  const Tileset& player = map.tileset("player");
  const char* coin = withGold ? "coingold" : "coinsilver";

  Layer& back = map.objects("space");
  backdrop(back, "BG3", "images/earth3bxs.png");
  back.tile("BG2", frame(space, "stars"), {1000, 60});
  back.tile("BG2", frame(space, "stars"), {1290, 150});
  back.tile("DEFAULT_TAG", frame(space, "planet"), {1340, 20}).scale(0.35);

  // SWRBG: the evening city and the boss falling out of it.
  Layer& city = map.objects("city");
  // Deeper than the other backdrops: the skyline drawn at the foot of its picture lies under
  // the ground, where it cannot show through the city blocks while they fade in together.
  city.rect("SWRBG", {kMidX, 175}, kSceneryWidth, 490).image("images/skybg1024u2.png");
  city.tile("SWRBG", frame(street, "buildings"), {1000, 170}).scale(0.7);
  city.animated("SWRBG", boss, "bossCollisionAttack", {1270, 90}).scale(0.6).flipX();
  city.tile("SWRBG", frame(street, "buildings"), {1290, 180}).scale(0.6);

  // JUMPLTF: the ship's explosions, the ship, the first coin.
  Layer& blast = map.objects("blast");
  blast.tile("JUMPLTF", frame(effects, "expls_2"), {1230, 60}).scale(1.2);
  blast.tile("JUMPLTF", frame(effects, "expls_3"), {1310, 110}).scale(1.0);
  blast.tile("JUMPLTF", frame(effects, "expls_4"), {1190, 130}).scale(0.9);
  blast.tile("JUMPLTF", frame(space, "satellite"), {1300, 40}).scale(1.3);
  blast.animated("JUMPLTF", pickups, coin, {1250, 110}).scale(1.5);

  // TESTBG: the planet, the crowd, the map's island with the character and its marker.
  Layer& home = map.objects("home");
  home.tile("TESTBG", frame(space, "planet"), {1260, 90}).scale(0.8);
  home.animated("TESTBG", life, "crowd1", {1240, 150});
  home.animated("TESTBG", life, "crowd3", {1300, 150}).flipX();
  home.tile("TESTBG", frame(world, "island"), {1160, 150}).scale(0.9);
  home.tile("TESTBG", frame(world, "sea"), {700, 0});  // 5: never shown
  home.tile("TESTBG", frame(world, withGold ? "location_challenge" : "location"), {1200, 140});
  home.animated("TESTBG", mapchar, "hmap2idle", {1150, 60});
  home.tile("TESTBG", frame(effects, "starflash_3"), {1090, 175}).scale(1.5);

  Layer& fireworks = map.objects("fireworks");
  fireworks.tile("DEFAULTOVER", frame(effects, "starflash_2"), {1000, 50}).scale(1.6);
  // SLIDET: the bright sky of the end and its clouds; the ground that sinks away.
  fireworks.rect("SLIDET", {kMidX, kMidY}, kSceneryWidth, kBottom - kTop + 120).image("images/abovesky1h.png");
  fireworks.tile("SLIDET", frame(sky, "cloudbig"), {1250, 250}).scale(1.3);
  fireworks.tile("SLIDET", frame(space, "floor512"), {kMidX, 266}).size(kSceneryWidth, 76);
  groundBelow(fireworks, "SLIDET", frame(space, "floor512"), 266);  // 4: sinks away with 3

  // ENEMY: they rise out of the clouds to cheer (all start below the picture).
  Layer& cheer = map.objects("cheer");
  cheer.animated("ENEMY", enemy, "eidle", {1200, 420}).scale(0.7);
  cheer.animated("ENEMY", enemy, "enemy1idle", {1330, 420}).scale(0.5);
  cheer.animated("ENEMY", aliens, "eidle", {930, 430}).scale(0.5);
  const double ex[10] = {960, 1010, 1060, 1160, 1220, 1270, 1320, 1370, 1000, 1250};
  for (int k = 0; k < 10; ++k) cheer.animated("ENEMY", k % 2 ? aliens : enemy, "eidle", {ex[k], 440}).scale(0.4);

  Layer& lift = map.objects("lift");
  lift.animated("CAR", life, "carwhtu", {1300, 420}).scale(0.5);
  lift.tile("SOLID", frame(sky, "cloudbig"), {1107, 262}).scale(0.8);
  // ABALL: a flock of birds, two near and nine far.
  const Point birds[11] = {{960, 60},   {1000, 120}, {1180, 30}, {1230, 70}, {1280, 20}, {1330, 60},
                           {1370, 100}, {1150, 100}, {930, 20},  {1060, 40}, {1300, 130}};
  for (const Point& p : birds) lift.animated("ABALL", life, "birdfly", p).scale(p.y < 50 ? 0.6 : 0.8);

  // COLLECT: the coin of the end, and hearts waiting above the picture to fall.
  Layer& gifts = map.objects("gifts");
  gifts.animated("COLLECT", pickups, coin, {1250, 100}).scale(1.4);
  gifts.animated("COLLECT", pickups, "heartn", {1030, -45});
  gifts.animated("COLLECT", pickups, "heartn", {700, 0});
  gifts.animated("COLLECT", pickups, "heartn", {700, 0});
  gifts.animated("COLLECT", pickups, "heartn", {1300, -45});

  // MOVEP: the coin that flies to the hero, the ship and its glow, the title, the last picture.
  Layer& finale = map.objects("finale");
  finale.animated("MOVEP", pickups, coin, {1300, 60}).scale(1.5);
  finale.tile("MOVEP", frame(space, "satellite"), {1250, 80}).scale(0.5);
  finale.tile("MOVEP", frame(menu, withGold ? "titlelogo" : "titlelogo_alt"), {kMidX, 70}).size(120, 41);
  if (withGold) {
    finale.animated("MOVEP", suit, "hahmoaoidle", {1000, 120});
    finale.animated("MOVEP", pickups, "coingold", {1270, 110}).scale(1.6);
  } else {
    finale.animated("MOVEP", player, "hahmoidle", {1000, 120});
    finale.animated("MOVEP", boss, "bossWalkSuper", {1280, 90}).scale(0.5).flipX();
  }
  finale.animated("MOVEP", hazards, "aballglow", {1250, 80}).size(20, 20);

  // HIGH: sun glows, six that stay hidden, the red firework and two streaks.
  Layer& glows = map.objects("glows");
  const Point sun[13] = {{1000, 40}, {1300, 30}, {1200, 60}, {700, 0},   {1350, 120}, {700, 0}, {700, 0},
                         {700, 0},   {700, 0},   {1100, 20}, {950, 140}, {700, 0},    {1250, 190}};
  for (const Point& p : sun) glows.tile("HIGH", frame(menu, "titleflare"), p).size(24, 24);
  glows.tile("HIGH", frame(effects, "starflash_2"), {1280, 40}).scale(1.6);
  glows.tile("HIGH", frame(menu, "titlestreak"), {1107, 110}).size(160, 16);
  glows.tile("HIGH", frame(menu, "titlestreak"), {1107, 140}).size(160, 16);

  Layer& front = map.objects("front");
  storyHero(front, player);
  storyButtons(map);
}

}  // namespace leveldoc::levels::storykit
