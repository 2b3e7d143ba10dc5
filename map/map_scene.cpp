/*
 * Runs the life of the world map, from saved keys to teardown, and reports its state. prepare()
 * opens the saves, leaves a physics world paused and loads the sounds; build() loads the document
 * into that world and queues four parts, which fill the sprite lists, read lock and coin state,
 * play reveals and at the end hook the camera to the frame event. start() sets the physics going;
 * stop() unhooks the listeners, drops the document and cancels timers. Sprite positions count from
 * 1, and the gates sit in a MapGlobals shared by successive map scenes.
 */
#include "map/map_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "runtime/needed_document.h"
#include "runtime/sprite_tag.h"
#include "transit/transit_table.h"

namespace worldmap {

using engine::DocumentSprite;
using game::SpriteTag;

namespace {

// Listeners are removed and looked up on the bus by these names, so adding and removing must use
// the same constant.
constexpr const char* kCrateMain = "crateMain";
constexpr const char* kFollowCamera = "followCamera";

// The keys the map reads, from the catalogue: coins, restart spots, progress, the mode keys,
// and what opens each later spot.
std::vector<std::string> mapKeys() {
  using F = game::SaveKeyFamily;
  std::vector<std::string> keys;
  for (const game::SaveKeyInfo* k : game::allSaveKeys())
    switch (k->family) {
      case F::silverCoin: case F::goldCoin: case F::bonusGold: case F::restartSpot: case F::challengeUnlocked:
      case F::finalChallenge: case F::mapFresh: case F::locationUnlocked: case F::revealPending:
        keys.push_back(k->name);
        break;
      default: break;
    }
  // An opener may be a coin key the family pass has already taken, so it is added only if not yet
  // in the list.
  for (const SpotRow& spot : laterSpots())
    if (auto opener = firstClearRecord(spot.opensAfter);
        opener && std::find(keys.begin(), keys.end(), opener->first) == keys.end())
      keys.push_back(opener->first);
  return keys;
}

// What opens the bridge top: every coin of levels 1 to 21, and of a later spot whose row says so.
std::vector<std::string> bridgeCoinKeys() {
  std::vector<std::string> keys;
  // Gives 21 x 3 x 2 = 126 keys before the later spots add theirs.
  for (int n = 1; n <= 21; ++n)
    for (int k = 1; k <= 3; ++k) {
      keys.push_back(game::silverCoinKey(n, k));
      keys.push_back(game::goldCoinKey(n, k));
    }
  // Empty names are skipped because buildSpots() wants every key in this list set before it counts
  // the bridge as open.
  for (const SpotRow& row : laterSpots())
    if (row.bridgeCoins)
      for (const auto* family : {&row.silver, &row.gold})
        for (const std::string& k : *family)
          if (!k.empty()) keys.push_back(k);
  return keys;
}

std::string tag(SpriteTag t) { return std::string(game::tagName(t)); }

}  // namespace

engine::DocumentRequirements mapRequirements() {
  engine::DocumentRequirements r;
  const ListCounts spots = listCounts();
  // Later code picks sprites by fixed position, so these counts back its indexes: startBlink()
  // uses SLIDET 1 to 4, and the button positions run to 20. Counts that grow with the spot tables
  // come from listCounts().
  const std::pair<SpriteTag, std::size_t> counts[] = {
      {SpriteTag::MORE2, 3},         {SpriteTag::ENEMY, 4},        {SpriteTag::HIGH, 2},
      {SpriteTag::LEVELSWITCH, spots.dots},  {SpriteTag::LS2REMOVE, spots.markers}, {SpriteTag::ABALL, 62},
      {SpriteTag::SLIDET, 4},        {SpriteTag::MOVEP, spots.reveal}, {SpriteTag::MAINCHAR, 1},
      {SpriteTag::MORE, 2},          {SpriteTag::COLLECT, 30},     {SpriteTag::SPAWN, 36},
      {SpriteTag::BUTTON, 20},       {SpriteTag::NORMAL, spots.sensors}, {SpriteTag::CHALLENGE, spots.panel},
      {SpriteTag::EFFECT, 8},
  };
  for (const auto& [t, n] : counts) r.sprites(tag(t), n);
  r.animations(tag(SpriteTag::MAINCHAR), 1, {"hmap2idle", "hmap2run", "hmap2runbm", "hmap2runfm"});
  return r;
}

MapScene::MapScene(engine::Engine& engine, std::shared_ptr<MapGlobals> globals)
    : Scene(engine), globals_(std::move(globals)), boxes_(engine.store()) {
  // The handles must be bound before startBlink() passes two of them to the blink cycle.
  for (engine::TimerHandle* h : {&timer1_, &timer1s4owm_, &timer5b1owmspc_, &meteohightimespc_}) h->bind(engine.timers());
}

MapScene::~MapScene() {
  // Nothing the map registered may call into it once it is gone.
  engine().bus().remove("frame", kCrateMain);
  engine().bus().remove("frame", kFollowCamera);
  // The overlay was made on the stage, not in the scene's view, so it has to be taken off
  // separately.
  if (auto o = pauseOverlay_.lock()) o->removeSelf();
  blink_.reset();
  // stop() resets the loader, so there is work here only when the scene is destroyed without
  // having been stopped.
  if (mapLoader_) mapLoader_->remove();
}

game::PixelSize MapScene::pixels() const {
  // The cast only reaches the engine from a const method; the stage is read, not changed.
  auto& stage = const_cast<MapScene*>(this)->engine().stage();
  return {stage.pixelWidth(), stage.pixelHeight()};
}

bool MapScene::crateMainRegistered() const { return const_cast<MapScene*>(this)->engine().bus().has("frame", kCrateMain); }
bool MapScene::followCameraRegistered() const {
  return const_cast<MapScene*>(this)->engine().bus().has("frame", kFollowCamera);
}

// --- scene steps ---------------------------------------------------------------------------------

void MapScene::prepare() {
  auto& eng = engine();
  eng.setActivityIndicator(false);
  // A second switch-off, one second on, clears an indicator that came on in the meantime.
  timers().after(1000, [this] { engine().setActivityIndicator(false); });
  // key() reads from these boxes, so they are opened before any build part asks for lock, coin or
  // restart state.
  boxes_.openSeeded(mapKeys());

  auto& stage = eng.stage();
  const PauseOverlayPlace place = pauseOverlayPlace(pixels());
  auto overlay = stage.make<engine::Image>(kPauseImage, stage.contentWidth(), stage.contentHeight());
  engine::coverShownArea(*overlay, stage, place.x, place.y, place.xScale);
  overlay->toFront();
  overlay->setVisible(false);
  pauseOverlay_ = overlay;

  // The map sets no gravity of its own; its character has none (see setUpCharacter).
  world_ = std::make_unique<engine::physics::World>(eng);
  world_->start();
  // Paused at once, so the bodies loaded by build() report no contacts until start() lets the
  // world run.
  world_->pause();
  eng.setMultitouch(true);
  mapActive_ = true;

  switchChallengeSound_ = eng.audio().load(kSwitchSound);
  switchNormalSound_ = eng.audio().load(kSwitchSound);
  music_ = eng.audio().loadStream(kMapMusic);
  // Channel 1 is the one buildBack() plays the music on.
  eng.audio().setVolume(1, 0.35);
  challengelevel_ = false;
}

// Collects the sprites of one tag and, if asked, inserts them into the scene view in list order,
// so the order of the calls decides what is drawn over what. Buttons, panel and lights are taken
// without inserting, because followCamera() moves that view and they must not travel with it.
engine::SpriteList MapScene::take(SpriteTag t, bool intoView) {
  engine::SpriteList list = mapLoader_->spritesByTag(tag(t));
  if (intoView)
    for (std::size_t i = 1; i <= list.size(); ++i)
      if (auto s = list.at(i)) sceneView_->insert(s);
  return list;
}

void MapScene::build(engine::Group& view) {
  // Set first, since take() inserts into it in the later parts.
  sceneView_ = &view;
  pixels_ = pixels();
  // prepare() must have run, as the document is loaded into the world made there.
  mapLoader_ = engine().documents().load(kMapDocument, world_.get());
  mapLoader_->removeBackground();
  missing_ = mapRequirements().check(*mapLoader_);
  if (!missing_.empty()) engine::logLine("map: " + missing_);
  // On a refusal none of the later parts is queued: the sprite lists stay empty and the camera
  // listener is not added.
  if (!game::goOnOnlyWith(engine(), *mapLoader_, "map")) return;

  // The rest in four frames after this one, while the fade still shows the scene left: on a
  // phone the document's load and the whole roster were two frames' work in one.
  buildLater([this] { buildBack(); });
  // Keep this order: buildSpots() changes path dots taken by buildBack(), and buildPlay() needs
  // the character, the buttons and the lock flags of the parts before it.
  buildLater([this] { buildFront(); });
  buildLater([this] { buildSpots(); });
  buildLater([this] { buildPlay(); });
}

void MapScene::buildBack() {
  engine().audio().play(1, music_, engine::Loops::endless());
  engine().audio().resume(1);

  // The roster, back to front.
  engine::SpriteList backdrops = take(SpriteTag::SWRBG, true);
  for (std::size_t i = 1; i <= backdrops.size(); ++i)
    if (auto s = backdrops.at(i)) s->fields().set("collType", std::string("passthru"));
  take(SpriteTag::BG3, true);
  more2_ = take(SpriteTag::MORE2, true);
  take(SpriteTag::BG2, true);
  enemy_ = take(SpriteTag::ENEMY, true);
  take(SpriteTag::DEFAULT_TAG, true);
  highList_ = take(SpriteTag::HIGH, true);
  pathDots_ = take(SpriteTag::LEVELSWITCH, true);
  take(SpriteTag::DEFAULTOVER, true);
  locations_ = take(SpriteTag::LS2REMOVE, true);
  aball_ = take(SpriteTag::ABALL, true);

  // high_ holds the SLIDET sprites, while the HIGH ones are in highList_. startBlink() tints and
  // switches high_, so the take comes first.
  high_ = take(SpriteTag::SLIDET, true);
  startBlink();

  revealSprites_ = take(SpriteTag::MOVEP, true);
  // Made transparent rather than invisible, because fade() changes alpha and leaves visibility
  // alone.
  setAlpha(revealSprites_[1], 0);
  setAlpha(revealSprites_[2], 0);

  crate_ = take(SpriteTag::MAINCHAR, true);
  setUpCharacter();
}

void MapScene::buildFront() {
  // Inserted after the character, so these layers are drawn in front of it.
  take(SpriteTag::FG, true);
  more_ = take(SpriteTag::MORE, true);
  take(SpriteTag::FG2, true);
  collect_ = take(SpriteTag::COLLECT, true);
  spawn_ = take(SpriteTag::SPAWN, true);

  buttons_ = take(SpriteTag::BUTTON, false);
  nameButtons();
}

void MapScene::buildSpots() {
  normalocations_ = take(SpriteTag::NORMAL, true);
  // Ties each table row to its sensor sprite by name; a row whose sensor is absent is passed over.
  for (const SensorRow& row : sensorTable())
    if (auto s = normalocations_.at(row.sensor)) s->fields().set("myName", row.name);

  hudPanel_ = take(SpriteTag::CHALLENGE, false);
  light_ = take(SpriteTag::EFFECT, false);
  take(SpriteTag::RANDOM2T, true);

  // Lock state.
  if (key("unlok")) {
    unlock_ = true;
    // Both alpha and visibility are set, since either one alone could leave the dots unseen.
    for (std::size_t d : {69u, 70u}) {
      setAlpha(pathDots_[d], 1);
      setVisible(pathDots_[d], true);
    }
    setVisible(hudPanel_[panel::glow2], false);
    setVisible(hudPanel_[panel::lockIcon], false);
  } else {
    unlock_ = false;
  }
  // glow2 starts hidden with or without the key; only the lock icon depends on it.
  setVisible(hudPanel_[panel::glow2], false);
  if (!key("unlok")) setVisible(hudPanel_[panel::lockIcon], true);

  coinchal_ = false;
  // Assumed open until one coin key turns out unset, so a single missing coin closes it and ends
  // the scan.
  bridge_ = true;
  for (const std::string& k : bridgeCoinKeys())
    if (!key(k)) {
      bridge_ = false;
      break;
    }
  bridge2_ = key("b2unlok");
  jumpbridge_ = false;
  jumpBtnVisible_ = false;
  takeMarks();
}

void MapScene::buildPlay() {
  // Only contacts of the character are listened to; without a character no listener is set.
  if (auto c = crate_.at(1))
    world_->setContactListener(*c, engine::physics::ListenerKind::table,
                               [this](const engine::physics::ContactEvent& ev) { onContact(ev); });
  uusipositio_ = true;
  cratemoving_ = false;
  jump_ = 0;
  move_ = 0;

  armReveals();
  openLocations();
  hideFreshMap();
  // Gates outlast a visit, so the bridge top may still be open from the last one. It is closed
  // while the reveals are played, then decided afresh: all coins without the unlock still leave it
  // closed.
  gate(kBridgeTop) = false;
  playReveals();
  gate(kBridgeTop) = unlock_ && bridge_;

  wireControls();
  layOutHud();
  showPanelOfBuiltSpot();

  // Added last, so that no frame moves the view before the character and the panel are in place.
  engine().bus().add("frame", kFollowCamera, [this](const engine::BusEvent&) { followCamera(); });
}

void MapScene::setUpCharacter() {
  auto c = crate_.at(1);
  if (!c) return;
  c->fields().set("myName", std::string("crate"));
  // The character walks on timed legs, not by physics: a dynamic body (so the static spot
  // sensors report it) that gravity leaves alone and that never turns.
  if (auto* body = engine::physics::bodyOf(*c)) {
    if (body->type() != engine::physics::BodyType::dynamicBody) body->setType(engine::physics::BodyType::dynamicBody);
    body->setGravityScale(0);
    body->setFixedRotation(true);
    body->setLinearVelocity(0, 0);
  }
  // Every row is tried, so if several restart keys are set the last row wins; if none is, the
  // character stays where the document put it.
  for (const RestartRow& spot : restartPositions())
    if (key(game::restartSpotKey(spot.spot))) c->setPosition(spot.at.x, spot.at.y);
  c->runAnimation("hmap2idle");
  c->setXScale(kFacing);
}

void MapScene::nameButtons() {
  const std::pair<std::size_t, const char*> roles[] = {
      {1, "button"},    {2, "button2"},   {9, "button5"},   {10, "button6"},  {11, "button7"},
      {12, "button8"},  {13, "button9"},  {14, "button10"}, {15, "button11"}, {16, "button12"},
      {17, "button13"}, {18, "button14"}, {19, "button15"}, {20, "button16"},
  };
  // The same role goes into three fields, so a lookup by any of them finds the same name.
  // Positions 3 to 8 get no role here.
  for (const auto& [p, role] : roles)
    if (auto b = buttons_.at(p))
      for (const char* field : {"myName", "collType", "objType"}) b->fields().set(field, std::string(role));
  // The pressed left image (11), resume (15) and quit (20) are among those that start hidden.
  for (std::size_t p : {11u, 15u, 16u, 17u, 18u, 20u}) setVisible(buttons_[p], false);
}

void MapScene::takeMarks() {
  silver_.clear();
  gold_.clear();
  // Marks are stored from index 1 while the row's names start at 0: k = 2 reads row.silver[1] into
  // silver_[spot][2]. Index 0 stays false, and so does a mark with no key name.
  for (const SensorRow& row : sensorTable())
    for (std::size_t k = 1; k <= 3; ++k) {
      const std::string& s = row.silver[k - 1];
      const std::string& g = row.gold[k - 1];
      silver_[row.spot][k] = !s.empty() && key(s);
      gold_[row.spot][k] = !g.empty() && key(g);
    }
  // These fixed entries must follow the loop, which would otherwise overwrite them if the table
  // has a row for the same spot. Here mark 1 is set, mark 2 follows the save and mark 3 is off.
  gold_[kFinalSpot] = {false, true, key("lv22g2"), false};
  silver_[kBridgeSensor] = {false, true, false, false};
  gold_[kBridgeSensor] = {false, true, false, false};
}

void MapScene::startBlink() {
  game::BlinkCycle::Spec spec;
  spec.tickMs = 224;
  spec.offDelayMs = 640;
  spec.onDelayMs = 500;
  // The callbacks hold this scene and read high_ when called, so the cycle must not outlive the
  // scene; stop() halts it and the destructor drops it.
  spec.groupSize = [this] { return high_.size(); };
  spec.off = [this](std::size_t) {
    for (std::size_t i : {4u, 3u, 2u, 1u}) setVisible(high_[i], false);
  };
  spec.on = [this](std::size_t) {
    for (std::size_t i : {1u, 2u, 3u, 4u}) setVisible(high_[i], true);
  };
  blink_ = std::make_unique<game::BlinkCycle>(timers(), timer5b1owmspc_, meteohightimespc_, std::move(spec));
  blink_->start();
  // The tint takes fractions of 1: 248, 200 and 8 of 255 come to about 0.97, 0.78 and 0.03, a warm
  // yellow at 0.8 alpha.
  for (std::size_t i = 1; i <= 4; ++i)
    if (auto s = high_.at(i)) s->setTint({248 / 255.0, 200 / 255.0, 8 / 255.0, 0.8});
}

void MapScene::start() {
  engine().setActivityIndicator(false);
  // The controls answer during the fade-in: under a pause menu taken then, the physics waits
  // for the resume, or the first sensor contact would light the panel over the menu.
  if (world_ && !menuOpen_) world_->start();
  for (std::string_view name : transit::transitsRemovedByMapStart()) engine().scenes().removeScene(std::string(name));
}

void MapScene::stop() {
  // Resetting the loader makes a second stop() pass over this block and leaves the destructor
  // nothing to remove.
  if (mapLoader_) {
    mapLoader_->setDocumentPaused(true);
    mapLoader_->remove();
    mapLoader_.reset();
  }
  mapActive_ = false;
  engine().bus().remove("frame", kFollowCamera);
  engine().bus().remove("frame", kCrateMain);
  // RevealLook reports itself alive at all times, so its tween would not end along with the
  // sprites and is cancelled by hand.
  if (look_) engine().tweens().cancelAllOf(look_.get());
  lookAt_.reset();
  engine().setActivityIndicator(true);
  if (blink_) blink_->stop();
  // The other two timer handles were passed to the blink cycle, stopped just before.
  timer1_.cancel();
  timer1s4owm_.cancel();
  engine().requestCollect();
}

void MapScene::release() {
  engine().requestCollect();
  if (auto v = view().lock()) v->removeSelf();
  mapActive_ = false;
}

// --- camera ---------------------------------------------------------------------------------------

void MapScene::followCamera() {
  auto c = crate_.at(1);
  if (!c) return;
  const double x = c->x(), y = c->y();
  // The test uses the character's own position, not the camera target, which can turn away to a
  // reveal.
  if (mapActive_ && kCameraFollows.holds({x, y})) {
    const CameraOffset off = cameraOffset(pixels_);
    const MapPoint target = cameraTarget();
    // The view moves opposite to the target: with an offset of 240 and a target at 1000, x becomes
    // -760, which puts the target at 240 on screen at unit scale.
    sceneView_->setPosition(off.x - target.x, off.y - target.y);
    if (off.unitScale) sceneView_->setScale(1, 1);
    return;
  }
  // Once the map is inactive or the character leaves the followed area, the listener removes
  // itself and the view stays put until something adds it again.
  engine().bus().remove("frame", kFollowCamera);
}

// --- helpers -----------------------------------------------------------------------------------------

void MapScene::tween(const Sprite& s, engine::TweenSpec spec) {
  // The tween gets a weak pointer, so it does not keep a removed sprite alive. An empty handle
  // starts nothing.
  if (auto p = s.lock()) engine().tweens().to(std::weak_ptr<engine::Tweenable>(p), std::move(spec));
}

void MapScene::fade(const Sprite& s, double alpha, double ms) {
  engine::TweenSpec spec;
  spec.alpha = alpha;
  spec.timeMs = ms;
  tween(s, std::move(spec));
}

void MapScene::setVisible(const Sprite& s, bool on) {
  // An empty handle is ignored, so callers can name a position without checking that its sprite
  // still exists.
  if (auto p = s.lock()) p->setVisible(on);
}

void MapScene::setAlpha(const Sprite& s, double alpha) {
  if (auto p = s.lock()) p->setAlpha(alpha);
}

void MapScene::removeSprite(const Sprite& s) {
  if (auto p = s.lock()) {
    // Path and animation are halted before the removal, so neither goes on driving a sprite that
    // has left the scene.
    p->holdPath();
    p->holdAnimation();
    p->removeSelf();
  }
}

const engine::SpriteList& MapScene::list(Family f) const {
  switch (f) {
    case Family::pathDots: return pathDots_;
    case Family::locations: return locations_;
    case Family::high: return highList_;
  }
  // Reached only by a value outside the three families; the reference returned is to a member, so
  // it lives as long as the scene.
  return pathDots_;
}

// --- what the harness sees -----------------------------------------------------------------------

nlohmann::ordered_json MapScene::describe() {
  nlohmann::ordered_json m;
  // An unset location is reported as null, which keeps "no contact yet" apart from any spot
  // number.
  m["location"] = location_ ? nlohmann::ordered_json(*location_) : nlohmann::ordered_json(nullptr);
  m["uusipositio"] = uusipositio_;
  m["mapActive"] = mapActive_;
  m["challengelevel"] = challengelevel_;
  m["unlock"] = unlock_;
  m["bridge"] = bridge_;
  m["lvAnim1st"] = globals_->lvAnim1st ? nlohmann::ordered_json(*globals_->lvAnim1st) : nlohmann::ordered_json(nullptr);
  nlohmann::ordered_json gates = nlohmann::ordered_json::array();
  std::vector<int> spots = levelSpots();
  spots.push_back(kBridgeTop);
  // The bridge top is appended out of order, so sorting keeps the gate list ascending. Spot 1 is
  // left out below by n >= 2.
  std::sort(spots.begin(), spots.end());
  for (int n : spots)
    if (n >= 2 && globals_->gateOpen(n)) gates.push_back(n);
  m["openGates"] = gates;
  if (auto c = crate_.at(1))
    m["character"] = {{"x", game::snapshotNumber(c->x())},
                      {"y", game::snapshotNumber(c->y())},
                      {"xScale", game::snapshotNumber(c->xScale())},
                      {"animation", c->animationName()}};
  else
    m["character"] = nullptr;
  nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
  for (std::size_t i = 1; i <= buttons_.size(); ++i)
    if (auto b = buttons_.at(i); b && b->visibleInTree()) buttons.push_back(i);
  m["visibleButtons"] = buttons;
  // The panel as the player reads it: shown items (marks and lock by visibility, the rest
  // by alpha).
  nlohmann::ordered_json shown = nlohmann::ordered_json::array();
  const std::size_t panelCount = listCounts().panel;
  // The alpha limit drops items that have all but faded out: 0.005 is not listed, 0.02 is.
  for (std::size_t i = 1; i <= hudPanel_.size() && i <= panelCount; ++i)
    if (auto p = hudPanel_.at(i); p && p->visibleInTree() && p->alpha() > 0.01) shown.push_back(i);
  m["panel"] = shown;
  return {{"map", m}};
}

bool MapScene::movePlayer(double x, double y) {
  auto c = crate_.at(1);
  if (!c) return false;
  // Sets the place directly, without a walk or a gate check, in the coordinates of the character's
  // parent.
  c->setPosition(x, y);
  return true;
}

game::PlayerMove MapScene::movePlayerTo(const engine::DisplayObject& sprite) {
  auto c = crate_.at(1);
  if (!c) return game::PlayerMove::noPlayer;
  // The meeting place is worked out in the space of the character's parent, as movePlayer()
  // expects; when there is none, the character is left where it was.
  const auto at = game::placeToMeet(sprite, c->parent());
  if (!at) return game::PlayerMove::offLevel;
  movePlayer(at->x, at->y);
  return game::PlayerMove::moved;
}

void registerMapScene(engine::SceneManager& scenes) {
  // Created once, outside the factory, so each new MapScene gets the same gates and reveal states;
  // creating it inside would forget them on every visit.
  auto globals = std::make_shared<MapGlobals>();
  scenes.registerScene(std::string(transit::kMapScene), [globals](engine::Engine& e) {
    return std::make_unique<MapScene>(e, globals);
  });
}

}  // namespace worldmap
