#include "runtime/level_scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "runtime/level_scene_parts.h"

namespace game {

using namespace parts;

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
    : Scene(engine), config_(std::move(config)), boxes_(engine.store()), decorTimers_(engine.timers()) {
  state_.enemyactivetime.assign(config_->enemies.size() + 1, false);
  state_.clife = config_->lives;
  for (const auto& e : config_->enemies)
    for (const auto* n : {&e.mainHandle, &e.showHandle, &e.endHandle})
      if (!n->empty()) handleNamed(*n);
  handleNamed("testendpause");
  handleNamed("timer1s4");
  for (const auto& f : config_->features)
    if (f.make) features_.emplace_back(f.name, f.make());
}

LevelScene::~LevelScene() {
  removeBusListeners();
  for (auto id : tweens_) engine().tweens().cancel(id);
  for (auto id : decorTweens_) engine().tweens().cancel(id);
  camera_.reset();
  removeScreenImages();
  if (document_) document_->remove();
}

LevelFeature* LevelScene::feature(std::string_view name) {
  for (auto& [n, f] : features_)
    if (n == name) return f.get();
  return nullptr;
}

namespace {
engine::TweenId startKept(engine::Tweens& tweens, std::vector<engine::TweenId>& kept, std::weak_ptr<engine::Tweenable> target,
                          engine::TweenSpec spec) {
  const engine::TweenId id = tweens.to(std::move(target), std::move(spec));
  std::erase_if(kept, [&tweens](engine::TweenId t) { return !tweens.running(t); });
  kept.push_back(id);
  return id;
}

}  // namespace

engine::TweenId LevelScene::tween(std::weak_ptr<engine::Tweenable> target, engine::TweenSpec spec) {
  return startKept(engine().tweens(), tweens_, std::move(target), std::move(spec));
}

engine::TweenId LevelScene::decorTween(std::weak_ptr<engine::Tweenable> target, engine::TweenSpec spec) {
  return startKept(engine().tweens(), decorTweens_, std::move(target), std::move(spec));
}

bool LevelScene::startedTween(engine::TweenId id) const {
  return std::count(tweens_.begin(), tweens_.end(), id) + std::count(decorTweens_.begin(), decorTweens_.end(), id) > 0;
}

void LevelScene::fadeAlpha(const std::shared_ptr<engine::DocumentSprite>& sprite, double alpha, double ms) {
  if (!sprite) return;
  auto& running = fades_[sprite.get()];
  engine().tweens().cancel(running);
  running = tween(sprite, {.alpha = alpha, .timeMs = ms});
}

void LevelScene::cancelScheduled() {
  timers().cancelAll();
  decorTimers_.cancelAll();
  for (auto id : tweens_) engine().tweens().cancel(id);
  for (auto id : decorTweens_) engine().tweens().cancel(id);
  tweens_.clear();
  decorTweens_.clear();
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
    if ((c.kind == CollectSpec::Kind::coin || c.kind == CollectSpec::Kind::markFromKey) && !c.saveKey.empty())
      seed(c.saveKey, false);
  after(1000, [this] { engine().setActivityIndicator(false); });
  if (!config_->revealKey.empty()) seed(config_->revealKey, false);
  if (!config_->guardKey.empty()) seed(config_->guardKey, true);
  for (const auto& k : config_->saveKeys) {
    if (k.seed) {
      seed(k.key, *k.seed);
    } else {
      boxes_.openSeeded(std::vector<std::string>{k.key});
    }
  }
  for (const auto& k : storyHookKeys(config_->storyHook)) seed(k.key, *k.seed);
  expectArmedStory(*this);

  auto& stage = eng.stage();
  const double w = stage.contentWidth(), h = stage.contentHeight();
  if (!config_->backdrop.file.empty()) {
    auto img = stage.make<engine::Image>(config_->backdrop.file, w, h);
    img->toBack();
    backdrop = img;
  }
  if (!config_->pauseImage.empty()) {
    auto img = stage.make<engine::Image>(config_->pauseImage, w, h);
    img->setVisible(false);
    img->setOverHeldFade(true);
    pauseOverlay = img;
  }
  placeScreenImages();

  world_ = std::make_unique<engine::physics::World>(eng);
  world_->setGravity(0, 9.8);
  world_->start();
  world_->pause();
  eng.setMultitouch(true);

  for (const auto& s : config_->sounds) {
    sounds_[s.file] = s.music ? eng.audio().loadStream(s.file) : eng.audio().load(s.file);
    if (!s.volume) continue;
    if (s.channels.empty()) eng.audio().setVolume(s.channel, *s.volume);
    for (int ch : s.channels) eng.audio().setVolume(ch, *s.volume);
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
  // without the missing parts, since every position it touches is checked first (but for
  // its markers: see noSpriteFor).
  missing_ = config_->requirements.check(*document_);
  if (!missing_.empty()) engine::logLine("level " + config_->scene + ": " + missing_);

  // A level that did not load leaves as it starts (see start), its music never heard.
  for (const auto& s : config_->sounds)
    if (s.music && document_->loaded()) {
      engine().audio().play(s.channel, sounds_[s.file], engine::Loops::endless());
      engine().audio().resume(s.channel);
    }

  // The rest in two frames after this one, while the fade still shows the scene left: each
  // third of the build is about a frame's work on a phone.
  buildLater([this] { buildPlay(); });
  buildLater([this] { buildControls(); });
}

void LevelScene::buildPlay() {
  runRoster();
  layerTheScreen();
  for (const auto& row : config_->decor) decorLists_.push_back(document_->spritesByTag(std::string(tagName(row.tag))));

  state_.enemycoll = false;
  state_.charinjump = state_.crateslide = state_.cvisible = false;
  state_.clife = config_->lives;
  std::fill(state_.enemyactivetime.begin(), state_.enemyactivetime.end(), false);
  state_.hdefeat = false;
}

void LevelScene::buildControls() {
  wirePlayer();
  wireHud();
  buildFeatures();
  if (config_->hooks.afterBuild) config_->hooks.afterBuild(*this);
  // A document that did not load lacks every marker; its one line says so already.
  if (document_->loaded())
    for (const auto& r : rolesWithoutSprite_) {
      const std::string tag(tagName(r.tag.value_or(SpriteTag::DEFAULT_TAG)));
      const auto list = document_->spritesByTag(tag);
      const std::size_t held = list.size();
      std::string took;
      // Roles go by position: with a sprite left out (a fall-out zone, most often), each one
      // after it took the role before its own, and the roles they took point to the gap.
      for (std::size_t k = 0; k < held && k + 1 < r.position; ++k)
        if (const auto s = list.at(k + 1); s && !roleOf(*s).empty())
          took += (took.empty() ? "; " : ", ") + tag + " " + std::to_string(k + 1) + " took the role \"" + roleOf(*s) +
                  "\"" + (roleOf(*s) == "out" ? " (the fall-out zone)" : "");
      if (!took.empty()) took += " by its position: is a sprite before it missing?";
      refusal_.push_back("no sprite for the role \"" + r.role + "\": " + tag + " " + std::to_string(r.position) +
                         ", where the document has " + std::to_string(held) + " " + tag + " sprite" +
                         (held == 1 ? "" : "s") + took);
      engine::logLine("level " + config_->scene + ": " + refusal_.back() + "; the level is not played");
    }
  // A refused level leaves at its start step; its music stops before the fade is over.
  if (!refusal_.empty())
    for (const auto& s : config_->sounds)
      if (s.music) engine().audio().stop(s.channel);

  auto& stage = engine().stage();
  LevelCamera::Inputs in;
  in.player = [this] { return Handle<engine::DisplayObject>(player()); };
  in.playEnabled = [this] { return state_.playEnabled; };
  in.view = sceneView_;
  in.parallax = parallax;
  in.contentW = stage.contentWidth();
  in.contentH = stage.contentHeight();
  camera_ = std::make_unique<LevelCamera>(engine().bus(), config_->camera, PixelSize{stage.pixelWidth(), stage.pixelHeight()},
                                          std::move(in));
  camera_->registerOnFrame();
}

void LevelScene::start() {
  // The HUD is live during the fade. After a quit or restart then, the level is on its way
  // out and must neither run nor hide the indicator; under a pause menu, resume runs it.
  started_ = true;
  if (!config_->loadScene.empty()) engine().scenes().removeScene(config_->loadScene);
  if (!document_->loaded() || !refusal_.empty()) {
    // The console said why at the build; on a phone nobody reads it, so the player is
    // taken back rather than left in a level with nothing (or the wrong things) in it.
    leaveUnloaded();
    return;
  }
  if (!tornDown_ && !state_.menuUp) world_->start();
  if (!tornDown_) engine().setActivityIndicator(false);
  if (state_.phase == LevelPhase::phaseLoading) setPhase(LevelPhase::phasePlaying);
  if (state_.phase == LevelPhase::phasePaused && state_.phaseBeforePause == LevelPhase::phaseLoading)
    state_.phaseBeforePause = LevelPhase::phasePlaying;
}

void LevelScene::stop() {
  for (auto& [name, f] : features_) f->stop(*this);
  if (document_) document_->remove();
  parallax.reset();
  if (world_) world_->stop();
  state_.playEnabled = false;
  engine().setActivityIndicator(true);
  cancelScheduled();
  removeBusListeners();
  if (camera_) camera_->unregister();
  removeScreenImages();
  // Kept, the view's sprites stay on screen through the fade and go with the scene.
  if (sceneView_ && config_->stopRemovesView) {
    auto children = sceneView_->children();
    for (auto& c : children) c->removeSelf();
  }
}

void LevelScene::release() { engine().requestCollect(); }

void LevelScene::layerTheScreen() {
  // The parallax layers are the level's far content: in front of the backdrop, behind all
  // that the view scrolls, and under the pause image with the rest of the level.
  auto& stage = engine().stage();
  auto& root = stage.root();
  for (const auto& layer : document_->parallaxLayers())
    if (auto group = layer->group().lock())
      root.insertAt(static_cast<std::size_t>(root.indexOf(&stage.scenesLayer())), group);
  // The HUD, the menus and the banners stand in front of every overlay the document keeps
  // on screen, whichever order its layers come in.
  each(buttonList.list, [](DocumentSprite& s, std::size_t) { s.toFront(); });
}

void LevelScene::removeScreenImages() {
  if (auto b = backdrop.lock()) b->removeSelf();
  if (auto p = pauseOverlay.lock()) p->removeSelf();
}

void LevelScene::removeBusListeners() {
  auto& bus = engine().bus();
  bus.remove("frame", kCrateMain);
  bus.remove("preContact", kCrate);
  bus.remove("charCollide", kCrate);
  bus.remove("frame", kFeatureFrames);
}

void LevelScene::buildFeatures() {
  bool frames = false;
  for (auto& [name, f] : features_) {
    f->build(*this);
    frames = frames || f->wantsFrames();
  }
  if (frames)
    engine().bus().add("frame", kFeatureFrames, [this](const engine::BusEvent&) {
      for (auto& [name, f] : features_)
        if (f->wantsFrames()) f->frame(*this);
    });
}

}  // namespace game
