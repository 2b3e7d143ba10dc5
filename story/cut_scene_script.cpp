/*
 * Turns compact builder calls into the action lists of a cut scene, and works out what the scene's
 * document must contain. Each builder appends to its step and returns that step, so calls chain
 * and the list keeps call order. Nothing moves here: the actions are data to be played later.
 * requirementsOf walks the finished script, so the build settings and the timeline must be filled
 * in before it is called.
 */
#include "story/cut_scene_script.h"

#include <algorithm>
#include <map>

namespace story {

// Walks indices and values side by side, writing each value into the one target that prop points
// at. When the values run out the last one repeats: indices 1, 2, 3 with values 400, 615 give 400,
// 615, 615. At least one value is needed whenever an index is given, because the first is read
// without a check.
TimelineStep& TimelineStep::each(SpriteTag tag, Indices at, Values values, double ms,
                                 std::optional<double> Targets::*prop) {
  const double* v = values.begin();
  for (std::size_t i : at) {
    StepAction a;
    a.sprite = {tag, i};
    a.to.*prop = *v;
    a.timeMs = ms;
    actions.push_back(a);
    if (values.size() > 1 && v + 1 != values.end()) ++v;
  }
  return *this;
}

TimelineStep& TimelineStep::alpha(SpriteTag tag, Indices at, Values values, double ms) {
  return each(tag, at, values, ms, &Targets::alpha);
}

TimelineStep& TimelineStep::scale(SpriteTag tag, Indices at, Values values, double ms) {
  // Same pairing as in each, but one value goes to both axes, which a single member pointer cannot
  // do.
  const double* v = values.begin();
  for (std::size_t i : at) {
    StepAction a;
    a.sprite = {tag, i};
    a.to.xScale = *v;
    a.to.yScale = *v;
    a.timeMs = ms;
    actions.push_back(a);
    if (values.size() > 1 && v + 1 != values.end()) ++v;
  }
  return *this;
}

TimelineStep& TimelineStep::scaleXY(SpriteTag tag, std::size_t at, double sx, double sy, double ms) {
  StepAction a;
  a.sprite = {tag, at};
  a.to.xScale = sx;
  a.to.yScale = sy;
  a.timeMs = ms;
  actions.push_back(a);
  return *this;
}

TimelineStep& TimelineStep::xScale(SpriteTag tag, Indices at, Values values, double ms) {
  return each(tag, at, values, ms, &Targets::xScale);
}

TimelineStep& TimelineStep::yScale(SpriteTag tag, Indices at, Values values, double ms) {
  return each(tag, at, values, ms, &Targets::yScale);
}

TimelineStep& TimelineStep::x(SpriteTag tag, Indices at, Values values, double ms) {
  return each(tag, at, values, ms, &Targets::x);
}

TimelineStep& TimelineStep::y(SpriteTag tag, Indices at, Values values, double ms) {
  return each(tag, at, values, ms, &Targets::y);
}

TimelineStep& TimelineStep::to(SpriteTag tag, std::size_t at, double x, double y, double ms) {
  StepAction a;
  a.sprite = {tag, at};
  a.to.x = x;
  a.to.y = y;
  a.timeMs = ms;
  actions.push_back(a);
  return *this;
}

TimelineStep& TimelineStep::rotation(SpriteTag tag, Indices at, Values values, double ms) {
  return each(tag, at, values, ms, &Targets::rotation);
}

TimelineStep& TimelineStep::setAlpha(SpriteTag tag, Indices at, double value) {
  // No duration is stored: timeMs keeps its default 0, since the kind set applies the target at
  // once.
  for (std::size_t i : at) {
    StepAction a;
    a.kind = StepAction::Kind::set;
    a.sprite = {tag, i};
    a.to.alpha = value;
    actions.push_back(a);
  }
  return *this;
}

TimelineStep& TimelineStep::floatY(SpriteTag tag, std::size_t at, double first, double second) {
  StepAction a;
  a.kind = StepAction::Kind::floatLoop;
  a.sprite = {tag, at};
  a.floatFirst = first;
  a.floatSecond = second;
  actions.push_back(a);
  return *this;
}

TimelineStep& TimelineStep::runPath(SpriteTag tag, std::size_t at) {
  StepAction a;
  a.kind = StepAction::Kind::runPath;
  a.sprite = {tag, at};
  actions.push_back(a);
  return *this;
}

std::vector<SpriteRef> sprites(SpriteTag tag, std::size_t first, std::size_t last) {
  std::vector<SpriteRef> out;
  // Both ends count: 4 to 7 gives four entries, and a first above last gives none.
  for (std::size_t i = first; i <= last; ++i) out.push_back({tag, i});
  return out;
}

std::vector<SpriteRef> sprites(SpriteTag tag, Indices at) {
  std::vector<SpriteRef> out;
  for (std::size_t i : at) out.push_back({tag, i});
  return out;
}

// The two lists must be different vectors, since inserting a vector's own range into itself is
// undefined.
void append(std::vector<SpriteRef>& to, const std::vector<SpriteRef>& more) { to.insert(to.end(), more.begin(), more.end()); }

BuildSetting hiddenAtBuild(SpriteTag tag, std::size_t at) {
  BuildSetting b;
  b.kind = BuildSetting::Kind::alpha;
  b.sprite = {tag, at};
  b.alpha = 0;
  return b;
}

void hideAtBuild(std::vector<BuildSetting>& to, SpriteTag tag, std::size_t first, std::size_t last) {
  for (std::size_t i = first; i <= last; ++i) to.push_back(hiddenAtBuild(tag, i));
}

engine::DocumentRequirements requirementsOf(const CutSceneScript& script) {
  // Places are 1-based, so the highest place used is also the number of sprites needed. In
  // story2dt JUMPLTF is used at 3, 4 and 5, hence 5. The two seeded entries hold even when no step
  // names those tags.
  std::map<SpriteTag, std::size_t> most = {{SpriteTag::BUTTON, 7}, {SpriteTag::MAINCHAR, 1}};
  auto need = [&most](SpriteRef r) { most[r.tag] = std::max(most[r.tag], r.index); };
  std::vector<std::string> paths;
  for (const auto& b : script.buildSettings) {
    need(b.sprite);
    if (b.kind == BuildSetting::Kind::preparePath) paths.push_back(b.path);
  }
  for (const auto& step : script.timeline)
    for (const auto& a : step.actions) need(a.sprite);
  for (const auto& r : script.alsoRequired) need(r);
  engine::DocumentRequirements req;
  for (const auto& [tag, n] : most) req.sprites(std::string(game::tagName(tag)), n);
  if (!paths.empty()) req.paths(paths);
  return req;
}

}  // namespace story
