#include "tests/levels/fall_check.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <sstream>

#include "engine/physics/physics.h"
#include "runtime/features/fall_out_zone.h"
#include "runtime/level_scene.h"
#include "runtime/sprite_tag.h"

namespace fall_check {

namespace {

using engine::physics::BodyType;

constexpr double kHalfWidth = 15.5;  // of the player's body
constexpr double kColumn = 8;        // between the columns sampled
constexpr double kPathStep = 40;     // between the places sampled along a mover's path
constexpr double kSlice = 20;        // across a slope

struct Surface {
  double left, right, top;
  const engine::DocumentSprite* sprite;
  bool rides = false;  // one of the places of a mover along its path
  bool ground = true;  // the player can jump off it (its role is a ground name)
};

struct Catcher {
  double left, right, top, bottom;
  const engine::DocumentSprite* sprite;
  bool zone;
};

std::string fmt(double v) {
  std::ostringstream s;
  s << std::lround(v);
  return s.str();
}

std::string seconds(double s) {
  std::ostringstream out;
  out << std::lround(s * 10) / 10.0 << " s";
  return out.str();
}

// The sprites whose bodies a feature frees, moves or makes sensors after the build.
std::set<const engine::DocumentSprite*> givingWay(game::LevelScene& lv) {
  using K = game::SpriteChange::Kind;
  std::set<const engine::DocumentSprite*> out;
  auto* doc = lv.document();
  if (!doc) return out;
  for (const auto& spec : lv.config().features) {
    const auto* f = lv.feature(spec.name);
    if (!f) continue;
    for (const auto& c : f->laterChanges()) {
      if (c.kind != K::makeSensor && c.kind != K::makeDynamic && c.kind != K::moveY && c.kind != K::velocityY &&
          c.kind != K::runPath && c.kind != K::preparePath)
        continue;
      const auto list = doc->spritesByTag(std::string(game::tagName(c.tag)));
      for (std::size_t p = c.position; p <= std::max(c.position, c.last); ++p)
        if (auto s = list.at(p)) out.insert(s.get());
    }
  }
  return out;
}

class Course {
 public:
  explicit Course(game::LevelScene& lv) : lv_(lv) {
    const auto& config = lv.config();
    auto player = lv.player().lock();
    // The player's reach: its jump and its run, under the world's gravity.
    const auto* pb = player ? engine::physics::bodyOf(*player) : nullptr;
    const double mass = pb && pb->mass() > 0 ? pb->mass() : 3.1;
    jump_ = std::fabs(config.jumpImpulse) / mass * engine::physics::unitsPerMetre;
    gravity_ = lv.world().gravity().y * engine::physics::unitsPerMetre;
    run_ = config.runSpeed * 60;
    if (pb) {
      const auto box = pb->elementBounds(1);
      start_ = {(box.left + box.right) / 2, box.bottom};
    } else {
      start_ = {config.startX, config.startY + 45};
    }
    const auto markers = game::fallOutMarkers(config.rules);
    markers_ = !markers.empty();
    const auto gives = givingWay(lv);
    std::set<const engine::DisplayObject*> actors;
    for (int k = 1; k <= lv.enemyCount(); ++k)
      if (auto e = lv.enemy(k).lock()) actors.insert(e.get());
    for (int k = 1; k <= static_cast<int>(config.balls.size()); ++k)
      if (auto b = lv.ball(k).lock()) actors.insert(b.get());
    if (player) actors.insert(player.get());

    for (const auto& handle : lv.world().objectsWithBodies()) {
      auto obj = handle.lock();
      auto* s = dynamic_cast<const engine::DocumentSprite*>(obj.get());
      const auto* body = obj ? engine::physics::bodyOf(*obj) : nullptr;
      if (!s || !body || actors.count(obj.get())) continue;
      const bool zone = std::count(markers.begin(), markers.end(), game::roleOf(*s)) > 0;
      const bool ground = lv.isGround(game::roleOf(*s));
      std::shared_ptr<const engine::DocumentPath> path;
      if (s->hasPath() && lv.document()) path = lv.document()->pathByName(s->pathName());
      for (int i = 1; i <= body->elementCount(); ++i) {
        const auto whole = body->elementBounds(i);
        if (body->elementIsSensor(i)) {
          if (zone) catchers_.push_back({whole.left, whole.right, whole.top, whole.bottom, s, true});
          continue;
        }
        if (body->type() == BodyType::dynamicBody) continue;
        for (const auto& b : slices(*body, i)) {
          if (body->type() == BodyType::staticBody && !s->hasPath() && !gives.count(s))
            catchers_.push_back({b.left, b.right, b.top, b.bottom, s, false});
          if (!path) {
            surfaces_.push_back({b.left, b.right, b.top, s, false, ground});
            continue;
          }
          // A mover carries the player anywhere along its path.
          const int n = 1 + static_cast<int>(std::ceil(path->length() / kPathStep));
          for (int k = 0; k <= n; ++k) {
            const auto at = path->at(static_cast<double>(k) / n);
            const double dx = at.x - s->x(), dy = at.y - s->y();
            surfaces_.push_back({b.left + dx, b.right + dx, b.top + dy, s, true, ground});
          }
        }
      }
    }
    std::sort(catchers_.begin(), catchers_.end(), [](const Catcher& a, const Catcher& b) { return a.top < b.top; });

    // A wall standing on a floor parts it: each side is a floor of its own.
    std::vector<Surface> pieces;
    for (const auto& f : surfaces_) split(f, pieces);
    surfaces_ = std::move(pieces);
    for (const auto& f : surfaces_) walls_.push_back(wallsBeside(f));
  }

  std::vector<std::string> problems() {
    std::vector<std::string> out;
    const std::string& n = lv_.config().scene;
    if (gravity_ <= 0) return out;
    const auto first = startSurface();
    if (!first) {
      out.push_back(n + ": " + startProblem());
      return out;
    }
    const auto reachable = reachableFrom(*first);
    columns(reachable, out);
    return out;
  }

 private:
  struct Point {
    double x, y;
  };

  double maxDrop() const { return gravity_ * kMaxFallSeconds * kMaxFallSeconds / 2; }
  double apex() const { return jump_ * jump_ / (2 * gravity_); }
  // How far across a jump off the floor carries to land `rise` higher (negative: lower); -1
  // out of reach. Off a floor that is no ground (a slide's ramp) the player only falls.
  double carry(double rise, bool ground = true) const {
    const double up = ground ? jump_ : 0;
    if (rise > 0 && (!ground || rise > apex())) return -1;
    const double t = (up + std::sqrt(std::max(0.0, up * up - 2 * gravity_ * rise))) / gravity_;
    return run_ * t + 2 * kHalfWidth;
  }
  static bool under(double left, double right, double x) { return right > x - kHalfWidth + 1 && left < x + kHalfWidth - 1; }

  // The first surface the player lands on from its start, within the longest fall.
  std::optional<std::size_t> startSurface() const {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < surfaces_.size(); ++i) {
      const Surface& s = surfaces_[i];
      if (!under(s.left, s.right, start_.x) || s.top < start_.y - 2 || s.top - start_.y > maxDrop()) continue;
      if (!best || s.top < surfaces_[*best].top) best = i;
    }
    if (best)
      for (const auto& c : catchers_)
        if (c.zone && under(c.left, c.right, start_.x) && c.top >= start_.y - 2 && c.top < surfaces_[*best].top)
          return std::nullopt;
    return best;
  }

  std::string startProblem() const {
    std::string out = "its start (" + fmt(start_.x) + ", " + fmt(start_.y - 45) + ") stands over a pit: ";
    for (const auto& c : catchers_)
      if (c.zone && under(c.left, c.right, start_.x) && c.top >= start_.y - 2)
        return out + "the player falls from it into the fall-out zone " + placeOf(lv_, *c.sprite) +
               "; put a floor under the start, its top at y " + fmt(start_.y);
    return out + "nothing to stand on below it within " + fmt(maxDrop()) + " units; put a floor under the start, its top at y " +
           fmt(start_.y);
  }

  // A floor under a fall-out zone is met only by a player the zone has already failed.
  bool underAZone(const Surface& f) const {
    std::vector<std::pair<double, double>> over;
    for (const auto& z : catchers_)
      if (z.zone && z.top <= f.top && z.right > f.left && z.left < f.right) over.push_back({z.left, z.right});
    std::sort(over.begin(), over.end());
    double covered = f.left;
    for (const auto& [left, right] : over)
      if (left <= covered + 1) covered = std::max(covered, right);
    return covered >= f.right - 1;
  }

  // The way from one floor's edge to the other's, straight, meets a body or a fall-out zone
  // on the way: a ceiling over the jump, the floor between a tunnel and the one under it.
  bool crossesSomething(const Surface& a, const Surface& b) const {
    Point p{0, a.top - 1}, q{0, b.top - 1};
    const bool higher = b.top < a.top;
    if (b.left >= a.right) {
      p.x = a.right;
      q.x = b.left;
    } else if (b.right <= a.left) {
      p.x = a.left;
      q.x = b.right;
    } else if (!higher && b.right > a.right) {  // off the edge, down onto it
      p.x = a.right;
      q.x = a.right + kHalfWidth;
    } else if (!higher && b.left < a.left) {
      p.x = a.left;
      q.x = a.left - kHalfWidth;
    } else {
      p.x = q.x = (std::max(a.left, b.left) + std::min(a.right, b.right)) / 2;
    }
    for (const auto& c : catchers_) {
      if (higher && c.sprite == b.sprite) continue;
      if (segmentMeets(p, q, c.left + 1, c.top + 1, c.right - 1, c.bottom - 1)) return true;
    }
    return false;
  }

  static bool segmentMeets(Point p, Point q, double left, double top, double right, double bottom) {
    if (right <= left || bottom <= top) return false;
    double t0 = 0, t1 = 1;
    const double dx = q.x - p.x, dy = q.y - p.y;
    auto clip = [&](double d, double n) {  // keeps d * t <= n
      if (d == 0) return n >= 0;
      const double t = n / d;
      if (d < 0) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
      return t0 <= t1;
    };
    return clip(-dx, p.x - left) && clip(dx, right - p.x) && clip(-dy, p.y - top) && clip(dy, bottom - p.y) && t0 < t1;
  }

  std::vector<bool> reachableFrom(std::size_t first) const {
    std::vector<bool> seen(surfaces_.size(), false);
    for (std::size_t i = 0; i < surfaces_.size(); ++i) seen[i] = i != first && underAZone(surfaces_[i]);
    std::vector<std::size_t> todo;
    auto visit = [&](std::size_t i) {
      if (seen[i]) return;
      seen[i] = true;
      todo.push_back(i);
      // A mover's places: riding it reaches them all.
      for (std::size_t j = 0; j < surfaces_.size() && surfaces_[i].rides; ++j)
        if (!seen[j] && surfaces_[j].rides && surfaces_[j].sprite == surfaces_[i].sprite) {
          seen[j] = true;
          todo.push_back(j);
        }
    };
    std::vector<bool> under = seen;
    visit(first);
    while (!todo.empty()) {
      const std::size_t i = todo.back();
      const Surface a = surfaces_[i];
      todo.pop_back();
      for (std::size_t j = 0; j < surfaces_.size(); ++j) {
        if (seen[j]) continue;
        const Surface& b = surfaces_[j];
        const double reach = carry(a.top - b.top, a.ground);
        if (reach >= 0 && std::max({0.0, b.left - a.right, a.left - b.right}) <= reach && b.right > walls_[i].first &&
            b.left < walls_[i].second && !crossesSomething(a, b))
          visit(j);
      }
    }
    for (std::size_t i = 0; i < seen.size(); ++i) seen[i] = seen[i] && !under[i];
    return seen;
  }

  // The element's outline as boxes: one, or for a slope, a slice of it every few units across
  // with the slope's top over its middle.
  static std::vector<engine::physics::Body::Bounds> slices(const engine::physics::Body& body, int element) {
    const auto b = body.elementBounds(element);
    double l = 0, r = 0;
    const bool flat = body.elementTopAt(element, b.left + 1, l) && body.elementTopAt(element, b.right - 1, r) &&
                      std::fabs(l - b.top) < 1 && std::fabs(r - b.top) < 1;
    if (flat || b.right - b.left < 2 * kSlice) return {b};
    std::vector<engine::physics::Body::Bounds> out;
    for (double x = b.left; x < b.right; x += kSlice) {
      const double right = std::min(b.right, x + kSlice);
      double top = b.top;
      if (body.elementTopAt(element, (x + right) / 2, top)) out.push_back({x, top, right, b.bottom});
    }
    return out;
  }

  // A body the player cannot jump over from the height `top` and cannot pass under.
  bool wall(const Catcher& w, double top) const { return !w.zone && w.top < top - apex() && w.bottom > top - 90; }

  // Where a body stands on the floor, or hangs too low over it for the player, no one stands.
  void split(const Surface& f, std::vector<Surface>& out) const {
    double left = f.left;
    std::vector<const Catcher*> on;
    for (const auto& w : catchers_)
      if (w.sprite != f.sprite && !w.zone && w.top < f.top - 1 && w.bottom > f.top - 89 && w.right > f.left &&
          w.left < f.right)
        on.push_back(&w);
    std::sort(on.begin(), on.end(), [](const Catcher* a, const Catcher* b) { return a->left < b->left; });
    for (const Catcher* w : on) {
      if (w->left > left + 1) out.push_back({left, w->left, f.top, f.sprite, f.rides, f.ground});
      left = std::max(left, w->right);
    }
    if (f.right > left + 1) out.push_back({left, f.right, f.top, f.sprite, f.rides, f.ground});
  }

  // The nearest walls on either side of a floor: the player goes no further from it.
  std::pair<double, double> wallsBeside(const Surface& f) const {
    double lo = -1e18, hi = 1e18;
    for (const auto& w : catchers_) {
      if (!wall(w, f.top)) continue;
      if (w.right <= f.left + 1) lo = std::max(lo, w.right);
      if (w.left >= f.right - 1) hi = std::min(hi, w.left);
    }
    return {lo, hi};
  }

  // The columns a jump off the floor carries to, between its walls.
  std::pair<double, double> span(std::size_t i) const {
    const double across = carry(0, surfaces_[i].ground);
    return {std::max(walls_[i].first, surfaces_[i].left - across), std::min(walls_[i].second, surfaces_[i].right + across)};
  }

  // Column by column, a fall from the height of every floor within a jump of it.
  void columns(const std::vector<bool>& reachable, std::vector<std::string>& out) const {
    const auto& follow = lv_.config().camera.follow;
    std::vector<std::pair<double, double>> spans(surfaces_.size());
    double from = 1e18, to = -1e18;
    for (std::size_t i = 0; i < surfaces_.size(); ++i)
      if (reachable[i]) {
        spans[i] = span(i);
        from = std::min(from, spans[i].first);
        to = std::max(to, spans[i].second);
      }
    from = std::max(from, follow.left);
    to = std::min(to, follow.right);

    struct Fault {
      bool never = false;
      double y = 0, drop = 0;
      const engine::DocumentSprite* from = nullptr;
      const engine::DocumentSprite* onto = nullptr;
    };
    struct Run {
      double left, right;
      Fault fault;
    };
    std::vector<Run> runs;
    for (double x = std::ceil(from / kColumn) * kColumn; x <= to; x += kColumn) {
      std::vector<const Catcher*> here;
      for (const auto& c : catchers_)
        if (under(c.left, c.right, x)) here.push_back(&c);
      std::optional<Fault> worst;
      for (std::size_t i = 0; i < surfaces_.size(); ++i) {
        const Surface& s = surfaces_[i];
        if (!reachable[i] || x < spans[i].first || x > spans[i].second) continue;
        const double y = s.top;
        // Inside a solid body there is no fall to start.
        bool inside = false;
        for (const Catcher* c : here)
          inside = inside || (!c->zone && c->left < x && c->right > x && c->top < y - 1 && c->bottom > y - 1);
        if (inside) continue;
        const Catcher* stop = nullptr;
        for (const Catcher* c : here)
          if (c->top >= y - 1) {
            stop = c;
            break;
          }
        if (stop && stop->top - y <= maxDrop()) continue;
        Fault f{!stop, y, stop ? stop->top - y : 0, s.sprite, stop ? stop->sprite : nullptr};
        if (!worst || (f.never && !worst->never) || (f.never == worst->never && f.y > worst->y)) worst = f;
      }
      if (!worst) continue;
      if (!runs.empty() && runs.back().right + kColumn >= x - 1e-6 && runs.back().fault.never == worst->never &&
          runs.back().fault.onto == worst->onto)
        runs.back().right = x;
      else
        runs.push_back({x, x, *worst});
    }
    const std::string& n = lv_.config().scene;
    for (const auto& r : runs) {
      const std::string where = "at x " + fmt(r.left) + " to " + fmt(r.right) + " a fall from y " + fmt(r.fault.y) +
                                " (off " + placeOf(lv_, *r.fault.from) + ")";
      if (r.fault.never)
        out.push_back(n + ": " + where + " never ends: nothing below it to land on" +
                      (markers_ ? " and no fall-out zone under it; lay the zone under the whole pit, or a floor"
                                : ", and the level has no fall-out zone, so a floor must close the course below"));
      else
        out.push_back(n + ": " + where + " falls " + fmt(r.fault.drop) + " units (" +
                      seconds(std::sqrt(2 * r.fault.drop / gravity_)) + ") before " + placeOf(lv_, *r.fault.onto) +
                      ", where a fall may last " + seconds(kMaxFallSeconds) + ": lay the zone or a floor higher");
    }
  }

  game::LevelScene& lv_;
  bool markers_ = false;
  std::vector<Surface> surfaces_;
  std::vector<Catcher> catchers_;
  std::vector<std::pair<double, double>> walls_;  // beside each surface
  double jump_ = 0, gravity_ = 0, run_ = 0;
  Point start_{0, 0};
};

}  // namespace

std::string placeOf(game::LevelScene& lv, const engine::DocumentSprite& s) {
  std::string out = s.tag();
  if (lv.document()) {
    const auto list = lv.document()->spritesByTag(s.tag());
    for (std::size_t k = 1; k <= list.size(); ++k)
      if (list.at(k).get() == &s) out += " " + std::to_string(k);
  }
  if (const auto role = game::roleOf(s); !role.empty()) out += " \"" + role + "\"";
  return out;
}

std::vector<std::string> fallProblems(game::LevelScene& level) { return Course(level).problems(); }

}  // namespace fall_check
