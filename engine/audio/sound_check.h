#pragma once
#include <optional>
#include <string>

namespace engine {

// Checks a WAV or MP3 file without an audio device: WAV through SDL's own reader, MP3 by
// walking its frame headers. Returns the length in ms, or nothing with a reason.
std::optional<double> checkSoundFile(const std::string& path, std::string& error);

}  // namespace engine
