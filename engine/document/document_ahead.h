#pragma once
// Level documents read ahead: the files of a document that a scene about to be entered will
// load are read and parsed on a worker beside the game, so that the load on the game thread only
// builds (sprites, bodies, paths).
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/document/document_messages.h"
#include "engine/document/level_document.h"
#include "engine/document/tiled_tileset.h"
#include "engine/platform/beside.h"

namespace engine {

// A tileset as a load reads it, with the lines reading it gave, held until the load tells them.
struct ReadTileset {
  tiled::Tileset tileset;
  DocumentMessages lines;
};

// What reading a document's files gives, before anything is built.
struct ParsedDocument {
  std::filesystem::path file;  // the map, absolute and normal
  nlohmann::json map;
  std::vector<ReadTileset> tilesets;  // one per entry of the map's "tilesets", in order
  struct Stamp {
    std::filesystem::path path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
  };
  std::vector<Stamp> files;  // every file read, as it was then
  // No file read has changed since.
  bool fresh() const;
};

// Reads and parses NAME.tmj and the tilesets it names as a load with `config` would. Nothing
// when the document is not there to be read cleanly: the load then reads it the ordinary
// way and says what is wrong. It touches only files, so any thread may run it.
std::optional<ParsedDocument> parseDocument(const DocumentConfig& config, const std::string& name);

// The worker that parses ahead, and what it has parsed until a load takes it.
class DocumentAhead {
 public:
  DocumentAhead() = default;
  ~DocumentAhead();  // waits for the parse under way
  DocumentAhead(const DocumentAhead&) = delete;
  DocumentAhead& operator=(const DocumentAhead&) = delete;

  // Parses the document on the worker unless it is already parsed or on its way.
  void start(const DocumentConfig& config, const std::string& name);
  // The parse started for that name and folders, waited for while under way; nothing when none
  // was started or its files changed since.
  std::optional<ParsedDocument> take(const DocumentConfig& config, const std::string& name);
  // Parses started and not yet taken.
  std::size_t pending();
  // Returns once every parse started has finished.
  void finish();

  // Parses kept at once: each holds a document's JSON (a few MB), and one that is never taken
  // (the player went elsewhere) gives way to newer ones.
  static constexpr std::size_t kKept = 2;

 private:
  struct Job {
    std::string name;
    DocumentConfig config;
    bool started = false, done = false;
    std::optional<ParsedDocument> result;
  };
  bool parseNext(platform::Beside::Lock& lock);
  std::shared_ptr<Job> find(const DocumentConfig& config, const std::string& name);

  std::mutex mutex_;
  std::deque<std::shared_ptr<Job>> jobs_;  // oldest first
  std::unique_ptr<platform::Beside> worker_;  // made with the first job
};

}  // namespace engine
