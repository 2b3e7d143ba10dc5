/*
 * Plays a scripted cut scene. prepare makes the physics world and loads the music, build loads the
 * document, and buildPlay, put off through buildLater, inserts the sprites, arms a timer for each
 * script step and hooks up the camera. Sprites are reached through handles locked at the moment of
 * use, so an action whose sprite is gone does nothing. The end timer, the skip button and a
 * document that did not load all meet in storyTeardown, which acts once and books the move to the
 * return scene. stop then clears the timers, listeners and sprites that remain.
 */
#include "story/story_scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "runtime/screen_shape.h"

namespace story {

using engine::DocumentSprite;
using engine::Handle;
using game::ScreenShape;

namespace {

// One string names both the save box and the value in it; a changed string would no longer find
// what was saved under it.
constexpr const char* kUnlockKey = "unlok";
constexpr double kFloatLegMs = 2000;

std::string tagString(SpriteTag tag) { return std::string(game::tagName(tag)); }

game::PixelSize pixelsOf(engine::Engine& e) { return {e.stage().pixelWidth(), e.stage().pixelHeight()}; }

struct Place {
  double x = 0, y = 0;
};

// Where the skip button sits, by screen shape, in its own test order.
Place skipButtonPlace(game::PixelSize px) {
  // The order of the rows matters because the shapes overlap: 1136x640 has a ratio of 1.775, which
  // is over 1.77 and over 1.72 alike, and the earlier row gives it (470, 270) instead of (480,
  // 315).
  return game::pickByShape<Place>(px, {{ScreenShape::pixels1024x768, {430, 310}},
                                       {ScreenShape::ratioUnder160, {430, 310}},
                                       {ScreenShape::ratioOver177, {470, 270}},
                                       {ScreenShape::ratioUnder170, {480, 305}},
                                       {ScreenShape::ratioOver172, {480, 315}},
                                       {ScreenShape::ratioOther, {480, 290}}});
}

struct CameraView {
  double ox = 0, oy = 0;
  std::optional<double> xScale, yScale;  // unset: the view keeps its scale
};

CameraView cameraView(game::PixelSize px) {
  return game::pickByShape<CameraView>(px, {{ScreenShape::pixels1024x768, {195, 200, 1.01, 1.12}},
                                            {ScreenShape::ratioUnder160, {200, 200, 1.01, 1.12}},
                                            {ScreenShape::ratioOver177, {245, 190, 0.98, 1.03}},
                                            {ScreenShape::ratioUnder170, {200, 190, 1.02, 1.1}},
                                            {ScreenShape::ratioOver172, {240, 190, std::nullopt, std::nullopt}},
                                            {ScreenShape::ratioOther, {135, 175, 1.07, 1.25}}});
}

// The hero stays inside this box or the camera lets go of it (all bounds strict).
bool insideCameraBox(double x, double y) { return x > -5000 && x < 17000 && y > -7000 && y < 3000; }

// Two tweens on y that hand over to each other for ever; it ends with its sprite, whose
// removal ends a tween without its completion call.
void floatLeg(engine::Tweens& tweens, Handle<DocumentSprite> sprite, double to, double back) {
  auto s = sprite.lock();
  if (!s) return;
  engine::TweenSpec spec;
  spec.y = to;
  spec.timeMs = kFloatLegMs;
  // The two targets swap places on each leg: with 10 and 30 the sprite goes to 10, then 30, then
  // 10 again, 2000 ms a leg. The closure keeps the handle and not the locked pointer, so the loop
  // does not keep its own sprite alive. It holds tweens by reference, so that object has to
  // outlive it.
  spec.onComplete = [&tweens, sprite, to, back] { floatLeg(tweens, sprite, back, to); };
  tweens.to(std::weak_ptr<engine::Tweenable>(s), std::move(spec));
}

// All three fields take the same value; myName is the one the hero's contact listener compares
// with kGroundNames.
void setRoles(DocumentSprite& s, const std::string& name) {
  s.fields().set("collType", name);
  s.fields().set("objType", name);
  s.fields().set("myName", name);
}

// What the hero's foot counter takes for ground; contacts with sprites of other names are ignored.
// nameCarsAndSolids gives out "car1", "car2" and "solid" where the script asks for it.
const std::vector<std::string> kGroundNames = {"jumpltf", "solid", "car1", "car2", "movep"};

}  // namespace

// The script is held by reference and the step timers keep pointers into its timeline, so it must
// outlive the scene and stay unchanged while the scene runs.
StoryScene::StoryScene(engine::Engine& engine, const CutSceneScript& script) : Scene(engine), script_(script) {}

// The listeners capture this, so they have to be gone before the object is, even when stop was not
// called.
StoryScene::~StoryScene() {
  removeListeners();
  if (document_) document_->remove();
}

// May run more than once: the screen listener's id is zeroed after use, and the camera's listener
// is removed by name whether or not storyCamera has already taken itself off.
void StoryScene::removeListeners() {
  auto& eng = engine();
  if (screenListener_) eng.input().removeScreenListener(screenListener_);
  screenListener_ = 0;
  eng.bus().remove("frame", kCameraListener);
}

// Looks first in the lists kept by insertTag and setUpButtons, and asks the document only for a
// tag that has no list yet. With no list and no live document the handle comes back empty.
Handle<DocumentSprite> StoryScene::sprite(SpriteRef ref) const {
  auto it = lists_.find(ref.tag);
  if (it != lists_.end()) return it->second[ref.index];
  if (document_ && !document_->removed()) return document_->spritesByTag(tagString(ref.tag))[ref.index];
  return {};
}

engine::TimerId StoryScene::timerIn(const std::string& handle) const {
  auto it = handles_.find(handle);
  return it == handles_.end() ? 0 : it->second;
}

// --- prepare ----------------------------------------------------------------------------------

void StoryScene::prepare() {
  auto& eng = engine();
  // Whatever scene is current now counts as the one the story was entered from; the choice of
  // removedScene_ below depends on it.
  enteredFrom_ = eng.scenes().current();
  timers().after(1000, [&eng] { eng.setActivityIndicator(false); });

  // The world has to exist before build, which hands it to the document's load. It is started and
  // paused at once, so that nothing moves until start sets it going.
  world_ = std::make_unique<engine::physics::World>(eng);
  world_->start();
  world_->pause();
  world_->setGravity(0, 9.8);
  eng.setMultitouch(true);

  if (script_.unlocksChallenge) {
    // Stored for good as soon as the story is entered, so even an at-once skip keeps it.
    chalock_ = eng.store().openSaveBox(kUnlockKey);
    chalock_.seedValue(kUnlockKey, true);
    chalock_.storeValue(kUnlockKey, true);
    chalock_.persistBox();
  }

  // Gates the showing of the skip button, the camera and the key taps; storyTeardown and stop
  // clear it.
  storyLive_ = true;
  music_ = eng.audio().loadStream(script_.music);
  // Channel 1 is the one build plays the music on. Without a volume in the script the channel
  // keeps the one it has.
  if (script_.musicVolume) eng.audio().setVolume(1, *script_.musicVolume);

  // A single entry is removed wherever the story was entered from. With several, only the scene it
  // came from is: for a list of A and B, entering from B removes B, and entering from C removes
  // nothing.
  removedScene_.clear();
  if (script_.removedScenes.size() == 1)
    removedScene_ = script_.removedScenes.front();
  else if (std::find(script_.removedScenes.begin(), script_.removedScenes.end(), enteredFrom_) != script_.removedScenes.end())
    removedScene_ = enteredFrom_;
}

// --- build ------------------------------------------------------------------------------------

void StoryScene::build(engine::Group& view) {
  auto& eng = engine();
  view_ = &view;
  document_ = eng.documents().load(script_.document, world_.get());
  document_->removeBackground();

  // Listens before buildPlay has run, so a touch can come while skipButton_ is still empty;
  // storyTouch locks the handle and passes over a null.
  screenListener_ = eng.input().addScreenListener([this](const engine::TouchEvent& ev) { return storyTouch(ev); });

  // A story whose document did not load ends as it starts (see start), unheard.
  if (document_->loaded()) {
    eng.audio().play(1, music_, engine::Loops::endless());
    eng.audio().resume(1);
  }
  // The rest in the frame after, while the fade still shows the scene left.
  buildLater([this] { buildPlay(); });
}

void StoryScene::buildPlay() {
  auto& eng = engine();
  // The order of the inserts sets the order of the sprites in the view: the script's layers, then
  // the hero, then FG. FG2 comes last, unless the script has placed it among its own layers.
  for (SpriteTag tag : script_.layerOrder) insertTag(tag);

  for (const auto& step : script_.timeline) {
    const TimelineStep* s = &step;
    auto fire = [this, s] { runStep(*s); };
    // For a repeating step atMs is the period, for the others the delay, both counted from here
    // and not from start. Handles must differ from step to step: a second timer under the same
    // handle takes the slot, and the first can no longer be paused or cancelled through it.
    handles_[step.handle] = step.repeats ? timers().every(step.atMs, fire) : timers().after(step.atMs, fire);
  }
  handles_[script_.endHandle] = timers().after(script_.endMs, [this] { storyTeardown(false); });

  setUpButtons();
  insertTag(SpriteTag::MAINCHAR);
  setUpHero();
  insertTag(SpriteTag::FG);
  const auto& order = script_.layerOrder;
  if (std::find(order.begin(), order.end(), SpriteTag::FG2) == order.end()) insertTag(SpriteTag::FG2);

  if (auto b = skipButton_.lock())
    b->addTouchListener([this](const engine::TouchEvent&) {
      // The phase is not looked at, so the first touch event to reach the button ends the story,
      // and later ones find tornDown_ set.
      if (!tornDown_) storyTeardown(true);
      return true;
    });
  eng.bus().add("frame", kCameraListener, [this](const engine::BusEvent&) { storyCamera(); });
}

void StoryScene::insertTag(SpriteTag tag) {
  const engine::SpriteList list = document_->spritesByTag(tagString(tag));
  // Stored before applySettings runs, because that finds its sprites through sprite(), which reads
  // this map first.
  lists_[tag] = list;
  // Lists count from 1, here and in the other loops, and a slot can come up without a sprite.
  for (std::size_t i = 1; i <= list.size(); ++i)
    if (auto s = list.at(i)) view_->insert(s);
  applySettings(tag);
  if (script_.nameCarsAndSolids) nameCarsAndSolids(tag, list);
}

// Called once for each inserted tag, so a setting takes hold as its sprite enters the view. A
// setting for a tag that never goes through insertTag has no effect.
void StoryScene::applySettings(SpriteTag tag) {
  for (const auto& b : script_.buildSettings) {
    if (b.sprite.tag != tag) continue;
    auto s = sprite(b.sprite).lock();
    if (!s) continue;
    switch (b.kind) {
      case BuildSetting::Kind::alpha: s->setAlpha(b.alpha); break;
      case BuildSetting::Kind::preparePath: s->preparePath(b.path); break;
      case BuildSetting::Kind::fill: s->setTint(b.fill); break;
    }
  }
}

void StoryScene::nameCarsAndSolids(SpriteTag tag, const engine::SpriteList& list) {
  if (tag == SpriteTag::CAR) {
    for (std::size_t i : {1u, 2u})
      if (auto s = list.at(i)) {
        setRoles(*s, "car" + std::to_string(i));
        s->fields().set("active", false);
      }
  }
  if (tag != SpriteTag::SOLID) return;
  for (std::size_t i = 1; i <= list.size(); ++i)
    if (auto s = list.at(i)) setRoles(*s, "solid");
  auto first = list.at(1);
  // Only the first solid is given a body here, and only when it has none yet, so a body that is
  // already there keeps its own shape and type.
  if (!first || world_->body(*first)) return;
  engine::physics::BodyDef def;
  // A body asked for without a type is ground: static, so the picture stays where it is.
  def.type = engine::physics::BodyType::staticBody;
  def.elements.push_back(engine::physics::ElementDef::ownBox(*first).withMaterial(1, 0.2, 0));
  world_->addBody(*first, def);
}

void StoryScene::setUpButtons() {
  const engine::SpriteList buttons = document_->spritesByTag(tagString(SpriteTag::BUTTON));
  lists_[SpriteTag::BUTTON] = buttons;
  // The seventh button is the skip button. It starts hidden and storyTouch shows it.
  skipButton_ = buttons[7];
  if (auto b = skipButton_.lock()) b->setVisible(false);
  placeSkipButton();
  for (std::size_t i : {5u, 6u})
    if (auto s = buttons.at(i)) setRoles(*s, "button" + std::to_string(i));
}

// Only the button needs placing anew: storyCamera reads the pixel size on each frame and follows a
// changed screen by itself.
void StoryScene::relayout() { placeSkipButton(); }

void StoryScene::placeSkipButton() {
  auto b = skipButton_.lock();
  if (!b) return;
  const Place p = skipButtonPlace(pixelsOf(engine()));
  b->setPosition(p.x, p.y);
  // Off the rounded corners and the gesture strip, whatever the shape's place says.
  engine::keepInside({b.get()}, engine().stage().controlArea());
}

void StoryScene::setUpHero() {
  // Reads the list that insertTag(MAINCHAR) has just filled; called earlier, the lookup would
  // create an empty one and there would be no hero.
  const engine::SpriteList& list = lists_[SpriteTag::MAINCHAR];
  for (std::size_t i = 1; i <= list.size(); ++i)
    if (auto s = list.at(i)) s->fields().set("canJump", 0.0);
  hero_ = list[1];
  auto h = hero_.lock();
  // The story plays on without a hero: storyCamera finds none at its first frame and takes itself
  // off the bus.
  if (!h) return;
  h->fields().set("myName", std::string("crate"));
  h->setName("crate");
  h->setSize(31, 90);
  auto& f = h->fields();
  f.set("offsetY", 0.2);
  f.set("jumping", 0.0);
  f.set("jump", 0.0);
  f.set("move", 0.0);
  f.set("inJump", false);
  f.set("preListen", false);
  h->setPosition(kHeroX, kHeroY);
  h->setXScale(1);

  auto* body = world_->body(*h);
  if (!body) return;
  // Keeps the hero upright whatever it bumps into.
  body->setFixedRotation(true);
  if (!script_.heroContactRules) return;
  // Only the foot counter and the idle pose: a story has no direction buttons to show
  // when a contact ends, so the level's rules that would show them stay out.
  world_->setContactListener(*h, engine::physics::ListenerKind::function, [this](const engine::physics::ContactEvent& ev) {
    if (ev.selfElement != 2) return;
    const std::string other = ev.otherFields().str("myName");
    if (std::find(kGroundNames.begin(), kGroundNames.end(), other) == kGroundNames.end()) return;
    // Counts contacts rather than keeping a flag: with the feet on a solid and on car1 the count
    // is 2, and leaving one of them gives 1, still on the ground.
    heroCanJump_ += ev.phase == engine::physics::ContactPhase::began ? 1 : -1;
    if (ev.phase == engine::physics::ContactPhase::began)
      if (auto hero = hero_.lock()) hero->runAnimation("hahmoidle");
  });
}

// --- start, stop, release ---------------------------------------------------------------------------

void StoryScene::start() {
  world_->start();
  if (script_.startSwitchesIndicatorOff) engine().setActivityIndicator(false);
  if (!removedScene_.empty()) engine().scenes().removeScene(removedScene_);
  // Nothing to show: on at once to the scene after it, as its end would.
  if (!document_->loaded()) {
    engine::logLine("story " + script_.scene + ": its document did not load; on to " + script_.returnScene);
    storyTeardown(false);
  }
}

void StoryScene::stop() {
  if (document_) document_->remove();
  if (world_) world_->stop();
  storyLive_ = false;
  // This also cancels the timers that holdStepTimers or a skip only paused, since those keep their
  // entries in handles_.
  for (auto& [name, id] : handles_) timers().timers().cancel(id);
  handles_.clear();
  removeListeners();
  if (view_) {
    // Loops over a copy, because removeSelf takes the child out of the group being walked.
    auto children = view_->children();
    for (auto& c : children) c->removeSelf();
  }
  engine().setActivityIndicator(true);
}

void StoryScene::release() { engine().requestCollect(); }

// --- touches, camera ----------------------------------------------------------------------------------

game::KeyTargets StoryScene::keyTargets() {
  game::KeyTargets t;
  t.anyKeyTaps = storyLive_;
  t.skip = skipButton_.lock();
  return t;
}

bool StoryScene::storyTouch(const engine::TouchEvent& ev) {
  auto& eng = engine();
  if (ev.phase == engine::TouchPhase::began && storyLive_) {
    eng.input().setFocus(ev.target, ev.id);
    if (auto b = skipButton_.lock()) b->setVisible(true);
    // Each new touch starts the wait afresh: with touches at 0 and 2000 ms the button hides at
    // 5000 ms, not at 3000. The new timer repeats, which does no more than hide a hidden button
    // again.
    if (auto old = timerIn(kHideHandle)) timers().timers().cancel(old);
    handles_[kHideHandle] = timers().every(kHidePeriodMs, [this] {
      if (auto b = skipButton_.lock()) b->setVisible(false);
    });
  } else if (ev.phase == engine::TouchPhase::ended || (ev.phase == engine::TouchPhase::cancelled && storyLive_)) {
    eng.input().setFocus(nullptr, ev.id);
  }
  return false;
}

void StoryScene::storyCamera() {
  auto h = hero_.lock();
  // Any one of these ends the following for good, since only buildPlay adds the listener; the view
  // then stays where the last frame put it.
  if (!storyLive_ || !h || !insideCameraBox(h->x(), h->y()) || !view_) {
    engine().bus().remove("frame", kCameraListener);
    return;
  }
  const CameraView c = cameraView(pixelsOf(engine()));
  // The view moves against the hero so that the hero keeps its place on screen. At ratioOver177
  // with the hero at (1107, 180) the view goes to (245 - 1107, 190 - 180) = (-862, 10).
  view_->setPosition(c.ox - h->x(), c.oy - h->y());
  if (c.xScale) view_->setXScale(*c.xScale);
  if (c.yScale) view_->setYScale(*c.yScale);
}

// --- the timeline -----------------------------------------------------------------------------------------

void StoryScene::runStep(const TimelineStep& step) {
  for (const auto& a : step.actions) runAction(a);
}

void StoryScene::runAction(const StepAction& action) {
  auto s = sprite(action.sprite).lock();
  if (!s) return;
  auto& tweens = engine().tweens();
  switch (action.kind) {
    case StepAction::Kind::tween: {
      engine::TweenSpec spec;
      spec.x = action.to.x;
      spec.y = action.to.y;
      spec.xScale = action.to.xScale;
      spec.yScale = action.to.yScale;
      spec.alpha = action.to.alpha;
      spec.rotation = action.to.rotation;
      spec.timeMs = action.timeMs;
      // Handed over as a weak pointer, so a running tween does not keep a removed sprite alive.
      tweens.to(std::weak_ptr<engine::Tweenable>(s), std::move(spec));
      break;
    }
    case StepAction::Kind::set:
      if (action.to.x) s->setX(*action.to.x);
      if (action.to.y) s->setY(*action.to.y);
      if (action.to.xScale) s->setXScale(*action.to.xScale);
      if (action.to.yScale) s->setYScale(*action.to.yScale);
      if (action.to.alpha) s->setAlpha(*action.to.alpha);
      if (action.to.rotation) s->setRotation(*action.to.rotation);
      break;
    case StepAction::Kind::floatLoop:
      floatLeg(tweens, sprite(action.sprite), action.floatFirst, action.floatSecond);
      break;
    case StepAction::Kind::runPath: s->runPath(); break;
  }
}

// --- the teardown ----------------------------------------------------------------------------------------------

void StoryScene::holdStepTimers() {
  auto& t = timers().timers();
  std::vector<std::string> steps;
  // The names come from the script and not from handles_, because that map also holds the hide
  // timer, which storyTeardown treats by its own rules.
  for (const auto& step : script_.timeline) steps.push_back(step.handle);
  steps.push_back(script_.endHandle);
  for (const auto& name : steps) {
    auto it = handles_.find(name);
    if (it == handles_.end()) continue;
    // A cancelled timer leaves the map; a paused one stays in it so that stop can still find and
    // cancel it.
    if (script_.teardownCancelsSteps) {
      t.cancel(it->second);
      handles_.erase(it);
    } else {
      t.pause(it->second);
    }
  }
}

void StoryScene::storyTeardown(bool skipForm) {
  // The end timer, the skip button and start can each lead here; the first call wins, so the exit
  // is booked once.
  if (tornDown_) return;
  // Has to come before anything is taken down: a buildPlay still waiting would otherwise arm its
  // timers and insert its sprites after the teardown.
  finishBuild();  // what it takes down is whole
  tornDown_ = true;
  auto& eng = engine();

  if (document_) document_->setDocumentPaused(true);
  for (const auto& ref : script_.teardownAnimationPauses)
    if (auto s = sprite(ref).lock()) s->holdAnimation();
  for (const auto& ref : script_.teardownPathPauses)
    if (auto s = sprite(ref).lock()) s->holdPath();

  holdStepTimers();
  storyLive_ = false;

  // The sound is stopped before its stream is disposed of, and the handle is then emptied so that
  // nothing can play it again.
  eng.audio().stopAll();
  eng.audio().dispose(music_);
  music_ = {};

  for (const auto& ref : script_.teardownRemovals)
    if (auto s = sprite(ref).lock()) s->removeSelf();
  if (auto b = skipButton_.lock()) b->removeSelf();
  if (auto h = hero_.lock()) h->removeSelf();

  // Only the screen listener goes here. The camera's finds storyLive_ false at the next frame and
  // removes itself.
  if (screenListener_) eng.input().removeScreenListener(screenListener_);
  screenListener_ = 0;

  // A skip pauses the hide timer. An unskipped end cancels it if the script also has the document
  // removed, and otherwise leaves it running until stop.
  if (auto hide = timerIn(kHideHandle)) {
    if (skipForm)
      timers().timers().pause(hide);
    else if (script_.endFormRemovesDocument)
      timers().timers().cancel(hide);
  }
  if (!skipForm && script_.endFormRemovesDocument && document_) {
    document_->setDocumentPaused(true);
    document_->remove();
  }

  eng.setActivityIndicator(true);
  const std::string next = script_.returnScene;
  // The callback holds the engine and its own copy of the name, so it reads nothing from this
  // scene. Its id is not put in handles_, which keeps it out of reach of the loop in stop.
  timers().after(kExitDelayMs, [&eng, next] { eng.scenes().gotoScene(next, engine::Effect::fade, kExitFadeMs); });
}

// --- inspection -----------------------------------------------------------------------------------------------

engine::LevelDocument* StoryScene::inspectedDocument() {
  // document_ stays set after the document is removed, so the pointer alone does not tell whether
  // there is anything to inspect.
  return document_ && !document_->removed() ? document_.get() : nullptr;
}

nlohmann::ordered_json StoryScene::describe() {
  nlohmann::ordered_json story;
  story["scene"] = script_.scene;
  story["live"] = storyLive_;
  story["tornDown"] = tornDown_;
  auto b = skipButton_.lock();
  story["skipShown"] = b && b->visibleInTree();
  return {{"story", story}};
}

// --- registry ---------------------------------------------------------------------------------------------------

const std::vector<const CutSceneScript*>& allStoryScripts() {
  static const std::vector<const CutSceneScript*> all = {&story1Script(),       &story2dtScript(),    &story3constrScript(),
                                                         &story4aoScript(),     &story5finalScript(), &story5finalbeginScript()};
  return all;
}

void registerStoryScenes(engine::SceneManager& scenes) {
  // Each factory captures its own script pointer by value, and every scene it makes shares that
  // one script.
  for (const CutSceneScript* s : allStoryScripts())
    scenes.registerScene(s->scene, [s](engine::Engine& e) { return std::make_unique<StoryScene>(e, *s); });
}

}  // namespace story
