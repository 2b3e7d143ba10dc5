#pragma once
#include "runtime/scene_report.h"
#include "runtime/level_scene.h"

namespace game {

// A running level as the harness sees it, read through the level's public state.
//
// "level": phase (a LevelPhase name), clife, alive, playEnabled, hdefeat, cvisible,
// canJump, player {x, y, xScale, animation} in level coordinates (null without a player),
// visibleButtons (1-based BUTTON positions shown now), camera {x, y, xScale, yScale} (the
// view the camera moves).
class LevelInspector : public Inspectable {
 public:
  explicit LevelInspector(LevelScene& level) : level_(level) {}

  engine::LevelDocument* inspectedDocument() override;
  nlohmann::ordered_json describe() override;
  bool movePlayer(double x, double y) override;
  PlayerMove movePlayerTo(const engine::DisplayObject& sprite) override;
  // Its backdrop ("backdrop") and pause image ("pause").
  std::vector<DrawLayer> screenLayers() override;

 private:
  LevelScene& level_;
};

}  // namespace game
