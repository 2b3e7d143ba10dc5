#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "runtime/sprite_tag.h"

namespace engine {
class DocumentSprite;
class SpriteList;
}

namespace game {

class LevelScene;

// One change on sprites named by their tag list and 1-based positions: one sprite, or the
// positions first..last with through(). Features list them in the order they act.
struct SpriteChange {
  enum class Kind {
    hide, show, makeSensor, makeSolid, setAlpha,
    runPath, holdPath, stopPath, pathTime, preparePath,
    runAnimation, holdAnimation, continueAnimation,
    xScale, makeStatic, makeDynamic, moveY, velocityY,
  };
  Kind kind = Kind::hide;
  SpriteTag tag = SpriteTag::MORE;
  std::size_t position = 0;
  std::size_t last = 0;  // 0: the one position
  double value = 0;      // the alpha, the path time in seconds, the x scale, the y, the speed
  std::string name;      // the animation or the path

  // The same change over positions position..last.
  SpriteChange through(std::size_t lastPosition) const {
    SpriteChange c = *this;
    c.last = lastPosition;
    return c;
  }

  static SpriteChange hide(SpriteTag t, std::size_t p) { return make(Kind::hide, t, p); }
  static SpriteChange show(SpriteTag t, std::size_t p) { return make(Kind::show, t, p); }
  static SpriteChange makeSensor(SpriteTag t, std::size_t p) { return make(Kind::makeSensor, t, p); }
  // The whole-body sensor switch off: each element gets the flag its document gave it back.
  static SpriteChange makeSolid(SpriteTag t, std::size_t p) { return make(Kind::makeSolid, t, p); }
  static SpriteChange setAlpha(SpriteTag t, std::size_t p, double a) { return make(Kind::setAlpha, t, p, a); }
  // Starts the document path, or continues it where it was held.
  static SpriteChange runPath(SpriteTag t, std::size_t p) { return make(Kind::runPath, t, p); }
  static SpriteChange holdPath(SpriteTag t, std::size_t p) { return make(Kind::holdPath, t, p); }
  // For good: a later runPath no longer moves the sprite.
  static SpriteChange stopPath(SpriteTag t, std::size_t p) { return make(Kind::stopPath, t, p); }
  static SpriteChange pathTime(SpriteTag t, std::size_t p, double seconds) { return make(Kind::pathTime, t, p, seconds); }
  // Puts the sprite on the document's path of that name, at its start and held.
  static SpriteChange preparePath(SpriteTag t, std::size_t p, std::string path) {
    return make(Kind::preparePath, t, p, 0, std::move(path));
  }
  // From its first frame.
  static SpriteChange runAnimation(SpriteTag t, std::size_t p, std::string animation) {
    return make(Kind::runAnimation, t, p, 0, std::move(animation));
  }
  static SpriteChange holdAnimation(SpriteTag t, std::size_t p) { return make(Kind::holdAnimation, t, p); }
  // On from where it stands; also one that was selected and never played.
  static SpriteChange continueAnimation(SpriteTag t, std::size_t p) { return make(Kind::continueAnimation, t, p); }
  static SpriteChange xScale(SpriteTag t, std::size_t p, double s) { return make(Kind::xScale, t, p, s); }
  static SpriteChange makeStatic(SpriteTag t, std::size_t p) { return make(Kind::makeStatic, t, p); }
  // Falls under gravity from the next step, with whatever stands on it.
  static SpriteChange makeDynamic(SpriteTag t, std::size_t p) { return make(Kind::makeDynamic, t, p); }
  // To that y, its body with it.
  static SpriteChange moveY(SpriteTag t, std::size_t p, double y) { return make(Kind::moveY, t, p, y); }
  // The body's linear velocity to (0, vy), units per second, down positive; it keeps it for
  // as long as its type lets it (a kinematic body moves at it without end).
  static SpriteChange velocityY(SpriteTag t, std::size_t p, double vy) { return make(Kind::velocityY, t, p, vy); }

 private:
  static SpriteChange make(Kind k, SpriteTag t, std::size_t p, double v = 0, std::string n = {}) {
    SpriteChange c;
    c.kind = k;
    c.tag = t;
    c.position = p;
    c.value = v;
    c.name = std::move(n);
    return c;
  }
};

// Runs one change on each of its positions; a missing sprite, or a body change on a sprite
// without a body, is skipped.
void applyChange(LevelScene& level, const SpriteChange& change);
// The same on a list already fetched (the change's tag names it).
void applyChange(const engine::SpriteList& list, const SpriteChange& change);

// The document's sprite at a tag list's position; null when it is gone or never was.
std::shared_ptr<engine::DocumentSprite> spriteAt(LevelScene& level, SpriteTag tag, std::size_t position);

}  // namespace game
