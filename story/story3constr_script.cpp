/*
 * Describes the story3constr scene over the story3 document: two sprites slide along x and then
 * along y, hidden sprites fade in, and the last two scale down while moving, all within 25
 * seconds. The script is built once and shared.
 */
#include "story/story_scene.h"

namespace story {

namespace {

using T = SpriteTag;

CutSceneScript make() {
  CutSceneScript c;
  c.scene = "story3constr";
  c.document = "story3";
  c.music = "story3.mp3";
  c.removedScenes = {"constr2"};
  c.returnScene = "story3return";
  c.layerOrder = {T::BG3, T::BG2, T::DEFAULT_TAG, T::CAR, T::SOLID, T::SWRBG, T::JUMPLTF, T::TESTBG};
  // Each sprite in these two ranges is brought in later by an alpha step; JUMPLTF 3 and TESTBG 2
  // and 3 wait until 18500.
  hideAtBuild(c.buildSettings, T::JUMPLTF, 1, 12);
  hideAtBuild(c.buildSettings, T::TESTBG, 1, 3);
  c.nameCarsAndSolids = true;

  auto& tl = c.timeline;
  auto at = [&tl](double ms, const char* handle) -> TimelineStep& {
    tl.push_back(TimelineStep{handle, ms, false, {}});
    return tl.back();
  };
  at(1000, "timer1").x(T::SWRBG, {1}, {990}, 2500);
  at(4500, "timer2").x(T::SWRBG, {2}, {1270}, 2500);
  at(8500, "timer3").y(T::SWRBG, {1}, {-110}, 2500).y(T::SWRBG, {2}, {550}, 2500);
  // JUMPLTF 3 stays hidden here: it comes in last, shrinking.
  at(11500, "timer4").alpha(T::TESTBG, {1}, {1}, 1500).alpha(T::JUMPLTF, {2, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1}, 1500);
  at(18500, "timer5").alpha(T::TESTBG, {1}, {0}, 1500).alpha(T::TESTBG, {2, 3}, {1}, 1500).alpha(T::JUMPLTF, {3}, {1}, 1500);
  // Starts together with timer5: both sprites are fully in at 20000 and go on scaling and moving
  // until 23000, 2000 ms before the end.
  at(18500, "timer6")
      .scale(T::TESTBG, {2}, {0.7}, 4500)
      .to(T::TESTBG, 2, 1065, 203, 4500)
      .scale(T::JUMPLTF, {3}, {0.1}, 4500)
      .to(T::JUMPLTF, 3, 1060, 221, 4500);
  c.endHandle = "timer16";
  c.endMs = 25000;

  c.teardownAnimationPauses = sprites(T::JUMPLTF, 1, 12);
  c.teardownRemovals = sprites(T::JUMPLTF, 1, 12);
  append(c.teardownRemovals, sprites(T::CAR, 1, 2));
  return c;
}

}  // namespace

const CutSceneScript& story3constrScript() {
  static const CutSceneScript script = make();
  return script;
}

}  // namespace story
