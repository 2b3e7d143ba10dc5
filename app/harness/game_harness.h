#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/display/stage.h"
#include "engine/input/touch.h"
#include "runtime/scene_report.h"
#include "runtime/screen_shape.h"

namespace engine {
class Engine;
class OffscreenRenderer;
class Renderer;
class WindowRenderer;
struct GpuWindow;
class SceneManager;
class DocumentSprite;
}  // namespace engine

namespace game {

// The whole game, started as on a device but on the virtual clock and without a window:
// the off-screen renderer, the silent recording audio, a save folder of the caller's
// choosing. Game tests and the scenario runner drive it the same way.
//
// It takes the console while it lives (lines are kept, and passed on to onConsole); only
// one harness should exist at a time.
class GameHarness {
 public:
  struct Options {
    int screenWidth = 1136, screenHeight = 640;  // device pixels; either side may be the long one
    engine::Insets safeArea;  // the platform's insets, device pixels of the screen held across
    // Empty: a fresh temporary folder, removed with the harness.
    std::filesystem::path saveFolder;
    // Empty: the game's own assets; else a folder with documents/, images/ and sounds/.
    std::filesystem::path assetsRoot;
    std::uint64_t randomSeed = 1;
    // Registered after the game's scenes, so a test can stand in for one of them.
    std::function<void(engine::SceneManager&)> moreScenes;
    // A look at the map with these save keys, as a development build's --map-at gives it.
    std::optional<std::map<std::string, bool>> lookSaves;
    // Every console line as it comes (the scenario runner sends them to stderr).
    std::function<void(const std::string&)> onConsole;
    // Draw through SDL's OpenGL renderer in a hidden window on the offscreen video driver
    // (as a GPU draws) in place of the software renderer; without that driver nothing is
    // drawn (gpuProblem says why).
    bool gpu = false;
    // The software renderer filters files drawn larger than their pixels, to look as a GPU
    // draws them; false keeps each file's own texels (the nearest one).
    bool resample = true;
  };

  GameHarness();
  explicit GameHarness(Options options);
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  engine::Engine& engine() { return *engine_; }
  const std::filesystem::path& saveFolder() const { return saveFolder_; }

  // --- time -----------------------------------------------------------------------------
  void runFrames(int n);
  // Runs whole frames until at least ms of virtual time have passed.
  void advanceMs(double ms);
  // Runs frames until the scene is current and its start step has run (no fade left);
  // false when that did not happen within timeoutMs.
  bool waitForScene(const std::string& name, double timeoutMs);
  double nowMs() const;

  // --- the device -----------------------------------------------------------------------
  // The screen takes this size (either side the long one), as a window resized or a phone
  // turned: the game lays itself out again and the screenshots come at the new size.
  void resizeScreen(int width, int height);
  // The game put away and brought back, as the platform does.
  void setAway(bool away);

  // --- scenes and saves -----------------------------------------------------------------
  // Enters the scene at once, with no effect (a test shortcut).
  void enterScene(const std::string& name);
  // The same in place of the current scene, which is stopped and then removed, as a transit
  // removes the scene that led to it, so no scene stays loaded that the game's own roads
  // would have removed. A fade under way ends first. An unknown name removes nothing. False,
  // and nothing changes, for the current scene: it cannot be left and entered afresh in one
  // step.
  bool replaceScene(const std::string& name);
  // Commits each key in its own box, as a scene would.
  void commitSaves(const std::map<std::string, bool>& values);

  // --- touches --------------------------------------------------------------------------
  struct Point {
    double x = 0, y = 0;
  };
  // A sprite of the current scene's document by tag and 1-based position; null when the
  // scene has no document or no such sprite.
  std::shared_ptr<engine::DocumentSprite> sprite(const std::string& tag, std::size_t position);
  // Where a sprite's centre lies on screen, in content coordinates.
  static Point centreOf(const engine::DisplayObject& obj);
  // The same for sprite(tag, position); empty when there is no such sprite.
  std::optional<Point> centreOf(const std::string& tag, std::size_t position);
  // Each touch is dispatched at once, as its own event.
  void touch(engine::TouchPhase phase, Point at, int id = 1);
  void tap(Point at, int id = 1);  // began, one frame, ended
  void hold(Point at, double ms, int id = 1);  // began, ms of frames, ended

  // --- state ----------------------------------------------------------------------------
  std::string currentScene() const;
  std::vector<std::string> loadedScenes() const;
  // What the store holds: every key present, with its value.
  std::map<std::string, bool> savedValues() const;
  // Every sound played since the last call.
  std::vector<engine::PlayRecord> takeSounds();
  bool indicator() const;
  double contentWidth() const;
  double contentHeight() const;
  // The case of the content-settings list that held for this screen.
  ScreenShape contentShape() const;
  // The row the layout tables (HUD, camera, ...) take for this screen (layoutShape).
  ScreenShape layoutShape() const;
  // The current scene's inspector; null when the scene has none.
  std::unique_ptr<Inspectable> inspector();

  // One line of state as the scenario runner prints it, but for the sprites a step names;
  // takes the sounds.
  nlohmann::ordered_json snapshot(const std::string& label);
  // Draws the current frame and writes it as PNG, making the file's folder if its parent
  // exists; false (with a console line) on failure.
  bool screenshot(const std::filesystem::path& file);
  // Draws the current frame, written nowhere; false without a renderer.
  bool draw();
  // The off-screen renderer the screenshots come from (null when it could not be made, or
  // with Options::gpu).
  engine::OffscreenRenderer* renderer() { return renderer_.get(); }
  // Whichever renderer draws: the off-screen one or the GPU's.
  engine::Renderer* drawer();
  // Why Options::gpu gave no accelerated renderer; empty when it did or was not asked for.
  const std::string& gpuProblem() const { return gpuProblem_; }

  // The exit code the game asked to end with (a document it cannot go on without did not
  // load); empty while it plays on. Frames a caller runs after it still run; the program
  // would have ended there.
  std::optional<int> ended() const;

  const std::vector<std::string>& console() const { return console_; }
  bool consoleHas(const std::string& text) const;

 private:
  Options options_;
  std::filesystem::path saveFolder_;
  bool ownsSaveFolder_ = false;
  std::vector<std::string> console_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::OffscreenRenderer> renderer_;
  std::unique_ptr<engine::GpuWindow> gpuWindow_;
  std::unique_ptr<engine::WindowRenderer> gpuRenderer_;
  std::string gpuProblem_;
};

}  // namespace game
