// The level kit's helpers: ground, platforms, markers, patrols, pickups, the button sheet
// and decor, made from the kit's objects and recorded in the map's course.
#include <algorithm>
#include <map>
#include <set>
#include <cmath>
#include <stdexcept>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc {

namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

// A tile wins over an image when the look has both. The tile is placed by its centre and then
// stretched to the box, so either way the object fills the box that the caller records in the
// course.
Object& shaped(Layer& layer, const std::string& tag, Box box, const Look& look) {
  if (look.tile.tileset) return layer.tile(tag, look.tile, box.centre()).size(box.width(), box.height());
  Object& o = layer.rect(tag, box);
  if (!look.image.empty()) o.image(look.image);
  return o;
}

}  // namespace

// The helpers record what they make in the map's course; a layer knows its map.
Object& solidGround(Layer& layer, double left, double right, double top, double thickness, const Look& look,
                    const std::string& tag) {
  // Made before the checks so that both messages can say which ground is meant; the numbers are
  // rounded for reading only.
  const std::string at = " (" + tag + " from x " + std::to_string(std::lround(left)) + " to " +
                         std::to_string(std::lround(right)) + ", top " + std::to_string(std::lround(top)) + ")";
  if (thickness < 20) fail("solid ground must be at least 20 units thick, not " + std::to_string(std::lround(thickness)) + at);
  if (right <= left) fail("solid ground needs left < right" + at);
  Object& o = shaped(layer, tag, {left, top, right, top + thickness}, look).staticBody();
  // The true marks the floor as solid: checkCourse then counts it as a ceiling over jumps, as
  // ground a pickup must not lie in and as something a mover can run into. The object id lets a
  // mover skip the floor that is its own body.
  layer.map().course().addFloor({tag + " id " + std::to_string(o.id()), left, right, top, top + thickness, true, o.id()});
  return o;
}

// The body reaches from top to bottom, but tiles are laid only down to depth. With top 300, bottom
// 420 and depth 64 the body is 120 thick and the tiles end at 364. A body under 20 thick throws in
// solidGround, before any tile is made.
Object& tiledGround(Layer& ground, Layer& tiles, const TileRef& tile, double left, double right, double top,
                    double bottom, double depth) {
  Object& o = solidGround(ground, left, right, top, bottom - top);
  coverTiles(tiles, tile, {left, top, right, std::min(bottom, top + depth)});
  return o;
}

// Lays rows from the top left corner. The tile's width and height are the loop steps, so both must
// be above zero; an empty box gets no tiles.
void coverTiles(Layer& tiles, const TileRef& tile, Box box) {
  const double tw = tile.info().width, th = tile.info().height;
  for (double y = box.top; y < box.bottom; y += th)
    for (double x = box.left; x < box.right; x += tw) {
      // The last column and row are squeezed to end at the box's edge. A box 80 wide with tiles 32
      // wide gets widths 32, 32 and 16, the last one centred 72 from the left.
      const double w = std::min(tw, box.right - x), h = std::min(th, box.bottom - y);
      tiles.tile("DEFAULT_TAG", tile, {x + w / 2, y + h / 2}).size(w, h);
    }
}

// Recorded with solid false, so checkCourse lets the player jump up from beneath it without
// calling it a ceiling. The 16 unit limit stays below the 20 that solidGround asks for, so no
// thickness fits both.
Object& oneWayPlatform(Layer& layer, double left, double right, double top, double thickness, const Look& look,
                       const std::string& tag) {
  if (thickness > 16) fail("a one-way platform must be at most 16 units thick");
  if (right <= left) fail("a platform needs left < right");
  Object& o = shaped(layer, tag, {left, top, right, top + thickness}, look).staticBody();
  layer.map().course().addFloor({tag + " id " + std::to_string(o.id()), left, right, top, top + thickness, false, o.id()});
  return o;
}

Object& sensorMarker(Layer& layer, const std::string& tag, Box box, const std::string& myName, const Look& look) {
  Object& o = shaped(layer, tag, box, look).staticBody().sensor();
  if (!myName.empty()) o.field("myName", myName);
  // The label is what checkCourse's messages call the marker, so one without a myName still needs
  // something to be found by: its tag and id.
  std::string label = myName.empty() ? tag + " id " + std::to_string(o.id()) : myName;
  layer.map().course().markers.push_back({label, o.box(), o.id()});
  return o;
}

// The enemy and its ball get separate paths with the same ends in x and the same seconds, both
// pingpong, so the ball keeps pace with the enemy at its own height. Only the enemy turns round
// with its path and is recorded in the course.
Patrol enemyPatrol(Layer& enemies, Layer& balls, Layer& pathLayer, const PatrolSpec& s) {
  if (s.right <= s.left) fail("patrol " + s.name + " needs left < right");
  Patrol p;
  // The enemy's centre goes 50 above the floor: a floor top of 300 gives y 250. checkCourse looks
  // for a floor top at centre plus 50, within 1 unit, so the two numbers must change together.
  double y = s.floorTop - 50;
  p.enemyPath = &pathLayer.path(s.name, {{s.left, y}, {s.right, y}}, s.seconds);
  p.enemy = &enemies.tile(s.enemyTag, s.enemy, {s.left, y});
  p.enemy->path(*p.enemyPath).pathStart().pathRepeat(Repeat::pingpong).pathOrient(Orient::flip);
  if (s.ball) {
    p.ballPath = &pathLayer.path(s.name + "ball", {{s.left, s.ballY}, {s.right, s.ballY}}, s.seconds);
    p.ball = &balls.tile(s.ballTag, *s.ball, {s.left, s.ballY});
    p.ball->path(*p.ballPath).pathStart().pathRepeat(Repeat::pingpong);
  }
  enemies.map().course().enemies.push_back({s.name, s.left, s.right, y, p.enemy->id()});
  return p;
}

// Without a ballY the ball is not handed to the spec here. The name and the ball's sensor body are
// added after enemyPatrol, which sets neither, so a direct caller of enemyPatrol has to add them
// if it wants them.
Patrol EnemyWalks::operator()(const std::string& name, double floorTop, double left, double right, double seconds,
                              std::optional<double> ballY) const {
  PatrolSpec s{.name = name, .enemy = enemy, .floorTop = floorTop, .left = left, .right = right, .seconds = seconds};
  if (ballY) {
    s.ball = ball;
    s.ballY = *ballY;
  }
  Patrol p = enemyPatrol(enemies, balls, paths, s);
  p.enemy->name(name);
  if (p.ball) p.ball->staticBody().sensor();
  return p;
}

Object& coin(Layer& layer, const Tileset& ts, const std::string& animation, Point c, const std::string& tag) {
  Object& o = layer.animated(tag, ts, animation, c).staticBody().sensor();
  // The last value marks a pickup, which makes checkCourse test that its centre is not inside
  // solid ground and that a jump from a reached floor can touch it. The box is read back from the
  // object, since only a centre was given.
  layer.map().course().markers.push_back({"coin", o.box(), o.id(), true});
  return o;
}

Object& heartPickup(Layer& layer, const Tileset& ts, const std::string& animation, Point c, const std::string& tag) {
  Object& o = layer.animated(tag, ts, animation, c).staticBody().sensor();
  layer.map().course().markers.push_back({"heart", o.box(), o.id(), true});
  return o;
}

// The order matters: buttonSheet makes one object per role in this order. The first 16 are the
// same for each variant; then standard adds 8, goldMarks 11, bonus 4 and noClear 1, which makes
// 24, 27, 20 and 17 before the extras.
std::vector<SheetRole> sheetRoles(SheetVariant variant, int extra) {
  using R = SheetRole;
  std::vector<R> roles = {R::jumpPressed, R::jump,   R::leftPressed, R::left,  R::rightPressed, R::right,
                          R::heart1,      R::heart2, R::pausePressed, R::pause, R::resume,       R::spare,
                          R::restart,     R::spare,  R::quit,         R::spare};
  switch (variant) {
    case SheetVariant::standard:
      roles.insert(roles.end(), {R::clearBanner, R::coinSlot, R::coinSlot, R::coinSlot, R::coinMark, R::coinMark,
                                 R::coinMark, R::failedBanner});
      break;
    case SheetVariant::goldMarks:
      roles.insert(roles.end(), {R::clearBanner, R::coinSlot, R::coinSlot, R::coinSlot, R::coinMark, R::coinMark,
                                 R::coinMark, R::goldMark, R::goldMark, R::goldMark, R::failedBanner});
      break;
    case SheetVariant::bonus:
      roles.insert(roles.end(), {R::clearBanner, R::coinSlot, R::coinMark, R::failedBanner});
      break;
    case SheetVariant::noClear:
      roles.push_back(R::failedBanner);
      break;
  }
  // A negative extra counts as none; cast to size_t as it stands, it would ask for a huge number
  // of roles.
  roles.insert(roles.end(), static_cast<std::size_t>(std::max(0, extra)), R::extra);
  return roles;
}

// These words become the object names in buttonSheet as well as part of an error message, so
// changing one changes the documents made.
const char* sheetRoleName(SheetRole role) {
  switch (role) {
    case SheetRole::jumpPressed: return "jump pressed";
    case SheetRole::jump: return "jump";
    case SheetRole::leftPressed: return "left pressed";
    case SheetRole::left: return "left";
    case SheetRole::rightPressed: return "right pressed";
    case SheetRole::right: return "right";
    case SheetRole::heart1: return "heart 1";
    case SheetRole::heart2: return "heart 2";
    case SheetRole::pausePressed: return "pause pressed";
    case SheetRole::pause: return "pause";
    case SheetRole::resume: return "resume";
    case SheetRole::spare: return "spare";
    case SheetRole::restart: return "restart";
    case SheetRole::quit: return "quit";
    case SheetRole::clearBanner: return "clear banner";
    case SheetRole::coinSlot: return "coin slot";
    case SheetRole::coinMark: return "coin mark";
    case SheetRole::goldMark: return "gold coin mark";
    case SheetRole::failedBanner: return "failed banner";
    case SheetRole::extra: return "extra";
  }
  return "?";
}

// A role with no entry takes the spare image, as spare and extra do with the images from
// hudImages. An entry that is there but has no tileset does not fall back; it throws.
TileRef SheetImages::of(SheetRole role) const {
  auto it = byRole.find(role);
  TileRef t = it != byRole.end() ? it->second : spare;
  if (!t.tileset) fail(std::string("the button sheet has no image for ") + sheetRoleName(role));
  return t;
}

// The result holds pointers to hud, so the tileset must outlive it. Both hearts share one frame.
SheetImages hudImages(const Tileset& hud) {
  using R = SheetRole;
  static const std::pair<R, const char*> frames[] = {
      {R::jumpPressed, "btnjump_pressed"},   {R::jump, "btnjump"},
      {R::leftPressed, "btnleft_pressed"},   {R::left, "btnleft"},
      {R::rightPressed, "btnright_pressed"}, {R::right, "btnright"},
      {R::heart1, "hearticon"},              {R::heart2, "hearticon"},
      {R::pausePressed, "btnpause_pressed"}, {R::pause, "btnpause"},
      {R::resume, "btnresume"},              {R::restart, "btnrestart"},
      {R::quit, "btnquit"},                  {R::clearBanner, "banner_clear"},
      {R::coinSlot, "coinslot"},             {R::coinMark, "coinmark_silver"},
      {R::goldMark, "coinmark_gold"},        {R::failedBanner, "banner_failed"}};
  SheetImages images;
  for (const auto& [role, frame] : frames) images.byRole[role] = {&hud, hud.imageTile(frame).id};
  images.spare = {&hud, hud.imageTile("spare").id};
  return images;
}

// The returned pointers follow the order of sheetRoles. A button and its pressed form stand at the
// same point, so changing one place moves both.
std::vector<Object*> buttonSheet(Layer& layer, const SheetImages& images, SheetVariant variant, int extra) {
  using R = SheetRole;
  // Where each role stands on a 480 by 320 screen; banners, slots and marks at the places
  // the level build gives them.
  static const Point slots[3] = {{321, 86}, {389, 86}, {460, 86}};
  std::vector<Object*> out;
  int slot = 0, mark = 0, gold = 0, spare = 0, extras = 0;
  auto roles = sheetRoles(variant, extra);
  // The bonus sheet has one slot and one mark, and both go to the middle place, x 389, instead of
  // the first.
  bool single = variant == SheetVariant::bonus;
  for (std::size_t i = 0; i < roles.size(); ++i) {
    R role = roles[i];
    Point at;
    switch (role) {
      case R::jumpPressed:
      case R::jump: at = {430, 270}; break;
      case R::leftPressed:
      case R::left: at = {50, 270}; break;
      case R::rightPressed:
      case R::right: at = {130, 270}; break;
      case R::heart1: at = {30, 24}; break;
      case R::heart2: at = {66, 24}; break;
      case R::pausePressed:
      case R::pause: at = {450, 28}; break;
      case R::resume: at = {240, 120}; break;
      case R::restart: at = {240, 180}; break;
      case R::quit: at = {240, 240}; break;
      // The spares step down by 60 to y 120, 180 and 240, level with resume, restart and quit.
      case R::spare: at = {310, 120 + 60.0 * spare++}; break;
      case R::clearBanner: at = {390, 39}; break;
      // Slots, marks and gold marks each have their own counter, so each kind starts again at the
      // left and the second mark lands on the second slot.
      case R::coinSlot: at = single ? slots[1] : slots[slot++ % 3]; break;
      case R::coinMark: at = single ? slots[1] : slots[mark++ % 3]; break;
      case R::goldMark: at = slots[gold++ % 3]; break;
      case R::failedBanner: at = {353, 63}; break;
      // Extras run to the right from x 170 in steps of 40: 170, 210, 250.
      case R::extra: at = {170 + 40.0 * extras++, 180}; break;
    }
    Object& o = layer.tile("BUTTON", images.of(role), at);
    o.name(sheetRoleName(role));
    out.push_back(&o);
  }
  return out;
}

// Decor is made in the order of the list and is not recorded in the course, so checkCourse does
// not see it.
Layer& parallaxDecor(Map& map, const std::string& name, double fx, double fy, const std::vector<Decor>& decor) {
  Layer& layer = map.objects(name).parallax(fx, fy);
  for (const auto& d : decor) layer.tile(d.tag, d.tile, d.centre).scale(d.scale);
  return layer;
}

// Gives the first source with that name, or null when there is none, so callers must test the
// result.
const Source* findSource(const std::string& name) {
  for (const auto& s : sources())
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace leveldoc

namespace leveldoc {

// Layers are matched by name and objects by id across the whole file, so their order in the file
// does not count. An empty result means no difference was found; at most limit differences are
// listed.
std::vector<std::string> documentDifferences(const std::string& made, const std::string& file, std::size_t limit) {
  using nlohmann::json;
  // The false turns exceptions off: text that does not parse gives a discarded value, which the
  // next two lines test.
  const json want = json::parse(made, nullptr, false), have = json::parse(file, nullptr, false);
  if (have.is_discarded()) return {"the file is no JSON a document can be"};
  if (want.is_discarded()) return {"its source writes no JSON"};
  std::vector<std::string> out;
  auto shown = [](const json* v) { return v ? v->dump() : std::string("missing"); };
  // A null pointer stands for a key that is not there, so a missing value and a JSON null are told
  // apart.
  auto differ = [&](const std::string& where, const std::string& field, const json* w, const json* h) {
    if (out.size() < limit && (!w || !h || *w != *h))
      out.push_back(where + ": " + field + " is " + shown(h) + " in the file, " + shown(w) + " from its source");
  };
  // The key is tested first because [] on a const json must not be given a key that is missing.
  auto field = [](const json& o, const std::string& k) -> const json* { return o.contains(k) ? &o[k] : nullptr; };
  // Every key of either object but the ones named, compared as they stand.
  auto fields = [&](const std::string& where, const json& w, const json& h, const std::set<std::string>& skip) {
    std::set<std::string> keys;
    for (const auto& [k, v] : w.items()) keys.insert(k);
    for (const auto& [k, v] : h.items()) keys.insert(k);
    for (const auto& k : keys)
      if (!skip.count(k)) differ(where, "\"" + k + "\"", field(w, k), field(h, k));
  };
  // Keyed by name, so two lists with the same properties in another order compare as equal.
  auto properties = [](const json& o) {
    std::map<std::string, json> by;
    if (o.contains("properties") && o["properties"].is_array())
      for (const auto& p : o["properties"]) by[p.value("name", "")] = p.contains("value") ? p["value"] : json();
    return by;
  };
  fields("the map", want, have, {"layers"});
  // Static, because list returns a reference and needs an empty array that lasts after the call.
  static const json none = json::array();
  auto list = [](const json& o, const char* key) -> const json& {
    return o.contains(key) && o[key].is_array() ? o[key] : none;
  };
  // The pointers lead into have, which stays unchanged until the function ends.
  std::map<int, const json*> haveById;
  std::map<std::string, const json*> haveLayers;
  for (const auto& l : list(have, "layers")) {
    haveLayers[l.value("name", "")] = &l;
    for (const auto& o : list(l, "objects")) haveById[o.value("id", 0)] = &o;
  }
  std::map<std::string, int> counts;
  std::set<int> seen;
  for (const auto& l : list(want, "layers")) {
    const std::string layer = "layer \"" + l.value("name", "") + "\"";
    const auto hl = haveLayers.find(l.value("name", ""));
    if (hl == haveLayers.end()) {
      if (out.size() < limit) out.push_back(layer + ": missing from the file");
      continue;
    }
    // Objects are left out here because they are compared one by one below; a layer's id is not
    // compared at all.
    fields(layer, l, *hl->second, {"objects", "id"});
    for (const auto& o : list(l, "objects")) {
      const int id = o.value("id", 0);
      seen.insert(id);
      std::string who = o.value("type", "");
      // Counts each type across all layers of the source, before the lookup, so an object missing
      // from the file still takes its number: the third COIN reads "COIN 3".
      if (!who.empty()) who += " " + std::to_string(++counts[who]);
      else who = "object";
      if (!o.value("name", "").empty()) who += " \"" + o.value("name", "") + "\"";
      who += " (object id " + std::to_string(id) + ")";
      const auto h = haveById.find(id);
      if (h == haveById.end()) {
        if (out.size() < limit) out.push_back(who + ": missing from the file");
        continue;
      }
      fields(who, o, *h->second, {"properties"});
      const auto wp = properties(o), hp = properties(*h->second);
      std::set<std::string> names;
      for (const auto& [k, v] : wp) names.insert(k);
      for (const auto& [k, v] : hp) names.insert(k);
      for (const auto& k : names)
        differ(who, "property \"" + k + "\"", wp.count(k) ? &wp.at(k) : nullptr, hp.count(k) ? &hp.at(k) : nullptr);
    }
  }
  // What is left are ids the source's objects did not use, listed in rising order as the map is
  // sorted by id.
  for (const auto& [id, o] : haveById)
    if (!seen.count(id) && out.size() < limit)
      out.push_back("object id " + std::to_string(id) + " (" + o->value("type", "") + "): in the file, not from its source");
  return out;
}

}  // namespace leveldoc
