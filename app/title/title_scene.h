#pragma once
#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/core/tweens.h"
#include "engine/display/stage.h"
#include "engine/document/level_document.h"
#include "engine/document/requirements.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "runtime/scene_report.h"
#include "runtime/save_keys.h"
#include "runtime/screen_shape.h"
#include "runtime/sprite_tag.h"
#include "app/title/title_layout.h"
#include "runtime/key_targets.h"

namespace game {

inline constexpr const char* kTitleScene = "titlescreen";
inline constexpr const char* kTitleDocument = "title";
inline constexpr const char* kTitleMusic = "titleFull.mp3";
// The intro's sounds, in the order the intro plays them.
inline constexpr std::array<const char*, 6> kIntroSounds = {"meteortest0.wav",  "meteortest.wav",
                                                            "meteortest2.wav",  "meteortest3.wav",
                                                            "meteortest4.wav",  "meteortest5more.mp3"};
// The 41 intro timer handles, in the order the build schedules them.
extern const std::array<const char*, 41> kIntroTimerNames;

// The title's BUTTON positions.
namespace titlebutton {
constexpr std::size_t play = 2, options = 4, back = 7, info = 11, infoPressed = 12, infoPanel = 13, close = 14,
                      closePressed = 15, erasePressed = 16, erase = 17, yesPressed = 18, yes = 19, noPressed = 20,
                      no = 21, confirmPanel = 22;
}

// What the title document must hold for the title's code.
engine::DocumentRequirements titleRequirements();

// The title screen: its timed intro over the "title" document, the menu with Play and the
// options panel, and erase progress. Every way out removes the scene, so each entry plays
// the intro afresh.
class TitleScene : public engine::Scene, public Inspectable, public KeyControlled {
 public:
  explicit TitleScene(engine::Engine& engine);
  ~TitleScene() override;

  void prepare() override;
  void build(engine::Group& view) override;
  void start() override;
  void stop() override;
  void release() override;
  void relayout() override;

  // Ends at once what the player sees and hears of the title; Play and Yes then leave.
  void tearDownTitle();

  // While the intro skip is armed any key taps the screen; then the menu that shows: Play and
  // Options, the options panel (Back the way back), the information panel (Close), the erase
  // question (No).
  KeyTargets keyTargets() override;

  // --- what tests and tools read ----------------------------------------------------------
  engine::LevelDocument* inspectedDocument() override { return document_.get(); }
  // {"title": {...}}: the intro and menu flags, the pending intro timers, the shown controls.
  nlohmann::ordered_json describe() override;
  bool movePlayer(double, double) override { return false; }  // the title has no player
  PlayerMove movePlayerTo(const engine::DisplayObject&) override { return PlayerMove::noPlayer; }
  SaveBoxes& saves() { return boxes_; }
  engine::LevelDocument* document() { return document_.get(); }
  engine::physics::World* world() { return world_.get(); }
  engine::Group* sceneView() { return sceneView_; }
  // The sprite list of a tag as the build took it (empty for a tag the title does not take).
  const engine::SpriteList& list(SpriteTag tag) const;
  engine::Handle<engine::DocumentSprite> sprite(SpriteTag tag, std::size_t position) const {
    return list(tag)[position];
  }
  bool animcancel() const { return animcancel_; }
  bool playEnabled() const { return playEnabled_; }
  bool skipArmed() const { return skipListener_ != 0; }
  bool cameraRegistered() const { return cameraOn_; }
  bool tornDown() const { return tornDown_; }
  // The pending timer held by an intro handle; 0 once it has fired, been cancelled or forgotten.
  engine::TimerId introTimer(std::string_view handle);
  std::size_t pendingIntroTimers();
  // The sounds the title still holds (two music handles and the six intro sounds).
  std::size_t heldSounds() const;

 private:
  using Sprite = engine::Handle<engine::DocumentSprite>;

  // build
  void takeLists();
  void scheduleIntro();
  void placeViewAnchor();
  void wireControls();
  void layOutOptionControls();
  // The stage's controls' area as it will lie over the view group where the camera holds it,
  // whether or not the camera has run yet.
  engine::Stage::Area controlAreaForView();
  void registerCamera();
  void unregisterCamera();
  void onFrame();

  // intro
  void at(const char* handle, double ms, std::function<void()> step);
  void flash(std::size_t flash, double shownAt, double hiddenAt, int sound, int channel);
  void endStep();
  // The first opening piece placed for the screen's shape, and its growth followed through a
  // turn: its scale as far between the new shape's start and end as it stood in the old's.
  void placeOpeningPiece();
  void layOutOpeningPiece();
  std::optional<title::OpeningPieceLayout> openingLaidOut_;
  engine::TweenId openingGrowth_ = 0;
  double openingGrowthEndsMs_ = 0;
  void applyEndLayout(const Sprite& picture2, const Sprite& picture3, const Sprite& tagline, const Sprite& footer);
  // Which end picture the title last laid out, so a new screen size lays it out again.
  enum class EndLayout { none, intro, skipped };
  EndLayout endLaidOut_ = EndLayout::none;
  // Each end-layout sprite's place (x, y and scales) before its first end layout.
  std::map<const engine::DisplayObject*, std::array<double, 4>> beforeEndLayout_;
  void armSkip();
  void disarmSkip();
  bool skipTouch(const engine::TouchEvent& ev);
  void skipIntro();
  void releaseIntroSounds();
  bool showsHiddenImage(bool value) const { return boxes_.is("hiddenimage", value); }

  // menu
  bool playFromTitle(const engine::TouchEvent& ev);
  void leaveFor(const char* next);
  static constexpr int kFilesPollMs = 100;
  bool confirmErase(const engine::TouchEvent& ev);
  // A control with a press and a release action.
  void control(std::size_t position, std::function<void()> press, std::function<void()> release);
  void cancelIntroTimers();

  // helpers
  Sprite button(std::size_t p) const { return sprite(SpriteTag::BUTTON, p); }
  void show(std::initializer_list<std::size_t> buttons);
  void hide(std::initializer_list<std::size_t> buttons);
  void showPanel(bool on);
  void tween(const Sprite& s, engine::TweenSpec spec);
  PixelSize pixels();

  SaveBoxes boxes_;
  std::unique_ptr<engine::physics::World> world_;
  std::unique_ptr<engine::LevelDocument> document_;
  engine::Group* sceneView_ = nullptr;
  std::map<SpriteTag, engine::SpriteList> lists_;

  engine::SoundHandle music1_, music2_;
  std::array<engine::SoundHandle, 6> introSounds_{};

  bool animcancel_ = false;
  bool playEnabled_ = false;
  bool tornDown_ = false;
  bool cameraOn_ = false;
  engine::ListenerId skipListener_ = 0;
  std::map<std::string, engine::TimerId, std::less<>> introTimers_;
  // The touch that pressed Yes: only its release leaves for the fresh title.
  std::optional<int> yesPressedBy_;
};

// Registers the title scene under its name.
void registerTitleScene(engine::SceneManager& scenes);

}  // namespace game
