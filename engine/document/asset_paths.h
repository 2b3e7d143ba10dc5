#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine {

// Where a level document may read from: one folder (the assets folder), and nothing
// outside it. Every file name a map or tileset gives is resolved against the file that
// names it and refused when it is absolute or climbs out of the folder.
class AssetRoot {
 public:
  AssetRoot() = default;
  explicit AssetRoot(const std::filesystem::path& root);

  const std::filesystem::path& path() const { return root_; }

  struct Resolved {
    std::filesystem::path absolute;  // for reading
    std::string relative;            // from the root, with '/' (what the display layer gets)
    // What lies there when the check learned it without following a link; none otherwise.
    std::filesystem::file_type type = std::filesystem::file_type::none;
  };
  // The folders met during one load with their links followed, so that a tileset's many
  // images follow the links of their shared folder once and not once each. Keep one no
  // longer than the load that fills it: the folders may change between loads.
  class Folders {
   public:
    // Empty when the folder cannot be followed.
    const std::filesystem::path& canonical(const std::filesystem::path& folder);
    // What lies at folder/name without following a link (not_found: nothing), from one
    // listing of the folder rather than a look at each file; nothing when it cannot be listed.
    std::optional<std::filesystem::file_type> typeIn(const std::filesystem::path& folder, const std::string& name);

   private:
    std::map<std::filesystem::path, std::filesystem::path> canonical_;
    std::map<std::filesystem::path, std::optional<std::map<std::string, std::filesystem::file_type>>> listings_;
  };
  // ref is relative to the folder baseDir (itself inside the root). On refusal returns
  // nothing and says why.
  std::optional<Resolved> resolve(const std::filesystem::path& baseDir, const std::string& ref, std::string& why,
                                  Folders* folders = nullptr) const;
  // Whether an absolute path lies inside the root (also after following links).
  bool contains(const std::filesystem::path& p, Folders* folders = nullptr) const;
  // Root-relative name for messages; the file name when it lies elsewhere.
  std::string displayName(const std::filesystem::path& p) const;

 private:
  std::filesystem::path root_;       // absolute, lexically normal
  std::filesystem::path canonical_;  // with links followed (empty if the root is missing)

  bool contains(const std::filesystem::path& p, Folders* folders, std::filesystem::file_type& type) const;
};

// The largest map file a document load reads.
inline constexpr std::size_t kMaxDocumentBytes = 64u << 20;

// Reads a whole regular file of at most maxBytes. On failure returns nothing and says why.
std::optional<std::string> readSmallFile(const std::filesystem::path& p, std::size_t maxBytes, std::string& why);

}  // namespace engine
