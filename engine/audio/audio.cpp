/*
 * Keeps a table of loaded sounds by handle and a state record for each numbered channel, and
 * passes the actual playing to a replaceable backend. A load checks the name and the file, then
 * shares data already held for the same path or asks the backend for it. Play, pause and stop tell
 * the backend and update the channel record, while whether a channel still sounds is worked out
 * from the clock when someone asks. Switching backends goes through detach, then attach, which
 * reloads the table's sounds so that handles and volumes carry over. Poll, called once a frame,
 * clears channels whose streams failed and works through the queue of checks made ahead.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/mixer_backend.h"
#include "engine/audio/recording_backend.h"
#include "engine/audio/sound_check.h"
#include "engine/audio/web_backend.h"
#include "engine/core/log.h"
#include "engine/platform/background_worker.h"

#ifndef GAME_ASSETS_DIR
#define GAME_ASSETS_DIR "assets"
#endif

namespace engine {

namespace {

// Names come from game data; only plain names inside the sound folder are let through.
bool insideFolder(const std::string& name) {
  // An embedded zero byte would end the path early for the C file calls, so the file opened would
  // not be the name checked here.
  if (name.empty() || name.find('\0') != std::string::npos) return false;
  if (name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':')) return false;
  std::size_t start = 0;
  // The bound is <= so that an empty last part ends the loop normally. "a/../b" gives the parts
  // "a" and "..", and is refused at the second.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
    // The whole part must equal "..", so a name such as "a..b.wav" passes.
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

Audio::Audio(const Clock& clock) : clock_(clock), folder_(GAME_ASSETS_DIR "/sounds") {
  attach(std::make_unique<RecordingBackend>());
}

Audio::~Audio() { detach(); }

// Volumes and the table's names and paths stay, since attach rebuilds from them. Playing stops
// before the sound data is released, and the data goes before the backend that made it. Until
// attach runs, backend_ is null and the other methods must not be called.
void Audio::detach() {
  if (!backend_) return;
  backend_->stopAll();
  for (auto& c : channels_) {
    c.sound = 0;
    c.paused = false;
  }
  for (auto& [id, s] : sounds_) s.data.reset();
  backend_.reset();
}

void Audio::attach(std::unique_ptr<AudioBackend> backend) {
  backend_ = std::move(backend);
  // Handles stay valid across a switch: each sound is read again by the new backend.
  for (auto& [id, s] : sounds_) {
    // Two handles on one file share data again: the first reloads it and the second finds it here.
    // A sound that fails to reload keeps its entry with null data, and play then ignores it.
    s.data = shared(s.path, s.stream);
    if (s.data) continue;
    std::string error;
    s.data = s.stream ? backend_->loadStream(s.path, s.name, error) : backend_->load(s.path, s.name, error);
    if (!s.data) logLine("audio: sound " + inQuotes(s.name) + " cannot be decoded: " + error);
  }
  // Only volumes that differ from full are sent, so a new backend has to start with its channels
  // at 1.0.
  for (int ch = 1; ch <= kAudioChannels; ++ch)
    if (channels_[ch - 1].volume != 1.0) backend_->setVolume(ch, channels_[ch - 1].volume);
}

bool Audio::useMixer() {
  // Let go first: a silent backend may hold the dummy device, which the mixer would share.
  detach();
  std::string error;
#ifdef __EMSCRIPTEN__
  // The page's sound is the browser's to mix, on its own thread: SDL's device would mix on
  // the page's, and every long frame would be a gap.
  auto mixer = WebAudioBackend::open(error);
#else
  auto mixer = MixerBackend::open(error);
#endif
  if (!mixer) {
    logLine("audio: no audio device (" + error + "); the game runs without sound");
    // A backend is put in place on failure too, because the other methods use backend_ without a
    // null check.
    attach(std::make_unique<RecordingBackend>());
    return false;
  }
  attach(std::move(mixer));
  return true;
}

void Audio::useRecorder(SoundCheck check) {
  detach();
  attach(std::make_unique<RecordingBackend>(check));
}

RecordingBackend* Audio::recorder() { return dynamic_cast<RecordingBackend*>(backend_.get()); }

// The stream flag is part of the match because a backend makes different data for the same file
// loaded whole and loaded as a stream.
std::shared_ptr<SoundData> Audio::shared(const std::string& path, bool stream) const {
  for (auto& [id, s] : sounds_)
    if (s.path == path && s.stream == stream && s.data) return s.data;
  return nullptr;
}

SoundHandle Audio::load(const std::string& name) { return load(name, false); }
SoundHandle Audio::loadStream(const std::string& name) { return load(name, true); }

void Audio::loadAhead(const std::string& name, bool stream) {
  if (!insideFolder(name)) return;
  const std::string path = folder_ + "/" + name;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  if (!stream) backend_->loadAhead(path);
  const CheckAhead check{path, stream};
  if (std::find(checksAhead_.begin(), checksAhead_.end(), check) == checksAhead_.end()) checksAhead_.push_back(check);
}

void Audio::checkAhead() {
  // In the page a check reads the whole file, several milliseconds on a phone: made in the
  // frames before the entry, the entry's own loads find them kept.
  namespace budget = platform::frame_budget;
  // The first pass can run on owedAPiece alone, so the queue moves on even in a busy frame; each
  // later pass needs allows.
  for (bool first = budget::owedAPiece(); !checksAhead_.empty() && (first || budget::allows()); first = false) {
    const CheckAhead check = checksAhead_.front();
    checksAhead_.pop_front();
    budget::Spending spending;
    backend_->checkAhead(check.path, check.stream);
    if (!check.stream) cutShort(check.path);
  }
}

SoundHandle Audio::load(const std::string& name, bool stream) {
  if (!insideFolder(name)) {
    logLine("audio: refused sound name " + inQuotes(name) + ": it must name a file inside the sound folder");
    return {};
  }
  const std::string path = folder_ + "/" + name;
  std::error_code ec;
  // One look at the file: in the page each is a walk of the file system's path.
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) {
    logLine("audio: sound " + inQuotes(name) + " not found in " + folder_);
    return {};
  }
  // The trial open finds a file that exists but may not be read, which the status alone does not
  // tell.
  if (!std::filesystem::is_regular_file(status) || !std::ifstream(path, std::ios::binary)) {
    logLine("audio: sound " + inQuotes(name) + " cannot be read");
    return {};
  }
  auto data = shared(path, stream);
  if (!data && stream) {
    std::string error;
    data = backend_->loadStream(path, name, error);
    if (!data) {
      logLine("audio: music stream " + inQuotes(name) + " cannot be played: " + error);
      return {};
    }
  } else if (!data) {
    std::string error;
    data = backend_->load(path, name, error);
    if (!data) {
      logLine("audio: sound " + inQuotes(name) + " cannot be decoded: " + error);
      return {};
    }
    // Reached only when the data was newly loaded, so further loads that share it do not repeat
    // the warning.
    if (const auto& cut = cutShort(path)) logLine("audio: sound " + inQuotes(name) + " is " + *cut + "; it plays as far as it goes");
  }
  // Each successful load gets its own id, even for a file already loaded. Ids start at 1 and are
  // not reused, so a stale handle cannot match a later sound and 0 stays free for the empty
  // handle.
  const std::uint64_t id = nextId_++;
  sounds_[id] = Loaded{name, path, stream, std::move(data)};
  return SoundHandle{id};
}

const std::optional<std::string>& Audio::cutShort(const std::string& path) {
  return cutChecks_.get(path, [&] { return soundCutShort(path); });
}

// Only channels started with this very handle stop; another handle on the same file keeps playing
// from the shared data. They are cleared before the entry goes, because state looks a live
// channel's sound up without checking that it exists.
void Audio::dispose(SoundHandle sound) {
  auto it = sounds_.find(sound.id);
  if (it == sounds_.end()) return;
  for (int ch = 1; ch <= kAudioChannels; ++ch) {
    Channel& c = channels_[ch - 1];
    if (c.sound != sound.id) continue;
    backend_->stop(ch);
    c.sound = 0;
    c.paused = false;
  }
  const std::string name = it->second.name;
  sounds_.erase(it);
  backend_->dispose(name);
}

Audio::Channel* Audio::channelOrLog(int channel, const char* operation) {
  if (channel >= 1 && channel <= kAudioChannels) return &channels_[channel - 1];
  logLine(std::string("audio: ") + operation + " refused on channel " + std::to_string(channel) + ": channels are 1.." +
          std::to_string(kAudioChannels));
  return nullptr;
}

// Played at 0, paused at 300000, resumed at 500000 and asked at 600000, a channel gives 300000 +
// 100000 = 400000.
double Audio::unpausedUs(const Channel& c) const {
  return static_cast<double>(c.playedUs + (c.paused ? 0 : clock_.nowUs() - c.startedUs));
}

// A finished sound leaves its id in the channel, so a nonzero id does not mean it still plays. A
// 250 ms sound played 3 times is live below 750000 microseconds and idle from there on. A paused
// channel counts as live whatever its time.
bool Audio::live(const Channel& c) const {
  if (c.sound == 0) return false;
  if (c.paused || c.loops.isEndless()) return true;
  auto it = sounds_.find(c.sound);
  if (it == sounds_.end() || !it->second.data) return false;
  return unpausedUs(c) < it->second.data->lengthMs() * 1000.0 * c.loops.times;
}

void Audio::play(int channel, SoundHandle sound, Loops loops) {
  Channel* c = channelOrLog(channel, "play");
  if (!c) return;
  auto it = sounds_.find(sound.id);
  if (it == sounds_.end() || !it->second.data) return;
  // A count of 0 or -5 plays once; -1 is the endless mark and passes through.
  if (!loops.isEndless() && loops.times < 1) loops = Loops::once();
  backend_->play(channel, *it->second.data, loops);
  c->sound = sound.id;
  c->loops = loops;
  c->paused = false;
  c->startedUs = clock_.nowUs();
  c->playedUs = 0;
  // Dropping the older half at once, 2048 of 4096 records, keeps the costly shift to the front
  // rare.
  if (plays_.size() >= kMaxPlayRecords) plays_.erase(plays_.begin(), plays_.begin() + kMaxPlayRecords / 2);
  plays_.push_back({channel, it->second.name, loops});
}

void Audio::pause(int channel) {
  Channel* c = channelOrLog(channel, "pause");
  // The live test matters: pausing a sound that has already ended would make it count as live
  // until resumed or stopped.
  if (!c || c->paused || !live(*c)) return;
  backend_->pause(channel);
  c->paused = true;
  c->playedUs += clock_.nowUs() - c->startedUs;
}

void Audio::resume(int channel) {
  Channel* c = channelOrLog(channel, "resume");
  if (!c || !c->paused || !live(*c)) return;
  backend_->resume(channel);
  c->paused = false;
  c->startedUs = clock_.nowUs();
}

void Audio::holdAll() {
  for (int ch = 1; ch <= kAudioChannels; ++ch) {
    const Channel& c = channels_[ch - 1];
    // Channels already in held_ are skipped, so a second call does not list them twice. The paused
    // flag is left alone, which lets giveBackAll tell a hold from the game's own pause.
    if (c.paused || !live(c) || std::find(held_.begin(), held_.end(), ch) != held_.end()) continue;
    backend_->pause(ch);
    held_.push_back(ch);
  }
  backend_->hold(true);
}

void Audio::giveBackAll() {
  backend_->hold(false);
  // A channel stopped, run out or paused by the game during the hold is not resumed.
  for (int ch : held_)
    if (live(channels_[ch - 1]) && !channels_[ch - 1].paused) backend_->resume(ch);
  held_.clear();
}

void Audio::stop(int channel) {
  Channel* c = channelOrLog(channel, "stop");
  if (!c || c->sound == 0) return;
  // Also for a sound the clock says has ended: the device may still play its last moment.
  backend_->stop(channel);
  c->sound = 0;
  c->paused = false;
}

void Audio::stopAll() {
  backend_->stopAll();
  for (auto& c : channels_) {
    c.sound = 0;
    c.paused = false;
  }
}

void Audio::setVolume(int channel, double volume) {
  Channel* c = channelOrLog(channel, "volume");
  if (!c) return;
  // NaN is handled first because clamp would hand it through unchanged.
  c->volume = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
  backend_->setVolume(channel, c->volume);
}

double Audio::volume(int channel) const {
  if (channel < 1 || channel > kAudioChannels) return 0;
  return channels_[channel - 1].volume;
}

ChannelState Audio::state(int channel) const {
  ChannelState s;
  if (channel < 1 || channel > kAudioChannels) return s;
  const Channel& c = channels_[channel - 1];
  if (!live(c)) return s;
  s.status = c.paused ? ChannelStatus::paused : ChannelStatus::playing;
  s.sound = SoundHandle{c.sound};
  // The lookup cannot throw: a live channel has a nonzero id, and dispose clears that id from the
  // channels before erasing the entry.
  const Loaded& sound = sounds_.at(c.sound);
  s.file = sound.name;
  s.loops = c.loops;
  s.loopsLeft = c.loops.times;
  if (!c.loops.isEndless() && sound.data && sound.data->lengthMs() > 0) {
    // A 200 ms sound played 3 times and heard for 450 ms has 2 passes done, so 1 is left. The
    // floor of 1 counts the pass under way.
    const int done = static_cast<int>(unpausedUs(c) / (sound.data->lengthMs() * 1000.0));
    s.loopsLeft = std::max(1, c.loops.times - done);
  }
  return s;
}

void Audio::poll() {
  // Only streams that failed are reported here; a sound that simply runs out goes idle by the
  // clock.
  for (const auto& ended : backend_->poll()) {
    logLine(ended.line);
    if (ended.channel < 1 || ended.channel > kAudioChannels) continue;
    Channel& c = channels_[ended.channel - 1];
    c.sound = 0;
    c.paused = false;
  }
  checkAhead();
}

std::vector<PlayRecord> Audio::takePlays() {
  std::vector<PlayRecord> out;
  out.swap(plays_);
  return out;
}

}  // namespace engine
