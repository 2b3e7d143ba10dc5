/*
 * Decides whether a file name given by a document stays inside one root folder, and reads files up
 * to a size limit. A name passes two checks: its normalised text must lie under root_, and what
 * exists there must still lie under canonical_ once links are followed. Folders remembers link
 * targets and listings, so many files in one folder cost few file system calls; the answers are
 * the same kind with or without it. Refusals come back as an empty optional with the reason in
 * why.
 */
#include "engine/document/asset_paths.h"

#include <fstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {
// Compares text only, without touching the disk, so both paths must be normalised alike. For root
// /a/assets, /a/other/x gives ../other/x and is refused, while the root itself gives "." and
// passes. Whole components are compared, so a file named "..x" is still inside.
bool isUnder(const fs::path& p, const fs::path& root) {
  if (root.empty()) return false;
  auto rel = p.lexically_relative(root);
  if (rel.empty()) return false;
  auto first = rel.begin();
  return first == rel.end() || *first != "..";
}
}  // namespace

AssetRoot::AssetRoot(const fs::path& root) {
  std::error_code ec;
  fs::path abs = fs::absolute(root, ec);
  if (ec) abs = root;
  root_ = abs.lexically_normal();
  if (!root_.empty() && root_.filename().empty()) root_ = root_.parent_path();  // drop a trailing '/'
  canonical_ = fs::canonical(root_, ec);
  // An empty canonical_ makes isUnder refuse whatever would be compared with it.
  if (ec) canonical_.clear();
}

// Recurses towards the root and stores each folder met, failures included, as an empty path. The
// returned reference stays valid while later folders are added, because map nodes do not move; the
// recursive call below relies on this too.
const fs::path& AssetRoot::Folders::canonical(const fs::path& folder) {
  auto it = canonical_.find(folder);
  if (it != canonical_.end()) return it->second;
  // A folder that is no link lies where its parent does: one look at it, rather than one at
  // every folder above it (the page's file system takes its time over each).
  fs::path c;
  std::error_code ec;
  const fs::path parent = folder.parent_path();
  if (folder.is_absolute() && folder.has_filename() && folder.filename() != "." && folder.filename() != ".." &&
      parent != folder) {
    const auto st = fs::symlink_status(folder, ec);
    if (!ec && st.type() == fs::file_type::directory) {
      const fs::path& up = canonical(parent);
      if (!up.empty()) c = up / folder.filename();
    }
  }
  // Reached for links, for paths with no usable last name, and when the parent could not be
  // followed.
  if (c.empty()) {
    c = fs::canonical(folder, ec);
    if (ec) c.clear();
  }
  return canonical_.emplace(folder, std::move(c)).first->second;
}

std::optional<fs::file_type> AssetRoot::Folders::typeIn(const fs::path& folder, const std::string& name) {
  auto it = listings_.find(folder);
  if (it == listings_.end()) {
    std::optional<std::map<std::string, fs::file_type>> listing;
    std::error_code ec;
    fs::directory_iterator entries(folder, ec);
    if (!ec) {
      listing.emplace();
      for (const fs::directory_iterator end; !ec && entries != end; entries.increment(ec)) {
        // The listing's own word on each kind, with no look at the file (which a status
        // would take); a kind it does not say is left to the caller's look.
        const fs::directory_entry& e = *entries;
        std::error_code typeEc;
        fs::file_type type = fs::file_type::unknown;
        // Asked first, because the other two questions follow a link and would report its target's
        // kind.
        if (e.is_symlink(typeEc))
          type = fs::file_type::symlink;
        else if (!typeEc && e.is_regular_file(typeEc))
          type = fs::file_type::regular;
        else if (!typeEc && e.is_directory(typeEc))
          type = fs::file_type::directory;
        listing->emplace(e.path().filename().string(), typeEc ? fs::file_type::unknown : type);
      }
      // A listing that broke off is dropped whole: a name missing from it would otherwise be
      // reported as not_found, which contains accepts.
      if (ec) listing.reset();
    }
    it = listings_.emplace(folder, std::move(listing)).first;
  }
  if (!it->second) return std::nullopt;
  const auto found = it->second->find(name);
  return found == it->second->end() ? fs::file_type::not_found : found->second;
}

bool AssetRoot::contains(const fs::path& p, Folders* folders) const {
  fs::file_type type;
  return contains(p, folders, type);
}

bool AssetRoot::contains(const fs::path& p, Folders* folders, fs::file_type& type) const {
  type = fs::file_type::none;
  fs::path n = p.lexically_normal();
  if (!isUnder(n, root_)) return false;
  std::error_code ec;
  if (folders && n.has_filename()) {
    // A tileset's images share a folder: its listing says what each is.
    std::optional<fs::file_type> listed = folders->typeIn(n.parent_path(), n.filename().string());
    // An unlisted folder or an unknown kind costs one look at this file alone, still without
    // following a link.
    if (!listed || *listed == fs::file_type::unknown) {
      const auto st = fs::symlink_status(n, ec);
      listed = ec ? std::nullopt : std::optional(st.type());
    }
    if (listed && *listed == fs::file_type::not_found) {
      type = fs::file_type::not_found;
      return true;  // nothing to follow yet
    }
    if (listed && *listed != fs::file_type::symlink) {
      // Not a link itself, so it lies where its folder does.
      type = *listed;
      const fs::path& folder = folders->canonical(n.parent_path());
      return !folder.empty() && isUnder(folder / n.filename(), canonical_);
    }
  }
  // Links come here, as do calls without folders; type stays none, so the caller must look for
  // itself.
  if (!fs::exists(n, ec)) return true;  // nothing to follow yet
  fs::path c = fs::canonical(n, ec);
  if (ec) return false;
  return isUnder(c, canonical_);
}

std::optional<AssetRoot::Resolved> AssetRoot::resolve(const fs::path& baseDir, const std::string& ref, std::string& why,
                                                      Folders* folders) const {
  if (ref.empty()) {
    why = "an empty file name";
    return std::nullopt;
  }
  // System calls end a name at its first NUL, so the file opened would differ from the name
  // checked.
  if (ref.find('\0') != std::string::npos) {
    why = "a file name with a NUL character";
    return std::nullopt;
  }
  fs::path r(ref);
  // Joining an absolute path with / would discard baseDir altogether.
  if (r.is_absolute() || r.has_root_name() || r.has_root_directory()) {
    why = "an absolute path (\"" + ref + "\"); paths must be relative";
    return std::nullopt;
  }
  // Normalising folds "..", so a reference may climb within the root: from /a/assets/maps,
  // ../tiles/t.png becomes /a/assets/tiles/t.png, while ../../x becomes /a/x and is refused.
  fs::path joined = (baseDir / r).lexically_normal();
  fs::file_type type;
  if (!contains(joined, folders, type)) {
    why = "a path outside the assets folder (\"" + ref + "\")";
    return std::nullopt;
  }
  Resolved out;
  out.absolute = joined;
  out.relative = joined.lexically_relative(root_).generic_string();
  out.type = type;
  return out;
}

std::string AssetRoot::displayName(const fs::path& p) const {
  fs::path n = p.lexically_normal();
  if (isUnder(n, root_)) return n.lexically_relative(root_).generic_string();
  return p.filename().string();
}

std::optional<std::string> readSmallFile(const fs::path& p, std::size_t maxBytes, std::string& why) {
  std::error_code ec;
  auto st = fs::status(p, ec);
  if (ec || !fs::exists(st)) {
    why = "not found";
    return std::nullopt;
  }
  if (!fs::is_regular_file(st)) {
    why = "not a regular file";
    return std::nullopt;
  }
  auto size = fs::file_size(p, ec);
  if (ec) {
    why = "unreadable";
    return std::nullopt;
  }
  // Tested before the buffer is allocated, so an oversized file costs no memory; exactly maxBytes
  // is accepted.
  if (size > maxBytes) {
    why = "too large (" + std::to_string(size) + " bytes)";
    return std::nullopt;
  }
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    why = "unreadable";
    return std::nullopt;
  }
  std::string data(static_cast<std::size_t>(size), '\0');
  in.read(data.data(), static_cast<std::streamsize>(size));
  // A file that shrank since its size was taken gives a short read and is refused, not returned
  // padded with NULs. An empty file succeeds with an empty string.
  if (static_cast<std::size_t>(in.gcount()) != size) {
    why = "unreadable";
    return std::nullopt;
  }
  return data;
}

}  // namespace engine
