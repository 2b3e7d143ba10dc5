#include "engine/audio/sound_bank.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>

#include "engine/audio/mp3_stream.h"
#include "engine/audio/sound_check.h"

namespace engine {

namespace {

// `bytes` of `format` at `channels` and `rate`, converted whole to the output's format (as
// SDL_mixer converts what it loads; SDL's audio stream keeps back the end of a sound).
std::optional<std::vector<std::uint8_t>> converted(const std::uint8_t* bytes, std::size_t size, SDL_AudioFormat format,
                                                   int channels, int rate, OutputFormat out, std::string& error) {
  SDL_AudioCVT cvt;
  const int needed = SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                       static_cast<Uint8>(out.channels), out.rate);
  if (needed < 0) {
    error = SDL_GetError();
    return std::nullopt;
  }
  if (needed == 0) return std::vector<std::uint8_t>(bytes, bytes + size);
  std::vector<std::uint8_t> pcm(size * static_cast<std::size_t>(cvt.len_mult));
  std::copy(bytes, bytes + size, pcm.begin());
  cvt.buf = pcm.data();
  cvt.len = static_cast<int>(size);
  if (SDL_ConvertAudio(&cvt) != 0) {
    error = SDL_GetError();
    return std::nullopt;
  }
  pcm.resize(static_cast<std::size_t>(cvt.len_cvt));
  pcm.shrink_to_fit();
  return pcm;
}

std::optional<std::vector<std::uint8_t>> decodeWav(const std::string& path, OutputFormat out, std::string& error) {
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
    error = SDL_GetError();
    return std::nullopt;
  }
  auto pcm = converted(buffer, length, spec.format, spec.channels, spec.freq, out, error);
  SDL_FreeWAV(buffer);
  return pcm;
}

std::optional<std::vector<std::uint8_t>> decodeMp3(const std::string& path, OutputFormat out, std::string& error) {
  // Frames that follow each other from the first on, as the silent backend's check wants.
  if (!checkSoundFile(path, error)) return std::nullopt;
  auto reader = Mp3Reader::open(path, error);
  if (!reader) return std::nullopt;
  // The headers' length is a close guess for a file without the encoder's tag: read to the end.
  std::vector<std::int16_t> samples(static_cast<std::size_t>(reader->info().frames) * 2 + 4096);
  std::size_t got = 0;
  while (const std::size_t n = reader->read(samples.data() + got * 2, samples.size() / 2 - got)) {
    got += n;
    if (got * 2 == samples.size()) samples.resize(samples.size() * 2);
  }
  if (got == 0) {
    error = reader->error().empty() ? "no sound in it" : reader->error();
    return std::nullopt;
  }
  return converted(reinterpret_cast<const std::uint8_t*>(samples.data()), got * 4, AUDIO_S16SYS, 2,
                   reader->info().rate, out, error);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> decodeWhole(const std::string& path, OutputFormat out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[4] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  if (in.gcount() < 4) {
    error = in ? "too short for a sound" : "cannot be opened";
    return std::nullopt;
  }
  if (head[0] == 'R' && head[1] == 'I' && head[2] == 'F' && head[3] == 'F') return decodeWav(path, out, error);
  if ((head[0] == 'I' && head[1] == 'D' && head[2] == '3') || (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0))
    return decodeMp3(path, out, error);
  error = "not a WAV or MP3 file";
  return std::nullopt;
}

SoundBank::~SoundBank() = default;

SoundBank::Entries::iterator SoundBank::find(const std::string& path) {
  std::error_code sizeError, timeError;
  const auto size = std::filesystem::file_size(path, sizeError);
  const auto time = std::filesystem::last_write_time(path, timeError);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if ((*it)->path != path) continue;
    // A file changed since it was decoded is decoded again.
    if (!sizeError && !timeError && (*it)->size == size && (*it)->time == time) {
      entries_.splice(entries_.begin(), entries_, it);
      return entries_.begin();
    }
    entries_.erase(it);
    break;
  }
  auto e = std::make_shared<Entry>();
  e->path = path;
  e->size = sizeError ? 0 : size;
  e->time = time;
  entries_.push_front(std::move(e));
  return entries_.begin();
}

void SoundBank::decode(std::unique_lock<std::mutex>& lock, Entry& e) {
  e.started = true;
  lock.unlock();
  std::string error;
  auto pcm = decodeWhole(e.path, out_, error);
  lock.lock();
  if (pcm) e.pcm = std::make_shared<const Pcm>(std::move(*pcm));
  e.error = std::move(error);
  e.done = true;
}

void SoundBank::trim() {
  std::size_t bytes = 0;
  for (auto it = entries_.begin(); it != entries_.end();) {
    const auto& e = **it;
    bytes += e.pcm ? e.pcm->size() : 0;
    // Past the bound, the least recently asked that no sound holds go.
    if (bytes > kKeptBytes && e.done && (!e.pcm || e.pcm.use_count() == 1)) {
      bytes -= e.pcm ? e.pcm->size() : 0;
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void SoundBank::decodeAhead(const std::string& path) {
  {
    std::lock_guard lock(mutex_);
    auto it = find(path);
    if ((*it)->started) return;
    (*it)->askedAt = frames_;
    if (!worker_)
      worker_ = std::make_unique<platform::Beside>(mutex_, [this](platform::Beside::Lock& lock) { return decodeNext(lock); });
  }
  worker_->wake();
}

std::shared_ptr<const SoundBank::Pcm> SoundBank::get(const std::string& path, std::string& error) {
  std::unique_lock lock(mutex_);
  auto entry = *find(path);
  // Not begun on the worker: decoded here rather than waited for behind it.
  if (!entry->started) decode(lock, *entry);
  // Begun, so the worker was made.
  if (!entry->done) worker_->waitUntil(lock, [&] { return entry->done; });
  error = entry->error;
  auto pcm = entry->pcm;
  trim();
  return pcm;
}

bool SoundBank::decodeOneHere() {
  std::unique_lock lock(mutex_);
  ++frames_;
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [this](const auto& e) { return !e->started && e->askedAt + kFramesBeforeHelp <= frames_; });
  if (it == entries_.end()) return false;
  auto entry = *it;  // kept while the lock is let go
  decode(lock, *entry);
  return true;
}

bool SoundBank::decodeNext(platform::Beside::Lock& lock) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->started; });
  if (it == entries_.end()) return false;
  auto entry = *it;  // kept while the lock is let go
  decode(lock, *entry);
  return true;
}

}  // namespace engine
