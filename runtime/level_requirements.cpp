/*
 * Checks a loaded document against a level's declared needs in three passes, sprite counts, then
 * animations, then parallax layers, and gathers every lack instead of stopping at the first.
 */
#include "runtime/level_requirements.h"

namespace game {

std::vector<std::string> missingFrom(const engine::LevelDocument& doc, const LevelRequirements& req) {
  std::vector<std::string> missing;
  for (const auto& t : req.tags) {
    const std::size_t n = doc.spritesByTag(std::string(tagName(t.tag))).size();
    if (n < t.atLeast)
      missing.push_back(std::to_string(t.atLeast) + " " + std::string(tagName(t.tag)) + " sprites (has " + std::to_string(n) + ")");
  }
  for (const auto& a : req.animations) {
    const auto list = doc.spritesByTag(std::string(tagName(a.tag)));
    // Position 0 stands for every sprite of the tag: with three sprites the loop runs 1 to 3, with
    // none it does not run, and position 2 checks sprite 2 alone.
    const std::size_t first = a.position ? a.position : 1;
    const std::size_t last = a.position ? a.position : list.size();
    for (std::size_t i = first; i <= last; ++i) {
      auto s = list.at(i);
      if (!s) continue;  // the count requirement reports a missing sprite
      for (const auto& name : a.animations)
        if (!s->hasAnimation(name))
          missing.push_back("animation \"" + name + "\" on " + std::string(tagName(a.tag)) + " " + std::to_string(i));
    }
  }
  for (const auto& layer : req.parallaxLayers)
    if (!doc.parallaxByName(layer)) missing.push_back("parallax layer \"" + layer + "\"");
  return missing;
}

}  // namespace game
