#pragma once
// Stories played through the whole game (the harness), entered directly or by the roads
// that lead to them. Times are counted from the story's build step, as its timeline is.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "story/story_scene.h"
#include "tests/support/game_test.h"

namespace story_testing {

using story::SpriteTag;

// A scene that only exists, standing in for one the game does not have yet.
class StandIn : public engine::Scene {
 public:
  using Scene::Scene;
};

class StoryTest : public game_testing::GameTest {
 protected:
  // Enters the story at once (no fade) and returns it; its build step runs now.
  story::StoryScene* enter(const std::string& name) {
    game().enterScene(name);
    t0 = game().nowMs();
    return scene(name);
  }
  story::StoryScene* scene(const std::string& name) {
    return dynamic_cast<story::StoryScene*>(game().engine().scenes().find(name));
  }
  // Runs frames until `ms` after the build step.
  void runTo(double ms) {
    const double d = t0 + ms - game().nowMs();
    if (d > 0) game().advanceMs(d);
  }
  double sinceBuild() const { return harnessNow() - t0; }
  double harnessNow() const { return const_cast<StoryTest*>(this)->game().nowMs(); }

  std::shared_ptr<engine::DocumentSprite> at(story::StoryScene& s, SpriteTag tag, std::size_t i) {
    return s.sprite({tag, i}).lock();
  }
  static bool shown(const engine::Handle<engine::DocumentSprite>& h) {
    auto s = h.lock();
    return s && s->visibleInTree();
  }
  // A touch on a spot where nothing of a story listens.
  void touchScreen(engine::TouchPhase phase, int id = 1) { game().touch(phase, {20, 20}, id); }
  void tapScreen(int id = 1) { game().tap({20, 20}, id); }
  // A tap where the skip button is, shown or not.
  void tapSkip(story::StoryScene& s) {
    auto b = s.skipButton().lock();
    ASSERT_TRUE(b) << "no skip button";
    game().tap(game::GameHarness::centreOf(*b));
  }

  double t0 = 0;
};

}  // namespace story_testing
