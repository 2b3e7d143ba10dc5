// libFuzzer target: any bytes as a level document's map, read against the fixture assets
// (so tileset references can reach real tilesets), then every sprite operation and a few
// frames of paths and animations, then removal. The same bytes cut into slices (as a read
// ahead parses a map) must give what a whole parse gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/document/document_builder.h"
#include "engine/document/json_slices.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace {

engine::Engine& theEngine() {
  static engine::Engine* e = [] {
    engine::setLogSink([](const std::string&) {});
    return new engine::Engine();
  }();
  return *e;
}

void slicesAsWhole(const std::string& text) {
  using json = nlohmann::json;
  auto cut = engine::JsonSlices::cut(std::make_shared<const std::string>(text), "objects", 1 + text.size() % 97);
  if (!cut) return;
  std::vector<std::vector<json>> parsed;
  bool whole = true;
  for (std::size_t k = 0; whole && k < cut->slices(); ++k) {
    auto slice = cut->parseSlice(k);
    if (slice)
      parsed.push_back(std::move(*slice));
    else
      whole = false;
  }
  const json expected = json::parse(text, nullptr, false);
  std::shared_ptr<json> joined = whole ? cut->join(parsed) : nullptr;
  if (expected.is_discarded() != !joined || (joined && *joined != expected)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Engine& e = theEngine();
  engine::DocumentConfig config;
  config.assetsRoot = FUZZ_ASSETS_DIR;
  config.tags = {"DEFAULT_TAG", "ENEMY", "SOLID", "MAINCHAR"};
  config.untaggedTag = "DEFAULT_TAG";
  std::string text(reinterpret_cast<const char*>(data), size);
  slicesAsWhole(text);
  engine::physics::World world(e);
  world.start();
  auto doc = engine::DocumentBuilder::loadText(e, config, std::string(FUZZ_ASSETS_DIR) + "/fuzz.tmj", text, &world);
  for (const auto& tag : doc->tags()) {
    auto list = doc->spritesByTag(tag);
    for (std::size_t i = 1; i <= list.size(); ++i) {
      auto s = list.at(i);
      if (!s) continue;
      for (const auto& name : s->animationNames()) {
        s->runAnimation(name);
        s->selectAnimation(name, static_cast<int>(i) - 2);
      }
      s->continueAnimation();
      s->runPath();
      if (i % 3 == 0) s->setPathTime(0.01 * static_cast<double>(i));
      for (const auto& [name, path] : doc->paths())
        if (i % 2 == 0 && s->preparePath(name)) s->runPath();
    }
  }
  for (const auto& layer : doc->parallaxLayers()) layer->moveBy(13.5, -7);
  e.runFrames(3);
  doc->setDocumentPaused(true);
  e.runFrames(1);
  doc->setDocumentPaused(false);
  auto first = doc->spritesByTag("ENEMY");
  doc->removeSprite(first[1]);
  e.runFrames(1);
  doc->remove();
  doc->remove();
  return 0;
}
