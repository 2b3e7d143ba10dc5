/*
 * Gives tools one way to look into different scene classes, and computes the numbers and meeting
 * points they use. A scene that implements Inspectable itself is wrapped in Forward, which passes
 * each call on; a LevelScene gets a LevelInspector instead.
 */
#include "runtime/scene_report.h"

#include <cmath>
#include <cstdint>

#include "engine/display/display_object.h"
#include "engine/physics/physics.h"
#include "runtime/level_report.h"

namespace game {

namespace {

// Lets a scene that is Inspectable itself be handed out like an adapter.
class Forward : public Inspectable {
 public:
  // Only a reference is held, so the scene must outlive the wrapper.
  explicit Forward(Inspectable& target) : target_(target) {}
  engine::LevelDocument* inspectedDocument() override { return target_.inspectedDocument(); }
  nlohmann::ordered_json describe() override { return target_.describe(); }
  bool movePlayer(double x, double y) override { return target_.movePlayer(x, y); }
  PlayerMove movePlayerTo(const engine::DisplayObject& sprite) override { return target_.movePlayerTo(sprite); }
  std::vector<DrawLayer> screenLayers() override { return target_.screenLayers(); }

 private:
  Inspectable& target_;
};

}  // namespace

nlohmann::ordered_json snapshotNumber(double v) {
  const double r = std::round(v * 100.0) / 100.0;
  // 2.999 rounds to 3.0 and is shown as 3, while 2.346 stays 2.35. The size limit keeps the cast
  // within 64 bits; larger values, infinities and NaN fail the test and remain doubles.
  if (std::fabs(r) < 1e15 && std::floor(r) == r) return static_cast<std::int64_t>(r);  // also no "-0"
  return r;
}

std::optional<LevelPoint> placeToMeet(const engine::DisplayObject& sprite, const engine::Group* frame) {
  bool inside = frame == nullptr;
  // The search starts at the parent, so the frame itself doesn't count as inside. A null frame
  // skips it and leaves the result in world coordinates.
  for (const engine::DisplayObject* o = sprite.parent(); o && !inside; o = o->parent()) inside = o == frame;
  LevelPoint p;
  if (inside) {
    sprite.worldTransform().apply(sprite.width() / 2, sprite.height() / 2, p.x, p.y);
    if (frame) frame->worldTransform().inverse().apply(p.x, p.y, p.x, p.y);
    return p;
  }
  if (!engine::physics::bodyOf(sprite)) return std::nullopt;
  sprite.localTransform().apply(sprite.width() / 2, sprite.height() / 2, p.x, p.y);
  return p;
}

std::unique_ptr<Inspectable> inspect(engine::Scene& scene) {
  // This test comes first, so a level scene that is also Inspectable describes itself.
  if (auto* own = dynamic_cast<Inspectable*>(&scene)) return std::make_unique<Forward>(*own);
  if (auto* level = dynamic_cast<LevelScene*>(&scene)) return std::make_unique<LevelInspector>(*level);
  return nullptr;
}

}  // namespace game
