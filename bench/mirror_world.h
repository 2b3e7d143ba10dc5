#pragma once
#include <box2d/box2d.h>

#include <cstddef>
#include <unordered_map>

namespace bench {

// A bare Box2D world that holds copies of another world's bodies: the yardstick a frame of
// the game is compared with. It has no listeners, no pre-solve and no game around it; it
// only steps as the engine does (1/60 s, 8 velocity and 3 position iterations).
class MirrorWorld {
 public:
  MirrorWorld();
  MirrorWorld(const MirrorWorld&) = delete;
  MirrorWorld& operator=(const MirrorWorld&) = delete;

  // Makes the copy level with the source: bodies the source made or lost, then each body's
  // type, transform, velocities, flags and sensors. Not part of what a benchmark times:
  // what the copy needs to catch up with is left for its step to do (see sync).
  void follow(const b2World& source);
  void step();

  std::size_t bodyCount() const { return copies_.size(); }
  int contactCount() const { return world_.GetContactCount(); }

 private:
  struct Copy {
    b2Body* body;
    int fixtures;
    bool driven;  // a static or kinematic body the game moves by hand: moved by velocity here
  };
  b2Body* copyBody(const b2Body& source);
  static void sync(const b2Body& source, Copy& copy);

  b2World world_;
  std::unordered_map<const b2Body*, Copy> copies_;
};

}  // namespace bench
