#pragma once
// The title scene on a bare engine with the game's own "title" document and sounds, the
// silent recording audio and a save folder of its own. Times are counted from the build.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/content_settings.h"
#include "app/title/title_scene.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "runtime/sprite_tag.h"
#include "transit/transit_scene.h"

namespace title_testing {

namespace fs = std::filesystem;
using game::SpriteTag;
using engine::TouchPhase;

struct Point {
  double x = 0, y = 0;
};

// A place on the screen where the title shows nothing that takes a touch.
inline constexpr Point kEmptySpot{20, 20};

// Where an object's centre shows on the screen, in content units.
inline Point screenOf(const engine::DisplayObject& obj) {
  Point p;
  obj.worldTransform().apply(obj.width() / 2, obj.height() / 2, p.x, p.y);
  return p;
}

// The display's content settings for a screen, as start-up applies them.
inline void applyScreen(engine::Engine& eng, int w, int h) {
  const game::ContentSettings s = game::contentSettingsFor({w, h});
  eng.stage().setPixelSize(w, h);
  engine::ContentSettings c{static_cast<double>(s.contentHeight), static_cast<double>(s.contentWidth), {}};
  for (const auto& row : s.suffixes) c.imageSuffixes.push_back({row.suffix, row.minScale});
  eng.stage().applyContentSettings(c);
}

inline void configureEngine(engine::Engine& eng) {
  auto& c = eng.documents().config();
  c.tags = game::allTagNames();
  c.untaggedTag = std::string(game::tagName(SpriteTag::DEFAULT_TAG));
  eng.audio().useRecorder(engine::SoundCheck::headerOnly);
}

// A stand-in for the opening story: its start step removes the title, as the story does.
class StoryStandIn : public engine::Scene {
 public:
  using Scene::Scene;
  void start() override {
    engine().scenes().removeScene(game::kTitleScene);
    engine().setActivityIndicator(false);
  }
};

class TitleTest : public ::testing::Test {
 protected:
  engine::Engine eng;
  std::vector<std::string> console;
  fs::path saveDir;
  double builtAt = 0;

  void SetUp() override {
    engine::setLogSink([this](const std::string& line) { console.push_back(line); });
    std::string tmpl = (fs::temp_directory_path() / "title-test-XXXXXX").string();
    saveDir = mkdtemp(tmpl.data());
    ASSERT_TRUE(eng.openStore(saveDir));
    configureEngine(eng);
    applyScreen(eng, 1136, 640);
    game::registerTitleScene(eng.scenes());
    transit::registerTransitScenes(eng.scenes());
  }
  void TearDown() override {
    eng.scenes().shutdown();
    engine::setLogSink({});
    if (HasFailure())
      for (const auto& l : console) std::cerr << "console: " << l << '\n';
    std::error_code ec;
    fs::remove_all(saveDir, ec);
  }

  void registerStory() {
    eng.scenes().registerScene("story1", [](engine::Engine& e) { return std::make_unique<StoryStandIn>(e); });
  }
  // Values on the device before the title opens its boxes.
  void saved(const std::map<std::string, bool>& values) {
    eng.store().commitKeys(values);
    eng.store().flush();
  }
  std::map<std::string, bool> device() {
    eng.store().flush();
    std::map<std::string, bool> out;
    for (const auto& v : eng.store().storedValues()) out[v.key] = v.value;
    return out;
  }

  // Enters the title as start-up does (no fade); the build runs now.
  void enterTitle() {
    eng.scenes().gotoScene(game::kTitleScene);
    eng.endOfEvent();
    builtAt = now();
  }
  double now() { return eng.clock().nowMs(); }
  double sinceBuild() { return now() - builtAt; }
  // Runs frames until at least ms have passed since the build.
  void runTo(double ms) {
    if (sinceBuild() < ms) eng.advanceMs(ms - sinceBuild());
  }
  // Runs frame by frame, calling f after each.
  void runToWatching(double ms, const std::function<void()>& f) {
    while (sinceBuild() < ms) {
      eng.runFrame();
      f();
    }
  }

  game::TitleScene* titleOrNull() { return dynamic_cast<game::TitleScene*>(eng.scenes().find(game::kTitleScene)); }
  game::TitleScene& title() {
    auto* t = titleOrNull();
    EXPECT_NE(t, nullptr);
    return *t;
  }
  std::shared_ptr<engine::DocumentSprite> sprite(SpriteTag tag, std::size_t p) { return title().sprite(tag, p).lock(); }
  std::shared_ptr<engine::DocumentSprite> button(std::size_t p) { return sprite(SpriteTag::BUTTON, p); }

  // The BUTTON positions shown now, and whether the options panel is.
  std::vector<std::size_t> shownButtons() {
    std::vector<std::size_t> out;
    const auto& list = title().list(SpriteTag::BUTTON);
    for (std::size_t p = 1; p <= list.size(); ++p)
      if (auto s = list.at(p); s && s->visibleInTree()) out.push_back(p);
    return out;
  }
  bool panelShown() {
    auto p = sprite(SpriteTag::MORE, 1);
    return p && p->visibleInTree();
  }

  void touch(TouchPhase phase, Point at, int id = 1) { eng.input().touch(id, phase, at.x, at.y); }
  void tap(Point at, int id = 1) {
    touch(TouchPhase::began, at, id);
    eng.runFrame();
    touch(TouchPhase::ended, at, id);
  }
  void press(std::size_t p, int id = 1) {
    auto s = button(p);
    ASSERT_TRUE(s) << "BUTTON " << p;
    touch(TouchPhase::began, screenOf(*s), id);
  }
  void release(std::size_t p, int id = 1) {
    auto s = button(p);
    ASSERT_TRUE(s) << "BUTTON " << p;
    touch(TouchPhase::ended, screenOf(*s), id);
  }
  void tapButton(std::size_t p, int id = 1) {
    auto s = button(p);
    ASSERT_TRUE(s) << "BUTTON " << p;
    tap(screenOf(*s), id);
  }

  // The title with its menu up: entered, and the intro skipped at 2000 ms.
  void enterMenu() {
    enterTitle();
    runTo(2000);
    tap(kEmptySpot);
    eng.runFrame();
  }

  bool consoleHas(const std::string& text) const {
    for (const auto& l : console)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace title_testing
