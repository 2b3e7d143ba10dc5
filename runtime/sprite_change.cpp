/*
 * Carries out SpriteChange records on live sprites. The level overload fetches the tag's list from
 * the document and hands it to the list overload, which visits the positions and turns the kind
 * into one call on the sprite or its body.
 */
#include "runtime/sprite_change.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "runtime/level_scene.h"

namespace game {

void applyChange(LevelScene& level, const SpriteChange& change) {
  // A level without a document is left alone.
  if (auto* doc = level.document()) applyChange(doc->spritesByTag(std::string(tagName(change.tag))), change);
}

void applyChange(const engine::SpriteList& list, const SpriteChange& change) {
  using K = SpriteChange::Kind;
  // With last at 0 the maximum is position itself, so the loop runs once; position 3 with last 5
  // visits 3, 4 and 5.
  for (std::size_t p = change.position; p <= std::max(change.position, change.last); ++p) {
    auto s = list.at(p);
    if (!s) continue;
    switch (change.kind) {
      case K::hide: s->setVisible(false); break;
      case K::show: s->setVisible(true); break;
      case K::setAlpha: s->setAlpha(change.value); break;
      case K::makeSensor:
      case K::makeSolid:
        // Both kinds share this call: the comparison passes true for makeSensor and false for
        // makeSolid.
        if (auto* b = engine::physics::bodyOf(*s)) b->setSensor(change.kind == K::makeSensor);
        break;
      case K::makeStatic:
      case K::makeDynamic:
        if (auto* b = engine::physics::bodyOf(*s))
          b->setType(change.kind == K::makeStatic ? engine::physics::BodyType::staticBody
                                                  : engine::physics::BodyType::dynamicBody);
        break;
      case K::runPath: s->runPath(); break;
      case K::holdPath: s->holdPath(); break;
      case K::stopPath: s->stopPath(); break;
      case K::pathTime: s->setPathTime(change.value); break;
      case K::preparePath: s->preparePath(change.name); break;
      case K::runAnimation: s->runAnimation(change.name); break;
      case K::holdAnimation: s->holdAnimation(); break;
      case K::continueAnimation: s->continueAnimation(); break;
      case K::xScale: s->setXScale(change.value); break;
      case K::moveY: s->setY(change.value); break;
      case K::velocityY:
        // Any sideways speed the body had is lost, as x is set to 0.
        if (auto* b = engine::physics::bodyOf(*s)) b->setLinearVelocity(0, change.value);
        break;
    }
  }
}

std::shared_ptr<engine::DocumentSprite> spriteAt(LevelScene& level, SpriteTag tag, std::size_t position) {
  auto* doc = level.document();
  if (!doc) return nullptr;
  return doc->spritesByTag(std::string(tagName(tag))).at(position);
}

}  // namespace game
