#include "engine/audio/mp3_stream.h"

#include <mpg123.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <tuple>

#include "engine/audio/sound_check.h"

namespace engine {

namespace {

void initialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}

// Levels load the same tracks at every entry; what a file's check found is kept while the
// file is unchanged.
struct Verdict {
  std::optional<StreamInfo> info;
  std::string error;
};
using VerdictKey = std::tuple<std::string, std::uintmax_t, std::filesystem::file_time_type>;
std::mutex verdictMutex;
std::map<VerdictKey, Verdict>& verdicts() {
  static std::map<VerdictKey, Verdict> v;
  return v;
}

std::optional<StreamInfo> check(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[4] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  if (in.gcount() == 0) {
    error = "the file is empty";
    return std::nullopt;
  }
  const bool id3 = in.gcount() >= 3 && head[0] == 'I' && head[1] == 'D' && head[2] == '3';
  const bool sync = in.gcount() >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
  if (!id3 && !sync) {
    error = "not an MP3 file";
    return std::nullopt;
  }
  // Frames that follow each other from the first on: the decoder itself would skip noise
  // in search of something that looks like a frame.
  if (!checkSoundFile(path, error)) return std::nullopt;
  if (auto cut = soundCutShort(path)) {
    error = *cut;
    return std::nullopt;
  }
  auto reader = Mp3Reader::open(path, error);
  if (!reader) return std::nullopt;
  return reader->info();
}

}  // namespace

std::optional<StreamInfo> probeStream(const std::string& path, std::string& error) {
  std::error_code sizeError, timeError;
  const auto size = std::filesystem::file_size(path, sizeError);
  const auto time = std::filesystem::last_write_time(path, timeError);
  if (sizeError || timeError) {
    error = (sizeError ? sizeError : timeError).message();
    return std::nullopt;
  }
  const VerdictKey key{path, size, time};
  {
    std::lock_guard lock(verdictMutex);
    auto it = verdicts().find(key);
    if (it != verdicts().end()) {
      error = it->second.error;
      return it->second.info;
    }
  }
  Verdict v;
  v.info = check(path, v.error);
  std::lock_guard lock(verdictMutex);
  verdicts()[key] = v;
  error = v.error;
  return v.info;
}

std::unique_ptr<Mp3Reader> Mp3Reader::open(const std::string& path, std::string& error) {
  initialiseOnce();
  int rc = MPG123_OK;
  std::unique_ptr<Mp3Reader> r(new Mp3Reader());
  r->handle_ = mpg123_new(nullptr, &rc);
  if (!r->handle_) {
    error = mpg123_plain_strerror(rc);
    return nullptr;
  }
  mpg123_handle* h = r->handle_;
  // Quiet: the game's console says what went wrong. Gapless: the encoder's padding is left
  // out, so a loop goes on without a gap. One rate for the whole file: a track that changes
  // rate in the middle is not one.
  mpg123_param(h, MPG123_FLAGS, MPG123_QUIET | MPG123_GAPLESS | MPG123_NO_FRANKENSTEIN, 0);
  mpg123_format_none(h);
  mpg123_format2(h, 0, MPG123_STEREO, MPG123_ENC_SIGNED_16);
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_open(h, path.c_str()) != MPG123_OK || mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK) {
    error = mpg123_strerror(h);
    return nullptr;
  }
  long accurate = 0;
  // Without the encoder's length tag the length is a guess from the file's size; walking the
  // frame headers makes it exact without decoding.
  if (mpg123_getstate(h, MPG123_ACCURATE, &accurate, nullptr) != MPG123_OK || !accurate) mpg123_scan(h);
  const off_t frames = mpg123_length(h);
  mpg123_frameinfo2 frame{};
  mpg123_info(h, &frame);
  if (frames <= 0 || rate <= 0) {
    error = "no length or rate in its headers";
    return nullptr;
  }
  r->path_ = path;
  r->info_.rate = static_cast<int>(rate);
  r->info_.fileChannels = frame.mode == MPG123_M_MONO ? 1 : 2;
  r->info_.frames = frames;
  return r;
}

Mp3Reader::~Mp3Reader() {
  if (!handle_) return;
  mpg123_close(handle_);
  mpg123_delete(handle_);
}

std::size_t Mp3Reader::read(std::int16_t* out, std::size_t frames) {
  std::size_t got = 0;
  const std::size_t frameBytes = 2 * sizeof(std::int16_t);
  while (got < frames) {
    std::size_t done = 0;
    unsigned char* at = reinterpret_cast<unsigned char*>(out + 2 * got);
    const int rc = mpg123_read(handle_, at, (frames - got) * frameBytes, &done);
    got += done / frameBytes;
    if (rc == MPG123_OK || rc == MPG123_NEW_FORMAT) {
      if (done == 0 && rc == MPG123_OK) break;  // no progress: the reader has nothing more to give
      continue;
    }
    if (rc != MPG123_DONE) error_ = mpg123_strerror(handle_);
    break;
  }
  return got;
}

bool Mp3Reader::rewind() {
  // Opened afresh rather than sought back: after a seek the decoder's state is not that of
  // a fresh start, and the next pass would differ from the first by a little.
  mpg123_close(handle_);
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_open(handle_, path_.c_str()) == MPG123_OK && mpg123_getformat(handle_, &rate, &channels, &encoding) == MPG123_OK)
    return true;
  error_ = mpg123_strerror(handle_);
  return false;
}

}  // namespace engine
