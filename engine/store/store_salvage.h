#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::store_detail {

struct SalvagedRow {
  std::string box;
  std::string key;
  bool value = false;
};

// What could still be read of a damaged store file.
struct Salvage {
  bool ours = false;                // the file carries the store's marks; nothing is read otherwise
  std::vector<SalvagedRow> rows;    // rows read whole, with a value of 0 or 1, one per box and key
  int lostRows = 0;                 // rows found but unreadable, or with any other value
  int lostPages = 0;                // pages of the table that could not be read at all
};

// Reads the save table of a store file page by page, by the database file format rather than
// through SQLite, so one damaged page, a row out of order or a file cut short hides only the
// rows it held. A write-ahead log beside the file is folded into a scratch copy first, so the
// rows read are the last committed ones.
Salvage salvageRows(const std::filesystem::path& file, std::int32_t applicationId, std::int32_t schemaVersion);

}  // namespace engine::store_detail
