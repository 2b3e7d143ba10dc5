#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The console lines one load gave, each naming the file it is about. Every line also goes
// to engine::logLine as it is added, unless the messages are held: a document read ahead on
// a worker thread holds its lines until the load that takes it tells them, in their order.
class DocumentMessages {
 public:
  explicit DocumentMessages(std::string file, bool held = false) : file_(std::move(file)), held_(held) {}
  const std::string& file() const { return file_; }
  // Logs "document FILE: what".
  void add(const std::string& what);
  // Logs "document OTHER: what" (a tileset read for this document).
  void addFor(const std::string& otherFile, const std::string& what);
  const std::vector<std::string>& lines() const { return lines_; }
  // Tells every held line through `to`, as if added there.
  void tellInto(DocumentMessages& to) const;
  // Held lines so far; a line held at a place among them, as if added when there were that many.
  std::size_t heldCount() const { return heldLines_.size(); }
  void holdAt(std::size_t place, std::string what) {
    heldLines_.insert(heldLines_.begin() + static_cast<std::ptrdiff_t>(std::min(place, heldLines_.size())),
                      {file_, std::move(what)});
  }

 private:
  std::string file_;
  bool held_ = false;
  std::vector<std::string> lines_;
  std::vector<std::pair<std::string, std::string>> heldLines_;  // (file, what)
};

}  // namespace engine
