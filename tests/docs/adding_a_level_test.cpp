// docs/adding-a-level.md sends a newcomer to level 7 as the reference: its sources must write
// the level the way the guide says, with the helpers it recommends and nothing of their own
// in their place.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(GAME_ASSETS_DIR).parent_path();

std::string readFile(const fs::path& relative) {
  std::ifstream in(kRoot / relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Whether the source declares a function returning a RosterStep ("RosterStep name(").
bool declaresARosterHelper(const std::string& source) {
  const std::string type = "RosterStep";
  for (auto at = source.find(type); at != std::string::npos; at = source.find(type, at + 1)) {
    std::size_t i = at + type.size();
    const std::size_t spaces = i;
    while (i < source.size() && std::isspace(static_cast<unsigned char>(source[i]))) ++i;
    if (i == spaces) continue;
    const std::size_t name = i;
    while (i < source.size() && (std::isalnum(static_cast<unsigned char>(source[i])) || source[i] == '_')) ++i;
    if (i == name) continue;
    while (i < source.size() && std::isspace(static_cast<unsigned char>(source[i]))) ++i;
    if (i < source.size() && source[i] == '(') return true;
  }
  return false;
}

TEST(TheGuidesReference, Level7AndItsTwinUseTheHelpersTheGuideRecommends) {
  for (const char* file : {"levels/dt2/dt2_level.cpp", "levels/dt2/dt2chall_level.cpp"}) {
    SCOPED_TRACE(file);
    const std::string source = readFile(file);
    ASSERT_FALSE(source.empty());
    EXPECT_NE(source.find("#include \"levels/level_common.h\""), std::string::npos);
    EXPECT_NE(source.find("setSceneAndTransits(c, "), std::string::npos) << "the scene and its transits in one call";
    EXPECT_EQ(source.find("levelTransits("), std::string::npos) << "transits set by hand";
    EXPECT_FALSE(declaresARosterHelper(source))
        << "a roster helper of its own in place of levels::tagStep and levels::specialStep";
    EXPECT_TRUE(source.find("revealKey = \"") == std::string::npos && source.find("guardKey = \"") == std::string::npos)
        << "a handshake key written as a literal in place of game::revealKey and game::firstClearGuardKey";
  }
}

}  // namespace

namespace {

// Figures that a level added as the guide says would change are not written into the guides or
// the code's comments, where they would be wrong the day it ships.
TEST(TheGuidesRecipes, CarryNoCountThatANewLevelChanges) {
  const std::pair<const char*, const char*> drifting[] = {
      {"docs/adding-a-level.md", "(153 rows)"},          {"docs/adding-a-level.md", "count (222)"},
      {"docs/architecture.md", "The 153 scenes"},        {"docs/architecture.md", "all 222 boxes"},
      {"docs/architecture.md", "commits all 222"},       {"tests/transit/transit_scene_test.cpp", "Each of the 153"},
      {"map/map_scene.cpp", "The 193 keys"},             {"runtime/save_keys.h", "All 222 keys"},
  };
  for (const auto& [file, figure] : drifting)
    EXPECT_EQ(readFile(file).find(figure), std::string::npos) << file << " says \"" << figure << "\"";
}

}  // namespace
