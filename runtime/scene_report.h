#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "runtime/draw_places.h"

namespace engine {
class DisplayObject;
class Group;
class LevelDocument;
class Scene;
}  // namespace engine

namespace game {

// What a move of the player onto a sprite came to.
enum class PlayerMove {
  moved,
  noPlayer,
  offLevel,  // the sprite is only on the screen: fixed there, with no body in the level
};

// What a scene shows of itself to the game harness and the scenario runner. A scene class
// may derive from it; the level runtime is reached through an adapter (level_report.h).
class Inspectable {
 public:
  virtual ~Inspectable() = default;

  // The level document whose sprites a test touches by tag and position; null when the
  // scene has none (yet, or any more).
  virtual engine::LevelDocument* inspectedDocument() = 0;

  // The scene's state, one block per key ({"level": {...}}). Field names are kept stable:
  // scripts and tests compare them.
  virtual nlohmann::ordered_json describe() = 0;

  // Puts the player at rest (velocity zero) at (x, y) in level coordinates; false when the
  // scene has no player now.
  virtual bool movePlayer(double x, double y) = 0;
  // The same where the player meets the sprite (placeToMeet).
  virtual PlayerMove movePlayerTo(const engine::DisplayObject& sprite) = 0;

  // What the scene draws on the stage beside its view and its document, by the names
  // snapshots give those layers (a level's "backdrop" and "pause"; draw_places.h).
  virtual std::vector<DrawLayer> screenLayers() { return {}; }
};

struct LevelPoint {
  double x = 0, y = 0;
};

// Where a player whose parent group is `frame` meets the sprite, in that frame: the sprite's
// centre as drawn there, for a sprite inside the frame. One fixed on screen outside it (left
// in the document's own layer) is drawn elsewhere, but its body lies in the level at the
// sprite's own coordinates, bodies sharing one frame whatever group draws them: its centre
// in its parent's frame. Empty for such a sprite without a body: it has no place in the level.
std::optional<LevelPoint> placeToMeet(const engine::DisplayObject& sprite, const engine::Group* frame);

// A number as snapshots show it: rounded to hundredths, whole ones as integers, so lines
// compare as text across runs.
nlohmann::ordered_json snapshotNumber(double v);

// The inspector of a scene: the scene itself when it is Inspectable, the adapter for the
// scene classes that have one, else null.
std::unique_ptr<Inspectable> inspect(engine::Scene& scene);

}  // namespace game
