/*
 * Turns a running level's current state into ordered JSON and puts its player at a chosen spot.
 * The player and the screen images are looked up through their handles on every call, so one that
 * has gone gives null, a refusal or a left-out entry. Both ways of moving end in movePlayer.
 */
#include "runtime/level_report.h"

#include "engine/physics/physics.h"

namespace game {

engine::LevelDocument* LevelInspector::inspectedDocument() { return level_.document(); }

nlohmann::ordered_json LevelInspector::describe() {
  const LevelState& st = level_.state();
  nlohmann::ordered_json level;
  level["phase"] = std::string(phaseName(st.phase));
  level["clife"] = st.clife;
  level["alive"] = st.alive;
  level["playEnabled"] = st.playEnabled;
  level["hdefeat"] = st.hdefeat;
  level["cvisible"] = st.cvisible;
  level["canJump"] = level_.crate.canJump;
  // The level features' flags (keychallenge, key1sound, ...), in a level that has any.
  if (!st.flags.empty()) {
    nlohmann::ordered_json flags;
    for (const auto& [name, on] : st.flags) flags[name] = on;
    level["flags"] = flags;
  }
  if (!st.values.empty()) {
    nlohmann::ordered_json values;
    for (const auto& [name, v] : st.values) values[name] = snapshotNumber(v);
    level["values"] = values;
  }
  if (auto p = level_.player().lock()) {
    level["player"] = {{"x", snapshotNumber(p->x())},
                       {"y", snapshotNumber(p->y())},
                       {"xScale", snapshotNumber(p->xScale())},
                       {"animation", p->animationName()}};
  } else {
    level["player"] = nullptr;
  }
  nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
  const engine::SpriteList& list = level_.buttonList.list;
  // The number pushed is the position in the list, not a running count: with 1 and 3 shown and 2
  // hidden the array is [1, 3].
  for (std::size_t i = 1; i <= list.size(); ++i)
    if (auto b = list.at(i); b && b->visibleInTree()) buttons.push_back(i);
  level["visibleButtons"] = buttons;
  // The view is null until the build step sets it, and the key is then absent, whereas a missing
  // player is written as null.
  if (const engine::Group* view = level_.sceneView())
    level["camera"] = {{"x", snapshotNumber(view->x())},
                       {"y", snapshotNumber(view->y())},
                       {"xScale", snapshotNumber(view->xScale())},
                       {"yScale", snapshotNumber(view->yScale())}};
  return {{"level", level}};
}

bool LevelInspector::movePlayer(double x, double y) {
  auto p = level_.player().lock();
  if (!p) return false;
  p->setPosition(x, y);  // the body follows
  // Without this the player would carry its earlier speed, such as a fall's, on from the new
  // place.
  if (auto* body = engine::physics::bodyOf(*p)) body->setLinearVelocity(0, 0);
  return true;
}

PlayerMove LevelInspector::movePlayerTo(const engine::DisplayObject& sprite) {
  auto p = level_.player().lock();
  if (!p) return PlayerMove::noPlayer;
  const auto at = placeToMeet(sprite, p->parent());
  if (!at) return PlayerMove::offLevel;
  movePlayer(at->x, at->y);
  return PlayerMove::moved;
}

std::vector<DrawLayer> LevelInspector::screenLayers() {
  std::vector<DrawLayer> out;
  // The entry holds a raw pointer that does not keep the image alive, so it must not outlast the
  // image.
  if (auto b = level_.backdrop.lock()) out.push_back({"backdrop", b.get()});
  if (auto p = level_.pauseOverlay.lock()) out.push_back({"pause", p.get()});
  return out;
}

}  // namespace game
