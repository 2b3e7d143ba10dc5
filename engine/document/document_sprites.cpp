// A document object that becomes a sprite: its image or tile, its place, its animations
// and the elements its body is made of.
#include "engine/document/document_builder_run.h"

namespace engine {

// Builds one sprite from an object's JSON and hands it to the document. Geometry comes first: a
// tile, a polygon or a plain box each gives a size, a centre and possibly body elements. Tag,
// fields and image follow, and a tile's collision shapes join the same element list. The sprite is
// then registered, and its animation, path and body are set up from its properties. Bad input is
// reported through msgs_ and replaced by a fallback, so a sprite is still made.
void DocumentBuilder::Run::makeSprite(const json& o, const Ctx& ctx, int id, const std::string& name,
                                      const std::string& desc, std::string cls, Properties props) {
  auto s = std::make_shared<DocumentSprite>();
  s->objectId_ = id;
  s->layerName_ = ctx.name;
  s->setName(name);

  double x = coord(o, "x", desc), y = coord(o, "y", desc);
  double w = size(o, "width", desc), h = size(o, "height", desc);
  // The remainder keeps its sign: 450 becomes 90 and -450 becomes -90.
  double rot = std::fmod(rotation(o, desc), 360.0);

  // The origin's place in the box, as fractions; rectangles and polygons have theirs top left.
  double ax = 0, ay = 0;
  Vec centreLocal;  // centre relative to (x, y) before rotation
  std::vector<Element> elements;
  bool flipH = false, flipV = false, tileHasShapes = false;
  const tiled::Tileset* ts = nullptr;
  std::optional<tiled::Tileset::View> tile;

  if (const json* g = tiled::member(o, "gid")) {
    auto raw = tiled::integer(o, "gid", 0, 0xFFFFFFFFll);
    if (!raw) {
      msgs_.add(desc + ": gid " + g->dump() + " is not a tile number; shown without an image");
    } else {
      auto gid = static_cast<std::uint32_t>(*raw);
      flipH = gid & kFlipH;
      flipV = gid & kFlipV;
      if (gid & kFlipD) msgs_.add(desc + ": a diagonal flip, which is not read; ignored");
      // The flip flags share the number with the tile, so they must be masked off before any
      // lookup. A plain number of 0 goes the same way as one no tileset covers.
      std::uint32_t plain = gid & kGidMask;
      ts = plain ? tilesetFor(plain) : nullptr;
      if (!ts) {
        msgs_.add(desc + ": tile " + std::to_string(plain) + " is in no tileset; shown without an image");
      } else if (!ts->ok) {
        // The flag sits on the tileset, so a broken one is reported for its first object only,
        // however many use it.
        if (!ts->reported)
          msgs_.add(desc + ": tileset " + inQuotes(ts->source) + " " + ts->whyNot +
                    "; its tile objects are shown without images");
        ts->reported = true;
        ts = nullptr;
      } else {
        // Tilesets count their tiles from their own first number: with firstGid 101, tile 105 is
        // local tile 4.
        tile = ts->tile(plain - ts->firstGid);
        if (!tile) {
          msgs_.add(desc + ": tileset " + inQuotes(ts->source) + " has no tile " + std::to_string(plain - ts->firstGid) +
                    "; shown without an image");
          ts = nullptr;
        }
      }
    }
    // Each failure above leaves ts null, so ts is set here exactly when tile holds a value. The
    // image code below relies on that when it reads ts->animations.
    if (ts) {
      ax = ts->originX;
      ay = ts->originY;
    } else {
      ax = 0;
      ay = 1;  // Tiled's default for tile objects
    }
    // For a 32 by 48 object with its origin at the bottom left (0, 1), the centre lies at (16,
    // -24).
    centreLocal = {(0.5 - ax) * w, (0.5 - ay) * h};
    if (tile && tile->meta) {
      if (cls.empty()) cls = tile->meta->cls;
      // The tile's properties are the base and the object's are merged into them. Everything
      // later, from fields to path and body, reads the merged list.
      Properties merged = tile->meta->props;
      tiled::mergeProperties(merged, props);
      props = std::move(merged);
    }
  } else if (const json* poly = tiled::array(o, "polygon")) {
    std::vector<Vec> pts;
    for (const auto& p : *poly) {
      auto px = tiled::optNum(p, "x"), py = tiled::optNum(p, "y");
      if (px && py && std::fabs(*px) <= kMaxCoord && std::fabs(*py) <= kMaxCoord) pts.push_back({*px, *py});
    }
    if (pts.size() != poly->size()) msgs_.add(desc + ": polygon points that are not usable numbers were left out");
    // The box is taken from the points themselves, which may lie on either side of the object's
    // position. Without usable points it stays 0 by 0.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (!pts.empty()) {
      minX = maxX = pts[0].x;
      minY = maxY = pts[0].y;
      for (const auto& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
      }
    }
    w = maxX - minX;
    h = maxY - minY;
    centreLocal = {(minX + maxX) / 2, (minY + maxY) / 2};
    std::vector<physics::Point> corners;
    // Body elements are measured from the sprite's centre. Points (0,0), (40,0), (40,20) have
    // their centre at (20,10) and become (-20,-10), (20,-10), (20,10).
    for (const auto& p : pts) corners.push_back({p.x - centreLocal.x, p.y - centreLocal.y});
    elements.push_back({physics::ElementDef::polygon(std::move(corners)), "its polygon", false});
  } else {
    centreLocal = {w / 2, h / 2};
  }

  // Tiled turns the object about its origin; the sprite turns about its centre.
  Vec c = rotated(centreLocal, rot);
  // Turning the centre about the origin first puts the sprite where Tiled shows it. With the
  // centre at (16, -24) from an object at (100, 200), a rotation of 180 gives (-16, 24), so the
  // sprite stands at (84, 224) plus the layer's offset.
  s->setPosition(x + c.x + ctx.ox, y + c.y + ctx.oy);
  s->setRotation(rot);
  s->setSize(w, h);
  if (flipH) s->setXScale(-1);
  if (flipV) s->setYScale(-1);
  s->setVisible(ctx.visible && tiled::flag(o, "visible", true));
  s->setAlpha(ctx.opacity);

  // Tag.
  if (cls.empty()) cls = config_.untaggedTag;
  // An empty tag list turns this check off. The insert comes last so that only unknown tags are
  // remembered, each reported once.
  if (!config_.tags.empty() && !cls.empty() &&
      std::find(config_.tags.begin(), config_.tags.end(), cls) == config_.tags.end() &&
      reportedTags_.insert(cls).second)
    msgs_.add(desc + ": class " + inQuotes(cls) + " is not one of the game's tags; kept under it");
  s->tag_ = cls;

  for (const auto& p : props) s->fields().set(p.name, p.value);

  // Image.
  if (tile) {
    s->setFile(tile->image.file);
    s->setSource({tile->image.sx, tile->image.sy, tile->image.sw, tile->image.sh});
    s->shownWidth_ = tile->image.width;
    s->shownHeight_ = tile->image.height;
    s->animations_ = ts->animations;
    double kx = tile->image.width > 0 ? w / tile->image.width : 1;
    double ky = tile->image.height > 0 ? h / tile->image.height : 1;
    // Takes a point in the tile image's pixels to the body's centred coordinates, scaled to the
    // object's size. A 16 by 16 tile shown at 32 by 48 has kx 2 and ky 3, so (4, 4) becomes (-8,
    // -12), or (8, -12) when flipped horizontally.
    auto toBody = [&](Vec p) {
      physics::Point q{p.x * kx - w / 2, p.y * ky - h / 2};
      if (flipH) q.x = -q.x;
      if (flipV) q.y = -q.y;
      return q;
    };
    if (tile->meta && !tile->meta->shapes.empty()) {
      // Set even if every shape turns out to be unsupported: such a tile does not fall back to its
      // box.
      tileHasShapes = true;
      int index = 0;
      for (const auto& shape : tile->meta->shapes) {
        ++index;
        std::string what = "collision shape " + std::to_string(index) + " of its tile";
        if (shape.kind == tiled::TileShape::Kind::unsupported) {
          msgs_.add(desc + ": " + what + " is " + shape.what + ", which is not read; left out");
          continue;
        }
        std::vector<Vec> local;
        if (shape.kind == tiled::TileShape::Kind::rect)
          local = {{0, 0}, {shape.w, 0}, {shape.w, shape.h}, {0, shape.h}};
        else
          for (const auto& p : shape.points) local.push_back({p.x, p.y});
        std::vector<physics::Point> pts;
        for (const auto& p : local) {
          // A shape turns about its own position, before the tile's scale and flips are applied.
          Vec r = rotated(p, shape.rotation);
          pts.push_back(toBody({shape.x + r.x, shape.y + r.y}));
        }
        physics::ElementDef def;
        // An unturned rectangle stays one after scaling and flipping. A turned one may be skewed
        // by unequal scales, so its corners go into a polygon.
        if (shape.kind == tiled::TileShape::Kind::rect && std::fmod(shape.rotation, 360.0) == 0) {
          // Flipping can swap the opposite corners, hence the min and max.
          double x0 = std::min(pts[0].x, pts[2].x), x1 = std::max(pts[0].x, pts[2].x);
          double y0 = std::min(pts[0].y, pts[2].y), y1 = std::max(pts[0].y, pts[2].y);
          def = physics::ElementDef::rect(x1 - x0, y1 - y0, (x0 + x1) / 2, (y0 + y1) / 2);
        } else {
          def = physics::ElementDef::polygon(std::move(pts));
        }
        Element e{def, what, false};
        if (const FieldValue* v = prop(shape.props, "isSensor")) {
          if (const bool* b = std::get_if<bool>(v)) {
            e.def.sensor = *b;
            // Marks that the shape spoke for itself, so an explicit false differs from no property
            // at all.
            e.ownSensor = true;
          } else {
            msgs_.add(desc + ": " + what + ": isSensor must be a bool; ignored");
          }
        }
        elements.push_back(std::move(e));
      }
    }
  } else if (auto image = strProp(props, "image", desc); image && !image->empty()) {
    std::string why;
    auto r = root_.resolve(mapDir_, *image, why);
    std::error_code ec;
    if (!r) {
      msgs_.add(desc + ": image refers to " + why + "; shown without it");
    } else if (!fs::is_regular_file(r->absolute, ec)) {
      // Keyed by the resolved path, so sprites sharing a missing image give one message.
      if (reportedImages_.insert(r->relative).second)
        msgs_.add(desc + ": image " + inQuotes(*image) + " not found; shown without it");
    } else {
      s->setFile(r->relative);
    }
  }
  if (elements.empty() && !tileHasShapes) elements.push_back({physics::ElementDef::rect(w, h), "its box", false});

  (ctx.parallax ? ctx.parallax->group_ : doc_.layer_)->insert(s);
  doc_.sprites_.push_back(s);
  // The first object keeps the id; a later one is still a sprite of the document. Id 0 is never
  // entered.
  if (id != 0 && !doc_.byObject_.emplace(id, s).second)
    msgs_.add(desc + ": a second object with this id; joints and paths find the first");
  if (ctx.parallax) {
    // The two lists run in parallel: a sprite and its factors share an index, so both must grow
    // together.
    ctx.parallax->sprites_.emplace_back(s);
    ctx.parallax->factors_.emplace_back(ctx.fx, ctx.fy);
  }

  // Animation chosen at load.
  if (auto start = strProp(props, "animation", desc); start && !start->empty()) {
    if (!s->animations_)
      msgs_.add(desc + ": starts animation " + inQuotes(*start) + " but has no tileset animations; none selected");
    else if (!s->hasAnimation(*start))
      msgs_.add(desc + ": starts animation " + inQuotes(*start) + ", which its tileset lacks; none selected");
    else if (boolProp(props, "animationStart", desc).value_or(true))
      s->runAnimation(*start);
    else
      s->selectAnimation(*start, 1);
  }

  readPathSettings(*s, props, desc);
  if (const FieldValue* p = prop(props, "path")) {
    PendingPath pp{s, "", 0, desc};
    if (const std::string* n = std::get_if<std::string>(p))
      pp.name = *n;
    else if (const double* ref = std::get_if<double>(p))
      pp.objectRef = static_cast<int>(std::clamp(*ref, -1.0, 2147483647.0));
    if (!pp.name.empty() || pp.objectRef > 0)
      pendingPaths_.push_back(std::move(pp));
    else
      msgs_.add(desc + ": property \"path\" names no path; the sprite has no path");
  }

  // Comes last because it takes the finished element list and a sprite whose size, tag and place
  // are set.
  makeBody(*s, props, desc, std::move(elements));
}

}  // namespace engine
