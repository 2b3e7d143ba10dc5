#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/backend.h"
#include "engine/audio/sound_check.h"
#include "engine/core/clock.h"

namespace engine {

class RecordingBackend;

constexpr int kAudioChannels = 32;  // channels are numbered 1..kAudioChannels

// A loaded sound. Empty when the load failed or after dispose; operations on an empty or
// stale handle do nothing.
struct SoundHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SoundHandle&) const = default;
};

enum class ChannelStatus { idle, playing, paused };

struct ChannelState {
  ChannelStatus status = ChannelStatus::idle;
  SoundHandle sound;  // empty while idle
  std::string file;   // the name it was loaded by
  Loops loops;
  // Passes still to play, the one under way included; Loops::kEndless without end.
  int loopsLeft = 0;
};

struct PlayRecord {
  int channel = 0;
  std::string file;
  Loops loops;
  bool operator==(const PlayRecord&) const = default;
};

// Numbered channels with a volume each, owned by the engine so volumes outlive scenes.
// Short sounds are decoded whole; music is a stream, played from its file as it is heard.
// Both play on a channel, so music is paused, resumed and turned down by its channel number
// like any other sound, and two tracks play at once on two channels.
//
// Channel state follows the virtual clock: a sound played N times is idle once N times its
// length of unpaused virtual time has passed, whichever backend plays it.
class Audio {
 public:
  // Starts on the silent recording backend; the game switches to the device with useMixer().
  explicit Audio(const Clock& clock);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Plays through SDL_mixer; in a browser page, through the browser's Web Audio
  // (WebAudioBackend). Without an audio device it stays silent (recording backend)
  // and says so on the console once; returns whether the device is in use.
  bool useMixer();
  // Silent backend that records every call; headerOnly skips the decoder.
  void useRecorder(SoundCheck check = SoundCheck::automatic);
  // The recording backend in use, or null while SDL_mixer plays.
  RecordingBackend* recorder();
  const char* backendName() const { return backend_->name(); }

  // Folder the sound names are looked up in (the assets' sound folder by default).
  void setSoundFolder(std::string folder) { folder_ = std::move(folder); }
  const std::string& soundFolder() const { return folder_; }

  // Loads a file of the sound folder by name ("jump.wav", "theme.mp3"). A refused name, a
  // missing file or one that cannot be decoded gives one console line and an empty handle.
  SoundHandle load(const std::string& name);
  // The same for a music stream (an MP3 file): only its headers are read now, and it is
  // decoded a block at a time while it plays. A file that is empty, cut short or no MP3 is
  // refused here, with its one line, so its channel stays silent.
  SoundHandle loadStream(const std::string& name);
  // A sound that a scene about to be entered will load: on the device it is decoded now on a
  // worker beside the game, so that the load finds it done, and the file's checks are made in
  // the next frames (one a frame, more while the frame has time to spare). A music stream
  // (`stream`) has its checks made ahead only. Names that load would refuse are ignored.
  void loadAhead(const std::string& name, bool stream = false);
  // Stops every channel playing the sound and forgets it.
  void dispose(SoundHandle sound);
  bool loaded(SoundHandle sound) const { return sounds_.count(sound.id) != 0; }

  // Replaces whatever the channel held. An empty or disposed handle plays nothing.
  void play(int channel, SoundHandle sound, Loops loops = Loops::once());
  void pause(int channel);
  // Only a paused channel resumes; on any other channel it does nothing.
  void resume(int channel);
  void stop(int channel);
  void stopAll();
  // Holds every channel that sounds (the game put away) and gives back exactly those; the
  // channels' own pause and resume are not touched, nor is their time.
  void holdAll();
  void giveBackAll();

  // Clamped to 0..1; kept across sounds, stops and scenes. Channels start at 1.
  void setVolume(int channel, double volume);
  double volume(int channel) const;

  ChannelState state(int channel) const;

  // Once a frame (the engine calls it): lets the backend end what its streams have ended. A
  // stream that a read error ended leaves its line and an idle channel.
  void poll();

  // What was played since the last call (for the scenario runner), oldest first. Only the
  // latest kMaxPlayRecords are kept: the game itself never asks, and a long session must
  // not grow a record of every sound.
  std::vector<PlayRecord> takePlays();
  static constexpr std::size_t kMaxPlayRecords = 4096;

 private:
  struct Loaded {
    std::string name;
    std::string path;
    bool stream = false;
    std::shared_ptr<SoundData> data;  // null when a backend switch could not reload it
  };
  struct Channel {
    double volume = 1.0;
    std::uint64_t sound = 0;  // 0: idle
    Loops loops;
    bool paused = false;
    TimeUs startedUs = 0;  // when the unpaused stretch began
    TimeUs playedUs = 0;   // unpaused time before that stretch
  };

  const Clock& clock_;
  std::unique_ptr<AudioBackend> backend_;
  std::string folder_;
  std::uint64_t nextId_ = 1;
  std::map<std::uint64_t, Loaded> sounds_;
  ByFile<std::optional<std::string>> cutChecks_;  // whether a file is cut short
  struct CheckAhead {
    std::string path;
    bool stream = false;
    bool operator==(const CheckAhead&) const = default;
  };
  std::deque<CheckAhead> checksAhead_;
  Channel channels_[kAudioChannels];
  std::vector<PlayRecord> plays_;
  std::vector<int> held_;  // the channels holdAll holds

  void checkAhead();
  void detach();
  void attach(std::unique_ptr<AudioBackend> backend);
  Channel* channelOrLog(int channel, const char* operation);
  bool live(const Channel& c) const;
  double unpausedUs(const Channel& c) const;  // how long the channel has sounded since its play
  SoundHandle load(const std::string& name, bool stream);
  std::shared_ptr<SoundData> shared(const std::string& path, bool stream) const;
  const std::optional<std::string>& cutShort(const std::string& path);
};

}  // namespace engine
