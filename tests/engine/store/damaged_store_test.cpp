#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "engine/store/save_store.h"
#include "tests/engine/store/store_fixture.h"

namespace {

namespace fs = std::filesystem;
using store_test::Console;
using store_test::filesStartingWith;
using store_test::onDevice;
using store_test::TempFolder;

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A store holding enough boxes to span several pages.
void writeGoodStore(const fs::path& folder) {
  engine::SaveStore s;
  ASSERT_TRUE(s.open(folder));
  for (int i = 0; i < 300; ++i) s.openSaveBox("box" + std::to_string(i)).commitValue("box" + std::to_string(i), true);
}

void truncateStoreTo(const fs::path& folder, std::uintmax_t size) {
  writeGoodStore(folder);
  fs::resize_file(folder / engine::SaveStore::kFileName, size);
}

void writeForeignDatabase(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE save_values (box TEXT, other TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

struct Damage {
  const char* what;
  std::function<void(const fs::path& folder)> make;
  friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }
};

class DamagedStore : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsMovedAsideWithOneLineAndAFreshStoreTakesItsPlace) {
  TempFolder folder;
  GetParam().make(folder.path);
  const bool wasFile = fs::is_regular_file(folder.file());
  const std::string before = wasFile ? readFile(folder.file()) : "";

  Console console;
  engine::SaveStore store;
  EXPECT_TRUE(store.open(folder.path));
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_NE(console.lines[0].find(folder.file().string()), std::string::npos) << console.lines[0];
  EXPECT_NE(console.lines[0].find("moved it aside"), std::string::npos) << console.lines[0];

  EXPECT_TRUE(store.persistent());
  EXPECT_TRUE(store.storedValues().empty());
  EXPECT_FALSE(store.openSaveBox("box1").valueEquals("box1", true));
  EXPECT_FALSE(store.openSaveBox("box1").valueEquals("box1", false));

  auto aside = filesStartingWith(folder.path, std::string(engine::SaveStore::kFileName) + ".damaged-");
  ASSERT_EQ(aside.size(), 1u);
  if (wasFile) EXPECT_EQ(readFile(aside[0]), before);
  else EXPECT_TRUE(fs::is_directory(aside[0]));

  // The fresh store works and keeps what is committed to it.
  store.openSaveBox("k").commitValue("k", true);
  store.close();
  console.lines.clear();
  EXPECT_EQ(onDevice(folder.path), (std::map<std::string, bool>{{"k", true}}));
  EXPECT_TRUE(console.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedStore,
    ::testing::Values(
        Damage{"garbage", [](const fs::path& f) { writeFile(f / engine::SaveStore::kFileName, std::string(8192, '\x5a')); }},
        Damage{"text", [](const fs::path& f) { writeFile(f / engine::SaveStore::kFileName, "key=true\nother=false\n"); }},
        Damage{"empty", [](const fs::path& f) { writeFile(f / engine::SaveStore::kFileName, ""); }},
        Damage{"truncatedHeader", [](const fs::path& f) { truncateStoreTo(f, 60); }},
        Damage{"truncatedToOnePage", [](const fs::path& f) { truncateStoreTo(f, 4096); }},
        Damage{"truncatedMidPage", [](const fs::path& f) { truncateStoreTo(f, 4096 + 1000); }},
        Damage{"garbageOverPages",
               [](const fs::path& f) {
                 writeGoodStore(f);
                 std::fstream io(f / engine::SaveStore::kFileName, std::ios::binary | std::ios::in | std::ios::out);
                 io.seekp(4096);
                 io << std::string(4096, '\xff');
               }},
        Damage{"rowsOutOfKeyOrder",
               [](const fs::path& f) {
                 writeGoodStore(f);
                 std::string bytes = readFile(f / engine::SaveStore::kFileName);
                 const auto at = bytes.find("box10");
                 ASSERT_NE(at, std::string::npos);
                 bytes.replace(at, 5, "bzz10");  // still a well-formed page, but sorted wrongly
                 writeFile(f / engine::SaveStore::kFileName, bytes);
               }},
        Damage{"directory", [](const fs::path& f) { fs::create_directory(f / engine::SaveStore::kFileName); }},
        Damage{"foreignDatabase", [](const fs::path& f) { writeForeignDatabase(f / engine::SaveStore::kFileName); }}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(DamagedStoreFolder, JournalFilesWithoutAStoreAreMovedAsideBeforeAFreshStoreIsMade) {
  TempFolder folder;
  writeFile(fs::path(folder.file().string() + "-wal"), std::string(5000, '\x01'));
  Console console;
  engine::SaveStore store;
  EXPECT_TRUE(store.open(folder.path));
  EXPECT_EQ(console.lines.size(), 1u);
  EXPECT_TRUE(store.storedValues().empty());
  EXPECT_EQ(filesStartingWith(folder.path, std::string(engine::SaveStore::kFileName) + ".damaged-").size(), 1u);
  store.openSaveBox("k").commitValue("k", false);
  store.close();
  EXPECT_EQ(onDevice(folder.path), (std::map<std::string, bool>{{"k", false}}));
}

TEST(DamagedStoreFolder, AFolderThatCannotBeMadeLeavesTheStoreInMemory) {
  TempFolder parent;
  writeFile(parent.path / "taken", "a file where the folder should be");
  Console console;
  engine::SaveStore store;
  EXPECT_FALSE(store.open(parent.path / "taken"));
  EXPECT_EQ(console.lines.size(), 1u);
  EXPECT_FALSE(store.persistent());
  store.openSaveBox("k").commitValue("k", true);
  store.flush();
  EXPECT_TRUE(store.openSaveBox("k").valueEquals("k", true));
  EXPECT_EQ(readFile(parent.path / "taken"), "a file where the folder should be");
}

// The check runs in a child that gives up root, since root writes into any folder.
TEST(DamagedStoreFolder, AReadOnlyFolderLeavesItsFileAloneAndTheStoreInMemory) {
  TempFolder folder;
  writeGoodStore(folder.path);
  const std::string before = readFile(folder.file());
  fs::permissions(folder.file(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                     fs::perms::others_read);
  fs::permissions(folder.path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    int lines = 0;
    engine::setLogSink([&](const std::string&) { ++lines; });
    engine::SaveStore store;
    const bool opened = store.open(folder.path);
    store.openSaveBox("k").commitValue("k", true);
    store.flush();
    int code = 0;
    if (opened || store.persistent()) code = 1;
    else if (lines != 1) code = 2;
    else if (store.storedValues().size() != 1) code = 3;  // fresh values, plus the one commit
    else if (!store.openSaveBox("k").valueEquals("k", true)) code = 4;
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1 opened, 2 console lines, 3 values, 4 memory commit, 10 no uid switch";
  fs::permissions(folder.path, fs::perms::owner_all, fs::perm_options::add);
  EXPECT_EQ(readFile(folder.file()), before);
  EXPECT_EQ(filesStartingWith(folder.path, std::string(engine::SaveStore::kFileName) + ".damaged-").size(), 0u);
}

}  // namespace
