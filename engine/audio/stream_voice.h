#pragma once
#include <SDL_audio.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/backend.h"
#include "engine/audio/mp3_stream.h"
#include "engine/platform/background_worker.h"

namespace engine {

class StreamDecoder;

// The device's output, which a voice delivers in.
struct OutputFormat {
  int rate = 44100;
  int channels = 2;  // signed 16-bit samples, interleaved
};

// One music stream playing on one channel: the decoder thread decodes it a block at a time
// into a ring, and the channel's effect copies the ring out as SDL_mixer mixes the channel
// (so the channel's volume, pause and halt act on it as on any sound). Nothing is decoded
// ahead beyond the ring.
//
// Threads: the game thread makes it, prefills it and destroys it (after the channel has let
// go of its effect and the decoder of the voice); the decoder thread calls decodeBlock; the
// audio thread calls mixInto. The ring is theirs alone: one writer, one reader.
class StreamVoice {
 public:
  static constexpr std::size_t kRingFrames = 32768;  // 0.74 s at 44.1 kHz: 128 KiB in stereo
  static constexpr std::size_t kBlockFrames = 4096;  // what one decode adds

  // decoder: woken as the ring empties; the voice is handed to it after the prefill.
  StreamVoice(std::unique_ptr<Mp3Reader> reader, Loops loops, OutputFormat out, std::string file,
              StreamDecoder* decoder);
  ~StreamVoice();
  StreamVoice(const StreamVoice&) = delete;
  StreamVoice& operator=(const StreamVoice&) = delete;

  const std::string& file() const { return file_; }

  // Game thread, before the channel plays it: the first blocks, so the channel starts with
  // sound and two streams started together stay together.
  void prefill();
  // Decoder thread: whether a block would fit, and decoding it.
  bool wantsBlock() const;
  void decodeBlock();
  // Audio thread: the next len bytes of output; silence where the ring runs dry. Returns the
  // bytes that were sound.
  std::size_t mixInto(std::uint8_t* out, std::size_t len);

  // Every pass decoded and played out.
  bool drained() const { return drained_.load(std::memory_order_acquire); }
  // A read or decoding error ended it; why, once failed() is true.
  bool failed() const { return failed_.load(std::memory_order_acquire); }
  const std::string& failure() const { return failure_; }

 private:
  std::size_t freeBytes() const;
  void push(const std::uint8_t* data, std::size_t bytes);
  void finish();
  void fail(std::string why);

  std::unique_ptr<Mp3Reader> reader_;
  SDL_AudioStream* convert_ = nullptr;  // null when the file is at the output's format
  int passesLeft_;                      // Loops::kEndless for ever
  std::int64_t passFrames_ = 0;         // decoded in the pass under way
  std::size_t frameBytes_;
  int outRate_;
  std::uint64_t inFrames_ = 0, outBytes_ = 0;  // through the converter, every pass
  std::size_t blockOutBytes_ = 0;       // the most one decoded block adds to the ring
  std::string file_;
  std::vector<std::int16_t> block_;     // the decoder's scratch
  std::vector<std::uint8_t> converted_;
  StreamDecoder* decoder_ = nullptr;

  std::vector<std::uint8_t> ring_;
  std::atomic<std::uint64_t> written_{0}, read_{0};  // bytes, ever
  std::atomic<bool> ended_{false}, drained_{false}, failed_{false};
  std::string failure_;  // written before failed_ is set
};

// The one worker (platform::BackgroundWorker) that decodes every playing stream of a device. A voice is handed to it
// while it plays and taken back before it is destroyed; taking one back waits for the block
// being decoded, if it is that voice's.
class StreamDecoder {
 public:
  StreamDecoder();
  ~StreamDecoder();  // stops the worker; every voice must have been taken back
  StreamDecoder(const StreamDecoder&) = delete;
  StreamDecoder& operator=(const StreamDecoder&) = delete;

  void add(StreamVoice* voice);
  // Returns once the worker holds the voice no more.
  void remove(StreamVoice* voice);
  // From the audio thread: a ring has room.
  void wake() { worker_.wake(); }

 private:
  bool decodeNext(platform::BackgroundWorker::Lock& lock);

  std::mutex mutex_;
  std::vector<StreamVoice*> voices_;
  std::size_t next_ = 0;  // the voice looked at first, so that each has its turn
  StreamVoice* busy_ = nullptr;
  platform::BackgroundWorker worker_;  // last: it starts once the rest is made
};

}  // namespace engine
