// The chapter story after level 6. Downtown at night, the street cheers the hero; the boss
// runs past him to the left, vanishes in a flash and comes back as his ship, which flies off
// to the right, while one of his glowing balls drifts away into the sky.
#include "tools/leveldoc/levels/story_kit.h"

namespace leveldoc::levels {

using namespace storykit;

void story2(Map& map) {
  map.size(1600, 400).background("#0b1030");
  const Tileset& town = map.tileset("downtown");
  const Tileset& life = map.tileset("streetlife");
  const Tileset& boss = map.tileset("boss");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& effects = map.tileset("effects");
  const Tileset& space = map.tileset("space");
  const Tileset& street = map.tileset("street");
  const Tileset& player = map.tileset("player");

  Layer& back = map.objects("night");
  // Only the starry top of the picture shows: the earth's rim lies below the street.
  back.rect("BG3", {kMidX, 330}, kSceneryWidth, 900).image("images/earth3bxs.png");
  for (int k = 0; k < 3; ++k) back.tile("BG2", frame(town, "skyline"), {960 + 190.0 * k, 150 + 14.0 * (k % 2)});
  back.tile("DEFAULT_TAG", frame(town, "watertower"), {1330, 180});

  // MORE2: the street's life, animated by the document.
  Layer& crowd = map.objects("crowd");
  const char* people[5] = {"crowd1", "crowd2", "crowd3", "crowd2", "crowd1"};
  const double peopleX[5] = {925, 1000, 1185, 1260, 1345};
  for (int k = 0; k < 5; ++k) crowd.animated("MORE2", life, people[k], {peopleX[k], 192}).flipX(peopleX[k] > kHeroX);
  crowd.animated("MORE2", life, "birdfly", {1010, 40});
  crowd.animated("MORE2", life, "birdfly", {1290, 70}).flipX();
  crowd.animated("MORE2", hazards, "spinner", {905, 20}).scale(0.5);
  crowd.animated("MORE2", hazards, "spinner", {1370, 20}).scale(0.5);

  Layer& road = map.objects("road");
  road.animated("CAR", life, "carwhtu", {945, 250}).scale(0.5);
  road.animated("CAR", life, "carbl", {1330, 252}).scale(0.5).flipX();
  road.tile("SOLID", frame(town, "floor512"), {kMidX, 266}).size(kSceneryWidth, 76);
  groundBelow(road, "SOLID", frame(town, "floor512"), 266);

  Layer& chase = map.objects("chase");
  chase.animated("SWRBG", boss, "bossRunNormal", {1330, 150}).scale(0.75).flipX();
  chase.animated("JUMPLTF", enemy, "eidle", {1040, 195}).scale(0.7);
  chase.animated("JUMPLTF", enemy, "eidle", {1230, 195}).scale(0.7).flipX();
  chase.tile("JUMPLTF", frame(effects, "starflash_3"), {940, 150}).scale(2.2);
  chase.tile("JUMPLTF", frame(space, "satellite"), {940, 120}).scale(1.2);
  chase.animated("JUMPLTF", hazards, "aballglow", {1000, 90});

  Layer& signs = map.objects("signs");
  signs.tile("DEFAULTOVER", frame(town, "neon"), {1010, 100}).scale(0.6);
  signs.tile("DEFAULTOVER", frame(town, "neon"), {1280, 70}).scale(0.6);
  signs.tile("SLIDET", frame(effects, "starflash_2"), {900, 110}).scale(1.4);
  signs.tile("SLIDET", frame(effects, "starflash_4"), {985, 175}).scale(1.2);

  Layer& front = map.objects("front");
  storyHero(front, player);
  front.tile("FG", frame(street, "lamp"), {1385, 200});
  storyButtons(map);
}

}  // namespace leveldoc::levels
