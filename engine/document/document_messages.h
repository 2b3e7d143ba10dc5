#pragma once
#include <string>
#include <vector>

namespace engine {

// The console lines one load gave, each naming the file it is about. Every line also goes
// to engine::logLine as it is added.
class DocumentMessages {
 public:
  explicit DocumentMessages(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }
  // Logs "document FILE: what".
  void add(const std::string& what);
  // Logs "document OTHER: what" (a tileset read for this document).
  void addFor(const std::string& otherFile, const std::string& what);
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::string file_;
  std::vector<std::string> lines_;
};

}  // namespace engine
