// docinfo: loads one level document as the game would and prints a JSON summary of it.
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/document/level_document.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "runtime/sprite_tag.h"

namespace fs = std::filesystem;
using ordered = nlohmann::ordered_json;

namespace {

void usage(std::ostream& out) {
  out << "usage: docinfo [--assets DIR] FILE.tmj\n"
         "\n"
         "Loads the map as the game's level-document loader does (with the game's tag names\n"
         "and a physics world for its bodies) and prints a JSON summary: the sprites of each\n"
         "tag in document order (position, name, myName, animations), the paths, the parallax\n"
         "layers, the joints and every message the loader gave.\n"
         "\n"
         "  --assets DIR  the assets folder; nothing outside it is read (default: the folder\n"
         "                above the nearest one named \"documents\", else the map's own folder)\n"
         "  --help        this text\n"
         "\n"
         "Exit status: 0 when the document loaded, 2 when it was refused or missing, 1 for a\n"
         "bad command line.\n";
}

// Climbs from the file's folder to the nearest one called documents: for
// /g/assets/documents/a/x.tmj it passes a and answers /g/assets. The root has to end the loop
// because its parent is itself; the empty path ends it for a relative name.
fs::path defaultAssets(const fs::path& file) {
  for (fs::path p = file.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
    if (p.filename() == "documents") return p.parent_path();
  return file.parent_path();
}

// An ordered_json keeps its keys in the order they are set, so the order of the assignments here
// is the order of the printed summary.
ordered summary(const engine::LevelDocument& doc) {
  ordered out;
  out["file"] = doc.file();
  out["loaded"] = doc.loaded();
  ordered sprites = ordered::object();
  for (const auto& tag : doc.tags()) {
    auto list = doc.spritesByTag(tag);
    ordered entries = ordered::array();
    // The list counts from 1, so the loop runs up to size() itself, and the printed position is
    // the number that at() takes.
    for (std::size_t i = 1; i <= list.size(); ++i) {
      auto s = list.at(i);
      ordered e;
      e["position"] = i;
      e["name"] = s->name();
      e["myName"] = s->fields().str("myName");
      e["animations"] = s->animationNames();
      // The key is left out, not written as null, for a sprite with no path; pathTime below
      // follows the same rule.
      if (s->hasPath()) e["path"] = s->pathName();
      entries.push_back(e);
    }
    sprites[tag] = {{"count", list.size()}, {"sprites", entries}};
  }
  out["sprites"] = sprites;
  ordered paths = ordered::array();
  for (const auto& [name, p] : doc.paths()) {
    ordered e{{"name", name}, {"points", p->points().size()}, {"length", p->length()}};
    if (p->defaultTime()) e["pathTime"] = *p->defaultTime();
    paths.push_back(e);
  }
  out["paths"] = paths;
  ordered layers = ordered::array();
  for (const auto& l : doc.parallaxLayers())
    layers.push_back({{"name", l->name()}, {"factor", {l->factorX(), l->factorY()}}, {"sprites", l->sprites().size()}});
  out["parallax"] = layers;
  ordered joints = ordered::array();
  for (const auto& j : doc.joints())
    joints.push_back({{"name", j.name}, {"kind", j.kind}, {"bodyA", j.objectA}, {"bodyB", j.objectB}});
  out["joints"] = joints;
  out["messages"] = doc.messages();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path file, assets;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      usage(std::cout);
      return 0;
    }
    // With --assets as the last argument there is no folder to take, so it falls through to the
    // usage text and status 1, as an unknown option or a second file name does.
    if (a == "--assets" && i + 1 < argc) {
      assets = argv[++i];
    } else if (!a.empty() && a[0] != '-' && file.empty()) {
      file = a;
    } else {
      usage(std::cerr);
      return 1;
    }
  }
  if (file.empty()) {
    usage(std::cerr);
    return 1;
  }
  // Must come before defaultAssets: a bare x.tmj has no parent folders to climb until it is made
  // absolute.
  file = fs::absolute(file).lexically_normal();
  if (assets.empty()) assets = defaultAssets(file);

  engine::setLogSink([](const std::string&) {});  // the summary carries every message
  engine::Engine engine;
  auto& config = engine.documents().config();
  // These settings have to be in place before loadFile runs.
  config.assetsRoot = assets;
  config.tags = game::allTagNames();
  config.untaggedTag = std::string(game::tagName(game::SpriteTag::DEFAULT_TAG));
  engine::physics::World world(engine);
  auto doc = engine.documents().loadFile(file, &world);
  std::cout << summary(*doc).dump(2) << "\n";
  // A refused document still gets its summary printed, with loaded false and its messages; only
  // then does the status report it.
  return doc->loaded() ? 0 : 2;
}
