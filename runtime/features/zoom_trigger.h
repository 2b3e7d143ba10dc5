#pragma once
#include <functional>
#include <string>
#include <vector>

#include "runtime/level_config.h"
#include "runtime/level_feature.h"

namespace game {

// The zoom trigger: a zoom-out marker sets the zoom flag and tweens the scrolling view to
// the far scale; in a level that zooms back, a zoom-in marker clears the flag and tweens it
// to the near scale. Every contact event acts again (any phase, either element), each
// starting a tween from the scale the view has reached, so a repeat toward the scale held
// changes nothing. While the flag holds the camera places the view by `zoomedPlace`, reading
// the view's current scale every frame, so the camera and the parallax follow the tween.
// Only the view scales: the HUD, the overlays and the backdrop keep their size. No pause
// holds the tween; a fresh entry starts at scale 1 with the flag false.
struct ZoomTriggerSpec {
  std::string outName = "zoomout", inName = "zoomin";
  double farScale = 0.9, nearScale = 1;
  double outMs = 500, inMs = 500;
  // False: a zoom-in marker runs its hook alone; the view and the flag stay as they are.
  bool zoomsBack = false;
  // The camera's placement while zoomed out; empty: the camera's own placement throughout.
  std::vector<PlaceRow> zoomedPlace;
  std::string flag = "scale";
  // The level's own steps, run on every contact with the marker after the zoom's (a music
  // switch).
  std::function<void(LevelScene&)> onZoomOut, onZoomIn;
};

FeatureSpec zoomTriggerFeature(ZoomTriggerSpec spec, std::string name = "zoomTrigger");
// The zoom-in marker, then the zoom-out marker.
ContactRule zoomTriggerRule(std::string name = "zoomTrigger");

}  // namespace game
