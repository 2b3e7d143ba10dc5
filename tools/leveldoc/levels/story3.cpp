// The chapter story after level 9. At the building site a girder swings in on the crane and
// is lifted away, a block slides in and drops; night falls and the enemy's lights come out
// around the boss's face in the sky; then his planet shows and sinks to the horizon while
// the last enemy flies off into it, smaller and smaller.
#include "tools/leveldoc/levels/story_kit.h"

namespace leveldoc::levels {

using namespace storykit;

void story3(Map& map) {
  map.size(1600, 400).background("#2a2f3a");
  const Tileset& site = map.tileset("construction");
  const Tileset& life = map.tileset("streetlife");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& boss = map.tileset("boss");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& space = map.tileset("space");
  const Tileset& effects = map.tileset("effects");
  const Tileset& player = map.tileset("player");

  Layer& back = map.objects("site");
  backdrop(back, "BG3", "images/skybg1024u2.png");
  back.tile("BG2", frame(site, "crane"), {960, 110});
  back.tile("BG2", frame(site, "crane"), {1330, 120}).flipX();
  back.tile("DEFAULT_TAG", frame(site, "cone"), {1180, 215});
  back.tile("DEFAULT_TAG", frame(site, "barrel"), {1260, 205});
  back.tile("DEFAULT_TAG", frame(site, "barrel"), {1290, 205});

  Layer& ground = map.objects("ground");
  ground.animated("CAR", life, "carwhtu", {960, 248}).scale(0.5);
  ground.animated("CAR", life, "carbl", {1350, 250}).scale(0.5).flipX();
  ground.tile("SOLID", frame(site, "floor512"), {kMidX, 266}).size(kSceneryWidth, 76);
  groundBelow(ground, "SOLID", frame(site, "floor512"), 266);

  Layer& work = map.objects("work");
  // Both wait outside the widest picture till they swing in.
  work.tile("SWRBG", frame(site, "mover"), {640, 60}).scale(1.4);
  work.tile("SWRBG", frame(site, "block"), {1600, 150});

  // JUMPLTF: the enemy's lights over the night sky; the third is the enemy that flies off.
  Layer& lights = map.objects("lights");
  const Point at[12] = {{930, 30},   {990, 90},  {1300, 170}, {1040, 20},  {1120, 60},  {1200, 15},
                        {1250, 100}, {1330, 40}, {1370, 110}, {915, 150},  {1160, 110}, {1060, 120}};
  for (int k = 0; k < 12; ++k) {
    if (k == 2)
      lights.animated("JUMPLTF", enemy, "enemy1run", at[k]).flipX();
    else
      lights.animated("JUMPLTF", hazards, "aballglow", at[k]).scale(0.5 + 0.05 * (k % 4));
  }

  Layer& sky = map.objects("sky");
  sky.animated("TESTBG", boss, "bossWalkSuper", {1250, 80}).scale(0.6);
  sky.tile("TESTBG", frame(space, "planet"), {1250, 80});
  sky.tile("TESTBG", frame(effects, "starflash_1"), {1250, 80}).scale(2.5);

  Layer& front = map.objects("front");
  storyHero(front, player);
  front.tile("FG", frame(site, "cone"), {1385, 250});
  storyButtons(map);
}

}  // namespace leveldoc::levels
