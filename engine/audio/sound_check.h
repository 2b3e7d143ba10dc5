#pragma once
#include <optional>
#include <string>

namespace engine {

// Checks a WAV or MP3 file without an audio device: WAV through SDL's own reader, MP3 by
// walking its frame headers. Returns the length in ms, or nothing with a reason.
std::optional<double> checkSoundFile(const std::string& path, std::string& error);

// Whether a WAV or MP3 file that decodes ends before its own headers say it does (a copy cut
// short); decoders play such a file as far as it goes without a word. The reason, or nothing.
std::optional<std::string> soundCutShort(const std::string& path);

}  // namespace engine
