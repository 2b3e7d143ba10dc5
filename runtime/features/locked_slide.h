#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "runtime/feature_sprites.h"
#include "runtime/level_feature.h"

namespace game {

struct ContactRule;

// The locked slide, in place of the runtime's plain slide: a slide marker locks the
// direction buttons (slidecoll) and pushes the player down the slope (crateslide) until an
// end marker. While locked, direction presses are ignored and their releases pose nothing,
// the animation choice keeps the slide's pose, and the first jump touch gives one extra
// impulse (the gates in LevelScene, armed by this feature's build). The build names the
// markers, gives a slide marker its body where the level says so and sets both flags false.
struct SlideMarker {
  std::string name = "asdf";
  int direction = -1;  // -1 left, 1 right
};

// Sprites of a tag list the build names: positions first..last, or the whole list.
struct SlideMarkerSprites {
  SpriteTag tag = SpriteTag::SLIDET;
  std::string name = "asdf";
  std::size_t first = 1, last = 0;  // last 0: to the end of the list
};

struct LockedSlideSpec {
  // Slide and lock markers get myName and name; end markers myName and a one-way body role
  // (collType "passthru", objType "jumplft") so the player passes through them.
  std::vector<SlideMarkerSprites> markers;
  // A static body of the sprite's own box, where the document gave it none.
  struct Body {
    SpriteRef sprite;
    double density = 1, friction = 0.2, bounce = 0;
  };
  std::optional<Body> body;
  std::vector<SlideMarker> slides = {SlideMarker{}};
  std::string lockName;  // "asdf3": locks without a push, where the level has it
  std::string endName = "slidecollision";
  bool endClearsPush = true;  // false: the end marker clears the lock alone
  std::string animation = "hslide";
  double vx = 300, vy = 300;  // vx signed by the marker's direction
  bool facesVertically = true;  // the y scale set to the drawing scale too
  bool footOnly = false;        // slide markers act on the foot sensor's contacts only
  bool idleWhileLocked = false;  // the level's idle choice has no lock test
  std::string impulseSound;      // "jump.wav" where the extra impulse sounds
  // Markers of other features that clear the push (the high water's "highwaterStop").
  struct Clearer {
    std::string name;
    bool onEnded = true;  // false: not on an "ended" contact
  };
  std::vector<Clearer> clearers;
  // The pause treatment (every kind) ends the lock; the push stays.
  bool pauseClearsLock = false;
};

FeatureSpec lockedSlideFeature(LockedSlideSpec spec, std::string name = "lockedSlide");
// The slide, lock, end and clearer markers, in that order.
ContactRule lockedSlideRule(std::string name = "lockedSlide");

}  // namespace game
