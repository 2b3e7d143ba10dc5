#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// How many times a sound plays on its channel.
struct Loops {
  static constexpr int kEndless = -1;
  int times = 1;  // 1 once, N N times, kEndless without end

  static constexpr Loops once() { return {1}; }
  static constexpr Loops count(int n) { return {n < 1 ? 1 : n}; }
  static constexpr Loops endless() { return {kEndless}; }
  constexpr bool isEndless() const { return times == kEndless; }
  bool operator==(const Loops&) const = default;
};

// How the silent backend checks that a file is a sound: with the SDL_mixer decoder on the
// dummy audio driver where it can, else (or when told to) by reading the file's headers.
enum class SoundCheck { automatic, headerOnly };

// A loaded sound as a backend holds it.
class SoundData {
 public:
  explicit SoundData(std::string file, double lengthMs) : file_(std::move(file)), lengthMs_(lengthMs) {}
  virtual ~SoundData() = default;
  const std::string& file() const { return file_; }  // the name it was loaded by
  double lengthMs() const { return lengthMs_; }

 private:
  std::string file_;
  double lengthMs_;
};

// What the channels play through. Channels are 1-based; every call comes from the main thread.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Null with a reason when the file cannot be read or decoded.
  virtual std::shared_ptr<SoundData> load(const std::string& path, const std::string& file,
                                          std::string& error) = 0;
  // A music stream: played from its file as it is heard. Loading reads only its headers;
  // null with a reason when it is no MP3 that can be streamed.
  virtual std::shared_ptr<SoundData> loadStream(const std::string& path, const std::string& file,
                                                std::string& error) = 0;
  // A sound that a scene about to be entered will load: decoded ahead where that costs.
  virtual void loadAhead(const std::string& path) { (void)path; }
  // Makes now, and keeps for the load, the checks that a load (or a stream's load) of the
  // file will make; called in frames with time to spare, before the scene's entry.
  virtual void checkAhead(const std::string& path, bool stream) {
    (void)path;
    (void)stream;
  }
  virtual void play(int channel, const SoundData& sound, Loops loops) = 0;
  virtual void pause(int channel) = 0;
  virtual void resume(int channel) = 0;
  virtual void stop(int channel) = 0;
  virtual void stopAll() = 0;
  virtual void setVolume(int channel, double volume) = 0;
  // The game is put away (its sounding channels already paused) or back: a device that can
  // be let go of meanwhile is.
  virtual void hold(bool held) { (void)held; }
  // The handle is gone; the data itself goes with its last holder.
  virtual void dispose(const std::string& file) = 0;

  // Once a frame: the channels whose stream ended early (a read error), each with the line
  // that says so. The channel is silent from then on.
  struct Ended {
    int channel = 0;
    std::string line;
  };
  virtual std::vector<Ended> poll() { return {}; }
};

}  // namespace engine
