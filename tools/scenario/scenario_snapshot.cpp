// What a snapshot line adds to the harness's state: the sprites the step names. Everything
// is read, nothing is set.
#include "tools/scenario/scenario_snapshot.h"

#include <algorithm>

#include "app/harness/game_harness.h"
#include "engine/document/level_document.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "runtime/draw_places.h"
#include "runtime/scene_report.h"
#include "runtime/sprite_tag.h"

namespace scenario {

namespace {

using ojson = nlohmann::ordered_json;
using game::snapshotNumber;

// Starts at the parent, so a group does not count as inside itself.
bool inside(const engine::DisplayObject& obj, const engine::Group* group) {
  for (const engine::DisplayObject* o = obj.parent(); o; o = o->parent())
    if (o == group) return true;
  return false;
}

ojson sprite(const std::string& tag, int index, const engine::DocumentSprite& s, const engine::LevelDocument& doc,
             const engine::Group* view, const game::DrawPlaces& places) {
  // The anchor point: in the view's frame (level coordinates) for a sprite that scrolls with
  // it, in content coordinates for one fixed on screen (the HUD, an overlay).
  double x = 0, y = 0;
  // The anchor is a share of the size: 0.5 on a sprite 40 wide is local x 20, which the world
  // transform then takes to content coordinates.
  s.worldTransform().apply(s.anchorX() * s.width(), s.anchorY() * s.height(), x, y);
  // Undoing the view's own transform removes the scroll: with the view shifted by -300, a sprite
  // at content x 100 is reported at level x 400.
  if (view && inside(s, view)) view->worldTransform().inverse().apply(x, y, x, y);
  ojson e = {{"tag", tag},
             {"index", index},
             {"exists", true},
             {"visible", s.visible()},
             {"alpha", snapshotNumber(s.alpha())},
             {"x", snapshotNumber(x)},
             {"y", snapshotNumber(y)},
             {"rotation", snapshotNumber(s.rotation())},
             {"xScale", snapshotNumber(s.xScale())},
             {"yScale", snapshotNumber(s.yScale())},
             {"animation", s.animationName()},
             {"frame", s.animationFrame()},
             // Whichever hold stops it: the sprite's own, or the document's pause.
             {"playing", s.animationPlaying() && doc.advances(s)}};
  if (const engine::physics::Body* b = engine::physics::bodyOf(s)) {
    // True when there is at least one element and every one is a sensor; a single solid element
    // makes it false. Elements count from 1.
    bool sensor = b->elementCount() > 0;
    for (int i = 1; i <= b->elementCount(); ++i) sensor = sensor && b->elementIsSensor(i);
    e["body"] = {{"type", engine::physics::bodyTypeName(b->type())}, {"sensor", sensor}};
  } else {
    // Written as null and not left out, so entries of existing sprites share the same keys.
    e["body"] = nullptr;
  }
  // A sprite with no place gets null for both keys; one whose place has an unnamed layer gets a
  // null layer but keeps its draw value.
  const auto place = places.of(s);
  e["layer"] = place && !place->layer.empty() ? ojson(place->layer) : ojson(nullptr);
  e["draw"] = place ? ojson(place->draw) : ojson(nullptr);
  return e;
}

// Carries these three keys alone, so a reader must look at "exists" before asking for a position.
ojson missing(const std::string& tag, int index) { return {{"tag", tag}, {"index", index}, {"exists", false}}; }

// A tag as a message shows it, kept short.
std::string quoted(const std::string& tag) {
  // Up to 40 bytes pass whole; longer tags become 37 bytes plus three dots, 40 again.
  return "\"" + (tag.size() > 40 ? tag.substr(0, 37) + "..." : tag) + "\"";
}

// "so 3 does not exist", "so 3 to 4 do not exist".
std::string missingPositions(int from, int to) {
  return from == to ? std::to_string(from) + " does not exist"
                    : std::to_string(from) + " to " + std::to_string(to) + " do not exist";
}

ojson sprites(const Step& step, game::GameHarness& harness, const game::DrawPlaces& places,
             const std::function<void(const std::string&)>& warn) {
  ojson out = ojson::array();
  auto in = harness.inspector();
  engine::LevelDocument* doc = in ? in->inspectedDocument() : nullptr;
  engine::Scene* scene = harness.engine().scenes().currentScene();
  // The lock keeps the view alive until this function returns, which the raw pointer below relies
  // on. With no scene or view, positions stay in content coordinates.
  const std::shared_ptr<engine::Group> viewHeld = scene ? scene->view().lock() : nullptr;
  const engine::Group* view = viewHeld.get();
  const auto tags = game::allTagNames();
  for (std::size_t i = 0; i < step.sprites.size(); ++i) {
    const SpriteRange& r = step.sprites[i];
    const std::string which = "sprites entry " + std::to_string(i + 1) + ": ";
    // Stays empty for an unknown tag or a missing document, so the loop below then writes each
    // position as missing and never dereferences a null `doc`.
    engine::SpriteList list;
    if (std::find(tags.begin(), tags.end(), r.tag) == tags.end())
      warn(which + "unknown tag " + quoted(r.tag));
    else if (!doc)
      warn(which + "the current scene \"" + harness.currentScene() + "\" has no level document to find " + r.tag + " in");
    else if (list = doc->spritesByTag(r.tag); static_cast<std::size_t>(r.to) > list.size())
      warn(which + "the current scene \"" + harness.currentScene() + "\" has " + std::to_string(list.size()) + " " +
           r.tag + (list.size() == 1 ? " sprite" : " sprites") + ", so " +
           missingPositions(std::max<int>(r.from, static_cast<int>(list.size()) + 1), r.to));
    // Positions count from 1. Asking for 1 to 4 of a tag with two sprites warns once, that 3 to 4
    // do not exist, and still writes four entries, the last two as missing.
    for (int p = r.from; p <= r.to; ++p) {
      auto s = list.at(static_cast<std::size_t>(p));
      out.push_back(s ? sprite(r.tag, p, *s, *doc, view, places) : missing(r.tag, p));
    }
  }
  return out;
}

}  // namespace

ojson snapshotLine(const Step& step, game::GameHarness& harness, const std::function<void(const std::string&)>& warn) {
  ojson j = harness.snapshot(step.name);
  // A step that names no sprites gets the harness's state as it is, without "sprites" or "layers".
  if (step.sprites.empty()) return j;
  std::vector<game::DrawLayer> layers;
  if (engine::Scene* scene = harness.engine().scenes().currentScene()) {
    auto in = harness.inspector();
    layers = game::drawLayersOf(*scene, in.get());
  }
  // Built once and used for both keys, so a sprite's draw value and the layer spans come from the
  // same walk of the stage. Without a scene the layer list is empty.
  const game::DrawPlaces places(harness.engine().stage().root(), layers);
  j["sprites"] = sprites(step, harness, places, warn);
  j["layers"] = places.spans();
  return j;
}

}  // namespace scenario
