// Music streams on the device (SDL's dummy driver, which mixes in real time on its own thread):
// what each channel hands SDL_mixer is tapped with a channel effect of the test's own, run
// after the stream's, and compared sample for sample with the whole file decoded here.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/mp3_stream.h"
#include "engine/audio/recording_backend.h"
#include "engine/audio/stream_voice.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/platform/background_worker.h"

namespace {

namespace fs = std::filesystem;
using engine::ChannelStatus;
using engine::Loops;
using Samples = std::vector<std::int16_t>;

const std::string kFixtures = TEST_FIXTURES_DIR "/sounds";  // rise.mp3 0.3 s, fall.mp3 0.4 s, 44.1 kHz mono

// The whole file as the stream decodes it: interleaved stereo at its own rate.
Samples decodedWhole(const std::string& file) {
  std::string error;
  auto reader = engine::Mp3Reader::open(kFixtures + "/" + file, error);
  EXPECT_TRUE(reader) << error;
  Samples out;
  if (!reader) return out;
  std::vector<std::int16_t> block(2 * 4096);
  while (std::size_t n = reader->read(block.data(), 4096)) out.insert(out.end(), block.begin(), block.begin() + 2 * n);
  return out;
}

// What one channel hands the mixer, before its volume: an effect registered after the
// stream's own. SDL_mixer removes it when the channel halts; it must outlive the engine.
constexpr std::size_t kOneMix = 2 * 2048;  // what the device mixes at a time, in samples

class Tap {
 public:
  explicit Tap(int channel) : channel_(channel) {}
  void attach() { Mix_RegisterEffect(channel_ - 1, &Tap::take, nullptr, this); }
  Samples samples() {
    std::lock_guard lock(mutex_);
    return samples_;
  }
  std::size_t size() {
    std::lock_guard lock(mutex_);
    return samples_.size();
  }

 private:
  static void take(int, void* buffer, int len, void* self) {
    auto* t = static_cast<Tap*>(self);
    const auto* s = static_cast<const std::int16_t*>(buffer);
    std::lock_guard lock(t->mutex_);
    t->samples_.insert(t->samples_.end(), s, s + len / 2);
  }
  int channel_;
  std::mutex mutex_;
  Samples samples_;
};

// Where in the looped reference the capture starts (the tap may join a mix or two after the
// stream started); nothing when its first sound is not in the reference at all.
std::optional<std::size_t> startIn(const Samples& ref, const Samples& cap) {
  constexpr std::size_t kWindow = 256;
  std::size_t first = 0;
  while (first + kWindow <= cap.size() &&
         std::all_of(cap.begin() + static_cast<long>(first), cap.begin() + static_cast<long>(first + kWindow),
                     [](std::int16_t v) { return v == 0; }))
    first += 2;
  if (first + kWindow > cap.size() || ref.empty()) return std::nullopt;
  for (std::size_t o = 0; o < ref.size(); o += 2) {
    bool same = true;
    for (std::size_t j = 0; j < kWindow && same; ++j) same = ref[(o + j) % ref.size()] == cap[first + j];
    if (same) return (o + ref.size() - first % ref.size()) % ref.size();
  }
  return std::nullopt;
}

// The capture is the reference looped from its start, gapless, for `passes` passes (0: for
// ever), then silence. Returns the first sample that differs, or nothing.
std::optional<std::size_t> firstMismatch(const Samples& ref, const Samples& cap, int passes, std::size_t start) {
  const std::size_t end = passes > 0 ? passes * ref.size() - start : SIZE_MAX;
  for (std::size_t j = 0; j < cap.size(); ++j) {
    const std::int16_t want = j < end ? ref[(start + j) % ref.size()] : 0;
    if (cap[j] != want) return j;
  }
  return std::nullopt;
}

struct StreamTest : ::testing::Test {
  std::vector<std::string> lines;
  StreamTest() {
    engine::setLogSink([this](const std::string& l) { lines.push_back(l); });
  }
  ~StreamTest() override { engine::setLogSink({}); }

  // Frames of the game (which poll the audio) while real time passes, until `done` or 3 s;
  // after each, a slice of the work beside the game, as a page's loop gives it.
  static bool waitFor(engine::Engine& e, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      e.runFrame();
      engine::platform::workOnLoop();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  static void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  static engine::Audio& onDevice(engine::Engine& e) {
    e.audio().setSoundFolder(kFixtures);
    EXPECT_TRUE(e.audio().useMixer());
    return e.audio();
  }
};

void expectLooped(const Samples& ref, const Samples& cap, int passes, const char* what) {
  const auto start = startIn(ref, cap);
  ASSERT_TRUE(start) << what << ": the channel played nothing of its file";
  const auto bad = firstMismatch(ref, cap, passes, *start);
  EXPECT_FALSE(bad) << what << ": sample " << bad.value_or(0) << " of " << cap.size() << " differs (a gap, a skip or "
                    << "a pass too many or too few)";
}

TEST_F(StreamTest, TwoStreamsPlayTogetherEachOnItsChannelAndCrossFadeByVolume) {
  Tap one(1), two(2);
  engine::Engine e;
  auto& audio = onDevice(e);
  const auto rise = audio.loadStream("rise.mp3"), fall = audio.loadStream("fall.mp3");
  ASSERT_TRUE(rise && fall);
  audio.setVolume(1, 0.5);
  audio.setVolume(2, 0);
  audio.play(1, rise, Loops::endless());
  audio.play(2, fall, Loops::endless());
  one.attach();
  two.attach();
  EXPECT_EQ(Mix_Volume(0, -1), 64);
  EXPECT_EQ(Mix_Volume(1, -1), 0);
  const Samples riseRef = decodedWhole("rise.mp3"), fallRef = decodedWhole("fall.mp3");
  ASSERT_TRUE(waitFor(e, [&] { return two.size() > fallRef.size(); }));
  // The switch: the first silenced, the second heard; both run on in step all the while.
  audio.setVolume(1, 0);
  audio.setVolume(2, 0.2);
  EXPECT_EQ(Mix_Volume(0, -1), 0);
  EXPECT_EQ(Mix_Volume(1, -1), 26);
  ASSERT_TRUE(waitFor(e, [&] { return two.size() > 2 * fallRef.size(); }));
  audio.stopAll();
  const Samples a = one.samples(), b = two.samples();
  expectLooped(riseRef, a, 0, "channel 1");
  expectLooped(fallRef, b, 0, "channel 2");
  EXPECT_LE(std::max(a.size(), b.size()) - std::min(a.size(), b.size()), kOneMix) << "the two streams drifted apart";
  EXPECT_TRUE(lines.empty()) << lines[0];
}

// A page has one thread: the decoder's work is done in the slices after each pass, and the
// ring must never run dry between them.
TEST_F(StreamTest, DecodedOnTheGameLoopAStreamPlaysPastItsRingWithoutAGap) {
  engine::platform::setWorkersOnLoop(true);
  Tap tap(1);
  engine::Engine e;
  auto& audio = onDevice(e);
  const auto rise = audio.loadStream("rise.mp3");
  const Samples ref = decodedWhole("rise.mp3");
  audio.play(1, rise, Loops::endless());  // makes the decoder
  engine::platform::setWorkersOnLoop(false);
  tap.attach();
  constexpr std::size_t kRingSamples = 2 * engine::StreamVoice::kRingFrames;
  ASSERT_TRUE(waitFor(e, [&] { return tap.size() > 2 * kRingSamples; }));
  audio.stopAll();
  expectLooped(ref, tap.samples(), 0, "channel 1");
  EXPECT_TRUE(lines.empty()) << lines[0];
}

TEST_F(StreamTest, PauseHoldsAStreamWhereItIsResumeGoesOnAndStopEndsIt) {
  Tap tap(3);
  engine::Engine e;
  auto& audio = onDevice(e);
  const auto rise = audio.loadStream("rise.mp3");
  const Samples ref = decodedWhole("rise.mp3");
  audio.play(3, rise, Loops::endless());
  tap.attach();
  ASSERT_TRUE(waitFor(e, [&] { return tap.size() > ref.size() / 2; }));
  audio.pause(3);
  EXPECT_TRUE(Mix_Paused(2));
  const std::size_t held = tap.size();
  sleepMs(150);
  // On a loaded machine one mix the device had under way may still land; 150 ms of a stream
  // that plays on would be several.
  EXPECT_LE(tap.size() - held, kOneMix) << "a paused stream moved on";
  EXPECT_EQ(audio.state(3).status, ChannelStatus::paused);
  audio.resume(3);
  ASSERT_TRUE(waitFor(e, [&] { return tap.size() > held + ref.size(); }));
  audio.stop(3);
  EXPECT_EQ(audio.state(3).status, ChannelStatus::idle);
  EXPECT_FALSE(Mix_Playing(2));
  const std::size_t stopped = tap.size();
  sleepMs(100);
  EXPECT_EQ(tap.size(), stopped);
  // Across the pause the sound goes on from where it was held: one unbroken loop.
  expectLooped(ref, tap.samples(), 0, "channel 3");
}

TEST_F(StreamTest, EachLoopFormPlaysItsPassesWithoutAGapAndACountedStreamEndsIdle) {
  const struct {
    Loops loops;
    int passes;  // 0: endless
  } cases[] = {{Loops::once(), 1}, {Loops::count(3), 3}, {Loops::endless(), 0}};
  const Samples ref = decodedWhole("rise.mp3");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.passes);
    Tap tap(5);
    engine::Engine e;
    auto& audio = onDevice(e);
    const auto rise = audio.loadStream("rise.mp3");
    audio.play(5, rise, c.loops);
    tap.attach();
    if (c.passes > 0) {
      // Played out, the device's channel is let go at the next frame.
      ASSERT_TRUE(waitFor(e, [] { return !Mix_Playing(4); }));
      e.advanceMs(c.passes * 340.0);
      EXPECT_EQ(audio.state(5).status, ChannelStatus::idle);
    } else {
      ASSERT_TRUE(waitFor(e, [&] { return tap.size() > 5 * ref.size() / 2; }));
      EXPECT_TRUE(Mix_Playing(4));
      EXPECT_EQ(audio.state(5).status, ChannelStatus::playing);
    }
    audio.stopAll();
    const Samples cap = tap.samples();
    if (c.passes > 0) {
      EXPECT_GE(cap.size() + ref.size(), c.passes * ref.size()) << "it ended early";
    }
    expectLooped(ref, cap, c.passes, "channel 5");
  }
}

// music.mp3 is at 22.05 kHz: converted as it plays, every pass whole to its last frame.
TEST_F(StreamTest, AStreamAtAnotherRateThanTheDevicesPlaysItsWholeLength) {
  for (int passes : {1, 3}) {
    SCOPED_TRACE(passes);
    std::string error;
    auto reader = engine::Mp3Reader::open(kFixtures + "/music.mp3", error);
    ASSERT_TRUE(reader) << error;
    ASSERT_EQ(reader->info().rate, 22050);
    const std::uint64_t frames = decodedWhole("music.mp3").size() / 2;
    engine::StreamVoice voice(std::move(reader), Loops::count(passes), engine::OutputFormat{44100, 2}, "music.mp3", nullptr);
    std::vector<std::uint8_t> mix(8192);
    std::uint64_t sound = 0;
    for (int i = 0; i < 10000 && !voice.drained(); ++i) {
      while (voice.wantsBlock()) voice.decodeBlock();
      sound += voice.mixInto(mix.data(), mix.size());
    }
    EXPECT_TRUE(voice.drained());
    EXPECT_EQ(sound, 2 * frames * passes * 4) << "twice the frames at twice the rate, in 16-bit stereo";
  }
}

TEST_F(StreamTest, DisposeStopAndTeardownWhileBlocksAreDecodingLeaveNothingRunning) {
  Tap tap(2);
  {
    engine::Engine e;
    auto& audio = onDevice(e);
    // Right after a play the decoder is filling the ring, so each of these meets a block
    // being decoded or about to be.
    for (int round = 0; round < 60; ++round) {
      const auto a = audio.loadStream("rise.mp3"), b = audio.loadStream("fall.mp3");
      audio.play(1, a, Loops::endless());
      audio.play(2, b, Loops::count(2));
      if (round % 4 == 1) sleepMs(round % 7);
      switch (round % 3) {
        case 0: audio.dispose(a); break;
        case 1: audio.stopAll(); break;
        default: audio.play(1, b, Loops::once()); break;  // a stream replacing a stream
      }
      audio.dispose(a);
      audio.dispose(b);
    }
    EXPECT_EQ(Mix_Playing(-1), 0);
    const auto a = audio.loadStream("rise.mp3");
    audio.play(2, a, Loops::endless());
    tap.attach();
    ASSERT_TRUE(waitFor(e, [&] { return tap.size() > 0; }));
  }
  // The game closed with music playing: the engine's end took the channel's effects off.
  const std::size_t atClose = tap.size();
  sleepMs(60);
  EXPECT_EQ(tap.size(), atClose);
  for (int round = 0; round < 5; ++round) {
    engine::Engine e;
    auto& audio = onDevice(e);
    audio.play(1, audio.loadStream("rise.mp3"), Loops::endless());
    audio.play(2, audio.loadStream("fall.mp3"), Loops::endless());
    sleepMs(round * 3);
  }
}

// A copy of a fixture, or bytes of the test's own, in a folder of its own.
struct Files {
  fs::path dir = fs::temp_directory_path() / ("stream_test_" + std::to_string(::getpid()));
  Files() { fs::create_directories(dir); }
  ~Files() { fs::remove_all(dir); }
  static std::string fixture(const std::string& name) {
    std::ifstream in(kFixtures + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
  }
};

struct BadStreamTest : StreamTest, ::testing::WithParamInterface<bool> {};

TEST_P(BadStreamTest, AFileThatCannotBeStreamedGivesOneLineAndASilentChannel) {
  const bool device = GetParam();
  Files files;
  const std::string rise = Files::fixture("rise.mp3");
  std::string noise = "\xFF\xFB\x90\x00";  // one plausible frame header, then noise
  for (int i = 0; i < 800; ++i) noise += static_cast<char>((i * 37 + 11) & 0xFF);
  files.write("empty.mp3", "");
  files.write("half.mp3", rise.substr(0, rise.size() / 2 + 7));
  files.write("text.mp3", "this is a text file, not a sound at all");
  files.write("tone.mp3", Files::fixture("tone.wav"));
  files.write("noise.mp3", noise);
  files.write("whole.mp3", rise);
  engine::Engine e;
  auto& audio = e.audio();
  audio.setSoundFolder(files.dir.string());
  if (device) {
    ASSERT_TRUE(audio.useMixer());
  }
  for (const char* name : {"missing.mp3", "empty.mp3", "half.mp3", "text.mp3", "tone.mp3", "noise.mp3"}) {
    lines.clear();
    const auto h = audio.loadStream(name);
    EXPECT_FALSE(h) << name;
    ASSERT_EQ(lines.size(), 1u) << name;
    EXPECT_NE(lines[0].find(name), std::string::npos) << lines[0];
    audio.play(1, h, Loops::endless());
    EXPECT_EQ(audio.state(1).status, ChannelStatus::idle) << name;
    if (device) {
      EXPECT_FALSE(Mix_Playing(0)) << name;
    }
  }
  lines.clear();
  const auto whole = audio.loadStream("whole.mp3");
  ASSERT_TRUE(whole);
  audio.play(1, whole, Loops::count(2));
  EXPECT_EQ(audio.takePlays(), (std::vector<engine::PlayRecord>{{1, "whole.mp3", Loops::count(2)}}));
  EXPECT_TRUE(lines.empty());
}

INSTANTIATE_TEST_SUITE_P(BothBackends, BadStreamTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "device" : "silent"; });

TEST_F(StreamTest, AReadErrorDuringPlayEndsThatStreamOnly) {
  Files files;
  files.write("a.mp3", Files::fixture("rise.mp3"));
  files.write("b.mp3", Files::fixture("fall.mp3"));
  Tap first(1), second(2);
  engine::Engine e;
  auto& audio = e.audio();
  audio.setSoundFolder(files.dir.string());
  ASSERT_TRUE(audio.useMixer());
  audio.play(1, audio.loadStream("a.mp3"), Loops::endless());
  audio.play(2, audio.loadStream("b.mp3"), Loops::endless());
  first.attach();
  second.attach();
  ASSERT_TRUE(waitFor(e, [&] { return first.size() > 0; }));
  // The file gone from under it: the next pass finds nothing to read.
  fs::resize_file(files.dir / "a.mp3", 0);
  ASSERT_TRUE(waitFor(e, [&] { return audio.state(1).status == ChannelStatus::idle; }));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("a.mp3"), std::string::npos) << lines[0];
  EXPECT_FALSE(Mix_Playing(0));
  const std::size_t heard = second.size();
  ASSERT_TRUE(waitFor(e, [&] { return second.size() > heard + 4096; }));
  EXPECT_EQ(audio.state(2).status, ChannelStatus::playing);
  audio.stopAll();
  expectLooped(decodedWhole("fall.mp3"), second.samples(), 0, "channel 2");
}

}  // namespace
