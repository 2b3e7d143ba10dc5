#include "engine/audio/mixer_backend.h"

#include <SDL_mixer.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/mixer_device.h"
#include "engine/audio/mp3_stream.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/stream_voice.h"

namespace engine {

namespace {

// A chunk over samples the bank keeps.
class MixerSound : public SoundData {
 public:
  MixerSound(std::string file, double lengthMs, std::shared_ptr<const SoundBank::Pcm> pcm,
             std::shared_ptr<MixerDevice> device)
      : SoundData(std::move(file), lengthMs), pcm_(std::move(pcm)), device_(std::move(device)) {
    chunk_ = Mix_QuickLoad_RAW(const_cast<Uint8*>(pcm_->data()), static_cast<Uint32>(pcm_->size()));
  }
  // Freeing halts any channel still playing the chunk (the samples stay with the bank); the
  // device outlives it.
  ~MixerSound() override {
    if (chunk_) Mix_FreeChunk(chunk_);
  }
  Mix_Chunk* chunk() const { return chunk_; }

 private:
  std::shared_ptr<const SoundBank::Pcm> pcm_;
  Mix_Chunk* chunk_ = nullptr;
  std::shared_ptr<MixerDevice> device_;
};

// A loaded stream is its file's name and what its headers say; each play opens the file anew.
class MixerStream : public SoundData {
 public:
  MixerStream(std::string file, std::string path, const StreamInfo& info)
      : SoundData(std::move(file), info.lengthMs()), path_(std::move(path)) {}
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The channel effect of a stream: SDL_mixer hands it the carrier's silence to write over,
// before it applies the channel's volume.
void mixStream(int, void* samples, int len, void* voice) {
  static_cast<StreamVoice*>(voice)->mixInto(static_cast<std::uint8_t*>(samples), static_cast<std::size_t>(len));
}

// One mixer chunk of silence, looped for as long as the stream plays.
constexpr std::size_t kCarrierBytes = 4096;

}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::open(std::string& error) {
  auto device = MixerDevice::open(false, error);
  if (!device) return nullptr;
  // A device shared with an earlier user may carry its volumes.
  Mix_HaltChannel(-1);
  Mix_Volume(-1, MIX_MAX_VOLUME);
  return std::unique_ptr<MixerBackend>(new MixerBackend(std::move(device)));
}

MixerBackend::MixerBackend(std::shared_ptr<MixerDevice> device)
    : device_(std::move(device)),
      bank_(std::make_unique<SoundBank>(OutputFormat{device_->frequency(), device_->channels()})),
      silence_(kCarrierBytes, 0),
      voices_(kAudioChannels) {
  carrier_ = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
}

MixerBackend::~MixerBackend() {
  stopAll();
  decoder_.reset();
  bank_.reset();
  if (carrier_) Mix_FreeChunk(carrier_);
}

std::shared_ptr<SoundData> MixerBackend::load(const std::string& path, const std::string& file, std::string& error) {
  auto pcm = bank_->get(path, error);
  if (!pcm) return nullptr;
  if (pcm->empty()) {
    error = "no sound in it";
    return nullptr;
  }
  const double ms = static_cast<double>(pcm->size()) / device_->bytesPerSecond() * 1000.0;
  auto sound = std::make_shared<MixerSound>(file, ms, std::move(pcm), device_);
  if (!sound->chunk()) {
    error = Mix_GetError();
    return nullptr;
  }
  return sound;
}

void MixerBackend::loadAhead(const std::string& path) { bank_->decodeAhead(path); }

// An effect's check is its decode, on the bank's worker already.
void MixerBackend::checkAhead(const std::string& path, bool stream) {
  std::string error;
  if (stream) probeStream(path, error);
}

std::shared_ptr<SoundData> MixerBackend::loadStream(const std::string& path, const std::string& file,
                                                    std::string& error) {
  auto info = probeStream(path, error);
  if (!info) return nullptr;
  return std::make_shared<MixerStream>(file, path, *info);
}

void MixerBackend::endVoice(int channel) {
  auto& voice = voices_[static_cast<std::size_t>(channel - 1)];
  // The halt takes the effect off the channel under the device's lock, so the audio thread
  // is done with the voice once it returns; the decoder lets go after its block.
  Mix_HaltChannel(channel - 1);
  if (!voice) return;
  decoder_->remove(voice.get());
  voice.reset();
}

void MixerBackend::play(int channel, const SoundData& sound, Loops loops) {
  endVoice(channel);
  // What the channel held is replaced, and with it any word of its end still to be told.
  std::erase_if(ended_, [channel](const Ended& e) { return e.channel == channel; });
  if (auto* mixer = dynamic_cast<const MixerSound*>(&sound)) {
    Mix_PlayChannel(channel - 1, mixer->chunk(), loops.isEndless() ? -1 : loops.times - 1);
    return;
  }
  auto* stream = dynamic_cast<const MixerStream*>(&sound);
  if (!stream || !carrier_) return;
  std::string error;
  auto reader = Mp3Reader::open(stream->path(), error);
  if (!reader) {
    ended_.push_back({channel, "audio: music stream \"" + stream->file() + "\" cannot be played: " + error});
    return;
  }
  if (!decoder_) decoder_ = std::make_unique<StreamDecoder>();
  auto voice = std::make_unique<StreamVoice>(std::move(reader), loops,
                                             OutputFormat{device_->frequency(), device_->channels()}, stream->file(),
                                             decoder_.get());
  voice->prefill();
  decoder_->add(voice.get());
  // The channel is idle (halted above), so the effect stays when the carrier starts on it;
  // the first mix of the channel already carries the stream.
  Mix_RegisterEffect(channel - 1, mixStream, nullptr, voice.get());
  if (Mix_PlayChannel(channel - 1, carrier_, -1) < 0) {
    Mix_UnregisterAllEffects(channel - 1);
    decoder_->remove(voice.get());
    return;
  }
  voices_[static_cast<std::size_t>(channel - 1)] = std::move(voice);
}

void MixerBackend::pause(int channel) { Mix_Pause(channel - 1); }
void MixerBackend::resume(int channel) { Mix_Resume(channel - 1); }
void MixerBackend::stop(int channel) { endVoice(channel); }

void MixerBackend::stopAll() {
  for (int ch = 1; ch <= kAudioChannels; ++ch) endVoice(ch);
}

void MixerBackend::setVolume(int channel, double volume) {
  Mix_Volume(channel - 1, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

std::vector<AudioBackend::Ended> MixerBackend::poll() {
  bank_->decodeOneHere();
  std::vector<Ended> out;
  out.swap(ended_);
  for (int ch = 1; ch <= kAudioChannels; ++ch) {
    StreamVoice* voice = voices_[static_cast<std::size_t>(ch - 1)].get();
    if (!voice || !(voice->drained() || voice->failed())) continue;
    if (voice->failed())
      out.push_back({ch, "audio: music stream \"" + voice->file() + "\" stopped: " + voice->failure()});
    // A counted stream that has played out leaves its channel as a chunk would.
    endVoice(ch);
  }
  return out;
}

}  // namespace engine
