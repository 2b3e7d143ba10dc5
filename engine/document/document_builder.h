#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/document/document_ahead.h"
#include "engine/document/level_document.h"

namespace engine {

// A document being built ahead (DocumentBuilder::beginAhead).
struct BuildAhead {
  BuildAhead();
  ~BuildAhead();
  std::string name;
  DocumentConfig config;  // as it was: a load with another builds afresh
  ParsedDocument parsed;
  struct Run;
  std::unique_ptr<Run> run;
  bool walked = false;              // every object read
  std::vector<std::string> images;  // the files its sprites show, once walked
};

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
  // The same build ahead, off the stage and a part at a time (the game's frames while a
  // transit waits): beginAhead checks the map and takes its tilesets, stepAhead reads its
  // objects until `until` (at least one; false once all are read), finishAhead reads what is left, puts
  // the document on the stage, makes its bodies in `world`, its paths and joints, and tells
  // its lines: what loadParsed would have made and said at that moment. `parsed` of the
  // BuildAhead is left holding what the build used, for the caller to free.
  static std::unique_ptr<BuildAhead> beginAhead(Engine& engine, const DocumentConfig& config,
                                                const std::string& name, ParsedDocument parsed);
  static bool stepAhead(BuildAhead& build, std::chrono::steady_clock::time_point until);
  static std::unique_ptr<LevelDocument> finishAhead(BuildAhead& build, physics::World* world);
  // The files its sprites show, each once, in the map's order.
  static std::vector<std::string> imagesOf(const BuildAhead& build);

 private:
  friend struct BuildAhead;
  class Run;
  // The document from the map's text, or from what was read ahead.
  static std::unique_ptr<LevelDocument> assemble(Engine& engine, const DocumentConfig& config,
                                                 const std::filesystem::path& abs, const std::string* text,
                                                 ParsedDocument* parsed, physics::World* world);
  static std::unique_ptr<LevelDocument> emptyDocument(Engine& engine, const std::string& file,
                                                      const std::string& name, const std::string& why);
};

}  // namespace engine
