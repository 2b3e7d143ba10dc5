/*
 * Plays an MP3 through a ring of bytes: a worker thread decodes and converts blocks into it, and
 * the audio thread copies them out. The worker takes the voices in turn, and a voice asks for a
 * block only while the largest one it can make would fit. The two threads meet only in two
 * ever-growing byte counts and a few flags, so the order in which these are stored matters. A
 * voice is prefilled before it is added to the decoder, and removed from it before it is
 * destroyed.
 */
#include "engine/audio/stream_voice.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace engine {

namespace {
constexpr std::size_t kReaderFrameBytes = 2 * sizeof(std::int16_t);  // the reader's stereo
}

StreamVoice::StreamVoice(std::unique_ptr<Mp3Reader> reader, Loops loops, OutputFormat out, std::string file,
                         StreamDecoder* decoder)
    : reader_(std::move(reader)),
      passesLeft_(loops.isEndless() ? Loops::kEndless : std::max(1, loops.times)),
      frameBytes_(static_cast<std::size_t>(out.channels) * sizeof(std::int16_t)),
      outRate_(out.rate),
      file_(std::move(file)),
      block_(kBlockFrames * 2),
      decoder_(decoder),
      ring_(kRingFrames * frameBytes_) {
  const int rate = reader_->info().rate;
  // The reader's blocks are stereo, so a stereo output at the file's own rate takes them as they
  // are; anything else goes through the converter.
  if (rate != out.rate || out.channels != 2)
    convert_ = SDL_NewAudioStream(AUDIO_S16SYS, 2, rate, AUDIO_S16SYS, static_cast<Uint8>(out.channels), out.rate);
  // The most one block can become once converted, with room for the converter's rounding.
  const std::size_t outFrames = kBlockFrames * static_cast<std::size_t>(out.rate) / static_cast<std::size_t>(rate) + 64;
  // push checks no room itself, so this bound is what keeps unread sound from being overwritten.
  // From 22050 Hz to 44100 Hz stereo, 4096 frames become at most 8192 + 64 = 8256 frames, or 33024
  // bytes.
  blockOutBytes_ = outFrames * frameBytes_;
}

StreamVoice::~StreamVoice() {
  if (convert_) SDL_FreeAudioStream(convert_);
}

std::size_t StreamVoice::freeBytes() const {
  // The counts never wrap back to zero, so their difference is what is still unread. The acquire
  // pairs with the release in mixInto: room counts as free only after its bytes have been copied
  // out.
  return ring_.size() - static_cast<std::size_t>(written_.load(std::memory_order_relaxed) -
                                                 read_.load(std::memory_order_acquire));
}

bool StreamVoice::wantsBlock() const {
  return !ended_.load(std::memory_order_relaxed) && !failed_.load(std::memory_order_relaxed) &&
         freeBytes() >= blockOutBytes_;
}

void StreamVoice::prefill() {
  if (wantsBlock()) decodeBlock();
}

void StreamVoice::push(const std::uint8_t* data, std::size_t bytes) {
  const std::uint64_t w = written_.load(std::memory_order_relaxed);
  // A write past the end goes on at the start. With a ring of 131072 bytes and w at 131000, 200
  // bytes split into 72 at the end and 128 at the front.
  const std::size_t at = static_cast<std::size_t>(w % ring_.size());
  const std::size_t first = std::min(bytes, ring_.size() - at);
  std::memcpy(ring_.data() + at, data, first);
  std::memcpy(ring_.data(), data + first, bytes - first);
  // Stored after both copies, so a reader that sees the new count also sees the bytes.
  written_.store(w + bytes, std::memory_order_release);
}

void StreamVoice::fail(std::string why) {
  failure_ = std::move(why);
  failed_.store(true, std::memory_order_release);
}

void StreamVoice::finish() {
  if (convert_) {
    // The converter keeps back the last few frames (its flush leaves more behind), so silence
    // pushes them through, and the output is cut at the length the input makes.
    const auto expected = static_cast<std::uint64_t>(static_cast<double>(inFrames_) * outRate_ / reader_->info().rate + 0.5) *
                          frameBytes_;
    std::fill(block_.begin(), block_.end(), 0);
    if (SDL_AudioStreamPut(convert_, block_.data(), static_cast<int>(block_.size() * sizeof(std::int16_t))) == 0) {
      const int ready = SDL_AudioStreamAvailable(convert_);
      converted_.resize(static_cast<std::size_t>(std::max(ready, 0)));
      const int got = ready > 0 ? SDL_AudioStreamGet(convert_, converted_.data(), ready) : 0;
      // One second at 22050 Hz makes 44100 stereo frames, 176400 bytes; if 176000 have come out
      // already, only 400 of the flushed bytes are sound and the rest is the silence pushed in.
      const std::uint64_t wanted = expected > outBytes_ ? expected - outBytes_ : 0;
      const std::size_t n = std::min({static_cast<std::size_t>(std::max(got, 0)), static_cast<std::size_t>(wanted), freeBytes()});
      push(converted_.data(), n - n % frameBytes_);
    }
  }
  // Set after the last push, so the audio thread cannot see the end without the final byte count.
  ended_.store(true, std::memory_order_release);
}

void StreamVoice::decodeBlock() {
  if (ended_.load(std::memory_order_relaxed) || failed_.load(std::memory_order_relaxed)) return;
  const std::size_t got = reader_->read(block_.data(), kBlockFrames);
  if (got == 0) {
    // Zero frames can mean an error as well as the end, so the error is looked at first.
    if (!reader_->error().empty()) return fail(reader_->error());
    // The end of one pass: the next starts at once, so the loop has no gap.
    if (passFrames_ == 0) return fail("the file holds no sound any more");
    // With three passes the count goes 3, 2, 1, 0 and the third end finishes the voice.
    if (passesLeft_ != Loops::kEndless && --passesLeft_ == 0) return finish();
    if (!reader_->rewind()) return fail(reader_->error());
    // Counting anew for each pass lets a rewound file that yields nothing fail, where an endless
    // loop would otherwise rewind for ever. This call adds no sound; the next one reads the new
    // pass.
    passFrames_ = 0;
    return;
  }
  passFrames_ += static_cast<std::int64_t>(got);
  inFrames_ += got;
  const auto* data = reinterpret_cast<const std::uint8_t*>(block_.data());
  const std::size_t bytes = got * kReaderFrameBytes;
  if (!convert_) return push(data, bytes);
  if (SDL_AudioStreamPut(convert_, data, static_cast<int>(bytes)) != 0) return fail(SDL_GetError());
  const int ready = SDL_AudioStreamAvailable(convert_);
  // The converter may keep a short input until more arrives, so no output yet is not a failure.
  if (ready <= 0) return;
  converted_.resize(static_cast<std::size_t>(ready));
  const int out = SDL_AudioStreamGet(convert_, converted_.data(), ready);
  if (out <= 0) return;
  push(converted_.data(), static_cast<std::size_t>(out));
  outBytes_ += static_cast<std::uint64_t>(out);
}

std::size_t StreamVoice::mixInto(std::uint8_t* out, std::size_t len) {
  const std::uint64_t r = read_.load(std::memory_order_relaxed);
  const std::uint64_t w = written_.load(std::memory_order_acquire);
  std::size_t n = std::min(static_cast<std::size_t>(w - r), len);
  // Only whole frames are taken, so the channels never swap places.
  n -= n % frameBytes_;
  const std::size_t at = static_cast<std::size_t>(r % ring_.size());
  const std::size_t first = std::min(n, ring_.size() - at);
  std::memcpy(out, ring_.data() + at, first);
  std::memcpy(out + first, ring_.data(), n - first);
  read_.store(r + n, std::memory_order_release);
  if (n < len) std::memset(out + n, 0, len - n);
  // written_ is loaded again after ended_, because the worker may have pushed its last bytes since
  // w was read; comparing with w could drop them unplayed.
  if (ended_.load(std::memory_order_acquire) && written_.load(std::memory_order_acquire) == r + n)
    drained_.store(true, std::memory_order_release);
  else if (decoder_ && freeBytes() >= ring_.size() / 2)
    decoder_->wake();
  return n;
}

StreamDecoder::StreamDecoder()
    : worker_(mutex_, [this](platform::BackgroundWorker::Lock& lock) { return decodeNext(lock); }) {}

StreamDecoder::~StreamDecoder() = default;

void StreamDecoder::add(StreamVoice* voice) {
  {
    std::lock_guard lock(mutex_);
    voices_.push_back(voice);
  }
  worker_.wake();
}

void StreamDecoder::remove(StreamVoice* voice) {
  std::unique_lock lock(mutex_);
  // Erased first, so the worker cannot pick the voice again while this waits for a block under
  // way. next_ may now lie past the end, which the modulo in decodeNext absorbs.
  voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
  worker_.waitUntil(lock, [&] { return busy_ != voice; });
}

// One block for the next voice whose ring has room; the audio thread wakes the worker as a
// ring empties.
bool StreamDecoder::decodeNext(platform::BackgroundWorker::Lock& lock) {
  StreamVoice* voice = nullptr;
  for (std::size_t k = 0; k < voices_.size(); ++k) {
    // With three voices, next_ at 2 and voice 2 full, voice 0 is taken and next_ becomes 1.
    StreamVoice* v = voices_[(next_ + k) % voices_.size()];
    if (!v->wantsBlock()) continue;
    voice = v;
    next_ = (next_ + k + 1) % voices_.size();
    break;
  }
  if (!voice) return false;
  // Marked while the lock is still held, so remove sees the voice as in use for the whole unlocked
  // decode. Other voices can be added or removed meanwhile.
  busy_ = voice;
  lock.unlock();
  voice->decodeBlock();
  lock.lock();
  busy_ = nullptr;
  return true;
}

}  // namespace engine
