// What every registered level must do, checked for each the moment it is registered: its
// document, its entry, pause and resume, its exits with their waits and fades, a teardown that
// leaves nothing behind, a fresh second entry, and its recorded runs replayed from the map.
// Each check names the level and what is wrong, so a new level's fault reads at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

#include <unistd.h>

#include "app/harness/game_harness.h"
#include "app/keys/key_controls.h"
#include "engine/engine.h"
#include "levels/dt2/dt2_level.h"
#include "levels/level_common.h"
#include "levels/register_levels.h"
#include "map/map_tables.h"
#include "runtime/draw_places.h"
#include "runtime/features/timed_collapse.h"
#include "runtime/level_feature.h"
#include "runtime/level_scene.h"
#include "runtime/save_keys.h"
#include "tests/levels/fall_check.h"
#include "tests/levels/guide_level.h"
#include "tests/support/autopilot.h"
#include "tools/leveldoc/leveldoc.h"
#include "tests/support/left_out_spots.h"
#include "tests/support/level_printer.h"
#include "tools/scenario/scenario.h"
#include "transit/transit_table.h"

namespace {

using game::GameHarness;
using game::LevelConfig;
using game::LevelPhase;
using json = nlohmann::ordered_json;
using Config = std::shared_ptr<const LevelConfig>;
using Problems = std::vector<std::string>;

constexpr double kFrameMs = 1000.0 / 60.0;

std::string joined(const Problems& problems) {
  std::string out;
  for (const auto& p : problems) out += p + "\n";
  return out;
}

// The whole game with this level registered under its name (a stand-in for the registry's
// own, so a check can be shown a faulty level) and, when asked, an empty map.
GameHarness::Options optionsFor(const Config& config, bool standInMap) {
  GameHarness::Options o;
  // The guide's levels have their documents in a copy of the game's assets.
  if (guide_level::isGuide(*config)) o.assetsRoot = guide_level::assetsRoot();
  o.moreScenes = [config, standInMap](engine::SceneManager& scenes) {
    levels::registerLevelScene(scenes, config);
    if (standInMap) scenes.registerScene("spc1", [](engine::Engine& e) { return std::make_unique<engine::Scene>(e); });
  };
  return o;
}

game::LevelScene* levelIn(GameHarness& h, const LevelConfig& config) {
  return dynamic_cast<game::LevelScene*>(h.engine().scenes().find(config.scene));
}

// Runs single frames until the test holds; false when it did not within the time.
bool runUntil(GameHarness& h, const std::function<bool()>& test, double timeoutMs) {
  const double end = h.nowMs() + timeoutMs;
  while (!test()) {
    if (h.nowMs() >= end) return false;
    h.runFrames(1);
  }
  return true;
}

std::optional<GameHarness::Point> button(GameHarness& h, std::size_t position) { return h.centreOf("BUTTON", position); }

// A tap on a BUTTON position; false when the current scene has no such button.
bool tapButton(GameHarness& h, std::size_t position) {
  auto at = button(h, position);
  if (!at) return false;
  h.tap(*at);
  return true;
}

std::string readFile(const std::filesystem::path& f) {
  std::ifstream in(f);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path runFile(const LevelConfig& config, const std::string& run) {
  return std::filesystem::path(TEST_SCENARIOS_DIR) / (guide_level::runsName(config) + "-" + run + ".json");
}

using fall_check::placeOf;

// The pose rule chooses what the player shows; an animation run on the player from anywhere
// else (a level's hook, a feature) shows as one the rule did not leave there.
std::string poseProblem(game::LevelScene& lv) {
  auto p = lv.player().lock();
  if (!p || p->removed() || p->animationName() == lv.posedAnimation()) return "";
  return "its player shows \"" + p->animationName() + "\" where the pose rule left \"" + lv.posedAnimation() +
         "\": an animation run on the player itself (name its cause in LevelScene::pose instead)";
}

// Tweens running on what the level shows (its document's sprites, its view, its screen
// images) that the scene did not start: put on the engine's own tweens, which the pause menu
// does not hold and the teardown does not end.
Problems strayTweens(game::LevelScene& lv, const std::string& when) {
  struct Shown {
    const engine::DisplayObject* object;
    const char* name;  // null for a sprite of the document, named by its place
  };
  std::map<const engine::Tweenable*, Shown> shown;
  auto add = [&](const engine::DisplayObject* o, const char* name) {
    if (o && !o->removed()) shown[o] = {o, name};
  };
  if (lv.document())
    for (const auto& s : lv.document()->sprites()) add(s.get(), nullptr);
  add(lv.sceneView(), "its view");
  add(lv.backdrop.lock().get(), "its backdrop");
  add(lv.pauseOverlay.lock().get(), "its pause image");
  Problems p;
  for (const auto& t : lv.engine().tweens().live()) {
    auto it = shown.find(t.target);
    if (t.held || lv.startedTween(t.id) || it == shown.end()) continue;
    const auto& [object, name] = it->second;
    const std::string what = name ? name : placeOf(lv, *static_cast<const engine::DocumentSprite*>(object));
    p.push_back(lv.config().scene + ": " + what + " tweens " + when +
                ", on the engine's own tweens (tween through the scene: LevelScene::tween or decorTween)");
  }
  return p;
}

// --- the checks -------------------------------------------------------------------------------

// Entered as the map's load transit would enter it.
Problems enterFromItsLoadScene(GameHarness& h, const LevelConfig& config) {
  const std::string& n = config.scene;
  h.enterScene(config.loadScene);
  if (!h.waitForScene(n, 5000)) return {n + ": not entered from its load scene \"" + config.loadScene + "\""};
  Problems p;
  const auto loaded = h.loadedScenes();
  if (std::count(loaded.begin(), loaded.end(), config.loadScene))
    p.push_back(n + ": its start step left its load scene \"" + config.loadScene + "\" loaded");
  auto* lv = levelIn(h, config);
  if (!lv) return {n + ": not a level scene"};
  if (lv->phase() != LevelPhase::phasePlaying)
    p.push_back(n + ": in " + std::string(game::phaseName(lv->phase())) + " after its start step, not in play");
  if (h.indicator()) p.push_back(n + ": the activity indicator is still on in play");
  if (const auto pose = poseProblem(*lv); !pose.empty()) p.push_back(n + ": at its start " + pose);
  return p;
}

Problems documentProblems(const Config& config) {
  GameHarness h(optionsFor(config, true));
  const std::size_t before = h.console().size();
  const std::string& n = config->scene;
  h.enterScene(config->scene);
  h.runFrames(1);
  auto* lv = levelIn(h, *config);
  if (!lv) return {n + ": not a level scene"};
  Problems p;
  if (config->document.empty())
    p.push_back(n + ": registered without a document");
  else if (!lv->document() || !lv->document()->loaded())
    p.push_back(n + ": its document \"" + config->document + "\" did not load");
  if (!lv->missingRequirements().empty()) p.push_back(n + ": its document lacks " + lv->missingRequirements());
  if (config->requirements.empty())
    p.push_back(n + ": declares no document requirements (LevelConfig::requirements), so a missing or misnamed sprite "
                    "passes unseen");
  for (const auto& r : lv->refusal()) p.push_back(n + ": refused at load: " + r);
  for (std::size_t i = before; i < h.console().size(); ++i) p.push_back(n + ": console at load: " + h.console()[i]);
  return p;
}

// As built: the start stands on a floor, and every fall over the course ends on a floor or
// in its fall-out zone within seconds (tests/levels/fall_check.h says what counts).
Problems fallProblems(const Config& config) {
  GameHarness h(optionsFor(config, true));
  h.enterScene(config->scene);
  h.runFrames(1);
  auto* lv = levelIn(h, *config);
  if (!lv) return {config->scene + ": not a level scene"};
  // A refused level is not played: its document check says why, and no fall follows from it.
  if (!lv->refusal().empty()) return {};
  return fall_check::fallProblems(*lv);
}

// Whether the level is refused at load, once per level: every check but its document's would
// only report what follows from the refusal.
bool refusedAtLoad(const Config& config) {
  static std::map<std::string, bool> known;
  const std::string key = config->scene + "/" + config->document;
  if (auto it = known.find(key); it != known.end()) return it->second;
  GameHarness h(optionsFor(config, true));
  h.enterScene(config->scene);
  h.runFrames(1);
  auto* lv = levelIn(h, *config);
  return known[key] = lv && !lv->refusal().empty();
}

// Every key the level saves is one the catalogue keeps; any other is lost in silence.
Problems keyProblems(const LevelConfig& config) {
  // The game's own spots' keys are written in the catalogue; a later spot's come from its row.
  const worldmap::LaunchRow* row = nullptr;
  for (const auto& r : worldmap::launchTable())
    if (r.loadScene == config.loadScene) row = &r;
  const std::string where =
      row && row->spot <= worldmap::kSpots
          ? " (runtime/save_keys.cpp)"
          : ": a level of a later spot takes its keys from its spot's row (worldmap::SpotRow, its coins' "
            "game::silverCoinKey(spot, k)), which adds them to the catalogue with the spot";
  Problems p;
  // A row the map left out takes its keys with it: that is the fault to mend.
  if (const std::string left = game_testing::leftOutSpots(config.loadScene); !left.empty())
    return {config.scene + ": " + left.substr(0, left.size() - 1)};
  for (const auto& k : levels::keysOutsideTheCatalogue(config))
    p.push_back(config.scene + ": " + k + " is not in the save-key catalogue" + where);
  for (const auto& coin : levels::coinsKeyedForAnotherSpot(config)) p.push_back(config.scene + ": " + coin);
  return p;
}

// The time from one moment to the next, as the frames show it: a timer or a fade ends on the
// first frame at or after its time.
Problems timedAs(const std::string& what, double ms, double wantMs) {
  if (ms + 1e-6 >= wantMs && ms < wantMs + kFrameMs + 1e-6) return {};
  std::ostringstream s;
  s << what << " took " << ms << " ms, not " << wantMs;
  return {s.str()};
}

struct Exit {
  std::size_t button;       // on the pause menu
  std::string target;       // the scene it goes through
  double waitMs, fadeMs;
};

using Registrations = std::set<std::pair<std::string, std::string>>;
Registrations registrationsOf(engine::Engine& eng) {
  const auto all = eng.bus().registrations();
  return {all.begin(), all.end()};
}

// The exit's button on the menu up (the pause menu unless a result screen is up): the
// teardown, the wait and the fade into its scene. With `leftBehind`, also what of the level
// outlived its teardown and its removal; `before` is the bus before the level was entered.
Problems leaveThrough(GameHarness& h, const LevelConfig& config, const Exit& exit, const Registrations& before,
                      Problems* leftBehind) {
  const std::string& n = config.scene;
  auto* lv = levelIn(h, config);
  auto& eng = h.engine();
  if (!lv->state().menuUp && (!tapButton(h, config.buttons.pause) || !lv->state().menuUp))
    return {n + ": the pause button shows no menu"};

  // What is the level's own: listeners it added, every sprite of its document.
  Registrations own;
  for (const auto& r : registrationsOf(eng))
    if (!before.count(r)) own.insert(r);
  std::vector<std::weak_ptr<engine::DocumentSprite>> sprites;
  if (lv->document())
    for (const auto& s : lv->document()->sprites()) sprites.push_back(s);

  auto at = button(h, exit.button);
  if (!at) return {n + ": no button " + std::to_string(exit.button) + " on its pause menu"};
  h.touch(engine::TouchPhase::began, *at);
  if (lv->phase() != LevelPhase::phaseLeaving) {
    h.runFrames(1);
    h.touch(engine::TouchPhase::ended, *at);
  }
  if (lv->phase() != LevelPhase::phaseLeaving)
    return {n + ": button " + std::to_string(exit.button) + " on its pause menu did not tear the level down"};
  if (leftBehind) {
    const auto tweens = strayTweens(*lv, "after the teardown");
    leftBehind->insert(leftBehind->end(), tweens.begin(), tweens.end());
  }
  const double tornDown = h.nowMs();
  if (!runUntil(h, [&] { return eng.scenes().current() == exit.target; }, exit.waitMs + 1000))
    return {n + ": \"" + exit.target + "\" was not entered after the teardown"};
  const double entered = h.nowMs();
  Problems p = timedAs(n + ": the wait before \"" + exit.target + "\"", entered - tornDown, exit.waitMs);
  if (leftBehind) {
    // The level is still loaded here, its stop step run and the next scene's not yet: nothing
    // of it may be pending or listening.
    if (const auto pending = lv->timers().pendingCount() + lv->decorTimers().pendingCount())
      leftBehind->push_back(n + ": " + std::to_string(pending) + " of its timers still pending");
    // Past the scene's own: whatever no other loaded scene owns was scheduled on the engine's
    // timers by the level, but for the application's writes it leaves by design (the
    // first-clear guard's and the story's, held in timer1s4).
    std::size_t accounted = lv->timers().pendingCount() + lv->decorTimers().pendingCount() +
                            lv->handleNamed("timer1s4").pendingCount();
    for (const auto& name : eng.scenes().loaded())
      if (name != n) accounted += eng.scenes().find(name)->timers().pendingCount();
    if (const auto stray = eng.timers().pendingCount() - accounted)
      leftBehind->push_back(n + ": " + std::to_string(stray) + " timers it scheduled on the engine's own still pending");
    const Registrations now = registrationsOf(eng);
    for (const auto& [event, name] : own)
      if (now.count({event, name}))
        leftBehind->push_back(n + ": its listener \"" + name + "\" on \"" + event + "\" is still registered");
  }
  runUntil(h, [&] { return !eng.scenes().transitioning(); }, exit.fadeMs + 1000);
  const auto fade = timedAs(n + ": the fade into \"" + exit.target + "\"", h.nowMs() - entered, exit.fadeMs);
  p.insert(p.end(), fade.begin(), fade.end());
  if (leftBehind) {
    runUntil(h, [&] { return !eng.scenes().find(n); }, 3000);
    if (eng.scenes().find(n)) leftBehind->push_back(n + ": \"" + exit.target + "\" did not remove it");
    std::size_t onStage = 0;
    for (const auto& w : sprites) {
      auto s = w.lock();
      if (!s) continue;
      const engine::DisplayObject* top = s.get();
      while (top->parent()) top = top->parent();
      onStage += top == &eng.stage().root();
    }
    if (onStage) leftBehind->push_back(n + ": " + std::to_string(onStage) + " sprites of its document still on the stage");
  }
  return p;
}

// The recorded run's level part: its steps after its own entry.
json levelSteps(const json& run) {
  json steps = json::array();
  for (const auto& s : run)
    if (!s.contains("enter") && !s.contains("waitFor")) steps.push_back(s);
  return steps;
}

json levelSteps(const json& run);

// Parts entered from the clear of the part before them rather than from the map: the scene
// whose quit, once cleared, leads into the load scene.
const std::map<std::string, std::string> kEnteredFrom = {{"mallp2load", "mallp1"}, {"mallp2loadChal", "mallp1Chal"}};

std::optional<json> mapRoad(const LevelConfig& config);

// Through the part before: its road, its recorded clear run and its quit.
std::optional<json> roadThroughThePartBefore(const LevelConfig& config) {
  auto it = kEnteredFrom.find(config.loadScene);
  if (it == kEnteredFrom.end()) return std::nullopt;
  Config before;
  for (const auto& c : levels::allLevelConfigs())
    if (c->scene == it->second) before = c;
  if (!before) return std::nullopt;
  auto road = mapRoad(*before);
  const auto file = runFile(*before, "clear");
  if (!road || !std::filesystem::exists(file)) return std::nullopt;
  for (const auto& s : levelSteps(json::parse(readFile(file), nullptr, false))) road->push_back(s);
  road->push_back({{"tap", {{"tag", "BUTTON"}, {"index", before->buttons.quit}}}});
  road->push_back({{"waitFor", {{"scene", config.scene}}}, {"timeout", before->quitDelayMs + 12000}});
  return road;
}

// From the map: the level's spot open and the character on it, challenge mode switched on for
// a twin, Go; or through the part before it.
std::optional<json> mapRoad(const LevelConfig& config) {
  const worldmap::LaunchRow* row = nullptr;
  for (const auto& r : worldmap::launchTable())
    if (r.loadScene == config.loadScene) row = &r;
  if (!row) return roadThroughThePartBefore(config);
  json keys = {{"owm1", false}, {"owm2anim", false}, {"unlok", row->challenge}};
  for (const auto& location : worldmap::locationTable())
    if (location.n <= row->spot) keys[game::unlockedKey(location.n)] = true;
  for (const auto& restart : worldmap::restartPositions())
    keys[game::restartSpotKey(restart.spot)] = restart.spot == row->restartSpot;
  // The bridge top opens with every coin and challenge mode unlocked; the jump walks up to it.
  const bool bridgeTop = row->spot == worldmap::kBridgeTop;
  if (bridgeTop) {
    keys["unlok"] = true;
    for (int n = 1; n <= 21; ++n)
      for (int k = 1; k <= 3; ++k) keys[game::silverCoinKey(n, k)] = keys[game::goldCoinKey(n, k)] = true;
  }
  // The last spot's challenge opens with the bonus level's coin.
  if (row->spot == worldmap::kFinalSpot && row->challenge) keys["b2unlok"] = true;
  json road = json::array();
  road.push_back({{"setSave", keys}});
  road.push_back({{"enter", "titlescreenload"}});
  road.push_back({{"waitFor", {{"scene", "spc1"}}}, {"timeout", 5000}});
  road.push_back({{"wait", 100}});
  if (row->challenge) road.push_back({{"hold", {{"tag", "BUTTON"}, {"index", 4}}}, {"ms", 100}});
  if (bridgeTop) {
    road.push_back({{"tap", {{"tag", "BUTTON"}, {"index", 8}}}});
    road.push_back({{"wait", 2000}});
  }
  // A spot whose restart stands one spot back (the last one) is walked to, right.
  if (row->restartSpot == row->spot - 1) {
    road.push_back({{"hold", {{"tag", "BUTTON"}, {"index", 10}}}, {"ms", 1200}});
    road.push_back({{"wait", 300}});
  }
  road.push_back({{"tap", {{"tag", "BUTTON"}, {"index", 2}}}});
  road.push_back({{"waitFor", {{"scene", config.scene}}}, {"timeout", row->delayMs + 12000}});
  return road;
}

// A check of a run at the end of every frame (after the documents' step), while the level is
// the current scene; it keeps the first problem it finds.
class FrameWatch {
 public:
  FrameWatch(GameHarness& h, const LevelConfig& config) : h_(h), scene_(config.scene) {
    id_ = h.engine().addFrameSystem(engine::frame_order::documents + 1, [this] {
      auto* lv = dynamic_cast<game::LevelScene*>(h_.engine().scenes().find(scene_));
      if (problem_.empty() && lv && h_.currentScene() == scene_) frameEnded(*lv);
    });
  }
  virtual ~FrameWatch() { h_.engine().removeFrameSystem(id_); }
  FrameWatch(const FrameWatch&) = delete;
  FrameWatch& operator=(const FrameWatch&) = delete;
  const std::string& problem() const { return problem_; }

 protected:
  virtual void frameEnded(game::LevelScene& lv) = 0;
  GameHarness& h_;
  std::string problem_;

 private:
  std::string scene_;
  engine::Engine::HookId id_ = 0;
};

// Watches, at the end of every frame the level's world ran, that the foot counts no more
// ground than the physics says holds it up: bodies with a ground name whose touching element
// is not a sensor. A sensor carries nothing, whatever its name.
class GroundWatch : public FrameWatch {
 public:
  using FrameWatch::FrameWatch;

 private:
  void frameEnded(game::LevelScene& lv) override {
    if (!lv.world().running()) return;
    auto p = lv.player().lock();
    const auto* body = p ? engine::physics::bodyOf(*p) : nullptr;
    if (!body) return;
    int solid = 0;
    for (const auto& c : body->touching()) {
      auto other = c.other.lock();
      const auto* ob = other ? engine::physics::bodyOf(*other) : nullptr;
      solid += c.selfElement == 2 && ob && lv.isGround(game::roleOf(*other)) && !ob->elementIsSensor(c.otherElement);
    }
    if (lv.crate.canJump > solid) {
      std::ostringstream out;
      out << "counts " << lv.crate.canJump << " ground under the foot at " << h_.nowMs() << " ms, where " << solid
          << " bodies that are not sensors touch it";
      problem_ = out.str();
    }
  }
};

// Watches the player's contacts: a change of body type (the player's or the other body's)
// never ends a contact that then begins again within the steps the physics takes to pair the
// bodies anew, as if the two had parted and met. The level rules would read a new touch.
class TypeChangeWatch : public FrameWatch {
 public:
  using FrameWatch::FrameWatch;

 private:
  using BodyType = engine::physics::BodyType;
  using Pair = std::tuple<const engine::DisplayObject*, int, int>;  // the other, the player's element, its
  struct Parting {
    std::int64_t frame;
    std::string change;
  };

  // The types the touching bodies had when this frame ended: what a contact event of the next
  // frame compares with.
  void frameEnded(game::LevelScene& lv) override {
    ++frame_;
    auto p = lv.player().lock();
    const auto* body = p ? engine::physics::bodyOf(*p) : nullptr;
    if (!body) return;
    level_ = &lv;
    if (p.get() != player_) {
      player_ = p.get();
      lv.world().addContactListener(*p, "typeChangeWatch", [this](const engine::physics::ContactEvent& ev) { heard(ev); });
    }
    playerType_ = body->type();
    types_.clear();
    for (const auto& c : body->touching())
      if (auto other = c.other.lock())
        if (const auto* ob = engine::physics::bodyOf(*other)) types_[other.get()] = ob->type();
  }

  // Its role name, or its tag and place in the document.
  std::string nameOf(const engine::DisplayObject& obj) const {
    if (auto role = game::roleOf(obj); !role.empty()) return role;
    auto* s = dynamic_cast<const engine::DocumentSprite*>(&obj);
    return s ? placeOf(*level_, *s) : "a sprite";
  }

  static std::string typeChange(const std::string& whose, BodyType from, BodyType to) {
    return whose + "'s type (" + engine::physics::bodyTypeName(from) + " to " + engine::physics::bodyTypeName(to) + ")";
  }

  void heard(const engine::physics::ContactEvent& ev) {
    auto self = ev.self.lock();
    auto other = ev.other.lock();
    const auto* pb = self ? engine::physics::bodyOf(*self) : nullptr;
    const auto* ob = other ? engine::physics::bodyOf(*other) : nullptr;
    if (!pb || !ob || !problem_.empty()) return;
    const Pair pair{other.get(), ev.selfElement, ev.otherElement};
    if (ev.phase == engine::physics::ContactPhase::ended) {
      std::string change;
      if (pb->type() != playerType_) change = typeChange("the player", playerType_, pb->type());
      auto was = types_.find(other.get());
      if (was != types_.end() && was->second != ob->type()) change = typeChange(nameOf(*other), was->second, ob->type());
      if (!change.empty()) partings_[pair] = {frame_, change};
      return;
    }
    auto parted = partings_.find(pair);
    if (parted == partings_.end() || frame_ - parted->second.frame > kFramesToPairAgain) return;
    std::ostringstream out;
    out << "at " << h_.nowMs() << " ms: a change of " << parted->second.change
        << " ended the contact of the player's element " << ev.selfElement << " with " << nameOf(*other)
        << "'s element " << ev.otherElement << " and began it again";
    problem_ = out.str();
  }

  // The physics pairs a body anew on the step of its type change (when that step has new
  // contacts to find anyway) or on one of the two after it.
  static constexpr std::int64_t kFramesToPairAgain = 2;
  game::LevelScene* level_ = nullptr;
  const engine::DisplayObject* player_ = nullptr;
  std::int64_t frame_ = 0;
  BodyType playerType_ = BodyType::dynamicBody;
  std::map<const engine::DisplayObject*, BodyType> types_;
  std::map<Pair, Parting> partings_;
};

// Watches, at the end of every frame, that the player shows what the pose rule chose.
class PoseWatch : public FrameWatch {
 public:
  using FrameWatch::FrameWatch;

 private:
  void frameEnded(game::LevelScene& lv) override {
    if (const auto pose = poseProblem(lv); !pose.empty()) {
      std::ostringstream out;
      out << "at " << h_.nowMs() << " ms: " << pose;
      problem_ = out.str();
    }
  }
};

// Watches the far content that the level leaves out of its view (a parallax layer's sprites,
// drawn fixed on screen): from frame to frame each moves on screen with the view, never
// against it and never faster, and while the level plays the layer reaches past both edges
// of the screen, so it never runs out along the course. A held layer is compared when it goes
// on, with the view's change meanwhile. Sprites on paths of their own are left out.
class FarContentWatch : public FrameWatch {
 public:
  using FrameWatch::FrameWatch;

 private:
  struct Seen {
    double x, y;
  };

  void frameEnded(game::LevelScene& lv) override {
    const engine::Group* view = lv.sceneView();
    if (!lv.document() || !view) return;
    const double width = h_.engine().stage().contentWidth();
    for (const auto& layer : lv.document()->parallaxLayers()) {
      const auto group = layer->group().lock();
      if (!group || layer->paused()) continue;
      const Seen v{view->x(), view->y()};
      auto was = views_.find(layer.get());
      double left = 0, right = 0;
      bool any = false;
      for (const auto& held : layer->sprites()) {
        const auto s = held.lock();
        if (!s || s->parent() != group.get() || s->hasPath()) continue;
        const double half = s->width() * std::fabs(s->xScale()) / 2;
        left = any ? std::min(left, s->x() - half) : s->x() - half;
        right = any ? std::max(right, s->x() + half) : s->x() + half;
        any = true;
        const Seen now{s->x(), s->y()};
        auto before = sprites_.find(s.get());
        if (before != sprites_.end() && was != views_.end()) {
          const double dx = now.x - before->second.x, dy = now.y - before->second.y;
          const double vx = v.x - was->second.x, vy = v.y - was->second.y;
          auto along = [](double d, double by) { return d * by >= -1e-6 && std::fabs(d) <= std::fabs(by) + 1e-6; };
          if (!along(dx, vx) || !along(dy, vy)) {
            std::ostringstream out;
            out << "at " << h_.nowMs() << " ms: " << placeOf(lv, *s) << " of parallax layer \"" << layer->name()
                << "\", left out of the view, moved (" << dx << ", " << dy << ") on screen where the view moved (" << vx
                << ", " << vy << "): far content moves with the course, slower, never against it";
            problem_ = out.str();
            return;
          }
        }
        sprites_[s.get()] = now;
      }
      views_[layer.get()] = v;
      if (any && lv.phase() == LevelPhase::phasePlaying && (left > 0 || right < width)) {
        std::ostringstream out;
        out << "at " << h_.nowMs() << " ms: the far content of parallax layer \"" << layer->name() << "\" spans x "
            << left << " to " << right << " on a screen 0 to " << width << " wide: it runs out along the course";
        problem_ = out.str();
        return;
      }
    }
  }

  std::map<const engine::ParallaxLayer*, Seen> views_;
  std::map<const engine::DisplayObject*, Seen> sprites_;
};

// A recorded run proves what a player can do only if a player could have made its steps. It
// may set the game up first (`setSave`, `enter`, `waitFor`: the level's entry); from its
// first other step on, which plays the level's first frame, it holds only waits, snapshots,
// touches, taps and holds of the HUD's buttons, and key and pad presses.
Problems playerStepProblems(const std::string& n, const std::string& run, const scenario::Script& script) {
  static const std::set<std::string> setUp = {"setSave", "enter", "waitFor"};
  static const std::set<std::string> played = {"wait", "snapshot", "touch", "tap", "hold",
                                               "keyDown", "keyUp", "key", "padDown", "padUp"};
  static const std::set<std::string> touches = {"touch", "tap", "hold"};
  Problems p;
  bool playing = false;
  for (std::size_t i = 0; i < script.steps.size(); ++i) {
    const scenario::Step& step = script.steps[i];
    const std::string kind = scenario::kindName(step.kind);
    if (kind == "snapshot" || (!playing && setUp.count(kind))) continue;
    const std::string at = "step " + std::to_string(i + 1) + " (" + kind + ")";
    if (!played.count(kind)) {
      p.push_back(n + ": its " + run + " run has " + at + (playing ? " after play began" : " before play begins") +
                  ", which no player can make; record the run again with level_record");
    } else if (touches.count(kind) && !(step.target.isSprite && step.target.tag == "BUTTON")) {
      const std::string where = step.target.isSprite ? step.target.tag + " " + std::to_string(step.target.index)
                                                     : "a point of the screen";
      p.push_back(n + ": its " + run + " run has " + at + " on " + where + ", not on a HUD button (BUTTON)");
    }
    playing = true;
  }
  return p;
}

// The recorded run from the map through the whole game: it ends as `want`, with a key saved
// for exactly the coins it took, never counts a sensor as ground and never reads a type change
// as a parting; a clear run, the proof that every coin can be had, takes all of those in play.
// Its far content keeps with the course.
Problems runProblems(const Config& config, const std::string& run, LevelPhase want, const std::filesystem::path& file) {
  const std::string& n = config->scene;
  if (!std::filesystem::exists(file)) return {n + ": no recorded " + run + " run " + file.filename().string()};
  // A run that does not read, or one no player could make, proves nothing, however it ends.
  const scenario::Script own = scenario::parse(readFile(file));
  if (!own.ok())
    return {n + ": its " + run + " run " + file.filename().string() + " does not read: " + own.error +
            "; record it again with level_record"};
  if (Problems cheats = playerStepProblems(n, run, own); !cheats.empty()) return cheats;
  const auto road = mapRoad(*config);
  if (!road) {
    const std::string left = game_testing::leftOutSpots(config->loadScene);
    return {n + ": " + (left.empty() ? "no spot of the map launches \"" + config->loadScene + "\"" : left.substr(0, left.size() - 1))};
  }
  // Its set-up may set what the road to it sets (and the suite sets that itself); any other key
  // would give its play what no player on that road has.
  std::set<std::string> roadSets;
  for (const auto& s : *road)
    if (s.contains("setSave"))
      for (const auto& [key, value] : s["setSave"].items()) roadSets.insert(key);
  Problems extra;
  for (std::size_t i = 0; i < own.steps.size(); ++i)
    for (const auto& [key, value] : own.steps[i].save)
      if (!roadSets.count(key))
        extra.push_back(n + ": its " + run + " run sets \"" + key + "\" in step " + std::to_string(i + 1) +
                        " (setSave), which no player on the road to it has: a run may set only what opens the way to "
                        "its spot (the spots up to it, its restart spot, the mode), as the suite does itself");
  if (!extra.empty()) return extra;
  json steps = *road;
  double lengthMs = 0;
  for (const auto& s : levelSteps(json::parse(readFile(file), nullptr, false))) {
    steps.push_back(s);
    if (s.contains("wait")) lengthMs += s["wait"].get<double>();
  }
  Problems p;
  if (want == LevelPhase::phaseCleared && (config->playShotMs <= 0 || config->playShotMs >= lengthMs))
    p.push_back(n + ": its play shot (playShotMs) falls outside its " + run + " run");
  auto fail = [&](const std::string& what) {
    p.push_back(n + ": its " + run + " run " + what);
    return p;
  };
  const scenario::Script script = scenario::parse(steps.dump());
  if (!script.ok()) return fail("does not read: " + script.error);
  GameHarness h(optionsFor(config, false));
  std::ostringstream out, err;
  GroundWatch ground(h, *config);
  TypeChangeWatch types(h, *config);
  PoseWatch poses(h, *config);
  FarContentWatch far(h, *config);
  const bool ran = scenario::run(script, h, {}, out, err) == scenario::kExitOk;
  if (!ground.problem().empty()) p.push_back(n + ": its " + run + " run " + ground.problem());
  if (!types.problem().empty()) p.push_back(n + ": its " + run + " run " + types.problem());
  if (!poses.problem().empty()) p.push_back(n + ": its " + run + " run " + poses.problem());
  if (!far.problem().empty()) p.push_back(n + ": its " + run + " run " + far.problem());
  if (!ran) return fail("stopped: " + err.str());
  if (want == LevelPhase::phaseCleared && !config->winScenes.empty()) {
    const auto& stories = config->winScenes;
    auto inStory = [&] { return std::count(stories.begin(), stories.end(), h.currentScene()) > 0; };
    if (!runUntil(h, inStory, 5000)) return fail("ended in \"" + h.currentScene() + "\", not in a scene its win enters");
    return p;
  }
  const auto saved = h.savedValues();
  auto keysOf = [](const game::CollectSpec& c) {
    std::vector<std::string> keys = {c.saveKey};
    keys.insert(keys.end(), c.furtherKeys.begin(), c.furtherKeys.end());
    return keys;
  };
  auto kept = [&](const std::string& key) { return saved.count(key) && saved.at(key); };
  // A clear run may go on through the clear screen's quit into the story its clear armed:
  // the level is gone, so its saves tell what it took, every coin.
  if (want == LevelPhase::phaseCleared && config->storyHook.used() && h.currentScene() == config->storyHook.storyScene) {
    for (const auto& c : config->collect)
      if (c.kind == game::CollectSpec::Kind::coin && !c.saveKey.empty())
        for (const auto& key : keysOf(c))
          if (!kept(key)) p.push_back(n + ": its " + run + " run ended in the story with " + key + " not saved");
    if (!runUntil(h, [&] { return h.savedValues().count(config->storyHook.shownKey) && h.savedValues().at(config->storyHook.shownKey); }, 1000))
      p.push_back(n + ": its " + run + " run entered the story without writing " + config->storyHook.shownKey);
    return p;
  }
  auto* lv = levelIn(h, *config);
  if (!lv || h.currentScene() != n) return fail("ended in \"" + h.currentScene() + "\"");
  if (lv->phase() != want)
    p.push_back(n + ": its " + run + " run ended in " + std::string(game::phaseName(lv->phase())) + ", not " +
                std::string(game::phaseName(want)));
  for (const auto& c : config->collect) {
    if (c.kind != game::CollectSpec::Kind::coin) continue;
    auto s = lv->collectList.at(c.position);
    const bool taken = s && !s->fields().flag("active");
    if (want == LevelPhase::phaseCleared && !taken)
      p.push_back(n + ": its " + run + " run leaves coin " + std::to_string(c.position) + " (" + c.myName + ") behind");
    if (c.saveKey.empty()) continue;
    for (const auto& key : keysOf(c))
      if (taken != kept(key))
        p.push_back(n + ": its " + run + " run " + (taken ? "took " : "left ") + c.myName + " but " + key + " is " +
                    (kept(key) ? "saved" : "not saved"));
  }
  return p;
}

// --- a pause changes nothing but the clock ----------------------------------------------------------

// A step that holds a control down over the frames after it, or lets it go: a finger by its
// id, a key or a pad button by its name. A run by keys or a pad holds as a run by fingers does.
struct Press {
  std::string by;
  bool down = false;
  bool direction = false;  // left or right
};

std::optional<Press> pressOf(const json& s, const LevelConfig& config) {
  if (s.contains("touch")) {
    const std::string phase = s.value("phase", "");
    if (phase != "began" && phase != "ended" && phase != "cancelled") return std::nullopt;
    const auto index = s["touch"].is_object() ? s["touch"].value("index", std::size_t{0}) : std::size_t{0};
    return Press{"finger " + std::to_string(s.value("id", 1)), phase == "began",
                 index == config.buttons.left || index == config.buttons.right};
  }
  using Device = engine::Input::Device;
  static const std::tuple<const char*, Device, bool> kinds[] = {
      {"keyDown", Device::key, true}, {"keyUp", Device::key, false}, {"padDown", Device::pad, true}, {"padUp", Device::pad, false}};
  for (const auto& [field, device, down] : kinds) {
    if (!s.contains(field) || !s[field].is_string()) continue;
    const std::string name = s[field].get<std::string>();
    const game::KeyAction action = game::keyActionOf(device, name);
    return Press{std::string(device == Device::key ? "key " : "pad ") + name, down,
                 action == game::KeyAction::left || action == game::KeyAction::right};
  }
  return std::nullopt;
}

// The step that lets go what `began` pressed.
json releaseOf(const json& began) {
  if (began.contains("keyDown")) return json{{"keyUp", began["keyDown"]}};
  if (began.contains("padDown")) return json{{"padUp", began["padDown"]}};
  json lift = began;
  lift["phase"] = "ended";
  return lift;
}

// The level part of a recorded run with the pause menu taken at moments spread over it, one
// per entry of `frames` and for that many frames, at frames after which the pause button
// takes a touch (`pausable`, one per frame of the part) and nothing of the run is held down
// (no finger, key or pad button): a wait is split at the moment, the pause button pressed,
// the frames waited, and the resume button pressed. Given `moments`, the pauses come at those
// frames instead.
json withPauses(const json& steps, const LevelConfig& config, const std::vector<bool>& pausable,
                const std::vector<long>& frames, std::vector<long> moments = {}) {
  auto framesOf = [](double ms) { return static_cast<long>(std::lround(ms / kFrameMs)); };
  auto waitOf = [](long n) { return json{{"wait", static_cast<double>(n) * kFrameMs - 0.002}}; };
  auto press = [](std::size_t button, const char* phase) {
    return json{{"touch", {{"tag", "BUTTON"}, {"index", button}}}, {"phase", phase}, {"id", 9}};
  };
  const long total = static_cast<long>(pausable.size());
  const long count = static_cast<long>(frames.size());
  if (moments.empty())
    for (long k = 1; k <= count; ++k) moments.push_back(total * k / (count + 1));
  json out = json::array();
  std::set<std::string> down;
  long at = 0;
  std::size_t next = 0;
  for (const auto& s : steps) {
    if (const auto p = pressOf(s, config)) {
      if (p->down) down.insert(p->by);
      else down.erase(p->by);
    }
    if (!s.contains("wait")) {
      out.push_back(s);
      continue;
    }
    long left = framesOf(s["wait"].get<double>());
    for (long f = 1; f < left && next < moments.size(); ++f) {
      if (at + f < moments[next] || !down.empty()) continue;
      if (at + f > total || !pausable[static_cast<std::size_t>(at + f - 1)]) continue;
      out.push_back(waitOf(f));
      out.push_back(press(config.buttons.pause, "began"));
      out.push_back(press(config.buttons.pause, "ended"));
      out.push_back(waitOf(frames[next]));
      out.push_back(press(config.buttons.resume, "began"));
      out.push_back(press(config.buttons.resume, "ended"));
      at += f;
      left -= f;
      f = 0;
      ++next;
    }
    if (left > 0) out.push_back(waitOf(left));
    at += left;
  }
  return out;
}

// How a run ended: the scene, and in a level its phase, lives, coins and the player's place;
// the saves either way. With `pausable`, after each frame of the level part whether the
// pause button would take a touch; with `played`, after each frame of it that no menu
// stood over, the player's place, facing, pose and walk. With `road`, the level is reached by
// it in place of the map's road.
json outcome(const Config& config, const json& levelPart, std::string& error, std::vector<bool>* pausable = nullptr,
             json* played = nullptr, const json* road = nullptr) {
  GameHarness h(optionsFor(config, false));
  std::ostringstream out, err;
  auto play = [&](const json& steps) {
    const scenario::Script script = scenario::parse(steps.dump());
    if (!script.ok()) error = script.error;
    else if (scenario::run(script, h, {}, out, err) != scenario::kExitOk) error = err.str();
    return error.empty();
  };
  if (!play(road ? *road : *mapRoad(*config))) return {};
  engine::Engine::HookId watch = 0;
  if (pausable || played)
    watch = h.engine().addFrameSystem(engine::frame_order::documents + 1, [&] {
      auto* lv = levelIn(h, *config);
      const auto button = lv ? lv->state().pause2sBtn.lock() : nullptr;
      if (pausable)
        pausable->push_back(lv && button && button->visible() && lv->pauseHandlerAttached() && !lv->state().menuUp);
      if (auto p = played && lv && !lv->state().menuUp ? lv->player().lock() : nullptr)
        played->push_back({p->x(), p->y(), p->xScale(), p->animationName(), lv->crate.move});
    });
  play(levelPart);
  if (watch) h.engine().removeFrameSystem(watch);
  // A won fight fades into its story.
  if (!config->winScenes.empty()) runUntil(h, [&] { return !h.engine().scenes().transitioning(); }, 5000);
  json o = {{"scene", h.currentScene()}, {"saves", h.savedValues()}};
  auto* lv = levelIn(h, *config);
  if (!lv || h.currentScene() != config->scene) return o;
  o["phase"] = game::phaseName(lv->phase());
  o["clife"] = lv->state().clife;
  json coins = json::array();
  for (const auto& c : config->collect)
    if (auto s = lv->collectList.at(c.position)) coins.push_back(s->fields().flag("active"));
  o["coins"] = coins;
  if (auto p = lv->player().lock()) o["player"] = {std::lround(p->x() * 10) / 10.0, std::lround(p->y() * 10) / 10.0};
  return o;
}

// --- over every registered level --------------------------------------------------------------

class EveryLevel : public ::testing::TestWithParam<Config> {
 protected:
  // The guide's levels are in the transit, map and save-key tables only while their own cases run.
  void SetUp() override {
    if (guide_level::isGuide(level())) guide_.emplace(level().scene);
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    if (test.rfind("ItsDocumentLoads", 0) != 0 && refusedAtLoad(GetParam()))
      GTEST_SKIP() << level().scene << " is refused at load: ItsDocumentLoadsWithoutAWordAndHoldsItsRequirements says why";
  }
  const LevelConfig& level() const { return *GetParam(); }

 private:
  std::optional<guide_level::Installed> guide_;
};

TEST_P(EveryLevel, ItsDocumentLoadsWithoutAWordAndHoldsItsRequirements) {
  const Problems p = documentProblems(GetParam());
  EXPECT_TRUE(p.empty()) << joined(p);
}

TEST_P(EveryLevel, ItsStartStandsOnAFloorAndEveryFallEndsWithinSeconds) {
  const Problems p = fallProblems(GetParam());
  EXPECT_TRUE(p.empty()) << joined(p);
}

TEST_P(EveryLevel, ItEntersFromItsLoadSceneWhichItsStartRemoves) {
  GameHarness h(optionsFor(GetParam(), true));
  const Problems p = enterFromItsLoadScene(h, level());
  EXPECT_TRUE(p.empty()) << joined(p);
}

// Which of the document's sprites, the player aside, play an animation and walk a path.
std::vector<std::string> moving(game::LevelScene& lv) {
  std::vector<std::string> out;
  auto p = lv.player().lock();
  for (const auto& s : lv.document()->sprites()) {
    if (s->removed() || s == p) continue;
    const std::string name = placeOf(lv, *s);
    if (s->animationPlaying()) out.push_back(name + " animates");
    if (s->pathRunning()) out.push_back(name + " walks");
  }
  return out;
}

// Behind the pause menu nothing of its document animates, walks or tweens, but the decor the
// scene tweens by its own rules (decorTween).
Problems movingBehindTheMenu(game::LevelScene& lv) {
  Problems p = strayTweens(lv, "behind the pause menu");
  for (const auto& m : moving(lv)) p.push_back(lv.config().scene + ": " + m + " behind the pause menu");
  return p;
}

// Entered from its load scene, landed and paused: what still moves.
Problems pauseProblems(const Config& config) {
  GameHarness h(optionsFor(config, true));
  Problems p = enterFromItsLoadScene(h, *config);
  if (!p.empty()) return p;
  h.advanceMs(1500);
  if (!tapButton(h, config->buttons.pause)) return {config->scene + ": no pause button"};
  return movingBehindTheMenu(*levelIn(h, *config));
}

TEST_P(EveryLevel, PauseFreezesThePlayerAndResumeGivesPlayBack) {
  GameHarness h(optionsFor(GetParam(), true));
  const Problems entry = enterFromItsLoadScene(h, level());
  ASSERT_TRUE(entry.empty()) << joined(entry);
  auto* lv = levelIn(h, level());
  h.advanceMs(1500);  // landed
  auto p = lv->player().lock();
  ASSERT_TRUE(p);
  // The resume sets going exactly what the pause stopped.
  const auto before = moving(*lv);
  ASSERT_TRUE(tapButton(h, level().buttons.pause));
  const Problems behind = movingBehindTheMenu(*lv);
  EXPECT_TRUE(behind.empty()) << joined(behind);
  ASSERT_TRUE(tapButton(h, level().buttons.resume));
  EXPECT_EQ(moving(*lv), before);
  ASSERT_TRUE(tapButton(h, level().buttons.pause));
  EXPECT_EQ(lv->phase(), LevelPhase::phasePaused);
  const double x = p->x(), y = p->y();
  if (auto right = button(h, level().buttons.right)) h.hold(*right, 500, 2);
  EXPECT_EQ(p->x(), x);
  EXPECT_EQ(p->y(), y);
  ASSERT_TRUE(tapButton(h, level().buttons.resume));
  EXPECT_EQ(lv->phase(), LevelPhase::phasePlaying);
  EXPECT_FALSE(lv->state().menuUp);
  auto right = button(h, level().buttons.right);
  ASSERT_TRUE(right);
  h.hold(*right, 300, 2);
  EXPECT_GT(p->x(), x) << "the right button does not move the player after resume";
}

TEST_P(EveryLevel, QuitGoesThroughItsReturnSceneAndLeavesNothingOfTheLevel) {
  GameHarness h(optionsFor(GetParam(), true));
  const Registrations before = registrationsOf(h.engine());
  const Problems entry = enterFromItsLoadScene(h, level());
  ASSERT_TRUE(entry.empty()) << joined(entry);
  h.advanceMs(500);
  // A level may send its quit elsewhere (level 1 to the title until its first clear).
  const std::string target = level().hooks.quitTarget ? level().hooks.quitTarget(*levelIn(h, level())) : level().returnScene;
  Problems leftBehind;
  const Problems p = leaveThrough(h, level(), {level().buttons.quit, target, level().quitDelayMs, level().quitFadeMs},
                                  before, &leftBehind);
  EXPECT_TRUE(p.empty()) << joined(p);
  EXPECT_TRUE(leftBehind.empty()) << joined(leftBehind);
  if (target == level().returnScene) {
    EXPECT_TRUE(h.waitForScene("spc1", 5000)) << target << " does not lead to the map";
  }
}

// The level played along its fail run (`failRun`) to the failed screen, and restarted from it:
// through the reload scene after its waits, into an entry that starts as the first did. The
// run may fail by a fall into the fall-out zone, which takes no life, as well as by the last
// life lost: either leaves a failed screen to restart from.
Problems restartProblems(const Config& config, const std::filesystem::path& failRun) {
  const std::string& n = config->scene;
  GameHarness h(optionsFor(config, true));
  Problems p = enterFromItsLoadScene(h, *config);
  if (!p.empty()) return p;
  const json fresh = h.snapshot("first")["level"];
  if (!std::filesystem::exists(failRun)) return {n + ": no recorded fail run " + failRun.filename().string()};
  json steps = levelSteps(json::parse(readFile(failRun)));
  steps.erase(steps.end() - 1);  // its snapshot
  std::ostringstream out, err;
  if (scenario::run(scenario::parse(steps.dump()), h, {}, out, err) != scenario::kExitOk)
    return {n + ": its fail run stopped: " + err.str()};
  auto* first = levelIn(h, *config);
  if (!first) return {n + ": its fail run ended in \"" + h.currentScene() + "\""};
  if (first->phase() != LevelPhase::phaseFailed)
    return {n + ": its fail run ended in " + std::string(game::phaseName(first->phase())) +
            ", not phaseFailed (neither its last life lost nor a fall), so there is no failed screen to restart from"};
  p = leaveThrough(h, *config, {config->buttons.restart, config->reloadScene, config->quitDelayMs, config->restartFadeMs},
                   {}, nullptr);
  if (!h.waitForScene(n, 5000)) {
    p.push_back(n + ": \"" + config->reloadScene + "\" does not lead back into the level");
    return p;
  }
  auto* second = levelIn(h, *config);
  if (second->phase() != LevelPhase::phasePlaying)
    p.push_back(n + ": its second entry is in " + std::string(game::phaseName(second->phase())) + ", not in play");
  if (second->state().clife != config->lives)
    p.push_back(n + ": its second entry starts with " + std::to_string(second->state().clife) + " lives, not " +
                std::to_string(config->lives));
  if (const json again = h.snapshot("second")["level"]; again != fresh)
    p.push_back(n + ": its second entry does not start as the first did: " + again.dump() + " where the first was " +
                fresh.dump());
  return p;
}

TEST_P(EveryLevel, RestartGoesThroughItsReloadSceneIntoAFreshEntry) {
  const Problems p = restartProblems(GetParam(), runFile(level(), "fail"));
  EXPECT_TRUE(p.empty()) << joined(p);
}

// Every key it saves (coins, handshake, its own, its story's) is in the save-key catalogue.
TEST_P(EveryLevel, ItSavesOnlyKeysOfTheCatalogue) {
  const Problems p = keyProblems(level());
  EXPECT_TRUE(p.empty()) << joined(p);
}

TEST_P(EveryLevel, ItsRecordedClearRunClearsFromTheMapSavingTheCoinsItTook) {
  const Problems p = runProblems(GetParam(), "clear", LevelPhase::phaseCleared, runFile(level(), "clear"));
  EXPECT_TRUE(p.empty()) << joined(p);
}

TEST_P(EveryLevel, ItsRecordedFailRunFailsFromTheMap) {
  const Problems p = runProblems(GetParam(), "fail", LevelPhase::phaseFailed, runFile(level(), "fail"));
  EXPECT_TRUE(p.empty()) << joined(p);
}

// --- the play shot ------------------------------------------------------------------------------

// A sprite's box on screen, in content units; nothing when it does not show.
std::optional<std::array<double, 4>> shownBox(const engine::DisplayObject& s) {
  if (s.removed() || !s.visibleInTree() || s.alpha() <= 0.05) return std::nullopt;
  const engine::Affine m = s.worldTransform();
  std::array<double, 4> box = {1e18, 1e18, -1e18, -1e18};  // left, top, right, bottom
  for (const auto& [lx, ly] : {std::pair{0.0, 0.0}, {s.width(), 0.0}, {0.0, s.height()}, {s.width(), s.height()}}) {
    double x = 0, y = 0;
    m.apply(lx, ly, x, y);
    box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
  }
  return box;
}

// The share of `a` that `b` covers.
double coveredShare(const std::array<double, 4>& a, const std::array<double, 4>& b) {
  const double w = std::min(a[2], b[2]) - std::max(a[0], b[0]), h = std::min(a[3], b[3]) - std::max(a[1], b[1]);
  const double area = (a[2] - a[0]) * (a[3] - a[1]);
  return w > 0 && h > 0 && area > 0 ? w * h / area : 0;
}

// The level's screenshot in play is its clear run at `playShotMs` on each screen shape the
// shots are taken at (and the widest phone's): the player, every enemy, coin and heart still
// there and the goal lie clear of the HUD's buttons, a quarter of one under a button at most. A moment the course's changes
// moved (a coin come under the pause button on a wide screen) is named with the shape and the
// button.
Problems playShotProblems(const Config& config) {
  const std::string& n = config->scene;
  const auto file = runFile(*config, "clear");
  const auto road = mapRoad(*config);
  if (!std::filesystem::exists(file) || !road || config->playShotMs <= 0) return {};  // the run's own cases name it
  json steps = *road;
  const long at = std::lround(config->playShotMs / kFrameMs);
  long frames = 0;
  for (const auto& s : levelSteps(json::parse(readFile(file), nullptr, false))) {
    if (!s.contains("wait")) {
      steps.push_back(s);
      continue;
    }
    const long f = std::lround(s["wait"].get<double>() / kFrameMs);
    if (frames + f >= at) {
      steps.push_back({{"wait", static_cast<double>(at - frames) * kFrameMs - 0.002}});
      break;
    }
    steps.push_back(s);
    frames += f;
  }
  GameHarness h(optionsFor(config, false));
  std::ostringstream out, err;
  if (scenario::run(scenario::parse(steps.dump()), h, {}, out, err) != scenario::kExitOk) return {};
  Problems p;
  const auto& at_ = config->buttons;
  const std::pair<std::size_t, const char*> buttons[] = {
      {at_.left, "left"}, {at_.right, "right"}, {at_.jump, "jump"}, {at_.pause, "pause"}};
  for (const auto& [w, ht] : {std::pair{1136, 640}, {1024, 768}, {2400, 1080}, {2520, 1080}}) {
    if (w != 1136) {
      h.resizeScreen(w, ht);
      h.runFrames(1);
    }
    auto* lv = levelIn(h, *config);
    if (!lv || lv->phase() != LevelPhase::phasePlaying) {
      p.push_back(n + ": its play shot (playShotMs " + std::to_string(std::lround(config->playShotMs)) +
                  ") comes after its play ends");
      return p;
    }
    std::vector<std::pair<std::string, std::shared_ptr<engine::DocumentSprite>>> shown;
    shown.push_back({"the player", lv->player().lock()});
    if (const auto& subject = config->playShotShows; !subject.tag.empty()) {
      // The moment it names: that sprite mostly on the screen, then clear of the buttons below.
      const std::string what = subject.tag + " " + std::to_string(subject.position);
      const auto sprite = lv->document() ? lv->document()->spritesByTag(subject.tag).at(subject.position) : nullptr;
      const auto box = sprite ? shownBox(*sprite) : std::nullopt;
      const auto& stage = h.engine().stage();
      if (!box || coveredShare(*box, {0, 0, stage.contentWidth(), stage.contentHeight()}) < 0.5) {
        p.push_back(n + ": its play shot (playShotMs " + std::to_string(std::lround(config->playShotMs)) + ") no longer shows " +
                    what + ", the moment it names (playShotShows), at " + std::to_string(w) + "x" + std::to_string(ht) +
                    (sprite ? "" : ": the document has no " + what) +
                    ": choose the moment again from the clear run, or name what it shows now");
        return p;
      }
      shown.push_back({what + " (the moment's own)", sprite});
    }
    for (const auto& c : config->collect)
      if (c.kind == game::CollectSpec::Kind::coin || c.kind == game::CollectSpec::Kind::heart)
        if (auto s = lv->collectList.at(c.position); s && s->fields().flag("active"))
          shown.push_back({(c.kind == game::CollectSpec::Kind::coin ? "coin " : "heart ") + std::to_string(c.position) +
                               " (" + c.myName + ")",
                           s});
    for (std::size_t k = 1; k <= lv->enemyList.size(); ++k)
      if (auto s = lv->enemyList.at(k)) shown.push_back({"enemy " + std::to_string(k), s});
    if (lv->document())
      for (const auto& s : lv->document()->sprites())
        if (s->fields().str("myName") == "goal") shown.push_back({"the goal", s});
    for (const auto& [what, sprite] : shown) {
      const auto box = sprite ? shownBox(*sprite) : std::nullopt;
      if (!box) continue;
      for (const auto& [position, name] : buttons) {
        const auto button = lv->buttonList.list.at(position);
        const auto under = button ? shownBox(*button) : std::nullopt;
        if (!under || coveredShare(*box, *under) <= 0.25) continue;
        p.push_back(n + ": its play shot (playShotMs " + std::to_string(std::lround(config->playShotMs)) + ") shows " +
                    what + " under the " + name + " button at " + std::to_string(w) + "x" + std::to_string(ht) +
                    ": choose a moment of the clear run that shows the play clear of the HUD");
      }
    }
  }
  return p;
}

TEST_P(EveryLevel, ItsPlayShotShowsThePlayClearOfTheHud) {
  const Problems p = playShotProblems(GetParam());
  EXPECT_TRUE(p.empty()) << joined(p);
}

// The moment a play shot names is held to what it shows: the guide's is of the player on the
// start floor, its guard still out of view ahead.
TEST(EveryLevelPlayShot, NamesAMomentThatNoLongerShowsWhatItNames) {
  const guide_level::Installed installed;
  // Plain text, not the subject itself: gcc 12 at -O2 warns, falsely, that a string in a
  // table of them may be read before it is made (-Wmaybe-uninitialized).
  struct Case {
    const char* tag;
    std::size_t position;
    const char* want;  // "" for none
  };
  const Case cases[] = {
      {"MAINCHAR", 1, ""},
      {"", 0, ""},  // names nothing: not checked
      {"ENEMY", 1, "no longer shows ENEMY 1, the moment it names (playShotShows), at 1136x640: choose the moment"},
      {"COLLECT", 1, "no longer shows COLLECT 1"},  // taken by then
      {"ENEMY", 2, "no longer shows ENEMY 2, the moment it names (playShotShows), at 1136x640: the document has no ENEMY 2"},
      {"MORE2", 2, "no longer shows MORE2 2, the moment it names (playShotShows), at 1136x640: choose the moment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.position));
    auto level = std::make_shared<LevelConfig>(*guide_level::config());
    level->playShotShows = {c.tag, c.position};
    const Problems p = playShotProblems(level);
    if (*c.want == '\0') {
      EXPECT_TRUE(p.empty()) << joined(p);
    } else {
      ASSERT_EQ(p.size(), 1u) << joined(p);
      EXPECT_NE(p.front().find(c.want), std::string::npos) << p.front();
    }
  }
}

// Every actor a player must see is held clear of the buttons, not only the player and the
// coins: moments the levels' shots once named, with an enemy or the goal under a button.
TEST(EveryLevelPlayShot, NamesAnEnemyOrTheGoalUnderAButton) {
  struct Case {
    std::string scene;
    double ms;
    std::string want;
  };
  const Case cases[] = {
      {"mallp1", 32500, "(playShotMs 32500) shows enemy 4 under the left button at 1024x768"},
      {"levelJump7spc0conChal", 78800, "(playShotMs 78800) shows the goal under the jump button at 2400x1080"},
  };
  for (const Case& c : cases) {
    const auto all = levels::allLevelConfigs();
    const auto it = std::find_if(all.begin(), all.end(), [&](const Config& l) { return l->scene == c.scene; });
    ASSERT_NE(it, all.end()) << c.scene;
    auto level = std::make_shared<LevelConfig>(**it);
    level->playShotMs = c.ms;
    level->playShotShows = {};
    const Problems p = playShotProblems(level);
    EXPECT_TRUE(std::any_of(p.begin(), p.end(), [&](const std::string& line) { return line.find(c.want) != std::string::npos; }))
        << c.scene << ": " << joined(p);
  }
}

// The level part of its recorded clear run, played once as it stands: how it ended, after
// which frames the pause button takes a touch and, with `played`, the player frame by frame.
struct PlainClearRun {
  json steps, end, played = json::array();
  std::vector<bool> pausable;
  std::string error;
};

PlainClearRun playedClearRun(const Config& config, bool played = false) {
  PlainClearRun run;
  const auto file = runFile(*config, "clear");
  if (!std::filesystem::exists(file)) run.error = "no recorded clear run " + file.filename().string();
  else if (!mapRoad(*config)) {
    const std::string left = game_testing::leftOutSpots(config->loadScene);
    run.error = left.empty() ? "no road from the map" : left.substr(0, left.size() - 1);
  }
  if (!run.error.empty()) return run;
  run.steps = levelSteps(json::parse(readFile(file)));
  run.end = outcome(config, run.steps, run.error, &run.pausable, played ? &run.played : nullptr);
  return run;
}

// Its recorded clear run, with the pause menu taken for about a second and a half at several
// moments where no button is held, ends as the run without them: a pause changes nothing but
// the clock. The pauses differ in length, all whole multiples of three frames, so that no
// cycle of the level comes back in step by their sum.
TEST_P(EveryLevel, ItsRecordedClearRunEndsTheSameWithPausesOnTheWay) {
  const PlainClearRun plain = playedClearRun(GetParam());
  ASSERT_TRUE(plain.error.empty()) << level().scene << ": " << plain.error;
  std::string error;
  const json paused =
      outcome(GetParam(), withPauses(plain.steps, level(), plain.pausable, {90, 87, 84, 120, 93, 96, 81, 99}), error);
  ASSERT_TRUE(error.empty()) << level().scene << ": the paused run stopped: " << error;
  EXPECT_EQ(paused, plain.end) << level().scene << ": the paused run ends otherwise";
}

// The same with the pause menu also taken twice in the fade into the level, in its first half
// (the level not drawn yet) and in its second: the fade waits behind the menu with the rest of
// the level, so its start step comes that much later and the run is the same run. These two
// pauses are as long as none of the others.
TEST_P(EveryLevel, ItsRecordedClearRunEndsTheSameWithPausesInItsFadeInToo) {
  const PlainClearRun plain = playedClearRun(GetParam());
  ASSERT_TRUE(plain.error.empty()) << level().scene << ": " << plain.error;
  auto road = mapRoad(level());
  const transit::TransitRow* load = transit::findTransit(level().loadScene);
  ASSERT_TRUE(load);
  std::string error;
  // The road as far as its load scene's start, then the load's wait and the fade, paused.
  const json toLevel = road->back();
  road->erase(road->end() - 1);
  json toLoad = toLevel;
  toLoad["waitFor"]["scene"] = level().loadScene;
  road->push_back(toLoad);
  const long delay = std::lround(load->entryDelay / kFrameMs), fade = std::lround(load->entryFade / kFrameMs);
  const json wait = {{"wait", static_cast<double>(delay + fade) * kFrameMs}};
  for (const auto& s : withPauses(json::array({wait}), level(), std::vector<bool>(delay + fade, true), {102, 111},
                                  {delay + fade / 6, delay + fade * 3 / 4}))
    road->push_back(s);
  road->push_back(toLevel);
  const json paused =
      outcome(GetParam(), withPauses(plain.steps, level(), plain.pausable, {90, 87, 84, 120, 93, 96, 81, 99}), error,
              nullptr, nullptr, &*road);
  ASSERT_TRUE(error.empty()) << level().scene << ": the paused run stopped: " << error;
  EXPECT_EQ(paused, plain.end) << level().scene << ": the run paused in its fade-in ends otherwise";
}

// The level part with the pause menu taken while one finger, key or pad button, and nothing
// else, holds a direction, and the same part with it let go at the pause's frame instead (its
// later steps up to its own lift dropped). A pause may come after a frame of the hold after which the pause
// button takes a touch (`pausable`, one per frame of the part). Where a hold has such frames
// at which the player does not walk (a slide or a hurt took the walk and the finger stayed
// down; `played`, the part as played, one entry per frame), the pause comes at the last of
// them in the longest such hold; otherwise in the longest hold of a second or more, at its
// last such frame a quarter second or more before the lift.
struct PauseWhileHeld {
  json paused, lifted;
};

std::optional<PauseWhileHeld> withPauseWhileHeld(const json& steps, const LevelConfig& config,
                                                 const std::vector<bool>& pausable, const json& played,
                                                 long pauseFrames) {
  constexpr long kHeldAtLeast = 60, kBeforeTheLift = 15;
  auto framesOf = [](const json& s) {
    if (s.contains("tap")) return 1L;  // a tap runs a frame between its two phases
    return s.contains("wait") ? static_cast<long>(std::lround(s["wait"].get<double>() / kFrameMs)) : 0L;
  };
  // The player does not walk after frame g: its entry's last value, `move`, is 0.
  auto stands = [&](long g) { return g <= static_cast<long>(played.size()) && played[g - 1].back() == 0; };
  struct Held {
    bool direction = false;
    long began = 0;
    std::vector<long> moments;  // frames a pause may come after, while this finger alone is down
  };
  struct Choice {
    long length = 0, at = 0;
    std::string holder;
  } walking, standing;
  std::map<std::string, Held> down;  // by what holds it (Press::by)
  long at = 0;
  for (const auto& s : steps) {
    const long n = framesOf(s);
    if (s.contains("wait") && down.size() == 1 && down.begin()->second.direction)
      for (long f = 1; f < n; ++f)
        if (at + f <= static_cast<long>(pausable.size()) && pausable[static_cast<std::size_t>(at + f - 1)])
          down.begin()->second.moments.push_back(at + f);
    const auto press = pressOf(s, config);
    const std::string id = press ? press->by : "";
    if (press && press->down) {
      down[id] = {press->direction, at, {}};
    } else if (press && down.count(id)) {
      const Held h = down[id];
      down.erase(id);
      const long length = at - h.began;
      for (auto g = h.moments.rbegin(); g != h.moments.rend(); ++g)
        if (stands(*g)) {
          if (length > standing.length) standing = {length, *g, id};
          break;
        }
      for (auto g = h.moments.rbegin(); g != h.moments.rend() && length >= kHeldAtLeast; ++g)
        if (*g <= at - kBeforeTheLift) {
          if (length > walking.length) walking = {length, *g, id};
          break;
        }
    }
    at += n;
  }
  const Choice& chosen = standing.at ? standing : walking;
  const long pauseAt = chosen.at;
  const std::string holder = chosen.holder;
  if (!pauseAt) return std::nullopt;

  auto waitOf = [](long n) { return json{{"wait", static_cast<double>(n) * kFrameMs - 0.002}}; };
  auto touch = [](std::size_t button, const char* phase, int id) {
    return json{{"touch", {{"tag", "BUTTON"}, {"index", button}}}, {"phase", phase}, {"id", id}};
  };
  PauseWhileHeld out{json::array(), json::array()};
  json held;              // the step that pressed what is held, for its release
  bool dropping = false;  // the lifted part skips the holder's steps up to its own release
  at = 0;
  for (const auto& s : steps) {
    const long n = framesOf(s);
    const auto press = pressOf(s, config);
    const bool holders = press && press->by == holder;
    if (holders && press->down && at <= pauseAt) held = s;
    if (s.contains("wait") && at < pauseAt && pauseAt < at + n) {
      for (json* part : {&out.paused, &out.lifted}) part->push_back(waitOf(pauseAt - at));
      out.paused.push_back(touch(config.buttons.pause, "began", 9));
      out.paused.push_back(touch(config.buttons.pause, "ended", 9));
      out.paused.push_back(waitOf(pauseFrames));
      out.paused.push_back(touch(config.buttons.resume, "began", 9));
      out.paused.push_back(touch(config.buttons.resume, "ended", 9));
      out.lifted.push_back(releaseOf(held));
      for (json* part : {&out.paused, &out.lifted}) part->push_back(waitOf(at + n - pauseAt));
      dropping = true;
      at += n;
      continue;
    }
    out.paused.push_back(s);
    if (!(dropping && holders)) out.lifted.push_back(s);
    if (dropping && holders && !press->down) dropping = false;
    at += n;
  }
  return out;
}

// Its recorded clear run with the pause menu taken while a finger holds a direction goes on,
// frame by frame, as the run with that finger lifted at the pause's frame: the pause ends the
// direction as the lift would, and the finger's own lift later does nothing more. The levels
// are those whose run has a hold to pause in (chosen from the run itself, above): one in which
// a slide or a hurt took the walk, or one of a second or more.
TEST_P(EveryLevel, ItsRecordedClearRunGoesOnAsIfAFingerHeldIntoAPauseHadLiftedThere) {
  const PlainClearRun plain = playedClearRun(GetParam(), true);
  ASSERT_TRUE(plain.error.empty()) << level().scene << ": " << plain.error;
  const auto runs = withPauseWhileHeld(plain.steps, level(), plain.pausable, plain.played, 96);
  std::string error;
  if (!runs) GTEST_SKIP() << "its clear run holds no direction long, nor through a stop, where the pause takes a touch";
  json paused = json::array(), lifted = json::array();
  const json pausedEnd = outcome(GetParam(), runs->paused, error, nullptr, &paused);
  ASSERT_TRUE(error.empty()) << level().scene << ": the paused run stopped: " << error;
  const json liftedEnd = outcome(GetParam(), runs->lifted, error, nullptr, &lifted);
  ASSERT_TRUE(error.empty()) << level().scene << ": the lifted run stopped: " << error;
  const auto differs = std::mismatch(paused.begin(), paused.end(), lifted.begin(), lifted.end());
  if (differs.first != paused.end() || differs.second != lifted.end())
    ADD_FAILURE() << level().scene << ": after frame " << differs.first - paused.begin() + 1
                  << " of play the paused run shows the player (x, y, facing, pose, walk) as "
                  << (differs.first != paused.end() ? differs.first->dump() : "gone") << ", the lifted one as "
                  << (differs.second != lifted.end() ? differs.second->dump() : "gone");
  EXPECT_EQ(pausedEnd, liftedEnd) << level().scene << ": the paused run ends otherwise";
}

// --- what is drawn in front of what ------------------------------------------------------------

// Its tag and position, as a snapshot names it.
std::string spriteName(const engine::LevelDocument& doc, const engine::DocumentSprite& s) {
  const auto list = doc.spritesByTag(s.tag());
  for (std::size_t k = 1; k <= list.size(); ++k)
    if (list.at(k).get() == &s) return s.tag() + " " + std::to_string(k);
  return s.tag();
}

// The drawing order the snapshots report: the document's parallax layers are the level's far
// content, behind every picture of its view and behind its pause image (what the view takes of
// them is drawn in the view's order); nothing the document keeps fixed on screen lies over
// the button sheet, the controls, menus and banners, and only what a roster step names is kept
// so. Hidden pictures keep their turn, so
// an overlay out of sight now is held to where it will show.
Problems layerProblems(GameHarness& h, const LevelConfig& config, const std::string& when) {
  auto* lv = levelIn(h, config);
  const engine::LevelDocument* doc = lv ? lv->document() : nullptr;
  if (!doc) return {config.scene + ": " + when + ": no level document"};
  const auto in = h.inspector();
  const game::DrawPlaces places(h.engine().stage().root(), game::drawLayersOf(*lv, in.get()));
  long viewFrom = -1, pause = -1;
  for (const auto& span : places.spans()) {
    if (span["layer"] == "view" && viewFrom < 0) viewFrom = span["from"].get<long>();
    if (span["layer"] == "pause") pause = span["from"].get<long>();
  }
  Problems p;
  const std::string n = config.scene + ": " + when + ": ";
  for (const auto& layer : doc->parallaxLayers())
    for (const auto& held : layer->sprites()) {
      const auto s = held.lock();
      const auto at = s ? places.of(*s) : std::nullopt;
      if (!at || at->layer == "view") continue;
      if (at->layer != "parallax" || (viewFrom >= 0 && at->draw > viewFrom) || (pause >= 0 && at->draw > pause))
        p.push_back(n + spriteName(*doc, *s) + " of parallax layer \"" + layer->name() + "\" is drawn in the " +
                    (at->layer.empty() ? "stage" : at->layer) + " layer at turn " + std::to_string(at->draw) +
                    ", the view from turn " + std::to_string(viewFrom) + ", the pause image at " + std::to_string(pause));
    }
  long controls = -1;
  for (const auto& slot : lv->buttonList.list.slots())
    if (const auto b = slot.lock())
      if (const auto at = places.of(*b); at && (controls < 0 || at->draw < controls)) controls = at->draw;
  for (const auto& s : doc->sprites()) {
    const auto at = places.of(*s);
    if (!at || at->layer != "document" || s->tag() == "BUTTON") continue;
    // A tag the roster leaves alone stays where the document put it, fixed on the screen: decor
    // meant to scroll with the course wants a step of its own.
    const bool stepped = std::any_of(config.roster.begin(), config.roster.end(),
                                     [&](const game::RosterStep& r) { return game::tagName(r.tag) == s->tag(); });
    // One with a body rides the course while its picture stays put: a platform's step, not decor's.
    if (!stepped && s->visibleInTree() && engine::physics::bodyOf(*s))
      p.push_back(n + spriteName(*doc, *s) + " is fixed on the screen while its body moves on the course: no step of the roster takes " +
                  s->tag() + " into the view (" +
                  (s->tag() == "MOVEP" ? std::string("tagStep(SpriteTag::MOVEP, true, {game::nameAll(\"movep\", \"passthru\")})")
                                       : "tagStep(SpriteTag::" + s->tag() + ", true)") +
                  " in c.roster after the SOLID step, as docs/first-level.md's lift)");
    else if (!stepped && s->visibleInTree())
      p.push_back(n + spriteName(*doc, *s) + " is fixed on the screen: no step of the roster takes " + s->tag() +
                  " into the view (levels::tagStep(SpriteTag::" + s->tag() + ") in c.roster, first for decor behind)");
    if (at->draw < controls) continue;
    p.push_back(n + spriteName(*doc, *s) + ", fixed on screen, is drawn at turn " + std::to_string(at->draw) +
                ", over the button sheet from turn " + std::to_string(controls));
  }
  return p;
}

// Each level's own case, so that the level's filter (`*/name`) runs it with its other cases.
class EveryLevelLayers : public ::testing::TestWithParam<Config> {};
TEST_P(EveryLevelLayers, FarContentLiesBehindTheLevelAndNoOverlayOverTheControls) {
  const Config& config = GetParam();
  std::optional<guide_level::Installed> guide;
  if (guide_level::isGuide(*config)) guide.emplace(config->scene);
  GameHarness h(optionsFor(config, true));
  h.enterScene(config->scene);
  ASSERT_TRUE(h.waitForScene(config->scene, 1000)) << config->scene << ": not entered";
  h.advanceMs(500);
  Problems p = layerProblems(h, *config, "in play");
  ASSERT_TRUE(tapButton(h, config->buttons.pause)) << config->scene << ": no pause button";
  const Problems paused = layerProblems(h, *config, "under the pause menu");
  p.insert(p.end(), paused.begin(), paused.end());
  EXPECT_TRUE(p.empty()) << joined(p);
}

INSTANTIATE_TEST_SUITE_P(Registered, EveryLevelLayers, ::testing::ValuesIn(levels::allLevelConfigs()),
                         ::testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(TheGuides, EveryLevelLayers, ::testing::Values(guide_level::config(), guide_level::rideConfig()),
                         ::testing::PrintToStringParamName());

// The ride with a roster step left out: what it leaves stays where the document put it, on the
// screen and not on the course, and is named with the step to add: decor's, or the lift's.
TEST(EveryLevelRosterChecks, NameATagThatNoRosterStepTakesIntoTheView) {
  const guide_level::Installed installed(guide_level::kRideScene);
  struct Case {
    game::SpriteTag left;
    const char* first;
  };
  const Case cases[] = {
      {game::SpriteTag::BG2,
       "guideride: in play: BG2 1 is fixed on the screen: no step of the roster takes BG2 into the view "
       "(levels::tagStep(SpriteTag::BG2) in c.roster, first for decor behind)"},
      {game::SpriteTag::MOVEP,
       "guideride: in play: MOVEP 1 is fixed on the screen while its body moves on the course: no step of the roster takes "
       "MOVEP into the view (tagStep(SpriteTag::MOVEP, true, {game::nameAll(\"movep\", \"passthru\")}) in c.roster after "
       "the SOLID step, as docs/first-level.md's lift)"},
  };
  for (const Case& c : cases) {
    auto level = std::make_shared<LevelConfig>(*guide_level::rideConfig());
    std::erase_if(level->roster, [&](const game::RosterStep& r) { return r.tag == c.left; });
    GameHarness h(optionsFor(level, true));
    h.enterScene(level->scene);
    ASSERT_TRUE(h.waitForScene(level->scene, 1000));
    h.advanceMs(500);
    const Problems p = layerProblems(h, *level, "in play");
    ASSERT_FALSE(p.empty()) << game::tagName(c.left);
    EXPECT_EQ(p.front(), c.first);
  }
}

INSTANTIATE_TEST_SUITE_P(Registered, EveryLevel, ::testing::ValuesIn(levels::allLevelConfigs()),
                         ::testing::PrintToStringParamName());

// The level docs/adding-a-level.md adds, made as it says (tests/levels/guide_level.h).
INSTANTIATE_TEST_SUITE_P(TheGuides, EveryLevel, ::testing::Values(guide_level::config()),
                         ::testing::PrintToStringParamName());

// The level docs/first-level.md makes of it, with a moving platform (tests/levels/guideride_*).
INSTANTIATE_TEST_SUITE_P(TheGuidesRide, EveryLevel, ::testing::Values(guide_level::rideConfig()),
                         ::testing::PrintToStringParamName());

// The same level whose recorded runs are all keys: a run by keys is a player's run.
INSTANTIATE_TEST_SUITE_P(TheGuidesByKeys, EveryLevel, ::testing::Values(guide_level::byKeysConfig()),
                         ::testing::PrintToStringParamName());

// --- the checks name the level and its fault ----------------------------------------------------

Config levelLike(const std::string& scene, const std::function<void(LevelConfig&)>& change) {
  auto c = std::make_shared<LevelConfig>(*levels::dt2Config());
  c->scene = scene;
  change(*c);
  return c;
}

bool mentions(const Problems& p, const std::string& a, const std::string& b) {
  return std::any_of(p.begin(), p.end(), [&](const std::string& s) {
    return s.rfind(a + ":", 0) == 0 && s.find(b) != std::string::npos;
  });
}

TEST(EveryLevelChecks, NameALevelWithoutADocumentOrWithAMissingOne) {
  const Problems none = documentProblems(levelLike("nodoc", [](LevelConfig& c) { c.document.clear(); }));
  EXPECT_TRUE(mentions(none, "nodoc", "registered without a document")) << joined(none);
  const Problems missing = documentProblems(levelLike("lostdoc", [](LevelConfig& c) { c.document = "no-such-level"; }));
  EXPECT_TRUE(mentions(missing, "lostdoc", "\"no-such-level\" did not load")) << joined(missing);
}

TEST(EveryLevelChecks, NameALevelWhoseClearRunDoesNotClear) {
  const Problems p = runProblems(levels::dt2Config(), "clear", LevelPhase::phaseCleared, runFile(*levels::dt2Config(), "fail"));
  EXPECT_TRUE(mentions(p, "dt2", "clear run ended in phaseFailed, not phaseCleared")) << joined(p);
  EXPECT_TRUE(mentions(p, "dt2", "clear run leaves coin")) << joined(p);
}

// A recorded run that cheats: each case is a small run, written where the suite reads it, with
// the words it must draw.
TEST(EveryLevelChecks, RefuseARecordedRunWithAStepNoPlayerCanMake) {
  const std::string entry = R"([{"enter": "dt2load"}, {"waitFor": {"scene": "dt2"}}, {"wait": 500}, )";
  const std::string button = R"({"touch": {"tag": "BUTTON", "index": 6}, "phase": "began"})";
  const struct {
    std::string what, steps, words;
  } cases[] = {
      {"a teleport to the goal", entry + R"({"movePlayer": {"tag": "MORE2", "index": 3}}, {"wait": 100}])",
       "clear run has step 4 (movePlayer) after play began, which no player can make"},
      {"a save set in play", entry + R"({"setSave": {"unlok": true}}])", "step 4 (setSave) after play began"},
      {"a scene entered in play", entry + button + R"(, {"enter": "dt2reload"}])", "step 5 (enter) after play began"},
      {"a wait for a scene in play", entry + R"({"waitFor": {"scene": "dt2"}}])", "step 4 (waitFor) after play began"},
      {"a teleport as the first step", R"([{"movePlayer": {"x": 0, "y": 0}}, {"enter": "dt2load"}])",
       "step 1 (movePlayer) before play begins"},
      {"a touch of a point", entry + R"({"tap": {"x": 40, "y": 300}}])",
       "step 4 (tap) on a point of the screen, not on a HUD button"},
      {"a hold on a coin", entry + R"({"hold": {"tag": "COLLECT", "index": 2}, "ms": 100}])",
       "step 4 (hold) on COLLECT 2, not on a HUD button"},
      {"a teleport after a step that does not read", entry + R"({"wiat": 100}, {"movePlayer": {"x": 0, "y": 0}}])",
       "clear run cheat-" + std::to_string(::getpid()) + ".json does not read: step 4"},
      {"another level's coin set first", R"([{"setSave": {"lv21s1": true}}, )" + entry.substr(1) + R"({"wait": 100}])",
       "clear run sets \"lv21s1\" in step 1 (setSave), which no player on the road to it has"},
      {"the bridge opened first", R"([{"setSave": {"b2unlok": true, "loc7": true}}, )" + entry.substr(1) +
       R"({"wait": 100}])", "sets \"b2unlok\" in step 1"},
  };
  const auto file = std::filesystem::temp_directory_path() / ("cheat-" + std::to_string(::getpid()) + ".json");
  for (const auto& c : cases) {
    std::ofstream(file) << c.steps;
    const Problems p = runProblems(levels::dt2Config(), "clear", LevelPhase::phaseCleared, file);
    EXPECT_TRUE(mentions(p, "dt2", c.words)) << c.what << ":\n" << joined(p);
  }
  std::filesystem::remove(file);

  // Set-up before the first frame of play, then only a player's steps: nothing to refuse.
  const scenario::Script fair = scenario::parse(R"([{"setSave": {"unlok": true}}, {"enter": "dt2load"},
      {"setSave": {"owm1": false}}, {"snapshot": "in"}, {"waitFor": {"scene": "dt2"}}, {"wait": 100},
      {"tap": {"tag": "BUTTON", "index": 7}}, {"hold": {"tag": "BUTTON", "index": 6}, "ms": 50}, {"snapshot": "end"}])");
  ASSERT_TRUE(fair.ok()) << fair.error;
  const Problems none = playerStepProblems("dt2", "clear", fair);
  EXPECT_TRUE(none.empty()) << joined(none);
}

// A feature that tells the foot it stands on more than it does.
struct Miscount : game::LevelFeature {
  bool wantsFrames() const override { return true; }
  void frame(game::LevelScene& lv) override { lv.crate.canJump = 5; }
};

TEST(EveryLevelChecks, NameALevelThatCountsGroundNothingSolidGives) {
  const auto miscounted =
      levelLike("dt2", [](LevelConfig& c) { c.features.push_back(game::feature<Miscount>("miscount")); });
  const Problems p = runProblems(miscounted, "clear", LevelPhase::phaseCleared, runFile(*miscounted, "clear"));
  EXPECT_TRUE(mentions(p, "dt2", "clear run counts 5 ground under the foot")) << joined(p);
}

// A feature that turns the ground under the player kinematic by giving it a new body: the old
// body's removal ends the foot's contact and the new one begins it.
struct RemadeGround : game::LevelFeature {
  bool wantsFrames() const override { return true; }
  void frame(game::LevelScene& lv) override {
    auto p = lv.player().lock();
    const auto* body = p && !done ? engine::physics::bodyOf(*p) : nullptr;
    if (!body || lv.crate.canJump == 0) return;
    for (const auto& c : body->touching()) {
      auto ground = c.other.lock();
      const auto* gb = ground ? engine::physics::bodyOf(*ground) : nullptr;
      if (c.selfElement != 2 || !gb || gb->type() != engine::physics::BodyType::staticBody) continue;
      engine::physics::BodyDef def;
      def.type = engine::physics::BodyType::kinematicBody;
      def.elements = {engine::physics::ElementDef::ownBox(*ground)};
      lv.world().removeBody(*ground);
      lv.world().addBody(*ground, def);
      done = true;
      return;
    }
  }
  bool done = false;
};

TEST(EveryLevelChecks, NameALevelWhoseTypeChangeReadsAsAParting) {
  const auto remade =
      levelLike("dt2", [](LevelConfig& c) { c.features.push_back(game::feature<RemadeGround>("remadeGround")); });
  const Problems p = runProblems(remade, "clear", LevelPhase::phaseCleared, runFile(*remade, "clear"));
  EXPECT_TRUE(mentions(p, "dt2", "a change of solid's type (static to kinematic) ended the contact of the player's element")) << joined(p);
}

// Level 7 with its far skyline (BG3, the parallax layer) left out of its view.
void farSkylineOutOfTheView(LevelConfig& c) {
  for (auto& step : c.roster)
    if (step.tag == game::SpriteTag::BG3) step.intoView = false;
}

struct FarFault {
  const char* name;
  std::function<void(LevelConfig&)> change;
  const char* named;
};

void PrintTo(const FarFault& f, std::ostream* os) { *os << f.name; }

class EveryLevelFarChecks : public ::testing::TestWithParam<FarFault> {};

TEST_P(EveryLevelFarChecks, NameALevelWhoseFarContentLeavesTheCourse) {
  const auto level = levelLike("dt2", GetParam().change);
  const Problems p = runProblems(level, "clear", LevelPhase::phaseCleared, runFile(*level, "clear"));
  EXPECT_TRUE(mentions(p, "dt2", GetParam().named)) << joined(p);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, EveryLevelFarChecks,
    ::testing::Values(
        // Its factor (-0.7) takes the view's scrolling back, which a layer fixed on screen does
        // not have: the skyline runs against the course.
        FarFault{"againstTheCourse", farSkylineOutOfTheView,
                 "BG3 1 of parallax layer \"Parallax_1\", left out of the view, moved"},
        // Held still by the camera, with one block of its sixteen left: too narrow for the screen.
        FarFault{"runningOut",
                 [](LevelConfig& c) {
                   farSkylineOutOfTheView(c);
                   c.camera.moveParallax = false;
                   c.hooks.afterBuild = [](game::LevelScene& lv) {
                     const auto far = lv.document()->spritesByTag("BG3");
                     for (std::size_t k = 2; k <= far.size(); ++k) lv.document()->removeSprite(far[k]);
                   };
                 },
                 "the far content of parallax layer \"Parallax_1\" spans x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EveryLevelChecks, NameWhatALevelLeavesBehind) {
  const auto leaky = levelLike("leaky", [](LevelConfig& c) {
    c.hooks.afterBuild = [](game::LevelScene& lv) {
      lv.engine().bus().add("frame", "leak", [](const engine::BusEvent&) {});
      lv.engine().stage().root().insert(lv.document()->spritesByTag("SOLID").at(1));
      // On the engine's timers, past the scene's: nothing cancels it with the level.
      lv.engine().timers().schedule(60000, [] {});
    };
  });
  GameHarness h(optionsFor(leaky, true));
  const Registrations before = registrationsOf(h.engine());
  h.enterScene("leaky");
  ASSERT_TRUE(h.waitForScene("leaky", 1000));
  Problems leftBehind;
  leaveThrough(h, *leaky, {leaky->buttons.quit, leaky->returnScene, leaky->quitDelayMs, leaky->quitFadeMs}, before,
               &leftBehind);
  EXPECT_TRUE(mentions(leftBehind, "leaky", "its listener \"leak\" on \"frame\" is still registered")) << joined(leftBehind);
  EXPECT_TRUE(mentions(leftBehind, "leaky", "1 sprites of its document still on the stage")) << joined(leftBehind);
  EXPECT_TRUE(mentions(leftBehind, "leaky", "1 timers it scheduled on the engine's own still pending")) << joined(leftBehind);
  EXPECT_FALSE(mentions(leftBehind, "leaky", "of its timers still pending")) << joined(leftBehind);
}

// A tween put on the engine's own tweens, as a level's hook may: the menu does not hold it and
// the teardown does not end it.
TEST(EveryLevelChecks, NameALevelThatTweensOnTheEnginesOwn) {
  const auto tweening = levelLike("dt2", [](LevelConfig& c) {
    c.hooks.afterBuild = [](game::LevelScene& lv) {
      lv.engine().tweens().to(lv.document()->spritesByTag("MORE2").at(2), {.alpha = 0.2, .timeMs = 60000});
    };
  });
  const Problems behind = pauseProblems(tweening);
  EXPECT_TRUE(mentions(behind, "dt2", "MORE2 2 \"goal\" tweens behind the pause menu, on the engine's own tweens"))
      << joined(behind);
  GameHarness h(optionsFor(tweening, true));
  const Registrations before = registrationsOf(h.engine());
  ASSERT_TRUE(enterFromItsLoadScene(h, *tweening).empty());
  Problems leftBehind;
  leaveThrough(h, *tweening, {tweening->buttons.quit, tweening->returnScene, tweening->quitDelayMs, tweening->quitFadeMs},
               before, &leftBehind);
  EXPECT_TRUE(mentions(leftBehind, "dt2", "MORE2 2 \"goal\" tweens after the teardown, on the engine's own tweens"))
      << joined(leftBehind);
}

// A feature that keeps an enemy's animation going, whatever holds it.
struct KeepsAnimating : game::LevelFeature {
  bool wantsFrames() const override { return true; }
  void frame(game::LevelScene& lv) override {
    if (auto e = lv.enemy(1).lock()) e->continueAnimation();
  }
};

TEST(EveryLevelChecks, NameWhatStillMovesBehindTheMenu) {
  const Problems p = pauseProblems(
      levelLike("dt2", [](LevelConfig& c) { c.features.push_back(game::feature<KeepsAnimating>("keepsAnimating")); }));
  EXPECT_TRUE(mentions(p, "dt2", "ENEMY 1 \"enemy1\" animates behind the pause menu")) << joined(p);
}

// An animation run on the player from a hook, past the pose rule: the level starts in it.
TEST(EveryLevelChecks, NameALevelThatRunsAnAnimationOnThePlayerItself) {
  const auto posing = levelLike("dt2", [](LevelConfig& c) {
    c.hooks.afterBuild = [](game::LevelScene& lv) {
      if (auto p = lv.player().lock()) p->runAnimation("hdefeat");
    };
  });
  GameHarness h(optionsFor(posing, true));
  const Problems p = enterFromItsLoadScene(h, *posing);
  EXPECT_TRUE(mentions(p, "dt2", "at its start its player shows \"hdefeat\" where the pose rule left \"hfall\""))
      << joined(p);
}

TEST(EveryLevelChecks, NameALevelThatDeclaresNoDocumentRequirements) {
  const Problems p = documentProblems(levelLike("undeclared", [](LevelConfig& c) { c.requirements = {}; }));
  EXPECT_TRUE(mentions(p, "undeclared", "declares no document requirements")) << joined(p);
}

// Its markers looked for under another tag: no sprite holds "out" or "goal", and rather than
// play without them (or with one sprite in the other's role) the level is refused at load.
TEST(EveryLevelChecks, NameALevelWhoseMarkersAreMissing) {
  const auto misnamed = levelLike("misnamed", [](LevelConfig& c) {
    for (auto& step : c.roster)
      if (step.tag == game::SpriteTag::MORE2) step.tag = game::SpriteTag::MORE;
  });
  const Problems p = documentProblems(misnamed);
  for (const char* role : {"\"out\": MORE 1", "\"goal\": MORE 2"})
    EXPECT_TRUE(mentions(p, "misnamed", std::string("refused at load: no sprite for the role ") + role)) << joined(p);
  GameHarness h(optionsFor(misnamed, true));
  h.enterScene("misnamed");
  h.runFrames(1);
  EXPECT_TRUE(h.consoleHas("level misnamed: no sprite for the role \"goal\": MORE 2, where the document has 0 MORE "
                           "sprites; the level is not played"));
  EXPECT_TRUE(h.waitForScene("spc1", 8000)) << "a refused level does not lead back to the map";
}

// The guide's level on a document with the goal and no fall-out zone: the goal is MORE2 1,
// the position of "out", and would defeat the player who reaches it; the level is refused.
TEST(EveryLevelChecks, RefuseALevelWithoutItsFallOutZone) {
  using namespace leveldoc;
  const guide_level::Installed installed;
  Map map("guide-noout", guide_level::assetsRoot());
  map.size(2000, 1000);
  solidGround(map.objects("ground"), -400, 1400, 300, 200);
  sensorMarker(map.objects("markers"), "MORE2", {1276, 200, 1324, 300}, "");
  map.objects("player").animated("MAINCHAR", map.tileset("player"), "hahmoidle", {100, 255}).animation("hfall", false);
  buttonSheet(map.objects("buttons"), hudImages(map.tileset("hud")));
  std::ofstream(guide_level::assetsRoot() / "documents" / "guide-noout.tmj", std::ios::binary) << map.text();
  auto noOut = std::make_shared<LevelConfig>(*guide_level::config());
  noOut->document = "guide-noout";
  const Problems p = documentProblems(noOut);
  EXPECT_TRUE(mentions(p, "guide", "refused at load: no sprite for the role \"goal\": MORE2 2, where the document has 1 "
                                   "MORE2 sprite; MORE2 1 took the role \"out\" (the fall-out zone) by its position"))
      << joined(p);
  // Nothing that follows from the refusal reads as a fault of its own (its start over a pit).
  const Problems falls = fallProblems(noOut);
  EXPECT_TRUE(falls.empty()) << joined(falls);
  EXPECT_TRUE(refusedAtLoad(noOut));
}

// The guide's level on a course of three floors between two walls, over two pits, with its
// fall-out zone `out` and its start at `startX`; with `bridge`, a bridge over the second pit
// that a timed collapse frees.
struct FallFault {
  const char* name;
  leveldoc::Box out;
  double startX;
  bool bridge;
  const char* where;  // the place named
  const char* what;   // and what ends there
  std::size_t faults = 1;
};

void PrintTo(const FallFault& f, std::ostream* os) { *os << f.name; }

class EveryLevelFallChecks : public ::testing::TestWithParam<FallFault> {};

TEST_P(EveryLevelFallChecks, NameTheFallThatNeverEnds) {
  using namespace leveldoc;
  const guide_level::Installed installed;
  const auto guide = guide_level::config();
  const double floorTop = guide->startY + 45;
  const std::string doc = std::string("guide-fall-") + GetParam().name;
  Map map(doc, guide_level::assetsRoot());
  map.size(4000, 1000);
  Layer& ground = map.objects("ground");
  solidGround(ground, -440, -400, floorTop - 800, 800);
  solidGround(ground, -400, 1000, floorTop, 200);   // the start
  solidGround(ground, 1300, 2200, floorTop, 200);   // over the first pit
  solidGround(ground, 2500, 3400, floorTop, 200);   // over the second
  solidGround(ground, 3400, 3440, floorTop - 800, 800);
  if (GetParam().bridge) solidGround(ground, 2200, 2500, floorTop, 20);  // SOLID 6
  Layer& markers = map.objects("markers");
  sensorMarker(markers, "MORE2", GetParam().out);
  sensorMarker(markers, "MORE2", {3276, floorTop - 100, 3324, floorTop});
  const Tileset& pickups = map.tileset("pickups");
  for (double x : {250.0, 1500.0, 2900.0}) coin(map.objects("pickups"), pickups, "coinsilver", {x, floorTop - 50});
  const Tileset& enemy = map.tileset("enemy");
  Layer& enemies = map.objects("enemies");
  enemyPatrol(enemies, enemies, map.objects("paths"),
              {.name = "guard", .enemy = anim(enemy, "enemy1run"), .floorTop = floorTop, .left = 1600, .right = 2000});
  map.objects("player")
      .animated("MAINCHAR", map.tileset("player"), "hahmoidle", {guide->startX, guide->startY})
      .animation("hfall", false);
  buttonSheet(map.objects("buttons"), hudImages(map.tileset("hud")));
  std::ofstream(guide_level::assetsRoot() / "documents" / (doc + ".tmj"), std::ios::binary) << map.text();
  auto level = std::make_shared<LevelConfig>(*guide);
  level->document = doc;
  level->startX = GetParam().startX;
  if (GetParam().bridge) {
    game::CollapseTrigger trigger{.name = "bridge", .steps = {{500, {game::SpriteChange::makeDynamic(game::SpriteTag::SOLID, 6)}}}};
    level->features.push_back(game::timedCollapseFeature({{}, {trigger}}));
  }
  const Problems p = fallProblems(level);
  EXPECT_TRUE(mentions(p, "guide", GetParam().where)) << joined(p);
  EXPECT_TRUE(mentions(p, "guide", GetParam().what)) << joined(p);
  EXPECT_EQ(p.size(), GetParam().faults) << joined(p);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, EveryLevelFallChecks,
    ::testing::Values(
        // The zone cut short, under the first pit only: the second is named.
        FallFault{"cutShort", {940, 800, 1360, 900}, 100, false, "at x 2216 to 2480 a fall from y 300",
                  "never ends: nothing below it to land on and no fall-out zone under it"},
        // The same pit under a bridge that gives way: no floor a fall can count on.
        FallFault{"underABridgeThatGivesWay", {940, 800, 1360, 900}, 100, true, "at x 2216 to 2480 a fall from y 300",
                  "never ends: nothing below it to land on and no fall-out zone under it"},
        // Under both pits, so deep that the fall lasts longer than a player waits.
        FallFault{"tooDeep", {-400, 5700, 3400, 5800}, 100, false, "at x 1016 to 1280 a fall from y 300",
                  "falls 5400 units (6.1 s) before MORE2 1 \"out\"", 2},
        FallFault{"startOverTheZone", {-400, 800, 3400, 900}, 2350, false, "its start (2350, 255) stands over a pit",
                  "the player falls from it into the fall-out zone MORE2 1 \"out\""},
        FallFault{"startOverNothing", {940, 800, 1360, 900}, 2350, false, "its start (2350, 255) stands over a pit",
                  "nothing to stand on below it"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EveryLevelChecks, NameAKeyOutsideTheCatalogue) {
  const auto lost = levelLike("snhop", [](LevelConfig& c) { c.collect[2].saveKey = "snhopcoin2"; });
  const Problems p = keyProblems(*lost);
  EXPECT_TRUE(mentions(p, "snhop", "the key \"snhopcoin2\" of coin dt2silver2 is not in the save-key catalogue "
                                   "(runtime/save_keys.cpp)"))
      << joined(p);
  // The guide's level stands at a later spot: its keys come from that spot's row.
  {
    const guide_level::Installed installed;
    const auto rowless = levelLike("guide", [](LevelConfig& c) {
      c = *guide_level::config();
      c.collect[1].saveKey = "guidecoin2";
    });
    const Problems later = keyProblems(*rowless);
    EXPECT_TRUE(mentions(later, "guide", "the key \"guidecoin2\" of coin guidesilver2 is not in the save-key catalogue: "
                                         "a level of a later spot takes its keys from its spot's row"))
        << joined(later);
    // A coin keyed by another spot's number: the catalogue has the key, but taking the coin
    // fills that spot's marks.
    const auto elsewhere = levelLike("guide", [](LevelConfig& c) {
      c = *guide_level::config();
      c.collect[0].saveKey = "lv21s1";
    });
    const std::string words = "coin guidesilver1 saves \"lv21s1\", a key of spot 21, not one of its own spot " +
                              std::to_string(guide_level::spot()) + "'s marks";
    EXPECT_TRUE(mentions(keyProblems(*elsewhere), "guide", words)) << joined(keyProblems(*elsewhere));
    GameHarness g(optionsFor(elsewhere, true));
    EXPECT_TRUE(g.consoleHas("level guide: " + words));
  }
  // The game's registration says so too.
  GameHarness h(optionsFor(lost, true));
  EXPECT_TRUE(h.consoleHas("level snhop: the key \"snhopcoin2\" of coin dt2silver2 is not in the save-key catalogue"));
}

// A level whose transit rows were never written says that at start-up, not what follows from
// it (its spot not found, so its coins keyed for spot 0).
TEST(EveryLevelChecks, NameALevelWithoutItsTransitRows) {
  const auto rowless = levelLike("snhop", [](LevelConfig& c) {
    levels::setSceneAndTransits(c, "snhop");
    levels::addThreeCoins(c, levels::spotOf("snhop"), "snhop", "silver", 1);
  });
  GameHarness h(optionsFor(rowless, true));
  EXPECT_TRUE(h.consoleHas("level snhop: the transit table has no load, reload, return row for it "
                           "(transit/transit_table.cpp: snhopload, snhopreload, snhopreturn)"));
  EXPECT_FALSE(h.consoleHas("level snhop: the key"));
}

// A fall into the fall-out zone fails the run as the last life lost does, and takes no life:
// the guide's level recorded falling into its pit restarts as well.
TEST(EveryLevelChecks, TakeAFallAsAFailRun) {
  using namespace autopilot;
  const guide_level::Installed installed;
  const Route fall = {settle(), stomp(1, 1, {700, 1100}), holdUntil(1, flag("alive", false, 8000)), waitMs(2000)};
  const Recording rec = record(*guide_level::config(), fall, "failed", guide_level::harnessOptions());
  ASSERT_TRUE(rec.error.empty()) << rec.error;
  ASSERT_EQ(rec.endPhase, LevelPhase::phaseFailed);
  ASSERT_EQ(rec.endSnapshot["level"]["clife"], guide_level::config()->lives) << "the fall took a life";
  const auto file = std::filesystem::temp_directory_path() / ("guide-fall-" + std::to_string(::getpid()) + ".json");
  std::ofstream(file) << rec.script.dump();
  const Problems p = restartProblems(guide_level::config(), file);
  std::filesystem::remove(file);
  EXPECT_TRUE(p.empty()) << joined(p);
}

TEST(EveryLevelChecks, NameALevelWithoutARecordedRun) {
  const auto c = levelLike("unrecorded", [](LevelConfig&) {});
  const Problems p = runProblems(c, "fail", LevelPhase::phaseFailed, runFile(*c, "fail"));
  EXPECT_TRUE(mentions(p, "unrecorded", "no recorded fail run unrecorded-fail.json")) << joined(p);
}

}  // namespace
