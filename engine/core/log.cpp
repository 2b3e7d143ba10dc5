/*
 * Passes each line to the installed sink, or to stderr while none is set; the sink is a
 * function-local static, built on first use.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {

namespace {
std::function<void(const std::string&)>& sink() {
  static std::function<void(const std::string&)> s;
  return s;
}
}  // namespace

void logLine(const std::string& line) {
  if (sink()) {
    sink()(line);
    return;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

void setLogSink(std::function<void(const std::string&)> sink_) { sink() = std::move(sink_); }

}  // namespace engine
