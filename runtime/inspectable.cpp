/*
 * Chooses how a scene is inspected: through its own Inspectable side, through a LevelInspector for
 * a level, or not at all, which gives null.
 */
#include "runtime/inspectable.h"

#include "runtime/level_inspect.h"

namespace game {

namespace {

// Lets a scene that is Inspectable itself be handed out like an adapter.
class Forward : public Inspectable {
 public:
  // Only a reference is kept, so the wrapper must not outlive the scene.
  explicit Forward(Inspectable& target) : target_(target) {}
  engine::LevelDocument* inspectedDocument() override { return target_.inspectedDocument(); }
  nlohmann::ordered_json describe() override { return target_.describe(); }
  bool movePlayer(double x, double y) override { return target_.movePlayer(x, y); }
  bool movePlayerTo(const engine::DisplayObject& sprite) override { return target_.movePlayerTo(sprite); }

 private:
  Inspectable& target_;
};

}  // namespace

std::unique_ptr<Inspectable> inspect(engine::Scene& scene) {
  // Tested first, so a level that is itself Inspectable answers for itself.
  if (auto* own = dynamic_cast<Inspectable*>(&scene)) return std::make_unique<Forward>(*own);
  if (auto* level = dynamic_cast<LevelScene*>(&scene)) return std::make_unique<LevelInspector>(*level);
  return nullptr;
}

}  // namespace game
