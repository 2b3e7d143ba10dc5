#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/backend.h"

namespace engine {

// The page's sound is played by the browser (WebAudioBackend): a channel's play is a source
// node started at an offset into its sound, looping over it and stopped at a time. What the
// channel stands at is kept here, in seconds of the audio context's clock, which runs on the
// browser's audio thread and so goes on while the page's thread is held.
struct WebChannel {
  std::string path;  // empty while idle
  Loops loops;
  bool paused = false;
  double startedAt = 0;  // when the unpaused stretch began
  double played = 0;     // sounded before that stretch

  bool idle() const { return path.empty(); }
  // How far into the whole play (every pass) the channel is at `now`.
  double position(double now) const { return played + (paused ? 0 : now - startedAt); }
  void play(std::string soundPath, Loops l, double now);
  void pause(double now);
  void resume(double now);
  void stop() { *this = {}; }
};

// What a source node is told so that it sounds from `position` on: where in the sound it
// starts, whether it loops (its seam is the buffer's own ends, so sample-exact), and how long
// after its start it stops, for a counted play. Nothing once every pass has sounded.
struct SourceStart {
  double offset = 0;
  bool loop = false;
  std::optional<double> stopAfter;
};
std::optional<SourceStart> sourceFrom(double position, double soundSeconds, Loops loops);

// The decoded sounds the browser holds, by path: those a loaded sound holds stay, and those
// no one holds are let go, least recently used first, past a budget, as the native sound bank
// keeps its samples: a level's effects are loaded again at every entry.
class DecodedFiles {
 public:
  explicit DecodedFiles(std::size_t budgetBytes) : budget_(budgetBytes) {}
  void hold(const std::string& path);
  void release(const std::string& path);
  // A decode finished with this many bytes of samples.
  void decoded(const std::string& path, std::size_t bytes);
  bool known(const std::string& path) const { return files_.count(path) != 0; }
  // The paths to let go now; they are forgotten here.
  std::vector<std::string> overBudget();

 private:
  struct File {
    int holders = 0;
    std::size_t bytes = 0;
    std::uint64_t lastUse = 0;
  };
  std::size_t budget_;
  std::uint64_t tick_ = 0;
  std::map<std::string, File> files_;
};

}  // namespace engine
