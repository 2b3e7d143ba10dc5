#include "engine/audio/mixer_backend.h"

#include <SDL_mixer.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/mixer_device.h"

namespace engine {

namespace {

class MixerSound : public SoundData {
 public:
  MixerSound(std::string file, double lengthMs, Mix_Chunk* chunk, std::shared_ptr<MixerDevice> device)
      : SoundData(std::move(file), lengthMs), chunk_(chunk), device_(std::move(device)) {}
  // Freeing halts any channel still playing the chunk; the device outlives it.
  ~MixerSound() override { Mix_FreeChunk(chunk_); }
  Mix_Chunk* chunk() const { return chunk_; }

 private:
  Mix_Chunk* chunk_;
  std::shared_ptr<MixerDevice> device_;
};

}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::open(std::string& error) {
  auto device = MixerDevice::open(false, error);
  if (!device) return nullptr;
  // A device shared with an earlier user may carry its volumes.
  Mix_HaltChannel(-1);
  Mix_Volume(-1, MIX_MAX_VOLUME);
  return std::unique_ptr<MixerBackend>(new MixerBackend(std::move(device)));
}

MixerBackend::~MixerBackend() { Mix_HaltChannel(-1); }

std::shared_ptr<SoundData> MixerBackend::load(const std::string& path, const std::string& file, std::string& error) {
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    error = Mix_GetError();
    return nullptr;
  }
  const double ms = chunk->alen / device_->bytesPerSecond() * 1000.0;
  return std::make_shared<MixerSound>(file, ms, chunk, device_);
}

void MixerBackend::play(int channel, const SoundData& sound, Loops loops) {
  auto* mixer = dynamic_cast<const MixerSound*>(&sound);
  if (!mixer) return;
  Mix_PlayChannel(channel - 1, mixer->chunk(), loops.isEndless() ? -1 : loops.times - 1);
}

void MixerBackend::pause(int channel) { Mix_Pause(channel - 1); }
void MixerBackend::resume(int channel) { Mix_Resume(channel - 1); }
void MixerBackend::stop(int channel) { Mix_HaltChannel(channel - 1); }
void MixerBackend::stopAll() { Mix_HaltChannel(-1); }

void MixerBackend::setVolume(int channel, double volume) {
  Mix_Volume(channel - 1, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

}  // namespace engine
