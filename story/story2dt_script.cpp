/*
 * Describes the story2dt scene over the story2 document: sprites slide and crossfade for 22
 * seconds, then the teardown cancels the step timers and the end form removes the document. make
 * fills the script once and the getter shares it.
 */
#include "story/story_scene.h"

namespace story {

namespace {

using T = SpriteTag;

CutSceneScript make() {
  CutSceneScript c;
  c.scene = "story2dt";
  c.document = "story2";
  c.music = "story2.mp3";
  c.removedScenes = {"dt1"};
  c.returnScene = "story2return";
  c.layerOrder = {T::BG3, T::BG2, T::DEFAULT_TAG, T::MORE2, T::CAR, T::SOLID, T::SWRBG, T::JUMPLTF, T::DEFAULTOVER, T::SLIDET};
  hideAtBuild(c.buildSettings, T::JUMPLTF, 3, 4);
  hideAtBuild(c.buildSettings, T::SLIDET, 1, 2);
  c.nameCarsAndSolids = true;

  auto& tl = c.timeline;
  auto at = [&tl](double ms, const char* handle) -> TimelineStep& {
    tl.push_back(TimelineStep{handle, ms, false, {}});
    return tl.back();
  };
  at(1500, "timer1").x(T::SWRBG, {1}, {940}, 4500);
  at(6500, "timer2").to(T::JUMPLTF, 5, 1550, -18, 9500);
  at(9500, "timer3").alpha(T::SWRBG, {1}, {0}, 1500).alpha(T::JUMPLTF, {3}, {1}, 1500);
  at(9500, "timer4").alpha(T::SLIDET, {1, 2}, {1}, 500);
  at(11200, "timer5").alpha(T::SLIDET, {1, 2}, {0}, 500);
  // JUMPLTF 3 goes out while 4 comes in over the same 1500 ms; timer7 starts moving 4 at 15000,
  // 500 ms into its fade.
  at(14500, "timer6").alpha(T::JUMPLTF, {3}, {0}, 1500).alpha(T::JUMPLTF, {4}, {1}, 1500);
  at(15000, "timer7").x(T::JUMPLTF, {4}, {1550}, 5500);
  c.endHandle = "timer17";
  c.endMs = 22000;

  c.teardownAnimationPauses = sprites(T::JUMPLTF, 1, 2);
  append(c.teardownAnimationPauses, sprites(T::MORE2, 1, 9));
  c.teardownRemovals = sprites(T::MORE2, 1, 9);
  append(c.teardownRemovals, sprites(T::JUMPLTF, 1, 2));
  append(c.teardownRemovals, sprites(T::CAR, 1, 2));
  // No step or build setting addresses MORE2, and teardown lists are not counted, so this entry is
  // what makes requirementsOf ask for nine.
  c.alsoRequired = {{T::MORE2, 9}};
  c.teardownCancelsSteps = true;
  c.endFormRemovesDocument = true;
  return c;
}

}  // namespace

const CutSceneScript& story2dtScript() {
  static const CutSceneScript script = make();
  return script;
}

}  // namespace story
