#include "engine/audio/mixer_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <mutex>

#include "engine/audio/audio.h"

namespace engine {

namespace {
std::mutex deviceMutex;
std::weak_ptr<MixerDevice> current;

// The device's buffer, in sample frames (SDL_mixer's "chunk size"): 46 ms at 44.1 kHz.
constexpr int kDeviceBufferFrames = 2048;
}  // namespace

std::shared_ptr<MixerDevice> MixerDevice::open(bool dummyDriver, std::string& error) {
  std::lock_guard lock(deviceMutex);
  if (auto existing = current.lock()) return existing;

  std::shared_ptr<MixerDevice> device(new MixerDevice());
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    // The override hint beats SDL_AUDIODRIVER from the environment; it is reset at once so a
    // later real device is not pinned to the dummy driver.
    if (dummyDriver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (dummyDriver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (rc < 0) {
      error = SDL_GetError();
      return nullptr;
    }
    device->startedSubsystem_ = true;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  device->driver_ = driver ? driver : "";
  if (dummyDriver && device->driver_ != "dummy") {
    error = "audio runs on the " + device->driver_ + " driver, not the dummy one";
    return nullptr;
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kDeviceBufferFrames) < 0) {
    error = Mix_GetError();
    return nullptr;
  }
  device->opened_ = true;
  Mix_AllocateChannels(kAudioChannels);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  device->frequency_ = frequency;
  device->channels_ = channels;
  device->bytesPerSecond_ = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  current = device;
  return device;
}

MixerDevice::~MixerDevice() {
  if (opened_) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
  }
  if (startedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace engine
