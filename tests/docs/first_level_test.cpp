// docs/first-level.md has a newcomer turn the level tools/newlevel scaffolds into a course with
// a moving platform by copying its blocks into three of the scaffold's files. The tests keep
// those files, as the scaffold writes them for a level called "guideride" with the blocks in
// them (tests/levels/guideride_*), and play that level through the suite: so the page's text
// and the scaffold's must be exactly what those files hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const fs::path kRoot = fs::path(GAME_ASSETS_DIR).parent_path();
constexpr const char* kSection = "### A moving platform: a lift up to a higher floor";

std::string readFile(const fs::path& relative) {
  std::ifstream in(kRoot / relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

Lines linesOf(const std::string& text) {
  Lines out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
    out.push_back(text.substr(from, at - from));
  if (from < text.size()) out.push_back(text.substr(from));
  return out;
}

std::string replaced(std::string s, const std::string& what, const std::string& with) {
  for (std::size_t at = 0; (at = s.find(what, at)) != std::string::npos; at += with.size()) s.replace(at, what.size(), with);
  return s;
}

std::string trimmed(const std::string& s) {
  const auto a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The indented code blocks of the page's section, four spaces taken off, "mylevel" as the
// tests' level is called.
std::vector<Lines> pageBlocks() {
  const Lines page = linesOf(readFile("docs/first-level.md"));
  auto at = std::find(page.begin(), page.end(), kSection);
  std::vector<Lines> blocks;
  if (at == page.end()) return blocks;
  bool inBlock = false;
  for (++at; at != page.end() && at->rfind("## ", 0) != 0 && at->rfind("### ", 0) != 0; ++at) {
    const bool code = at->rfind("    ", 0) == 0;
    if (code && !inBlock) blocks.emplace_back();
    if (code || (inBlock && at->empty())) blocks.back().push_back(replaced(code ? at->substr(4) : "", "mylevel", "guideride"));
    else inBlock = false;
    if (code) inBlock = true;
  }
  for (auto& b : blocks)
    while (!b.empty() && b.back().empty()) b.pop_back();
  return blocks;
}

// What tools/newlevel writes into `file` (its name as the script spells it) for a level called
// "guideride" titled "The guide's ride".
Lines scaffolded(const std::string& file) {
  const Lines script = linesOf(readFile("tools/newlevel"));
  const std::string opening = "cat >\"$tree/" + file + "\" <<CPP";
  auto at = std::find(script.begin(), script.end(), opening);
  Lines out;
  if (at == script.end()) return out;
  for (++at; at != script.end() && *at != "CPP"; ++at)
    out.push_back(replaced(replaced(replaced(*at, "${name}", "guideride"), "$name", "guideride"), "$title",
                           "The guide's ride"));
  return out;
}

std::string joined(const Lines& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

TEST(TheFirstLevelPage, ItsMovingPlatformIsTheTestsRideLevel) {
  const std::vector<Lines> blocks = pageBlocks();
  ASSERT_EQ(blocks.size(), 3u) << "the section \"" << kSection
                               << "\" gives the course's file, the configuration's lines and the route, in this order";
  const Lines& course = blocks[0];
  const Lines& config = blocks[1];
  const Lines& route = blocks[2];

  // The course: the whole file.
  EXPECT_EQ(joined(course), readFile("tests/levels/guideride_course.cpp"))
      << "the page's tools/leveldoc/levels/mylevel.cpp is not tests/levels/guideride_course.cpp";

  // The configuration: the scaffold's, with the page's lines in it and nothing else changed.
  const Lines fixture = linesOf(readFile("tests/levels/guideride_level.cpp"));
  for (const auto& line : config)
    EXPECT_NE(std::count_if(fixture.begin(), fixture.end(), [&](const std::string& f) { return trimmed(f) == trimmed(line); }), 0)
        << "tests/levels/guideride_level.cpp has no line " << trimmed(line);
  Lines rest;
  for (const auto& f : fixture)
    if (std::none_of(config.begin(), config.end(), [&](const std::string& line) { return trimmed(f) == trimmed(line); }))
      rest.push_back(f);
  Lines stub = scaffolded("levels/$name/${name}_level.cpp");
  ASSERT_FALSE(stub.empty()) << "tools/newlevel writes no levels/$name/${name}_level.cpp";
  for (auto& l : stub) l = replaced(l, "levels/guideride/guideride_level.h", "tests/levels/guideride_level.h");
  EXPECT_EQ(joined(rest), joined(stub)) << "tests/levels/guideride_level.cpp is not the scaffold's with the page's lines";
  EXPECT_EQ(readFile("tests/levels/guideride_level.h"), joined(scaffolded("levels/$name/${name}_level.h")));

  // The route: the scaffold's, its clear run the page's.
  Lines routes;
  for (const auto& l : scaffolded("tests/levels/${name}_route.cpp")) {
    if (l.rfind("Route clearRun() ", 0) == 0) routes.insert(routes.end(), route.begin(), route.end());
    else routes.push_back(l);
  }
  EXPECT_EQ(readFile("tests/levels/guideride_route.cpp"), joined(routes))
      << "tests/levels/guideride_route.cpp is not the scaffold's with the page's clear run";
  EXPECT_EQ(readFile("tests/levels/guideride_route.h"), joined(scaffolded("tests/levels/${name}_route.h")));
}

}  // namespace
