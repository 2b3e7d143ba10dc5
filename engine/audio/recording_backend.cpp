/*
 * Turns backend calls into entries of calls_ and gives loaded sounds a real length without playing
 * them. load() settles on a decoder at first use, looks the file up in a verdict map shared by the
 * whole process, and decodes or reads headers only on a miss. loadStream() goes through
 * probeStream() instead, which keeps verdicts of its own. verdictMutex guards the map alone;
 * calls_ and device_ have no lock.
 */
#include "engine/audio/recording_backend.h"

#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>

#include "engine/audio/mixer_device.h"
#include "engine/audio/mp3_stream.h"
#include "engine/audio/sound_check.h"

namespace engine {

namespace {

// Tests and tools load the same music files over and over; decoding a long track takes a
// good part of a second, so each file's verdict is kept per process until the file changes.
struct Verdict {
  // Empty when the file was refused, with the reason in error; refusals are kept as well.
  std::optional<double> lengthMs;
  std::string error;
};
using VerdictKey = std::tuple<std::string, bool, std::uintmax_t, std::filesystem::file_time_type>;
std::mutex verdictMutex;
std::map<VerdictKey, Verdict>& verdicts() {
  static std::map<VerdictKey, Verdict> v;
  return v;
}

}  // namespace

RecordingBackend::~RecordingBackend() = default;

void RecordingBackend::chooseDecoder() {
  if (check_ != SoundCheck::automatic || triedDevice_) return;
  triedDevice_ = true;
  std::string ignored;  // without the dummy driver the headers have to do
  device_ = MixerDevice::open(true, ignored);
}

std::optional<double> RecordingBackend::decode(const std::string& path, std::string& error) {
  if (!device_) return checkSoundFile(path, error);
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    error = Mix_GetError();
    return std::nullopt;
  }
  // Mix_LoadWAV has converted the sound to the device's format, so its size is measured against
  // the device's byte rate: at 44.1 kHz, 16-bit stereo, 88200 bytes / 176400 * 1000 = 500 ms.
  const double ms = chunk->alen / device_->bytesPerSecond() * 1000.0;
  Mix_FreeChunk(chunk);
  return ms;
}

std::shared_ptr<SoundData> RecordingBackend::load(const std::string& path, const std::string& file,
                                                  std::string& error) {
  // Kept before the file is looked at, so a failed load is on record too.
  keep({AudioCall::Kind::load, 0, file, {}, 0});
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  const auto time = std::filesystem::last_write_time(path, ec);
  if (ec) {
    error = ec.message();
    return nullptr;
  }
  chooseDecoder();
  // The decoder in use is part of the key, as header reading and SDL_mixer can judge one file
  // differently.
  const VerdictKey key{path, device_ != nullptr, size, time};
  Verdict verdict;
  bool known = false;
  {
    std::lock_guard lock(verdictMutex);
    auto it = verdicts().find(key);
    if (it != verdicts().end()) {
      verdict = it->second;
      known = true;
    }
  }
  if (!known) {
    // Runs without the lock: two threads that miss the same key both decode, and the later verdict
    // replaces the earlier.
    verdict.lengthMs = decode(path, verdict.error);
    std::lock_guard lock(verdictMutex);
    verdicts()[key] = verdict;
  }
  if (!verdict.lengthMs) {
    error = verdict.error;
    return nullptr;
  }
  return std::make_shared<SoundData>(file, *verdict.lengthMs);
}

// A stream is checked as the device checks it, by its headers: nothing is decoded.
std::shared_ptr<SoundData> RecordingBackend::loadStream(const std::string& path, const std::string& file,
                                                        std::string& error) {
  keep({AudioCall::Kind::load, 0, file, {}, 0, true});
  auto info = probeStream(path, error);
  if (!info) return nullptr;
  return std::make_shared<SoundData>(file, info->lengthMs());
}

void RecordingBackend::keep(AudioCall call) {
  // At 4096 calls the oldest 2048 go at once, so the shift is paid once in 2048 calls, not at
  // each.
  if (calls_.size() >= kMaxCalls) calls_.erase(calls_.begin(), calls_.begin() + kMaxCalls / 2);
  calls_.push_back(std::move(call));
}

void RecordingBackend::play(int channel, const SoundData& sound, Loops loops) {
  keep({AudioCall::Kind::play, channel, sound.file(), loops, 0});
}

void RecordingBackend::setVolume(int channel, double volume) {
  keep({AudioCall::Kind::volume, channel, {}, {}, volume});
}

void RecordingBackend::dispose(const std::string& file) {
  keep({AudioCall::Kind::dispose, 0, file, {}, 0});
}

}  // namespace engine
