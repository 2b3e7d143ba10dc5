#pragma once
// Level documents read ahead: the files of a document that a scene about to be entered will
// load are read and parsed on a worker thread, so that the load on the game thread only
// builds (sprites, bodies, paths).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/document/document_messages.h"
#include "engine/document/level_document.h"
#include "engine/document/tiled_tileset.h"

namespace engine {

// A tileset as a load reads it, with the lines reading it gave, held until the load tells them.
struct ReadTileset {
  tiled::Tileset tileset;
  DocumentMessages lines;
};

// What reading a document's files gives, before anything is built.
struct ParsedDocument {
  std::filesystem::path file;  // the map, absolute and normal
  std::shared_ptr<const nlohmann::json> map;  // shared with a step that may still be reading it
  std::vector<ReadTileset> tilesets;  // one per entry of the map's "tilesets", in order
  struct Stamp {
    std::filesystem::path path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
  };
  std::vector<Stamp> files;  // every file read, as it was then
  std::vector<tiled::Tileset> built;  // the tilesets a build took, freed with the rest
  // No file read has changed since.
  bool fresh() const;
};

// Reads and parses NAME.tmj and the tilesets it names as a load with `config` would. Nothing
// when the document is not there to be read cleanly: the load then reads it the ordinary
// way and says what is wrong. It touches only files, so any thread may run it.
std::optional<ParsedDocument> parseDocument(const DocumentConfig& config, const std::string& name);

// What is read ahead, and what has been read until a load takes it. A read is steps (the
// map but for its sprites, its sprites a slice at a time, then each tileset it names, about a
// millisecond each here; the map's taken by the frames in parts, its text scanned a piece a
// frame and taken up again by whoever runs it next), taken by whoever comes first: the worker thread, the game's own
// frames (`frameWork`, within the frame's budget, so a transit has its next scene read
// within its wait even where the worker lags or there is none) or the load that wants it. A step only reads files, so one that the worker took and
// has not finished by a later frame (a busy machine) is run again there, and the load runs
// again what is still under way rather than wait: the first to finish a step gives it.
class DocumentAhead {
 public:
  // worker false: no thread; the steps are taken only by `work`, `take` and `finish`, as where
  // there is one thread.
  explicit DocumentAhead(bool worker = true) : worker_(worker) {}
  ~DocumentAhead();  // waits for the steps under way
  DocumentAhead(const DocumentAhead&) = delete;
  DocumentAhead& operator=(const DocumentAhead&) = delete;

  // Reads the document ahead unless it is already read or on its way.
  void start(const DocumentConfig& config, const std::string& name);
  // The read started for that name and folders, its steps left taken here; nothing when none
  // was started (or none of its steps begun) or its files changed since.
  std::optional<ParsedDocument> take(const DocumentConfig& config, const std::string& name);
  // The newest read finished and not yet taken, with its name, for a build ahead; nothing
  // when none has finished.
  std::optional<std::pair<std::string, ParsedDocument>> takeFinished(const DocumentConfig& config);
  // A read that a load has built from: its JSON is freed by a later `work`, not in the frame
  // that builds.
  void dispose(ParsedDocument parsed);
  // One step on this thread: a read's next, else a part of one disposal. False when there
  // was none.
  bool work();
  // The game's share, once a frame: steps as work() takes them, while the frame's budget
  // for the work beside the game allows (at least one, but none past the budget in a frame
  // owed no piece, `frame_budget::owedAPiece`), and none in a frame that loaded a document
  // (it has had its cost; what it left to free waits for the next). False when it took none.
  bool frameWork();
  void noteLoad() { loaded_ = true; }
  // Reads started and not yet taken.
  std::size_t pending();
  // Returns once every read started has finished, taking what steps are left on this thread.
  void finish();

  // Reads kept at once: each holds a document's JSON (a few MB), and one that is never taken
  // (the player went elsewhere) gives way to newer ones.
  static constexpr std::size_t kKept = 2;

  struct Job;

 private:
  // The oldest job with a step free, and that step, taken; null when none. again: else a step
  // under way elsewhere, taken before work() call `since`.
  std::shared_ptr<Job> claim(std::size_t& step, bool again, std::uint64_t since = 0);
  std::shared_ptr<Job> claimIn(const std::shared_ptr<Job>& job, std::size_t& step, bool again, std::uint64_t since);
  // Until `until` where it can be cut (the map's step: in parts, each taken up by the next run).
  void runStep(Job& job, std::size_t step, std::optional<std::chrono::steady_clock::time_point> until = std::nullopt);
  // One step of work(); newFrame false: another in the same frame.
  bool workOne(bool newFrame, std::optional<std::chrono::steady_clock::time_point> until = std::nullopt);
  void run();
  std::shared_ptr<Job> find(const DocumentConfig& config, const std::string& name);

  std::mutex mutex_;
  std::condition_variable work_, done_;
  std::deque<std::shared_ptr<Job>> jobs_;  // oldest first
  std::deque<ParsedDocument> disposals_;
  bool worker_ = true, quit_ = false;
  bool loaded_ = false;  // the game's thread only
  std::uint64_t works_ = 0;  // calls of work(): a frame's count
  std::thread thread_;  // started with the first job
};

}  // namespace engine
