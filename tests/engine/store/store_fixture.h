#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/save_store.h"

namespace store_test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
struct TempFolder {
  fs::path path;
  TempFolder() {
    std::string tmpl = (fs::temp_directory_path() / "store-test-XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~TempFolder() {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  fs::path file() const { return path / engine::SaveStore::kFileName; }
};

// Captures the console for the life of the object.
struct Console {
  std::vector<std::string> lines;
  Console() {
    engine::setLogSink([this](const std::string& l) { lines.push_back(l); });
  }
  ~Console() { engine::setLogSink({}); }
};

// Another program's hold on a store file's write lock while the object lives: a store still
// opens and reads the file, and each write it tries fails once its wait for the lock is over.
struct WriteLock {
  sqlite3* db = nullptr;
  bool held = false;
  explicit WriteLock(const fs::path& file) {
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
      held = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~WriteLock() {
    if (held) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
};

// What a store opened afresh on the folder holds, key by key (boxes are named like their key).
inline std::map<std::string, bool> onDevice(const fs::path& folder) {
  engine::SaveStore reader;
  reader.open(folder);
  std::map<std::string, bool> out;
  for (const auto& v : reader.storedValues()) out[v.key] = v.value;
  return out;
}

// The names of the files in a folder whose names start with the prefix.
inline std::vector<fs::path> filesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
  return out;
}

}  // namespace store_test
