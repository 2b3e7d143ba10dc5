#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct mpg123_handle_struct;

namespace engine {

// What loading a music stream learns from its file's headers.
struct StreamInfo {
  int rate = 0;             // frames per second
  int fileChannels = 0;     // as encoded; the reader gives stereo either way
  std::int64_t frames = 0;  // the whole track, without the encoder's padding
  double lengthMs() const { return rate > 0 ? static_cast<double>(frames) * 1000.0 / rate : 0; }
};

// Checks an MP3 file for streaming without decoding it: that it is MP3 with frames that
// follow each other, not cut short, and its rate, channels and length. The verdict is kept
// for the process while the file's size and time stay the same. Nothing, with a reason, when
// it cannot be streamed.
std::optional<StreamInfo> probeStream(const std::string& path, std::string& error);

// Decodes one MP3 file through libmpg123, a block at a time, to interleaved signed 16-bit
// stereo at the file's own rate. Used by one thread at a time.
class Mp3Reader {
 public:
  static std::unique_ptr<Mp3Reader> open(const std::string& path, std::string& error);
  ~Mp3Reader();
  Mp3Reader(const Mp3Reader&) = delete;
  Mp3Reader& operator=(const Mp3Reader&) = delete;

  const StreamInfo& info() const { return info_; }
  // Up to `frames` stereo frames into out. Fewer only at the end of the file; 0 there, or on
  // an error, which error() then names.
  std::size_t read(std::int16_t* out, std::size_t frames);
  // Back to the first frame, for the next pass of a loop.
  bool rewind();
  const std::string& error() const { return error_; }

 private:
  Mp3Reader() = default;
  mpg123_handle_struct* handle_ = nullptr;
  std::string path_;
  StreamInfo info_;
  std::string error_;
};

}  // namespace engine
