#include "engine/document/document_ahead.h"

#include <algorithm>
#include <chrono>
#include <limits>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <pthread.h>
#include <sched.h>
#endif

#include "engine/document/asset_paths.h"
#include "engine/document/json_slices.h"
#include "engine/platform/background_worker.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A slice of the map's sprites: about half a millisecond's parse here, a few on a phone.
constexpr std::size_t kSliceBytes = 16 * 1024;
// The JSON values a disposal's step frees at most.
constexpr std::size_t kFreedPerStep = 4000;

// One look at the file (a directory entry keeps what it learned) for both its size and time.
std::optional<ParsedDocument::Stamp> stampOf(const fs::path& p) {
  std::error_code ec, sizeError, timeError;
  const fs::directory_entry entry(p, ec);
  if (ec) return std::nullopt;
  ParsedDocument::Stamp s{p, entry.file_size(sizeError), entry.last_write_time(timeError)};
  if (sizeError || timeError) return std::nullopt;
  return s;
}

bool sameFolders(const DocumentConfig& a, const DocumentConfig& b) {
  return a.assetsRoot == b.assetsRoot && a.documentsDir == b.documentsDir;
}

}  // namespace

bool ParsedDocument::fresh() const {
  return std::all_of(files.begin(), files.end(), [](const Stamp& s) {
    const auto now = stampOf(s.path);
    return now && now->size == s.size && now->time == s.time;
  });
}

struct DocumentAhead::Job {
  std::string name;
  DocumentConfig config;
  // Its assets folder with its links followed once, for every step (a step each would follow
  // them again: slow in the page's file system).
  std::shared_ptr<const AssetRoot> root;
  // Step 0 reads the map and parses all but its sprites; steps 1 to p parse the sprites a
  // slice each, then one step a tileset: both listed once step 0 is done.
  enum class Step { free, underWay, finished };
  std::vector<Step> steps{Step::free};
  std::vector<std::uint64_t> takenAt{0};  // the work() count when each step was taken
  std::size_t finished = 0;
  bool failed = false, done = false;
  ParsedDocument parsed;
  std::string display;
  std::shared_ptr<JsonSlices> slices;  // none when the map was parsed whole
  std::vector<std::vector<nlohmann::json>> parsedSlices;
  std::shared_ptr<const nlohmann::json> tilesetList;  // the map's "tilesets", for their steps
  std::vector<std::optional<ReadTileset>> tilesets;
  std::vector<std::optional<ParsedDocument::Stamp>> stamps;
  std::optional<ParsedDocument> result;
  // The map's step in parts: its text read, the cut so far, left here between two parts.
  struct MapPart {
    ParsedDocument parsed;
    std::string display;
    std::shared_ptr<const std::string> text;
    std::optional<JsonSlices::Cutter> cutter;
  };
  std::unique_ptr<MapPart> mapPart;
  // The folders its tilesets and their images lie in, listed once for them all (in the page
  // each listing is slow), by one step at a time.
  std::mutex foldersMutex;
  AssetRoot::Folders folders;

  bool begun() const { return steps[0] != Step::free || mapPart; }
};

namespace {

// The map's own file read, or false (the load will say why).
std::shared_ptr<const std::string> openMap(const DocumentConfig& config, const std::string& name, ParsedDocument& out,
                                           std::string& display) {
  // The same way to the file as the loader's; anything amiss is left to the loader to tell.
  AssetRoot root(config.assetsRoot);
  const fs::path dir = config.documentsDir.empty() ? root.path() / "documents" : fs::absolute(config.documentsDir);
  std::string why;
  AssetRoot::Folders folders;  // the links on the way followed once, for both checks
  const bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
  const auto resolved = plain ? root.resolve(dir, name + ".tmj", why, &folders) : std::nullopt;
  if (!resolved) return nullptr;
  const fs::path file = fs::absolute(resolved->absolute).lexically_normal();
  if (!root.contains(file, &folders)) return nullptr;
  auto stamp = stampOf(file);
  auto text = stamp ? readSmallFile(file, kMaxDocumentBytes, why) : std::nullopt;
  if (!text) return nullptr;
  out.file = file;
  out.files.push_back(*stamp);
  display = root.displayName(file);
  return std::make_shared<const std::string>(std::move(*text));
}

bool parseWhole(const std::string& text, ParsedDocument& out) {
  auto map = std::make_shared<nlohmann::json>(nlohmann::json::parse(text, nullptr, false));
  if (map->is_discarded()) return false;
  out.map = std::move(map);
  return true;
}

// The map's own file: read and parsed, or false (the load will say why).
bool readMap(const DocumentConfig& config, const std::string& name, ParsedDocument& out, std::string& display) {
  const auto text = openMap(config, name, out, display);
  return text && parseWhole(*text, out);
}

const nlohmann::json* tilesetList(const nlohmann::json* map) { return map ? tiled::array(*map, "tilesets") : nullptr; }
const nlohmann::json* tilesetList(const ParsedDocument& parsed) { return tilesetList(parsed.map.get()); }

// The map's k-th tileset (0-based) of `list` (its "tilesets"), as the load would read it,
// with the file it came from; the folders it looks in are listed in `folders` once.
std::pair<ReadTileset, std::optional<ParsedDocument::Stamp>> readTilesetOf(const AssetRoot& root,
                                                                           const ParsedDocument& parsed,
                                                                           const nlohmann::json& list,
                                                                           const std::string& display, std::size_t k,
                                                                           AssetRoot::Folders& folders) {
  const nlohmann::json& entry = list[k];
  DocumentMessages lines(display, true);
  tiled::Tileset tileset = tiled::loadTileset(entry, parsed.file.parent_path(), root, display, lines, &folders);
  std::optional<ParsedDocument::Stamp> stamp;
  const std::string source = tiled::str(entry, "source");
  std::string why;
  if (!source.empty())
    if (auto r = root.resolve(parsed.file.parent_path(), source, why, &folders)) stamp = stampOf(r->absolute);
  return {ReadTileset{std::move(tileset), std::move(lines)}, std::move(stamp)};
}

}  // namespace

std::optional<ParsedDocument> parseDocument(const DocumentConfig& config, const std::string& name) {
  ParsedDocument parsed;
  std::string display;
  if (!readMap(config, name, parsed, display)) return std::nullopt;
  const auto* list = tilesetList(parsed);
  const std::size_t n = list ? list->size() : 0;
  const AssetRoot root(config.assetsRoot);
  AssetRoot::Folders folders;
  for (std::size_t k = 0; k < n; ++k) {
    auto [tileset, stamp] = readTilesetOf(root, parsed, *list, display, k, folders);
    if (stamp) parsed.files.push_back(*stamp);
    parsed.tilesets.push_back(std::move(tileset));
  }
  return parsed;
}

DocumentAhead::~DocumentAhead() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  work_.notify_all();
  if (thread_.joinable()) thread_.join();
}

std::shared_ptr<DocumentAhead::Job> DocumentAhead::find(const DocumentConfig& config, const std::string& name) {
  for (const auto& job : jobs_)
    if (job->name == name && sameFolders(job->config, config)) return job;
  return nullptr;
}

std::shared_ptr<DocumentAhead::Job> DocumentAhead::claimIn(const std::shared_ptr<Job>& job, std::size_t& step,
                                                          bool again, std::uint64_t since) {
  if (job->failed || job->done) return nullptr;
  for (std::size_t k = 0; k < job->steps.size(); ++k)
    if (job->steps[k] == Job::Step::free) {
      job->steps[k] = Job::Step::underWay;
      job->takenAt[k] = works_;
      step = k;
      return job;
    }
  if (again)
    for (std::size_t k = 0; k < job->steps.size(); ++k)
      if (job->steps[k] == Job::Step::underWay && job->takenAt[k] < since) {
        step = k;
        return job;
      }
  return nullptr;
}

std::shared_ptr<DocumentAhead::Job> DocumentAhead::claim(std::size_t& step, bool again, std::uint64_t since) {
  for (const auto& job : jobs_)
    if (auto j = claimIn(job, step, false, since)) return j;
  if (again)
    for (const auto& job : jobs_)
      if (auto j = claimIn(job, step, true, since)) return j;
  return nullptr;
}

void DocumentAhead::runStep(Job& job, std::size_t step, std::optional<std::chrono::steady_clock::time_point> until) {
  // The step reads files with no lock held, from its own copies of what it needs; what it
  // gives is put in place under the lock, unless another run of it was first.
  ParsedDocument parsed;
  std::string display;
  DocumentConfig config;
  std::shared_ptr<JsonSlices> slices;
  std::shared_ptr<const nlohmann::json> list;
  std::shared_ptr<const AssetRoot> root;
  {
    std::lock_guard lock(mutex_);
    if (job.done) return;  // finished by another run meanwhile
    config = job.config;
    root = job.root;
    if (step > 0) {
      parsed.file = job.parsed.file;
      display = job.display;
      slices = job.slices;
      list = job.tilesetList;
    }
  }
  const std::size_t sliceCount = slices ? slices->slices() : 0;
  bool ok = true;
  std::optional<std::vector<nlohmann::json>> slice;
  std::optional<std::pair<ReadTileset, std::optional<ParsedDocument::Stamp>>> tileset;
  if (step == 0) {
    // Taken up where an earlier part left it, or begun.
    std::unique_ptr<Job::MapPart> part;
    {
      std::lock_guard lock(mutex_);
      part = std::move(job.mapPart);
    }
    bool opened = false;
    if (!part) {
      part = std::make_unique<Job::MapPart>();
      part->text = openMap(config, job.name, part->parsed, part->display);
      if (part->text) part->cutter.emplace(part->text, "objects", kSliceBytes);
      opened = true;
    }
    ok = part->text != nullptr;
    // An opening that took the frame's share is this frame's part: the scan begins in the next.
    const bool spent = opened && until && std::chrono::steady_clock::now() >= *until;
    if (ok && (spent || !part->cutter->advance(until))) {
      // Left for the next part; of two runs the one further on is kept.
      {
        std::lock_guard lock(mutex_);
        if (job.steps[0] != Job::Step::finished && !job.done) {
          if (!job.mapPart || job.mapPart->cutter->scanned() < part->cutter->scanned()) job.mapPart = std::move(part);
          job.steps[0] = Job::Step::free;
        }
      }
      work_.notify_all();
      return;
    }
    if (ok) {
      parsed = std::move(part->parsed);
      display = std::move(part->display);
      if (auto cut = part->cutter->take())
        slices = std::make_shared<JsonSlices>(std::move(*cut));
      else
        ok = parseWhole(*part->text, parsed);  // one that cannot be cut is parsed whole
    }
  } else if (step <= sliceCount) {
    slice = slices->parseSlice(step - 1);
    ok = slice.has_value();
  } else {
    // Never waited for: a step another thread has under way keeps the shared listing, and
    // this one lists for itself.
    std::unique_lock shared(job.foldersMutex, std::try_to_lock);
    AssetRoot::Folders own;
    tileset = readTilesetOf(*root, parsed, *list, display, step - 1 - sliceCount, shared.owns_lock() ? job.folders : own);
  }
  std::lock_guard lock(mutex_);
  if (job.steps[step] != Job::Step::finished && !job.done) {
    job.steps[step] = Job::Step::finished;
    ++job.finished;
    if (!ok) {
      job.failed = true;  // the load reads it the ordinary way and says what is wrong
    } else if (step == 0) {
      const nlohmann::json* entries = tilesetList(slices ? &slices->frame() : parsed.map.get());
      const std::size_t n = entries ? entries->size() : 0;
      const std::size_t p = slices ? slices->slices() : 0;
      job.tilesetList = std::make_shared<const nlohmann::json>(entries ? *entries : nlohmann::json::array());
      job.slices = std::move(slices);
      job.parsedSlices.resize(p);
      job.parsed = std::move(parsed);
      job.display = std::move(display);
      job.tilesets.resize(n);
      job.stamps.resize(n);
      job.steps.resize(1 + p + n, Job::Step::free);
      job.takenAt.resize(1 + p + n, 0);
    } else if (step <= sliceCount) {
      job.parsedSlices[step - 1] = std::move(*slice);
    } else {
      job.tilesets[step - 1 - sliceCount] = std::move(tileset->first);
      job.stamps[step - 1 - sliceCount] = std::move(tileset->second);
    }
    if (!job.failed && job.finished == job.steps.size() && job.slices) {
      job.parsed.map = job.slices->join(job.parsedSlices);
      job.parsedSlices.clear();
      job.failed = !job.parsed.map;
    }
    if (job.failed || job.finished == job.steps.size()) {
      if (!job.failed) {
        job.result = std::move(job.parsed);
        for (std::size_t k = 0; k < job.tilesets.size(); ++k) {
          if (job.stamps[k]) job.result->files.push_back(*job.stamps[k]);
          job.result->tilesets.push_back(std::move(*job.tilesets[k]));
        }
        job.tilesets.clear();
      }
      job.slices.reset();
      job.done = true;
    }
  }
  done_.notify_all();
  // The map's step frees the other steps for the worker.
  if (step == 0) work_.notify_all();
}

void DocumentAhead::start(const DocumentConfig& config, const std::string& name) {
  {
    std::lock_guard lock(mutex_);
    if (find(config, name)) return;
    auto job = std::make_shared<Job>();
    job->name = name;
    job->config = config;
    job->root = std::make_shared<const AssetRoot>(config.assetsRoot);
    jobs_.push_back(std::move(job));
    // The oldest finished reads give way, freed by later steps; one under way finishes first.
    for (auto it = jobs_.begin(); jobs_.size() > kKept && it != jobs_.end();) {
      if (!(*it)->done) {
        ++it;
        continue;
      }
      if ((*it)->result) disposals_.push_back(std::move(*(*it)->result));
      it = jobs_.erase(it);
    }
    if (worker_ && !thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  work_.notify_one();
}

std::optional<ParsedDocument> DocumentAhead::take(const DocumentConfig& config, const std::string& name) {
  std::unique_lock lock(mutex_);
  auto job = find(config, name);
  if (!job) return std::nullopt;
  jobs_.erase(std::find(jobs_.begin(), jobs_.end(), job));
  // Not begun: the caller reads it the ordinary way at once.
  if (!job->begun()) return std::nullopt;
  // What is left is done here rather than waited for, what is under way elsewhere too.
  std::size_t step = 0;
  while (claimIn(job, step, true, std::numeric_limits<std::uint64_t>::max())) {
    lock.unlock();
    runStep(*job, step);
    lock.lock();
  }
  lock.unlock();
  if (!job->result || !job->result->fresh()) return std::nullopt;
  return std::move(job->result);
}

std::optional<std::pair<std::string, ParsedDocument>> DocumentAhead::takeFinished(const DocumentConfig& config) {
  std::lock_guard lock(mutex_);
  for (auto it = jobs_.rbegin(); it != jobs_.rend(); ++it) {
    Job& job = **it;
    if (!job.done || !job.result || !sameFolders(job.config, config)) continue;
    std::pair<std::string, ParsedDocument> out{job.name, std::move(*job.result)};
    jobs_.erase(std::next(it).base());
    return out;
  }
  return std::nullopt;
}

void DocumentAhead::dispose(ParsedDocument parsed) {
  std::lock_guard lock(mutex_);
  disposals_.push_back(std::move(parsed));
}

bool DocumentAhead::work() { return workOne(true); }

bool DocumentAhead::frameWork() {
  if (std::exchange(loaded_, false)) return false;
  if (!platform::frame_budget::owedAPiece() && !platform::frame_budget::allows()) return false;
  platform::frame_budget::Spending spending;
  if (!workOne(true, platform::frame_budget::until())) return false;
  while (platform::frame_budget::allows() && workOne(false, platform::frame_budget::until())) {
  }
  return true;
}

bool DocumentAhead::workOne(bool newFrame, std::optional<std::chrono::steady_clock::time_point> until) {
  std::unique_lock lock(mutex_);
  std::size_t step = 0;
  // A step the worker took since the last frame is left to it.
  const std::uint64_t since = newFrame ? works_++ : works_ - 1;
  if (auto job = claim(step, true, since)) {
    lock.unlock();
    runStep(*job, step, until);
    return true;
  }
  if (disposals_.empty()) return false;
  ParsedDocument spent = std::move(disposals_.front());
  disposals_.pop_front();
  lock.unlock();
  // Freed here, outside the lock, a part at a time: a level's map is tens of thousands of
  // values, milliseconds to free at once.
  bool more = false;
  if (spent.map && spent.map.use_count() == 1) {
    more = JsonSlices::freeSome(const_cast<nlohmann::json&>(*spent.map), kFreedPerStep);
    if (!more) spent.map.reset();
  } else {
    spent.map.reset();
  }
  if (!more && !spent.built.empty()) {
    spent.built.pop_back();
    more = true;
  }
  if (!more && !spent.tilesets.empty()) {
    spent.tilesets.pop_back();
    more = true;
  }
  if (more) {
    lock.lock();
    disposals_.push_front(std::move(spent));
  }
  return true;
}

std::size_t DocumentAhead::pending() {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

void DocumentAhead::finish() {
  std::unique_lock lock(mutex_);
  std::size_t step = 0;
  while (auto job = claim(step, false)) {
    lock.unlock();
    runStep(*job, step);
    lock.lock();
  }
  done_.wait(lock, [&] { return std::all_of(jobs_.begin(), jobs_.end(), [](const auto& j) { return j->done; }); });
}

void DocumentAhead::run() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // Woken by the game's thread, the reader must not take that thread's CPU from it there and
  // then: a batch thread waits for its turn.
  sched_param plain{};
  pthread_setschedparam(pthread_self(), SCHED_IDLE, &plain);
#endif
  std::unique_lock lock(mutex_);
  while (true) {
    work_.wait(lock, [&] {
      return quit_ || std::any_of(jobs_.begin(), jobs_.end(), [](const auto& j) {
               return !j->failed && !j->done &&
                      std::find(j->steps.begin(), j->steps.end(), Job::Step::free) != j->steps.end();
             });
    });
    if (quit_) return;
    std::size_t step = 0;
    auto job = claim(step, false);
    lock.unlock();
    runStep(*job, step);
    lock.lock();
  }
}

}  // namespace engine
