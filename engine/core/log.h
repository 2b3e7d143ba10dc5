#pragma once
#include <functional>
#include <string>

namespace engine {

// The console. Everything the engine or the game reports goes through here so tests can
// read it back; by default lines go to stderr.
void logLine(const std::string& line);
// Replaces the sink (tests capture lines); an empty function restores stderr.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace engine
