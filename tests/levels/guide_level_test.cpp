// The guide's level (tests/levels/guide_level.h) beyond what the conformance suite checks of
// it: its course is in reach, and level_record writes, from its routes, the very runs the
// suite replays.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/levels/guide_level.h"
#include "tests/levels/record_levels.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(TheGuidesLevel, ItsCourseIsInReach) {
  EXPECT_TRUE(guide_level::reachWarnings().empty()) << ::testing::PrintToString(guide_level::reachWarnings());
}

TEST(TheGuidesLevel, LevelRecordWritesTheRunsTheSuiteReplays) {
  std::string pattern = (fs::temp_directory_path() / "guide-runs-XXXXXX").string();
  const fs::path folder = mkdtemp(pattern.data());
  std::ostringstream out, err;
  {
    const guide_level::Installed installed;
    EXPECT_EQ(level_record::recordLevels({{guide_level::config(), guide_level::harnessOptions()}}, folder, out, err), 0)
        << err.str();
  }
  EXPECT_EQ(out.str(), "wrote guide-clear.json\nwrote guide-fail.json\n");
  for (const char* run : {"guide-clear.json", "guide-fail.json"}) {
    const fs::path committed = fs::path(TEST_SCENARIOS_DIR) / run;
    ASSERT_TRUE(fs::exists(folder / run)) << run;
    EXPECT_EQ(readFile(folder / run), readFile(committed)) << run << " is not what its route plays now: record it anew";
  }
  fs::remove_all(folder);
}

// A level left out of the transit table has no load scene: one line per route, naming it.
TEST(TheGuidesLevel, LevelRecordNamesALevelWithoutItsTransitRows) {
  auto rowless = std::make_shared<game::LevelConfig>(*guide_level::config());
  rowless->loadScene.clear();
  std::ostringstream out, err;
  EXPECT_EQ(level_record::recordLevels({{rowless, guide_level::harnessOptions()}}, fs::temp_directory_path(), out, err), 2);
  EXPECT_EQ(err.str(),
            "guide: the clear route was not played: it has no load scene (no transit rows name it)\n"
            "guide: the fail route was not played: it has no load scene (no transit rows name it)\n");
  EXPECT_EQ(out.str(), "");
}

}  // namespace
