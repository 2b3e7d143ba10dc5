#include "engine/audio/sound_bank.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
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

}  // namespace

// A sound decoded a piece at a time: its headers (a WAV whole), then an MP3's samples
// kBlockFrames at a time, then the conversion to the output's format.
class SoundDecoding {
 public:
  static constexpr std::size_t kBlockFrames = 8192;  // about 0.2 s of sound, 0.2 ms here

  SoundDecoding(std::string path, OutputFormat out) : path_(std::move(path)), out_(out) {}
  // Pieces until `until`, one at least; to the end without it. True once the sound is done:
  // `pcm` holds it, or `error` says why not.
  bool advance(std::optional<std::chrono::steady_clock::time_point> until) {
    while (stage_ != Stage::done) {
      piece();
      if (until && std::chrono::steady_clock::now() >= *until) break;
    }
    return stage_ == Stage::done;
  }
  std::optional<std::vector<std::uint8_t>> pcm;
  std::string error;

 private:
  enum class Stage { start, samples, convert, done };
  void piece() {
    switch (stage_) {
      case Stage::start:
        stage_ = begin() ? Stage::samples : Stage::done;
        return;
      case Stage::samples:
        readBlock();
        return;
      case Stage::convert:
        pcm = converted(reinterpret_cast<const std::uint8_t*>(samples_.data()), got_ * 4, AUDIO_S16SYS, 2,
                        reader_->info().rate, out_, error);
        reader_.reset();
        samples_ = {};
        stage_ = Stage::done;
        return;
      case Stage::done:
        return;
    }
  }
  // True when samples are to be read: an MP3 whose frames follow each other from the first
  // on, as the silent backend's check wants.
  bool begin() {
    std::ifstream in(path_, std::ios::binary);
    unsigned char head[4] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    if (in.gcount() < 4) {
      error = in ? "too short for a sound" : "cannot be opened";
      return false;
    }
    if (head[0] == 'R' && head[1] == 'I' && head[2] == 'F' && head[3] == 'F') {
      pcm = decodeWav(path_, out_, error);
      return false;
    }
    if (!((head[0] == 'I' && head[1] == 'D' && head[2] == '3') || (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0))) {
      error = "not a WAV or MP3 file";
      return false;
    }
    if (!checkSoundFile(path_, error)) return false;
    reader_ = Mp3Reader::open(path_, error);
    if (!reader_) return false;
    // The headers' length is a close guess for a file without the encoder's tag: read to the end.
    samples_.resize(static_cast<std::size_t>(reader_->info().frames) * 2 + 4096);
    return true;
  }
  void readBlock() {
    const std::size_t room = std::min(kBlockFrames, samples_.size() / 2 - got_);
    const std::size_t n = reader_->read(samples_.data() + got_ * 2, room);
    got_ += n;
    if (got_ * 2 == samples_.size()) samples_.resize(samples_.size() * 2);
    if (n > 0) return;
    if (got_ == 0) {
      error = reader_->error().empty() ? "no sound in it" : reader_->error();
      stage_ = Stage::done;
      return;
    }
    stage_ = Stage::convert;
  }

  std::string path_;
  OutputFormat out_;
  Stage stage_ = Stage::start;
  std::unique_ptr<Mp3Reader> reader_;
  std::vector<std::int16_t> samples_;
  std::size_t got_ = 0;
};

std::optional<std::vector<std::uint8_t>> decodeWhole(const std::string& path, OutputFormat out, std::string& error) {
  SoundDecoding d(path, out);
  d.advance(std::nullopt);
  error = std::move(d.error);
  return std::move(d.pcm);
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

void SoundBank::decodePiece(std::unique_lock<std::mutex>& lock, Entry& e,
                            std::optional<std::chrono::steady_clock::time_point> until) {
  e.started = e.busy = true;
  if (!e.decoding) e.decoding = std::make_unique<SoundDecoding>(e.path, out_);
  SoundDecoding& d = *e.decoding;
  lock.unlock();
  const bool finished = d.advance(until);
  lock.lock();
  e.busy = false;
  if (!finished) return;
  if (d.pcm) e.pcm = std::make_shared<const Pcm>(std::move(*d.pcm));
  e.error = std::move(d.error);
  e.decoding.reset();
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
      worker_ = std::make_unique<platform::BackgroundWorker>(
          mutex_, [this](platform::BackgroundWorker::Lock& lock) { return decodeNext(lock); });
  }
  worker_->wake();
}

std::shared_ptr<const SoundBank::Pcm> SoundBank::get(const std::string& path, std::string& error) {
  std::unique_lock lock(mutex_);
  auto entry = *find(path);
  // What the worker is not decoding now is decoded here rather than waited for behind it.
  while (!entry->done) {
    if (!entry->busy)
      decodePiece(lock, *entry, std::nullopt);
    else  // busy, so the worker was made
      worker_->waitUntil(lock, [&] { return entry->done || !entry->busy; });
  }
  error = entry->error;
  auto pcm = entry->pcm;
  trim();
  return pcm;
}

bool SoundBank::decodeOneHere() {
  std::unique_lock lock(mutex_);
  ++frames_;
  auto it = std::find_if(entries_.begin(), entries_.end(), [this](const auto& e) {
    return !e->done && !e->busy && e->askedAt + kFramesBeforeHelp <= frames_;
  });
  if (it == entries_.end()) return false;
  auto entry = *it;  // kept while the lock is let go
  // A piece within the frame's budget; the frames after go on with it.
  platform::frame_budget::Spending spending;
  decodePiece(lock, *entry, platform::frame_budget::until());
  return true;
}

bool SoundBank::decodeNext(platform::BackgroundWorker::Lock& lock) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->done && !e->busy; });
  if (it == entries_.end()) return false;
  auto entry = *it;  // kept while the lock is let go
  // On the loop a piece within the frame's budget, the next step going on with it; a thread
  // decodes it whole.
  std::optional<std::chrono::steady_clock::time_point> until;
  if (worker_->onLoop()) until = platform::frame_budget::until();
  decodePiece(lock, *entry, until);
  return true;
}

}  // namespace engine
