#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/tweens.h"
#include "engine/document/level_document.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "runtime/level_camera.h"
#include "runtime/key_targets.h"
#include "runtime/level_config.h"
#include "runtime/save_keys.h"
#include "runtime/level_state.h"
#include "runtime/pause_hold.h"
#include "runtime/player_list.h"

namespace game {

// The level runtime: one scene class that every level is made from, driven by the level's
// configuration, its features and its hooks. The sections below say who may call what.
class LevelScene : public engine::Scene, public KeyControlled {
 public:
  LevelScene(engine::Engine& engine, std::shared_ptr<const LevelConfig> config);
  ~LevelScene() override;

  void prepare() override;
  void build(engine::Group& view) override;
  void start() override;
  void stop() override;
  void release() override;
  void relayout() override;
  void putAway() override;

  // --- state: rules, hooks, features and tests read and write ---------------------------------
  const LevelConfig& config() const { return *config_; }
  LevelState& state() { return state_; }
  const LevelState& state() const { return state_; }
  LevelPhase phase() const { return state_.phase; }
  SaveBoxes& saves() { return boxes_; }
  engine::physics::World& world() { return *world_; }
  engine::LevelDocument* document() { return document_.get(); }
  engine::Group* sceneView() { return sceneView_; }
  LevelCamera* camera() { return camera_.get(); }

  // The locked slide's gates in the controls and the animation choice. Its feature sets them
  // at build; a level without it keeps the runtime's plain slide.
  struct SlideLock {
    bool used = false;
    bool idleWhileLocked = false;  // the idle choice does not test the lock
    std::string impulseSound;      // played with the extra impulse, where the level has it
  } slideLock;

  // The run zone's gates: while its flag holds, the animation choice skips idle, jump and
  // fall, a direction's release poses nothing and, where the level says so, the jump button
  // starts no jump. Its feature sets them at build.
  struct RunZoneGate {
    std::string flag;  // in LevelState::flags; empty: the level has no run zone
    bool blocksJump = false;
  } runZone;
  bool inRunZone() const { return !runZone.flag.empty() && state_.flag(runZone.flag); }

  PlayerList crate;
  ButtonSheet buttonList;
  engine::SpriteList collectList, aballList, enemyList, spawnList, challengeList, highList, moreList,
      companionList;
  std::shared_ptr<engine::ParallaxLayer> parallax;
  engine::Handle<engine::Image> backdrop, pauseOverlay;

  engine::Handle<engine::DocumentSprite> player() const { return crate.player(); }
  engine::Handle<engine::DocumentSprite> enemy(int k) const { return enemyList[static_cast<std::size_t>(k)]; }
  engine::Handle<engine::DocumentSprite> ball(int k) const { return aballList[static_cast<std::size_t>(k)]; }
  int enemyCount() const { return static_cast<int>(config_->enemies.size()); }

  // This entry's instance of the feature the configuration lists under `name`; null if none.
  LevelFeature* feature(std::string_view name);

  // --- scheduling: everything here ends with the teardown and the stop step --------------------
  engine::TimerHandle& handleNamed(const std::string& name);
  engine::TimerId after(double ms, std::function<void()> fn);
  engine::TimerId afterUnder(const std::string& handle, double ms, std::function<void()> fn);
  engine::TweenId tween(std::weak_ptr<engine::Tweenable> target, engine::TweenSpec spec);
  // Decor whose own rules say what a pause does to it (lights that go dark behind the menu,
  // spinners, a pulse) schedules here: the pause menu holds neither these timers nor these
  // tweens. They end with the teardown and the stop step like the rest.
  engine::TimerRegistry& decorTimers() { return decorTimers_; }
  engine::TweenId decorTween(std::weak_ptr<engine::Tweenable> target, engine::TweenSpec spec);
  // Whether the scene started the tween (tween or decorTween) and has not let it go.
  bool startedTween(engine::TweenId id) const;
  // An alpha fade that takes over from any earlier fade of the sprite, whichever feature
  // started it, so the later fade decides where it ends.
  void fadeAlpha(const std::shared_ptr<engine::DocumentSprite>& sprite, double alpha, double ms);

  // --- helpers for rules, hooks and features ----------------------------------------------------
  void playSound(const std::string& file);
  // Plays the file on its channel looped without end and resumes the channel, so a loop
  // left paused there by an earlier play sounds again.
  void playLooped(const std::string& file);
  // A loaded file on a channel of the caller's choosing, once unless told otherwise.
  void playSoundOn(const std::string& file, int channel, engine::Loops loops = engine::Loops::once());
  // A loop on a fixed channel made heard: a paused channel continues where it stopped, a
  // playing one plays on, and an idle one starts the file.
  void makeHeard(const std::string& file, int channel, engine::Loops loops = engine::Loops::endless());
  // What asks for the player's pose; `pose` chooses it from the player's state.
  struct PoseCause {
    enum class Kind {
      contact,        // every contact event, after the other rules
      press,          // a direction pressed (direction)
      release,        // a direction released (direction)
      jumpWindowEnd,  // the jump's 550 ms
      hurt,           // a hurt begins (animation: the hit's)
      hurtEnd,        // the hurt's 450 ms step
      defeat,         // the defeat's 50 ms step (animation: the hit's)
      slide,          // the plain slide begins
      lockedSlide,    // a locked slide begins (animation: the slide's)
      runZone,        // a run zone's on marker (animation: the zone's entry pose)
      groundLost,     // the last ground under the foot turned into a sensor
      resume,         // the resume, for a pose that came due under the menu
    };
    Kind kind;
    int direction = 0;
    std::string animation;
    const engine::physics::ContactEvent* event = nullptr;
  };
  void pose(const PoseCause& cause);
  // The animation the pose rule (or the build's first pose) last left on the player: an
  // animation the player shows otherwise was run on it from outside the rule.
  const std::string& posedAnimation() const { return posed_; }
  void face(int direction);  // -1 left, 1 right
  void showControls();       // left, right, jump; not while a menu is up or the run is over
  void hideControls();
  void showDirections();     // left and right only, under the same rule
  void hideDirections();
  void stopWalking();        // move 0, crateMain off
  void setSensor(const engine::Handle<engine::DocumentSprite>& s, bool on);
  // An enemy that a "no longer a sensor" step may touch: still there and walking.
  bool enemyIsWalking(int k) const;
  bool isGround(const std::string& myName) const;

  // --- sequences and flows: rules and features start them ---------------------------------------
  void hurt(int enemy, bool byBall);
  // By enemy K's body, or by its attack ball; the features hear which (enemy idle).
  void playerDefeat(int enemy, bool byBall = false);
  // The same two struck by no enemy: no enemy changes, enemycoll untouched.
  void hurtBy(const PlayerHit& hit);
  void defeatBy(const PlayerHit& hit);
  void stomp(int enemy);
  void enemyFreeze();
  void scheduleFailedScreen();
  void failCheck();
  void fallOut();
  void clearFlow();

  // Places the HUD, the menus and the result screens for the stage's screen and safe area;
  // run again when either changes.
  void layOutHud();

  // --- the menus' actions ------------------------------------------------------------------------
  // The pause treatment: the pause menu's, and the base of the failed and clear screens.
  void pauseTreatment(PauseKind kind);
  void resumeLevel();
  void teardown();
  void quitLevelToMap();
  void restartLevel();
  // Level code may take the pause handler off its button and put it back; the button stays
  // shown either way, and a touch on it does nothing while the handler is off.
  void setPauseHandlerAttached(bool on) { pauseHandlerAttached_ = on; }
  bool pauseHandlerAttached() const { return pauseHandlerAttached_; }
  // For level code whose own flows leave the level (a won fight entering a story).
  void setPhase(LevelPhase p);
  // Enters the scene with a fade, or, where there is no such scene, says so in one line
  // naming the way out (`way`: "quit", "restart" ...) and goes back to the map, which has
  // this level removed once it shows.
  void leaveFor(const std::string& way, const std::string& scene, double fadeMs);

  // --- the player's own listeners (wired by the build) ---------------------------------------------
  void passThroughRule(engine::physics::PreContactEvent& ev);
  // Keeps canJump: the foot's contacts with ground-named bodies, less those that are
  // sensors now.
  void footContactCounter(const engine::physics::ContactEvent& ev);
  void levelContactHandler(const engine::physics::ContactEvent& ev);
  bool jumpTouch(const engine::TouchEvent& ev);
  bool leftTouch(const engine::TouchEvent& ev);
  bool rightTouch(const engine::TouchEvent& ev);
  // The HUD's run, jump and pause buttons; with a menu up, its resume, restart and quit, the
  // way back being resume, or quit on the result screens.
  KeyTargets keyTargets() override;

  // The console message of what the document lacked at load; empty when it held all.
  const std::string& missingRequirements() const { return missing_; }
  // A role the build writes on a marker by position (the roster's, a key gate's) whose sprite
  // the document lacks. The sprites there would take other roles than theirs (with no
  // fall-out zone, the goal would be "out"), so such a level is refused at load: one line per
  // role, and the start step takes the player back as for a document that did not load. The
  // roster's writers leave the tag out; the roster fills in its step's.
  void noSpriteFor(const std::string& role, std::size_t position);
  void noSpriteFor(const std::string& role, SpriteTag tag, std::size_t position);
  // The refusal's lines; empty for a level that is played.
  const std::vector<std::string>& refusal() const { return refusal_; }

 private:
  // The build's two later parts (see build).
  void buildPlay();
  void buildControls();
  void runRoster();
  void buildButtonsFirstPart();
  // A result screen's sprite at its place, kept with the menu's column to the right edge.
  void placeByTheMenu(std::size_t position, LevelConfig::Place place);
  void buildCollect(const engine::SpriteList& list);
  void buildBalls(const engine::SpriteList& list);
  void buildEnemies(const engine::SpriteList& list);
  void buildPlayer(const engine::SpriteList& list);
  void wireHud();
  // The result screens' banners and coins by the menu's column, where the clear flow shows
  // them once `cleared`, inside the controls' area.
  void placeResults(bool cleared);
  void placeScreenImages();
  void wirePlayer();
  void buildFeatures();
  // What the document leaves on the screen, in the order of the screen's layers.
  void layerTheScreen();
  void removeScreenImages();
  void removeBusListeners();
  // The scene the quit leaves for when no story waits: the return transit, or what the
  // level's quitTarget hook names.
  std::string wayBack();
  // For a document that did not load: nothing to play, so back at once the way the quit
  // would go, with nothing played or saved.
  void leaveUnloaded();
  void cancelScheduled();
  void hurtSteps(const PlayerHit& hit, double safeMs, std::function<void()> at450);
  void defeatSteps(const PlayerHit& hit);
  const EnemySpec* enemySpec(int k) const;
  void attackSequence(int k);
  void defeatSequence(int k);
  void failedScreen();
  PauseHold::Sources holdSources();
  void continueFadeIn();
  bool directionTouch(const engine::TouchEvent& ev, int direction);
  // All that a finger's lift on a direction button does: its pressed image, the release's
  // pose and facing, the walk's end.
  void releaseDirection(int direction);
  void letGoDirection(int direction);
  // The pause menu's: every direction a finger holds ends as that finger's lift would end it.
  void releaseHeldDirections();
  // The pose's parts (runtime/player_pose.cpp). Shows the animation unless it shows and plays
  // already; while a menu is up it stays held on its first frame.
  void showPose(const std::string& name, bool restart = false);
  void releasePose(int direction);
  void contactPose(const engine::physics::ContactEvent& ev);
  int groundUnderFoot() const;
  // A body the foot stands on turned into a sensor, or solid again.
  void groundSwitched();
  // The pose for where the player is now: idle or run on the ground, jump or fall in the air,
  // the run in the run zone; none while hurt or defeated.
  void poseAsItStands();
  // The pose the last slide started is the one showing.
  bool slidePoseShows() const;
  engine::Handle<engine::DocumentSprite> collectAt(std::size_t position) const { return collectList[position]; }

  std::shared_ptr<const LevelConfig> config_;
  SaveBoxes boxes_;
  LevelState state_;
  std::unique_ptr<engine::physics::World> world_;
  std::unique_ptr<engine::LevelDocument> document_;
  engine::Group* sceneView_ = nullptr;
  std::unique_ptr<LevelCamera> camera_;
  std::map<std::string, engine::SoundHandle> sounds_;
  std::vector<std::pair<std::string, std::unique_ptr<LevelFeature>>> features_;
  std::vector<engine::TweenId> tweens_, decorTweens_;
  engine::TimerRegistry decorTimers_;
  std::map<const engine::DocumentSprite*, engine::TweenId> fades_;
  std::vector<engine::SpriteList> decorLists_;  // one per decor row, fetched after the roster
  std::string slidePose_;  // the animation the last slide started
  PauseHold pauseHold_;
  // The foot's ground contacts as their events came, one entry per began not yet ended.
  struct FootContact {
    std::weak_ptr<engine::DisplayObject> other;
    int element = 0;
  };
  std::vector<FootContact> footGround_;
  // The fingers on the direction buttons, in the order they pressed. One the pause menu has
  // released stays listed until it lifts, so that its lift does nothing more.
  struct HeldDirection {
    int touch = 0;
    int direction = 0;
    bool released = false;
  };
  std::vector<HeldDirection> heldDirections_;
  std::vector<int> jumpHolds_;  // the touches on the jump button
  std::string missing_;
  struct RoleWithoutSprite {
    std::string role;
    std::optional<SpriteTag> tag;
    std::size_t position;
  };
  std::vector<RoleWithoutSprite> rolesWithoutSprite_;
  std::vector<std::string> refusal_;
  std::string posed_;
  bool tornDown_ = false;
  bool resultsCleared_ = false;  // the result screens last placed for a clear (kept through a teardown)
  bool started_ = false;  // the start step has run
  bool fadeHeld_ = false;  // the pause menu holds the fade into the level
  bool spinnerHeld_ = false;  // and the load's spinner with it, off under the menu
  bool pauseHandlerAttached_ = true;
};

// Takes a sprite's role string ("myName") off its fields.
std::string roleOf(const engine::DisplayObject& obj);

}  // namespace game
