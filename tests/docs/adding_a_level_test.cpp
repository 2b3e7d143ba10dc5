// docs/adding-a-level.md sends a newcomer to level 7 as the reference: its sources must write
// the level the way the guide says, with the helpers it recommends and nothing of their own
// in their place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(GAME_ASSETS_DIR).parent_path();

std::string readFile(const fs::path& relative) {
  std::ifstream in(kRoot / relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(TheGuidesReference, Level7AndItsTwinUseTheHelpersTheGuideRecommends) {
  for (const char* file : {"levels/dt2/dt2_level.cpp", "levels/dt2/dt2chall_level.cpp"}) {
    SCOPED_TRACE(file);
    const std::string source = readFile(file);
    ASSERT_FALSE(source.empty());
    EXPECT_NE(source.find("#include \"levels/level_common.h\""), std::string::npos);
    EXPECT_NE(source.find("setSceneAndTransits(c, "), std::string::npos) << "the scene and its transits in one call";
    EXPECT_EQ(source.find("levelTransits("), std::string::npos) << "transits set by hand";
    EXPECT_FALSE(std::regex_search(source, std::regex(R"(RosterStep\s+\w+\s*\()")))
        << "a roster helper of its own in place of levels::tagStep and levels::specialStep";
    EXPECT_FALSE(std::regex_search(source, std::regex(R"((revealKey|guardKey) = ")")))
        << "a handshake key written as a literal in place of game::revealKey and game::firstClearGuardKey";
  }
}

}  // namespace
