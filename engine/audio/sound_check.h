#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace engine {

// Checks a WAV or MP3 file without an audio device: WAV through SDL's own reader, MP3 by
// walking its frame headers. Returns the length in ms, or nothing with a reason.
std::optional<double> checkSoundFile(const std::string& path, std::string& error);

// Whether a WAV or MP3 file that decodes ends before its own headers say it does (a copy cut
// short); decoders play such a file as far as it goes without a word. The reason, or nothing.
std::optional<std::string> soundCutShort(const std::string& path);

// What a check of a file found, kept by its path while its size and time stay: every level
// entry loads its sounds again, and reading each whole every time (slow in the page's file
// system) costs more than the rest of the load. A file that cannot be looked at is checked
// each time.
template <class Result>
class ByFile {
 public:
  template <class Check>
  const Result& get(const std::string& path, Check check) {
    std::error_code sizeError, timeError;
    // Where the entry keeps what its one look found (the page's library does), that look is all.
    const std::filesystem::directory_entry entry(path, sizeError);
    const auto size = entry.file_size(sizeError);
    const auto time = entry.last_write_time(timeError);
    auto it = kept_.find(path);
    if (it == kept_.end() || sizeError || timeError || it->second.size != size || it->second.time != time)
      it = kept_.insert_or_assign(path, Kept{sizeError ? 0 : size, time, check()}).first;
    return it->second.result;
  }

 private:
  struct Kept {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    Result result;
  };
  std::map<std::string, Kept> kept_;
};

}  // namespace engine
