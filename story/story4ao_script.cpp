/*
 * Describes the story4ao scene over the story4 document, with the music at half volume. One sprite
 * follows a path prepared at build, others flash and grow, and three TESTBG sprites then replace
 * each other before the end at 27 seconds. The script is built once and shared.
 */
#include "story/story_scene.h"

namespace story {

namespace {

using T = SpriteTag;

CutSceneScript make() {
  CutSceneScript c;
  c.scene = "story4ao";
  c.document = "story4";
  c.music = "story4.mp3";
  c.musicVolume = 0.5;
  c.removedScenes = {"levelJump3spc2"};
  c.returnScene = "story4return";
  c.layerOrder = {T::BG3, T::BG2, T::DEFAULT_TAG, T::CAR, T::SOLID, T::SWRBG, T::JUMPLTF, T::DEFAULTOVER, T::TESTBG, T::FG2};
  hideAtBuild(c.buildSettings, T::SWRBG, 1, 4);
  hideAtBuild(c.buildSettings, T::TESTBG, 1, 3);
  // timer1 starts this movement with runPath, so the setting must name the same sprite,
  // DEFAULTOVER 2. The path name also reaches requirementsOf, which makes the document supply it.
  BuildSetting path;
  path.kind = BuildSetting::Kind::preparePath;
  path.sprite = {T::DEFAULTOVER, 2};
  path.path = "BezierNode_1";
  c.buildSettings.push_back(path);
  c.nameCarsAndSolids = true;

  auto& tl = c.timeline;
  auto at = [&tl](double ms, const char* handle) -> TimelineStep& {
    tl.push_back(TimelineStep{handle, ms, false, {}});
    return tl.back();
  };
  at(1000, "timer1")
      .alpha(T::SWRBG, {1}, {1}, 2500)
      .alpha(T::DEFAULTOVER, {1}, {1}, 2500)
      .x(T::DEFAULTOVER, {1}, {1230}, 2500)
      .alpha(T::DEFAULTOVER, {2}, {1}, 2500)
      .runPath(T::DEFAULTOVER, 2);
  at(3500, "timer2").alpha(T::SWRBG, {4, 3}, {1}, 700);
  at(5500, "timer3").alpha(T::SWRBG, {4, 3}, {0}, 1500);
  // SWRBG 2 reaches scale 45 and full alpha together at 10000, then timer5 fades it out from
  // 10500.
  at(8000, "timer4")
      .alpha(T::SWRBG, {1}, {0}, 1500)
      .alpha(T::SWRBG, {2}, {1}, 2000)
      .scale(T::SWRBG, {2}, {45}, 2000)
      .alpha(T::DEFAULTOVER, {1, 2}, {0}, 2000);
  at(10500, "timer5").alpha(T::SWRBG, {2}, {0}, 2500);
  at(12500, "timer6").alpha(T::TESTBG, {1}, {1}, 1500);
  at(17500, "timer7").alpha(T::TESTBG, {1}, {0}, 1500).alpha(T::TESTBG, {2}, {1}, 1500);
  at(23500, "timer8").alpha(T::TESTBG, {2}, {0}, 1500).alpha(T::TESTBG, {3}, {1}, 1500);
  c.endHandle = "timer18";
  c.endMs = 27000;

  c.teardownPathPauses = sprites(T::DEFAULTOVER, 1, 2);
  // FG2 appears in no step or build setting, so these six are not demanded of the document; the
  // teardown skips those it lacks.
  c.teardownAnimationPauses = sprites(T::FG2, 1, 6);
  c.teardownRemovals = sprites(T::DEFAULTOVER, 1, 2);
  append(c.teardownRemovals, sprites(T::CAR, 1, 2));
  append(c.teardownRemovals, sprites(T::FG2, 1, 6));
  c.startSwitchesIndicatorOff = false;
  c.heroContactRules = true;
  return c;
}

}  // namespace

const CutSceneScript& story4aoScript() {
  static const CutSceneScript script = make();
  return script;
}

}  // namespace story
