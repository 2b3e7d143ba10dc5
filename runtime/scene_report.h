#pragma once
#include <memory>
#include <nlohmann/json.hpp>

namespace engine {
class DisplayObject;
class LevelDocument;
class Scene;
}  // namespace engine

namespace game {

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

  // Puts the player at rest (velocity zero) at (x, y) in level coordinates, or centred on
  // a sprite; false when the scene has no player now.
  virtual bool movePlayer(double x, double y) = 0;
  virtual bool movePlayerTo(const engine::DisplayObject& sprite) = 0;
};

// A number as snapshots show it: rounded to hundredths, whole ones as integers, so lines
// compare as text across runs.
nlohmann::ordered_json snapshotNumber(double v);

// The inspector of a scene: the scene itself when it is Inspectable, the adapter for the
// scene classes that have one, else null.
std::unique_ptr<Inspectable> inspect(engine::Scene& scene);

}  // namespace game
