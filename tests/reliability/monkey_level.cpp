// The monkey in a level: a stay of bounded length played with random touches, sometimes
// along the level's recorded run; the pause menu, restart and quit at chosen moments (in
// a fade, during an attack, on the failed and clear screens); and the way out by quit.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "runtime/level_scene.h"
#include "tests/reliability/monkey_play.h"
#include "transit/transit_table.h"

namespace reliability::detail {

using engine::TouchPhase;
using game::LevelPhase;

game::LevelScene* Monkey::level() {
  if (!isLevel(scene_)) return nullptr;
  return dynamic_cast<game::LevelScene*>(h_->engine().scenes().currentScene());
}

// The level last played while it fades out into the next scene: its buttons still show.
game::LevelScene* Monkey::fadingLevel() {
  auto& scenes = h_->engine().scenes();
  if (lastLevel_.empty() || lastLevel_ == scene_ || !scenes.transitioning()) return nullptr;
  return dynamic_cast<game::LevelScene*>(scenes.find(lastLevel_));
}

// An enemy's attack sequence runs, or its attack balls can hurt.
bool Monkey::attacking(const game::LevelScene& lv) {
  const auto& st = lv.state();
  return st.isActive || std::find(st.enemyactivetime.begin(), st.enemyactivetime.end(), true) != st.enemyactivetime.end();
}

// A fade into the level that goes on by itself: not one its pause menu holds.
bool Monkey::fadeRuns(const game::LevelScene& lv) {
  return h_->engine().scenes().transitioning() && lv.phase() != LevelPhase::phasePaused;
}

std::string Monkey::momentOf(const game::LevelScene& lv) {
  if (h_->engine().scenes().transitioning()) return "in a fade";
  switch (lv.phase()) {
    case LevelPhase::phaseFailed: return "on the failed screen";
    case LevelPhase::phaseCleared: return "on the clear screen";
    default: break;
  }
  if (attacking(lv)) return "during an attack";
  switch (lv.phase()) {
    case LevelPhase::phasePaused: return "in the pause menu";
    case LevelPhase::phaseLeaving: return "while leaving";
    case LevelPhase::phaseHurt: return "while hurt";
    case LevelPhase::phaseDefeated: return "while defeated";
    case LevelPhase::phaseLoading: return "before the start";
    default: return "in play";
  }
}

// --- the stay -------------------------------------------------------------------------------

void Monkey::beginStay(const std::string& level) {
  stay_ = Stay{};
  stay_.active = true;
  stay_.level = level;
  stay_.start = report_.frames;
  const long limit = stayLimit(level);
  stay_.budget = between(limit / 2, limit);
  ++tries_[level];
  pending_.clear();
  chooseWay(level, limit);
}

// The plan's stay; but until every level has been reached, one sized from what is left of
// the run over the levels still to reach, so that the game's own detours (its launches, a
// story, a level that quits to the title) come out of the stays and not the last levels.
long Monkey::stayLimit(const std::string& level) {
  long unreached = 0;
  for (const auto& l : report_.levels) unreached += !report_.framesInScene.count(l) || l == level;
  if (unreached == 0 || std::all_of(report_.levels.begin(), report_.levels.end(),
                                    [&](const auto& l) { return report_.framesInScene.count(l) != 0; }))
    return plan_.stayFrames;
  const long share = (options_.frames - report_.frames) / unreached;
  return std::clamp((share - plan_.cycleFrames - plan_.restFrames) * 7 / 10, plan_.shortestStay, plan_.stayFrames);
}

namespace {

long framesOf(const std::vector<scenario::Step>& steps) {
  double ms = 0;
  for (const auto& s : steps)
    if (s.kind == scenario::Step::Kind::wait || s.kind == scenario::Step::Kind::hold) ms += s.ms;
  return static_cast<long>(ms * 60 / 1000) + 1;
}

}  // namespace

// Now and then the stay follows the level's recorded clear run: to its clear screen while
// the run can spare the frames (whole clear runs take a quarter of it at most, and the
// levels not reached yet keep what their shortest stays need), else until an attack begins. Or its fail run, whole
// or cut short at a random step. Only a whole clear run may outlast the stay.
void Monkey::chooseWay(const std::string& level, long limit) {
  if (options_.recordedRuns.empty()) return;
  Replay run;
  const double roll = std::uniform_real_distribution<double>(0, 1)(rng_);
  if (roll < 0.3 && loadRun(level, "clear", run)) {
    long others = 0;
    for (const auto& l : report_.levels) others += l != level && !report_.framesInScene.count(l);
    const long othersNeed = others * (plan_.shortestStay + plan_.cycleFrames + plan_.restFrames) * 6 / 5;
    const long length = framesOf(run.steps), left = options_.frames - report_.frames;
    run.bounded = !(replayFrames_ + length <= options_.frames / 4 && length + limit + othersNeed <= left);
    run.untilAttack = run.bounded;
    stay_.replay = std::move(run);
  } else if (roll < 0.55 && loadRun(level, "fail", run)) {
    // Most fail runs are a few seconds: the stay lasts until their failed screen.
    if (const long length = framesOf(run.steps); length <= 2 * limit)
      stay_.budget = std::max(stay_.budget, length + between(30, 120));
    if (chance(0.4)) run.end = static_cast<std::size_t>(between(1, static_cast<long>(run.steps.size()) - 1));
    stay_.replay = std::move(run);
  }
}

// The run's steps after its way in (its first waitFor): the monkey has its own way in.
bool Monkey::loadRun(const std::string& level, const std::string& kind, Replay& into) {
  std::ifstream in(options_.recordedRuns / (level + "-" + kind + ".json"), std::ios::binary);
  if (!in) return false;
  const scenario::Script script = scenario::parse(std::string(std::istreambuf_iterator<char>(in), {}));
  if (!script.ok()) return false;
  auto from = std::find_if(script.steps.begin(), script.steps.end(),
                           [](const auto& s) { return s.kind == scenario::Step::Kind::waitFor; });
  if (from == script.steps.end() || std::next(from) == script.steps.end()) return false;
  into = Replay{};
  into.kind = kind + " run";
  into.steps.assign(std::next(from), script.steps.end());
  into.end = into.steps.size();
  return true;
}

void Monkey::inLevel() {
  game::LevelScene* lv = level();
  if (!lv) {
    frame();
    return;
  }
  if (stay_.replay.active()) {
    replayStep();
    return;
  }
  if (stay_.leaving || report_.frames - stay_.start >= stay_.budget) {
    leave();
    return;
  }
  act();
}

// The stay is over: out as a player goes, by the pause menu's quit or the quit of the
// failed or clear screen, planning no other tap meanwhile. A level whose quit does not lead
// out within 15 s is left by a shortcut and named in the report. A restart already under way
// when the stay ran out runs its course first: the 15 s count from the entry it leads to.
void Monkey::leave() {
  game::LevelScene* lv = level();
  if (!lv) {
    frame();
    return;
  }
  if (!stay_.leaving) {
    stay_.leaving = true;
    stay_.leaveStart = report_.frames;
    stay_.leaveTimedFromEntry = lv->phase() == LevelPhase::phaseLeaving;
    releaseFingers();
    pending_.clear();
  }
  if (report_.frames - stay_.leaveStart > 900) {
    ++report_.forcedLeaves[scene_ + " (" + std::string(game::phaseName(lv->phase())) + ")"];
    ++report_.shortcuts;
    stay_.leaveStart = report_.frames;
    const std::string road(transit::levelTransits(scene_).toMap);
    shortcut(known(road) ? road : map());
    frame();
    return;
  }
  const auto& at = lv->buttonList.at;
  if (!fadeRuns(*lv) && !fingers_.count(3)) {
    switch (lv->phase()) {
      case LevelPhase::phasePaused:
      case LevelPhase::phaseFailed:
      case LevelPhase::phaseCleared: tapButton(*lv, at.quit, 3); break;
      case LevelPhase::phasePlaying:
      case LevelPhase::phaseHurt: tapButton(*lv, at.pause, 3); break;
      default: break;
    }
  }
  frames(between(5, 30));
}

// --- recorded runs ------------------------------------------------------------------------

// Plays the run's steps as the scenario runner would, from the level's start on (its
// start step has run, no fade left), frame by frame through the monkey's own clock.
void Monkey::replayStep() {
  Replay& r = stay_.replay;
  auto& scenes = h_->engine().scenes();
  const auto now = [&] { return h_->engine().clock().nowUs(); };
  if (!r.started) {
    if (scenes.transitioning()) {
      // A thumb put the level's menu up in its fade-in, which holds the fade: resume first.
      if (game::LevelScene* lv = level(); lv && !fadeRuns(*lv) && !fingers_.count(3))
        tapButton(*lv, lv->buttonList.at.resume, 3);
      frame();
      return;
    }
    r.started = true;
    if (!r.bounded) replayFrames_ += framesOf(r.steps);
    releaseFingers();
    pending_.clear();
  }
  if (r.bounded && report_.frames - stay_.start >= stay_.budget) {
    endReplay(false);
    return;
  }
  using Kind = scenario::Step::Kind;
  while (r.next < r.end) {
    const scenario::Step& s = r.steps[r.next];
    switch (s.kind) {
      case Kind::wait:
        if (!r.waiting) {
          r.waiting = true;
          r.waitUntil = now() + engine::msToUs(s.ms);
        }
        if (now() < r.waitUntil) {
          frame();
          return;
        }
        r.waiting = false;
        ++r.next;
        break;
      case Kind::waitFor:
        if (!r.waiting) {
          r.waiting = true;
          r.waitUntil = now() + engine::msToUs(s.ms);
        }
        if (scenes.current() == s.name && !scenes.transitioning()) {
          r.waiting = false;
          ++r.next;
          break;
        }
        if (now() >= r.waitUntil) {
          endReplay(false);
          return;
        }
        frame();
        return;
      case Kind::touch:
      case Kind::tap:
      case Kind::hold: {
        std::optional<Point> p = Point{s.target.x, s.target.y};
        if (s.target.isSprite) p = h_->centreOf(s.target.tag, static_cast<std::size_t>(s.target.index));
        if (!p) {
          endReplay(false);
          return;
        }
        ++r.next;
        if (s.kind == Kind::touch) {
          h_->touch(s.phase, *p, s.id);
          if (s.phase == TouchPhase::began || s.phase == TouchPhase::moved)
            r.down[s.id] = *p;
          else
            r.down.erase(s.id);
          break;
        }
        // A tap or a hold: the frames between its two touches may end the stay, which
        // frees the run and this step with it, so what the lift needs is kept first and
        // the run is not looked at again before the next step.
        const int id = s.id;
        const engine::TimeUs until = now() + engine::msToUs(s.kind == Kind::tap ? 0 : s.ms);
        h_->touch(TouchPhase::began, *p, id);
        do frame();
        while (now() < until && report_.frames < options_.frames);
        h_->touch(TouchPhase::ended, *p, id);
        return;
      }
      case Kind::snapshot: ++r.next; break;
      default:  // a shortcut of the test's own (enter, setSave, movePlayer): not a player's
        endReplay(false);
        return;
    }
  }
  endReplay(r.end == r.steps.size());
}

// The rest of the stay is random play, a little of it at least; a run cut short is as
// likely as not cut by the pause button.
void Monkey::endReplay(bool toEnd) {
  Replay& r = stay_.replay;
  for (const auto& [id, p] : r.down) h_->touch(TouchPhase::ended, p, id);
  const bool byAttack = r.cutByAttack;
  ++report_.recordedRuns[r.kind + (toEnd ? " played to its end" : byAttack ? " up to an attack" : " cut short")];
  stay_.replay = Replay{};
  stay_.budget = std::max(stay_.budget, report_.frames - stay_.start + between(60, std::max(60L, plan_.stayFrames / 2)));
  game::LevelScene* lv = level();
  if (!lv || toEnd) return;
  if (byAttack)
    schedule(between(0, 60), {lv->buttonList.at.pause}, true);
  else if (chance(0.5))
    schedule(0, {lv->buttonList.at.pause}, true);
}

// --- moments ------------------------------------------------------------------------------

// Sees the level's moments begin and, now and then, plans a tap into them: a pause as an
// attack begins; restart or quit on the failed and clear screens; any menu button while
// the quit or restart runs out and the level fades.
void Monkey::watchLevel() {
  game::LevelScene* lv = level();
  if (!lv) {
    lastPhase_ = -1;
    lastAttack_ = false;
    return;
  }
  const int phase = static_cast<int>(lv->phase());
  const bool attack = attacking(*lv);
  const bool replaying = stay_.replay.active();
  const auto& at = lv->buttonList.at;
  if (phase != lastPhase_) {
    const bool failed = lv->phase() == LevelPhase::phaseFailed, cleared = lv->phase() == LevelPhase::phaseCleared;
    report_.failedScreens += failed;
    report_.clearScreens += cleared;
    if ((failed || cleared) && !replaying && !stay_.leaving) {
      std::vector<std::size_t> choice = {at.restart, at.quit};
      if (chance(0.5)) std::swap(choice[0], choice[1]);
      schedule(between(10, 240), choice);
    }
    if (lv->phase() == LevelPhase::phaseLeaving && !replaying && chance(0.3)) {
      std::vector<std::size_t> any = {at.pause, at.resume, at.restart, at.quit};
      std::shuffle(any.begin(), any.end(), rng_);
      schedule(between(1, 170), any);
    }
  }
  if (attack && !lastAttack_ && replaying && stay_.replay.untilAttack) {
    stay_.replay.end = stay_.replay.next;
    stay_.replay.cutByAttack = true;
  } else if (attack && !lastAttack_ && !replaying && !stay_.leaving && chance(0.3)) {
    schedule(between(0, 90), {at.pause}, true);
  }
  lastPhase_ = phase;
  lastAttack_ = attack;
}

void Monkey::schedule(long inFrames, std::vector<std::size_t> positions, bool followUp) {
  const long at = report_.frames + inFrames;
  pending_.push_back(PendingTap{at, at + 300, std::move(positions), followUp});
}

bool Monkey::tapButton(game::LevelScene& lv, std::size_t position, int id) {
  if (position == 0) return false;
  auto s = lv.buttonList[position].lock();
  if (!s || !s->visibleInTree()) return false;
  const Point p = game::GameHarness::centreOf(*s);
  if (!onScreen(p)) return false;
  countMenuTap(lv, position);
  down(id, p);
  upAt_[id] = report_.frames + between(1, 4);
  return true;
}

void Monkey::countMenuTap(game::LevelScene& lv, std::size_t position) {
  const auto& at = lv.buttonList.at;
  const char* name = position == at.pause     ? "pause"
                     : position == at.resume  ? "resume"
                     : position == at.restart ? "restart"
                     : position == at.quit    ? "quit"
                                              : nullptr;
  if (name) ++report_.menuTaps[std::string(name) + " " + momentOf(lv)];
}

// A visible HUD button, weighted as a player presses them: the directions and jump most,
// resume over restart and quit in the menu, pause now and then.
bool Monkey::levelTarget(Point& at) {
  game::LevelScene* lv = level();
  if (!lv) return false;
  const auto& b = lv->buttonList.at;
  const std::pair<std::size_t, double> weights[] = {{b.jump, 4},     {b.left, 3},      {b.right, 5},  {b.pause, 0.4},
                                                    {b.resume, 2},   {b.restart, 0.4}, {b.quit, 0.4}};
  std::vector<std::pair<std::size_t, double>> shown;
  double total = 0;
  for (const auto& [pos, w] : weights) {
    auto s = lv->buttonList[pos].lock();
    if (!s || !s->visibleInTree() || !onScreen(game::GameHarness::centreOf(*s))) continue;
    shown.push_back({pos, w});
    total += w;
  }
  if (shown.empty()) return false;
  double roll = std::uniform_real_distribution<double>(0, total)(rng_);
  std::size_t pick = shown.back().first;
  for (const auto& [pos, w] : shown) {
    if (roll < w) {
      pick = pos;
      break;
    }
    roll -= w;
  }
  countMenuTap(*lv, pick);
  at = game::GameHarness::centreOf(*lv->buttonList[pick].lock());
  return true;
}

}  // namespace reliability::detail
