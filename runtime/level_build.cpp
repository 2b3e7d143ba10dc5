/*
 * Turns a level's config into sprites, bodies, listeners and screen positions. runRoster works
 * through the configured steps, keeps the sprite lists and calls the build helpers for buttons,
 * collectables, balls, enemies and the player. wireHud and wirePlayer then connect touches and
 * contacts, and wireHud relies on the button list and menu handles that the buttons step left
 * behind. The layout methods can run again at any time, and relayout repeats them when the
 * screen's shape changes.
 */
#include "runtime/level_scene.h"

#include <algorithm>

#include "engine/engine.h"
#include "runtime/level_scene_parts.h"

namespace game {

using namespace parts;

// Steps run in the config's order, so a step can use lists that earlier steps kept.
void LevelScene::runRoster() {
  for (const auto& step : config_->roster) {
    using K = RosterStep::Kind;
    // This step only looks up the layer; the `continue` means its keep, intoView and roles have no
    // effect. The same goes for countedHigh below.
    if (step.kind == K::parallax) {
      parallax = document_->parallaxByName(config_->camera.parallaxLayer);
      continue;
    }
    if (step.kind == K::countedHigh) {
      // The count comes from the step's tag but the sprites come from highList: four tagged
      // sprites put positions 1 to 4 of highList into the view. highList therefore has to be
      // filled beforehand.
      const std::size_t n = document_->spritesByTag(std::string(tagName(step.tag))).size();
      for (std::size_t i = 1; i <= n; ++i)
        if (auto s = highList.at(i)) sceneView_->insert(s);
      continue;
    }
    const engine::SpriteList list = document_->spritesByTag(std::string(tagName(step.tag)));
    switch (step.keep) {
      case KeptList::spawn: spawnList = list; break;
      case KeptList::challenge: challengeList = list; break;
      case KeptList::high: highList = list; break;
      case KeptList::collect: collectList = list; break;
      case KeptList::aball: aballList = list; break;
      case KeptList::enemy: enemyList = list; break;
      case KeptList::crate: crate.list = list; break;
      case KeptList::button: buttonList.list = list; break;
      case KeptList::more: moreList = list; break;
      case KeptList::companion: companionList = list; break;
      case KeptList::none: break;
    }
    // Buttons are laid out in screen coordinates, so they stay out of the scrolling view even when
    // intoView is set. The other kinds go in before their builder runs.
    if (step.kind != K::buttons && step.intoView)
      each(list, [&](DocumentSprite& s, std::size_t) { sceneView_->insert(s.shared_from_this()); });
    // These kinds store their list whatever `keep` says.
    switch (step.kind) {
      case K::buttons:
        buttonList.list = list;
        // The positions must be in place before buildButtonsFirstPart, which reads them from here
        // and not from the config.
        buttonList.at = config_->buttons;
        buildButtonsFirstPart();
        break;
      case K::collect: collectList = list; buildCollect(list); break;
      case K::balls: aballList = list; buildBalls(list); break;
      case K::enemies: enemyList = list; buildEnemies(list); break;
      case K::player: crate.list = list; buildPlayer(list); break;
      default: break;
    }
    // Remembering the size limits the loop below to what this step's roles add. With 2 entries
    // before and 1 added, only index 2 is looked at, and it gets the step's tag unless the role
    // named one itself.
    const std::size_t lacking = rolesWithoutSprite_.size();
    for (const auto& role : step.roles) role(*this, list);
    for (std::size_t i = lacking; i < rolesWithoutSprite_.size(); ++i)
      if (!rolesWithoutSprite_[i].tag) rolesWithoutSprite_[i].tag = step.tag;
  }
}

void LevelScene::noSpriteFor(const std::string& role, std::size_t position) {
  // The tag stays open here; runRoster fills it in once the step's roles have run.
  rolesWithoutSprite_.push_back({role, std::nullopt, position});
}

void LevelScene::noSpriteFor(const std::string& role, SpriteTag tag, std::size_t position) {
  rolesWithoutSprite_.push_back({role, tag, position});
}

// Only x follows the screen's width: a place at 400, 100 with a side reach of 30 stands at 430,
// 100.
void LevelScene::placeByTheMenu(std::size_t position, LevelConfig::Place place) {
  // The result screens stand with the menu's column, right of the centre. Placed even once the
  // level's stop has removed them: the fade's first half still shows them (a turn draws that
  // picture again where this puts them).
  if (auto s = buttonList.list[position].weak().lock()) s->setPosition(place.x + engine().stage().sideReach(), place.y);
}

// Hides what must not show at the start and fetches the three menu buttons. wireHud attaches their
// listeners but does not fetch them, so this has to run before it.
void LevelScene::buildButtonsFirstPart() {
  const auto& at = buttonList.at;
  for (auto p : at.spares) setVisible(buttonList[p], false);
  if (config_->heart2Hidden) setVisible(buttonList[at.heart2], false);
  // Also clears resultsCleared_, so the level begins with the layout for a run not yet cleared.
  placeResults(false);
  setVisible(buttonList[at.failedBanner], false);
  setVisible(buttonList[at.clearBanner], false);
  for (int i = 0; i < 3; ++i) {
    setVisible(buttonList[at.coinSlots[i]], false);
    setVisible(buttonList[at.coinMarks[i]], false);
  }
  state_.resumeBtn = buttonList[at.resume];
  state_.restartBtn = buttonList[at.restart];
  state_.quitBtn = buttonList[at.quit];
  setVisible(state_.resumeBtn, false);
  setVisible(state_.restartBtn, false);
  setVisible(state_.quitBtn, false);
  for (const auto* b : {&state_.resumeBtn, &state_.restartBtn, &state_.quitBtn})
    if (auto s = b->lock()) s->setOverHeldFade(true);
}

void LevelScene::buildCollect(const engine::SpriteList& list) {
  for (const auto& c : config_->collect) {
    // Such an entry needs no sprite, so it is settled before the position is looked up. Its flag
    // is true only when a save key is given and that key holds true.
    if (c.kind == CollectSpec::Kind::markFromKey) {
      state_.flags[c.myName] = !c.saveKey.empty() && boxes_.is(c.saveKey, true);
      continue;
    }
    auto s = list.at(c.position);
    if (!s) continue;
    // For the other kinds even an empty name is written over the sprite's own. An out-of-play
    // sprite without a configured name keeps the one it had.
    if (!c.myName.empty() || c.kind != CollectSpec::Kind::outOfPlay) s->fields().set("myName", c.myName);
    if (c.kind == CollectSpec::Kind::outOfPlay) {
      s->setVisible(false);
      s->fields().set("active", false);
      s->holdAnimation();
      continue;
    }
    // Only a coin can start out taken. One whose key holds true is hidden and inactive; a coin
    // without a key, like every other kind reaching this point, starts visible and active.
    bool taken = c.kind == CollectSpec::Kind::coin && !c.saveKey.empty() && boxes_.is(c.saveKey, true);
    s->setVisible(!taken);
    s->fields().set("active", !taken);
  }
}

void LevelScene::buildBalls(const engine::SpriteList& list) {
  // Sprites count from 1 and config rows from 0, so sprite 1 takes balls[0]. Rows without a sprite
  // are skipped, and sprites beyond the last row are left as they are.
  for (std::size_t k = 1; k <= config_->balls.size(); ++k) {
    auto s = list.at(k);
    if (!s) continue;
    const auto& b = config_->balls[k - 1];
    s->fields().set("myName", b.myName);
    s->setVisible(false);
    // Only y changes; the hidden ball keeps its x while parked.
    s->setY(b.parkY);
    if (b.makeSensor) setSensor(list[k], true);
  }
}

void LevelScene::buildEnemies(const engine::SpriteList& list) {
  using engine::physics::ElementDef;
  for (std::size_t k = 1; k <= config_->enemies.size(); ++k) {
    auto s = list.at(k);
    if (!s) continue;
    s->fields().set("myName", "enemy" + std::to_string(k));
    s->fields().set("lives", static_cast<double>(config_->enemies[k - 1].lives));
    s->fields().set("active", true);
    // The size is set before ownBox is handed the sprite; the other way round it would get the
    // sprite at its former size.
    s->setSize(31, 100);
    const BodyType type = config_->enemies[k - 1].dynamicBody ? BodyType::dynamicBody : BodyType::staticBody;
    engine::physics::BodyDef def;
    def.type = type;
    def.elements.push_back(ElementDef::ownBox(*s).withMaterial(1, 1, 0.5));
    const double h = config_->enemies[k - 1].headHalfWidth;
    // A sensor strip along the box's edge at -50: it runs from -40 to -55, so it overlaps the box
    // by 10 and stands 5 beyond it. A half width of 12 makes it 24 wide.
    def.elements.push_back(ElementDef::polygon({{h, -55}, {h, -40}, {-h, -40}, {-h, -55}}).asSensor());
    def.fixedRotation = true;
    def.bullet = true;
    world_->addBody(*s, def);
    if (auto* body = world_->body(*s)) {
      body->setFixedRotation(true);
      body->setBullet(true);
      body->setType(type);
    }
  }
}

void LevelScene::buildPlayer(const engine::SpriteList& list) {
  using engine::physics::ElementDef;
  // The player is the list's first sprite. Without one nothing is built, and the movement state
  // below is not reset either.
  auto s = list.at(1);
  if (!s) return;
  s->fields().set("myName", std::string(kCrate));
  s->setName(kCrate);
  s->setSize(31, 90);
  engine::physics::BodyDef def;
  def.type = BodyType::dynamicBody;
  def.elements.push_back(ElementDef::ownBox(*s).withMaterial(1, config_->playerFriction, 0));
  // The box ends at 45, half of 90, so this sensor reaches from 5 inside to 5 beyond it. At 28
  // wide against the box's 31 it stops 1.5 short of each side, which keeps it off a wall the box
  // merely leans on.
  def.elements.push_back(ElementDef::polygon({{14, 40}, {14, 50}, {-14, 50}, {-14, 40}}).asSensor());
  def.fixedRotation = true;
  def.bullet = config_->playerBullet;
  world_->addBody(*s, def);
  s->setPosition(config_->startX, config_->startY);
  // Scaled after addBody, so the body is defined from the 31 by 90 sprite whatever playerScale is.
  s->setScale(config_->playerScale, config_->playerScale);
  s->runAnimation(config_->playerAnimations.fall);
  // Read back from the sprite, so posed_ holds the name the sprite reports and not the configured
  // one.
  posed_ = s->animationName();
  // The player starts in the fall pose with no ground under it, so the jump state and the
  // remembered ground begin empty.
  crate.move = 0;
  crate.canJump = 0;
  footGround_.clear();
}

void LevelScene::wirePlayer() {
  auto p = player().lock();
  if (!p) return;
  auto& bus = engine().bus();
  // The player's listeners go through the bus under the list's name, so a return transit
  // can take them off by that name; one registration per name means one run per event.
  bus.add("preContact", kCrate, [this](const engine::BusEvent& e) {
    // The cast must name exactly the pointer type dispatched below: preContact carries a mutable
    // event, charCollide a const one. A mismatch makes std::any_cast throw.
    auto* ev = std::any_cast<engine::physics::PreContactEvent*>(e.payload);
    // The player is looked up at the time of the event, and events whose `self` is another body
    // are ignored.
    if (ev && ev->self.sameAs(player().lock().get())) passThroughRule(*ev);
  });
  bus.add("charCollide", kCrate, [this](const engine::BusEvent& e) {
    auto* ev = std::any_cast<const ContactEvent*>(e.payload);
    if (!ev || !ev->self.sameAs(player().lock().get())) return;
    // The contact is counted before the level's rules run, so those rules act on a foot count that
    // already includes it.
    footContactCounter(*ev);
    levelContactHandler(*ev);
  });
  auto& eng = engine();
  world_->setSensorSwitchListener([this](engine::physics::Body&) { groundSwitched(); });
  // The body's listeners only pass events on to the bus. Taking the bus entries off is therefore
  // enough to stop the player's reactions. The event is sent by address, so a handler must not
  // keep the pointer.
  world_->setPreContactListener(*p, [&eng](engine::physics::PreContactEvent& ev) {
    eng.bus().dispatch("preContact", &ev);
  });
  world_->setContactListener(*p, engine::physics::ListenerKind::function, [&eng](const ContactEvent& ev) {
    eng.bus().dispatch("charCollide", &ev);
  });
}

void LevelScene::wireHud() {
  const auto& at = buttonList.at;
  auto& st = state_;
  st.heart1 = buttonList[at.heart1];
  st.heart2 = buttonList[at.heart2];
  st.leftBtn = buttonList[at.left];
  st.leftBtn2 = buttonList[at.leftPressed];
  st.rightBtn = buttonList[at.right];
  st.rightBtn2 = buttonList[at.rightPressed];
  st.pause2sBtn = buttonList[at.pause];
  st.pause2sBtn2 = buttonList[at.pausePressed];
  st.jumpBtn = buttonList[at.jump];
  st.jumpBtn2 = buttonList[at.jumpPressed];
  // A button the level lacks is simply left without a listener.
  auto attach = [](const Handle<DocumentSprite>& h, std::function<bool(const engine::TouchEvent&)> fn) {
    if (auto s = h.lock()) s->addTouchListener(std::move(fn));
  };
  attach(st.leftBtn, [this](const engine::TouchEvent& ev) { return leftTouch(ev); });
  attach(st.rightBtn, [this](const engine::TouchEvent& ev) { return rightTouch(ev); });
  attach(st.pause2sBtn, [this](const engine::TouchEvent&) {
    // While the handler counts as detached the touch still returns true, but no menu opens.
    if (!pauseHandlerAttached_) return true;
    pauseTreatment(PauseKind::menu);
    return true;
  });
  attach(st.resumeBtn, [this](const engine::TouchEvent&) {
    resumeLevel();
    return true;
  });
  attach(st.restartBtn, [this](const engine::TouchEvent&) {
    restartLevel();
    return true;
  });
  attach(st.quitBtn, [this](const engine::TouchEvent&) {
    quitLevelToMap();
    return true;
  });
  attach(st.jumpBtn, [this](const engine::TouchEvent& ev) { return jumpTouch(ev); });
  for (const auto* h : {&st.leftBtn2, &st.rightBtn2, &st.jumpBtn2, &st.pause2sBtn2}) setVisible(*h, false);
  for (const auto* h : {&st.pause2sBtn, &st.pause2sBtn2})
    if (auto s = h->lock()) s->setScale(config_->pauseButtonScale, config_->pauseButtonScale);
  // Comes last because it positions the sprites through the handles stored above.
  layOutHud();
}

void LevelScene::layOutHud() {
  auto& st = state_;
  auto& stage = engine().stage();
  const PixelSize px{stage.pixelWidth(), stage.pixelHeight()};
  const HudRow* row = nullptr;
  // The first row that fits wins, so a catch-all shape belongs at the end of the config's list.
  for (const auto& r : config_->hud)
    if (shapeHolds(r.shape, px)) {
      row = &r;
      break;
    }
  // Done before the early return, so the result images are placed even when no row fits.
  placeResults(state_.phase == LevelPhase::phaseCleared);
  if (!row) return;
  const double W = stage.contentWidth(), H = stage.contentHeight();
  // Thumbs find the controls as far from the screen's edges as on a 16:9 phone: the left
  // ones keep to the left edge, the right ones (and the menu's column) to the right edge.
  const double reach = engine().stage().sideReach();
  constexpr double left = -1, right = 1;
  auto put = [&](const HudPoint& p, double side, std::initializer_list<const Handle<DocumentSprite>*> sprites) {
    for (const auto* h : sprites)
      if (auto s = h->lock()) s->setPosition(p.fx * W + p.dx + side * reach, p.fy * H + p.dy);
  };
  put(row->pause, right, {&st.pause2sBtn, &st.pause2sBtn2});
  put(row->heart1, left, {&st.heart1});
  put(row->heart2, left, {&st.heart2});
  put(row->jump, right, {&st.jumpBtn, &st.jumpBtn2});
  put(row->left, left, {&st.leftBtn, &st.leftBtn2});
  put(row->right, left, {&st.rightBtn, &st.rightBtn2});
  put(row->resume, right, {&st.resumeBtn});
  put(row->restart, right, {&st.restartBtn});
  put(row->quit, right, {&st.quitBtn});
  // Off the rounded corners, the notch and the gesture strip; a pressed image moves with its
  // button and the two arrows together, so the pad keeps its spacing.
  const engine::Stage::Area area = stage.controlArea();
  auto at = [](const auto& h) -> engine::DisplayObject* { return h.lock().get(); };
  engine::keepInside({at(st.pause2sBtn), at(st.pause2sBtn2)}, area);
  engine::keepInside({at(st.jumpBtn), at(st.jumpBtn2)}, area);
  engine::keepInside({at(st.leftBtn), at(st.leftBtn2), at(st.rightBtn), at(st.rightBtn2)}, area);
  engine::keepInside({at(st.heart1), at(st.heart2)}, area);
  engine::keepInside({at(st.resumeBtn), at(st.restartBtn), at(st.quitBtn)}, area);
}

// Remembers which layout is up, since relayout needs to know it after a teardown.
void LevelScene::placeResults(bool cleared) {
  resultsCleared_ = cleared;
  const auto& at = buttonList.at;
  placeByTheMenu(at.clearBanner, cleared ? config_->clearBannerClear : config_->clearBannerAt);
  for (int i = 0; i < 3; ++i) {
    const LevelConfig::Place coin = cleared ? config_->coinSlotsClear[i] : config_->coinSlotsAt[i];
    // Slot and mark get the same place, so each mark lies on its slot.
    placeByTheMenu(at.coinSlots[i], coin);
    placeByTheMenu(at.coinMarks[i], coin);
  }
  placeByTheMenu(at.failedBanner, config_->failedBannerAt);
  auto obj = [&](std::size_t p) -> engine::DisplayObject* { return buttonList.list[p].weak().lock().get(); };
  // The banner and the six coin images go in as one group, so a shift keeps their spacing. The
  // failed banner belongs to another result and is fitted alone.
  std::vector<engine::DisplayObject*> clear{obj(at.clearBanner)};
  for (int i = 0; i < 3; ++i) clear.insert(clear.end(), {obj(at.coinSlots[i]), obj(at.coinMarks[i])});
  const engine::Stage::Area area = engine().stage().controlArea();
  engine::keepInside(clear, area);
  engine::keepInside({obj(at.failedBanner)}, area);
}

void LevelScene::placeScreenImages() {
  auto& stage = engine().stage();
  const double w = stage.contentWidth(), h = stage.contentHeight();
  if (auto img = backdrop.lock()) {
    const auto& b = config_->backdrop;
    // Set again on every call, so a relayout starts from the new content size and not from the
    // previous fit.
    img->setSize(w, h);
    engine::coverShownArea(*img, stage, b.x, b.y, b.xScale);
  }
  if (auto img = pauseOverlay.lock()) {
    const PixelSize px{stage.pixelWidth(), stage.pixelHeight()};
    // Used when no configured row fits the screen.
    ScreenImageRow row{ScreenShape::ratioOther, -70, 0, 1.4};
    for (const auto& r : config_->pauseLayout)
      if (shapeHolds(r.shape, px)) {
        row = r;
        break;
      }
    img->setSize(w, h);
    engine::coverShownArea(*img, stage, row.x, row.y, row.xScale);
  }
}

void LevelScene::relayout() {
  // The backdrop and the pause overlay do not depend on the document, so they are placed even
  // before there is one.
  placeScreenImages();
  if (!document_) return;
  // Torn down, what the player still sees until the fade (the level and its result banner)
  // follows the new shape as well; the HUD and the features are gone.
  if (!tornDown_) layOutHud();
  // After a teardown layOutHud is skipped, so resultsCleared_ still holds the last layout. It
  // keeps the cleared picture in place even if the phase has moved on.
  placeResults(state_.phase == LevelPhase::phaseCleared || resultsCleared_);
  auto& stage = engine().stage();
  if (camera_) camera_->relayout({stage.pixelWidth(), stage.pixelHeight()}, stage.contentWidth(), stage.contentHeight());
  if (tornDown_) return;
  // Features come last and find the HUD and the camera already in their new places.
  for (auto& [name, f] : features_) f->relayout(*this);
}

void LevelScene::putAway() {
  // As the pause button would: only where the player could tap it.
  auto pause = state_.pause2sBtn.lock();
  if (!pause || !pause->visibleInTree() || !pauseHandlerAttached_ || state_.menuUp || tornDown_) return;
  pauseTreatment(PauseKind::menu);
}

}  // namespace game
