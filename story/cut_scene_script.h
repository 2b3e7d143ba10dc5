#pragma once
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/document/requirements.h"
#include "runtime/sprite_tag.h"

namespace story {

using game::SpriteTag;

// One sprite of the story's document: its tag and 1-based place in the tag's list.
struct SpriteRef {
  SpriteTag tag = SpriteTag::DEFAULT_TAG;
  std::size_t index = 0;
  bool operator==(const SpriteRef&) const = default;
};

// End values of a tween (or values set at once); unset properties are left alone.
struct Targets {
  std::optional<double> x, y, xScale, yScale, alpha, rotation;
};

struct StepAction {
  enum class Kind {
    tween,      // to the targets over timeMs, from wherever the sprite is then
    set,        // the targets at once
    floatLoop,  // y to floatFirst over 2000 ms, then to floatSecond over 2000 ms, for ever
    runPath,    // starts the path movement the build prepared
  };
  Kind kind = Kind::tween;
  SpriteRef sprite;
  Targets to;
  double timeMs = 0;
  double floatFirst = 0, floatSecond = 0;
};

using Indices = std::initializer_list<std::size_t>;
using Values = std::initializer_list<double>;

// A timed step of a timeline. The builders add one action per sprite named, in the order
// named; a value list of one value applies that value to every sprite.
struct TimelineStep {
  std::string handle;  // the timer handle's name
  double atMs = 0;     // from the build step
  bool repeats = false;  // ticks every atMs until the teardown halts it
  std::vector<StepAction> actions;

  TimelineStep& alpha(SpriteTag tag, Indices at, Values values, double ms);
  TimelineStep& scale(SpriteTag tag, Indices at, Values values, double ms);  // both axes
  TimelineStep& scaleXY(SpriteTag tag, std::size_t at, double sx, double sy, double ms);
  TimelineStep& xScale(SpriteTag tag, Indices at, Values values, double ms);
  TimelineStep& yScale(SpriteTag tag, Indices at, Values values, double ms);
  TimelineStep& x(SpriteTag tag, Indices at, Values values, double ms);
  TimelineStep& y(SpriteTag tag, Indices at, Values values, double ms);
  TimelineStep& to(SpriteTag tag, std::size_t at, double x, double y, double ms);
  TimelineStep& rotation(SpriteTag tag, Indices at, Values values, double ms);
  TimelineStep& setAlpha(SpriteTag tag, Indices at, double value);
  TimelineStep& floatY(SpriteTag tag, std::size_t at, double first, double second);
  TimelineStep& runPath(SpriteTag tag, std::size_t at);

 private:
  TimelineStep& each(SpriteTag tag, Indices at, Values values, double ms, std::optional<double> Targets::*prop);
};

// What the build does to one sprite as its tag is fetched, before the first step.
struct BuildSetting {
  enum class Kind { alpha, preparePath, fill };
  Kind kind = Kind::alpha;
  SpriteRef sprite;
  double alpha = 0;
  std::string path;
  engine::Color fill;
};

// The data of one story scene; the player (StoryScene) runs it.
struct CutSceneScript {
  std::string scene;     // "story1"
  std::string document;  // "story1"
  std::string music;     // "story1.mp3"
  std::optional<double> musicVolume;  // channel 1; unset: as the previous scene left it

  // The scene that the start step removes. With several, the one of them that was current
  // when the story was entered (the closing stories follow either final level).
  std::vector<std::string> removedScenes;
  std::string returnScene;

  // Tags taken into the view in this order, bottom first; then the player adds the BUTTON
  // sheet (kept out of the view), MAINCHAR, FG and FG2 (unless FG2 is listed here).
  std::vector<SpriteTag> layerOrder;
  std::vector<BuildSetting> buildSettings;
  // CAR 1 and 2 named "car1", "car2" (inactive), SOLID named "solid", SOLID 1 given a body.
  bool nameCarsAndSolids = false;

  std::vector<TimelineStep> timeline;
  std::string endHandle;
  double endMs = 0;

  std::vector<SpriteRef> teardownAnimationPauses;
  std::vector<SpriteRef> teardownPathPauses;
  std::vector<SpriteRef> teardownRemovals;

  bool startSwitchesIndicatorOff = true;
  // Cancel the step timers at the teardown (and clear their handles) instead of pausing them.
  bool teardownCancelsSteps = false;
  // The end form also cancels the hide timer and pauses and removes the document at once.
  bool endFormRemovesDocument = false;
  // The prepare step stores challenge mode as unlocked ("unlok").
  bool unlocksChallenge = false;
  // The hero carries the foot counter and the idle pose on ground contact, when its
  // document gives it a body.
  bool heroContactRules = false;
  // Sprites the document must hold beyond those the build and the timeline address.
  std::vector<SpriteRef> alsoRequired;
};

// What the story's document must hold: every sprite the build settings and the timeline
// address, the paths they prepare, the skip button (BUTTON 7), the hero (MAINCHAR 1) and
// the script's further needs. The teardown's lists are not needed: it skips what is absent.
engine::DocumentRequirements requirementsOf(const CutSceneScript& script);

// Builders for the lists of a script.
std::vector<SpriteRef> sprites(SpriteTag tag, std::size_t first, std::size_t last);
std::vector<SpriteRef> sprites(SpriteTag tag, Indices at);
void append(std::vector<SpriteRef>& to, const std::vector<SpriteRef>& more);
BuildSetting hiddenAtBuild(SpriteTag tag, std::size_t at);
void hideAtBuild(std::vector<BuildSetting>& to, SpriteTag tag, std::size_t first, std::size_t last);

}  // namespace story
