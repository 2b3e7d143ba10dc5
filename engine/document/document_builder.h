#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/document/level_document.h"

namespace engine {

struct ParsedDocument;

// Builds a LevelDocument from a Tiled map (the loader's inside; use DocumentLoader).
class DocumentBuilder {
 public:
  static std::unique_ptr<LevelDocument> loadByName(Engine& engine, const DocumentConfig& config,
                                                   const std::string& name, physics::World* world);
  static std::unique_ptr<LevelDocument> loadFile(Engine& engine, const DocumentConfig& config,
                                                 const std::filesystem::path& file, physics::World* world);
  // The map's text as if read from file (which need not exist): for the fuzzer and tests.
  static std::unique_ptr<LevelDocument> loadText(Engine& engine, const DocumentConfig& config,
                                                 const std::filesystem::path& file, const std::string& text,
                                                 physics::World* world);
  // A document whose files were read ahead (parseDocument): only the build is left. `parsed`
  // is left holding all the build used, so the caller chooses when it is freed.
  static std::unique_ptr<LevelDocument> loadParsed(Engine& engine, const DocumentConfig& config,
                                                   const std::string& name, ParsedDocument& parsed,
                                                   physics::World* world);

 private:
  class Run;
  // The document from the map's text, or from what was read ahead.
  static std::unique_ptr<LevelDocument> assemble(Engine& engine, const DocumentConfig& config,
                                                 const std::filesystem::path& abs, const std::string* text,
                                                 ParsedDocument* parsed, physics::World* world);
  static std::unique_ptr<LevelDocument> emptyDocument(Engine& engine, const std::string& file,
                                                      const std::string& name, const std::string& why);
};

}  // namespace engine
