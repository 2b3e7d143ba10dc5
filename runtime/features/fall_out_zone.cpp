/*
 * Ends the run on contact with a named marker, and recovers those marker names from a list of
 * rules.
 */
#include "runtime/features/fall_out_zone.h"

#include <string_view>

#include "engine/physics/physics.h"
#include "runtime/level_scene.h"

namespace game {

namespace {
// Written by fallOutRule and stripped by fallOutMarkers, so both must share it: "fallOut:out"
// gives back "out".
constexpr std::string_view kRulePrefix = "fallOut:";
}

ContactRule fallOutRule(const std::string& marker) {
  return {std::string(kRulePrefix) + marker, [marker](LevelScene& level, const engine::physics::ContactEvent& ev) {
            if (!level.player()) return;
            if (ev.otherFields().str("myName") == marker) level.fallOut();
          }};
}

std::vector<std::string> fallOutMarkers(const std::vector<ContactRule>& rules) {
  std::vector<std::string> out;
  for (const auto& r : rules)
    if (r.name.starts_with(kRulePrefix)) out.push_back(r.name.substr(kRulePrefix.size()));
  return out;
}

}  // namespace game
