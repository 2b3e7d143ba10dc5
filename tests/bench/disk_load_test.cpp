/*
 * Runs bench::DiskLoad on real folders and checks that stopping or destroying it empties the
 * folder, and that no child process outlives it or a failed start.
 */
#include "bench/disk_load.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/engine/store/store_fixture.h"

namespace {

namespace fs = std::filesystem;

// With WNOHANG, waitpid gives 0 for a running child and a pid for an ended one nobody had waited
// for; both count as left. Only -1 with ECHILD means none.
bool anyChildLeft() { return !(waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD); }

// A writer left behind would go on loading the disk for every later test; its file would
// take gigabytes of the temporary folder.
TEST(DiskLoad, WritesRoundAfterRoundUntilStoppedAndLeavesNothing) {
  store_test::TempFolder folder;
  bench::DiskLoad load(folder.path, 2);
  std::string error;
  ASSERT_TRUE(load.start(error)) << error;
  EXPECT_TRUE(fs::exists(load.file()));
  // The file sits one folder below the given one, so the emptiness check after the stop covers
  // that subfolder too.
  EXPECT_EQ(load.file().parent_path().parent_path(), folder.path);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  load.stop();
  // A round is 2 MB here, so a total of 2 would be one round only.
  EXPECT_GT(load.writtenMb(), 2) << "the first round was not followed by another";
  EXPECT_GT(load.seconds(), 0.4);
  EXPECT_TRUE(fs::is_empty(folder.path));
  EXPECT_FALSE(anyChildLeft());
  load.stop();  // again: nothing left to do
}

TEST(DiskLoad, StartingAgainRestartsAndDestroyingStops) {
  store_test::TempFolder folder;
  std::string error;
  {
    // The inner scope destroys the load before the folder is checked.
    bench::DiskLoad load(folder.path, 2);
    ASSERT_TRUE(load.start(error)) << error;
    const fs::path first = load.file();
    ASSERT_TRUE(load.start(error)) << error;
    EXPECT_FALSE(fs::exists(first));
  }
  EXPECT_TRUE(fs::is_empty(folder.path));
  EXPECT_FALSE(anyChildLeft());
}

TEST(DiskLoad, AFolderThatCannotBeUsedIsAnErrorNotAHang) {
  bench::DiskLoad load(fs::temp_directory_path() / "no-such-folder-for-disk-load" / "deeper", 2);
  std::string error;
  EXPECT_FALSE(load.start(error));
  EXPECT_NE(error.find("no-such-folder-for-disk-load"), std::string::npos) << error;
  EXPECT_FALSE(anyChildLeft());
}

}  // namespace
