#pragma once
#include <string>
#include <vector>

#include "runtime/features/zone_overlay.h"

namespace game {

// The cloud zone: screen-fixed cloud overlays that markers fade in and out, on a two-valued
// flag of its own beside the zone overlay's, so both run in one level without touching each
// other. It is a zone overlay under another flag and without a loop; pause, fail and clear
// leave its flag and alphas alone (the level's decor rows hold the overlays' animations).
struct CloudMarker {
  // leave: acts while the flag is 1 and sets it 0; enter: acts at 0 and sets 1. Either may
  // show or hide overlays: the direction is in the actions.
  enum class Kind { leave, enter };
  std::string name;
  Kind kind = Kind::leave;
  std::vector<OverlayTarget> actions;  // in order; `continued` plays the current animation
};

struct CloudZoneSpec {
  std::string name = "cloudZone";      // the feature's, which its rule finds it by
  std::string flag = "ulkona2";        // in LevelState::values, 1 at build
  std::vector<SpriteName> markerNames;  // written by the build; empty where the roster names them
  std::vector<CloudMarker> markers;     // the rules, in the level's order
  std::vector<SpriteRef> overlays;      // alpha 0 and held at build
};

FeatureSpec cloudZoneFeature(const CloudZoneSpec& spec);
// Every marker of the instance, on any phase and either element of the player.
ContactRule cloudZoneRule(const CloudZoneSpec& spec);

}  // namespace game
