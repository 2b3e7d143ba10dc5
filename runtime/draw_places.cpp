/*
 * Numbers the pictures of a frame by drawing turn and finds the layer each belongs to.
 * drawLayersOf collects the named roots, and the DrawPlaces constructor walks the tree once to
 * fill a map for of() and a list for spans(). The result is a snapshot, so a changed tree needs a
 * new DrawPlaces.
 */
#include "runtime/draw_places.h"

#include "engine/display/draw_order.h"
#include "engine/document/level_document.h"
#include "engine/scene/scene.h"
#include "runtime/scene_report.h"

namespace game {

std::vector<DrawLayer> drawLayersOf(engine::Scene& scene, Inspectable* inspector) {
  std::vector<DrawLayer> out;
  if (inspector) out = inspector->screenLayers();
  const auto view = scene.view().lock();
  if (view) out.push_back({"view", view.get()});
  if (engine::LevelDocument* doc = inspector ? inspector->inspectedDocument() : nullptr) {
    for (const auto& p : doc->parallaxLayers())
      if (auto g = p->group().lock()) out.push_back({"parallax", g.get()});
    if (auto layer = doc->layer().lock()) out.push_back({"document", layer.get()});
  }
  return out;
}

DrawPlaces::DrawPlaces(const engine::DisplayObject& root, const std::vector<DrawLayer>& layers) {
  // emplace keeps the first entry, so when two layers share a root the earlier name wins.
  std::unordered_map<const engine::DisplayObject*, const std::string*> named;
  for (const auto& l : layers)
    if (l.root) named.emplace(l.root, &l.name);
  engine::walkDrawOrder(root, engine::Affine{}, 1.0, [&](const engine::DrawTurn& turn) {
    std::string layer;
    // The climb starts at the picture itself, so a picture can be its own layer, and an inner
    // layer beats the one around it.
    for (const engine::DisplayObject* o = &turn.object; o; o = o->parent())
      if (auto it = named.find(o); it != named.end()) {
        layer = *it->second;
        break;
      }
    // The turn is the list's size before the push, and the name is copied here before the next
    // line moves it away.
    places_[&turn.object] = {static_cast<long>(order_.size()), layer};
    order_.push_back(std::move(layer));
  });
}

std::optional<DrawPlaces::Place> DrawPlaces::of(const engine::DisplayObject& picture) const {
  auto it = places_.find(&picture);
  if (it == places_.end()) return std::nullopt;
  return it->second;
}

nlohmann::ordered_json DrawPlaces::spans() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  // Each pass takes one run of equal names. Turns view, view, (none), view give view 0 to 1 and
  // view 3 to 3.
  for (std::size_t i = 0; i < order_.size();) {
    std::size_t end = i;
    while (end + 1 < order_.size() && order_[end + 1] == order_[i]) ++end;
    if (!order_[i].empty())
      out.push_back({{"layer", order_[i]}, {"from", static_cast<long>(i)}, {"to", static_cast<long>(end)}});
    i = end + 1;
  }
  return out;
}

}  // namespace game
