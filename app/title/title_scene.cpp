/*
 * Takes the title screen from preparation to removal. prepare opens the save boxes, the physics
 * world and the sounds; build loads the document into that world, moves its sprites by tag into
 * the view group, and then sets up the intro, the menu and the camera. Later steps find sprites
 * again by tag and position through lists_ and pass over a missing one. tearDownTitle ends picture
 * and sound while the scene still waits to leave, and stop and the destructor then skip whatever
 * was already let go.
 */
#include "app/title/title_scene.h"

#include "app/title/title_layout.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "runtime/needed_document.h"

namespace game {

using engine::DocumentSprite;

// The numbers 1 to 40 and the extra timer1s5b make 41 entries. From index 6 on, an entry's index
// equals its number: index 6 is timer1s6, index 40 is timer1s40.
const std::array<const char*, 41> kIntroTimerNames = {
    "timer1s1",  "timer1s2",  "timer1s3",  "timer1s4",  "timer1s5",  "timer1s5b", "timer1s6",
    "timer1s7",  "timer1s8",  "timer1s9",  "timer1s10", "timer1s11", "timer1s12", "timer1s13",
    "timer1s14", "timer1s15", "timer1s16", "timer1s17", "timer1s18", "timer1s19", "timer1s20",
    "timer1s21", "timer1s22", "timer1s23", "timer1s24", "timer1s25", "timer1s26", "timer1s27",
    "timer1s28", "timer1s29", "timer1s30", "timer1s31", "timer1s32", "timer1s33", "timer1s34",
    "timer1s35", "timer1s36", "timer1s37", "timer1s38", "timer1s39", "timer1s40"};

engine::DocumentRequirements titleRequirements() {
  engine::DocumentRequirements r;
  auto tag = [](SpriteTag t) { return std::string(tagName(t)); };
  r.sprites(tag(SpriteTag::EFFECT), 4)
      .sprites(tag(SpriteTag::MOVEP), 2)
      .sprites(tag(SpriteTag::SWRBG), 15)
      .sprites(tag(SpriteTag::JUMPLTF), 7)
      .sprites(tag(SpriteTag::SLIDET), 6)
      .sprites(tag(SpriteTag::ENEMY), 1)
      .sprites(tag(SpriteTag::MORE2), 6)
      .sprites(tag(SpriteTag::MORE), 1)
      .sprites(tag(SpriteTag::BUTTON), 22)
      .sprites(tag(SpriteTag::MAINCHAR), 1);
  // The same positions that takeLists starts on this animation and tearDownTitle holds; SWRBG 1
  // must exist but needs no animation.
  for (std::size_t p = 2; p <= 15; ++p) r.animations(tag(SpriteTag::SWRBG), p, {"starflash3Final"});
  return r;
}

TitleScene::TitleScene(engine::Engine& engine) : Scene(engine), boxes_(engine.store()) {}

TitleScene::~TitleScene() {
  // A scene destroyed without its way out (the end of the program) still lets go of all.
  disarmSkip();
  unregisterCamera();
  releaseIntroSounds();
  auto& audio = engine().audio();
  for (auto* m : {&music1_, &music2_})
    if (*m) {
      audio.dispose(*m);
      *m = {};
    }
  if (document_) document_->remove();
}

const engine::SpriteList& TitleScene::list(SpriteTag tag) const {
  // One shared empty list answers for a tag that was not taken, so a lookup adds no entry to
  // lists_ and the returned reference stays valid.
  static const engine::SpriteList none;
  auto it = lists_.find(tag);
  return it == lists_.end() ? none : it->second;
}

engine::TimerId TitleScene::introTimer(std::string_view handle) {
  auto it = introTimers_.find(handle);
  if (it == introTimers_.end()) return 0;
  // The map keeps the id of a timer that has fired, so the id is given out only while the engine
  // still has it pending.
  return engine().timers().pending(it->second) ? it->second : 0;
}

std::size_t TitleScene::pendingIntroTimers() {
  std::size_t n = 0;
  for (const auto& [name, id] : introTimers_) n += engine().timers().pending(id) ? 1 : 0;
  return n;
}

std::size_t TitleScene::heldSounds() const {
  std::size_t n = (music1_ ? 1 : 0) + (music2_ ? 1 : 0);
  for (const auto& s : introSounds_) n += s ? 1 : 0;
  return n;
}

nlohmann::ordered_json TitleScene::describe() {
  nlohmann::ordered_json shown = nlohmann::ordered_json::array();
  // Positions count from 1, as in titlebutton: opening the options adds 7, 11 and 17 to the shown
  // buttons and takes out 2 and 4.
  const auto& buttons = list(SpriteTag::BUTTON);
  for (std::size_t p = 1; p <= buttons.size(); ++p)
    if (auto s = buttons.at(p); s && s->visibleInTree()) shown.push_back(p);
  auto panel = sprite(SpriteTag::MORE, 1).lock();
  nlohmann::ordered_json t;
  t["animcancel"] = animcancel_;
  t["playEnabled"] = playEnabled_;
  t["skipArmed"] = skipArmed();
  t["tornDown"] = tornDown_;
  t["pendingIntroTimers"] = pendingIntroTimers();
  t["shownButtons"] = shown;
  t["optionsPanel"] = panel && panel->visibleInTree();
  return {{"title", t}};
}

PixelSize TitleScene::pixels() {
  auto& stage = engine().stage();
  return {stage.pixelWidth(), stage.pixelHeight()};
}

// --- prepare ------------------------------------------------------------------------------

void TitleScene::prepare() {
  auto& eng = engine();
  eng.setActivityIndicator(false);
  // Switched off again after a second, so an indicator turned on in between does not stay over the
  // title.
  timers().after(1000, [this] { engine().setActivityIndicator(false); });

  // The story and ending boxes first, each seeded at once; then every other box, of which
  // only the keys that are not coins get their fresh values.
  boxes_.openSeeded({"scene1true", "scene4true", "scene4true1st", "scene3true", "scene3true1st", "scene2true",
                     "scene2true1st", "final5movie", "hiddenimage"});
  // Gathered before openUnseeded runs, because has() is what tells the boxes opened above from the
  // others.
  std::vector<std::string> rest;
  for (const SaveKeyInfo* k : allSaveKeys())
    if (!boxes_.has(k->name)) rest.push_back(k->name);
  boxes_.openUnseeded(rest);
  for (const std::string& key : rest)
    if (!isCoinKey(key)) boxes_.box(key).seedValue(key, findSaveKey(key)->freshValue);

  world_ = std::make_unique<engine::physics::World>(eng);
  world_->setGravity(0, 9.8);
  world_->start();
  // Paused until start(), so that bodies added in build do not move under gravity before then.
  world_->pause();
  eng.setMultitouch(true);
  // The menu's press handlers need this flag, and onFrame drops the camera once it is false;
  // stop() clears it.
  playEnabled_ = true;

  auto& audio = eng.audio();
  music1_ = audio.loadStream(kTitleMusic);
  audio.setVolume(1, 0.35);
  music2_ = audio.loadStream(kTitleMusic);
  audio.setVolume(2, 0.35);
  for (std::size_t i = 0; i < kIntroSounds.size(); ++i) introSounds_[i] = audio.load(kIntroSounds[i]);
}

// --- build --------------------------------------------------------------------------------

void TitleScene::build(engine::Group& view) {
  // Borrowed, not owned. It is set first because takeLists, the camera and stop() all reach the
  // view through it.
  sceneView_ = &view;
  document_ = engine().documents().load(kTitleDocument, world_.get());
  document_->removeBackground();
  // The title plays on without what a faulty document lacks: every sprite is checked first.
  const std::string missing = titleRequirements().check(*document_);
  if (!missing.empty()) engine::logLine("title: " + missing);
  // When the document is turned down, build ends with no lists, timers, controls or camera; stop()
  // copes, since each of its steps checks for what it needs.
  if (!goOnOnlyWith(engine(), *document_, "title")) return;

  animcancel_ = false;
  // The order counts: the later steps look their sprites up in lists_, and layOutOptionControls
  // and the camera both read the anchor that placeViewAnchor puts in place.
  takeLists();
  scheduleIntro();
  placeViewAnchor();
  wireControls();
  layOutOptionControls();
  registerCamera();
}

void TitleScene::takeLists() {
  const auto intoView = [this](SpriteTag tag) -> const engine::SpriteList& {
    // The reference points into a std::map, so it stays valid while later tags are added.
    auto& l = lists_[tag] = document_->spritesByTag(std::string(tagName(tag)));
    for (std::size_t i = 1; i <= l.size(); ++i)
      if (auto s = l.at(i)) sceneView_->insert(s);
    return l;
  };
  using T = SpriteTag;
  intoView(T::BG3);
  intoView(T::BG2);
  intoView(T::DEFAULT_TAG);
  intoView(T::CAR);
  // SOLID 1 gets a dynamic body the size of its own box only if the document gave it none. A
  // refusal is logged and the title goes on without the body.
  if (auto first = intoView(T::SOLID).at(1); first && !engine::physics::bodyOf(*first)) {
    engine::physics::BodyDef def;
    def.type = engine::physics::BodyType::dynamicBody;
    def.elements.push_back(engine::physics::ElementDef::ownBox(*first).withMaterial(1, 0.2, 0));
    std::string why;
    if (!world_->addBody(*first, def, &why)) engine::logLine("title: SOLID 1 gets no body: " + why);
  }
  intoView(T::EFFECT);
  intoView(T::MOVEP);
  const auto& swrbg = intoView(T::SWRBG);
  for (std::size_t p = 2; p <= 15; ++p)
    if (auto s = swrbg.at(p)) s->selectAnimation("starflash3Final", 1);
  const auto& art = intoView(T::JUMPLTF);
  // Transparent but still visible, unlike MORE2 below, which is hidden through setVisible. Code
  // that reveals either must change the matching property.
  for (std::size_t p = 1; p <= 7; ++p)
    if (auto s = art.at(p)) s->setAlpha(0);
  intoView(T::DEFAULTOVER);
  const auto& opening = intoView(T::SLIDET);
  for (std::size_t p : {5u, 6u})
    if (auto s = opening.at(p)) s->setAlpha(0);
  intoView(T::ENEMY);
  const auto& still = intoView(T::MORE2);
  for (std::size_t p = 1; p <= 6; ++p)
    if (auto s = still.at(p)) s->setVisible(false);
  if (auto panel = intoView(T::MORE).at(1)) {
    // Scaled and placed while hidden, so showPanel only has to switch visibility.
    const auto l = title::optionsPanelLayout(pixels());
    panel->setVisible(false);
    panel->setScale(l.scale.x, l.scale.y);
    panel->setPosition(l.x, l.y);
  }
  const auto& buttons = intoView(T::BUTTON);
  // Includes Play (2) and Options (4). wireControls hides 7, 8 and 9 afterwards.
  for (std::size_t p = 1; p <= 6; ++p)
    if (auto s = buttons.at(p)) s->setVisible(false);
}

// Places the sprite the camera follows. onFrame sets the view to (210 - x, 190 - y), so the anchor
// at (1107, 180) puts it at (-897, 10). An anchor outside onFrame's limits would make the camera
// unregister itself.
void TitleScene::placeViewAnchor() {
  using T = SpriteTag;
  lists_[T::MAINCHAR] = document_->spritesByTag(std::string(tagName(T::MAINCHAR)));
  if (auto anchor = lists_[T::MAINCHAR].at(1)) {
    sceneView_->insert(anchor);
    anchor->setPosition(1107, 180);
    anchor->setXScale(1);
    anchor->setSize(31, 90);
  }
  for (auto tag : {T::FG, T::FG2}) {
    auto& l = lists_[tag] = document_->spritesByTag(std::string(tagName(tag)));
    for (std::size_t i = 1; i <= l.size(); ++i)
      if (auto s = l.at(i)) sceneView_->insert(s);
  }
}

// --- scene steps ----------------------------------------------------------------------------

void TitleScene::start() {
  if (world_) world_->start();
}

void TitleScene::stop() {
  if (document_ && !document_->removed()) {
    document_->setDocumentPaused(true);
    document_->remove();
  }
  // Emptied here, so the destructor does not remove the document a second time.
  document_.reset();
  if (world_) world_->stop();
  playEnabled_ = false;
  unregisterCamera();
  disarmSkip();
  cancelIntroTimers();
  if (sceneView_) {
    // A copy of the list, because removeSelf changes the group's own children during the loop.
    auto children = sceneView_->children();
    for (auto& c : children) c->removeSelf();
  }
}

void TitleScene::release() { engine().requestCollect(); }

// Clearing the map makes introTimer answer 0 for every handle and lets a second call, from stop()
// after tearDownTitle, find nothing to cancel.
void TitleScene::cancelIntroTimers() {
  for (auto& [name, id] : introTimers_) engine().timers().cancel(id);
  introTimers_.clear();
}

// Does not leave the scene: playFromTitle and confirmErase set the timer for that after this
// returns. tornDown_ makes the handlers from control() and confirmErase swallow later touches and
// leaves keyTargets without a menu.
void TitleScene::tearDownTitle() {
  tornDown_ = true;
  if (document_) document_->setDocumentPaused(true);

  using T = SpriteTag;
  auto hold = [this](T tag, std::size_t p) {
    if (auto s = sprite(tag, p).lock()) s->holdAnimation();
  };
  for (std::size_t p = 2; p <= 15; ++p) hold(T::SWRBG, p);
  hold(T::EFFECT, 2);
  hold(T::EFFECT, 4);
  hold(T::MORE2, 4);
  hold(T::MORE2, 5);
  hold(T::ENEMY, 1);

  auto& audio = engine().audio();
  // Playback ends before the handles are disposed below.
  audio.stopAll();
  for (auto* m : {&music1_, &music2_})
    if (*m) {
      audio.dispose(*m);
      *m = {};
    }
  releaseIntroSounds();

  // Both ends are included. BUTTON 16 to 22, the erase controls, stay in the group, which is why
  // their handlers have to test tornDown_.
  auto removeRange = [this](T tag, std::size_t from, std::size_t to) {
    for (std::size_t p = from; p <= to; ++p)
      if (auto s = sprite(tag, p).lock()) s->removeSelf();
  };
  removeRange(T::BUTTON, 1, 15);
  removeRange(T::SWRBG, 1, 15);
  removeRange(T::JUMPLTF, 1, 7);
  removeRange(T::SLIDET, 1, 6);
  removeRange(T::MORE2, 1, 6);
  removeRange(T::EFFECT, 1, 4);
  removeRange(T::ENEMY, 1, 1);
  removeRange(T::MAINCHAR, 1, 1);
  removeRange(T::CAR, 1, 1);

  cancelIntroTimers();
  // Shows that something is under way until the next scene comes; prepare switches it off when the
  // title is entered again.
  engine().setActivityIndicator(true);
}

// --- helpers -------------------------------------------------------------------------------

void TitleScene::show(std::initializer_list<std::size_t> buttons) {
  for (auto p : buttons)
    if (auto s = button(p).lock()) s->setVisible(true);
}

void TitleScene::hide(std::initializer_list<std::size_t> buttons) {
  for (auto p : buttons)
    if (auto s = button(p).lock()) s->setVisible(false);
}

void TitleScene::showPanel(bool on) {
  if (auto s = sprite(SpriteTag::MORE, 1).lock()) s->setVisible(on);
}

// The engine gets only a weak pointer, so a running tween does not keep a removed sprite alive; a
// sprite already gone gets no tween.
void TitleScene::tween(const Sprite& s, engine::TweenSpec spec) {
  if (auto obj = s.lock()) engine().tweens().to(std::weak_ptr<engine::Tweenable>(obj), std::move(spec));
}

// Each call of the factory makes a new TitleScene, so flags such as tornDown_ and yesPressedBy_
// start afresh.
void registerTitleScene(engine::SceneManager& scenes) {
  scenes.registerScene(kTitleScene, [](engine::Engine& e) { return std::make_unique<TitleScene>(e); });
}

}  // namespace game
