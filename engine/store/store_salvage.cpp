#include "engine/store/store_salvage.h"

#include <sqlite3.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace fs = std::filesystem;

namespace engine::store_detail {

namespace {

// A store is a few pages; anything far larger is not worth reading byte by byte.
constexpr std::uintmax_t kLargestSalvage = 64u << 20;
constexpr int kDeepestTree = 20;

std::optional<std::string> readWhole(const fs::path& p) {
  std::error_code ec;
  const auto size = fs::file_size(p, ec);
  if (ec || size > kLargestSalvage) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path withSuffix(const fs::path& p, const char* suffix) { return fs::path(p.string() + suffix); }

void removeScratch(const fs::path& p) {
  std::error_code ec;
  for (const char* s : {"", "-wal", "-shm", "-journal"}) fs::remove(withSuffix(p, s), ec);
}

// The file's bytes with its write-ahead log folded in, by SQLite's own checkpoint on a copy
// (the damaged file itself stays as it was found). Without a log, the file as it stands.
std::optional<std::string> committedBytes(const fs::path& file) {
  std::error_code ec;
  const fs::path wal = withSuffix(file, "-wal");
  if (!fs::is_regular_file(wal, ec) || fs::file_size(wal, ec) == 0) return readWhole(file);
  const fs::path scratch = withSuffix(file, ".salvage");
  removeScratch(scratch);
  fs::copy_file(file, scratch, ec);
  if (!ec) fs::copy_file(wal, withSuffix(scratch, "-wal"), ec);
  std::optional<std::string> bytes;
  if (!ec) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(scratch.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK) {
      // The log is taken up by the first read; a checkpoint before it has nothing to fold.
      sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    sqlite3_close_v2(db);
    bytes = readWhole(scratch);
  }
  removeScratch(scratch);
  return bytes ? bytes : readWhole(file);
}

std::uint32_t be16(const unsigned char* p) { return (std::uint32_t(p[0]) << 8) | p[1]; }
std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// A varint of the file format: big-endian groups of seven bits, the ninth byte whole.
bool readVarint(const unsigned char*& p, const unsigned char* end, std::uint64_t& out) {
  out = 0;
  for (int i = 0; i < 9; ++i) {
    if (p >= end) return false;
    const unsigned char b = *p++;
    if (i == 8) {
      out = (out << 8) | b;
      return true;
    }
    out = (out << 7) | (b & 0x7f);
    if (!(b & 0x80)) return true;
  }
  return true;
}

// One column of a record: text, or an integer (NULL, blobs and reals are kept as `other`).
struct Column {
  enum Kind { text, integer, other } kind = other;
  std::string_view bytes;
  std::int64_t number = 0;
};

bool decodeRecord(const unsigned char* p, std::size_t size, std::vector<Column>& out) {
  out.clear();
  const unsigned char* const end = p + size;
  const unsigned char* h = p;
  std::uint64_t headerSize = 0;
  if (!readVarint(h, end, headerSize) || headerSize > size || headerSize < std::uint64_t(h - p)) return false;
  const unsigned char* const headerEnd = p + headerSize;
  const unsigned char* body = headerEnd;
  while (h < headerEnd) {
    std::uint64_t type = 0;
    if (!readVarint(h, headerEnd, type)) return false;
    Column c;
    std::uint64_t length = 0;
    static constexpr int kIntLength[] = {0, 1, 2, 3, 4, 6, 8};
    if (type >= 1 && type <= 6) {
      length = std::uint64_t(kIntLength[type]);
      if (std::uint64_t(end - body) < length) return false;
      std::int64_t v = (body[0] & 0x80) ? -1 : 0;  // sign-extended big-endian
      for (std::uint64_t i = 0; i < length; ++i) v = std::int64_t((std::uint64_t(v) << 8) | body[i]);
      c.kind = Column::integer;
      c.number = v;
    } else if (type == 8 || type == 9) {
      c.kind = Column::integer;
      c.number = type == 9 ? 1 : 0;
    } else if (type == 7) {
      length = 8;
    } else if (type >= 12) {
      length = (type - 12) / 2;
      if (type % 2 == 1) c.kind = Column::text;
    } else if (type != 0) {
      return false;  // 10 and 11 are reserved
    }
    if (std::uint64_t(end - body) < length) return false;
    if (c.kind == Column::text) c.bytes = std::string_view(reinterpret_cast<const char*>(body), length);
    body += length;
    out.push_back(c);
  }
  return true;
}

class TreeReader {
 public:
  TreeReader(const std::string& bytes, std::uint32_t pageSize, std::uint32_t usable, std::uint32_t pages)
      : bytes_(bytes), pageSize_(pageSize), usable_(usable), pages_(pages) {}

  int lostPages = 0;
  int lostRows = 0;

  // Every record payload stored on the pages of the tree, in whatever order the pages give;
  // a page that cannot be read loses what it and the pages below it hold.
  void walk(std::uint32_t page, bool index, const std::function<void(const unsigned char*, std::size_t)>& onRecord,
            int depth = 0) {
    if (page == 0 || page > pages_ || depth > kDeepestTree || !visited_.insert(page).second) {
      ++lostPages;
      return;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data()) + std::size_t(page - 1) * pageSize_;
    const std::uint32_t at = page == 1 ? 100 : 0;  // page 1 begins with the file header
    const unsigned char type = p[at];
    const bool leaf = type == (index ? 0x0a : 0x0d);
    if (!leaf && type != (index ? 0x02 : 0x05)) {
      ++lostPages;
      return;
    }
    const std::uint32_t cells = be16(p + at + 3);
    const std::uint32_t pointers = at + (leaf ? 8 : 12);
    if (pointers + 2 * cells > usable_) {
      ++lostPages;
      return;
    }
    // Payloads larger than this spill onto overflow pages, which no row of a store needs.
    const std::uint64_t local = index ? ((usable_ - 12) * 64 / 255) - 23 : usable_ - 35;
    for (std::uint32_t i = 0; i < cells; ++i) {
      const std::uint32_t cell = be16(p + pointers + 2 * i);
      if (cell < pointers + 2 * cells || cell + 4 > usable_) {
        ++(leaf ? lostRows : lostPages);
        continue;
      }
      const unsigned char* c = p + cell;
      const unsigned char* const end = p + usable_;
      if (!leaf) {
        walk(be32(c), index, onRecord, depth + 1);
        c += 4;
        if (!index) continue;  // a table's inner cells hold only a row id
      }
      std::uint64_t size = 0, rowid = 0;
      if (!readVarint(c, end, size) || (!index && !readVarint(c, end, rowid)) || size > local ||
          size > std::uint64_t(end - c)) {
        ++lostRows;
        continue;
      }
      onRecord(c, std::size_t(size));
    }
    if (!leaf) walk(be32(p + at + 8), index, onRecord, depth + 1);
  }

 private:
  const std::string& bytes_;
  std::uint32_t pageSize_, usable_, pages_;
  std::set<std::uint32_t> visited_;
};

}  // namespace

Salvage salvageRows(const fs::path& file, std::int32_t applicationId, std::int32_t schemaVersion) {
  Salvage out;
  const std::optional<std::string> read = committedBytes(file);
  if (!read || read->size() < 100) return out;
  const std::string& bytes = *read;
  const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
  if (std::memcmp(h, "SQLite format 3", 16) != 0) return out;
  if (std::int32_t(be32(h + 68)) != applicationId || std::int32_t(be32(h + 60)) != schemaVersion) return out;
  std::uint32_t pageSize = be16(h + 16);
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return out;
  const std::uint32_t usable = pageSize - h[20];
  if (usable < 480) return out;
  out.ours = true;

  // Only whole pages are read; a file cut short loses the pages past its end.
  std::uint32_t pages = std::uint32_t(bytes.size() / pageSize);
  if (const std::uint32_t declared = be32(h + 28); declared != 0 && declared < pages) pages = declared;
  TreeReader reader(bytes, pageSize, usable, pages);

  std::vector<Column> cols;
  std::uint32_t root = 0;
  reader.walk(1, false, [&](const unsigned char* p, std::size_t n) {
    if (!decodeRecord(p, n, cols) || cols.size() < 4) return;
    if (cols[0].kind == Column::text && cols[0].bytes == "table" && cols[1].kind == Column::text &&
        cols[1].bytes == "save_values" && cols[3].kind == Column::integer && cols[3].number > 0)
      root = std::uint32_t(cols[3].number);
  });
  if (root == 0) {
    ++out.lostPages;
    return out;
  }
  reader.lostPages = reader.lostRows = 0;  // the schema's own losses are not rows of the store

  // A key found twice with different values (a damaged tree can show one) is lost, not guessed.
  std::map<std::pair<std::string, std::string>, std::optional<bool>> found;
  reader.walk(root, true, [&](const unsigned char* p, std::size_t n) {
    if (!decodeRecord(p, n, cols) || cols.size() < 3 || cols[0].kind != Column::text ||
        cols[1].kind != Column::text) {
      ++reader.lostRows;
      return;
    }
    std::pair<std::string, std::string> name{std::string(cols[0].bytes), std::string(cols[1].bytes)};
    const bool usableValue = cols[2].kind == Column::integer && (cols[2].number == 0 || cols[2].number == 1);
    std::optional<bool> value;
    if (usableValue) value = cols[2].number == 1;
    auto [it, fresh] = found.try_emplace(std::move(name), value);
    if (!fresh && it->second != value) it->second.reset();
  });
  for (const auto& [name, value] : found) {
    if (value)
      out.rows.push_back({name.first, name.second, *value});
    else
      ++out.lostRows;
  }
  out.lostRows += reader.lostRows;
  out.lostPages += reader.lostPages;
  return out;
}

}  // namespace engine::store_detail
