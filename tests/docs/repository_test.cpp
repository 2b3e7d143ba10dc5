// The repository stands on its own: no committed file names a folder that exists on one
// machine only, and every guide a committed file names by its file name is in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(GAME_ASSETS_DIR).parent_path();

// Git's list where the checkout has one; else every file outside .git and the build folders.
std::vector<fs::path> committedFiles() {
  std::vector<fs::path> files;
  if (fs::exists(kRoot / ".git")) {
    const std::string command = "git -C '" + kRoot.string() + "' ls-files -z 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
      std::string name;
      for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c != '\0') {
          name += static_cast<char>(c);
          continue;
        }
        if (fs::is_regular_file(kRoot / name)) files.push_back(name);
        name.clear();
      }
      if (pclose(pipe) == 0 && !files.empty()) return files;
      files.clear();
    }
  }
  for (auto it = fs::recursive_directory_iterator(kRoot); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name == ".git" || (it.depth() == 0 && name.rfind("build", 0) == 0))) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) files.push_back(fs::relative(it->path(), kRoot));
  }
  return files;
}

// The file's text; empty for a binary one (a NUL among its first bytes).
std::string textOf(const fs::path& relative) {
  std::ifstream in(kRoot / relative, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), {}};
  if (text.substr(0, 8000).find('\0') != std::string::npos) return {};
  return text;
}

std::size_t lineAt(const std::string& text, std::size_t offset) {
  return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

const std::vector<fs::path>& files() {
  static const std::vector<fs::path> all = committedFiles();
  return all;
}

TEST(Repository, NoFileNamesAFolderOfOneMachine) {
  ASSERT_GT(files().size(), 100u) << "the repository's files were not found under " << kRoot;
  // Put together here, so that this file does not name them itself.
  std::vector<std::string> folders;
  for (const char* top : {"work", "home", "root"}) folders.push_back("/" + std::string(top) + "/");
  folders.push_back(std::string("..") + "/shared");
  auto partOfAPath = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-' || c == '~' || c == '/';
  };
  std::vector<std::string> found;
  for (const auto& file : files()) {
    const std::string text = textOf(file);
    for (const auto& folder : folders)
      for (auto at = text.find(folder); at != std::string::npos; at = text.find(folder, at + 1)) {
        // "a/work/b" is a folder of the repository; only a path that starts there is one machine's.
        if (at > 0 && folder[0] == '/' && partOfAPath(text[at - 1])) continue;
        found.push_back(file.string() + ":" + std::to_string(lineAt(text, at)) + ": " + folder);
      }
  }
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

// Every name ending in ".md" in the text, with where it starts.
std::vector<std::pair<std::size_t, std::string>> guidesNamedIn(const std::string& text) {
  auto inName = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '/' || c == '-';
  };
  std::vector<std::pair<std::size_t, std::string>> names;
  for (auto at = text.find(".md"); at != std::string::npos; at = text.find(".md", at + 1)) {
    const std::size_t end = at + 3;
    if (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) continue;
    std::size_t begin = at;
    while (begin > 0 && inName(text[begin - 1])) --begin;
    // A name starts with a letter, a digit or an underscore; what leads up to one is not its.
    while (begin < at && !std::isalnum(static_cast<unsigned char>(text[begin])) && text[begin] != '_') ++begin;
    if (begin < at) names.emplace_back(begin, text.substr(begin, end - begin));
  }
  return names;
}

TEST(Repository, EveryGuideAFileNamesIsInIt) {
  std::vector<std::string> missing;
  std::size_t named = 0;
  for (const auto& file : files()) {
    const std::string text = textOf(file);
    for (const auto& [at, name] : guidesNamedIn(text)) {
      ++named;
      // Named from the file's own folder or from the top of the repository.
      if (fs::exists(kRoot / file.parent_path() / name) || fs::exists(kRoot / name)) continue;
      missing.push_back(file.string() + ":" + std::to_string(lineAt(text, at)) + ": " + name);
    }
  }
  EXPECT_GT(named, 0u);
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

}  // namespace
