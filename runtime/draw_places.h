#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class DisplayObject;
class Scene;
}  // namespace engine

namespace game {

class Inspectable;

// A part of the screen by the name snapshots give it ("backdrop", "parallax", "view",
// "pause", "document"): the object and everything under it.
struct DrawLayer {
  std::string name;
  const engine::DisplayObject* root = nullptr;
};

// The layers of a scene, back to front as a level draws them: what its inspector names
// beside the rest (a level's backdrop and pause image), its view, its document's parallax
// layers and its document's own layer.
std::vector<DrawLayer> drawLayersOf(engine::Scene& scene, Inspectable* inspector);

// Every picture under `root` (the stage's root: the whole frame) at its turn in the drawing
// order, as the renderer takes them (engine::walkDrawOrder): 0 at the back. A hidden picture
// keeps its turn.
class DrawPlaces {
 public:
  DrawPlaces(const engine::DisplayObject& root, const std::vector<DrawLayer>& layers);

  struct Place {
    long draw = 0;
    std::string layer;  // the nearest layer it is drawn in; empty for none of them
  };
  // Empty for what is not on the stage, and for a group (groups draw nothing themselves).
  std::optional<Place> of(const engine::DisplayObject& picture) const;

  // The turns of each layer, back to front, as runs of the drawing order:
  // [{"layer": "backdrop", "from": 0, "to": 0}, ...]; pictures of no layer are left out.
  nlohmann::ordered_json spans() const;

 private:
  std::unordered_map<const engine::DisplayObject*, Place> places_;
  std::vector<std::string> order_;  // the layer of each turn
};

}  // namespace game
