/*
 * Runs the whole game on a virtual clock for callers that step frames, send touches and read the
 * state back. The constructor prepares the engine first and starts the game last; from then on
 * time passes only as callers run frames. Drawing goes through one of two renderers, chosen at
 * construction, and drawer() hands out whichever is usable. Taking the sounds empties the
 * recorder, so snapshot() and takeSounds() draw on one supply. Teardown has a fixed order, because
 * the renderers, window, engine, save folder and log sink depend on one another.
 */
#include "app/harness/game_harness.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <system_error>

#include "app/content_settings.h"
#include "app/startup.h"
#include "engine/core/log.h"
#include "engine/platform/gpu_window.h"
#include "engine/render/renderer.h"
#include "engine/engine.h"

namespace game {

namespace fs = std::filesystem;

namespace {

fs::path makeTemporaryFolder() {
  // mkdtemp writes the chosen name over the X's, so it needs a mutable string, which then holds
  // the folder's path. An empty path tells the constructor that none could be made.
  std::string pattern = (fs::temp_directory_path() / "skyrun-saves-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options) : options_(std::move(options)) {
  // The sink captures this harness, so the destructor has to take it out again. It goes in before
  // the engine is made, so lines logged during startup are kept too.
  engine::setLogSink([this](const std::string& line) {
    console_.push_back(line);
    if (options_.onConsole) options_.onConsole(line);
  });
  saveFolder_ = options_.saveFolder;
  if (saveFolder_.empty()) {
    saveFolder_ = makeTemporaryFolder();
    // Only a folder made here is marked as owned and deleted at the end; one the caller passed in
    // stays on disk, so a second harness can be started on the same saves.
    ownsSaveFolder_ = !saveFolder_.empty();
    if (!ownsSaveFolder_) engine::logLine("harness: no temporary folder for the save boxes could be made");
  }

  engine_ = std::make_unique<engine::Engine>();
  engine::Engine& e = *engine_;
  e.audio().useRecorder();
  if (!options_.assetsRoot.empty()) e.setAssetsRoot(options_.assetsRoot);
  // What the window does at launch: the pixel size decides the content settings.
  e.setContentChooser(displayContentSettings);
  e.stage().setSafeArea(options_.safeArea);
  e.useScreen(options_.screenWidth, options_.screenHeight);
  // The screen lies across its long side, as on a device held sideways.
  if (options_.gpu) {
    // The stage measures the screen upright, so its height is the surface's width: a 1136 by 640
    // screen is a stage 640 wide and 1136 high, drawn on a surface of 1136 by 640.
    gpuWindow_ = std::make_unique<engine::GpuWindow>(e.stage().pixelHeight(), e.stage().pixelWidth());
    if (gpuWindow_->window) {
      gpuRenderer_ = std::make_unique<engine::WindowRenderer>(e, gpuWindow_->window);
      if (!gpuRenderer_->ok() || !gpuRenderer_->accelerated()) {
        gpuProblem_ = "no accelerated renderer on the offscreen video driver";
        // With no GPU renderer the software one is not made in its place: drawer() then gives null
        // and screenshot() logs the reason kept here.
        gpuRenderer_.reset();
      }
    } else {
      gpuProblem_ = std::string("no window on the offscreen video driver (") + SDL_GetError() + ")";
    }
  } else {
    renderer_ = std::make_unique<engine::OffscreenRenderer>(e, e.stage().pixelHeight(), e.stage().pixelWidth());
    renderer_->textures().setResampling(options_.resample);
  }

  StartupOptions start;
  start.saveFolder = saveFolder_;
  start.randomSeed = options_.randomSeed;
  start.moreScenes = options_.moreScenes;
  start.lookSaves = options_.lookSaves;
  startGame(e, start);
}

GameHarness::~GameHarness() {
  renderer_.reset();
  gpuRenderer_.reset();  // before its window
  gpuWindow_.reset();
  // The engine goes while the log sink is still in, so what it logs on closing still reaches
  // console_ and onConsole.
  engine_.reset();  // scenes release and the store closes before its folder goes
  if (ownsSaveFolder_) {
    std::error_code ec;
    // The error code form does not throw for a file that cannot be removed, which matters in a
    // destructor.
    fs::remove_all(saveFolder_, ec);
  }
  engine::setLogSink({});
}

// --- time --------------------------------------------------------------------------------

void GameHarness::runFrames(int n) { engine_->runFrames(n); }

void GameHarness::advanceMs(double ms) { engine_->advanceMs(ms); }

// Tests before it runs a frame, so a scene already current returns true with no time passed, and a
// timeout of 0 is a plain check. The limit is looked at between frames, so the wait may overrun it
// by part of a frame.
bool GameHarness::waitForScene(const std::string& name, double timeoutMs) {
  const double end = nowMs() + timeoutMs;
  auto& scenes = engine_->scenes();
  while (true) {
    if (scenes.current() == name && !scenes.transitioning()) return true;
    // Put away, the game holds: nothing it waits for can come.
    if (nowMs() >= end || engine_->away()) return false;
    engine_->runFrame();
  }
}

double GameHarness::nowMs() const { return engine_->clock().nowMs(); }

void GameHarness::resizeScreen(int width, int height) {
  // The output is the screen: a new size is a new surface, as a window's is.
  engine_->resizeScreen(width, height);
  const engine::Stage& stage = engine_->stage();
  const int w = stage.pixelHeight(), h = stage.pixelWidth();
  if (renderer_ && (renderer_->outputWidth() != w || renderer_->outputHeight() != h)) {
    renderer_->resize(w, h);
    renderer_->textures().setResampling(options_.resample);
  }
  // The offscreen driver's drawable keeps the size it was made at: a window of the new size
  // takes over, made before the old one goes so the video stays up between them.
  if (gpuRenderer_ && (gpuRenderer_->outputWidth() != w || gpuRenderer_->outputHeight() != h)) {
    auto window = std::make_unique<engine::GpuWindow>(w, h);
    if (!window->window) {
      // The old window stays but has no renderer any more, so from here on drawer() gives null,
      // and later resizes skip this block.
      gpuProblem_ = std::string("no window on the offscreen video driver (") + SDL_GetError() + ")";
      gpuRenderer_.reset();
      return;
    }
    // The renderer moves before the assignment below, which destroys the window it was drawing in
    // until now.
    gpuRenderer_->moveTo(window->window);
    gpuWindow_ = std::move(window);
  }
}

void GameHarness::setAway(bool away) { engine_->setAway(away); }

// --- scenes and saves -------------------------------------------------------------------------

void GameHarness::enterScene(const std::string& name) {
  // No frame is running here to finish the event, so the end of the event is called by hand.
  engine_->scenes().gotoScene(name, engine::Effect::none);
  engine_->endOfEvent();
}

bool GameHarness::replaceScene(const std::string& name) {
  engine::SceneManager& scenes = engine_->scenes();
  if (name == scenes.current()) return false;
  // The scene fading in starts first and removes what it removes (the scene it came from,
  // which may be the one named), as it would before any road left it.
  scenes.finishTransition();
  engine_->endOfEvent();
  // Read only after the fade has ended, because the start step that ran may have gone on to
  // another scene. It is a copy, as the current scene changes just below.
  const std::string left = scenes.current();
  if (name == left) return true;  // that start led straight into it
  scenes.gotoScene(name, engine::Effect::none);
  // After the entry, so the scene left runs its stop step first, as on every road.
  if (scenes.knows(name) && !left.empty()) scenes.removeScene(left);
  engine_->endOfEvent();
  return true;
}

void GameHarness::commitSaves(const std::map<std::string, bool>& values) {
  engine_->store().commitKeys(values);
  engine_->store().flush();
}

// --- touches -----------------------------------------------------------------------------

std::shared_ptr<engine::DocumentSprite> GameHarness::sprite(const std::string& tag, std::size_t position) {
  // The document pointer comes through the inspector, so the inspector is held until the sprite
  // has been looked up.
  auto in = inspector();
  engine::LevelDocument* doc = in ? in->inspectedDocument() : nullptr;
  if (!doc) return nullptr;
  return doc->spritesByTag(tag).at(position);
}

GameHarness::Point GameHarness::centreOf(const engine::DisplayObject& obj) {
  Point p;
  // The centre is taken in the object's own space and then carried to the screen, so scale and
  // rotation count: a 40 by 20 sprite gives its local point (20, 10) to the transform.
  obj.worldTransform().apply(obj.width() / 2, obj.height() / 2, p.x, p.y);
  return p;
}

std::optional<GameHarness::Point> GameHarness::centreOf(const std::string& tag, std::size_t position) {
  auto s = sprite(tag, position);
  if (!s) return std::nullopt;
  return centreOf(*s);
}

void GameHarness::touch(engine::TouchPhase phase, Point at, int id) { engine_->input().touch(id, phase, at.x, at.y); }

// The frame between the two phases lets the game see the finger down. None runs after the lift, so
// a caller must run frames itself before it looks for effects that take time.
void GameHarness::tap(Point at, int id) {
  touch(engine::TouchPhase::began, at, id);
  runFrames(1);
  touch(engine::TouchPhase::ended, at, id);
}

void GameHarness::hold(Point at, double ms, int id) {
  touch(engine::TouchPhase::began, at, id);
  advanceMs(ms);
  touch(engine::TouchPhase::ended, at, id);
}

// --- state -------------------------------------------------------------------------------

std::string GameHarness::currentScene() const { return engine_->scenes().current(); }

std::vector<std::string> GameHarness::loadedScenes() const { return engine_->scenes().loaded(); }

std::map<std::string, bool> GameHarness::savedValues() const {
  std::map<std::string, bool> out;
  // Going through a map puts the keys in sorted order, so the save block of a snapshot does not
  // depend on the order in the store.
  for (const auto& v : engine_->store().storedValues()) out[v.key] = v.value;
  return out;
}

std::vector<engine::PlayRecord> GameHarness::takeSounds() { return engine_->audio().takePlays(); }

bool GameHarness::indicator() const { return engine_->activityIndicator(); }

double GameHarness::contentWidth() const { return engine_->stage().contentWidth(); }

double GameHarness::contentHeight() const { return engine_->stage().contentHeight(); }

ScreenShape GameHarness::contentShape() const {
  // Looks the row up again from the present pixel size, so the answer follows a resize.
  return contentSettingsFor({engine_->stage().pixelWidth(), engine_->stage().pixelHeight()}).shape;
}

ScreenShape GameHarness::layoutShape() const {
  // The namespace is spelled out because this method's own name hides the free function.
  return game::layoutShape({engine_->stage().pixelWidth(), engine_->stage().pixelHeight()});
}

// Made anew on each call for the scene current at that moment, so the result should be fetched
// again after a scene change.
std::unique_ptr<Inspectable> GameHarness::inspector() {
  engine::Scene* scene = engine_->scenes().currentScene();
  return scene ? inspect(*scene) : nullptr;
}

// The keys print in the order they are set here, with the scene's own blocks last. Calling it
// changes what comes next: the sounds are taken, so a second snapshot lists only those played
// since.
nlohmann::ordered_json GameHarness::snapshot(const std::string& label) {
  nlohmann::ordered_json j;
  j["label"] = label;
  // Exact: the clock counts whole microseconds. Whole milliseconds print as integers.
  const double ms = nowMs();
  // A time of 1500.0 prints as 1500, while 1516.5 keeps its fraction.
  if (std::floor(ms) == ms)
    j["timeMs"] = static_cast<std::int64_t>(ms);
  else
    j["timeMs"] = ms;
  j["scene"] = currentScene();
  j["loaded"] = loadedScenes();
  nlohmann::ordered_json save = nlohmann::ordered_json::object();
  for (const auto& [key, value] : savedValues()) save[key] = value;
  j["save"] = save;
  nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
  for (const auto& p : takeSounds()) sounds.push_back({{"channel", p.channel}, {"file", p.file}, {"loops", p.loops.times}});
  j["sounds"] = sounds;
  nlohmann::ordered_json channels = nlohmann::ordered_json::array();
  const engine::Audio& audio = engine_->audio();
  for (int c = 1; c <= engine::kAudioChannels; ++c) {
    const engine::ChannelState s = audio.state(c);
    // Channels count from 1, and idle ones are left out, so a silent game gives an empty list.
    if (s.status == engine::ChannelStatus::idle) continue;
    channels.push_back({{"channel", c},
                        {"status", s.status == engine::ChannelStatus::paused ? "paused" : "playing"},
                        {"volume", snapshotNumber(audio.volume(c))},
                        {"file", s.file},
                        {"loopsLeft", s.loopsLeft}});
  }
  j["channels"] = channels;
  j["indicator"] = indicator();
  j["content"] = {{"width", snapshotNumber(contentWidth())}, {"height", snapshotNumber(contentHeight())}};
  j["contentShape"] = std::string(shapeName(contentShape()));
  j["layoutShape"] = std::string(shapeName(layoutShape()));
  // Written only when at least one side has an inset, so a screen without any has no such key.
  if (const engine::Insets in = engine_->stage().safeAreaInsets(); in.left || in.top || in.right || in.bottom)
    j["safeArea"] = {{"left", in.left}, {"top", in.top}, {"right", in.right}, {"bottom", in.bottom}};
  if (auto in = inspector()) {
    nlohmann::ordered_json blocks = in->describe();
    // Each block goes in at the top level, so one that shares a name with a key set above replaces
    // that value.
    if (blocks.is_object())
      for (auto it = blocks.begin(); it != blocks.end(); ++it) j[it.key()] = it.value();
  }
  return j;
}

engine::Renderer* GameHarness::drawer() {
  // No check is needed here, since the constructor keeps a GPU renderer only when it is ok and
  // accelerated.
  if (gpuRenderer_) return gpuRenderer_.get();
  return renderer_ && renderer_->ok() ? renderer_.get() : nullptr;
}

bool GameHarness::screenshot(const fs::path& file) {
  engine::Renderer* r = drawer();
  if (!r) {
    engine::logLine(gpuProblem_.empty() ? "screenshot not taken: no off-screen renderer"
                                        : "screenshot not taken: " + gpuProblem_);
    return false;
  }
  // The error is not looked at: if the folder is missing after this, saving the picture fails and
  // the result says so.
  std::error_code ec;
  // The picture's own folder only: one missing further up is the caller's mistake.
  if (file.has_parent_path()) fs::create_directory(file.parent_path(), ec);
  r->draw();
  if (gpuRenderer_) {
    // Saved before it is presented, because SDL treats the back buffer's contents as invalid once
    // they have been presented.
    const bool saved = gpuRenderer_->savePng(file.string());
    gpuRenderer_->present();
    return saved;
  }
  return renderer_->savePng(file.string());
}

bool GameHarness::draw() {
  engine::Renderer* r = drawer();
  if (!r) return false;
  r->draw();
  // Only the GPU renderer draws to a window and has a frame to present.
  if (gpuRenderer_) gpuRenderer_->present();
  return true;
}

std::optional<int> GameHarness::ended() const { return engine_->exitRequested(); }

// Looks for the text inside each single line, so a phrase split over two log calls is not found.
bool GameHarness::consoleHas(const std::string& text) const {
  for (const auto& line : console_)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace game
