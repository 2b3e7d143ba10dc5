#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/backend.h"

struct Mix_Chunk;

namespace engine {

class MixerDevice;
class SoundBank;
class StreamDecoder;
class StreamVoice;

// Plays on the audio device through SDL_mixer's channels. A short sound is decoded whole
// into a chunk, which the sound bank keeps for the next load. A music stream plays on its channel as an endless silent chunk whose channel
// effect writes the stream's samples in (decoded a block at a time by the decoder), so
// the channel's volume, pause, resume and halt act on it exactly as on a chunk, and several
// streams play at once on their own channels. SDL_mixer's single music stream is not used.
class MixerBackend : public AudioBackend {
 public:
  // Null with a reason when no audio device can be opened.
  static std::unique_ptr<MixerBackend> open(std::string& error);
  ~MixerBackend() override;

  const char* name() const override { return "SDL_mixer"; }
  std::shared_ptr<SoundData> load(const std::string& path, const std::string& file, std::string& error) override;
  std::shared_ptr<SoundData> loadStream(const std::string& path, const std::string& file, std::string& error) override;
  void play(int channel, const SoundData& sound, Loops loops) override;
  void pause(int channel) override;
  void resume(int channel) override;
  void stop(int channel) override;
  void stopAll() override;
  void setVolume(int channel, double volume) override;
  void loadAhead(const std::string& path) override;
  void checkAhead(const std::string& path, bool stream) override;
  void dispose(const std::string&) override {}
  std::vector<Ended> poll() override;

 private:
  explicit MixerBackend(std::shared_ptr<MixerDevice> device);
  // Halts the channel and, if it played a stream, takes the stream from the decoder and
  // frees it: nothing of it runs once this returns.
  void endVoice(int channel);

  std::shared_ptr<MixerDevice> device_;
  std::unique_ptr<SoundBank> bank_;
  std::vector<std::uint8_t> silence_;  // the carrier's samples
  Mix_Chunk* carrier_ = nullptr;
  std::unique_ptr<StreamDecoder> decoder_;          // started with the first stream
  std::vector<std::unique_ptr<StreamVoice>> voices_;  // by channel - 1
  std::vector<Ended> ended_;                          // streams that could not start
};

}  // namespace engine
