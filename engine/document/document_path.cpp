/*
 * Measures a polyline once, then tells where a fraction of its length lies and which way the line
 * runs there. The constructor fills cumulative_ with the distance up to each point; segmentAt
 * searches it for both at and angleAt, so position and direction come from the same segment. Both
 * callers return early when there are fewer than two points or no length, because they index the
 * point after the one segmentAt returns.
 */
#include "engine/document/document_path.h"

#include <algorithm>
#include <cmath>

namespace engine {

DocumentPath::DocumentPath(std::string name, int objectId, std::vector<Point> points, std::optional<double> defaultTime)
    : name_(std::move(name)), objectId_(objectId), points_(std::move(points)), defaultTime_(defaultTime) {
  cumulative_.reserve(points_.size());
  double total = 0;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    if (i > 0) total += std::hypot(points_[i].x - points_[i - 1].x, points_[i].y - points_[i - 1].y);
    cumulative_.push_back(total);
  }
  length_ = total;
}

std::size_t DocumentPath::segmentAt(double u, double& along) const {
  // Index i of the segment (points i, i+1) holding the distance u * length, and how far into it.
  double d = std::clamp(u, 0.0, 1.0) * length_;
  // Finds the first point farther than d; the segment starts one before it. With distances 0, 30,
  // 100 and u 0.5, d is 50, the segment is 1 and along is 20.
  auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
  std::size_t i = it == cumulative_.begin() ? 0 : static_cast<std::size_t>(it - cumulative_.begin()) - 1;
  // At u = 1 the search ends on the last point, which starts no segment, so the index steps back.
  if (i + 1 >= points_.size()) i = points_.size() >= 2 ? points_.size() - 2 : 0;
  // Skip segments of no length so the direction is that of a real line.
  while (i + 2 < points_.size() && cumulative_[i + 1] - cumulative_[i] <= 0) ++i;
  along = d - cumulative_[i];
  return i;
}

DocumentPath::Point DocumentPath::at(double u) const {
  if (points_.empty()) return {};
  if (points_.size() == 1 || length_ <= 0) return points_.front();
  double along = 0;
  std::size_t i = segmentAt(u, along);
  double seg = cumulative_[i + 1] - cumulative_[i];
  // The skip in segmentAt stops at the last segment, so a repeated final point gives zero here and
  // must not be divided by.
  if (seg <= 0) return points_[i];
  double t = std::clamp(along / seg, 0.0, 1.0);
  return {points_[i].x + (points_[i + 1].x - points_[i].x) * t, points_[i].y + (points_[i + 1].y - points_[i].y) * t};
}

double DocumentPath::angleAt(double u) const {
  if (points_.size() < 2 || length_ <= 0) return 0;
  double along = 0;
  std::size_t i = segmentAt(u, along);
  return std::atan2(points_[i + 1].y - points_[i].y, points_[i + 1].x - points_[i].x) * 180.0 / M_PI;
}

const char* repeatName(PathSettings::Repeat r) {
  switch (r) {
    case PathSettings::Repeat::once: return "once";
    case PathSettings::Repeat::loop: return "loop";
    case PathSettings::Repeat::pingpong: return "pingpong";
  }
  return "once";
}

const char* orientName(PathSettings::Orient o) {
  switch (o) {
    case PathSettings::Orient::none: return "none";
    case PathSettings::Orient::rotate: return "rotate";
    case PathSettings::Orient::flip: return "flip";
  }
  return "none";
}

}  // namespace engine
