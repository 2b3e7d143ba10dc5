// A generating tool older than one of its sources refuses to run and says how to build it.
#include "tools/common/stale_check.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A source tree and a tool built from it, every file dated from the tool's build.
class StaleTool : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "stale-XXXXXX").string();
    root = mkdtemp(pattern.data());
    for (const char* f : {"tool", "tools/kit/main.cpp", "tools/kit/levels/one.cpp", "tools/kit/notes.txt",
                          "map/spots.h", "map/other.h"})
      write(f, -1h);
    fs::last_write_time(root / "tool", built);
  }
  void TearDown() override { fs::remove_all(root); }
  void write(const fs::path& f, fs::file_time_type::duration age) {
    fs::create_directories((root / f).parent_path());
    std::ofstream(root / f) << "x";
    fs::last_write_time(root / f, built + age);
  }
  std::string problem() {
    return tools::staleProblem("kit", root / "tool", root, {"tools/kit", "map/spots.h"}, "cmake --build b --target kit");
  }
  fs::path root;
  const fs::file_time_type built = fs::file_time_type::clock::now() - 10h;
};

TEST_F(StaleTool, RefusesOnlyWhileOneOfItsOwnSourcesIsNewer) {
  struct Case {
    const char* what;
    const char* file;  // written an hour after the build, or null
    const char* named;  // the source the refusal names, or null for none
  } cases[] = {
      {"nothing changed", nullptr, nullptr},
      {"a source edited", "tools/kit/levels/one.cpp", "tools/kit/levels/one.cpp"},
      {"a source added", "tools/kit/levels/two.cpp", "tools/kit/levels/two.cpp"},
      {"a single file named", "map/spots.h", "map/spots.h"},
      {"a file beside it, not named", "map/other.h", nullptr},
      {"no source: notes", "tools/kit/notes.txt", nullptr},
  };
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    if (c.file) write(c.file, 1h);
    const std::string p = problem();
    if (!c.named) {
      EXPECT_EQ(p, "") << c.what;
      continue;
    }
    EXPECT_EQ(p, std::string("kit: ") + c.named +
                     " changed after this kit was built, so it would write what the old code says; build it first:\n"
                     "  cmake --build b --target kit\n")
        << c.what;
  }
}

TEST_F(StaleTool, RunsWhereItCannotTell) {
  EXPECT_EQ(tools::staleProblem("kit", root / "tool", root, {"no/such/folder"}, "b"), "") << "a folder gone";
  write("tools/kit/main.cpp", 1h);
  fs::remove(root / "tool");
  EXPECT_EQ(problem(), "") << "no program to date";
}

}  // namespace
