#pragma once
// The world map run through the game harness on the real "owmap" document. Tests commit the
// save keys they need, enter `spc1` at once (no fade: its build and start run together) and
// count time from that build.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/engine.h"
#include "map/map_scene.h"
#include "map/map_tables.h"
#include "runtime/save_keys.h"
#include "tests/support/game_test.h"

namespace map_testing {

using engine::TouchPhase;
namespace button = worldmap::button;
namespace panel = worldmap::panel;

class MapTest : public game_testing::GameTest {
 protected:
  // Commits the keys, enters the map and runs two frames, so the physics has reported the
  // character standing in its restart spot's sensor. With a fade, the start step (and the
  // physics) waits for its end.
  worldmap::MapScene& enterMap(const std::map<std::string, bool>& saves = {}, double fadeMs = 0) {
    if (!saves.empty()) game().commitSaves(saves);
    if (fadeMs > 0) {
      game().engine().scenes().gotoScene("spc1", engine::Effect::fade, fadeMs);
      game().engine().endOfEvent();
    } else {
      game().enterScene("spc1");
    }
    builtAt_ = game().nowMs();
    game().runFrames(2);
    // Under a fade the build comes in parts, a frame each.
    while (map().building()) game().runFrames(1);
    return map();
  }
  worldmap::MapScene& map() {
    auto* m = dynamic_cast<worldmap::MapScene*>(game().engine().scenes().find("spc1"));
    if (!m) throw std::runtime_error("the map is not loaded");
    return *m;
  }
  bool mapLoaded() { return dynamic_cast<worldmap::MapScene*>(game().engine().scenes().find("spc1")) != nullptr; }
  double sinceBuild() { return game().nowMs() - builtAt_; }
  // Runs frames until `ms` after the build (nothing when that time has passed).
  void until(double ms) {
    if (ms > sinceBuild()) game().advanceMs(ms - sinceBuild());
  }

  game::GameHarness::Point centre(std::size_t buttonPosition) {
    auto b = map().buttonAt(buttonPosition).lock();
    if (!b) throw std::runtime_error("no button " + std::to_string(buttonPosition));
    return game::GameHarness::centreOf(*b);
  }
  void touch(std::size_t buttonPosition, TouchPhase phase, int id = 1) { game().touch(phase, centre(buttonPosition), id); }
  void press(std::size_t b, int id = 1) { touch(b, TouchPhase::began, id); }
  void lift(std::size_t b, int id = 1) { touch(b, TouchPhase::ended, id); }
  // A short press: began, one frame, ended.
  void tap(std::size_t b, int id = 1) { game().tap(centre(b), id); }
  // Holds a control for ms, then lets go.
  void hold(std::size_t b, double ms, int id = 1) {
    press(b, id);
    game().advanceMs(ms);
    lift(b, id);
  }

  bool shown(const worldmap::MapScene::Sprite& s) {
    auto p = s.lock();
    return p && p->visibleInTree();
  }
  double alpha(const worldmap::MapScene::Sprite& s) {
    auto p = s.lock();
    return p ? p->alpha() : -1;
  }
  bool buttonShown(std::size_t p) { return shown(map().buttonAt(p)); }
  bool panelShown(std::size_t p) { return shown(map().panelAt(p)); }
  double panelAlpha(std::size_t p) { return alpha(map().panelAt(p)); }
  bool saved(const std::string& key) {
    auto values = game().savedValues();
    auto it = values.find(key);
    return it != values.end() && it->second;
  }
  bool savedFalse(const std::string& key) {
    auto values = game().savedValues();
    auto it = values.find(key);
    return it != values.end() && !it->second;
  }


 public:
  // A map where locations 2 to `last` are open and no reveal is pending: the save keys.
  static std::map<std::string, bool> openedUpTo(int last) {
    std::map<std::string, bool> keys = {{"owm1", false}};
    for (int n = 2; n <= 22; ++n) {
      keys["owm" + std::to_string(n)] = n <= last;
      keys["owm" + std::to_string(n) + "anim"] = false;
    }
    return keys;
  }
  // The restart spot: locN true, the others false (the later spots' too).
  static void startAt(std::map<std::string, bool>& keys, int spot) {
    for (const worldmap::RestartRow& r : worldmap::restartPositions()) keys[game::restartSpotKey(r.spot)] = r.spot == spot;
  }

 protected:
 private:
  double builtAt_ = 0;
};

}  // namespace map_testing
