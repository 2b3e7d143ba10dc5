// The monkey's fingers: where they land and the gestures they make.
#include <algorithm>

#include "app/title/title_scene.h"
#include "engine/display/display_object.h"
#include "engine/engine.h"
#include "map/map_scene.h"
#include "runtime/level_scene.h"
#include "tests/reliability/monkey_play.h"

namespace reliability::detail {

using engine::TouchPhase;

// The centres of what takes a touch now: visible objects with listeners of their own or
// under a group with listeners, on the screen.
std::vector<Point> Monkey::buttons() {
  std::vector<Point> out;
  collect(h_->engine().stage().root(), false, out);
  return out;
}

void Monkey::collect(const engine::DisplayObject& obj, bool listened, std::vector<Point>& out) {
  if (!obj.visible() || obj.removed()) return;
  listened = listened || obj.hasTouchListeners();
  if (obj.isGroup()) {
    for (const auto& child : static_cast<const engine::Group&>(obj).children()) collect(*child, listened, out);
    return;
  }
  if (!listened || obj.width() <= 0 || obj.height() <= 0) return;
  const Point p = game::GameHarness::centreOf(obj);
  if (onScreen(p)) out.push_back(p);
}

// The screen in content coordinates: the content area and the letterbox margins.
void Monkey::screen(double& x0, double& y0, double& x1, double& y1) {
  const auto& stage = h_->engine().stage();
  const double scale = stage.contentScale();
  const double w = stage.pixelHeight() / scale, ht = stage.pixelWidth() / scale;
  x0 = (stage.contentWidth() - w) / 2;
  y0 = (stage.contentHeight() - ht) / 2;
  x1 = x0 + w;
  y1 = y0 + ht;
}

bool Monkey::onScreen(Point p) {
  double x0, y0, x1, y1;
  screen(x0, y0, x1, y1);
  return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

Point Monkey::randomSpot() {
  double x0, y0, x1, y1;
  screen(x0, y0, x1, y1);
  return {std::uniform_real_distribution<double>(x0, x1)(rng_), std::uniform_real_distribution<double>(y0, y1)(rng_)};
}

// In a level three touches in four go to its HUD buttons, weighted as a player presses
// them; elsewhere two in three go to whatever takes touches. The rest land anywhere.
Point Monkey::target() {
  const bool inLevel = level() != nullptr;
  Point p;
  bool onButton = inLevel && chance(0.75) && levelTarget(p);
  if (!onButton) {
    auto bs = buttons();
    onButton = !bs.empty() && chance(inLevel ? 0.4 : 0.65);
    p = onButton ? bs[static_cast<std::size_t>(between(0, static_cast<long>(bs.size()) - 1))] : randomSpot();
  }
  // Most visits to a rest scene pass its ways out over: the monkey chooses where it goes.
  for (int tries = 0; !inLevel && !wayOutsAllowed_ && tries < 10 && wayOut(p); ++tries) {
    p = randomSpot();
    onButton = false;
  }
  ++(onButton ? report_.buttonTouches : report_.spotTouches);
  return p;
}

// On the controls that take a rest scene away: the map's go and quit, the title's Play
// and the Yes of erase progress. A player looking around at rest presses them now and
// then, not on every visit.
bool Monkey::wayOut(Point p) {
  std::vector<std::size_t> ways;
  if (scene_ == map())
    ways = {worldmap::button::goPressed, worldmap::button::go, worldmap::button::quit};
  else if (scene_ == title())
    ways = {game::titlebutton::play, game::titlebutton::yes};
  for (std::size_t pos : ways)
    if (auto s = h_->sprite("BUTTON", pos); s && s->visibleInTree() && s->hitTest(p.x, p.y)) return true;
  return false;
}

bool Monkey::chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
long Monkey::between(long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng_); }

void Monkey::down(int id, Point at) {
  if (fingers_.count(id)) up(id);
  h_->touch(TouchPhase::began, at, id);
  fingers_[id] = at;
}

void Monkey::up(int id, TouchPhase phase) {
  upAt_.erase(id);
  auto it = fingers_.find(id);
  if (it == fingers_.end()) return;
  h_->touch(phase, it->second, id);
  fingers_.erase(it);
}

void Monkey::releaseFingers() {
  while (!fingers_.empty()) up(fingers_.begin()->first);
  upAt_.clear();
}

// One gesture: a tap, a hold (now and then dragged, or cancelled), or a hold with a second
// finger tapping meanwhile; then a pause.
void Monkey::act() {
  const double roll = std::uniform_real_distribution<double>(0, 1)(rng_);
  if (roll < 0.45) {
    down(1, target());
    frames(between(1, 4));
    up(1);
  } else if (roll < 0.80) {
    down(1, target());
    const long hold = between(5, 150);
    for (long f = 0; f < hold && report_.frames < options_.frames && fingers_.count(1); ++f) {
      if (chance(0.05)) {
        Point& p = fingers_[1];
        p.x += static_cast<double>(between(-20, 20));
        p.y += static_cast<double>(between(-20, 20));
        h_->touch(TouchPhase::moved, p, 1);
      }
      frame();
    }
    up(1, chance(0.05) ? TouchPhase::cancelled : TouchPhase::ended);
  } else if (roll < 0.95) {
    down(1, target());
    frames(between(2, 30));
    down(2, target());
    frames(between(1, 10));
    up(2);
    frames(between(1, 30));
    up(1);
  } else {
    frames(between(10, 120));
  }
  frames(between(0, 20));
}

// Lifts the fingers that are due and makes the taps that were planned for this frame, with
// a third finger, so a held direction stays held.
void Monkey::dueTouches() {
  for (auto it = upAt_.begin(); it != upAt_.end();) {
    const auto [id, at] = *it;
    ++it;
    if (at <= report_.frames) up(id);
  }
  if (pending_.empty()) return;
  game::LevelScene* lv = level();
  if (!lv) lv = fadingLevel();
  bool followUp = false;
  for (std::size_t i = 0; i < pending_.size();) {
    const PendingTap& t = pending_[i];
    if (t.atFrame > report_.frames) {
      ++i;
      continue;
    }
    bool done = !lv || report_.frames > t.giveUpFrame;
    if (!done && !fingers_.count(3)) {
      for (std::size_t pos : t.positions) {
        if (tapButton(*lv, pos, 3)) {
          done = true;
          followUp = followUp || t.followUp;
          break;
        }
      }
    }
    if (done)
      pending_.erase(pending_.begin() + static_cast<long>(i));
    else
      ++i;
  }
  if (followUp && lv && !stay_.leaving) {
    // A pause at a chosen moment is followed by a choice in its menu: mostly resume.
    const auto& at = lv->buttonList.at;
    const long pick = between(0, 4);
    schedule(between(5, 240), {pick < 3 ? at.resume : pick == 3 ? at.restart : at.quit});
  }
}

}  // namespace reliability::detail
