#pragma once
// What the six story documents share. A story's code puts its view so that the hero, placed
// at (1107, 180), shows a little left of the screen's middle: on a 16:9 screen the picture
// spans about x 880..1390 and y -10..300 of these documents, on a 21:9 one x 740..1520, and
// at 4:3 it reaches y 306. Sprites that enter or leave the picture start or end outside it.
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels::storykit {

constexpr double kLeft = 880, kRight = 1390, kTop = -10, kBottom = 300;
constexpr double kMidX = (kLeft + kRight) / 2, kMidY = (kTop + kBottom) / 2;
constexpr double kHeroX = 1107, kHeroY = 180;
// How wide the screen-wide scenery (sky, ground) is: a 21:9 screen shows about 746 units
// around kMidX; the rest is slack.
constexpr double kSceneryWidth = 900;

// A loose image stretched over the whole picture, to both sides of the widest screen and
// `margin` above and below it.
inline Object& backdrop(Layer& layer, const std::string& tag, const std::string& image, double margin = 60) {
  return layer.rect(tag, {kMidX, kMidY}, kSceneryWidth, kBottom - kTop + 2 * margin).image(image);
}

// The ground's lower course: the ground tile once more, upside down, in front of the lower
// part of a ground of the usual 76 units' height centred at `groundY` (over the see-through
// wave at the foot of the space floor), so that the ground reaches the bottom of the taller
// screens (4:3) too. A sprite of its own, so the ground's place and list stay.
constexpr double kLowerCourseDrop = 56;
inline Object& groundBelow(Layer& layer, const std::string& tag, const TileRef& floor, double groundY) {
  return layer.tile(tag, floor, {kMidX, groundY + kLowerCourseDrop}).size(kSceneryWidth, 76).flipY();
}

// BUTTON 1 to 7: a story uses only the seventh, its skip button, which the code places and
// shows; the other six stay hidden.
inline void storyButtons(Map& map) {
  const Tileset& hud = map.tileset("hud");
  Layer& buttons = map.objects("buttons");
  for (int i = 1; i <= 6; ++i) buttons.tile("BUTTON", frame(hud, "spare"), {40.0 * i, 30}).hidden();
  buttons.tile("BUTTON", frame(hud, "btnskip"), {430, 290});
}

// The hero, standing where the code puts it, breathing; no body, so it stays there.
inline Object& storyHero(Layer& layer, const Tileset& player, const std::string& idle = "hahmoidle") {
  return layer.animated("MAINCHAR", player, idle, {kHeroX, kHeroY});
}

}  // namespace leveldoc::levels::storykit
