#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/backend.h"

namespace engine {

class MixerDevice;

struct AudioCall {
  enum class Kind { load, play, pause, resume, stop, stopAll, volume, dispose };
  Kind kind = Kind::play;
  int channel = 0;   // 0 for load, stopAll and dispose
  std::string file;  // load, play and dispose
  Loops loops;       // play
  double volume = 0; // volume
  bool stream = false;  // load: a music stream
  bool operator==(const AudioCall&) const = default;
};

// Silent backend for tests and tools: plays nothing and records the calls. It still reads
// every file it is given, so a missing or damaged file fails here as it would on the device.
class RecordingBackend : public AudioBackend {
 public:
  explicit RecordingBackend(SoundCheck check = SoundCheck::automatic) : check_(check) {}
  ~RecordingBackend() override;

  // Only the latest kMaxCalls are kept: the game runs on this backend where there is no
  // audio device, and a long session must not grow a record of every call.
  const std::vector<AudioCall>& calls() const { return calls_; }
  static constexpr std::size_t kMaxCalls = 4096;
  void clearCalls() { calls_.clear(); }
  // True once a load went through the SDL_mixer decoder (false: header reading).
  bool decodes() const { return device_ != nullptr; }

  const char* name() const override { return "silent"; }
  std::shared_ptr<SoundData> load(const std::string& path, const std::string& file, std::string& error) override;
  std::shared_ptr<SoundData> loadStream(const std::string& path, const std::string& file, std::string& error) override;
  void play(int channel, const SoundData& sound, Loops loops) override;
  void pause(int channel) override { record(AudioCall::Kind::pause, channel); }
  void resume(int channel) override { record(AudioCall::Kind::resume, channel); }
  void stop(int channel) override { record(AudioCall::Kind::stop, channel); }
  void stopAll() override { record(AudioCall::Kind::stopAll, 0); }
  void setVolume(int channel, double volume) override;
  void dispose(const std::string& file) override;
  void checkAhead(const std::string& path, bool stream) override { checkedAhead_.push_back({path, stream}); }
  // The files checked ahead, in order, each with whether it was a stream's.
  const std::vector<std::pair<std::string, bool>>& checkedAhead() const { return checkedAhead_; }

 private:
  SoundCheck check_;
  bool triedDevice_ = false;
  std::shared_ptr<MixerDevice> device_;
  std::vector<AudioCall> calls_;
  std::vector<std::pair<std::string, bool>> checkedAhead_;

  void record(AudioCall::Kind kind, int channel) { keep({kind, channel, {}, {}, 0}); }
  void keep(AudioCall call);
  void chooseDecoder();
  std::optional<double> decode(const std::string& path, std::string& error);
};

}  // namespace engine
