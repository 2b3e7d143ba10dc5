/*
 * Turns each message into a logged and stored line at once or, while held, keeps it as a file and
 * text pair that tellInto later replays, in order, through another DocumentMessages.
 */
#include "engine/document/document_messages.h"

#include "engine/core/log.h"

namespace engine {

void DocumentMessages::add(const std::string& what) { addFor(file_, what); }

void DocumentMessages::addFor(const std::string& otherFile, const std::string& what) {
  if (held_) {
    heldLines_.emplace_back(otherFile, what);
    return;
  }
  std::string line = "document " + otherFile + ": " + what;
  logLine(line);
  lines_.push_back(std::move(line));
}

void DocumentMessages::tellInto(DocumentMessages& to) const {
  for (const auto& [file, what] : heldLines_) to.addFor(file, what);
}

}  // namespace engine
