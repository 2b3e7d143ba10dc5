#pragma once
#include <string>
#include <vector>

#include "runtime/feature_sprites.h"
#include "runtime/level_feature.h"
#include "runtime/features/timed_collapse.h"

namespace game {

struct ContactRule;

// The crumbling floor: floors that give way once the player's feet touch them. Each floor
// is one timed collapse (its steps, run by runCollapseStep) on a trigger of its own: the
// player's foot sensor on a body carrying the floor's name, either phase, no guard, so
// every event (a landing, a step off, a foot passing up from below) runs all its stages
// again. What a floor adds to the collapse is below; the pause menu holds its stages like
// every step of the level, and they end with the teardown.
struct FloorStage {
  CollapseStep step;         // delay from the trigger (0: within the event), changes, sound
  bool endsPending = false;  // clears the pending flags: the floor is passable again
};

struct CrumblingFloor {
  std::string name;              // the trigger: the touched body's myName
  std::vector<SpriteRef> named;  // written with the name (myName and name) by the build
  // Position 0: none. Else every stage does nothing at all (no change, no sound) once this
  // sprite is gone.
  SpriteRef tested;
  // Set: only the first stage sound of the entry plays (the flag, armed by the build, is
  // spent by it). Empty: the sound plays on every trigger. A floor without a sound has no
  // sound in its stages.
  std::string soundFlag;
  // Set: the floor's own pending flag, true from its trigger until its ending stage runs.
  std::string pendingFlag;
  std::vector<FloorStage> stages;
};

struct CrumblingFloorSpec {
  std::vector<CrumblingFloor> floors;  // tested in order
  // Set: the pending flag all floors share, true from any trigger until any floor's ending
  // stage runs.
  std::string sharedFlag;
};

// Floors of a CAR triple and an SWRBG sextet each: floor K's bodies CAR 3K-2 and 3K-1
// (named "carK"), its support CAR 3K, its falling pieces SWRBG 6K-5 and 6K-4, its pictures
// 6K-3 and 6K-2 and its crumble pictures 6K-1 and 6K. At the trigger floor 1 makes its
// falling pieces solid (where `firstFloorSolidPieces`), floors 2 to 4 nothing and floors 5
// on the support and the pieces; at 250 ms the crumble pictures play on and the sound plays
// on channel firstChannel + ((K - 1) mod channels); at 850 ms bodies and pieces turn dynamic
// and the four pictures hide; at 950 ms the support (floors 6 on: the pieces too) and at
// 1150 ms the bodies (floors 1 to 5: the pieces too) turn sensors, which ends the pending.
struct SixPieceFloors {
  int floors = 13;
  std::string sound = "fallingSpcFloors2.wav";  // empty: silent floors
  int firstChannel = 22, channels = 8;
  bool firstFloorSolidPieces = true;
  // True: the shared "platform"; false: each floor its own "cartimeK".
  bool sharedPending = true;
};
CrumblingFloorSpec sixPieceFloors(const SixPieceFloors& options);

// One body per floor, `tag` sprite K named "carK", made dynamic delaysMs[K - 1] after the
// trigger; no sound, no pending.
CrumblingFloorSpec singleFloors(const std::vector<double>& delaysMs, SpriteTag tag = SpriteTag::CAR);

// Two bodies and a support per floor on `tag` triples (3K-2 and 3K-1 named "carK", 3K the
// support): the support solid at the trigger, the bodies dynamic at 850 ms, the support a
// sensor at 950 ms, the bodies sensors at 1150 ms; no pictures, sound or pending.
CrumblingFloorSpec supportedPairs(int floors, SpriteTag tag = SpriteTag::CAR);

FeatureSpec crumblingFloorFeature(CrumblingFloorSpec spec, std::string name = "crumblingFloor");
// Every floor of the instance, in its order.
ContactRule crumblingFloorRule(std::string name = "crumblingFloor");

}  // namespace game
