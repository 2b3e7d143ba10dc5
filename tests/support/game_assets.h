#pragma once
// Points an engine at an assets folder the way the game reads one: documents with the game's
// tag names, and sounds checked by their headers on the silent recording backend.
#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "runtime/sprite_tag.h"

namespace test_support {

inline void useAssetsAt(engine::Engine& eng, const std::filesystem::path& root) {
  auto& c = eng.documents().config();
  c.assetsRoot = root;
  c.documentsDir = root / "documents";
  c.tags = game::allTagNames();
  c.untaggedTag = std::string(game::tagName(game::SpriteTag::DEFAULT_TAG));
  eng.audio().useRecorder(engine::SoundCheck::headerOnly);
  eng.audio().setSoundFolder((root / "sounds").string());
}

}  // namespace test_support
