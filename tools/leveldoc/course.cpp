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

  for (const auto& e : c.enemies) {
    bool onFloor = false;
    for (const auto& fl : c.floors)
      if (std::fabs(fl.top - 50 - e.centreY) <= 1 && e.left >= fl.left && e.right <= fl.right) onFloor = true;
    if (!onFloor) out.push_back(e.name + ": not walking on a floor (its centre must be 50 above a floor top)");
  }
  return out;
}

}  // namespace leveldoc
