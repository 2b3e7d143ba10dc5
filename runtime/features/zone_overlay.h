#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "runtime/feature_sprites.h"
#include "runtime/level_feature.h"

namespace game {

struct ContactRule;

// The zone overlay: markers flip a two-valued zone flag (a number, 1 at build) and fade
// screen-fixed overlay sprites to the alphas of the marker's name; a looped zone sound may
// start and stop with them. Each marker tests the flag first, so of one crossing's several
// contact events only the first acts.
struct OverlayTarget {
  enum class Animation { untouched, continued, held };
  SpriteRef sprite;
  double alpha = 0;
  double ms = 1000;
  Animation animation = Animation::untouched;
};

struct ZoneMarker {
  // atOne: acts while the flag is 1 and sets it 0 (a "leave" marker); atZero: acts at 0 and
  // sets 1; always: sets 0 whatever it held.
  enum class Acts { atOne, atZero, always };
  enum class Loop { none, start, pause };
  std::string name;
  Acts acts = Acts::atOne;
  std::vector<OverlayTarget> targets;
  Loop loop = Loop::none;
};

struct ZoneLoop {
  std::string file;  // from the level's sound table
  int channel = 0;
  // Set while the loop is wanted. Only a loop with one takes part in the pause treatment
  // (paused) and resume (continued while the flag holds); a loop without plays on.
  std::string soundFlag;
};

struct ZoneOverlaySpec {
  std::string flag = "ulkona";  // in LevelState::values
  std::vector<SpriteName> markerNames;  // written by the build
  std::vector<ZoneMarker> markers;      // the rules, in the level's order
  std::vector<OverlayTarget> initial;   // alphas and animations given at build (the ms unused)
  std::optional<ZoneLoop> loop;
};

// Names for positions first..last of a marker list, alternating: first gets `odd`.
std::vector<SpriteName> alternatingNames(SpriteTag tag, std::size_t first, std::size_t last, const std::string& odd,
                                         const std::string& even);

FeatureSpec zoneOverlayFeature(ZoneOverlaySpec spec, std::string name = "zoneOverlay");
// Every marker of the instance, on any phase and either element of the player.
ContactRule zoneOverlayRule(std::string name = "zoneOverlay");

}  // namespace game
