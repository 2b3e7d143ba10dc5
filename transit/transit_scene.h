#pragma once
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "transit/transit_table.h"

namespace transit {

// An empty scene between two others, run entirely by its row: the start step discards the
// scene that led here and enters the next one (after the entry delay), the stop step takes
// the row's listeners off the bus. Both steps do their whole work on every entry, so a
// transit that stays loaded behaves the same each time it is entered again.
class TransitScene : public engine::Scene {
 public:
  TransitScene(engine::Engine& engine, const TransitRow& row) : Scene(engine), row_(row) {}

  void start() override;
  void stop() override;

  const TransitRow& row() const { return row_; }

 private:
  static constexpr int kFilesPollMs = 100;
  void enterNext();
  const TransitRow& row_;
};

// Registers every row of the transit table, and any added, under its name.
void registerTransitScenes(engine::SceneManager& scenes);

}  // namespace transit
