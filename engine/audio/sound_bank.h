#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/stream_voice.h"
#include "engine/platform/background_worker.h"

namespace engine {

// Decodes a WAV or MP3 file whole into `out`'s format (interleaved signed 16-bit). Touches
// nothing but the file, so any thread may run it. Nothing, with a reason, when it is none.
std::optional<std::vector<std::uint8_t>> decodeWhole(const std::string& path, OutputFormat out, std::string& error);
class SoundDecoding;  // the same, a piece at a time

// The device's short sounds, decoded whole and kept while their file is unchanged. Every
// level loads the same effects at each entry, and converting them to the device's rate cost
// more than the rest of an entry; a scene about to be entered has its sounds decoded ahead
// on the bank's worker (platform::BackgroundWorker). What no sound holds gives way once the bank passes kKeptBytes.
class SoundBank {
 public:
  explicit SoundBank(OutputFormat out) : out_(out) {}
  ~SoundBank();  // waits for the sound being decoded
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  using Pcm = std::vector<std::uint8_t>;
  // Decodes it on the worker, unless it is kept or on its way.
  void decodeAhead(const std::string& path);
  // The game's frame, once a frame: a sound asked ahead that the worker has left unbegun for
  // kFramesBeforeHelp frames is decoded here, a piece a frame within the frame's budget for
  // the work beside the game, so that a scene's sounds are ready within its transit's wait
  // however busy the machine is. False when there was none. Where the worker runs on the
  // loop its steps are such pieces too; a worker thread decodes a sound whole.
  bool decodeOneHere();
  static constexpr std::uint64_t kFramesBeforeHelp = 10;
  // The decoded sound: kept, or waited for while the worker decodes it, or decoded now.
  // Null with a reason when it cannot be decoded.
  std::shared_ptr<const Pcm> get(const std::string& path, std::string& error);

  static constexpr std::size_t kKeptBytes = 8u << 20;

 private:
  struct Entry {
    std::string path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    bool started = false, done = false;
    bool busy = false;  // a piece of it is being decoded, the lock let go
    std::unique_ptr<SoundDecoding> decoding;  // begun and not done
    std::uint64_t askedAt = 0;  // the frame it was asked ahead
    std::shared_ptr<const Pcm> pcm;
    std::string error;
  };
  using Entries = std::list<std::shared_ptr<Entry>>;  // most recently asked first
  Entries::iterator find(const std::string& path);
  // Marks it begun and decodes it until `until` (a piece at least; to its end without one)
  // with the lock let go, marking it done once it is.
  void decodePiece(std::unique_lock<std::mutex>& lock, Entry& e,
                   std::optional<std::chrono::steady_clock::time_point> until);
  void trim();
  bool decodeNext(platform::BackgroundWorker::Lock& lock);

  OutputFormat out_;
  std::mutex mutex_;
  Entries entries_;
  std::uint64_t frames_ = 0;
  std::unique_ptr<platform::BackgroundWorker> worker_;  // made with the first sound decoded ahead
};

}  // namespace engine
