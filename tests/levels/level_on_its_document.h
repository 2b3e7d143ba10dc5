#pragma once
// A level scene on the game's own document at 1136 by 640, entered as its load transit
// enters it; the scenes around it are empty stand-ins. The console is kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "levels/register_levels.h"
#include "runtime/level_scene.h"
#include "tests/support/game_assets.h"

namespace level_testing {

inline std::filesystem::path assetsRoot() { return std::filesystem::path(TEST_FIXTURES_DIR) / ".." / ".." / "assets"; }

class LevelOnItsDocument : public ::testing::Test {
 protected:
  LevelOnItsDocument(std::string scene, std::vector<std::string> around) : scene_(std::move(scene)) {
    engine::setLogSink([this](const std::string& line) { console.push_back(line); });
    test_support::useAssetsAt(eng, assetsRoot());
    eng.stage().setPixelSize(1136, 640);
    eng.stage().setContentSize(490, 320);
    levels::registerLevelScenes(eng.scenes());
    around.push_back("spc1");
    for (const auto& name : around)
      eng.scenes().registerScene(name, [](engine::Engine& e) { return std::make_unique<engine::Scene>(e); });
  }
  ~LevelOnItsDocument() override { engine::setLogSink({}); }
  game::LevelScene& enter() {
    eng.scenes().gotoScene(scene_, engine::Effect::fade, 1000);
    eng.endOfEvent();
    eng.advanceMs(1100);
    return *dynamic_cast<game::LevelScene*>(eng.scenes().find(scene_));
  }
  // Play on the entered level: its state, sheet and sprites, touches and the player moved.
  game::LevelScene& lv() { return *dynamic_cast<game::LevelScene*>(eng.scenes().find(scene_)); }
  game::LevelState& st() { return lv().state(); }
  const game::ButtonPositions& at() { return lv().config().buttons; }
  std::shared_ptr<engine::DocumentSprite> sheet(std::size_t p) { return lv().buttonList.list.at(p); }
  std::shared_ptr<engine::DocumentSprite> sprite(const char* tag, std::size_t k) {
    return lv().document()->spritesByTag(tag).at(k);
  }
  std::shared_ptr<engine::DocumentSprite> player() { return lv().player().lock(); }
  // Entered, half a second into play, with the sounds so far taken.
  void play() {
    enter();
    eng.advanceMs(500);
    eng.audio().takePlays();
  }
  void tap(std::size_t button) {
    auto s = sheet(button);
    ASSERT_TRUE(s);
    eng.input().touch(1, engine::TouchPhase::began, s->x(), s->y());
    eng.input().touch(1, engine::TouchPhase::ended, s->x(), s->y());
  }
  void putPlayer(double x, double y) {
    auto p = player();
    p->setPosition(x, y);
    if (auto* b = engine::physics::bodyOf(*p)) b->setLinearVelocity(0, 0);
  }
  // Frames until the condition holds, at most `ms`; the time it held, or -1.
  double runUntil(const std::function<bool()>& done, double ms) {
    const double end = eng.clock().nowMs() + ms;
    while (eng.clock().nowMs() < end) {
      if (done()) return eng.clock().nowMs();
      eng.runFrame();
    }
    return done() ? eng.clock().nowMs() : -1;
  }
  // Drops the player onto enemy k's head, following its walk, until its sequence starts.
  double stomp(int k) {
    auto e = lv().enemy(k).lock();
    if (!e) return -1;
    putPlayer(e->x(), e->y() - 130);
    return runUntil(
        [&] {
          if (st().sequenceFlag(k)) return true;
          player()->setPosition(e->x(), player()->y());
          return false;
        },
        1500);
  }
  // Walks the player into enemy k's body, then puts it back where it stood; the time of the
  // hurt, or -1.
  double hurtByEnemy(int k) {
    auto p = player();
    auto e = lv().enemy(k).lock();
    if (!p || !e) return -1;
    const double x0 = p->x(), y0 = p->y();
    putPlayer(e->x() - 25, e->y());
    const double hit = runUntil([&] { return st().cvisible; }, 500);
    putPlayer(x0, y0);
    return hit;
  }
  // One contact event of the player with `other`, as the physics reports it, straight to
  // the level's rules.
  void contact(const std::shared_ptr<engine::DocumentSprite>& other, int self, int otherElement,
               engine::physics::ContactPhase phase = engine::physics::ContactPhase::began) {
    engine::physics::ContactEvent ev;
    ev.phase = phase;
    ev.self = lv().player();
    ev.selfElement = self;
    ev.setOther(other, otherElement);
    lv().levelContactHandler(ev);
  }
  // The player put on the goal until the level clears; the time it cleared, or -1.
  double clearOn(const std::shared_ptr<engine::DocumentSprite>& goal) {
    putPlayer(goal->x(), goal->y());
    return runUntil([&] { return lv().phase() == game::LevelPhase::phaseCleared; }, 1000);
  }
  // Every key the store holds, sorted.
  std::vector<std::string> storedKeys() {
    std::vector<std::string> keys;
    for (const auto& v : eng.store().storedValues()) keys.push_back(v.key);
    std::sort(keys.begin(), keys.end());
    return keys;
  }
  // Plays of `file` (on `channel`, 0 for any) since the last call.
  int played(const std::string& file, int channel = 0) {
    int n = 0;
    for (const auto& p : eng.audio().takePlays()) n += p.file == file && (channel == 0 || p.channel == channel);
    return n;
  }
  // The screen as drawn now at the stage's pixel size, across its long side, row by row.
  std::vector<engine::OffscreenRenderer::Pixel> screenPixels() {
    const int w = eng.stage().pixelHeight(), h = eng.stage().pixelWidth();
    engine::OffscreenRenderer r(eng, w, h);
    r.setAssetsRoot(assetsRoot().string());
    r.draw();
    std::vector<engine::OffscreenRenderer::Pixel> px;
    px.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px.push_back(r.pixel(x, y));
    return px;
  }
  static bool sensor(const std::shared_ptr<engine::DocumentSprite>& s) {
    auto* b = s ? engine::physics::bodyOf(*s) : nullptr;
    return b && b->sensorSwitch();
  }
  engine::Engine eng;
  std::vector<std::string> console;

 private:
  std::string scene_;
};

// The levels' tests that play by hand name it so.
using LevelPlayedByHand = LevelOnItsDocument;

// The transit scenes around a level, so that none of its exits finds an unknown scene.
inline std::vector<std::string> transitsOf(const std::string& scene) {
  for (const auto& c : levels::allLevelConfigs())
    if (c->scene == scene) return {c->loadScene, c->reloadScene, c->returnScene};
  return {};
}

}  // namespace level_testing
