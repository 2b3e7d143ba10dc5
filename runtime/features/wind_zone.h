#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "runtime/feature_sprites.h"
#include "runtime/level_feature.h"

namespace game {

struct ContactRule;

// The wind zone: sound and picture only. An on marker sets the wind flag, makes the wind
// loop heard on its channel and fades the pair's screen-fixed overlay in; an off marker
// clears the flag, pauses the channel and fades the overlay out. The player and the physics
// are never touched.
struct WindPair {
  std::string onName = "winds", offName = "windu";  // which name is on differs per level
  std::vector<std::size_t> on, off;                  // positions in the marker list
  SpriteRef overlay;
};

struct WindZoneSpec {
  SpriteTag markerTag = SpriteTag::RANDOM2T;
  std::vector<WindPair> pairs;  // all share the flag, the sound and the channel
  double onAlpha = 1;
  double fadeMs = 500;
  std::string flag = "winds";
  std::string sound = "windslide.mp3";
  int channel = 3;
  bool looped = true;            // false: played once
  bool overlayAnimation = false; // on continues and off holds the overlay's own animation
  // True: every on marker's contact event plays the sound from its start and resumes the
  // channel (level 21); false: it makes the loop heard, a paused loop going on where it
  // stopped and a playing one playing on.
  bool onReplays = false;
};

// Build: the flag false, every overlay at alpha 0, the marker names written. The pause
// treatment (menu, failed and cleared alike) pauses the channel; resume continues it only
// while the flag holds.
FeatureSpec windZoneFeature(WindZoneSpec spec, std::string name = "windZone");

// Both rules of every pair, on any phase and either element of the player.
ContactRule windZoneRule(std::string name = "windZone");

}  // namespace game
