/*
 * Works out where a channel stands from the times it is given, turns that into a source's start,
 * and chooses which decoded sounds to let go. It calls no audio function itself.
 */
#include "engine/audio/web_channel.h"

#include <algorithm>
#include <cmath>

namespace engine {

void WebChannel::play(std::string soundPath, Loops l, double now) {
  path = std::move(soundPath);
  loops = l;
  paused = false;
  startedAt = now;
  played = 0;
}

void WebChannel::pause(double now) {
  if (idle() || paused) return;
  // Taken before paused is set, since position leaves out the running stretch once it is. Started
  // at 10 s and paused at 13 s, played is 3; resumed at 20 s, the position at 21 s is 4.
  played = position(now);
  paused = true;
}

void WebChannel::resume(double now) {
  if (idle() || !paused) return;
  paused = false;
  startedAt = now;
}

std::optional<SourceStart> sourceFrom(double position, double soundSeconds, Loops loops) {
  // Written this way round so that a NaN length is turned away too.
  if (!(soundSeconds > 0)) return std::nullopt;
  position = std::max(0.0, position);
  SourceStart s;
  s.loop = loops.times != 1;
  if (loops.isEndless()) {
    s.offset = std::fmod(position, soundSeconds);
    return s;
  }
  // A 2 s sound played three times lasts 6 s; at position 4.5 it starts 0.5 s in and stops after
  // 1.5 s.
  const double total = soundSeconds * loops.times;
  if (position >= total) return std::nullopt;
  s.offset = std::fmod(position, soundSeconds);
  // A single pass ends with its buffer; a counted loop is stopped at the end of its last pass.
  if (s.loop) s.stopAfter = total - position;
  return s;
}

void DecodedFiles::hold(const std::string& path) {
  File& f = files_[path];
  ++f.holders;
  f.lastUse = ++tick_;
}

void DecodedFiles::release(const std::string& path) {
  auto it = files_.find(path);
  if (it == files_.end()) return;
  if (it->second.holders > 0) --it->second.holders;
  it->second.lastUse = ++tick_;
}

void DecodedFiles::decoded(const std::string& path, std::size_t bytes) {
  File& f = files_[path];
  f.bytes = bytes;
  // Only a new entry is stamped, so a finishing decode does not make a sound look recently used.
  if (f.lastUse == 0) f.lastUse = ++tick_;
}

std::vector<std::string> DecodedFiles::overBudget() {
  std::size_t unheld = 0;
  for (const auto& [path, f] : files_)
    if (f.holders == 0) unheld += f.bytes;
  std::vector<std::string> out;
  while (unheld > budget_) {
    auto oldest = files_.end();
    // Entries without bytes are passed over: dropping them frees nothing, and their decode may
    // still be running.
    for (auto it = files_.begin(); it != files_.end(); ++it)
      if (it->second.holders == 0 && it->second.bytes > 0 &&
          (oldest == files_.end() || it->second.lastUse < oldest->second.lastUse))
        oldest = it;
    if (oldest == files_.end()) break;
    unheld -= oldest->second.bytes;
    out.push_back(oldest->first);
    files_.erase(oldest);
  }
  return out;
}

}  // namespace engine
