#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/document/level_document.h"
#include "engine/document/requirements.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "map/map_tables.h"
#include "runtime/features/blink_cycle.h"
#include "runtime/scene_report.h"
#include "runtime/save_keys.h"
#include "runtime/screen_shape.h"
#include "runtime/sprite_tag.h"
#include "runtime/key_targets.h"

namespace worldmap {

inline constexpr const char* kMapDocument = "owmap";
inline constexpr const char* kMapMusic = "mapTheme.mp3";
inline constexpr const char* kSwitchSound = "switch.wav";
inline constexpr const char* kPauseImage = "pauseimage2.png";

// The map's BUTTON positions.
namespace button {
constexpr std::size_t goPressed = 1, go = 2, challengePressed = 3, challengeSwitch = 4, normalPressed = 5,
                      normalSwitch = 6, jumpPressed = 7, jump = 8, rightPressed = 9, right = 10, leftPressed = 11,
                      left = 12, pausePressed = 13, pause = 14, resume = 15, quit = 20, count = 20;
}

// What the map's code asks of "owmap".
engine::DocumentRequirements mapRequirements();

// One three-state flag per location number, unset until something sets it.
class SpotFlags {
 public:
  std::optional<bool> operator[](int n) const {
    auto it = flags_.find(n);
    return it == flags_.end() ? std::nullopt : it->second;
  }
  std::optional<bool> operator[](std::size_t n) const { return (*this)[static_cast<int>(n)]; }
  std::optional<bool>& at(int n) { return flags_[n]; }

 private:
  std::map<int, std::optional<bool>> flags_;
};

// What outlives one visit of the map while the game runs: the gates, the reveal states and
// whether a location was ever found open or revealed. Unset means "not yet this run".
struct MapGlobals {
  SpotFlags lv;      // lv2..lv22, lv30 and the later spots'
  SpotFlags lvAnim;  // lv2anim..lv22anim and the later spots'
  std::optional<bool> lvAnim1st;
  bool gateOpen(int n) const { return lv[n].value_or(false); }
};

// The world map `spc1`: the hub between levels. The character walks the movement table's
// legs between 23 spots; the panel names the level of the spot and shows its coin marks per
// mode; go launches the spot's level through a timed teardown; the pause menu offers resume
// and quit to the title. Every entry builds afresh.
class MapScene : public engine::Scene, public game::Inspectable, public game::KeyControlled {
 public:
  MapScene(engine::Engine& engine, std::shared_ptr<MapGlobals> globals);
  ~MapScene() override;

  void prepare() override;
  void build(engine::Group& view) override;
  void start() override;
  void stop() override;
  void release() override;
  void relayout() override;
  // Left, right, jump, go and pause; with the pause menu up, resume (the way back) and quit.
  game::KeyTargets keyTargets() override;

  // --- Inspectable ----------------------------------------------------------------------
  engine::LevelDocument* inspectedDocument() override { return mapLoader_.get(); }
  nlohmann::ordered_json describe() override;
  bool movePlayer(double x, double y) override;
  game::PlayerMove movePlayerTo(const engine::DisplayObject& sprite) override;

  // --- what tests read --------------------------------------------------------------------
  using Sprite = engine::Handle<engine::DocumentSprite>;
  const MapGlobals& globals() const { return *globals_; }
  game::SaveBoxes& saves() { return boxes_; }
  engine::physics::World* world() { return world_.get(); }
  engine::Group* sceneView() { return sceneView_; }
  Sprite character() const { return crate_[1]; }
  Sprite buttonAt(std::size_t p) const { return buttons_[p]; }
  Sprite panelAt(std::size_t p) const { return hudPanel_[p]; }
  Sprite lightAt(std::size_t p) const { return light_[p]; }
  Sprite pathDot(std::size_t p) const { return pathDots_[p]; }
  Sprite marker(std::size_t p) const { return locations_[p]; }
  Sprite highlight(std::size_t p) const { return high_[p]; }
  Sprite highSprite(std::size_t p) const { return highList_[p]; }
  Sprite revealSprite(std::size_t p) const { return revealSprites_[p]; }
  const engine::SpriteList& sensors() const { return normalocations_; }
  std::optional<int> location() const { return location_; }
  int move() const { return move_; }
  int jump() const { return jump_; }
  bool uusipositio() const { return uusipositio_; }
  bool mapActive() const { return mapActive_; }
  bool challengelevel() const { return challengelevel_; }
  bool coinchal() const { return coinchal_; }
  bool unlock() const { return unlock_; }
  bool bridge() const { return bridge_; }
  bool bridge2() const { return bridge2_; }
  bool jumpBtnVisible() const { return jumpBtnVisible_; }
  bool high1active() const { return blink_ && blink_->gate(); }
  int blinkPhase() const { return blink_ ? blink_->phase() : 0; }
  bool launchArmed() const { return launchListener_ != 0; }
  bool pauseArmed() const { return pauseListener_ != 0; }
  bool crateMainRegistered() const;
  bool followCameraRegistered() const;
  engine::TimerHandle& timer1() { return timer1_; }
  engine::TimerHandle& timer1s4owm() { return timer1s4owm_; }
  const std::string& missingRequirements() const { return missing_; }

  // The map's handlers, as the controls and the frame event call them.
  void crateMain();
  void followCamera();

 private:
  // The build's later parts: the music and the roster up to the character, its front and the
  // buttons, the spots' and the panel's state, then the controls and what plays.
  void buildBack();
  void buildFront();
  void buildSpots();
  void buildPlay();
  // build
  engine::SpriteList take(game::SpriteTag tag, bool intoView);
  void setUpCharacter();
  void nameButtons();
  void takeMarks();
  void wireControls();
  void layOutHud();
  void startBlink();

  // spot panel
  void onContact(const engine::physics::ContactEvent& ev);
  void lightPanel(bool lit);
  void arrive(const SensorRow& row);
  // The panel as an arrival at the spot the character is built at leaves it.
  void showPanelOfBuiltSpot();
  void leave(const SensorRow& row);
  void showMarksOf(int spot, bool challenge);
  bool silverMark(int spot, int k) const;
  bool goldMark(int spot, int k) const;
  void hideMarks(bool silver, bool gold);

  // walks
  void startWalk(const Walk& walk);
  void runLeg(const Walk& walk, std::size_t leg);
  void arriveFromWalk(const Walk& walk);
  void modeDisplay();
  void offerGo();
  bool controlHeld(Control c) const;
  bool walkGateOpen(int gate) const;

  // progress and reveals
  void armReveals();
  void openLocations();
  void hideFreshMap();
  void playReveals();
  void playReveal(const RevealRow& row);
  void finishReveal(int n);
  void cancelReveals();
  void persistReveal(int n);
  void setAlphas(const AlphaSet& set);

  // controls
  bool leftControlTouch(const engine::TouchEvent& ev);
  bool rightControlTouch(const engine::TouchEvent& ev);
  bool directionTouch(const engine::TouchEvent& ev, int direction, std::size_t pressed);
  bool jumpControlTouch(const engine::TouchEvent& ev);
  bool goControlTouch(const engine::TouchEvent& ev);
  bool challengeSwitchTouch(const engine::TouchEvent& ev);
  bool normalSwitchTouch(const engine::TouchEvent& ev);
  bool switchTouch(const engine::TouchEvent& ev, bool toChallenge);
  void showSwitchFace();
  void registerCrateMain();
  void removeCrateMain();
  static constexpr int kJumpMove = 2;  // move_ while jump is held
  void hold(int touch, int move);
  void letGo(int touch, int move, const std::function<void()>& unpress, const std::function<void()>& stop);
  struct Hold {
    int touch = 0;
    int move = 0;
  };
  std::vector<Hold> holds_;  // the touches on the movement controls, oldest first
  void armLaunch();
  void disarmLaunch();
  void armPause();
  void disarmPause();

  // launch, quit, pause
  bool launchLocationLevel(const engine::TouchEvent& ev);
  void launchStage1();
  void launchStage2();
  void launchStage3();
  void applyLaunchTable();
  void removeDecorAndPanel(bool withCharacter);
  void removeControls();
  void removeSound();
  bool pauseMap(const engine::TouchEvent& ev);
  bool resumeMap(const engine::TouchEvent& ev);
  bool quitMapToTitle(const engine::TouchEvent& ev);

  // helpers
  void fade(const Sprite& s, double alpha, double ms = 200);
  void tween(const Sprite& s, engine::TweenSpec spec);
  void setVisible(const Sprite& s, bool on);
  void setAlpha(const Sprite& s, double alpha);
  void removeSprite(const Sprite& s);
  game::PixelSize pixels() const;
  bool key(const std::string& name) const { return boxes_.is(name, true); }
  std::optional<bool>& gate(int n) { return globals_->lv.at(n); }
  std::optional<bool>& revealPending(int n) { return globals_->lvAnim.at(n); }
  const engine::SpriteList& list(Family f) const;

  std::shared_ptr<MapGlobals> globals_;
  game::SaveBoxes boxes_;
  std::unique_ptr<engine::physics::World> world_;
  std::unique_ptr<engine::LevelDocument> mapLoader_;
  engine::Group* sceneView_ = nullptr;
  engine::Handle<engine::Image> pauseOverlay_;
  engine::SoundHandle music_, switchChallengeSound_, switchNormalSound_;
  std::string missing_;

  engine::SpriteList more2_, enemy_, aball_, more_, collect_, spawn_;
  // Where the document put each control, which the layout starts from for every shape: a
  // pressed image that no table row places keeps the place it had at the build.
  std::map<std::size_t, std::pair<double, double>> controlsBuiltAt_;
  // The panel's sprites once Go has removed them: the lights and the mode switch it leaves
  // on screen are laid out as one piece with it still.
  std::map<std::size_t, std::shared_ptr<engine::DocumentSprite>> panelGone_;
  engine::SpriteList highList_, pathDots_, locations_, high_, revealSprites_, crate_, buttons_, normalocations_,
      hudPanel_, light_;

  // crate.location, crate[1].move and crate[1].jump
  std::optional<int> location_;
  // The spot whose panel the build showed, until a contact names one: what a pause hides.
  std::optional<int> builtSpot_;
  std::optional<int> panelSpot() const { return location_ ? location_ : builtSpot_; }
  int move_ = 0, jump_ = 0;
  bool mapActive_ = false, uusipositio_ = false, cratemoving_ = false;
  bool challengelevel_ = false, coinchal_ = false, unlock_ = false, bridge_ = false, bridge2_ = false;
  bool jumpbridge_ = false, jumpBtnVisible_ = false;
  bool goHeldBack_ = false;  // go hidden at a spot that launches nothing in this mode
  // The mark globals lvNsK and lvNgK by spot, [K] for K 1..3, taken at the build; the bridge
  // top's (lv23s1, lv23g1) pick its caption.
  std::map<int, std::array<bool, 4>> silver_, gold_;

  engine::TimerHandle timer1_, timer1s4owm_, timer5b1owmspc_, meteohightimespc_;
  std::unique_ptr<game::BlinkCycle> blink_;
  std::map<int, std::vector<engine::TimerId>> revealSteps_;  // pending steps per location
  // A later spot can lie far past the character's view: while its reveal plays, the view turns
  // to it, `look_` tweening from 0 (the character) to 1 (the spot) and back.
  struct RevealLook : engine::Tweenable {
    double share = 0;  // of the way from the character to the spot, as its alpha
    double tweenGet(engine::TweenProperty p) const override { return p == engine::TweenProperty::alpha ? share : 0; }
    void tweenSet(engine::TweenProperty p, double v) override {
      if (p == engine::TweenProperty::alpha) share = v;
    }
    bool tweenAlive() const override { return true; }
  };
  std::shared_ptr<RevealLook> look_;
  std::optional<MapPoint> lookAt_;
  bool inView(MapPoint p) const;
  void lookAtReveal(int n);
  void lookBack();
  MapPoint cameraTarget() const;

  engine::ListenerId launchListener_ = 0, pauseListener_ = 0;
  bool leaving_ = false;
  bool menuOpen_ = false;
  // What the pause hid of the panel, so the resume shows the spot as it was.
  struct PausedPanel {
    std::array<bool, 9> lights{};
    bool glow = false, glow2 = false, lock = false;
  } paused_;
  game::PixelSize pixels_{};
};

// Registers `spc1`. Its globals live as long as the registration: one run of the game.
void registerMapScene(engine::SceneManager& scenes);

}  // namespace worldmap
