#include "engine/store/save_store.h"

#include <SDL.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/background_worker.h"
#include "engine/store/store_salvage.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// Marks a file as ours, so a database of any other shape is not taken for a store.
constexpr int kApplicationId = 0x53564258;
constexpr int kSchemaVersion = 1;
// How long a write waits on another program's lock before it is reported.
constexpr int kBusyWaitMs = 1000;

constexpr const char* kCreateTable =
    "CREATE TABLE save_values ("
    " box TEXT NOT NULL,"
    " key TEXT NOT NULL,"
    " value INTEGER NOT NULL CHECK (value IN (0, 1)),"
    " PRIMARY KEY (box, key)) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT box, key, value FROM save_values ORDER BY box, key";
constexpr const char* kDeleteBox = "DELETE FROM save_values WHERE box = ?1";
constexpr const char* kInsertValue = "INSERT INTO save_values (box, key, value) VALUES (?1, ?2, ?3)";

// The files SQLite keeps beside a database while it writes to it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return rc_ == SQLITE_OK && stmt_; }
  int prepareResult() const { return rc_; }
  sqlite3_stmt* get() { return stmt_; }
  void bindText(int index, const std::string& s) {
    sqlite3_bind_text(stmt_, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  int step() { return sqlite3_step(stmt_); }
  void reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  std::string text(int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

// Runs a fixed statement to its end; returns the SQLite result (SQLITE_OK on success).
int execute(sqlite3* db, const char* sql) {
  Statement s(db, sql);
  if (!s.ok()) return s.prepareResult();
  int rc;
  while ((rc = s.step()) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

struct Failure {
  int code = SQLITE_OK;
  std::string reason;
};

std::string describe(sqlite3* db, int rc) {
  std::string s = sqlite3_errstr(rc);
  if (db && sqlite3_errcode(db) == rc) {
    std::string detail = sqlite3_errmsg(db);
    if (detail != s) s += ": " + detail;
  }
  return s;
}

std::string timestamp() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// SQLite's integrity report can run to many lines; the first problem is enough to name it.
std::string firstProblem(const std::string& report) {
  std::size_t from = 0;
  while (from < report.size()) {
    const std::size_t end = std::min(report.find('\n', from), report.size());
    if (report.compare(from, 3, "***") != 0 && end > from) return report.substr(from, end - from);
    from = end + 1;
  }
  return report;
}

// One console line, of a length a reader takes in at a glance.
std::string oneLine(std::string s) {
  for (char& ch : s)
    if (ch == '\n' || ch == '\r') ch = ' ';
  constexpr std::size_t kLongest = 120;
  if (s.size() > kLongest) s = s.substr(0, kLongest - 3) + "...";
  return s;
}

fs::path withSuffix(const fs::path& p, const std::string& suffix) { return fs::path(p.string() + suffix); }

bool folderWritable(const fs::path& folder, std::string& why) {
  const fs::path probe = folder / (std::string(SaveStore::kFileName) + ".probe");
  std::FILE* f = std::fopen(probe.string().c_str(), "wb");
  if (!f) {
    why = std::error_code(errno, std::generic_category()).message();
    return false;
  }
  std::fclose(f);
  std::error_code ec;
  fs::remove(probe, ec);
  return true;
}

}  // namespace

namespace store_detail {

using Box = std::map<std::string, bool>;

struct StoreCore {
  sqlite3* db = nullptr;
  fs::path file;
  std::map<std::string, Box> device;   // what the device holds, queued persists included
  std::map<std::string, Box> pending;  // boxes of the current event, handed over at its end

  // While a file is open its connection belongs to the writer, which commits the events'
  // batches in the order they were handed over, never part of one.
  std::mutex mutex;
  std::deque<std::map<std::string, Box>> queue;
  bool writing = false;
  std::uint64_t writesDone = 0;  // batches the writer finished, written or failed
  std::vector<std::string> failures;  // said on the game's thread, which owns the console
  std::set<std::string> unsaved;       // boxes whose latest write failed

  std::unique_ptr<platform::BackgroundWorker> writer;  // while a file is open

  ~StoreCore() { closeDb(); }

  void closeDb() {
    stopWriter();
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  void persist(const std::string& box, const Box& values) {
    if (holdsAlready(box, values)) return;
    device[box] = values;
    pending[box] = values;
  }

  // A box written again as the file holds it costs a transaction for nothing (the map's launch
  // of a level rewrites every restart spot, one or two of them changed): in the page that was
  // a long frame. Not while a write is under way or after one failed, whose outcome the device
  // does not yet show.
  bool holdsAlready(const std::string& box, const Box& values) {
    if (!db || pending.count(box)) return false;
    const auto held = device.find(box);
    if (held == device.end() || held->second != values) return false;
    std::lock_guard lock(mutex);
    return queue.empty() && !writing && !unsaved.count(box);
  }

  void startWriter() {
    writer = std::make_unique<platform::BackgroundWorker>(
        mutex, [this](platform::BackgroundWorker::Lock& lock) { return writeNext(lock); });
  }

  // Lets the writer finish what it was given, then ends it.
  void stopWriter() {
    if (!writer) return;
    waitForWrites();
    writer.reset();
    reportFailures();
  }

  void handOver() {
    reportFailures();
    if (pending.empty()) return;
    auto batch = std::move(pending);
    pending.clear();
    if (!db) return;  // in memory only
    {
      std::lock_guard lock(mutex);
      queue.push_back(std::move(batch));
    }
    writer->wake();
  }

  void waitForWrites() {
    std::unique_lock lock(mutex);
    if (writer) writer->waitUntil(lock, [this] { return queue.empty() && !writing; });
  }

  void flush() {
    handOver();
    waitForWrites();
    reportFailures();
  }

  void reportFailures() {
    std::vector<std::string> said;
    {
      std::lock_guard lock(mutex);
      said.swap(failures);
    }
    for (const auto& line : said) logLine(line);
  }

  // The writer's step, with the lock held.
  bool writeNext(platform::BackgroundWorker::Lock& lock) {
    if (queue.empty()) return false;
    // Whatever queued up while the last commit synced goes in one transaction: a slow
    // disk then costs one sync for the lot, not one per event, and the writer keeps up.
    std::map<std::string, Box> batch;
    for (auto& event : queue)
      for (auto& [box, values] : event) batch[box] = std::move(values);
    queue.clear();
    writing = true;
    lock.unlock();
    Failure f = write(batch);
    if (f.code != SQLITE_OK) execute(db, "ROLLBACK");
    lock.lock();
    writing = false;
    ++writesDone;
    for (const auto& entry : batch) {
      if (f.code == SQLITE_OK)
        unsaved.erase(entry.first);
      else
        unsaved.insert(entry.first);
    }
    if (f.code != SQLITE_OK)
      failures.push_back("save store: could not write " + std::to_string(batch.size()) + " box(es) to " +
                         file.string() + " (" + f.reason + "); they are kept in memory only");
    return true;
  }

  Failure write(const std::map<std::string, Box>& batch) {
    int rc = execute(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return {rc, describe(db, rc)};
    if (Failure f = writeRows(batch); f.code != SQLITE_OK) return f;
    rc = execute(db, "COMMIT");
    if (rc != SQLITE_OK) return {rc, describe(db, rc)};
    return {};
  }

  // A file can pass every read and still refuse each write (a format version newer than
  // SQLite writes, say); taken as it is, no progress would ever reach it again. Another
  // program's lock is no fault of the file: its writes land once the lock is let go.
  Failure probeWrite() {
    const auto busy = [](int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; };
    sqlite3_busy_timeout(db, 0);  // a lock already tells enough; the game need not wait on it
    int rc = execute(db, "BEGIN IMMEDIATE");
    sqlite3_busy_timeout(db, kBusyWaitMs);
    if (busy(rc)) return {};
    if (rc != SQLITE_OK) return {rc, "cannot be written: " + describe(db, rc)};
    Failure f = writeRows({{"", {{"", true}}}});
    execute(db, "ROLLBACK");
    if (busy(f.code)) return {};
    if (f.code != SQLITE_OK) f.reason = "cannot be written: " + f.reason;
    return f;
  }

  Failure writeRows(const std::map<std::string, Box>& batch) {
    int rc;
    Statement del(db, kDeleteBox), ins(db, kInsertValue);
    if (!del.ok()) return {del.prepareResult(), describe(db, del.prepareResult())};
    if (!ins.ok()) return {ins.prepareResult(), describe(db, ins.prepareResult())};
    for (const auto& [box, values] : batch) {
      del.bindText(1, box);
      rc = del.step();
      del.reset();
      if (rc != SQLITE_DONE) return {rc, describe(db, rc)};
      for (const auto& [key, value] : values) {
        ins.bindText(1, box);
        ins.bindText(2, key);
        sqlite3_bind_int(ins.get(), 3, value ? 1 : 0);
        rc = ins.step();
        ins.reset();
        if (rc != SQLITE_DONE) return {rc, describe(db, rc)};
      }
    }
    return {};
  }

  // Writes what could be read of a damaged store into the fresh one, and says what that was.
  std::string carryOver(const Salvage& salvage) {
    if (!salvage.ours) return "nothing in it could be read, starting with fresh values";
    std::map<std::string, Box> kept;
    for (const auto& row : salvage.rows) kept[row.box][row.key] = row.value;
    std::size_t keys = salvage.rows.size();
    int lost = salvage.lostRows;
    if (!kept.empty()) {
      if (Failure f = write(kept); f.code != SQLITE_OK) {
        execute(db, "ROLLBACK");
        lost += static_cast<int>(keys);
        keys = 0;
        kept.clear();
      }
    }
    device = kept;
    std::string said = std::to_string(keys) + " keys kept, " + std::to_string(lost) + " lost";
    if (salvage.lostPages > 0)
      said += " (and any on " + std::to_string(salvage.lostPages) + " unreadable page" +
              (salvage.lostPages == 1 ? ")" : "s)");
    return said;
  }

  // Opens an existing store file and loads it; on failure nothing stays open.
  Failure openExisting(const fs::path& path) {
    Failure f = tryOpenExisting(path);
    if (f.code != SQLITE_OK) {
      closeDb();
      device.clear();
    }
    return f;
  }

  Failure tryOpenExisting(const fs::path& path) {
    int rc = sqlite3_open_v2(path.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return {rc, describe(db, rc)};
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyWaitMs);
    // Until the file has passed its check, closing must not fold a log it came with into
    // it: a damaged file is kept aside as it was found.
    std::error_code ec;
    const fs::path wal = withSuffix(path, "-wal");
    if (fs::is_regular_file(wal, ec) && fs::file_size(wal, ec) > 0)
      sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    int appId = 0, version = 0;
    if (Failure f = readInt("PRAGMA application_id", appId); f.code != SQLITE_OK) return f;
    if (Failure f = readInt("PRAGMA user_version", version); f.code != SQLITE_OK) return f;
    if (appId != kApplicationId || version != kSchemaVersion) return {SQLITE_NOTADB, "not a save store"};
    {
      // The whole check: the quick one skips key order, and rows out of order hide what
      // is written after them.
      Statement check(db, "PRAGMA integrity_check");
      if (!check.ok()) return {check.prepareResult(), describe(db, check.prepareResult())};
      rc = check.step();
      if (rc != SQLITE_ROW) return {rc, describe(db, rc)};
      std::string verdict = check.text(0);
      if (verdict != "ok") return {SQLITE_CORRUPT, "damaged: " + firstProblem(verdict)};
    }
    // Readers see whole transactions only, and a killed writer leaves a log that the
    // next open rolls back; where the folder cannot hold a write-ahead log, SQLite keeps
    // its rollback journal, which is just as safe.
    {
      Statement mode(db, "PRAGMA journal_mode=WAL");
      if (!mode.ok()) return {mode.prepareResult(), describe(db, mode.prepareResult())};
      rc = mode.step();
      if (rc != SQLITE_ROW && rc != SQLITE_DONE) return {rc, describe(db, rc)};
    }
    if ((rc = execute(db, "PRAGMA synchronous=FULL")) != SQLITE_OK) return {rc, describe(db, rc)};
    for (const char* sql : {kDeleteBox, kInsertValue}) {
      Statement probe(db, sql);
      if (!probe.ok()) return {SQLITE_NOTADB, "not a save store: " + describe(db, probe.prepareResult())};
    }
    if (Failure f = probeWrite(); f.code != SQLITE_OK) return f;
    Statement all(db, kSelectAll);
    if (!all.ok()) return {SQLITE_NOTADB, "not a save store: " + describe(db, all.prepareResult())};
    device.clear();
    while ((rc = all.step()) == SQLITE_ROW) {
      // Anything but 0 or 1 is no value: it equals neither true nor false.
      if (sqlite3_column_type(all.get(), 2) != SQLITE_INTEGER) continue;
      const sqlite3_int64 v = sqlite3_column_int64(all.get(), 2);
      if (v != 0 && v != 1) continue;
      device[all.text(0)][all.text(1)] = v == 1;
    }
    if (rc != SQLITE_DONE) return {rc, describe(db, rc)};
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
  }

  Failure readInt(const char* sql, int& out) {
    Statement s(db, sql);
    if (!s.ok()) return {s.prepareResult(), describe(db, s.prepareResult())};
    int rc = s.step();
    if (rc != SQLITE_ROW) return {rc, describe(db, rc)};
    out = sqlite3_column_int(s.get(), 0);
    return {};
  }

  // Builds a new store beside the target and renames it into place, so a store file is
  // either absent or complete, never half made.
  static Failure createFresh(const fs::path& path) {
    const fs::path temp = withSuffix(path, ".creating");
    removeWithCompanions(temp);
    sqlite3* fresh = nullptr;
    int rc = sqlite3_open_v2(temp.string().c_str(), &fresh,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Failure f;
    if (rc == SQLITE_OK) rc = execute(fresh, "PRAGMA synchronous=FULL");
    if (rc == SQLITE_OK) rc = execute(fresh, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = execute(fresh, kCreateTable);
    const std::string stamp = "PRAGMA application_id=" + std::to_string(kApplicationId);
    const std::string version = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
    if (rc == SQLITE_OK) rc = execute(fresh, stamp.c_str());
    if (rc == SQLITE_OK) rc = execute(fresh, version.c_str());
    if (rc == SQLITE_OK) rc = execute(fresh, "COMMIT");
    if (rc != SQLITE_OK) f = {rc, describe(fresh, rc)};
    sqlite3_close_v2(fresh);
    if (f.code == SQLITE_OK) {
      std::error_code ec;
      fs::rename(temp, path, ec);
      if (ec) f = {SQLITE_CANTOPEN, ec.message()};
    }
    if (f.code != SQLITE_OK) removeWithCompanions(temp);
    return f;
  }

  static void removeWithCompanions(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
    for (const char* s : kCompanionSuffixes) fs::remove(withSuffix(p, s), ec);
  }

  static bool hasCompanions(const fs::path& p) {
    std::error_code ec;
    for (const char* s : kCompanionSuffixes)
      if (fs::exists(fs::symlink_status(withSuffix(p, s), ec))) return true;
    return false;
  }

  // Renames the file and its journal files to one timestamped name, so the damaged copy is
  // kept whole (and openable with its journal) while a fresh store takes its place.
  static bool moveAside(const fs::path& path, fs::path& movedTo, std::string& why) {
    const std::string base = path.string() + ".damaged-" + timestamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)) || hasCompanions(target); ++n)
      target = base + "-" + std::to_string(n);
    if (fs::exists(fs::symlink_status(path, ec))) {
      fs::rename(path, target, ec);
      if (ec) {
        why = ec.message();
        return false;
      }
    }
    for (const char* s : kCompanionSuffixes) {
      const fs::path from = withSuffix(path, s);
      if (!fs::exists(fs::symlink_status(from, ec))) continue;
      fs::rename(from, withSuffix(fs::path(target), s), ec);
      if (ec) {
        // A journal left beside a new store would be replayed into it.
        fs::remove(from, ec);
        if (ec) {
          why = ec.message();
          return false;
        }
      }
    }
    movedTo = target;
    return true;
  }
};

}  // namespace store_detail

using store_detail::StoreCore;

// --- SaveBox -----------------------------------------------------------------

void SaveBox::seedValue(const std::string& key, bool value) { values_.try_emplace(key, value); }

void SaveBox::storeValue(const std::string& key, bool value) { values_[key] = value; }

void SaveBox::persistBox() {
  if (auto core = core_.lock()) core->persist(name_, values_);
}

bool SaveBox::valueEquals(const std::string& key, bool value) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second == value;
}

void SaveBox::commitValue(const std::string& key, bool value) {
  storeValue(key, value);
  persistBox();
}

std::optional<bool> SaveBox::value(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

// --- SaveStore ---------------------------------------------------------------

SaveStore::SaveStore() : core_(std::make_shared<StoreCore>()) {}

SaveStore::~SaveStore() { close(); }

bool SaveStore::persistent() const { return core_->db != nullptr; }

fs::path SaveStore::file() const { return core_->db ? core_->file : fs::path(); }

void SaveStore::close() {
  core_->flush();
  core_->closeDb();
  core_->device.clear();
  core_->unsaved.clear();
  core_->file.clear();
}

bool SaveStore::open(const fs::path& folder) {
  close();
  StoreCore& c = *core_;
  const auto memoryOnly = [](const std::string& line) {
    logLine("save store: " + line + "; progress is kept in memory only");
    return false;
  };
  if (folder.empty()) return memoryOnly("no folder to keep it in");
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec))
    return memoryOnly("cannot use folder " + folder.string() + " (" + (ec ? ec.message() : "not a folder") + ")");
  std::string why;
  if (!folderWritable(folder, why)) return memoryOnly("folder " + folder.string() + " is not writable (" + why + ")");

  const fs::path path = folder / kFileName;
  std::string notice;  // at most one console line per open
  std::optional<store_detail::Salvage> salvage;
  const fs::file_status st = fs::status(path, ec);
  if (fs::exists(st)) {
    Failure f;
    if (!fs::is_regular_file(st))
      f = {SQLITE_CANTOPEN, "not a regular file"};
    else
      f = c.openExisting(path);
    if (f.code == SQLITE_OK) {
      c.file = path;
      c.startWriter();
      return true;
    }
    const int primary = f.code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
      return memoryOnly(path.string() + " is in use by another program");
    if (primary == SQLITE_NOMEM) return memoryOnly("out of memory opening " + path.string());
    fs::path movedTo;
    if (!StoreCore::moveAside(path, movedTo, why))
      return memoryOnly(path.string() + " could not be read (" + oneLine(f.reason) + ") nor moved aside (" + why + ")");
    notice = path.string() + " could not be read (" + oneLine(f.reason) + "); moved it aside as " +
             movedTo.filename().string();
    salvage = store_detail::salvageRows(movedTo, kApplicationId, kSchemaVersion);
  } else if (StoreCore::hasCompanions(path)) {
    fs::path movedTo;
    if (!StoreCore::moveAside(path, movedTo, why))
      return memoryOnly("journal files without a store beside " + path.string() + " could not be moved aside (" +
                        why + ")");
    notice = "journal files without a store beside " + path.string() + " moved aside to " +
             movedTo.filename().string();
  }

  Failure f = StoreCore::createFresh(path);
  if (f.code == SQLITE_OK) f = c.openExisting(path);
  if (f.code != SQLITE_OK)
    return memoryOnly((notice.empty() ? "" : notice + "; ") + "could not create " + path.string() + " (" + f.reason + ")");
  c.file = path;
  if (salvage) notice += "; " + c.carryOver(*salvage);
  else if (!notice.empty()) notice += "; starting with fresh values";
  if (!notice.empty()) logLine("save store: " + notice);
  c.startWriter();
  return true;
}

SaveBox SaveStore::openSaveBox(const std::string& name) {
  SaveBox box;
  box.core_ = core_;
  box.name_ = name;
  if (auto it = core_->device.find(name); it != core_->device.end()) box.values_ = it->second;
  return box;
}

void SaveStore::flush() { core_->flush(); }

void SaveStore::flushInBackground() { core_->handOver(); }

void SaveStore::waitForWrites() { core_->waitForWrites(); }

std::size_t SaveStore::pendingBoxes() const { return core_->pending.size(); }

std::uint64_t SaveStore::writesDone() const {
  std::lock_guard lock(core_->mutex);
  return core_->writesDone;
}

std::vector<std::string> SaveStore::unsavedBoxes() const {
  std::lock_guard lock(core_->mutex);
  return {core_->unsaved.begin(), core_->unsaved.end()};
}

std::vector<StoredValue> SaveStore::storedValues() const {
  std::vector<StoredValue> out;
  for (const auto& [box, values] : core_->device)
    for (const auto& [key, value] : values) out.push_back({box, key, value});
  return out;
}

void SaveStore::commitKeys(const std::map<std::string, bool>& values) {
  for (const auto& [key, value] : values) openSaveBox(key).commitValue(key, value);
}

fs::path SaveStore::userDataFolder(const std::string& organisation, const std::string& application) {
  char* p = SDL_GetPrefPath(organisation.c_str(), application.c_str());
  if (!p) return {};
  fs::path folder(p);
  SDL_free(p);
  return folder;
}

}  // namespace engine
