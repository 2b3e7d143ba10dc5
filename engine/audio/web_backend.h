#pragma once
#ifdef __EMSCRIPTEN__
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/backend.h"
#include "engine/audio/web_channel.h"

namespace engine {

// The page's sound, played by the browser (Web Audio, engine/audio/web_audio.js): every file
// is decoded by the browser off the page's thread (decodeAudioData), each channel is a gain
// node, each play a buffer source node. The browser mixes on its audio thread, so a frame that
// holds the page's thread, however long, leaves no gap. SDL's audio device is never opened.
//
// A load answers at once with the length its headers give (a stream checked as the device
// checks it) and begins the decode; a play asked before its decode has finished starts once it
// has, at the place the channel's clock has reached by then, so it stays in step with the
// game's time and with a track started beside it.
class WebAudioBackend : public AudioBackend {
 public:
  // Null with a reason when the browser has no Web Audio.
  static std::unique_ptr<WebAudioBackend> open(std::string& error);
  ~WebAudioBackend() override;

  const char* name() const override { return "Web Audio"; }
  std::shared_ptr<SoundData> load(const std::string& path, const std::string& file, std::string& error) override;
  std::shared_ptr<SoundData> loadStream(const std::string& path, const std::string& file, std::string& error) override;
  void loadAhead(const std::string& path) override;
  void checkAhead(const std::string& path, bool stream) override;
  void play(int channel, const SoundData& sound, Loops loops) override;
  void pause(int channel) override;
  void resume(int channel) override;
  void stop(int channel) override;
  void stopAll() override;
  void setVolume(int channel, double volume) override;
  void dispose(const std::string&) override {}
  void hold(bool held) override;
  std::vector<Ended> poll() override;

  // The budget of decoded samples no loaded sound holds.
  static constexpr std::size_t kUnheldBytes = 24u << 20;
  struct Files;  // what the loaded sounds hold

 private:
  WebAudioBackend();
  std::shared_ptr<SoundData> made(const std::string& path, const std::string& file, double lengthMs);
  void decode(const std::string& path);
  // Starts the channel's source if its sound is decoded; false while it is not.
  bool start(int channel);

  std::shared_ptr<Files> files_;
  WebChannel channels_[kAudioChannels];
  bool waiting_[kAudioChannels] = {};  // played, its sound still decoding
  std::vector<std::string> decoding_;
  std::vector<Ended> ended_;
  // What the files' checks found, kept while each file stays (sound_check.h).
  struct Checked {
    std::optional<double> ms;
    std::string error;
  };
  struct Probed {
    std::optional<double> lengthMs;
    std::string error;
  };
  const Checked& checked(const std::string& path);
  const Probed& probed(const std::string& path);
  ByFile<Checked> checks_;
  ByFile<Probed> probes_;
};

}  // namespace engine
#endif
