// The title screen. Its code takes every sprite into its view by tag and keeps that view at
// (-897, 10), so a point (x, y) here shows at (x - 897, y + 10) on the screen: the content
// area spans about x 897..1387 and y -10..352, and a wide phone's margins reach out to x 813
// and 1471. The intro plays in space over the earth (meteors on paths, then star flashes
// where they come down); the finished title is an evening city with the title picture on
// the left and Play and Options on the right. Within each tag, document order is the order
// the code indexes, so every layer below lists its sprites in that order.
#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

namespace {

// From screen coordinates to the view's.
Point onScreen(double x, double y) { return {x + 897, y - 10}; }

}  // namespace

void title(Map& map) {
  map.size(1600, 400).background("#0b0f24");

  const Tileset& menu = map.tileset("titlemenu");
  const Tileset& effects = map.tileset("effects");
  const Tileset& space = map.tileset("space");
  const Tileset& player = map.tileset("player");
  const Tileset& hud = map.tileset("hud");
  const TileRef flare = frame(menu, "titleflare");
  const TileRef streak = frame(menu, "titlestreak");
  const TileRef spare = frame(hud, "spare");

  // --- the intro's space: the earth low on the screen and a satellite drifting over it ----
  Layer& sky = map.objects("space");
  // Tall enough that the earth's rim sits about two thirds down every screen, and wide enough
  // for a 21:9 one.
  sky.rect("BG3", {1142, 24}, 770, 682).image("images/earth3bxs.png");
  Object& orbit = sky.path("satelliteorbit", {{860, 20}, {1460, 70}}, 48.0);
  sky.tile("CAR", frame(space, "satellite"), {860, 20})
      .scale(0.55)
      .path(orbit)
      .pathStart()
      .pathRepeat(Repeat::pingpong);
  // The code gives the first SOLID a falling body unless it has one; the title needs none to
  // fall, so it is an empty image with a static body, out of sight.
  sky.tile("SOLID", spare, onScreen(-200, 400)).staticBody();

  // --- the meteors: four EFFECT and two MOVEP sprites on paths the intro starts at 7 s ----
  Layer& meteors = map.objects("meteors");
  struct Flight {
    const char* tag;
    const char* path;
    Point from, to;  // on screen
    double seconds, size;
  };
  const Flight flights[] = {
      {"EFFECT", "meteor1", {-150, -20}, {210, 250}, 3.0, 48},
      {"EFFECT", "meteor2", {-40, -90}, {330, 255}, 3.2, 44},
      {"EFFECT", "meteor3", {-130, -110}, {300, 262}, 4.5, 72},  // comes down with the first flash
      {"EFFECT", "meteor4", {90, -100}, {420, 258}, 3.3, 40},
      {"MOVEP", "meteor5", {-160, 60}, {140, 262}, 2.9, 40},
      {"MOVEP", "meteor6", {180, -110}, {470, 250}, 3.4, 36},
  };
  for (const Flight& f : flights) {
    const Point a = onScreen(f.from.x, f.from.y), b = onScreen(f.to.x, f.to.y);
    Object& line = meteors.path(f.path, {a, b}, f.seconds);
    meteors.tile(f.tag, flare, a).size(f.size, f.size).path(line).pathRepeat(Repeat::once);
  }

  // --- SWRBG: a faint field of far stars, then the fourteen star flashes where the meteors
  // land ------------------------------------------------------------------------------------
  map.objects("farstars").opacity(0.5).tile("SWRBG", frame(space, "stars"), onScreen(380, 80)).scale(0.9);
  Layer& flashes = map.objects("flashes");
  struct Spot {
    double x, y, scale;
  };
  const Spot spots[14] = {{300, 262, 2.0}, {150, 275, 1.4}, {405, 270, 1.5}, {70, 292, 1.3}, {235, 288, 2.2},
                          {355, 242, 1.0}, {20, 272, 1.1},  {462, 262, 1.2}, {185, 246, 0.9}, {300, 302, 1.3},
                          {115, 305, 1.0}, {425, 300, 1.1}, {-10, 305, 0.9}, {505, 290, 1.0}};
  for (const Spot& s : spots)
    flashes.animated("SWRBG", effects, "starflash3Final", onScreen(s.x, s.y))
        .scale(s.scale)
        .animation("starflash3Final", false)
        .hidden();

  // --- JUMPLTF: the title art, all faded in by the intro ---------------------------------
  Layer& art = map.objects("titleart");
  art.rect("JUMPLTF", {1142, 171}, 770, 440).image("images/skybg1024u2.png");  // the evening city
  art.tile("JUMPLTF", frame(menu, "titlelogo"), {990, 165}).size(190, 65);
  art.tile("JUMPLTF", frame(menu, "titlelogo_alt"), {990, 165}).size(190, 65);
  art.animated("JUMPLTF", player, "hjump", {1235, 30}).size(27, 78);  // the runner above the buttons
  art.tile("JUMPLTF", streak, {1000, 126});  // the streaks sweep out over and under the picture
  art.tile("JUMPLTF", streak, {1300, 204});
  art.tile("JUMPLTF", frame(menu, "titletagline"), {1131, 290});

  // --- SLIDET: four spares, then the opening glow and the beam across it ------------------
  Layer& opening = map.objects("opening");
  for (int i = 0; i < 4; ++i) opening.tile("SLIDET", spare, onScreen(20 + 10.0 * i, 20)).hidden();
  opening.tile("SLIDET", flare, {1131, 155});
  opening.tile("SLIDET", streak, {960, 160});

  // --- ENEMY: a planet that rises over the last flashes and stays as a pale moon ---------
  map.objects("moon").opacity(0).tile("ENEMY", frame(space, "planet"), onScreen(62, 58)).size(84, 84);

  // --- MORE2: the still title the skip shows, a copy of the finished art ------------------
  Layer& still = map.objects("stilltitle");
  still.rect("MORE2", {1142, 171}, 770, 440).image("images/skybg1024u2.png");
  still.tile("MORE2", frame(menu, "titlelogo"), {990, 165}).size(190, 65);
  still.tile("MORE2", frame(menu, "titlelogo_alt"), {990, 165}).size(190, 65);
  still.animated("MORE2", player, "hjump", {1235, 30}).size(27, 78);
  still.tile("MORE2", frame(menu, "titletagline"), {1131, 290});
  map.objects("stillstreak").opacity(0.35).tile("MORE2", streak, {1110, 204}).size(576, 6);

  // --- MORE: the options panel, stretched by the code -------------------------------------
  map.objects("optionspanel").tile("MORE", frame(menu, "optionspanel"), {1136, 170});

  // --- BUTTON: the controls by position; 10 to 22 load hidden ----------------------------
  Layer& controls = map.objects("controls");
  const Point playAt{1258, 117}, optionsAt{1258, 235}, cornerAt{1382, 270};
  const Point infoAt{1136, 110}, eraseAt{1136, 210}, yesAt{1076, 222}, noAt{1196, 222};
  controls.tile("BUTTON", frame(menu, "play_pressed"), playAt);      // 1
  controls.tile("BUTTON", frame(menu, "play"), playAt);              // 2 Play
  controls.tile("BUTTON", frame(menu, "options_pressed"), optionsAt);  // 3
  controls.tile("BUTTON", frame(menu, "options"), optionsAt);        // 4 Options
  controls.tile("BUTTON", spare, onScreen(-60, -60));                // 5
  controls.tile("BUTTON", spare, onScreen(-60, -60));                // 6
  controls.tile("BUTTON", frame(menu, "back"), cornerAt).size(90, 36);          // 7 Back
  controls.tile("BUTTON", frame(menu, "back_pressed"), cornerAt).size(90, 36);  // 8
  controls.tile("BUTTON", spare, onScreen(-60, -60));                           // 9
  controls.tile("BUTTON", spare, onScreen(-60, -60)).hidden();                  // 10
  controls.tile("BUTTON", frame(menu, "info"), infoAt).hidden();                // 11 Info
  controls.tile("BUTTON", frame(menu, "info_pressed"), infoAt).hidden();        // 12
  controls.tile("BUTTON", frame(menu, "infopanel"), {1135, 130}).hidden();      // 13 info panel
  controls.tile("BUTTON", frame(menu, "close"), cornerAt).size(90, 36).hidden();          // 14 close
  controls.tile("BUTTON", frame(menu, "close_pressed"), cornerAt).size(90, 36).hidden();  // 15
  controls.tile("BUTTON", frame(menu, "erase_pressed"), eraseAt).hidden();      // 16
  controls.tile("BUTTON", frame(menu, "erase"), eraseAt).hidden();              // 17 Erase progress
  controls.tile("BUTTON", frame(menu, "yes_pressed"), yesAt).hidden();          // 18
  controls.tile("BUTTON", frame(menu, "yes"), yesAt).hidden();                  // 19 Yes
  controls.tile("BUTTON", frame(menu, "no_pressed"), noAt).hidden();            // 20
  controls.tile("BUTTON", frame(menu, "no"), noAt).hidden();                    // 21 No
  controls.tile("BUTTON", frame(menu, "confirmpanel"), {1136, 125}).hidden();   // 22 confirmation

  // --- MAINCHAR: the view anchor the title camera follows; never shown --------------------
  map.objects("anchor").tile("MAINCHAR", frame(player, "hahmoidle_0"), {1107, 180}).hidden();
}

}  // namespace leveldoc::levels
