/*
 * Judges WAV and MP3 files from their bytes and works out their length, without decoding MP3
 * audio. checkSoundFile() reads the file whole, picks the format by its first bytes, then hands a
 * WAV to SDL or walks the MP3's chain of frame headers. soundCutShort() is a separate question,
 * asked of the file afresh: whether it holds as much as its own headers declare. Both MP3 walks
 * start after the ID3 tag and step from frame to frame by the size mp3Frame() computes.
 */
#include "engine/audio/sound_check.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine {

namespace {

std::optional<double> checkWav(const std::string& path, std::string& error) {
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
    error = SDL_GetError();
    return std::nullopt;
  }
  SDL_FreeWAV(buffer);
  // The buffer keeps the file's own format, so the file's own rate counts: 22050 Hz, mono, 16-bit
  // is 44100 bytes a second, and 22050 bytes last 500 ms.
  const double bytesPerSecond = static_cast<double>(spec.freq) * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
  if (bytesPerSecond <= 0) {
    error = "WAV without a sample rate";
    return std::nullopt;
  }
  return length / bytesPerSecond * 1000.0;
}

struct Mp3Frame {
  std::size_t bytes = 0;
  int samples = 0;
  int rate = 0;
};

// One MPEG audio frame header at p, or nothing.
std::optional<Mp3Frame> mp3Frame(const std::uint8_t* p) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
  const int version = (p[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
  const int layer = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I
  const int bitrateIndex = p[2] >> 4;
  const int rateIndex = (p[2] >> 2) & 3;
  const int padding = (p[2] >> 1) & 1;
  // Reserved codes are refused, and so is bitrate index 0, which names no bitrate to compute a
  // frame size from. This also keeps the table lookups below in range and the divisor above zero.
  if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return std::nullopt;

  static constexpr int kBitrates[5][15] = {
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // v1 layer I
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // v1 layer II
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // v1 layer III
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // v2 layer I
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // v2 layers II, III
  };
  static constexpr int kRates[3] = {44100, 48000, 32000};
  const bool v1 = version == 3;
  // The layer code runs backwards, so for v1 code 3 (layer I) gives row 0 and code 1 (layer III)
  // row 2.
  const int row = v1 ? 3 - layer : (layer == 3 ? 3 : 4);
  const int bitrate = kBitrates[row][bitrateIndex] * 1000;
  // Version 2 halves the v1 rate and 2.5 quarters it: 44100 becomes 22050 or 11025.
  const int rate = kRates[rateIndex] >> (v1 ? 0 : version == 2 ? 1 : 2);

  Mp3Frame f;
  f.rate = rate;
  if (layer == 3) {
    f.samples = 384;
    f.bytes = static_cast<std::size_t>((12 * bitrate / rate + padding) * 4);
  } else {
    f.samples = (layer == 1 && !v1) ? 576 : 1152;
    // Layer III of v1 at 128 kbit/s and 44100 Hz: 144 * 128000 / 44100 rounds down to 417 bytes,
    // 418 with padding. The size is never 0 for an accepted header, so the walks that add it to
    // their position come to an end.
    f.bytes = static_cast<std::size_t>(f.samples / 8 * bitrate / rate + padding);
  }
  return f;
}

// The whole file in one read: byte by byte through a stream buffer took milliseconds for a
// music track, at every first load of it.
std::optional<std::vector<std::uint8_t>> wholeFile(const std::string& path) {
  // Opened at the end so that tellg() gives the size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(data.data()), size);
  // Drops what a short read left unfilled, so that zeros are not taken for file content.
  data.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return data;
}

std::uint32_t littleEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

// Offset of the first byte after a leading ID3v2 tag, 0 without one. The size has 7 bits to a
// byte: 0, 0, 2, 1 is 2 * 128 + 1 = 257, so the audio starts at 267, or 277 with a footer. The
// result may lie past the end of data; callers must compare before indexing.
std::size_t afterId3(const std::vector<std::uint8_t>& data) {
  if (data.size() < 10 || data[0] != 'I' || data[1] != 'D' || data[2] != '3') return 0;
  const std::size_t tag = (std::size_t{data[6]} & 0x7F) << 21 | (std::size_t{data[7]} & 0x7F) << 14 |
                          (std::size_t{data[8]} & 0x7F) << 7 | (std::size_t{data[9]} & 0x7F);
  return 10 + tag + ((data[5] & 0x10) ? 10 : 0);
}

// The frame count an encoder's "Xing"/"Info" frame declares (that frame not counted).
std::optional<std::uint32_t> declaredMp3Frames(const std::vector<std::uint8_t>& data, std::size_t first,
                                               std::size_t bytes) {
  const std::size_t end = std::min(data.size(), first + bytes);
  // The marker's place varies with version and channel mode, so it is searched for within the
  // first frame; p + 12 leaves room for marker, flags and count.
  for (std::size_t p = first + 4; p + 12 <= end; ++p) {
    const bool xing = data[p] == 'X' && data[p + 1] == 'i' && data[p + 2] == 'n' && data[p + 3] == 'g';
    const bool info = data[p] == 'I' && data[p + 1] == 'n' && data[p + 2] == 'f' && data[p + 3] == 'o';
    if (!xing && !info) continue;
    if ((bigEndian32(&data[p + 4]) & 1) == 0) return std::nullopt;  // no frame count given
    return bigEndian32(&data[p + 8]);
  }
  return std::nullopt;
}

std::optional<double> checkMp3(const std::vector<std::uint8_t>& data, std::string& error) {
  std::size_t pos = afterId3(data);
  // Frames follow each other without gaps; a lone frame header followed by something else
  // is taken for chance, not for a sound.
  int frames = 0;
  double seconds = 0;
  while (pos + 4 <= data.size()) {
    auto f = mp3Frame(&data[pos]);
    if (!f) break;
    ++frames;
    seconds += static_cast<double>(f->samples) / f->rate;
    // May step past the end when the last frame is incomplete; that frame still counts here, and
    // soundCutShort() is what reports it.
    pos += f->bytes;
  }
  const bool reachedEnd = pos + 4 > data.size();
  const bool trailingTag = pos + 3 <= data.size() && data[pos] == 'T' && data[pos + 1] == 'A' && data[pos + 2] == 'G';
  if (frames == 0 || (frames == 1 && !reachedEnd && !trailingTag)) {
    error = "no MPEG audio frames";
    return std::nullopt;
  }
  return seconds * 1000.0;
}

}  // namespace

std::optional<std::string> soundCutShort(const std::string& path) {
  // An unreadable file becomes an empty one and gives no reason here; checkSoundFile() is what
  // refuses it.
  const std::vector<std::uint8_t> data = wholeFile(path).value_or(std::vector<std::uint8_t>{});
  if (data.size() >= 12 && data[0] == 'R' && data[1] == 'I' && data[2] == 'F' && data[3] == 'F') {
    // The RIFF size leaves out the 8 bytes before it; 64 bits keep the sum from wrapping.
    const std::uint64_t declared = std::uint64_t{littleEndian32(&data[4])} + 8;
    if (declared > data.size())
      return "cut short: " + std::to_string(data.size()) + " of " + std::to_string(declared) + " bytes";
    return std::nullopt;
  }
  std::size_t pos = afterId3(data);
  const std::size_t first = pos;
  std::uint64_t whole = 0;
  std::optional<std::uint32_t> declared;
  while (pos + 4 <= data.size()) {
    auto f = mp3Frame(&data[pos]);
    if (!f) break;
    if (whole == 0 && pos == first) declared = declaredMp3Frames(data, pos, f->bytes);
    if (pos + f->bytes > data.size()) return "cut short in the middle of a frame";
    ++whole;
    pos += f->bytes;
  }
  // The walk counts the Xing/Info frame, the declared number does not: 100 declared needs 101
  // here, and 61 found reads as 60 of 100.
  if (whole > 0 && declared && whole < std::uint64_t{*declared} + 1)
    return "cut short: " + std::to_string(whole - 1) + " of " + std::to_string(*declared) + " frames";
  return std::nullopt;
}

std::optional<double> checkSoundFile(const std::string& path, std::string& error) {
  const auto read = wholeFile(path);
  if (!read) {
    error = "cannot be opened";
    return std::nullopt;
  }
  const std::vector<std::uint8_t>& data = *read;
  // The format tests below index up to data[3].
  if (data.size() < 4) {
    error = "too short for a sound";
    return std::nullopt;
  }
  if (data[0] == 'R' && data[1] == 'I' && data[2] == 'F' && data[3] == 'F') return checkWav(path, error);
  if ((data[0] == 'I' && data[1] == 'D' && data[2] == '3') || (data[0] == 0xFF && (data[1] & 0xE0) == 0xE0))
    return checkMp3(data, error);
  error = "not a WAV or MP3 file";
  return std::nullopt;
}

}  // namespace engine
