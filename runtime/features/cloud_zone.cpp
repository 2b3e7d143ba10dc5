/*
 * Translates a cloud zone's spec into a zone overlay's and adds no behaviour of its own; feature
 * and rule meet through spec.name.
 */
#include "runtime/features/cloud_zone.h"

#include "runtime/level_config.h"

namespace game {

FeatureSpec cloudZoneFeature(const CloudZoneSpec& spec) {
  ZoneOverlaySpec zone;
  zone.flag = spec.flag;
  zone.markerNames = spec.markerNames;
  // leave maps to atOne and enter to atZero, the flag value each marker acts on.
  for (const auto& m : spec.markers)
    zone.markers.push_back(
        {m.name, m.kind == CloudMarker::Kind::leave ? ZoneMarker::Acts::atOne : ZoneMarker::Acts::atZero, m.actions});
  for (const auto& o : spec.overlays) zone.initial.push_back({o, 0, 0, OverlayTarget::Animation::held});
  return zoneOverlayFeature(std::move(zone), spec.name);
}

ContactRule cloudZoneRule(const CloudZoneSpec& spec) { return zoneOverlayRule(spec.name); }

}  // namespace game
