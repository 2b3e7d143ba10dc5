#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/document/level_document.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/save_store.h"
#include "runtime/scene_report.h"
#include "story/cut_scene_script.h"
#include "runtime/key_targets.h"

namespace story {

// The cut-scene player: every story scene is one of these running its script. It loads the
// story's document and music, runs the timeline on one-shot timers, shows the skip button
// for a while after each touch, and ends with one teardown and the way out to its return
// scene 1000 ms later.
class StoryScene : public engine::Scene, public game::Inspectable, public game::KeyControlled {
 public:
  static constexpr const char* kCameraListener = "storyCamera";
  static constexpr const char* kHideHandle = "timerSkip";
  static constexpr double kExitDelayMs = 1000, kExitFadeMs = 1000, kHidePeriodMs = 3000;
  static constexpr double kHeroX = 1107, kHeroY = 180;

  StoryScene(engine::Engine& engine, const CutSceneScript& script);
  ~StoryScene() override;

  void prepare() override;
  void build(engine::Group& view) override;
  void start() override;
  void stop() override;
  void release() override;
  void relayout() override;
  // Any key taps the screen while the story runs, or the skip button where it shows.
  game::KeyTargets keyTargets() override;

  // --- what tests read -------------------------------------------------------------------
  const CutSceneScript& script() const { return script_; }
  bool storyLive() const { return storyLive_; }
  bool tornDown() const { return tornDown_; }
  engine::LevelDocument* document() const { return document_.get(); }
  engine::physics::World* world() const { return world_.get(); }
  engine::Handle<engine::DocumentSprite> sprite(SpriteRef ref) const;
  engine::Handle<engine::DocumentSprite> skipButton() const { return skipButton_; }
  engine::Handle<engine::DocumentSprite> hero() const { return hero_; }
  // The timer a handle holds now; 0 when it holds none.
  engine::TimerId timerIn(const std::string& handle) const;
  // The scene the start step removes (the one that entered the story, for the closing ones).
  const std::string& removedScene() const { return removedScene_; }
  int heroGroundContacts() const { return heroCanJump_; }

  void storyTeardown(bool skipForm);

  // --- for the harness and the scenario runner ----------------------------------------------
  engine::LevelDocument* inspectedDocument() override;
  nlohmann::ordered_json describe() override;
  // The hero never moves.
  bool movePlayer(double, double) override { return false; }
  game::PlayerMove movePlayerTo(const engine::DisplayObject&) override { return game::PlayerMove::noPlayer; }

 private:
  bool storyTouch(const engine::TouchEvent& ev);
  void storyCamera();
  void runStep(const TimelineStep& step);
  void runAction(const StepAction& action);
  void applySettings(SpriteTag tag);
  void nameCarsAndSolids(SpriteTag tag, const engine::SpriteList& list);
  void buildPlay();  // the build's later part: the story's layers, timeline, buttons and hero
  void setUpButtons();
  void placeSkipButton();
  void setUpHero();
  void insertTag(SpriteTag tag);
  void holdStepTimers();
  void removeListeners();

  const CutSceneScript& script_;
  std::unique_ptr<engine::physics::World> world_;
  std::unique_ptr<engine::LevelDocument> document_;
  engine::Group* view_ = nullptr;
  std::map<SpriteTag, engine::SpriteList> lists_;
  engine::SoundHandle music_;
  engine::SaveBox chalock_;
  engine::Handle<engine::DocumentSprite> skipButton_, hero_;
  std::map<std::string, engine::TimerId> handles_;  // step handles and the hide timer's
  engine::ListenerId screenListener_ = 0;
  std::string enteredFrom_, removedScene_;
  bool storyLive_ = false, tornDown_ = false;
  int heroCanJump_ = 0;
};

// Every story scene under its name.
void registerStoryScenes(engine::SceneManager& scenes);

// The six scripts.
const CutSceneScript& story1Script();
const CutSceneScript& story2dtScript();
const CutSceneScript& story3constrScript();
const CutSceneScript& story4aoScript();
const CutSceneScript& story5finalScript();
const CutSceneScript& story5finalbeginScript();
const std::vector<const CutSceneScript*>& allStoryScripts();

}  // namespace story
