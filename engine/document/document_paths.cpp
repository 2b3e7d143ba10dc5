// The paths a document draws and the sprites that walk them.
#include "engine/document/document_builder_run.h"

namespace engine {

// Paths are stored by name, so the name is settled before any point is read. The object must hold
// a polyline array.
void DocumentBuilder::Run::readPath(const json& o, const Ctx& ctx, int id, const std::string& name,
                                    const std::string& desc, const Properties& props) {
  if (name.empty()) {
    msgs_.add(desc + ": a polyline without a name, which no sprite can walk; left out");
    return;
  }
  if (doc_.paths_->count(name)) {
    msgs_.add(desc + ": a second path named " + inQuotes(name) + "; the first one is kept");
    return;
  }
  Vec origin{coord(o, "x", desc) + ctx.ox, coord(o, "y", desc) + ctx.oy};
  double rot = rotation(o, desc);
  std::vector<DocumentPath::Point> pts;
  bool bad = false;
  for (const auto& p : *tiled::array(o, "polyline")) {
    auto x = tiled::optNum(p, "x"), y = tiled::optNum(p, "y");
    // An unusable point is dropped and its neighbours are joined directly; one message covers them
    // all.
    if (!x || !y || std::fabs(*x) > kMaxCoord || std::fabs(*y) > kMaxCoord) {
      bad = true;
      continue;
    }
    // Points are offsets from the object, so each is turned before it is moved: with origin (100,
    // 50) and rotation 90, the point (10, 0) lands at (100, 60).
    Vec v = rotated({*x, *y}, rot);
    pts.push_back({origin.x + v.x, origin.y + v.y});
  }
  if (bad) msgs_.add(desc + ": path points that are not usable numbers were left out");
  // Counted after bad points are dropped, so three points with two unusable ones are refused too.
  if (pts.size() < 2) {
    msgs_.add(desc + ": a path of fewer than 2 points; left out");
    return;
  }
  std::optional<double> time = numProp(props, "pathTime", desc);
  // The negated range also turns away NaN, which fails both comparisons.
  if (time && !(*time > 0 && *time < 1e7)) {
    msgs_.add(desc + ": pathTime " + fmtNum(*time) + " is not a positive time; ignored");
    time.reset();
  }
  (*doc_.paths_)[name] = std::make_shared<DocumentPath>(name, id, std::move(pts), time);
}

// Reads only how the sprite walks; resolvePaths attaches the path itself. The sprite also gets the
// document's path table, which preparePath searches when another path is asked for by name. A
// refused value leaves its setting at the default.
void DocumentBuilder::Run::readPathSettings(DocumentSprite& s, const Properties& props, const std::string& desc) {
  s.paths_ = doc_.paths_;
  if (auto t = numProp(props, "pathTime", desc)) {
    if (*t > 0 && *t < 1e7)
      s.settings_.ownTime = *t;
    else
      msgs_.add(desc + ": pathTime " + fmtNum(*t) + " is not a positive time; ignored");
  }
  if (auto r = strProp(props, "pathRepeat", desc)) {
    if (*r == "once")
      s.settings_.repeat = PathSettings::Repeat::once;
    else if (*r == "loop")
      s.settings_.repeat = PathSettings::Repeat::loop;
    else if (*r == "pingpong")
      s.settings_.repeat = PathSettings::Repeat::pingpong;
    else
      msgs_.add(desc + ": pathRepeat " + inQuotes(*r) + " is not once, loop or pingpong; once used");
  }
  if (auto r = strProp(props, "pathOrient", desc)) {
    if (*r == "none")
      s.settings_.orient = PathSettings::Orient::none;
    else if (*r == "rotate")
      s.settings_.orient = PathSettings::Orient::rotate;
    else if (*r == "flip")
      s.settings_.orient = PathSettings::Orient::flip;
    else
      msgs_.add(desc + ": pathOrient " + inQuotes(*r) + " is not none, rotate or flip; none used");
  }
}

// Works through pendingPaths_ instead of looking paths up as sprites are read, so a sprite may
// refer to a path that comes later in the map.
void DocumentBuilder::Run::resolvePaths() {
  for (auto& pp : pendingPaths_) {
    std::shared_ptr<const DocumentPath> path;
    if (!pp.name.empty()) {
      auto it = doc_.paths_->find(pp.name);
      if (it != doc_.paths_->end()) path = it->second;
    } else {
      // The table is keyed by name, so a reference by object id has to compare the id of each
      // path.
      for (const auto& [n, p] : *doc_.paths_)
        if (p->objectId() == pp.objectRef) path = p;
    }
    std::string named = pp.name.empty() ? "object " + std::to_string(pp.objectRef) : inQuotes(pp.name);
    if (!path) {
      msgs_.add(pp.desc + ": path " + named + " not found; the sprite has no path");
      continue;
    }
    DocumentSprite& s = *pp.sprite;
    s.path_ = path;
    if (!s.settings_.ownTime && !path->defaultTime())
      msgs_.add(pp.desc + ": neither the sprite nor path " + named + " gives a pathTime; " +
                fmtNum(kDefaultPathSeconds) + " s used");
    // The sprite's own time wins, then the path's, then the default: with no own time and a path
    // time of 4, the walk takes 4 s.
    s.time_ = s.settings_.ownTime.value_or(path->defaultTime().value_or(kDefaultPathSeconds));
    const FieldValue* start = nullptr;
    // Comes after path_ and time_ are set, since a running sprite needs both in advancePath. A
    // false or absent pathStart leaves the state as it was.
    if (auto it = s.fields().all().find("pathStart"); it != s.fields().all().end()) start = &it->second;
    if (start) {
      if (const bool* b = std::get_if<bool>(start)) {
        if (*b) s.pathState_ = DocumentSprite::PathState::running;
      } else {
        msgs_.add(pp.desc + ": property \"pathStart\" must be a bool; ignored");
      }
    }
  }
}

}  // namespace engine
