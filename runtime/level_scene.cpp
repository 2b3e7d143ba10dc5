#include "runtime/level_scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/engine.h"

namespace game {

using engine::DocumentSprite;
using engine::Handle;
using engine::physics::BodyType;
using engine::physics::ContactEvent;
using engine::physics::ContactPhase;

namespace {

constexpr const char* kCrateMain = "crateMain";
constexpr const char* kCrate = "crate";

template <class F>
void each(const engine::SpriteList& list, F&& f) {
  for (std::size_t i = 1; i <= list.size(); ++i)
    if (auto s = list.at(i)) f(*s, i);
}

void setVisible(const Handle<DocumentSprite>& h, bool on) {
  if (auto s = h.lock()) s->setVisible(on);
}
void holdAnim(const Handle<DocumentSprite>& h) {
  if (auto s = h.lock()) s->holdAnimation();
}
void continueAnim(const Handle<DocumentSprite>& h) {
  if (auto s = h.lock()) s->continueAnimation();
}
void holdPathOf(const Handle<DocumentSprite>& h) {
  if (auto s = h.lock()) s->holdPath();
}
void runPathOf(const Handle<DocumentSprite>& h) {
  if (auto s = h.lock()) s->runPath();
}
void removeSprite(const Handle<DocumentSprite>& h) {
  if (auto s = h.lock()) s->removeSelf();
}

}  // namespace

std::string roleOf(const engine::DisplayObject& obj) { return obj.fields().str("myName"); }

std::string_view phaseName(LevelPhase phase) {
  switch (phase) {
    case LevelPhase::phaseLoading: return "phaseLoading";
    case LevelPhase::phasePlaying: return "phasePlaying";
    case LevelPhase::phaseHurt: return "phaseHurt";
    case LevelPhase::phasePaused: return "phasePaused";
    case LevelPhase::phaseDefeated: return "phaseDefeated";
    case LevelPhase::phaseFailed: return "phaseFailed";
    case LevelPhase::phaseCleared: return "phaseCleared";
    case LevelPhase::phaseLeaving: return "phaseLeaving";
  }
  return "";
}

std::string sequenceFlagName(int enemy) {
  return enemy == 1 ? "enemyactivetime" : "enemyactivetime" + std::to_string(enemy);
}

LevelScene::LevelScene(engine::Engine& engine, std::shared_ptr<const LevelConfig> config)
    : Scene(engine), config_(std::move(config)), boxes_(engine.store()) {
  state_.enemyactivetime.assign(config_->enemies.size() + 1, false);
  state_.clife = config_->lives;
  for (const auto& e : config_->enemies)
    for (const auto* n : {&e.mainHandle, &e.showHandle, &e.endHandle})
      if (!n->empty()) handleNamed(*n);
  handleNamed("testendpause");
  handleNamed("timer1s4");
}

LevelScene::~LevelScene() {
  removeBusListeners();
  camera_.reset();
  removeScreenImages();
  if (document_) document_->remove();
}

engine::TimerHandle& LevelScene::handleNamed(const std::string& name) {
  auto& h = state_.handles[name];
  h.bind(engine().timers());
  return h;
}

engine::TimerId LevelScene::after(double ms, std::function<void()> fn) { return timers().after(ms, std::move(fn)); }

engine::TimerId LevelScene::afterUnder(const std::string& handle, double ms, std::function<void()> fn) {
  const engine::TimerId id = after(ms, std::move(fn));
  handleNamed(handle).add(id);
  return id;
}

void LevelScene::setPhase(LevelPhase p) { state_.phase = p; }

// --- scene steps -------------------------------------------------------------------------------

void LevelScene::prepare() {
  auto& eng = engine();
  auto seed = [this](const std::string& key, bool value) {
    boxes_.openUnseeded({key});
    boxes_.box(key).seedValue(key, value);
  };
  for (const auto& c : config_->collect)
    if (c.kind == CollectSpec::Kind::coin && !c.saveKey.empty()) seed(c.saveKey, false);
  after(1000, [this] { engine().setActivityIndicator(false); });
  if (!config_->revealKey.empty()) seed(config_->revealKey, false);
  if (!config_->guardKey.empty()) seed(config_->guardKey, true);

  auto& stage = eng.stage();
  const double w = stage.contentWidth(), h = stage.contentHeight();
  const PixelSize px{stage.pixelWidth(), stage.pixelHeight()};
  if (!config_->backdrop.file.empty()) {
    auto img = stage.make<engine::Image>(config_->backdrop.file, w, h);
    img->setAnchor(0, 0);
    img->setPosition(config_->backdrop.x, config_->backdrop.y);
    img->setXScale(config_->backdrop.xScale);
    img->toBack();
    backdrop = img;
  }
  if (!config_->pauseImage.empty()) {
    ScreenImageRow row{ScreenShape::ratioOther, -70, 0, 1.4};
    for (const auto& r : config_->pauseLayout)
      if (shapeHolds(r.shape, px)) {
        row = r;
        break;
      }
    auto img = stage.make<engine::Image>(config_->pauseImage, w, h);
    img->setAnchor(0, 0);
    img->setPosition(row.x, row.y);
    img->setXScale(row.xScale);
    img->setVisible(false);
    pauseOverlay = img;
  }

  world_ = std::make_unique<engine::physics::World>(eng);
  world_->setGravity(0, 9.8);
  world_->start();
  world_->pause();
  eng.setMultitouch(true);

  for (const auto& s : config_->sounds) {
    sounds_[s.file] = eng.audio().load(s.file);
    if (s.volume) eng.audio().setVolume(s.channel, *s.volume);
  }
  state_.alive = true;
  state_.playEnabled = true;
  setPhase(LevelPhase::phaseLoading);
}

void LevelScene::build(engine::Group& view) {
  sceneView_ = &view;
  document_ = engine().documents().load(config_->document, world_.get());
  document_->removeBackground();
  // A document that lacks what the level declares says so once; the level plays on
  // without the missing parts, since every position it touches is checked first.
  missing_ = config_->requirements.check(*document_);
  if (!missing_.empty()) engine::logLine("level " + config_->scene + ": " + missing_);

  for (const auto& s : config_->sounds)
    if (s.music) {
      engine().audio().play(s.channel, sounds_[s.file], engine::Loops::endless());
      engine().audio().resume(s.channel);
    }

  runRoster();

  state_.enemycoll = false;
  state_.charinjump = state_.crateslide = state_.cvisible = false;
  state_.clife = config_->lives;
  std::fill(state_.enemyactivetime.begin(), state_.enemyactivetime.end(), false);
  state_.hdefeat = false;
  if (!config_->keyGate.empty()) buildKeyGate(*this, config_->keyGate);

  wirePlayer();
  wireHud();
  if (config_->hooks.afterBuild) config_->hooks.afterBuild(*this);

  auto& stage = engine().stage();
  LevelCamera::Inputs in;
  in.player = [this] { return Handle<engine::DisplayObject>(player()); };
  in.playEnabled = [this] { return state_.playEnabled; };
  in.view = sceneView_;
  in.parallax = parallax;
  camera_ = std::make_unique<LevelCamera>(engine().bus(), config_->camera, PixelSize{stage.pixelWidth(), stage.pixelHeight()},
                                          std::move(in));
  camera_->registerOnFrame();
}

void LevelScene::start() {
  world_->start();
  engine().setActivityIndicator(false);
  if (!config_->loadScene.empty()) engine().scenes().removeScene(config_->loadScene);
  if (state_.phase == LevelPhase::phaseLoading) setPhase(LevelPhase::phasePlaying);
}

void LevelScene::stop() {
  if (document_) document_->remove();
  parallax.reset();
  if (world_) world_->stop();
  state_.playEnabled = false;
  engine().setActivityIndicator(true);
  timers().cancelAll();
  removeBusListeners();
  if (camera_) camera_->unregister();
  removeScreenImages();
  if (sceneView_) {
    auto children = sceneView_->children();
    for (auto& c : children) c->removeSelf();
  }
}

void LevelScene::release() { engine().requestCollect(); }

void LevelScene::removeScreenImages() {
  if (auto b = backdrop.lock()) b->removeSelf();
  if (auto p = pauseOverlay.lock()) p->removeSelf();
}

void LevelScene::removeBusListeners() {
  auto& bus = engine().bus();
  bus.remove("frame", kCrateMain);
  bus.remove("preContact", kCrate);
  bus.remove("charCollide", kCrate);
}

// --- the build --------------------------------------------------------------------------------

void LevelScene::runRoster() {
  for (const auto& step : config_->roster) {
    using K = RosterStep::Kind;
    if (step.kind == K::parallax) {
      parallax = document_->parallaxByName(config_->camera.parallaxLayer);
      continue;
    }
    if (step.kind == K::countedHigh) {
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
      case KeptList::none: break;
    }
    if (step.kind != K::buttons && step.intoView)
      each(list, [&](DocumentSprite& s, std::size_t) { sceneView_->insert(s.shared_from_this()); });
    switch (step.kind) {
      case K::buttons:
        buttonList.list = list;
        buttonList.at = config_->buttons;
        buildButtonsFirstPart();
        break;
      case K::collect: collectList = list; buildCollect(list); break;
      case K::balls: aballList = list; buildBalls(list); break;
      case K::enemies: enemyList = list; buildEnemies(list); break;
      case K::player: crate.list = list; buildPlayer(list); break;
      default: break;
    }
    for (const auto& role : step.roles) role(*this, list);
  }
}

void LevelScene::buildButtonsFirstPart() {
  const auto& at = buttonList.at;
  for (auto p : at.spares) setVisible(buttonList[p], false);
  if (config_->heart2Hidden) setVisible(buttonList[at.heart2], false);
  auto place = [&](std::size_t p, LevelConfig::Place pl) {
    if (auto s = buttonList.list.at(p)) s->setPosition(pl.x, pl.y);
  };
  place(at.clearBanner, config_->clearBannerAt);
  for (int i = 0; i < 3; ++i) {
    place(at.coinSlots[i], config_->coinSlotsAt[i]);
    place(at.coinMarks[i], config_->coinSlotsAt[i]);
  }
  place(at.failedBanner, config_->failedBannerAt);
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
}

void LevelScene::buildCollect(const engine::SpriteList& list) {
  for (const auto& c : config_->collect) {
    auto s = list.at(c.position);
    if (!s) continue;
    s->fields().set("myName", c.myName);
    bool taken = c.kind == CollectSpec::Kind::coin && !c.saveKey.empty() && boxes_.is(c.saveKey, true);
    s->setVisible(!taken);
    s->fields().set("active", !taken);
  }
}

void LevelScene::buildBalls(const engine::SpriteList& list) {
  for (std::size_t k = 1; k <= config_->balls.size(); ++k) {
    auto s = list.at(k);
    if (!s) continue;
    const auto& b = config_->balls[k - 1];
    s->fields().set("myName", b.myName);
    s->setVisible(false);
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
    s->setSize(31, 100);
    engine::physics::BodyDef def;
    def.type = BodyType::staticBody;
    def.elements.push_back(ElementDef::ownBox(*s).withMaterial(1, 1, 0.5));
    def.elements.push_back(ElementDef::polygon({{17, -55}, {17, -40}, {-17, -40}, {-17, -55}}).asSensor());
    def.fixedRotation = true;
    def.bullet = true;
    world_->addBody(*s, def);
    if (auto* body = world_->body(*s)) {
      body->setFixedRotation(true);
      body->setBullet(true);
      body->setType(BodyType::staticBody);
    }
  }
}

void LevelScene::buildPlayer(const engine::SpriteList& list) {
  using engine::physics::ElementDef;
  auto s = list.at(1);
  if (!s) return;
  s->fields().set("myName", std::string(kCrate));
  s->setName(kCrate);
  s->setSize(31, 90);
  engine::physics::BodyDef def;
  def.type = BodyType::dynamicBody;
  def.elements.push_back(ElementDef::ownBox(*s).withMaterial(1, 0.2, 0));
  def.elements.push_back(ElementDef::polygon({{14, 40}, {14, 50}, {-14, 50}, {-14, 40}}).asSensor());
  def.fixedRotation = true;
  world_->addBody(*s, def);
  s->setPosition(config_->startX, config_->startY);
  s->setScale(config_->playerScale, config_->playerScale);
  s->runAnimation("hfall");
  crate.move = 0;
  crate.canJump = 0;
}

void LevelScene::wirePlayer() {
  auto p = player().lock();
  if (!p) return;
  auto& bus = engine().bus();
  // The player's listeners go through the bus under the list's name, so a return transit
  // can take them off by that name; one registration per name means one run per event.
  bus.add("preContact", kCrate, [this](const engine::BusEvent& e) {
    auto* ev = std::any_cast<engine::physics::PreContactEvent*>(e.payload);
    if (ev && ev->self.sameAs(player().lock().get())) passThroughRule(*ev);
  });
  bus.add("charCollide", kCrate, [this](const engine::BusEvent& e) {
    auto* ev = std::any_cast<const ContactEvent*>(e.payload);
    if (!ev || !ev->self.sameAs(player().lock().get())) return;
    footContactCounter(*ev);
    levelContactHandler(*ev);
  });
  auto& eng = engine();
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
  auto attach = [](const Handle<DocumentSprite>& h, std::function<bool(const engine::TouchEvent&)> fn) {
    if (auto s = h.lock()) s->addTouchListener(std::move(fn));
  };
  attach(st.leftBtn, [this](const engine::TouchEvent& ev) { return leftTouch(ev); });
  attach(st.rightBtn, [this](const engine::TouchEvent& ev) { return rightTouch(ev); });
  attach(st.pause2sBtn, [this](const engine::TouchEvent&) {
    pauseTreatment(false);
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

  auto& stage = engine().stage();
  const PixelSize px{stage.pixelWidth(), stage.pixelHeight()};
  const HudRow* row = nullptr;
  for (const auto& r : config_->hud)
    if (shapeHolds(r.shape, px)) {
      row = &r;
      break;
    }
  if (!row) return;
  const double W = stage.contentWidth(), H = stage.contentHeight();
  auto put = [&](const HudPoint& p, std::initializer_list<const Handle<DocumentSprite>*> sprites) {
    for (const auto* h : sprites)
      if (auto s = h->lock()) s->setPosition(p.fx * W + p.dx, p.fy * H + p.dy);
  };
  put(row->pause, {&st.pause2sBtn, &st.pause2sBtn2});
  put(row->heart1, {&st.heart1});
  put(row->heart2, {&st.heart2});
  put(row->jump, {&st.jumpBtn, &st.jumpBtn2});
  put(row->left, {&st.leftBtn, &st.leftBtn2});
  put(row->right, {&st.rightBtn, &st.rightBtn2});
  put(row->resume, {&st.resumeBtn});
  put(row->restart, {&st.restartBtn});
  put(row->quit, {&st.quitBtn});
}

// --- helpers ------------------------------------------------------------------------------------

void LevelScene::playSound(const std::string& file) {
  for (const auto& s : config_->sounds)
    if (s.file == file) {
      auto it = sounds_.find(file);
      if (it != sounds_.end()) engine().audio().play(s.channel, it->second);
      return;
    }
}

void LevelScene::playerAnimation(const std::string& name) {
  auto p = player().lock();
  if (!p) return;
  p->runAnimation(name);
  if (state_.menuUp) p->holdAnimation();
}

void LevelScene::face(int direction) {
  if (auto p = player().lock()) p->setXScale(direction < 0 ? -config_->playerScale : config_->playerScale);
}

void LevelScene::showControls() {
  if (state_.menuUp) {
    state_.controlsDueAtResume = true;
    return;
  }
  if (!state_.alive || state_.hdefeat) return;
  setVisible(state_.leftBtn, true);
  setVisible(state_.rightBtn, true);
  setVisible(state_.jumpBtn, true);
}

void LevelScene::hideControls() {
  setVisible(state_.leftBtn, false);
  setVisible(state_.rightBtn, false);
  setVisible(state_.jumpBtn, false);
}

void LevelScene::showDirections() {
  if (state_.menuUp || !state_.alive || state_.hdefeat) return;
  setVisible(state_.leftBtn, true);
  setVisible(state_.rightBtn, true);
}

void LevelScene::hideDirections() {
  setVisible(state_.leftBtn, false);
  setVisible(state_.rightBtn, false);
}

void LevelScene::stopWalking() {
  crate.move = 0;
  engine().bus().remove("frame", kCrateMain);
}

void LevelScene::setSensor(const Handle<DocumentSprite>& h, bool on) {
  auto s = h.lock();
  if (!s) return;
  if (auto* b = engine::physics::bodyOf(*s)) b->setSensor(on);
}

bool LevelScene::enemyIsWalking(int k) const {
  auto e = enemy(k).lock();
  return e && e->fields().flag("active") && !state_.sequenceFlag(k);
}

bool LevelScene::isGround(const std::string& myName) const {
  const auto& g = config_->groundNames;
  return std::find(g.begin(), g.end(), myName) != g.end();
}

// --- the player's listeners --------------------------------------------------------------------

void LevelScene::passThroughRule(engine::physics::PreContactEvent& ev) {
  auto other = ev.other.lock();
  auto self = ev.self.lock();
  if (!other || !self || other->fields().str("collType") != "passthru") return;
  const double a = self->y() + 20;
  const double b = other->y() - 32;
  if (b + 8 < a) ev.disable();
}

void LevelScene::footContactCounter(const ContactEvent& ev) {
  if (ev.selfElement != 2 || !isGround(ev.otherFields().str("myName"))) return;
  crate.canJump += ev.phase == ContactPhase::began ? 1 : -1;
}

void LevelScene::levelContactHandler(const ContactEvent& ev) {
  for (const auto& rule : config_->rules)
    if (rule.run) rule.run(*this, ev);
}

bool LevelScene::jumpTouch(const engine::TouchEvent& ev) {
  auto p = player().lock();
  if (ev.phase == engine::TouchPhase::began && crate.canJump > 0 && p) {
    state_.charinjump = true;
    after(550, [this] {
      state_.charinjump = false;
      if (state_.alive && !state_.hdefeat) playerAnimation("hfall");
    });
    if (auto* b = engine::physics::bodyOf(*p)) {
      b->setLinearVelocity(b->linearVelocity().x, 0);
      b->applyLinearImpulse(0, config_->jumpImpulse);
    }
    setVisible(state_.jumpBtn2, true);
    playSound("jump.wav");
  }
  // The slide's extra push comes once per slide, not with every touch event.
  if (state_.crateslide && !state_.slideJumpUsed && p) {
    state_.slideJumpUsed = true;
    if (auto* b = engine::physics::bodyOf(*p)) b->applyLinearImpulse(0, config_->jumpImpulse);
  }
  if (ev.phase == engine::TouchPhase::ended || ev.phase == engine::TouchPhase::cancelled) setVisible(state_.jumpBtn2, false);
  return true;
}

namespace {
bool isRelease(engine::TouchPhase p) { return p == engine::TouchPhase::ended || p == engine::TouchPhase::cancelled; }
}  // namespace

bool LevelScene::leftTouch(const engine::TouchEvent& ev) {
  auto btn = state_.leftBtn.lock();
  if (ev.phase == engine::TouchPhase::began && state_.playEnabled) {
    engine().input().setFocus(btn.get(), ev.id);
    crate.move = -1;
    setVisible(state_.leftBtn2, true);
    if (crate.canJump == 1) {
      playerAnimation("hrun");
      face(-1);
    } else if (crate.canJump == 0) {
      face(-1);
    }
    engine().bus().add("frame", kCrateMain, [this](const engine::BusEvent&) {
      if (auto pl = player().lock()) pl->setX(pl->x() + crate.move * config_->runSpeed);
    });
  } else if (isRelease(ev.phase)) {
    // A cancelled touch stops the player as an ended one does, whatever playEnabled says.
    engine().input().setFocus(nullptr, ev.id);
    setVisible(state_.leftBtn2, false);
    const bool lives = state_.clife == 1 || state_.clife == 2;
    if (crate.canJump == 0 && !state_.charinjump && lives) {
      playerAnimation("hfall");
      face(-1);
    } else if (crate.canJump == 1 && lives && !state_.enemycoll) {
      playerAnimation("hahmoidle");
      face(-1);
    }
    stopWalking();
  }
  return true;
}

bool LevelScene::rightTouch(const engine::TouchEvent& ev) {
  auto btn = state_.rightBtn.lock();
  if (ev.phase == engine::TouchPhase::began && state_.playEnabled) {
    engine().input().setFocus(btn.get(), ev.id);
    crate.move = 1;
    setVisible(state_.rightBtn2, true);
    if (crate.canJump == 1) {
      playerAnimation("hrun");
      face(1);
    } else if (crate.canJump == 0) {
      face(1);
    }
    engine().bus().add("frame", kCrateMain, [this](const engine::BusEvent&) {
      if (auto pl = player().lock()) pl->setX(pl->x() + crate.move * config_->runSpeed);
    });
  } else if (isRelease(ev.phase)) {
    engine().input().setFocus(nullptr, ev.id);
    setVisible(state_.rightBtn2, false);
    const bool lives = state_.clife == 1 || state_.clife == 2;
    if (crate.canJump == 0 && !state_.charinjump && lives)
      playerAnimation("hfall");
    else if (crate.canJump == 1 && lives && !state_.enemycoll)
      playerAnimation("hahmoidle");
    face(1);
    stopWalking();
  }
  return true;
}

// --- hazards ---------------------------------------------------------------------------------------

void LevelScene::hurt(int k, bool byBall) {
  auto& st = state_;
  if (!byBall) {
    st.enemycoll = true;
    setSensor(enemy(k), true);
  }
  hideControls();
  playSound("charcollision.wav");
  playerAnimation("hcoll");
  crate.move = 0;
  st.cvisible = true;
  st.clife = 1;
  setVisible(st.heart2, false);
  if (st.phase == LevelPhase::phasePlaying) setPhase(LevelPhase::phaseHurt);
  after(450, [this, k, byBall] {
    state_.enemycoll = false;
    if (!byBall && config_->hurtEnemyTurnsKinematic)
      if (auto e = enemy(k).lock())
        if (auto* b = engine::physics::bodyOf(*e)) b->setType(BodyType::kinematicBody);
    if (state_.alive && !state_.hdefeat) showControls();
  });
  after(2250, [this, k] {
    state_.cvisible = false;
    if (enemyIsWalking(k)) setSensor(enemy(k), false);
    if (state_.phase == LevelPhase::phaseHurt) setPhase(LevelPhase::phasePlaying);
    if (state_.phase == LevelPhase::phasePaused && state_.phaseBeforePause == LevelPhase::phaseHurt)
      state_.phaseBeforePause = LevelPhase::phasePlaying;
  });
}

void LevelScene::playerDefeat(int k) {
  auto& st = state_;
  if (auto e = enemy(k).lock()) e->fields().set("active", false);
  setSensor(enemy(k), true);
  hideControls();
  st.alive = false;
  playSound("defeat1.wav");
  holdPathOf(enemy(k));
  setVisible(st.heart1, false);
  if (st.phase != LevelPhase::phaseCleared) setPhase(LevelPhase::phaseDefeated);
  scheduleFailedScreen();
  after(50, [this] {
    crate.move = 0;
    state_.clife = 0;
    hideControls();
    playerAnimation("hdefeat");
    state_.hdefeat = true;
  });
}

void LevelScene::stomp(int k) {
  playSound("collision1.wav");
  if (static_cast<std::size_t>(k) < state_.enemyactivetime.size()) state_.enemyactivetime[k] = true;
  auto e = enemy(k).lock();
  const int lives = e ? static_cast<int>(e->fields().num("lives")) : 0;
  if (lives == 1)
    attackSequence(k);
  else
    defeatSequence(k);
}

void LevelScene::attackSequence(int k) {
  const auto& spec = config_->enemies[static_cast<std::size_t>(k - 1)];
  const int b = static_cast<int>(spec.ball);
  if (auto e = enemy(k).lock()) e->fields().set("active", false);
  holdPathOf(enemy(k));
  holdPathOf(ball(b));
  // The first step sits under the main handle too, so that a pause holds it.
  afterUnder(spec.mainHandle, 50, [this, k] {
    setSensor(enemy(k), true);
    if (auto e = enemy(k).lock()) e->runAnimation("enemy1attack1");
  });
  const std::string show = spec.showHandle.empty() ? spec.mainHandle : spec.showHandle;
  const std::string end = spec.endHandle.empty() ? show : spec.endHandle;
  afterUnder(show, 1250, [this, b] {
    if (b >= 1 && static_cast<std::size_t>(b) <= config_->balls.size())
      if (auto s = ball(b).lock()) {
        s->setVisible(true);
        s->setY(config_->balls[static_cast<std::size_t>(b - 1)].showY);
      }
    state_.isActive = true;
    playSound("field.wav");
  });
  afterUnder(end, 4200, [this, b] {
    setVisible(ball(b), false);
    state_.isActive = false;
    removeSprite(ball(b));
  });
  afterUnder(spec.mainHandle, 5100, [this, k] {
    if (auto e = enemy(k).lock()) {
      e->runAnimation("enemy1run");
      e->fields().set("lives", 0.0);
      e->fields().set("active", true);
    }
    setSensor(enemy(k), false);
    runPathOf(enemy(k));
    state_.enemyactivetime[static_cast<std::size_t>(k)] = false;
  });
}

void LevelScene::defeatSequence(int k) {
  const auto& spec = config_->enemies[static_cast<std::size_t>(k - 1)];
  holdPathOf(enemy(k));
  if (auto e = enemy(k).lock()) e->fields().set("active", false);
  afterUnder(spec.mainHandle, 50, [this, k] {
    setSensor(enemy(k), true);
    if (auto e = enemy(k).lock()) e->runAnimation("enemy1defeat");
    playSound("enemydestroyed.wav");
  });
  afterUnder(spec.mainHandle, 2250, [this, k] {
    setVisible(enemy(k), false);
    removeSprite(enemy(k));
    state_.enemyactivetime[static_cast<std::size_t>(k)] = false;
  });
}

void LevelScene::enemyFreeze() {
  for (int k = 1; k <= enemyCount(); ++k) {
    const auto& spec = config_->enemies[static_cast<std::size_t>(k - 1)];
    if (state_.sequenceFlag(k))
      for (const auto* n : {&spec.mainHandle, &spec.showHandle, &spec.endHandle})
        if (!n->empty()) handleNamed(*n).pause();
    holdPathOf(enemy(k));
    holdAnim(enemy(k));
    if (spec.ball) {
      holdPathOf(ball(static_cast<int>(spec.ball)));
      holdAnim(ball(static_cast<int>(spec.ball)));
    }
  }
}

// --- fail and clear ------------------------------------------------------------------------------------

void LevelScene::scheduleFailedScreen() {
  if (state_.failedScreenDue) return;
  state_.failedScreenDue = true;
  afterUnder("testendpause", 1800, [this] { failedScreen(); });
}

void LevelScene::failCheck() {
  enemyFreeze();
  for (const auto* h : {&state_.resumeBtn, &state_.pause2sBtn, &state_.leftBtn2, &state_.rightBtn2, &state_.jumpBtn2})
    setVisible(*h, false);
  hideControls();
  scheduleFailedScreen();
}

void LevelScene::failedScreen() {
  pauseTreatment(true);
  setVisible(buttonList[buttonList.at.failedBanner], true);
  if (state_.phase != LevelPhase::phaseCleared && state_.phase != LevelPhase::phaseLeaving) setPhase(LevelPhase::phaseFailed);
}

void LevelScene::fallOut() {
  auto& st = state_;
  st.alive = false;
  st.slidecoll = st.crateslide = false;
  st.playEnabled = false;
  setVisible(st.heart1, false);
  setVisible(st.heart2, false);
  st.hdefeat = true;
  playSound("defeat1.wav");
  hideControls();
  if (st.phase != LevelPhase::phaseCleared) setPhase(LevelPhase::phaseDefeated);
  scheduleFailedScreen();
}

void LevelScene::clearFlow() {
  auto& st = state_;
  st.slidecoll = st.crateslide = st.playEnabled = false;
  setVisible(st.heart1, false);
  setVisible(st.heart2, false);
  if (auto o = pauseOverlay.lock()) o->setVisible(true);
  if (!config_->guardKey.empty() && boxes_.is(config_->guardKey, true)) {
    if (!config_->revealKey.empty()) boxes_.commit(config_->revealKey, true);
    // The guard write belongs to the application and goes through the store, not the
    // scene: it lands even when quit or restart has removed the scene meanwhile.
    engine::Engine& eng = engine();
    const std::string guard = config_->guardKey;
    const engine::TimerId id = eng.timers().schedule(
        config_->guardDelayMs,
        [&eng, guard] {
          engine::SaveBox box = eng.store().openSaveBox(guard);
          box.commitValue(guard, false);
        },
        1, engine::kAppOwner);
    handleNamed("timer1s4").add(id);
  }
  const auto& at = buttonList.at;
  if (auto s = buttonList.list.at(at.clearBanner)) s->setPosition(config_->clearBannerClear.x, config_->clearBannerClear.y);
  for (int i = 0; i < 3; ++i) {
    const auto& pl = config_->coinSlotsClear[i];
    if (auto s = buttonList.list.at(at.coinSlots[i])) s->setPosition(pl.x, pl.y);
    if (auto s = buttonList.list.at(at.coinMarks[i])) s->setPosition(pl.x, pl.y);
  }
  crate.move = 0;
  holdAnim(player());
  world_->pause();
  if (document_) document_->setDocumentPaused(true);
  st.hdefeat = true;
  playSound("coins3.wav");
  setVisible(buttonList[at.clearBanner], true);
  int coin = 0;
  for (const auto& c : config_->collect) {
    if (c.kind != CollectSpec::Kind::coin || coin >= 3) continue;
    setVisible(buttonList[at.coinSlots[coin]], true);
    auto s = collectAt(c.position).lock();
    const bool taken = !s || !s->fields().flag("active");
    setVisible(buttonList[at.coinMarks[coin]], taken);
    ++coin;
  }
  setPhase(LevelPhase::phaseCleared);
  pauseTreatment(true);
}

// --- pause and resume ------------------------------------------------------------------------------------

void LevelScene::pauseTreatment(bool result) {
  auto& st = state_;
  auto& audio = engine().audio();
  if (!result) {
    st.phaseBeforePause = st.phase;
    setPhase(LevelPhase::phasePaused);
  }
  st.menuUp = true;
  // A held direction ends with the pause; after resume the player needs a new press.
  stopWalking();
  setVisible(st.leftBtn2, false);
  setVisible(st.rightBtn2, false);

  world_->pause();
  setVisible(st.heart1, false);
  setVisible(st.heart2, false);
  if (auto o = pauseOverlay.lock()) o->setVisible(true);
  for (int ch : config_->pausedChannels) audio.pause(ch);
  holdAnim(player());
  for (std::size_t i = 1; i <= config_->pauseCollect; ++i) holdAnim(collectList[i]);
  if (parallax) parallax->setPaused(true);
  for (std::size_t i = 1; i <= config_->pauseHigh; ++i) holdAnim(highList[i]);
  for (std::size_t i = 1; i <= config_->pauseChallenge; ++i) holdAnim(challengeList[i]);
  for (std::size_t i = 1; i <= config_->pauseSpawn; ++i) holdPathOf(spawnList[i]);
  enemyFreeze();
  if (document_) document_->setDocumentPaused(true);
  setVisible(st.pause2sBtn, false);
  setVisible(st.quitBtn, true);
  setVisible(st.resumeBtn, !result && !st.hdefeat);
  setVisible(st.restartBtn, true);
  hideControls();
  setVisible(st.jumpBtn2, false);
  if (config_->hooks.onPause) config_->hooks.onPause(*this);
}

void LevelScene::resumeLevel() {
  auto& st = state_;
  if (st.phase != LevelPhase::phasePaused) return;
  auto& audio = engine().audio();
  if (document_) document_->setDocumentPaused(false);
  world_->start();
  st.menuUp = false;
  st.controlsDueAtResume = false;
  setVisible(st.heart1, true);
  setVisible(st.heart2, st.clife == 2);
  for (int ch : config_->pausedChannels) audio.resume(ch);
  for (std::size_t i = 2; i <= config_->pauseCollect; ++i) continueAnim(collectList[i]);
  if (auto o = pauseOverlay.lock()) o->setVisible(false);
  st.playEnabled = true;
  setVisible(st.pause2sBtn, true);
  setVisible(st.quitBtn, false);
  setVisible(st.resumeBtn, false);
  setVisible(st.restartBtn, false);
  showControls();
  continueAnim(collectList[1]);
  if (parallax) parallax->setPaused(false);
  continueAnim(player());
  for (std::size_t i = 1; i <= config_->pauseHigh; ++i) continueAnim(highList[i]);
  for (std::size_t i = 1; i <= config_->pauseChallenge; ++i) continueAnim(challengeList[i]);
  for (std::size_t i = 1; i <= config_->pauseSpawn; ++i) runPathOf(spawnList[i]);
  for (int k = 1; k <= enemyCount(); ++k) {
    const auto& spec = config_->enemies[static_cast<std::size_t>(k - 1)];
    const int b = static_cast<int>(spec.ball);
    if (st.sequenceFlag(k))
      for (const auto* n : {&spec.mainHandle, &spec.showHandle, &spec.endHandle})
        if (!n->empty()) handleNamed(*n).resume();
    continueAnim(enemy(k));
    if (b) continueAnim(ball(b));
    if (!st.sequenceFlag(k)) {
      runPathOf(enemy(k));
      if (b) runPathOf(ball(b));
    }
  }
  LevelPhase back = st.phaseBeforePause;
  if (back == LevelPhase::phaseHurt && !st.cvisible) back = LevelPhase::phasePlaying;
  setPhase(back);
  if (config_->hooks.onResume) config_->hooks.onResume(*this);
}

// --- leaving ------------------------------------------------------------------------------------------------

void LevelScene::teardown() {
  if (tornDown_) return;
  tornDown_ = true;
  auto& st = state_;
  if (config_->hooks.onTeardown) config_->hooks.onTeardown(*this);
  st.enemycoll = false;
  std::fill(st.enemyactivetime.begin(), st.enemyactivetime.end(), false);
  st.playEnabled = false;
  // Every timer the scene scheduled goes; the guard write is the application's.
  timers().cancelAll();
  auto& audio = engine().audio();
  audio.stopAll();
  for (auto& [file, h] : sounds_) audio.dispose(h);
  sounds_.clear();
  removeScreenImages();
  removeSprite(player());
  for (int k = 1; k <= enemyCount(); ++k) removeSprite(enemy(k));
  for (std::size_t b = 1; b <= config_->balls.size(); ++b) removeSprite(aballList[b]);
  for (std::size_t i = 1; i <= config_->pauseCollect; ++i) removeSprite(collectList[i]);
  if (parallax) {
    for (const auto& s : parallax->sprites()) removeSprite(s);
    parallax.reset();
  }
  for (std::size_t i = 1; i <= config_->pauseSpawn; ++i) removeSprite(spawnList[i]);
  for (std::size_t i = 1; i <= config_->pauseChallenge; ++i) removeSprite(challengeList[i]);
  for (std::size_t i = 1; i <= config_->pauseHigh; ++i) removeSprite(highList[i]);
  for (const auto* h : {&st.rightBtn, &st.leftBtn, &st.jumpBtn, &st.jumpBtn2, &st.pause2sBtn, &st.pause2sBtn2, &st.quitBtn,
                        &st.resumeBtn, &st.restartBtn})
    removeSprite(*h);
  removeBusListeners();
  engine().setActivityIndicator(true);
  setPhase(LevelPhase::phaseLeaving);
}

void LevelScene::quitLevelToMap() {
  if (tornDown_) return;
  teardown();
  const std::string target = config_->returnScene;
  const double fade = config_->quitFadeMs;
  after(config_->quitDelayMs, [this, target, fade] { engine().scenes().gotoScene(target, engine::Effect::fade, fade); });
}

void LevelScene::restartLevel() {
  if (tornDown_) return;
  teardown();
  const std::string target = config_->reloadScene;
  const double fade = config_->restartFadeMs;
  after(config_->quitDelayMs, [this, target, fade] { engine().scenes().gotoScene(target, engine::Effect::fade, fade); });
}

}  // namespace game
