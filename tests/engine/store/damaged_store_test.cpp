/*
 * Damages a save store on disk in many ways, opens it through SaveStore, and checks what is kept,
 * what is moved aside and what is logged. Each test works in a temporary folder of its own: a
 * helper writes a good store, the file is then changed as raw bytes or through SQLite directly,
 * and only then is the store under test opened. The good store of the parameterized test holds
 * true everywhere, so counting its rows is enough; the salvage tests use mixed values and check
 * them key by key. Writers and SQLite handles are scoped to end before the next step touches the
 * file. The last tests turn to the folder: stray journal files, a path that is taken, a write lock
 * and missing write permission.
 */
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

// Replaces the whole file, zero bytes included; the stream closes on return, so the next reader
// sees all of it.
void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A store holding enough boxes to span several pages.
void writeGoodStore(const fs::path& folder) {
  // Callers cut or patch the file as soon as this returns, so they rely on the rows being in it
  // once the store goes out of scope. An ASSERT that fails in here leaves only this helper; the
  // test goes on.
  engine::SaveStore s;
  ASSERT_TRUE(s.open(folder));
  for (int i = 0; i < 300; ++i) s.openSaveBox("box" + std::to_string(i)).commitValue("box" + std::to_string(i), true);
}

// The size counts from the start of the file, with pages of 4096 bytes: 60 ends inside SQLite's
// 100-byte header, 4096 leaves page 1 alone, and 5096 adds 1000 bytes of page 2.
void truncateStoreTo(const fs::path& folder, std::uintmax_t size) {
  writeGoodStore(folder);
  fs::resize_file(folder / engine::SaveStore::kFileName, size);
}

// A sound SQLite file with a table of the name the store uses but other columns, so nothing but
// the table's shape is wrong.
void writeForeignDatabase(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE save_values (box TEXT, other TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

struct Damage {
  // Also the suffix of the test's name, so it must be unique and made of letters and digits only.
  const char* what;
  // Starts from an empty folder and must leave something under the store's file name.
  std::function<void(const fs::path& folder)> make;
  std::size_t kept;  // keys of the good store still readable after the damage
  friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }
};

class DamagedStore : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsMovedAsideWithOneLineAndAFreshStoreKeepsWhatCouldBeRead) {
  TempFolder folder;
  GetParam().make(folder.path);
  // Noted before the open, which moves the entry away; a directory has no bytes to compare.
  const bool wasFile = fs::is_regular_file(folder.file());
  const std::string before = wasFile ? readFile(folder.file()) : "";

  // Made after the damage, so that lines logged while the good store was written are not counted.
  Console console;
  engine::SaveStore store;
  EXPECT_TRUE(store.open(folder.path));
  ASSERT_EQ(console.lines.size(), 1u);
  EXPECT_NE(console.lines[0].find(folder.file().string()), std::string::npos) << console.lines[0];
  EXPECT_NE(console.lines[0].find("moved it aside as " + std::string(engine::SaveStore::kFileName) + ".damaged-"),
            std::string::npos)
      << console.lines[0];

  EXPECT_TRUE(store.persistent());
  const auto kept = store.storedValues();
  EXPECT_EQ(kept.size(), GetParam().kept);
  for (const auto& v : kept) EXPECT_TRUE(v.value) << v.key;  // the good store holds true everywhere

  auto aside = filesStartingWith(folder.path, std::string(engine::SaveStore::kFileName) + ".damaged-");
  ASSERT_EQ(aside.size(), 1u);
  // The file set aside must match byte for byte: reading rows out of it may not change it.
  if (wasFile) EXPECT_EQ(readFile(aside[0]), before);
  else EXPECT_TRUE(fs::is_directory(aside[0]));

  // The fresh store works and keeps what is committed to it.
  store.openSaveBox("k").commitValue("k", true);
  store.close();
  // Cleared so that the last check speaks only of reading the fresh file back.
  console.lines.clear();
  const auto device = onDevice(folder.path);
  // No good store has a key "k", so it adds exactly one: 300 kept gives 301, none kept gives 1.
  EXPECT_EQ(device.size(), GetParam().kept + 1);
  EXPECT_EQ(device.at("k"), true);
  EXPECT_TRUE(console.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedStore,
    ::testing::Values(
        Damage{"garbage", [](const fs::path& f) { writeFile(f / engine::SaveStore::kFileName, std::string(8192, '\x5a')); }, 0},
        Damage{"text", [](const fs::path& f) { writeFile(f / engine::SaveStore::kFileName, "key=true\nother=false\n"); }, 0},
        Damage{"empty", [](const fs::path& f) { writeFile(f / engine::SaveStore::kFileName, ""); }, 0},
        Damage{"truncatedHeader", [](const fs::path& f) { truncateStoreTo(f, 60); }, 0},
        Damage{"truncatedToOnePage", [](const fs::path& f) { truncateStoreTo(f, 4096); }, 0},
        Damage{"truncatedMidPage", [](const fs::path& f) { truncateStoreTo(f, 4096 + 1000); }, 0},
        Damage{"garbageOverPages",
               [](const fs::path& f) {
                 writeGoodStore(f);
                 // Opening for both in and out keeps the content. Page 1, with the header and the
                 // schema, stays whole, so the file still passes for a database until the table is
                 // read.
                 std::fstream io(f / engine::SaveStore::kFileName, std::ios::binary | std::ios::in | std::ios::out);
                 io.seekp(4096);  // the table's root: nothing below it can be found
                 io << std::string(4096, '\xff');
               },
               0},
        Damage{"rowsOutOfKeyOrder",
               [](const fs::path& f) {
                 writeGoodStore(f);
                 std::string bytes = readFile(f / engine::SaveStore::kFileName);
                 // The first match may also lie inside a longer name such as "box100"; the test
                 // counts rows and checks values, not names. The replacement has the same length,
                 // so nothing on the page shifts.
                 const auto at = bytes.find("box10");
                 ASSERT_NE(at, std::string::npos);
                 bytes.replace(at, 5, "bzz10");  // still a well-formed page, but sorted wrongly
                 writeFile(f / engine::SaveStore::kFileName, bytes);
               },
               300},
        Damage{"formatTooNewToWrite",
               [](const fs::path& f) {
                 writeGoodStore(f);
                 std::string bytes = readFile(f / engine::SaveStore::kFileName);
                 // The read version in the next byte is left alone, so every row can still be read
                 // and all 300 are kept.
                 bytes[18] = 3;  // the header's write version: SQLite then opens it read-only
                 writeFile(f / engine::SaveStore::kFileName, bytes);
               },
               300},
        Damage{"directory", [](const fs::path& f) { fs::create_directory(f / engine::SaveStore::kFileName); }, 0},
        Damage{"foreignDatabase", [](const fs::path& f) { writeForeignDatabase(f / engine::SaveStore::kFileName); }, 0}),
    [](const auto& info) { return std::string(info.param.what); });

// --- what a damaged store keeps --------------------------------------------------------

constexpr int kManyRows = 2000;  // a dozen pages of rows under one root

std::string boxName(int i) { return "box" + std::to_string(i); }

// Every third value is true (box0, box3, box6) and the rest false, so a value salvaged wrongly
// shows, not just a missing key.
std::map<std::string, bool> manyRows() {
  std::map<std::string, bool> rows;
  for (int i = 0; i < kManyRows; ++i) rows[boxName(i)] = i % 3 == 0;
  return rows;
}

// The tests change rows by box and look them up by key, which works because each key is stored in
// a box of its own name.
void writeManyRows(const fs::path& folder) {
  engine::SaveStore s;
  ASSERT_TRUE(s.open(folder));
  s.commitKeys(manyRows());
}

// Reaches the file without SaveStore, to damage it or to learn what should survive. It holds the
// file open until it is destroyed, hence the inner blocks around it in the tests.
struct Sql {
  sqlite3* db = nullptr;
  // EXPECT and not ASSERT, since a fatal assertion returns and cannot be used in a constructor.
  explicit Sql(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK); }
  ~Sql() { sqlite3_close(db); }
  void run(const std::string& sql) { ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
  // Rows of a query as text, until its end or the first error.
  std::vector<std::vector<std::string>> rows(const std::string& sql) {
    std::vector<std::vector<std::string>> out;
    sqlite3_stmt* st = nullptr;
    // A query that cannot be prepared gives no rows, the same as an empty result, so callers check
    // that they got enough.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return out;
    while (sqlite3_step(st) == SQLITE_ROW) {
      auto& row = out.emplace_back();
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const auto* t = sqlite3_column_text(st, c);
        row.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
      }
    }
    sqlite3_finalize(st);
    return out;
  }
};

// The table's pages as SQLite walks them: page number, place in the tree, rows held.
struct TablePage {
  std::uint32_t page;
  // "/" is the root and each further part a child, so "/00a/" lies under "/" and every ancestor's
  // path is a prefix of its descendants'.
  std::string path;
  int rows;
};

std::vector<TablePage> tablePages(const fs::path& file) {
  Sql sql(file);
  std::vector<TablePage> out;
  // Sorting by path puts the root first and each page after its ancestors. Should dbstat be
  // unavailable the list is empty, which the callers' size and survivor checks catch.
  for (const auto& r : sql.rows("SELECT pageno, path, ncell FROM dbstat WHERE name = 'save_values' ORDER BY path"))
    out.push_back({static_cast<std::uint32_t>(std::stoul(r[0])), r[1], std::stoi(r[2])});
  return out;
}

// What SQLite itself still reads of a damaged table: from each end up to the damage.
std::map<std::string, bool> readableFromBothEnds(const fs::path& file) {
  Sql sql(file);
  std::map<std::string, bool> out;
  // Each scan stops at the first page it cannot read, so the ascending one yields the rows before
  // the damage and the descending one those after it. With a single bad leaf only that leaf's rows
  // are missing; with two, the rows between them would be missing as well.
  for (const char* order : {"ASC", "DESC"})
    for (const auto& r : sql.rows(std::string("SELECT key, value FROM save_values ORDER BY box ") + order + ", key " + order))
      out[r[0]] = r[1] == "1";
  return out;
}

struct Salvaged {
  std::vector<std::string> console;
  std::map<std::string, bool> kept;
};

Salvaged openDamaged(const fs::path& folder) {
  Console console;
  engine::SaveStore store;
  EXPECT_TRUE(store.open(folder));
  // The lines are copied right after the open, so anything logged by the later close or re-read is
  // not part of the result.
  Salvaged out{console.lines, {}};
  for (const auto& v : store.storedValues()) out.kept[v.key] = v.value;
  store.close();
  EXPECT_EQ(onDevice(folder), out.kept) << "what was kept is in the fresh file too";
  return out;
}

// The last argument need only occur in the line, so a caller can leave out a tail it cannot
// predict, such as the number of unreadable pages.
void expectOneLine(const Salvaged& s, const fs::path& folder, const std::string& keptAndLost) {
  ASSERT_EQ(s.console.size(), 1u) << ::testing::PrintToString(s.console);
  const std::string& line = s.console[0];
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  EXPECT_NE(line.find((folder / engine::SaveStore::kFileName).string()), std::string::npos) << line;
  EXPECT_NE(line.find("moved it aside as saves.db.damaged-"), std::string::npos) << line;
  EXPECT_NE(line.find(keptAndLost), std::string::npos) << line;
}

TEST(SalvagedStore, ARowWithABadValueLosesThatKeyAlone) {
  TempFolder folder;
  writeManyRows(folder.path);
  {
    Sql sql(folder.file());
    // Without this a CHECK on the column could refuse the 7 and the row would stay good.
    sql.run("PRAGMA ignore_check_constraints = ON");
    sql.run("UPDATE save_values SET value = 7 WHERE box = 'box123'");
  }
  const Salvaged s = openDamaged(folder.path);
  expectOneLine(s, folder.path, std::to_string(kManyRows - 1) + " keys kept, 1 lost");
  auto expected = manyRows();
  expected.erase("box123");
  EXPECT_EQ(s.kept, expected);
}

TEST(SalvagedStore, ADamagedPageAmongManyLosesOnlyTheRowsItHeld) {
  TempFolder folder;
  writeManyRows(folder.path);
  const auto pages = tablePages(folder.file());
  ASSERT_GT(pages.size(), 4u);
  // Taken from the middle of the path order, so that rows remain on both sides; the next check
  // rules out the root, whose loss would take the whole table.
  const TablePage hit = pages[pages.size() / 2];  // a leaf between others
  ASSERT_NE(hit.path, "/");
  {
    std::fstream io(folder.file(), std::ios::binary | std::ios::in | std::ios::out);
    // Page numbers start at 1: page 3 begins at 2 * 4096 = 8192.
    io.seekp(std::streamoff(hit.page - 1) * 4096);
    io << std::string(4096, '\xa5');
  }
  // Must be read before the open below, which moves the damaged file away.
  const auto readable = readableFromBothEnds(folder.file());
  // Confirms the page hit was a leaf: under an inner page the rows of its children would be out of
  // reach too, and the count would be lower.
  ASSERT_EQ(readable.size(), static_cast<std::size_t>(kManyRows - hit.rows));

  const Salvaged s = openDamaged(folder.path);
  // "Lost" counts rows that were found but had to be dropped. Nothing on an overwritten page can
  // be counted, so it is named as a page instead.
  expectOneLine(s, folder.path, std::to_string(kManyRows - hit.rows) + " keys kept, 0 lost (and any on 1 unreadable page)");
  EXPECT_EQ(s.kept, readable);
}

TEST(SalvagedStore, AFileCutShortKeepsTheRowsOfItsWholePages) {
  TempFolder folder;
  writeManyRows(folder.path);
  const auto pages = tablePages(folder.file());
  // Half the file's pages, rounded down: of 31 pages the first 15 stay whole.
  const std::uint32_t whole = static_cast<std::uint32_t>(fs::file_size(folder.file()) / 4096 / 2);
  // A page's rows survive when it and every page above it lie inside the cut.
  std::map<std::string, std::uint32_t> pageAt;
  for (const auto& p : pages) pageAt[p.path] = p.page;
  int survivors = 0;
  // For "/00a/" the prefixes ending in a slash are "/" and "/00a/", so the page itself is tested
  // along with its ancestors. A page numbered exactly `whole` is the last one inside the cut.
  for (const auto& p : pages) {
    bool inside = true;
    for (std::size_t cut = 1; cut <= p.path.size(); ++cut)
      if (p.path[cut - 1] == '/' && pageAt.count(p.path.substr(0, cut)) && pageAt[p.path.substr(0, cut)] > whole)
        inside = false;
    if (inside) survivors += p.rows;
  }
  // The cut must both spare and destroy rows, or the counts below would prove nothing.
  ASSERT_GT(survivors, 0);
  ASSERT_LT(survivors, kManyRows);
  fs::resize_file(folder.file(), std::uintmax_t(whole) * 4096 + 1000);  // and part of the next page

  const Salvaged s = openDamaged(folder.path);
  expectOneLine(s, folder.path, std::to_string(survivors) + " keys kept, 0 lost");
  const auto good = manyRows();
  EXPECT_EQ(s.kept.size(), static_cast<std::size_t>(survivors));
  for (const auto& [key, value] : s.kept) EXPECT_EQ(good.at(key), value) << key;
}

// A writer killed after its commits leaves them in the log beside the file; what is kept is
// what was last committed, not what the file alone held.
TEST(SalvagedStore, CommitsStillInTheWriteAheadLogAreWhatIsKept) {
  TempFolder folder;
  writeManyRows(folder.path);
  {
    Sql sql(folder.file());
    // The last connection to close normally copies the log into the file and deletes it; switching
    // that off leaves the log behind, as a killed writer would.
    ASSERT_EQ(sqlite3_db_config(sql.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    sql.run("PRAGMA journal_mode = WAL");
    // Turns 0 into 1 and back: box1 and box2 become true, box3 false. Salvage from the file alone
    // would bring back the old values.
    sql.run("UPDATE save_values SET value = 1 - value WHERE box IN ('box1', 'box2', 'box3')");
    sql.run("PRAGMA ignore_check_constraints = ON");
    // The bad value is what makes the store count as damaged, and it too exists only in the log.
    sql.run("UPDATE save_values SET value = 2 WHERE box = 'box4'");
  }
  ASSERT_GT(fs::file_size(folder.file().string() + "-wal"), 0u);
  const Salvaged s = openDamaged(folder.path);
  expectOneLine(s, folder.path, std::to_string(kManyRows - 1) + " keys kept, 1 lost");
  auto expected = manyRows();
  for (const char* k : {"box1", "box2", "box3"}) expected[k] = !expected[k];
  expected.erase("box4");
  EXPECT_EQ(s.kept, expected);
  EXPECT_TRUE(filesStartingWith(folder.path, "saves.db.damaged-").size() >= 2u) << "the log is kept with the file";
}

TEST(SalvagedStore, AFreshStoreAndOneWrittenByTheGameOpenWithoutAWord) {
  TempFolder folder;
  {
    Console console;
    engine::SaveStore store;
    ASSERT_TRUE(store.open(folder.path));
    store.commitKeys({{"lv7s1", true}, {"owm1", false}});
    store.close();
    EXPECT_TRUE(console.lines.empty()) << console.lines.front();
  }
  Console console;
  EXPECT_EQ(onDevice(folder.path), (std::map<std::string, bool>{{"lv7s1", true}, {"owm1", false}}));
  EXPECT_TRUE(console.lines.empty()) << console.lines.front();
}

TEST(DamagedStoreFolder, JournalFilesWithoutAStoreAreMovedAsideBeforeAFreshStoreIsMade) {
  TempFolder folder;
  // SQLite ties a "-wal" file to a database by name alone, so one left here would be taken for the
  // fresh store's own log.
  writeFile(fs::path(folder.file().string() + "-wal"), std::string(5000, '\x01'));
  Console console;
  engine::SaveStore store;
  EXPECT_TRUE(store.open(folder.path));
  EXPECT_EQ(console.lines.size(), 1u);
  EXPECT_TRUE(store.storedValues().empty());
  EXPECT_EQ(filesStartingWith(folder.path, std::string(engine::SaveStore::kFileName) + ".damaged-").size(), 1u);
  // Commits false, so that a stored false is told apart from a key that is absent.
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
  // With no file behind the store a flush has nothing to write, and the value must still be there
  // afterwards.
  store.flush();
  EXPECT_TRUE(store.openSaveBox("k").valueEquals("k", true));
  EXPECT_EQ(readFile(parent.path / "taken"), "a file where the folder should be");
}

// Another program holds the write lock: the store opens and reads, and each box it cannot
// write stays in memory, named as such until a later write of it reaches the file.
TEST(DamagedStoreFolder, BoxesALockKeepsOffTheFileAreNamedUntilTheyReachIt) {
  TempFolder folder;
  // A temporary store makes the file and is gone at once, so the lock has a file to hold and the
  // store below opens an existing one.
  ASSERT_TRUE(engine::SaveStore().open(folder.path));
  Console console;
  engine::SaveStore store;
  {
    store_test::WriteLock lock(folder.file());
    ASSERT_TRUE(lock.held);
    ASSERT_TRUE(store.open(folder.path));
    store.commitKeys({{"lv7s1", true}, {"owm1", false}});
    // Flushed while the lock is still held, so the writes have been tried and refused before the
    // boxes are named.
    store.flush();
    EXPECT_EQ(store.unsavedBoxes(), (std::vector<std::string>{"lv7s1", "owm1"}));
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_NE(console.lines[0].find("kept in memory only"), std::string::npos) << console.lines[0];
  }
  // Only lv7s1 is written again. The lock is gone by now, yet owm1 stays unsaved, since a box
  // reaches the file only through a new write of its own.
  store.commitKeys({{"lv7s1", true}});
  store.flush();
  EXPECT_EQ(store.unsavedBoxes(), std::vector<std::string>{"owm1"});
  store.close();
  EXPECT_TRUE(store.unsavedBoxes().empty()) << "nothing is held once the store is closed";
  EXPECT_EQ(onDevice(folder.path), (std::map<std::string, bool>{{"lv7s1", true}}));
}

// The check runs in a child that gives up root, since root writes into any folder.
TEST(DamagedStoreFolder, AReadOnlyFolderLeavesItsFileAloneAndTheStoreInMemory) {
  TempFolder folder;
  writeGoodStore(folder.path);
  const std::string before = readFile(folder.file());
  // The file itself stays writable for its owner; it is the folder that refuses new files, both
  // SQLite's journals and a file moved aside.
  fs::permissions(folder.file(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                     fs::perms::others_read);
  fs::permissions(folder.path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, because after setuid the process no longer has the right to change it.
    // Without root the permissions already bind and nothing is switched.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    int lines = 0;
    engine::setLogSink([&](const std::string&) { ++lines; });
    engine::SaveStore store;
    const bool opened = store.open(folder.path);
    store.openSaveBox("k").commitValue("k", true);
    store.flush();
    // A failed assertion in the child would not reach the parent's results, so the exit status
    // carries the first check that failed. _exit skips the exit handlers and buffers inherited
    // from the parent.
    int code = 0;
    if (opened || store.persistent()) code = 1;
    else if (lines != 1) code = 2;
    else if (store.storedValues().size() != 1) code = 3;  // fresh values, plus the one commit
    else if (!store.openSaveBox("k").valueEquals("k", true)) code = 4;
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit status to read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1 opened, 2 console lines, 3 values, 4 memory commit, 10 no uid switch";
  // Gives the owner write access back, so that the folder's entries can be removed again.
  fs::permissions(folder.path, fs::perms::owner_all, fs::perm_options::add);
  EXPECT_EQ(readFile(folder.file()), before);
  EXPECT_EQ(filesStartingWith(folder.path, std::string(engine::SaveStore::kFileName) + ".damaged-").size(), 0u);
}

}  // namespace
