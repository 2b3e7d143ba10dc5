#pragma once
#include <memory>
#include <string>

namespace engine {

// The process's one SDL_mixer output, shared by whatever needs it (the mixer backend plays on
// it, the silent backend decodes with it). Closed when its last holder lets go.
class MixerDevice {
 public:
  // The output format. Sounds at another rate are resampled whole when loaded, and streams
  // as they play, so the generated music is encoded at this one.
  static constexpr int kFrequency = 44100;
  static constexpr int kOutputChannels = 2;

  // dummyDriver: open on SDL's dummy driver, never on real hardware; fails if the audio
  // subsystem already runs on a real driver. Null with a reason on failure.
  static std::shared_ptr<MixerDevice> open(bool dummyDriver, std::string& error);
  ~MixerDevice();
  MixerDevice(const MixerDevice&) = delete;
  MixerDevice& operator=(const MixerDevice&) = delete;

  double bytesPerSecond() const { return bytesPerSecond_; }
  // What the device took: the rate and channels may differ from those asked for.
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  const std::string& driver() const { return driver_; }

 private:
  MixerDevice() = default;
  bool startedSubsystem_ = false;
  bool opened_ = false;
  double bytesPerSecond_ = 0;
  int frequency_ = 0, channels_ = 0;
  std::string driver_;
};

}  // namespace engine
