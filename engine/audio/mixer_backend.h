#pragma once
#include <memory>
#include <string>

#include "engine/audio/backend.h"

namespace engine {

class MixerDevice;

// Plays on the audio device through SDL_mixer's channels. Music is decoded whole into a
// channel sound like any effect; SDL_mixer's single music stream is not used.
class MixerBackend : public AudioBackend {
 public:
  // Null with a reason when no audio device can be opened.
  static std::unique_ptr<MixerBackend> open(std::string& error);
  ~MixerBackend() override;

  const char* name() const override { return "SDL_mixer"; }
  std::shared_ptr<SoundData> load(const std::string& path, const std::string& file, std::string& error) override;
  void play(int channel, const SoundData& sound, Loops loops) override;
  void pause(int channel) override;
  void resume(int channel) override;
  void stop(int channel) override;
  void stopAll() override;
  void setVolume(int channel, double volume) override;
  void dispose(const std::string&) override {}

 private:
  explicit MixerBackend(std::shared_ptr<MixerDevice> device) : device_(std::move(device)) {}
  std::shared_ptr<MixerDevice> device_;
};

}  // namespace engine
