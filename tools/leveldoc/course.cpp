// The course a level document records as it is made, and the check of it against the
// player's reach.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc {

double Reach::apex() const {
  double v = jumpSpeed();
  return v * v / (2 * gravity);
}

double Reach::maxGap(double rise) const {
  if (rise > maxStepUp()) return 0;
  double v = jumpSpeed();
  // Time until the fall passes `rise` above take-off again.
  double t = (v + std::sqrt(std::max(0.0, v * v - 2 * gravity * rise))) / gravity;
  return runSpeed * t * margin;
}

std::size_t Course::addFloor(Floor f) {
  floors.push_back(std::move(f));
  return floors.size() - 1;
}

std::vector<std::string> checkCourse(const Course& c) {
  std::vector<std::string> out;
  auto fmt = [](double v) {
    std::ostringstream s;
    s << std::round(v);
    return s.str();
  };
  const Reach& r = c.reach;

  for (auto [ia, ib] : c.hops) {
    if (ia >= c.floors.size() || ib >= c.floors.size()) {
      out.push_back("a hop names a floor that is not there");
      continue;
    }
    const Floor& a = c.floors[ia];
    const Floor& b = c.floors[ib];
    std::string hop = a.name + " -> " + b.name;
    double rise = a.top - b.top;
    // Edge to edge; 0 or less where the floors overlap in x.
    double gap = std::max(b.left - a.right, a.left - b.right);
    if (rise > r.maxStepUp()) {
      out.push_back(hop + ": a step up of " + fmt(rise) + " units (at most " + fmt(r.maxStepUp()) + ")");
    } else if (gap > r.maxGap(rise)) {
      out.push_back(hop + ": a gap of " + fmt(gap) + " units (at most " + fmt(r.maxGap(rise)) + " for a rise of " +
                    fmt(rise) + ")");
    }
    // A jump needs head room over its take-off and along its flight.
    if (rise > 0 || gap > 0) {
      double from, to;
      if (gap > 0) {
        from = b.left >= a.right ? a.right : b.right;
        to = b.left >= a.right ? b.left : a.left;
      } else {
        from = std::max(a.left, b.left);
        to = std::min(a.right, b.right);
      }
      double lo = std::min(from, to) - r.width, hi = std::max(from, to) + r.width;
      for (std::size_t k = 0; k < c.floors.size(); ++k) {
        const Floor& ceil = c.floors[k];
        if (k == ia || k == ib || !ceil.solid || ceil.right <= lo || ceil.left >= hi) continue;
        double room = a.top - ceil.bottom;
        if (room > 0 && room < r.minCeiling)
          out.push_back(hop + ": " + ceil.name + " is a ceiling " + fmt(room) + " units above the take-off (at least " +
                        fmt(r.minCeiling) + ")");
      }
    }
  }

  const FollowRect& f = c.follow;
  for (const auto& m : c.markers) {
    const Box& b = m.box;
    if (!(b.left > f.left && b.right < f.right && b.top > f.top && b.bottom < f.bottom))
      out.push_back(m.name + ": outside the follow rectangle");
  }

  // A pickup whose centre lies inside solid ground cannot be touched.
  for (const auto& m : c.markers) {
    const Point at = m.box.centre();
    for (const auto& fl : c.floors)
      if (m.pickup && fl.solid && at.x > fl.left && at.x < fl.right && at.y > fl.top && at.y < fl.bottom) {
        out.push_back(m.name + ": inside solid " + fl.name + " at (" + fmt(at.x) + ", " + fmt(at.y) +
                      "), where no player can take it");
        break;
      }
  }

  for (const auto& e : c.enemies) {
    const std::string pre = e.name + ": not walking on a floor (its centre must be 50 above a floor top): ";
    const Floor* under = nullptr;
    for (const auto& fl : c.floors)
      if (std::fabs(fl.top - 50 - e.centreY) <= 1 && fl.left <= e.right && fl.right >= e.left &&
          (!under || std::min(fl.right, e.right) - std::max(fl.left, e.left) >
                         std::min(under->right, e.right) - std::max(under->left, e.left)))
        under = &fl;
    if (!under) {
      out.push_back(pre + "no floor top at y " + fmt(e.centreY + 50) + " under its walk from x " + fmt(e.left) +
                    " to " + fmt(e.right));
      continue;
    }
    // Off one end of its floor: over a pit when the course goes on beyond, else off the course.
    auto beyond = [&](double x, bool left) {
      return std::any_of(c.floors.begin(), c.floors.end(), [&](const Floor& fl) {
        return &fl != under && (left ? fl.left < x : fl.right > x);
      });
    };
    for (bool left : {true, false}) {
      const double end = left ? under->left : under->right;
      if (left ? e.left >= end : e.right <= end) continue;
      const std::string to = "x " + fmt(left ? e.left : e.right);
      out.push_back(pre + (beyond(end, left) ? "it walks over a pit past " : "it walks off the course's end past ") +
                    under->name + "'s " + (left ? "left" : "right") + " end at x " + fmt(end) + ", to " + to);
    }
  }

  // A body on a path that runs into solid ground: the first place along it, once a body.
  for (const auto& m : c.movers) {
    bool said = false;
    for (const Box& b : m.along) {
      for (const auto& fl : c.floors) {
        if (said || !fl.solid || fl.objectId == m.objectId) continue;
        const double dx = std::min(b.right, fl.right) - std::max(b.left, fl.left);
        const double dy = std::min(b.bottom, fl.bottom) - std::max(b.top, fl.top);
        if (dx <= 2 || dy <= 2) continue;
        out.push_back(m.name + ": its path runs into solid " + fl.name + " at (" + fmt(b.centre().x) + ", " +
                      fmt(b.centre().y) + ")");
        said = true;
      }
    }
  }

  // The goal on a platform's path: the platform runs through it, and it stands on no floor.
  if (c.goal)
    for (const auto& m : c.movers) {
      const Box& g = c.goal->box;
      const auto in = std::find_if(m.along.begin(), m.along.end(), [&](const Box& b) {
        return std::min(b.right, g.right) - std::max(b.left, g.left) > 2 && std::min(b.bottom, g.bottom) - std::max(b.top, g.top) > 2;
      });
      if (in == m.along.end()) continue;
      out.push_back(c.goal->name + ": the goal lies on the path \"" + m.path + "\" of " + m.name + ", which runs through it at (" +
                    fmt(in->centre().x) + ", " + fmt(in->centre().y) + "): set the goal on a floor off the path");
    }

  // A platform on a path across carries no one: the path moves it, not the physics, so a
  // player on it stays where it was as the board slides away. Only one that goes up and down
  // is a ride; one across is a place to jump on and off.
  auto across = [](const Course::Mover& m) {
    const auto [lo, hi] = std::minmax_element(m.along.begin(), m.along.end(),
                                              [](const Box& a, const Box& b) { return a.left < b.left; });
    return !m.along.empty() && hi->left - lo->left > 2;
  };

  if (c.start && c.goal) {
    // The floor a box stands over: the highest top at or below its bottom under its centre.
    auto floorUnder = [&](const Box& b) -> std::optional<std::size_t> {
      std::optional<std::size_t> best;
      const double x = b.centre().x;
      for (std::size_t i = 0; i < c.floors.size(); ++i) {
        const Floor& fl = c.floors[i];
        if (fl.left <= x && x <= fl.right && fl.top >= b.bottom - 1 && (!best || fl.top < c.floors[*best].top)) best = i;
      }
      return best;
    };
    const auto from = floorUnder(c.start->box);
    const auto to = floorUnder(c.goal->box);
    // The goal only needs a touch, so the whole jump counts here, not the share a step up
    // may count on.
    const double touch = r.height + r.apex();
    if (!from) {
      out.push_back(c.start->name + ": the start stands over no floor");
    } else if (!to) {
      out.push_back(c.goal->name + ": the goal stands over no floor");
    } else if (const double above = c.floors[*to].top - c.goal->box.bottom; above > touch) {
      out.push_back(c.goal->name + ": the goal hangs " + fmt(above) + " units above " + c.floors[*to].name +
                    ", out of any jump's reach: a jump from there touches at most " + fmt(touch) +
                    " units up (the player's height and the whole jump; a step up counts on " +
                    fmt(r.height + r.maxStepUp()) + ", " + fmt(r.margin * 100) + "% of the jump)");
    } else {
      // Floors the player gets to from the start: the route's hops, and every floor in a
      // jump's reach of one reached.
      // A mover carries the player from any of its places to any other: each is a floor,
      // and the places of one mover are joined.
      std::vector<Floor> all = c.floors;
      std::vector<int> rider(c.floors.size(), -1);
      for (std::size_t m = 0; m < c.movers.size(); ++m)
        for (const Box& b : c.movers[m].along) {
          all.push_back({c.movers[m].name, b.left, b.right, b.top, b.bottom, false, c.movers[m].objectId});
          rider.push_back(static_cast<int>(m));
        }
      auto inReach = [&](const Floor& a, const Floor& b) {
        const double rise = a.top - b.top, gap = std::max(b.left - a.right, a.left - b.right);
        return rise <= r.maxStepUp() && gap <= r.maxGap(rise);
      };
      // What the start leads to; `acrossRides`: as if a platform across carried the player too.
      auto reachedFrom = [&](bool acrossRides) {
        std::vector<bool> reached(all.size(), false);
        std::vector<std::size_t> todo = {*from};
        reached[*from] = true;
        while (!todo.empty()) {
          const std::size_t a = todo.back();
          todo.pop_back();
          for (std::size_t b = 0; b < all.size(); ++b) {
            const bool hop = std::count(c.hops.begin(), c.hops.end(), std::pair{a, b}) > 0;
            const bool sameMover = rider[a] >= 0 && rider[a] == rider[b];
            const bool carried = sameMover && (acrossRides || !across(c.movers[static_cast<std::size_t>(rider[a])]));
            // On one that slides across, a player lands and jumps off where it landed: no walk
            // along it from place to place.
            const bool jump = !sameMover || carried ? inReach(all[a], all[b]) : false;
            if (reached[b] || !(hop || carried || jump)) continue;
            reached[b] = true;
            todo.push_back(b);
          }
        }
        return reached;
      };
      const std::vector<bool> reached = reachedFrom(false);
      if (!reached[*to]) {
        std::string line = c.goal->name + ": no way of hops leads from the start's floor " + c.floors[*from].name +
                           " to the goal's floor " + c.floors[*to].name;
        if (reachedFrom(true)[*to]) {
          std::string names;
          for (const auto& m : c.movers)
            if (across(m)) names += (names.empty() ? "" : ", ") + m.name + " on its path \"" + m.path + "\"";
          line += ": " + names +
                  " across is no ride (a platform on a path across carries no one: it slides away from under the "
                  "player); make the way over a lift that goes up and down, or floors in a jump's reach";
        }
        out.push_back(line);
      }
      // A pickup in a jump's reach of a place reached: no higher than a jump touches, no
      // further aside than it carries (a fall carries further down).
      for (const auto& m : c.markers) {
        if (!m.pickup) continue;
        bool inTouch = false;
        for (std::size_t i = 0; i < all.size() && !inTouch; ++i) {
          const Floor& f = all[i];
          const double aside = std::max({0.0, m.box.left - f.right, f.left - m.box.right});
          inTouch = reached[i] && f.top - m.box.bottom <= touch && aside <= r.maxGap(std::min(0.0, f.top - m.box.top));
        }
        if (!inTouch) out.push_back(m.name + ": no floor the player gets to from the start has it in a jump's reach");
      }
    }
  }
  return out;
}

}  // namespace leveldoc
