/*
 * Makes contact rules that hand their event to a feature, which is looked up by name only when the
 * contact happens.
 */
#include "runtime/level_feature.h"

#include "runtime/contact_rules.h"
#include "runtime/level_scene.h"

namespace game {

ContactRule featureRule(std::string feature, std::string rule) {
  // Built before the lambda's captures move both strings away.
  const std::string name = rule.empty() ? feature : feature + "." + rule;
  return {name, [feature = std::move(feature), rule = std::move(rule)](LevelScene& level,
                                                                       const engine::physics::ContactEvent& ev) {
            if (auto* f = level.feature(feature)) f->contact(level, ev, rule);
          }};
}

}  // namespace game
