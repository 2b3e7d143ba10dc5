// The chapter story after level 18. Out in space a station lights up, a satellite glides in
// and a rock swings past on its curve; two flashes, then a light grows from the hero until
// it fills the sky; out of it come, one after another, the hero in his space suit, the new
// kind of enemy and the planet where the journey goes on.
#include "tools/leveldoc/levels/story_kit.h"

namespace leveldoc::levels {

using namespace storykit;

void story4(Map& map) {
  map.size(1600, 400).background("#050a1e");
  const Tileset& space = map.tileset("space");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& effects = map.tileset("effects");
  const Tileset& menu = map.tileset("titlemenu");
  const Tileset& suit = map.tileset("playerao");
  const Tileset& aliens = map.tileset("enemyao");
  const Tileset& player = map.tileset("player");

  Layer& back = map.objects("space");
  backdrop(back, "BG3", "images/earth3bxs.png");
  back.tile("BG2", frame(space, "stars"), {1000, 60});
  back.tile("BG2", frame(space, "stars"), {1280, 110});
  back.tile("DEFAULT_TAG", frame(space, "planet"), {1330, 30}).scale(0.4);

  Layer& ground = map.objects("ground");
  ground.tile("CAR", frame(space, "asteroid"), {940, 40}).scale(0.6);
  ground.tile("CAR", frame(space, "asteroid"), {1360, 150}).scale(0.5);
  ground.tile("SOLID", frame(space, "floor512"), {kMidX, 266}).size(kSceneryWidth, 76);
  groundBelow(ground, "SOLID", frame(space, "floor512"), 266);

  Layer& station = map.objects("station");
  station.tile("SWRBG", frame(space, "satellite"), {1200, 70}).scale(2.2);
  station.tile("SWRBG", frame(menu, "titleflare"), {kHeroX, 160}).size(10, 10);
  station.tile("SWRBG", frame(effects, "starflash_3"), {960, 90}).scale(1.6);
  station.tile("SWRBG", frame(effects, "starflash_4"), {1320, 60}).scale(1.6);
  station.tile("JUMPLTF", frame(space, "ledge160"), {960, 150});
  station.tile("JUMPLTF", frame(space, "ledge96"), {1320, 190});

  Layer& flyers = map.objects("flyers").opacity(0);  // faded in by the story
  flyers.tile("DEFAULTOVER", frame(space, "satellite"), {1450, 40}).scale(0.7);
  Object& curve = flyers.path("BezierNode_1", {{1420, 230}, {1330, 120}, {1200, 60}, {1050, 50}, {920, 100}, {840, 200}}, 7.0);
  flyers.tile("DEFAULTOVER", frame(space, "asteroid"), {1420, 230}).scale(0.7).path(curve).pathRepeat(Repeat::once);

  Layer& visions = map.objects("visions");
  visions.animated("TESTBG", suit, "hahmoaoidle", {1250, 130}).scale(1.6);
  visions.animated("TESTBG", aliens, "eidle", {1250, 125}).scale(1.6);
  visions.tile("TESTBG", frame(space, "planet"), {1250, 110});

  Layer& twinkle = map.objects("twinkle");
  const Point glow[6] = {{900, 10}, {990, 230}, {1080, 30}, {1180, 240}, {1290, 0}, {1375, 90}};
  for (const Point& p : glow) twinkle.animated("FG2", hazards, "aballglow", p).scale(0.4);

  Layer& front = map.objects("front");
  storyHero(front, player);
  storyButtons(map);
}

}  // namespace leveldoc::levels
