#pragma once
// Plays dt2 on the real document with an autopilot that presses the HUD buttons as a
// player would, and records every touch it makes (for the scenario files).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/recording_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "levels/register_levels.h"
#include "runtime/level_scene.h"
#include "runtime/sprite_tag.h"
#include "tests/support/game_assets.h"

namespace dt2_testing {

inline std::filesystem::path assetsRoot() { return std::filesystem::path(TEST_FIXTURES_DIR) / ".." / ".." / "assets"; }

inline void useGameAssets(engine::Engine& eng) { test_support::useAssetsAt(eng, assetsRoot()); }

struct RecordedTouch {
  std::int64_t frame;
  std::string button;  // "left", "right", "jump"
  int id;
  engine::TouchPhase phase;
};

// Patrol spans of the document's enemies (their centre's walk).
struct Span {
  double left, right;
};
inline const Span kPatrols[13] = {{0, 0},       {1000, 1700}, {2300, 2950}, {1700, 2500}, {2200, 2800},
                                  {3500, 4300}, {200, 650},   {2900, 3350}, {1500, 2300}, {700, 1300},
                                  {2600, 2950}, {4950, 5500}, {5600, 6100}};

class Autopilot {
 public:
  Autopilot(engine::Engine& eng, game::LevelScene& level) : eng_(eng), lv_(level) {}

  std::vector<RecordedTouch> touches;

  double now() const { return eng_.clock().nowMs(); }
  game::LevelScene& level() { return lv_; }
  double velocityX() const {
    auto* b = engine::physics::bodyOf(*player());
    return b ? b->linearVelocity().x : 0;
  }
  std::shared_ptr<engine::DocumentSprite> player() const { return lv_.player().lock(); }
  bool grounded() const { return lv_.crate.canJump > 0; }

  void touch(const std::string& name, const engine::Handle<engine::DocumentSprite>& button, engine::TouchPhase phase) {
    auto b = button.lock();
    if (!b) return;
    const int id = name == "left" ? 1 : name == "right" ? 2 : 3;
    touches.push_back({eng_.clock().frame(), name, id, phase});
    eng_.input().touch(id, phase, b->x(), b->y());
  }
  void hold(int dir) {
    if (dir == held_) return;
    release();
    if (dir == 0) return;
    touch(dir > 0 ? "right" : "left", dir > 0 ? lv_.state().rightBtn : lv_.state().leftBtn, engine::TouchPhase::began);
    held_ = dir;
  }
  void release() {
    if (held_ == 0) return;
    touch(held_ > 0 ? "right" : "left", held_ > 0 ? lv_.state().rightBtn : lv_.state().leftBtn, engine::TouchPhase::ended);
    held_ = 0;
  }
  void jump() {
    touch("jump", lv_.state().jumpBtn, engine::TouchPhase::began);
    touch("jump", lv_.state().jumpBtn, engine::TouchPhase::ended);
  }
  void frame() {
    const int before = lv_.state().clife;
    eng_.runFrame();
    if (trace && lv_.state().clife != before)
      std::fprintf(stderr, "%8.0f clife %d at x %.0f y %.0f\n", now(), lv_.state().clife, player()->x(), player()->y());
  }
  bool trace = std::getenv("DT2_TRACE") != nullptr;
  bool over() const {
    auto p = lv_.phase();
    return p == game::LevelPhase::phaseCleared || p == game::LevelPhase::phaseFailed || p == game::LevelPhase::phaseDefeated;
  }
  // Runs frames until the test holds (or the run ends); false when it timed out.
  bool until(const std::function<bool()>& test, double maxMs = 30000) {
    const double end = now() + maxMs;
    while (now() < end && !over()) {
      if (test()) return true;
      frame();
    }
    return test();
  }
  // Runs on whatever happens.
  void runMs(double ms) {
    const double end = now() + ms;
    while (now() < end) frame();
  }
  void waitMs(double ms) {
    const double end = now() + ms;
    until([&] { return now() >= end; }, ms + 20);
  }
  void walkTo(double x) {
    const int dir = x > player()->x() ? 1 : -1;
    hold(dir);
    until([&] { return dir > 0 ? player()->x() >= x : player()->x() <= x; });
    release();
  }
  void settle() { until([&] { return grounded(); }, 3000); }

  // Where enemy K will be in `ms`, from its patrol span and its current heading.
  double enemyXIn(int k, double ms) {
    auto e = lv_.enemy(k).lock();
    const Span s = kPatrols[k];
    double x = e->x();
    const double speed = e->pathRunning() ? (s.right - s.left) / pathSeconds(k) : 0;
    int dir = e->xScale() < 0 ? -1 : 1;
    double left = speed * ms / 1000;
    while (left > 0) {
      const double room = dir > 0 ? s.right - x : x - s.left;
      if (left <= room) {
        x += dir * left;
        break;
      }
      x += dir * room;
      left -= room;
      dir = -dir;
    }
    return x;
  }
  double pathSeconds(int k) {
    auto e = lv_.enemy(k).lock();
    return e ? e->pathTime() : 5;
  }

  // Jumps onto enemy K's head, walking in `dir`; then walks on `clear` units past it.
  void stomp(int k, int dir, double clear = 160) {
    const double flight = 1460;  // take-off to the foot reaching the head on the way down
    const double giveUp = now() + 20000;
    while (!over() && now() < giveUp) {
      auto e = lv_.enemy(k).lock();
      if (!e || !e->fields().flag("active")) break;
      const double target = enemyXIn(k, flight);
      const double d = (target - player()->x()) * dir;
      const double gapNow = (e->x() - player()->x()) * dir;
      if (grounded() && d > 40 && d < 640 && gapNow > 120) {
        if (trace)
          std::fprintf(stderr, "%8.0f stomp %d: player %.0f enemy %.0f target %.0f\n", now(), k, player()->x(), e->x(), target);
        // Move across only while high: arrive over the target as the feet come down on it.
        release();
        jump();
        const double t0 = now();
        const double moveMs = d / 510.0 * 1000.0;
        until([&] { return now() >= t0 + flight - moveMs; }, 2000);
        hold(dir);
        until([&] { return now() >= t0 + flight; }, 2000);
        release();
        until([&] { return lv_.state().sequenceFlag(k) || grounded(); }, 2500);
        settle();
        break;
      }
      // Keep a safe distance while waiting: back off if the enemy comes close.
      const double gap = (e->x() - player()->x()) * dir;
      if (gap < 120 && grounded())
        hold(-dir);
      else if (gap > 700)
        hold(dir);
      else
        release();
      frame();
    }
    release();
    walkTo(player()->x() + dir * clear);
  }

  // Boards lift N as it comes down to the floor at `from`, rides it up to `to` and steps off
  // as it arrives, walking to `exitX`.
  void ride(std::size_t lift, double from, double to, double boardX, double exitX) {
    auto l = lv_.spawnList.at(lift);
    double last = l->y();
    auto arriving = [&](double top, bool down) {
      const double y = l->y(), before = last;
      last = y;
      const bool moving = down ? y > before : y < before;
      return moving && std::abs(y - (top + 8)) < (down ? 24 : 7);
    };
    until([&] { return arriving(from, true); }, 30000);
    if (trace) std::fprintf(stderr, "%8.0f lift %zu at %.0f, player %.0f %.0f\n", now(), lift, l->y(), player()->x(), player()->y());
    walkTo(boardX);
    settle();
    if (trace) std::fprintf(stderr, "%8.0f boarded: lift %.0f, player %.0f %.0f\n", now(), l->y(), player()->x(), player()->y());
    last = l->y();
    until([&] { return arriving(to, false); }, 30000);
    walkTo(exitX);
  }

 private:
  engine::Engine& eng_;
  game::LevelScene& lv_;
  int held_ = 0;
};

// The route of a clearing run, storey by storey, up to the right end of the first top floor.
inline void playToTheLastPit(Autopilot& a) {
  a.settle();
  a.stomp(6, 1);          // a one-stomp enemy near the start
  a.walkTo(640);
  a.jump();               // onto the ledge over the first pit, with coin 1
  a.hold(1);
  a.until([&] { return a.player()->x() >= 800; }, 2000);
  a.release();
  a.settle();
  a.walkTo(950);
  a.settle();
  a.stomp(1, 1, 200);
  a.walkTo(1850);         // the second pit: jump it
  a.jump();
  a.hold(1);
  a.until([&] { return a.player()->x() >= 2150; }, 3000);
  a.release();
  a.settle();
  a.stomp(4, 1, 200);
  a.stomp(7, 1, 0);
  a.walkTo(3410);
  a.ride(1, 250, -1652, 3452, 3380);
  a.settle();
  a.walkTo(3230);
  a.jump();               // coin 2, over the ledge
  a.settle();
  a.stomp(2, -1, 200);
  a.stomp(8, -1, 200);
  a.walkTo(1100);         // down the slide to the heart ledge
  a.settle();
  a.until([&] { return !a.level().state().crateslide && std::abs(a.velocityX()) < 5; }, 8000);
  if (a.trace) std::fprintf(stderr, "%8.0f slid to %.0f\n", a.now(), a.player()->x());
  a.walkTo(-1390);
  a.ride(2, -1352, -2558, -1434, -1370);
  a.settle();
  a.stomp(9, 1, 150);
  a.walkTo(1500);
  a.jump();               // coin 3
  a.settle();
  a.stomp(3, 1, 200);
  a.stomp(10, 1, 0);
  a.walkTo(2990);
  a.ride(3, -2558, -3562, 3032, 3160);
  a.settle();
  a.stomp(5, 1, 200);
  a.walkTo(4480);
}

// From the right end of the first top floor over the last pit to the goal.
inline void playOverTheLastPit(Autopilot& a) {
  a.jump();               // the last pit, by its ledge
  a.hold(1);
  a.until([&] { return a.player()->x() >= 4650; }, 2000);
  a.release();
  a.settle();
  a.walkTo(4700);
  a.jump();
  a.hold(1);
  a.until([&] { return a.player()->x() >= 4900; }, 2000);
  a.release();
  a.settle();
  a.stomp(11, 1, 100);
  a.stomp(12, 1, 100);
  a.walkTo(6400);
  a.until([&] { return a.over(); }, 2000);
}

inline void playToTheGoal(Autopilot& a) {
  playToTheLastPit(a);
  playOverTheLastPit(a);
}

// A level scene on the game's own document at 1136 by 640, entered as its load transit
// enters it; the scenes around it are empty stand-ins. The console is kept.
class LevelOnItsDocument : public ::testing::Test {
 protected:
  LevelOnItsDocument(std::string scene, std::vector<std::string> around) : scene_(std::move(scene)) {
    engine::setLogSink([this](const std::string& line) { console.push_back(line); });
    useGameAssets(eng);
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
  engine::Engine eng;
  std::vector<std::string> console;

 private:
  std::string scene_;
};

}  // namespace dt2_testing
