#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A named path of a level document: a polyline walked as straight lines at an even speed.
class DocumentPath {
 public:
  struct Point {
    double x = 0, y = 0;
  };
  DocumentPath(std::string name, int objectId, std::vector<Point> points, std::optional<double> defaultTime);

  const std::string& name() const { return name_; }
  int objectId() const { return objectId_; }
  const std::vector<Point>& points() const { return points_; }
  double length() const { return length_; }
  // The polyline's own pathTime in seconds, if it gives one.
  std::optional<double> defaultTime() const { return defaultTime_; }

  // The point at the fraction u (0..1) of the length, in map coordinates.
  Point at(double u) const;
  // Direction of the line at u, in degrees clockwise from +x (y down).
  double angleAt(double u) const;

 private:
  std::size_t segmentAt(double u, double& along) const;
  std::string name_;
  int objectId_ = 0;
  std::vector<Point> points_;
  std::vector<double> cumulative_;  // length up to each point
  double length_ = 0;
  std::optional<double> defaultTime_;
};

using PathTable = std::map<std::string, std::shared_ptr<const DocumentPath>>;

// How a sprite walks its path.
struct PathSettings {
  enum class Repeat { once, loop, pingpong };
  enum class Orient { none, rotate, flip };
  std::optional<double> ownTime;  // the sprite's pathTime, seconds
  Repeat repeat = Repeat::once;
  Orient orient = Orient::none;
};

const char* repeatName(PathSettings::Repeat r);  // "once", "loop", "pingpong"
const char* orientName(PathSettings::Orient o);  // "none", "rotate", "flip"

// Used when neither the sprite nor its path gives a time.
constexpr double kDefaultPathSeconds = 10;

}  // namespace engine
