// Prints, as map/later_spots.h writes it, the row of the first free spot after every spot the
// game has: its number, road, positions and keys from worldmap::nextSpot(), opened by the final
// level's first win, launching "<scene>load" in normal mode only.
//
//   next_spot_row SCENE TITLE
//
// Refuses a scene the game already has: a scene of that name or of one of its transits, or a
// document of that name.
#include <filesystem>
#include <iostream>
#include <string>

#include "app/scene_registry.h"
#include "map/shipped_spots.h"
#include "runtime/save_keys.h"
#include "tools/common/stale_check.h"
#include "transit/transit_table.h"

namespace {

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string number(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// What of the game's already goes by the scene's name; empty when nothing does.
std::string takenBy(const std::string& scene) {
  for (const game::SceneDocument& d : game::sceneDocuments()) {
    if (d.scene == scene) return "the game has a scene \"" + scene + "\"";
    if (d.document == scene) return "scene \"" + d.scene + "\" reads a document \"" + scene + "\"";
  }
  for (const char* suffix : {"", "load", "reload", "return"})
    if (transit::findTransit(scene + suffix)) return "the transit table has a scene \"" + scene + suffix + "\"";
  if (std::filesystem::exists(std::filesystem::path(GAME_ASSETS_DIR) / "documents" / (scene + ".tmj")))
    return "assets/documents/" + scene + ".tmj is there already";
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::string stale = tools::staleProblem("next_spot_row"); !stale.empty()) {
    std::cerr << stale;
    return 2;
  }
  if (argc != 3) {
    std::cerr << "usage: next_spot_row SCENE TITLE\n";
    return 2;
  }
  const std::string scene = argv[1], title = argv[2];
  if (const std::string taken = takenBy(scene); !taken.empty()) {
    std::cerr << "next_spot_row: \"" << scene << "\" is taken: " << taken << "\n";
    return 1;
  }
  for (const worldmap::SpotRow& s : worldmap::shippedSpotRows())
    if (!worldmap::laterSpot(s.spot)) {
      std::cerr << "next_spot_row: map/later_spots.h holds a row the map left out: mend it first\n";
      return 1;
    }
  worldmap::SpotRow r = worldmap::nextSpot();
  r.opensAfter = worldmap::kFinalSpot;
  const char* control = r.control == worldmap::Control::right ? "right" : "left";
  std::cout << "      {.spot = " << r.spot << ",\n"
            << "       .opensAfter = " << r.opensAfter << ",\n"
            << "       .from = " << r.from << ",\n"
            << "       .road = {{" << number(r.road.front().x) << ", " << number(r.road.front().y) << "}, {"
            << number(r.road.back().x) << ", " << number(r.road.back().y) << "}},\n"
            << "       .control = Control::" << control << ",\n"
            << "       .title = " << quoted(title) << ",\n"
            << "       .silver = {" << quoted(game::silverCoinKey(r.spot, 1)) << ", " << quoted(game::silverCoinKey(r.spot, 2))
            << ", " << quoted(game::silverCoinKey(r.spot, 3)) << "},\n"
            << "       .load = " << quoted(scene + "load") << ",\n"
            << "       .sensor = " << r.sensor << ",\n"
            << "       .sensorName = " << quoted(r.sensorName) << ",\n"
            << "       .captions = {" << r.captions[0] << ", " << r.captions[1] << "},\n"
            << "       .marker = " << r.marker << ",\n"
            << "       .dots = {" << r.dots.first << ", " << r.dots.last << "},\n"
            << "       .drop = " << r.drop << "},\n";
  return 0;
}
