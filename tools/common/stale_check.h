#pragma once
// A tool that writes files the game ships must not run on code older than its sources: it
// would write what the old code says, and say it wrote it. The build gives each such tool the
// folders it is built from; at start it looks for a source newer than itself.
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace tools {

// The source under `root`/`dirs` (each a folder, searched through, or one file) written after
// `self` was, newest first; nothing when none was.
inline std::optional<std::filesystem::path> newerSource(const std::filesystem::path& self,
                                                        const std::filesystem::path& root,
                                                        const std::vector<std::string>& dirs) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto built = fs::last_write_time(self, ec);
  if (ec) return std::nullopt;  // nothing to compare with: let it run
  std::optional<fs::path> newest;
  fs::file_time_type newestTime = built;
  auto look = [&](const fs::path& f) {
    const auto ext = f.extension();
    if (ext != ".cpp" && ext != ".h") return;
    std::error_code e;
    const auto t = fs::last_write_time(f, e);
    if (!e && t > newestTime) newestTime = t, newest = f;
  };
  for (const auto& d : dirs) {
    const fs::path at = root / d;
    if (fs::is_regular_file(at, ec)) {
      look(at);
      continue;
    }
    for (fs::recursive_directory_iterator it(at, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec)) look(it->path());
  }
  if (newest) return newest->lexically_relative(root);
  return std::nullopt;
}

// Why the tool cannot run, naming the source and the command that builds it; empty when it can.
inline std::string staleProblem(const std::string& tool, const std::filesystem::path& self,
                                const std::filesystem::path& root, const std::vector<std::string>& dirs,
                                const std::string& buildCommand) {
  const auto newer = newerSource(self, root, dirs);
  if (!newer) return "";
  std::ostringstream out;
  out << tool << ": " << newer->generic_string() << " changed after this " << tool
      << " was built, so it would write what the old code says; build it first:\n  " << buildCommand << "\n";
  return out.str();
}

#ifdef TOOL_SOURCE_DIRS
// For the tool's main(): its own build's folders and command (stale_tool() in CMake).
inline std::string staleProblem(const std::string& tool) {
  std::vector<std::string> dirs;
  std::istringstream list(TOOL_SOURCE_DIRS);
  for (std::string d; std::getline(list, d, ':');)
    if (!d.empty()) dirs.push_back(d);
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  return staleProblem(tool, self, TOOL_SOURCE_ROOT, dirs, TOOL_BUILD_COMMAND);
}
#endif

}  // namespace tools
