/*
 * Turns a level map in Tiled's JSON format into a LevelDocument, either in one call or in slices
 * ahead of the load. A build ahead goes through `begin`, which checks the map and reads its
 * tilesets, `walk`, which reads layers and objects and can stop between two objects, and `end`,
 * which places held bodies and makes paths and joints. That order is needed: `walk` goes through
 * the list `begin` pushes, and the joints look up the sprites `walk` made. Until `finishAhead`
 * such a document is off the stage, with its messages and bodies held back. A map that cannot be
 * read or is refused still gives a document, with an empty layer and a message saying why.
 */
#include "engine/document/document_builder.h"

#include <algorithm>
#include <set>

#include "engine/document/document_builder_run.h"
#include "engine/engine.h"

namespace engine {

// A missing member gives 0 without a word. One that is not a number becomes NAN, so a single test
// catches wrong type, NaN, infinity and out of range alike.
double DocumentBuilder::Run::bounded(const json& o, const char* key, const std::string& desc, double lo, double hi,
                                     const char* what) {
  const json* v = tiled::member(o, key);
  if (!v) return 0;
  double d = v->is_number() ? v->get<double>() : NAN;
  if (!std::isfinite(d) || d < lo || d > hi) {
    msgs_.add(desc + ": " + key + " is not a usable " + what + "; 0 used");
    return 0;
  }
  return d;
}

// Nothing comes back both for a missing property and for one of the wrong type, but only the
// second is told. Callers can therefore put their default in value_or without checking further.
std::optional<double> DocumentBuilder::Run::numProp(const Properties& props, const std::string& name,
                                                    const std::string& desc) {
  const FieldValue* v = prop(props, name);
  if (!v) return std::nullopt;
  if (const double* d = std::get_if<double>(v)) return *d;
  msgs_.add(desc + ": property " + inQuotes(name) + " must be a number; ignored");
  return std::nullopt;
}

// Takes only a value held as a bool; a number 1 is told and ignored rather than read as true.
std::optional<bool> DocumentBuilder::Run::boolProp(const Properties& props, const std::string& name,
                                                   const std::string& desc) {
  const FieldValue* v = prop(props, name);
  if (!v) return std::nullopt;
  if (const bool* b = std::get_if<bool>(v)) return *b;
  msgs_.add(desc + ": property " + inQuotes(name) + " must be a bool; ignored");
  return std::nullopt;
}

// An empty string still counts as a value, so a caller that tests the optional does not take it
// for a missing property.
std::optional<std::string> DocumentBuilder::Run::strProp(const Properties& props, const std::string& name,
                                                         const std::string& desc) {
  const FieldValue* v = prop(props, name);
  if (!v) return std::nullopt;
  if (const std::string* s = std::get_if<std::string>(v)) return *s;
  msgs_.add(desc + ": property " + inQuotes(name) + " must be a string; ignored");
  return std::nullopt;
}

// The last tileset that starts at or below the gid, which relies on tilesets_ being sorted by
// firstGid. With tilesets starting at 1 and 101, gid 57 gives the first and 101 the second. Gid 0
// gives null, as every tileset kept starts above 0.
const tiled::Tileset* DocumentBuilder::Run::tilesetFor(std::uint32_t gid) const {
  const tiled::Tileset* found = nullptr;
  for (const auto& ts : tilesets_)
    if (ts.firstGid <= static_cast<std::int64_t>(gid)) found = &ts;
  return found;
}

// `read` holds tilesets already parsed, paired by position with the map's entries; entries past
// its end are loaded here. Its tilesets are moved out, so one ParsedDocument serves one build.
void DocumentBuilder::Run::readTilesets(const json& map, std::vector<ReadTileset>* read) {
  const json* list = tiled::array(map, "tilesets");
  if (!list) return;
  std::size_t n = 0;
  for (const auto& entry : *list) {
    tiled::Tileset ts;
    if (read && n < read->size()) {
      (*read)[n].lines.tellInto(msgs_);
      // n moves on here, before the checks below can skip the tileset, or the next entry would be
      // paired with this one again.
      ts = std::move((*read)[n++].tileset);
    } else {
      ts = tiled::loadTileset(entry, mapDir_, root_, msgs_.file(), msgs_);
    }
    if (ts.firstGid <= 0) {
      msgs_.add("tileset " + inQuotes(ts.source) + " " + ts.whyNot + "; left out");
      continue;
    }
    // Of two tilesets with the same firstgid the first in the map wins; keeping both would leave
    // the lookup by gid ambiguous.
    bool clash = std::any_of(tilesets_.begin(), tilesets_.end(), [&](const auto& t) { return t.firstGid == ts.firstGid; });
    if (clash) {
      msgs_.add("tileset " + inQuotes(ts.source) + " has the firstgid of another tileset; left out");
      continue;
    }
    // A tileset that is not ok but has a usable firstGid is kept too. Otherwise its gids would
    // fall to the tileset below it in `tilesetFor`.
    tilesets_.push_back(std::move(ts));
  }
  // Sorted only now, because the pairing with `read` needs the map's order.
  std::sort(tilesets_.begin(), tilesets_.end(), [](const auto& a, const auto& b) { return a.firstGid < b.firstGid; });
}

// False means the map was refused, with the reason told. No layer has been made by then, which is
// why `assemble` and `finishAhead` make one themselves when it is missing.
bool DocumentBuilder::Run::begin(const json& map, std::vector<ReadTileset>* read, bool detached) {
  detached_ = detached;
  // A discarded value is what nlohmann::json gives for text that failed to parse with exceptions
  // off.
  if (map.is_discarded()) {
    msgs_.add("not valid JSON; refused");
    return false;
  }
  // Tiled writes "type": "map"; files of older versions lack it but have an orientation.
  bool typed = tiled::str(map, "type") == "map";
  bool older = !tiled::member(map, "type") && tiled::member(map, "orientation");
  if (!map.is_object() || !(typed || older) || !tiled::array(map, "layers")) {
    msgs_.add("not a Tiled map (no \"type\": \"map\" with \"layers\"); refused");
    return false;
  }
  std::string orientation = tiled::str(map, "orientation", "orthogonal");
  if (orientation != "orthogonal") {
    msgs_.add("a map of orientation " + inQuotes(orientation) + ", which is not read (only orthogonal maps); refused");
    return false;
  }

  // A detached group has no parent yet; `finishAhead` puts it on the stage.
  doc_.layer_ = detached ? std::make_shared<Group>() : engine_.stage().root().make<Group>();
  std::string bg = tiled::str(map, "backgroundcolor");
  if (!bg.empty()) {
    if (auto c = tiled::parseColor(bg)) {
      // Made before any layer is read, so it is the first child of the document's group.
      doc_.background_ = doc_.layer_->make<RectShape>(engine_.stage().contentWidth(), engine_.stage().contentHeight(), *c);
      doc_.background_->setAnchor(0, 0);
    } else {
      msgs_.add("background colour " + inQuotes(bg) + " is not a colour; none made");
    }
  }

  readTilesets(map, read);
  // The lists point into the map's JSON, so the map must stay alive and unchanged until the walk
  // is over.
  lists_.push_back({tiled::array(map, "layers"), 0, Ctx{}});
  return true;
}

// Returns true when it stopped at the deadline and must be called again, false when nothing is
// left. The place is kept in lists_ and objects_ instead of in recursion, so a later call goes on
// where this one stopped. The clock is read after each object, so a call makes progress even when
// its deadline has already passed.
bool DocumentBuilder::Run::walk(std::optional<Time> until) {
  while (true) {
    if (objects_) {
      if (nextObject_ < objects_->size()) {
        readObject((*objects_)[nextObject_++], objectCtx_);
        if (until && std::chrono::steady_clock::now() >= *until) return true;
        continue;
      }
      // A layer's objects are used up before the next layer is taken. As a group's list goes on
      // top of the stack, layers A, G (holding B and C), D are read as A, B, C, D.
      objects_ = nullptr;
    }
    if (lists_.empty()) return false;
    LayerList& top = lists_.back();
    if (top.next >= top.layers->size()) {
      lists_.pop_back();
      continue;
    }
    // Advanced before the layer is read, because `top` may dangle once `readLayer` has added a
    // list. `layer` refers into the JSON and stays good.
    const json& layer = (*top.layers)[top.next++];
    const Ctx outer = top.ctx;  // the list may move as a group's is added
    readLayer(layer, outer);
  }
}

// To be called once the walk has returned false. A build ahead ran without a world, so this is
// where it first gets one.
void DocumentBuilder::Run::end(physics::World* world) {
  world_ = world;
  // Bodies of a build ahead, in the map's order, each refusal told where it would have been.
  std::vector<std::pair<std::size_t, std::string>> refused;
  for (auto& b : pendingBodies_) {
    if (!world_) {
      ++bodiesWithoutWorld_;
      continue;
    }
    std::string error;
    if (!world_->addBody(*b.sprite, b.def, &error))
      refused.emplace_back(b.line, b.desc + ": the physics engine refused its body (" + error + ")");
  }
  pendingBodies_.clear();
  // Put in from the last to the first, so that an insertion does not shift the places still to
  // come. With refusals for places 2 and 5, doing 2 first would leave the other one line too
  // early.
  for (auto it = refused.rbegin(); it != refused.rend(); ++it) msgs_.holdAt(it->first, std::move(it->second));
  resolvePaths();
  // After the bodies above, since a joint is left out when an object it names has no body in the
  // world.
  makeJoints();

  // Broken tilesets not yet reported are told here, so that a missing file does not go unnoticed
  // just because nothing uses it.
  for (const auto& ts : tilesets_)
    if (!ts.ok && !ts.reported) msgs_.add("tileset " + inQuotes(ts.source) + " " + ts.whyNot + " (no object uses it)");
  if (bodiesWithoutWorld_ > 0)
    msgs_.add(std::to_string(bodiesWithoutWorld_) + " object(s) ask for a body, but the document was loaded without a physics world; none made");
}

// Makes no sprites itself: it works out the layer's context and leaves its objects or inner layers
// for `walk` to take up. `outer` must not refer into lists_, which can move when a group is added.
void DocumentBuilder::Run::readLayer(const json& layer, const Ctx& outer) {
  std::string name = tiled::str(layer, "name");
  std::string type = tiled::str(layer, "type");
  std::string desc = "layer " + inQuotes(name);
  if (outer.depth >= kMaxDepth) {
    msgs_.add(desc + ": nested more than " + std::to_string(kMaxDepth) + " groups deep; left out");
    return;
  }
  if (type == "tilelayer" || type == "imagelayer") {
    msgs_.add(desc + (type == "tilelayer" ? ": a tile" : ": an image") +
              " layer, which is not read (put sprites on object layers); left out");
    return;
  }
  if (type != "objectgroup" && type != "group") {
    msgs_.add(desc + ": a layer of type " + inQuotes(type) + ", which is not read; left out");
    return;
  }
  // The context adds up from the outside in: offsets add, opacities multiply and one hidden group
  // hides all within it. A layer offset by 5 at opacity 0.5 in a group offset by 10 at 0.5 ends at
  // 15 and 0.25.
  Ctx ctx = outer;
  ctx.name = name;
  ctx.depth = outer.depth + 1;
  ctx.ox += coord(layer, "offsetx", desc) + coord(layer, "x", desc);
  ctx.oy += coord(layer, "offsety", desc) + coord(layer, "y", desc);
  ctx.opacity *= std::clamp(tiled::num(layer, "opacity", 1), 0.0, 1.0);
  ctx.visible = ctx.visible && tiled::flag(layer, "visible", true);
  if (!tiled::str(layer, "tintcolor").empty()) msgs_.add(desc + ": its tint colour is not applied");
  double px = tiled::num(layer, "parallaxx", 1), py = tiled::num(layer, "parallaxy", 1);
  if (std::fabs(px) > 1e3 || std::fabs(py) > 1e3) {
    msgs_.add(desc + ": parallax factor out of range; 1 used");
    px = py = 1;
  }
  // A layer with both factors 1 makes no parallax layer of its own, but keeps the one its copied
  // context came with.
  if (px != 1 || py != 1) {
    ctx.fx *= px;
    ctx.fy *= py;
    // Only the outermost parallax layer gets a group. An inner one just multiplies the factors:
    // 0.5 inside 0.5 gives 0.25.
    if (outer.parallax) {
      msgs_.add(desc + ": a parallax layer inside parallax layer " + inQuotes(outer.parallax->name()) +
                "; its sprites move with that one, at the factors multiplied");
    } else {
      // Only told; the second layer is made all the same.
      if (doc_.parallaxByName(name))
        msgs_.add(desc + ": a second parallax layer of this name; parallaxByName finds the first");
      ctx.parallax = std::make_shared<ParallaxLayer>(name, px, py);
      // In the map's order among the other layers, until a scene puts it elsewhere.
      ctx.parallax->group_ = doc_.layer_->make<Group>();
      doc_.parallax_.push_back(ctx.parallax);
    }
  }
  if (type == "group") {
    if (const json* inner = tiled::array(layer, "layers")) lists_.push_back({inner, 0, ctx});
    return;
  }
  if (const json* objects = tiled::array(layer, "objects")) {
    objects_ = objects;
    nextObject_ = 0;
    // Copied, because `ctx` ends with this call while the objects are read afterwards, perhaps in
    // a later frame.
    objectCtx_ = ctx;
  }
}

// The order of the tests decides what an object becomes: a polyline is a path whatever its class,
// then class joint is a joint, then shapes that are not read are dropped, and the rest go to
// `makeSprite`.
void DocumentBuilder::Run::readObject(const json& o, const Ctx& ctx) {
  int id = static_cast<int>(tiled::integer(o, "id", 0, 0x7FFFFFFF).value_or(0));
  std::string name = tiled::str(o, "name");
  std::string desc = "object " + std::to_string(id) + (name.empty() ? "" : " " + inQuotes(name)) + " in layer " +
                     inQuotes(ctx.name);
  if (!o.is_object()) {
    msgs_.add("an entry of layer " + inQuotes(ctx.name) + " is not an object; left out");
    return;
  }
  if (tiled::member(o, "template")) {
    msgs_.add(desc + ": a template instance, which is not read (export with detached templates); left out");
    return;
  }
  std::string cls = tiled::className(o);
  Properties props = tiled::readProperties(o, desc, msgs_, msgs_.file());
  if (tiled::array(o, "polyline")) {
    readPath(o, ctx, id, name, desc, props);
    return;
  }
  if (cls == "joint") {
    // Kept until `end`, as bodyA and bodyB may name objects not read yet.
    PendingJoint j;
    j.id = id;
    j.name = name;
    j.desc = desc;
    j.props = std::move(props);
    Vec origin{coord(o, "x", desc) + ctx.ox, coord(o, "y", desc) + ctx.oy};
    // The anchor is the centre of the joint's rectangle. Tiled turns an object about its x, y, so
    // half the size is rotated before it is added. At 100, 50 with size 20 by 10 and no rotation
    // the anchor is 110, 55.
    Vec half = rotated({size(o, "width", desc) / 2, size(o, "height", desc) / 2}, rotation(o, desc));
    j.anchor = {origin.x + half.x, origin.y + half.y};
    pendingJoints_.push_back(std::move(j));
    return;
  }
  const char* unsupported = nullptr;
  if (tiled::flag(o, "point", false))
    unsupported = "a point";
  else if (tiled::flag(o, "ellipse", false))
    unsupported = "an ellipse";
  else if (tiled::member(o, "text"))
    unsupported = "a text object";
  // An object with a gid is a tile object and goes on to be a sprite even when one of these marks
  // is present.
  if (unsupported && !tiled::member(o, "gid")) {
    msgs_.add(desc + ": " + unsupported + ", which is not read; left out");
    return;
  }
  makeSprite(o, ctx, id, name, desc, std::move(cls), std::move(props));
}

// Gives callers a document instead of null: an empty group on the stage and one message with the
// reason.
std::unique_ptr<LevelDocument> DocumentBuilder::emptyDocument(Engine& engine, const std::string& file,
                                                              const std::string& name, const std::string& why) {
  std::unique_ptr<LevelDocument> doc(new LevelDocument(engine));
  doc->file_ = file;
  doc->name_ = name;
  doc->layer_ = engine.stage().root().make<Group>();
  DocumentMessages msgs(file);
  msgs.add(why);
  doc->messages_ = msgs.lines();
  return doc;
}

// Does not open `file`; the path gives the document its name and the build its location, while the
// content comes from `text`.
std::unique_ptr<LevelDocument> DocumentBuilder::loadText(Engine& engine, const DocumentConfig& config,
                                                         const fs::path& file, const std::string& text,
                                                         physics::World* world) {
  return assemble(engine, config, fs::absolute(file).lexically_normal(), &text, nullptr, world);
}

// Uses up parsed.tilesets, then leaves the tilesets in parsed.built. The name asked for replaces
// the one taken from the file's stem.
std::unique_ptr<LevelDocument> DocumentBuilder::loadParsed(Engine& engine, const DocumentConfig& config,
                                                           const std::string& name, ParsedDocument& parsed,
                                                           physics::World* world) {
  auto doc = assemble(engine, config, parsed.file, nullptr, &parsed, world);
  doc->name_ = name;
  return doc;
}

// Either `text` or `parsed` must be given: without text, `parsed` is dereferenced unchecked.
std::unique_ptr<LevelDocument> DocumentBuilder::assemble(Engine& engine, const DocumentConfig& config,
                                                         const fs::path& abs, const std::string* text,
                                                         ParsedDocument* parsed, physics::World* world) {
  std::unique_ptr<LevelDocument> doc(new LevelDocument(engine));
  AssetRoot root(config.assetsRoot);
  doc->file_ = root.displayName(abs);
  doc->name_ = abs.stem().string();
  DocumentMessages msgs(doc->file_);
  Run run(engine, config, world, *doc, msgs, root, abs);
  doc->loaded_ = text ? run.build(*text) : run.build(*parsed->map, &parsed->tilesets);
  // Handed back so that they are freed along with the parsed JSON, at a time the caller picks, and
  // not at the end of this build.
  if (parsed) parsed->built = run.takeTilesets();
  if (!doc->layer_) doc->layer_ = engine.stage().root().make<Group>();
  LevelDocument* raw = doc.get();
  // The callback holds a bare pointer, so the registration must not outlive the document; that is
  // why the document keeps it.
  doc->frameSystem_ = engine.addFrameSystem(frame_order::documents, [raw] { raw->update(); });
  doc->messages_ = msgs.lines();
  return doc;
}

// What a build ahead keeps between frames. `run` works on root, doc and msgs, so it is declared
// after them: members are destroyed in reverse order, and it has to go first.
struct BuildAhead::Run {
  Run(const DocumentConfig& config, const fs::path& abs) : root(config.assetsRoot), msgs(root.displayName(abs), true) {}
  AssetRoot root;
  std::unique_ptr<LevelDocument> doc;
  DocumentMessages msgs;  // held until the load
  std::unique_ptr<DocumentBuilder::Run> run;
  bool ok = false;
};

// Defined here because BuildAhead::Run is complete only from this point on, which deleting it
// requires.
BuildAhead::BuildAhead() = default;
BuildAhead::~BuildAhead() = default;

// The config and the parsed files are moved into `b` before the run is made, because the run works
// from those copies, and its walk points into the JSON, over many frames.
std::unique_ptr<BuildAhead> DocumentBuilder::beginAhead(Engine& engine, const DocumentConfig& config,
                                                        const std::string& name, ParsedDocument parsed) {
  auto b = std::make_unique<BuildAhead>();
  b->name = name;
  b->config = config;
  b->parsed = std::move(parsed);
  auto& r = *(b->run = std::make_unique<BuildAhead::Run>(b->config, b->parsed.file));
  r.doc.reset(new LevelDocument(engine));
  r.doc->file_ = r.root.displayName(b->parsed.file);
  r.doc->name_ = name;
  r.run = std::make_unique<Run>(engine, b->config, nullptr, *r.doc, r.msgs, r.root, b->parsed.file);
  r.ok = r.run->begin(*b->parsed.map, &b->parsed.tilesets, true);
  return b;
}

// False both when the walk is done and when the map was refused; `finishAhead` deals with either.
bool DocumentBuilder::stepAhead(BuildAhead& b, std::chrono::steady_clock::time_point until) {
  if (!b.run->ok) return false;
  return b.run->run->walk(until);
}

// Lists each image once, in the order it is likely to be needed. It may be asked for midway, and
// then covers the sprites made so far; after `finishAhead` it gives nothing.
std::vector<std::string> DocumentBuilder::imagesOf(const BuildAhead& b) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  if (!b.run || !b.run->doc) return out;
  // What the entry draws first, then the frames its animations come to.
  for (const auto& s : b.run->doc->sprites())
    if (!s->file().empty() && seen.insert(s->file()).second) out.push_back(s->file());
  // Sprites that share an animation set are gone through once, by the set's address.
  std::set<const tiled::AnimationSet*> setsSeen;
  for (const auto& s : b.run->doc->sprites())
    if (setsSeen.insert(s->animationSet()).second)
      for (const auto& f : s->animationFiles())
        if (seen.insert(f).second) out.push_back(f);
  return out;
}

// Ends the build and takes the document out of `b`, so it can be called only once for a build.
std::unique_ptr<LevelDocument> DocumentBuilder::finishAhead(BuildAhead& b, physics::World* world) {
  BuildAhead::Run& r = *b.run;
  Engine& engine = r.doc->engine_;
  if (r.ok) {
    // No deadline: whatever `stepAhead` left is read now, as `end` needs every object.
    r.run->walk(std::nullopt);
    r.run->end(world);
  }
  b.parsed.built = r.run->takeTilesets();
  std::unique_ptr<LevelDocument> doc = std::move(r.doc);
  doc->loaded_ = r.ok;
  // On the stage now, where a load now would have made it, as made in this frame.
  if (doc->layer_)
    engine.stage().root().insert(doc->layer_);
  else
    doc->layer_ = engine.stage().root().make<Group>();
  // The content size may have changed since the background was made in `begin`.
  if (doc->background_) doc->background_->setSize(engine.stage().contentWidth(), engine.stage().contentHeight());
  doc->layer_->markMadeNow();
  LevelDocument* raw = doc.get();
  doc->frameSystem_ = engine.addFrameSystem(frame_order::documents, [raw] { raw->update(); });
  // The held lines are told into a fresh DocumentMessages only now, after `end` has put the
  // refused bodies in their places.
  DocumentMessages told(doc->file_);
  r.msgs.tellInto(told);
  doc->messages_ = told.lines();
  return doc;
}

// The path is made absolute and normal before the folder test, so that ".." parts are worked out
// first. Whether the file lies outside or cannot be read, `text` stays empty and `why` says which.
std::unique_ptr<LevelDocument> DocumentBuilder::loadFile(Engine& engine, const DocumentConfig& config,
                                                         const fs::path& file, physics::World* world) {
  AssetRoot root(config.assetsRoot);
  fs::path abs = fs::absolute(file).lexically_normal();
  std::string why;
  std::optional<std::string> text;
  if (!root.contains(abs))
    why = "outside the assets folder";
  else
    text = readSmallFile(abs, kMaxMapBytes, why);
  if (!text)
    return emptyDocument(engine, root.displayName(abs), abs.stem().string(),
                         "the map file is " + why + "; the document is empty");
  return loadText(engine, config, abs, *text, world);
}

std::unique_ptr<LevelDocument> DocumentBuilder::loadByName(Engine& engine, const DocumentConfig& config,
                                                           const std::string& name, physics::World* world) {
  AssetRoot root(config.assetsRoot);
  fs::path dir = config.documentsDir.empty() ? root.path() / "documents" : fs::absolute(config.documentsDir);
  std::string why;
  auto r = root.resolve(dir, name + ".tmj", why);
  // Folders are not allowed in a name: "a/b" and ".." are refused even where the path they give
  // could be resolved.
  bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
  if (!r || !plain)
    return emptyDocument(engine, name, name,
                         "no document of that name can be read (" + (r ? std::string("not a plain name") : why) +
                             "); the document is empty");
  std::error_code ec;
  // Tested apart from reading, so that a missing document gets its own message. The error_code
  // overload keeps a file system error from throwing.
  if (!fs::exists(r->absolute, ec))
    return emptyDocument(engine, r->relative, name,
                         "there is no document named " + inQuotes(name) + "; the document is empty");
  auto doc = loadFile(engine, config, r->absolute, world);
  doc->name_ = name;
  return doc;
}

}  // namespace engine
