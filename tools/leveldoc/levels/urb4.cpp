// Level 5, normal mode: from the street up over the roofs into the clouds (the challenge
// document builds on the same course). The street runs right from the start past enemy 6 and
// up two ledges to the first roof (enemy 7, the heart), which ends in a ramp: the player
// slides down to the right into a sunken yard and stops at its kerb. Enemy 1 walks the street
// beyond; pigeons sit on the street and up the ledges ahead, and take off when the player
// comes near. The second roof (enemy 8) steps up to enemy 4's, which ends in a long ramp down
// to a second yard; enemies 3 and 5 walk the street after it. Then the climb to the roof
// tops: six roofs in a rising row, each alley between them an easy jump or a drop and a
// step. The fourth roof is windy, the last three stand in the clouds (enemies 9, 10, 11, 2
// and 12 on the roofs), and the goal waits at the far end of the last.
//
// Markers along the route, in list order: zone markers 1 to 16 alternate from the first
// (which does nothing), so the odd ones put the player down in the street or an alley and
// the even ones up on a roof; the wind starts (24) on the windy roof and stops (23) in the
// alley after it, where the cloud markers begin (17, which also hides the wind's overlay);
// then the cloud shows (18, 20, 22) on each of the last three roofs and lifts (19, 21) in the
// alleys between them. Every marker stands across the whole way, so no jump skips one.
//
// A street of solid ground runs under everything between the end walls: nowhere to fall.
// Attack balls park inside it, under their enemies' walks.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/leveldoc/levels/urb4_course.h"

namespace leveldoc::levels {

namespace {

constexpr double kStreet = 215;   // the street's top, where enemies 1, 3 and 5 walk
constexpr double kYard = 300;     // the sunken yards at the ramps' feet
constexpr double kStart = 325;    // the start's pavement, under the player's feet
constexpr double kBedrock = 900;  // the bottom of the ground, under every ball's park
constexpr double kLeftWall = -1200, kRightWall = 15400;
constexpr double kAlley = 80;     // an alley's floor under its roofs

}  // namespace

void urb4Course(Map& map, const Urb4Look& look) {
  map.size(16800, 2600).background("#f0a868");  // warm evening

  const Tileset& street = map.tileset("street");
  const Tileset& life = map.tileset("streetlife");
  const Tileset& skyTiles = map.tileset("sky");
  const Tileset& player = map.tileset("player");
  const Tileset& enemy = map.tileset("enemy");
  const Tileset& hazards = map.tileset("hazards");
  const Tileset& pickups = map.tileset("pickups");
  const Tileset& markers = map.tileset("markers");
  const Tileset& effects = map.tileset("effects");
  const Tileset& overlays = map.tileset("overlays");
  const Tileset& hud = map.tileset("hud");
  const char* const people[] = {"crowd1", "crowd2", "crowd3"};

  // --- at the back: a far skyline that drifts at 0.3 of the course's pace and keeps its
  // height on screen (its y is a screen height).
  Layer& far = map.objects("Parallax_1").parallax(-0.7, -1);
  for (int i = 0; i < 18; ++i)
    far.tile("BG3", frame(street, "buildings"), {-300 + 620.0 * i, 205 + (i % 3) * 18.0}).scale(1.6 + (i % 2) * 0.3);

  // Two flash groups of stars in the open sky over the first roofs (the level moves them
  // about x 1210..6075, y -1400..-340 and x 500..7000, y -470..-250).
  Layer& sky = map.objects("sky");
  for (int i = 0; i < 8; ++i)
    sky.animated("SPAWN", effects, "starflash3Final", {1300 + 600.0 * i, -420 - (i % 4) * 250.0});
  for (int i = 0; i < 8; ++i)
    sky.animated("NORMAL", effects, "starflash3Final", {700 + 780.0 * i, -280 - (i % 3) * 80.0});

  // People waiting by the start (their animations hold with the pause).
  Layer& crowd = map.objects("crowd");
  for (int i = 0; i < 4; ++i)
    crowd.animated("MORE2", life, people[i % 3], {-1110 + 48.0 * i, kStart - 35}).flipX(i % 2 == 1);

  // Pigeons, 1 to 10, sitting on the street and up the ledges before the second roof; they
  // fly up and away to the right over the roofs once the player passes the marker (11) in
  // front of them. Two or three share a flight, each keeping its place in the flock.
  Layer& birds = map.objects("birds");
  const std::vector<Point> perches = {{3720, kStreet - 13}, {3775, kStreet - 13}, {3900, 112}, {3960, 112},
                                      {4070, 22},           {4120, 22},           {4170, 22}, {4260, -68},
                                      {4310, -68},          {4360, -68}};
  struct Flight {
    int first;
    std::vector<Point> climb;  // from the first bird's perch
    double seconds;
  };
  const Flight flights[] = {
      {0, {{0, 0}, {180, -330}, {700, -640}, {1700, -880}, {3100, -1020}}, 9},
      {2, {{0, 0}, {220, -260}, {800, -560}, {1900, -820}, {3300, -980}}, 8.5},
      {4, {{0, 0}, {160, -200}, {650, -480}, {1600, -760}, {2900, -900}}, 8},
      {7, {{0, 0}, {140, -150}, {600, -420}, {1500, -680}, {2700, -860}}, 7.5},
  };
  std::vector<Object*> flightPaths;
  for (int f = 0; f < 4; ++f) {
    std::vector<Point> pts;
    for (Point d : flights[f].climb) pts.push_back({perches[flights[f].first].x + d.x, perches[flights[f].first].y + d.y});
    flightPaths.push_back(&birds.path("bird" + std::to_string(f + 1), pts, flights[f].seconds));
  }
  for (int k = 0; k < 10; ++k) {
    const int f = k < 2 ? 0 : k < 4 ? 1 : k < 7 ? 2 : 3;
    birds.animated("RANDOM2T", life, "birdfly", perches[k]).flipX(k % 3 == 1).path(*flightPaths[f]).pathRepeat(Repeat::once);
  }
  sensorMarker(birds, "RANDOM2T", {3600, kStreet - 440, 3630, kStreet});

  // Clouds over the roof tops: dark banks far behind (the level greys them), then lighter ones.
  Layer& clouds = map.objects("clouds");
  for (int i = 0; i < 8; ++i)
    clouds.tile("BGG3", frame(skyTiles, "cloudbig"), {9000 + 850.0 * i, -980 + (i % 3) * 70.0}).scale(2.2);
  for (int i = 0; i < 8; ++i)
    clouds.tile("BGG2", frame(skyTiles, "cloudbig"), {9400 + 820.0 * i, -820 + (i % 2) * 60.0}).scale(1.5);
  for (int i = 0; i < 9; ++i)
    clouds.tile("BG2", frame(skyTiles, i % 2 ? "cloudsmall" : "cloudbig"), {12000 + 420.0 * i, -700 - (i % 3) * 50.0});

  // Town behind the street, kept clear of the pigeons' take-off.
  Layer& town = map.objects("town");
  for (double x : {-700.0, -100.0, 500.0, 2300.0, 2900.0, 6300.0, 6900.0, 7500.0, 8100.0}) {
    const double s = 2.2 + (static_cast<int>(x / 100) % 3) * 0.15;
    town.tile("BG2", frame(street, "buildings"), {x, kStreet - 96 * s}).scale(s);
  }

  // --- the course -------------------------------------------------------------------------
  Layer& ground = map.objects("ground");
  Layer& facades = map.objects("facades");
  Layer& bricks = map.objects("bricks");
  Layer& ledges = map.objects("ledges");
  const Look ledge = Look::of(frame(street, "ledge160"));
  // A solid block from `top` down to `bottom`, its top drawn in `rows` rows of brick.
  auto block = [&](double left, double right, double top, double bottom = kBedrock, int rows = 2) -> Object& {
    Object& o = solidGround(ground, left, right, top, bottom - top);
    for (double y = top; y < std::min(bottom, top + 96.0 * rows); y += 96)
      for (double x = left; x < right; x += 512) {
        const double w = std::min(512.0, right - x), h = std::min(96.0, bottom - y);
        bricks.tile("DEFAULT_TAG", frame(street, "floor512"), {x + w / 2, y + h / 2}).size(w, h);
      }
    return o;
  };
  // A building whose roof is a floor of the course: a block down to the street, windows
  // under a row of brick. The pictures stack in columns (each sky hidden under the picture
  // above it, the last one's foot under the street's bricks).
  auto building = [&](double left, double right, double top) -> Object& {
    Object& o = block(left, right, top, kStreet, 1);
    const int columns = static_cast<int>(std::ceil((right - left) / 350));
    const double w = (right - left) / columns, h = w * 0.75;
    for (int c = 0; c < columns; ++c)
      for (double y = top + 96 - 0.35 * h; y + 0.35 * h < kStreet; y += 0.62 * h)
        facades.tile("DEFAULT_TAG", frame(street, "buildings"), {left + w * (c + 0.5), y + h / 2}).size(w, h);
    return o;
  };
  auto shelf = [&](double left, double top) -> Object& { return oneWayPlatform(ledges, left, left + 160, top, 14, ledge); };

  // The walls at either end, higher than any jump from the floors beside them.
  block(kLeftWall - 40, kLeftWall, -800).name("leftwall");
  block(kRightWall, kRightWall + 40, -1100).name("rightwall");
  for (double wall : {kLeftWall - 40, kRightWall})
    for (double y = wall < 0 ? -800 : -1100; y < kStreet; y += 128)
      bricks.tile("DEFAULT_TAG", frame(street, "wall"), {wall + 20, y + 64}).size(40, 128);

  // The street: the start's pavement, a step, then the street cut by the two yards.
  Object& pavement = block(kLeftWall, -320, kStart).name("pavement");
  Object& step = block(-320, -140, 270).name("step");
  Object& street1 = block(-140, 1900, kStreet).name("street1");
  Object& yard1 = block(1900, 2900, kYard).name("yard1");
  Object& street2 = block(2900, 5800, kStreet).name("street2");
  Object& yard2 = block(5800, 7100, kYard).name("yard2");
  Object& street3 = block(7100, kRightWall, kStreet).name("street3");

  // The first roof, up two ledges.
  Object& a1 = shelf(700, 125).name("ledgeA1");
  Object& a2 = shelf(890, 35).name("ledgeA2");
  Object& roofA = building(1080, 1900, -55).name("roofA");
  // The second roof, up three ledges, and enemy 4's roof a step above it.
  Object& b1 = shelf(3850, 125).name("ledgeB1");
  Object& b2 = shelf(4040, 35).name("ledgeB2");
  Object& b3 = shelf(4230, -55).name("ledgeB3");
  Object& roofB = building(4420, 5100, -140).name("roofB");
  Object& roofB2 = building(5100, 5800, -230).name("roofB2");
  // The roof tops, up two ledges from the street. Each alley is 300 wide and 80 deep, and
  // the roofs step up 90 along the way.
  Object& c1 = shelf(8400, 125).name("ledgeC1");
  Object& c2 = shelf(8590, 35).name("ledgeC2");
  Object& roof1 = building(8780, 9350, -55).name("roof1");
  Object& alley1 = block(9350, 9650, -55 + kAlley, kStreet, 9).name("alley1");
  Object& roof2 = building(9650, 10000, -55).name("roof2");
  Object& roof2b = building(10000, 10650, -145).name("roof2b");
  Object& alley2 = block(10650, 10950, -145 + kAlley, kStreet, 9).name("alley2");
  Object& roof3 = building(10950, 11250, -145).name("roof3");  // windy
  Object& roof3b = building(11250, 11650, -235).name("roof3b");
  Object& roof3c = building(11650, 11950, -325).name("roof3c");
  Object& alley3 = block(11950, 12250, -325 + kAlley, kStreet, 9).name("alley3");
  Object& roof4 = building(12250, 12550, -325).name("roof4");  // in the clouds
  Object& roof4b = building(12550, 13250, -408).name("roof4b");
  Object& alley4 = block(13250, 13550, -408 + kAlley, kStreet, 9).name("alley4");
  Object& roof5 = building(13550, 13850, -408).name("roof5");
  Object& roof5b = building(13850, 14450, -498).name("roof5b");
  Object& alley5 = block(14450, 14750, -498 + kAlley, kStreet, 9).name("alley5");
  Object& roof6 = building(14750, kRightWall, -498).name("roof6");  // the goal

  // Lamps along the street (their glows blink, below), trees, fans in two walls.
  for (double x : {300.0, 3450.0, 7200.0, 8320.0}) town.tile("DEFAULT_TAG", frame(street, "lamp"), {x, kStreet - 60});
  town.tile("DEFAULT_TAG", frame(street, "lamp"), {-900, kStart - 60});
  for (Point p : {Point{-400, kStart - 60}, Point{2760, kYard - 60}, Point{7000, kYard - 60}})
    town.tile("DEFAULT_TAG", frame(street, "tree"), p);
  Layer& fans = map.objects("fans");
  for (Point p : {Point{4760, 40}, Point{10330, 40}}) fans.tile("TESTBG", frame(hazards, "spinner_0"), p);

  // The ramps: each falls to the right from a roof's end into a yard, its end marker at its
  // foot and the yard's kerb 300 further on, which stops the run-out. The looks: a board
  // along the slope and posts under it.
  Layer& slides = map.objects("slides");
  auto ramp = [&](double left, double top, double right) {
    slides.polygon("SLIDET", {{left, top}, {right, kYard}, {left, kYard}}).staticBody().friction(0.2);
    sensorMarker(slides, "SWRBG", {right, kYard - 200, right + 30, kYard});
    const double run = right - left, rise = kYard - top, len = std::hypot(run, rise);
    const double degrees = std::round(std::atan2(rise, run) * 180 / 3.14159265358979 * 1000) / 1000;  // as written
    const double angle = degrees * 3.14159265358979 / 180;
    const Point mid{(left + right) / 2 - 10 * std::sin(angle), (top + kYard) / 2 + 10 * std::cos(angle)};
    bricks.tile("DEFAULT_TAG", frame(street, "ground256"), mid).size(len, 20).rotation(degrees);
    for (double f : {0.3, 0.65}) {
      const double x = left + run * f, y = top + rise * f + 10;
      bricks.tile("DEFAULT_TAG", frame(street, "wall"), {x, (y + kYard) / 2}).size(20, kYard - y);
    }
  };
  ramp(1900, -55, 2600);
  ramp(5800, -230, 6800);

  // Markers, MOVEP 1 to 24, each a sensor across the whole way at x on a floor at floorTop.
  Layer& zones = map.objects("zones");
  auto across = [&](double x, double floorTop) { sensorMarker(zones, "MOVEP", {x, floorTop - 440, x + 30, floorTop}); };
  across(-560, kStart);        // 1: street (changes nothing at first)
  across(1100, -55);           // 2: up on the first roof
  across(2660, kYard);         // 3: down in the first yard
  across(4440, -140);          // 4: up on the second roof
  across(6860, kYard);         // 5: down in the second yard
  across(8800, -55);           // 6: up on roof 1
  across(9380, -55 + kAlley);  // 7, 8: alley 1
  across(9590, -55 + kAlley);
  across(10680, -145 + kAlley);  // 9, 10: alley 2
  across(10890, -145 + kAlley);
  across(12010, -325 + kAlley);  // 11, 12: alley 3
  across(12160, -325 + kAlley);
  across(13280, -408 + kAlley);  // 13, 14: alley 4
  across(13460, -408 + kAlley);
  across(14480, -498 + kAlley);  // 15, 16: alley 5
  across(14660, -498 + kAlley);
  across(11960, -325 + kAlley);  // 17: out of the wind's sight, into the cloud markers
  across(12210, -325 + kAlley);  // 18: the cloud on roof 4
  across(13330, -408 + kAlley);  // 19: under it in alley 4
  across(13510, -408 + kAlley);  // 20: back in it on roof 5
  across(14530, -498 + kAlley);  // 21: under it in alley 5
  across(14710, -498 + kAlley);  // 22: in it to the goal
  across(12080, -325 + kAlley);  // 23: the wind stops in alley 3
  across(11010, -145);           // 24: the wind starts on roof 3

  // Collectibles in the level's order: the heart, the extra heart, three coins.
  Layer& pickupLayer = map.objects("pickups");
  heartPickup(pickupLayer, pickups, "heartn", {1220, -95});        // on the first roof
  heartPickup(pickupLayer, pickups, "heartn", {11150, -185});      // on the windy roof
  coin(pickupLayer, pickups, look.coin, {2860, 170});              // over the first yard's kerb
  coin(pickupLayer, pickups, look.coin, {5760, -340});             // over enemy 4's roof's end
  coin(pickupLayer, pickups, look.coin, {13200, -520});            // over enemy 2's roof's end

  // Enemies 1 to 5 with their balls (each shown at its enemy's height, parked in the street's
  // ground under its walk), then 6 to 12. Each walk turns well short of the floor's ends.
  const EnemyWalks patrol{map.objects("enemies"), map.objects("balls"), map.objects("enemypaths"),
                          anim(enemy, "enemy1run"), anim(hazards, "aballglow")};
  patrol("enemy1", kStreet, 3100, 3500, 4, 161);
  patrol("enemy2", -408, 12700, 13100, 4, -458);
  patrol("enemy3", kStreet, 7300, 7650, 3.5, 160);
  patrol("enemy4", -230, 5250, 5650, 4, -289);
  patrol("enemy5", kStreet, 7850, 8200, 3.5, 162);
  patrol("enemy6", kStreet, 150, 550, 4);
  patrol("enemy7", -55, 1350, 1750, 4);
  patrol("enemy8", -140, 4600, 4950, 3.5);
  patrol("enemy9", -55, 8950, 9250, 3);
  patrol("enemy10", -145, 10150, 10500, 3.5);
  patrol("enemy11", -235, 11330, 11570, 2.5);
  patrol("enemy12", -498, 14000, 14300, 3);

  map.objects("player").animated("MAINCHAR", player, "hfall", {-750, 280});

  // Trees in front, at the two ends, where nothing happens behind them.
  Layer& front = map.objects("front");
  front.tile("FG", frame(street, "tree"), {-1140, kStart - 72}).scale(1.2);
  front.tile("FG", frame(street, "tree"), {15370, -498 - 72}).scale(1.2);

  // Screen overlays, fixed on screen: 1 a far bird while down in the street, 2 to 5 birds
  // close by while up on the roofs, 6 the cloud, 7 the wind, the last two over the whole
  // screen of every shape.
  Layer& screen = map.objects("overlays");
  screen.animated("LS2REMOVE", life, "birdfly", {150, 48}).scale(0.6);
  for (Point p : {Point{110, 70}, Point{190, 40}, Point{300, 64}, Point{390, 36}})
    screen.animated("LS2REMOVE", life, "birdfly", p).flipX(p.x > 250);
  screen.animated("LS2REMOVE", overlays, "cloudoverlay", {245, 181}).size(kScreenOverlayWidth, 400);
  screen.animated("LS2REMOVE", overlays, "windoverlay", {245, 181}).size(kScreenOverlayWidth, 380);

  // The HUD sheet, over the screen overlays so the buttons read through the cloud.
  SheetImages sheet = hudImages(hud);
  sheet.byRole[SheetRole::coinMark] = sheet.of(look.coinMark);
  buttonSheet(map.objects("buttons"), sheet);

  // Street-lamp glows that blink.
  Layer& glows = map.objects("glows");
  for (double x : {300.0, 3450.0, 7200.0, 8320.0})
    glows.tile("EFFECT", frame(effects, "starflash_2"), {x, kStreet - 112}).size(44, 44);

  // The goal at the far end of the last roof.
  Layer& goal = map.objects("goal");
  sensorMarker(goal, "CHALLENGE", {15250, -598, 15298, -498}, "", Look::of(frame(markers, "goalflag_0")))
      .animation("goalflag");

  // The route (the ramps are not floors of the checker: each drops the player into its yard).
  map.hop(pavement, step).hop(step, street1).hop(street1, a1).hop(a1, a2).hop(a2, roofA);
  map.hop(yard1, street2).hop(street2, b1).hop(b1, b2).hop(b2, b3).hop(b3, roofB).hop(roofB, roofB2);
  map.hop(yard2, street3).hop(street3, c1).hop(c1, c2).hop(c2, roof1);
  map.hop(roof1, roof2).hop(roof1, alley1).hop(alley1, roof2).hop(roof2, roof2b);
  map.hop(roof2b, roof3).hop(roof2b, alley2).hop(alley2, roof3).hop(roof3, roof3b).hop(roof3b, roof3c);
  map.hop(roof3c, roof4).hop(roof3c, alley3).hop(alley3, roof4).hop(roof4, roof4b);
  map.hop(roof4b, roof5).hop(roof4b, alley4).hop(alley4, roof5).hop(roof5, roof5b);
  map.hop(roof5b, roof6).hop(roof5b, alley5).hop(alley5, roof6);
}

void urb4(Map& map) { urb4Course(map, Urb4Look{}); }

}  // namespace leveldoc::levels
