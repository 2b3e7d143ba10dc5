#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "runtime/level_feature.h"
#include "runtime/sprite_change.h"
#include "runtime/sprite_tag.h"

namespace game {

class LevelScene;
struct ContactRule;

// The key gate: touching a key marker changes sprites (a gate that lets the player through,
// pictures that go or come) and plays the key sound once. A level gives its keys, each with
// its own marker, flags and ordered changes, and optionally gates that open only once several
// keys have been taken. Nothing of it is saved: every build starts with the gates closed.

struct GateKey {
  std::string marker;  // the myName the rule compares with the touched sprite's ("keychal")
  // The sprite the build names with the marker.
  SpriteTag markerTag = SpriteTag::MORE;
  std::size_t markerPosition = 0;
  // True from the build until the key is taken; empty for a key that acts on every contact
  // with its marker (its changes then repeat, changing nothing after the first).
  std::string gateFlag;
  // True from the build until the key sound has played; a key without one plays no sound.
  std::string soundFlag;
  // False from the build, true once the key is taken; read by gates that need several keys.
  std::string takenFlag;
  std::vector<SpriteChange> changes;  // in order
};

// A gate that opens once every key it needs is taken, tested on every contact event after
// the keys, so it opens in the very event that takes its last key.
struct KeyedGate {
  std::vector<std::string> needs;  // the keys' taken flags
  std::string gateFlag;            // optional, as a key's
  std::vector<SpriteChange> changes;
};

struct KeyGateSpec {
  std::vector<GateKey> keys;
  std::vector<KeyedGate> gates;
  std::string sound = "key.wav";  // from the level's sound table, on its channel

  bool empty() const { return keys.empty() && gates.empty(); }
};

// The key gate as a level feature. Its build names each marker and sets the flags (sound
// flags, then gate flags, true; taken flags false), so every entry starts with the gates
// closed. List it in `features`, and its rule in `rules` where the level tests its keys.
FeatureSpec keyGateFeature(KeyGateSpec spec, std::string name = "keyGate");

// The contact rule: tests nothing but the marker names and the flags, on any phase and
// either element of the player, and never stops the rules after it.
ContactRule keyGateRule(std::string name = "keyGate");

}  // namespace game
