#include "engine/document/document_ahead.h"

#include <algorithm>

#include "engine/document/asset_paths.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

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

std::optional<ParsedDocument> parseDocument(const DocumentConfig& config, const std::string& name) {
  // The same way to the file as the loader's; anything amiss is left to the loader to tell.
  AssetRoot root(config.assetsRoot);
  const fs::path dir = config.documentsDir.empty() ? root.path() / "documents" : fs::absolute(config.documentsDir);
  std::string why;
  const bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
  const auto resolved = plain ? root.resolve(dir, name + ".tmj", why) : std::nullopt;
  if (!resolved) return std::nullopt;
  const fs::path file = fs::absolute(resolved->absolute).lexically_normal();
  if (!root.contains(file)) return std::nullopt;
  auto stamp = stampOf(file);
  auto text = stamp ? readSmallFile(file, kMaxDocumentBytes, why) : std::nullopt;
  if (!text) return std::nullopt;

  ParsedDocument parsed;
  parsed.file = file;
  parsed.files.push_back(*stamp);
  parsed.map = nlohmann::json::parse(*text, nullptr, false);
  if (parsed.map.is_discarded()) return std::nullopt;
  const std::string display = root.displayName(file);
  if (const auto* list = tiled::array(parsed.map, "tilesets"))
    for (const auto& entry : *list) {
      DocumentMessages lines(display, true);
      tiled::Tileset tileset = tiled::loadTileset(entry, file.parent_path(), root, display, lines);
      const std::string source = tiled::str(entry, "source");
      if (!source.empty())
        if (auto r = root.resolve(file.parent_path(), source, why))
          if (auto s = stampOf(r->absolute)) parsed.files.push_back(*s);
      parsed.tilesets.push_back(ReadTileset{std::move(tileset), std::move(lines)});
    }
  return parsed;
}

DocumentAhead::~DocumentAhead() = default;

std::shared_ptr<DocumentAhead::Job> DocumentAhead::find(const DocumentConfig& config, const std::string& name) {
  for (const auto& job : jobs_)
    if (job->name == name && sameFolders(job->config, config)) return job;
  return nullptr;
}

void DocumentAhead::start(const DocumentConfig& config, const std::string& name) {
  {
    std::lock_guard lock(mutex_);
    if (find(config, name)) return;
    auto job = std::make_shared<Job>();
    job->name = name;
    job->config = config;
    jobs_.push_back(std::move(job));
    // The oldest finished parses give way; one under way finishes first.
    for (auto it = jobs_.begin(); jobs_.size() > kKept && it != jobs_.end();)
      it = (*it)->done ? jobs_.erase(it) : std::next(it);
    if (!worker_)
      worker_ = std::make_unique<platform::Beside>(mutex_, [this](platform::Beside::Lock& lock) { return parseNext(lock); });
  }
  worker_->wake();
}

std::optional<ParsedDocument> DocumentAhead::take(const DocumentConfig& config, const std::string& name) {
  std::unique_lock lock(mutex_);
  auto job = find(config, name);
  if (!job) return std::nullopt;
  jobs_.erase(std::find(jobs_.begin(), jobs_.end(), job));
  // Not begun: the caller reads it at once rather than wait behind the worker's queue.
  if (!job->started) return std::nullopt;
  worker_->waitUntil(lock, [&] { return job->done; });
  lock.unlock();
  if (!job->result || !job->result->fresh()) return std::nullopt;
  return std::move(job->result);
}

std::size_t DocumentAhead::pending() {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

void DocumentAhead::finish() {
  std::unique_lock lock(mutex_);
  if (!worker_) return;  // no job was ever started
  worker_->waitUntil(lock,
                     [&] { return std::all_of(jobs_.begin(), jobs_.end(), [](const auto& j) { return j->done; }); });
}

bool DocumentAhead::parseNext(platform::Beside::Lock& lock) {
  auto it = std::find_if(jobs_.begin(), jobs_.end(), [](const auto& j) { return !j->started; });
  if (it == jobs_.end()) return false;
  auto job = *it;  // kept while the lock is let go, even if a newer start drops it
  job->started = true;
  lock.unlock();
  auto result = parseDocument(job->config, job->name);
  lock.lock();
  job->result = std::move(result);
  job->done = true;
  return true;
}

}  // namespace engine
