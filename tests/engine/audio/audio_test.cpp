/*
 * Drives the engine's audio interface from outside and checks it from two sides: the state it
 * reports for a channel, and the calls that the silent backend recorded. The engine is real, so
 * sounds end as its virtual clock is advanced by frames, with no waiting in real time. Most of the
 * tests share one fixture that captures the log and points the engine at the fixture sounds. The
 * file tests write broken or shortened sounds into a temporary folder and repeat the same checks
 * with the device as reader. The last test stands apart from the engine and checks a per-file
 * cache on its own.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/recording_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// ChannelStatus. Failed comparisons then print a word instead of raw bytes.
void PrintTo(ChannelStatus s, std::ostream* os) {
  *os << (s == ChannelStatus::idle ? "idle" : s == ChannelStatus::playing ? "playing" : "paused");
}
}  // namespace engine

namespace {

namespace fs = std::filesystem;
using engine::AudioCall;
using engine::ChannelStatus;
using engine::Loops;
using engine::PlayRecord;
using engine::SoundCheck;
using Kind = engine::AudioCall::Kind;

// TEST_FIXTURES_DIR must expand to a string literal, as it is joined to the next one at compile
// time. The tests below count on these lengths, so another fixture file would shift their timings.
const std::string kFixtures = TEST_FIXTURES_DIR "/sounds";  // tone.wav 100 ms, music.mp3 ~575 ms

struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    // The sink holds a pointer to this object, so a capture must stay where it was built while it
    // is installed.
    engine::setLogSink([this](const std::string& l) { lines.push_back(l); });
  }
  // Put back to an empty sink, as a later log line would otherwise write into a destroyed vector.
  ~LogCapture() { engine::setLogSink({}); }
};

struct AudioTest : ::testing::Test {
  // Declared before the engine, so it is built first and destroyed last: lines logged while the
  // engine starts up or shuts down still find a live vector.
  LogCapture log;
  engine::Engine e;
  engine::Audio& audio = e.audio();
  AudioTest() { audio.setSoundFolder(kFixtures); }
  // Valid only while the silent backend is in use. On the device recorder() is null, so tests that
  // may run there check it first.
  engine::RecordingBackend& rec() { return *audio.recorder(); }
  // Returns copies in recorded order, so a result stays usable after clearCalls() or further
  // calls.
  std::vector<AudioCall> callsOf(Kind kind) {
    std::vector<AudioCall> out;
    for (auto& c : rec().calls())
      if (c.kind == kind) out.push_back(c);
    return out;
  }
};

TEST_F(AudioTest, StartsSilentAndDecodesOnTheDummyDriver) {
  EXPECT_STREQ(audio.backendName(), "silent");
  ASSERT_TRUE(audio.load("tone.wav"));
  EXPECT_TRUE(rec().decodes());
  EXPECT_TRUE(log.lines.empty());
}

// A scene that sets a channel volume, and one that plays on it without setting one.
struct VolumeScene : engine::Scene {
  int channel;
  // Negative means the scene leaves the channel's volume alone; zero is a real volume and is set.
  double volume;
  std::string sound;
  engine::SoundHandle handle;
  VolumeScene(engine::Engine& e, int channel, double volume, std::string sound)
      : Scene(e), channel(channel), volume(volume), sound(std::move(sound)) {}
  // build() plays the handle loaded here, so this has to run first. The volume is set before the
  // play, so the sound starts at it.
  void prepare() override {
    handle = engine().audio().load(sound);
    if (volume >= 0) engine().audio().setVolume(channel, volume);
  }
  void build(engine::Group&) override { engine().audio().play(channel, handle, Loops::endless()); }
  // The channels are silenced before the handle they play is given up.
  void release() override {
    engine().audio().stopAll();
    engine().audio().dispose(handle);
  }
};

// The volume belongs to the channel, not to a sound or a scene. The first scene sets 0.25 on
// channel 1; the second passes -1, sets nothing, and must still find 0.25 there.
TEST_F(AudioTest, ChannelVolumeOutlivesSoundsStopsAndScenes) {
  e.scenes().registerScene("setter", [](engine::Engine& en) {
    return std::make_unique<VolumeScene>(en, 1, 0.25, "music.mp3");
  });
  e.scenes().registerScene("player", [](engine::Engine& en) {
    return std::make_unique<VolumeScene>(en, 1, -1, "tone.wav");
  });
  e.scenes().gotoScene("setter");
  e.runFrames(2);
  // Shows that the first scene was really entered and played; without it the later checks could
  // pass with no scene having run.
  ASSERT_EQ(audio.state(1).file, "music.mp3");
  e.scenes().removeScene("setter");
  e.scenes().gotoScene("player");
  e.runFrames(2);
  EXPECT_EQ(audio.state(1).file, "tone.wav");
  EXPECT_DOUBLE_EQ(audio.volume(1), 0.25);
  EXPECT_EQ(callsOf(Kind::volume).size(), 1u);  // only the first scene ever set it

  // The same rule without scenes: neither a stop of one channel, a stop of all, nor the end of the
  // sound itself may reset the volume.
  auto tone = audio.load("tone.wav");
  audio.setVolume(4, 0.3);
  audio.play(4, tone);
  audio.stop(4);
  audio.stopAll();
  audio.dispose(tone);
  EXPECT_DOUBLE_EQ(audio.volume(4), 0.3);
  EXPECT_DOUBLE_EQ(audio.volume(5), 1.0);  // never set
}

// Values outside the range go to the nearer end, such as 1.7 to 1.0 and -0.2 to 0.0. NaN is listed
// because each ordered comparison with it is false, so a clamp made of plain comparisons could let
// it through; it has to end as 0.
TEST_F(AudioTest, VolumeIsClampedToZeroToOne) {
  const struct {
    double given, kept;
  } cases[] = {{0.35, 0.35}, {1.7, 1.0}, {-0.2, 0.0}, {0.0, 0.0}, {1.0, 1.0}, {std::nan(""), 0.0}};
  for (const auto& c : cases) {
    // Cleared for each case, so that the one volume call found below belongs to this value.
    rec().clearCalls();
    audio.setVolume(7, c.given);
    EXPECT_DOUBLE_EQ(audio.volume(7), c.kept) << c.given;
    ASSERT_EQ(callsOf(Kind::volume).size(), 1u);
    EXPECT_DOUBLE_EQ(callsOf(Kind::volume)[0].volume, c.kept) << "the backend gets the clamped value";
  }
}

// A play on a paused channel starts at once: the pause belonged to the music and must not pass to
// the tone that replaces it. Sound, file name and loop count all have to be those of the new play.
TEST_F(AudioTest, PlayReplacesWhatTheChannelHeldEvenWhenPaused) {
  auto music = audio.load("music.mp3");
  auto tone = audio.load("tone.wav");
  audio.play(1, music, Loops::endless());
  audio.pause(1);
  audio.play(1, tone, Loops::count(2));
  auto s = audio.state(1);
  EXPECT_EQ(s.status, ChannelStatus::playing);
  EXPECT_EQ(s.sound, tone);
  EXPECT_EQ(s.file, "tone.wav");
  EXPECT_EQ(s.loops, Loops::count(2));
  EXPECT_TRUE(callsOf(Kind::stop).empty());  // the device replaces on its own
  EXPECT_EQ(callsOf(Kind::play).size(), 2u);
}

// A resume on an idle or a playing channel is settled without a call to the backend, and so is a
// second pause. The counts below would show a call passed on needlessly.
TEST_F(AudioTest, ResumeActsOnlyOnAPausedChannel) {
  auto music = audio.load("music.mp3");
  audio.resume(1);  // idle
  audio.play(1, music, Loops::endless());
  audio.resume(1);  // playing
  EXPECT_TRUE(callsOf(Kind::resume).empty());
  EXPECT_EQ(audio.state(1).status, ChannelStatus::playing);

  audio.pause(1);
  audio.pause(1);  // a second pause is no new call
  EXPECT_EQ(callsOf(Kind::pause).size(), 1u);
  audio.resume(1);
  EXPECT_EQ(callsOf(Kind::resume).size(), 1u);
  EXPECT_EQ(audio.state(1).status, ChannelStatus::playing);
}

// The game put away: what sounds is held on the device and given back, and what the game had
// paused itself stays paused on both sides.
TEST_F(AudioTest, HoldAllHoldsWhatSoundsAndGivesBackExactlyThat) {
  auto music = audio.load("music.mp3");
  auto tone = audio.load("tone.wav");
  audio.play(1, music, Loops::endless());
  audio.play(2, music, Loops::endless());
  audio.play(3, tone);
  audio.pause(2);
  // Ten frames of a sixtieth of a second are about 167 ms, well past the tone's 100 ms, while the
  // endless music plays on.
  e.runFrames(10);  // the tone has ended
  // Drops the game's own pause of channel 2, so that the pauses counted below come from holdAll()
  // alone.
  rec().clearCalls();
  audio.holdAll();
  audio.holdAll();  // held once
  auto channels = [](const std::vector<AudioCall>& calls) {
    std::vector<int> out;
    for (const auto& c : calls) out.push_back(c.channel);
    return out;
  };
  // Only channel 1 is held: channel 2 was already paused by the game and the tone on channel 3 is
  // over.
  EXPECT_EQ(channels(callsOf(Kind::pause)), std::vector<int>{1});
  // Holding is not shown to the game: the channel is paused on the device and still reports that
  // it plays.
  EXPECT_EQ(audio.state(1).status, ChannelStatus::playing);
  audio.giveBackAll();
  EXPECT_EQ(channels(callsOf(Kind::resume)), std::vector<int>{1});
  EXPECT_EQ(audio.state(2).status, ChannelStatus::paused);
  audio.giveBackAll();  // nothing held any more
  EXPECT_EQ(callsOf(Kind::resume).size(), 1u);
}

// Only time spent playing counts towards a sound's end. Channel 4 plays 50 ms, is paused for 5 s,
// then plays 33 ms more: 83 of 100 ms, so it still sounds. The next step takes it to the end, and
// the channel lets go of its handle.
TEST_F(AudioTest, ChannelStateFollowsTheVirtualClockThroughPauses) {
  auto tone = audio.load("tone.wav");  // 100 ms
  audio.play(4, tone);
  e.advanceMs(50);
  audio.pause(4);
  e.advanceMs(5000);
  EXPECT_EQ(audio.state(4).status, ChannelStatus::paused);
  audio.resume(4);
  e.advanceMs(30);  // two frames: 83 ms played in all
  EXPECT_EQ(audio.state(4).status, ChannelStatus::playing);
  e.advanceMs(20);
  EXPECT_EQ(audio.state(4).status, ChannelStatus::idle);
  EXPECT_FALSE(audio.state(4).sound);
  audio.resume(4);  // ended, so nothing to resume
  audio.pause(4);
  EXPECT_EQ(callsOf(Kind::resume).size(), 1u);
  EXPECT_EQ(callsOf(Kind::pause).size(), 1u);

  // loopsLeft includes the pass under way. Three passes of 100 ms make 300 ms: at 150 ms the
  // second is running and 2 are left, at 250 ms the third and 1 is left, and past 300 ms the
  // channel is idle. The second spent paused adds nothing.
  audio.play(5, tone, Loops::count(3));
  EXPECT_EQ(audio.state(5).loopsLeft, 3);
  e.advanceMs(150);
  EXPECT_EQ(audio.state(5).loopsLeft, 2);
  audio.pause(5);
  e.advanceMs(1000);
  EXPECT_EQ(audio.state(5).loopsLeft, 2);  // a pause holds the count
  audio.resume(5);
  e.advanceMs(100);
  EXPECT_EQ(audio.state(5).status, ChannelStatus::playing);
  EXPECT_EQ(audio.state(5).loopsLeft, 1);
  e.advanceMs(60);
  EXPECT_EQ(audio.state(5).status, ChannelStatus::idle);

  audio.play(6, tone, Loops::endless());
  // Ten seconds are about a hundred passes of the tone, and the count still reads kEndless rather
  // than running down.
  e.advanceMs(10000);
  EXPECT_EQ(audio.state(6).status, ChannelStatus::playing);
  EXPECT_EQ(audio.state(6).loopsLeft, Loops::kEndless);
  audio.stop(6);
  EXPECT_EQ(audio.state(6).status, ChannelStatus::idle);
  // One stop in the whole test: channels 4 and 5 ran out by themselves, which sends no stop to the
  // backend.
  ASSERT_EQ(callsOf(Kind::stop).size(), 1u);
  EXPECT_EQ(callsOf(Kind::stop)[0].channel, 6);
}

// Takes both ends of the channel range and a paused channel in between. The backend gets a single
// stopAll call, not one stop for each channel.
TEST_F(AudioTest, StopAllEndsEveryChannel) {
  auto tone = audio.load("tone.wav");
  for (int ch : {1, 8, 32}) audio.play(ch, tone, Loops::endless());
  audio.pause(8);
  audio.stopAll();
  for (int ch : {1, 8, 32}) EXPECT_EQ(audio.state(ch).status, ChannelStatus::idle) << ch;
  EXPECT_EQ(callsOf(Kind::stopAll).size(), 1u);
}

TEST_F(AudioTest, DisposeStopsOnlyTheChannelsPlayingThatHandle) {
  // Two handles of one file, as a scene that loads the same track twice holds them.
  auto first = audio.load("music.mp3");
  auto second = audio.load("music.mp3");
  auto tone = audio.load("tone.wav");
  // Three loads but two backend calls, one for each file. Handles stay distinct all the same,
  // which is why disposing of the first must leave channel 2 playing although it sounds the same
  // file.
  EXPECT_EQ(callsOf(Kind::load).size(), 2u) << "the second handle shares the decoded file";
  audio.play(1, first, Loops::endless());
  audio.play(3, first, Loops::endless());
  audio.play(2, second, Loops::endless());
  audio.play(5, tone, Loops::endless());

  audio.dispose(first);
  EXPECT_FALSE(audio.loaded(first));
  EXPECT_EQ(audio.state(1).status, ChannelStatus::idle);
  EXPECT_EQ(audio.state(3).status, ChannelStatus::idle);
  EXPECT_EQ(audio.state(2).sound, second);
  EXPECT_EQ(audio.state(5).sound, tone);
  std::vector<int> stopped;
  for (auto& c : callsOf(Kind::stop)) stopped.push_back(c.channel);
  // Channel 1 and channel 3 held the disposed handle; the stops come in channel order.
  EXPECT_EQ(stopped, (std::vector<int>{1, 3}));

  rec().clearCalls();
  audio.dispose(first);  // already gone
  audio.play(1, first);  // stale handle
  audio.play(1, {});     // empty handle
  EXPECT_TRUE(rec().calls().empty());
  // Empties the records of the plays above, so that the comparison below sees one play only.
  audio.takePlays();
  audio.play(4, second);
  EXPECT_EQ(audio.takePlays(), (std::vector<PlayRecord>{{4, "music.mp3", Loops::once()}}));
}

// takePlays() hands over the records in the order of the plays and empties the list, so a second
// call right after it returns nothing.
TEST_F(AudioTest, PlaysSinceLastAskedAreHandedOutOnce) {
  auto tone = audio.load("tone.wav");
  auto music = audio.load("music.mp3");
  audio.play(1, music, Loops::endless());
  audio.play(4, tone);
  audio.play(9, tone, Loops::count(3));
  EXPECT_EQ(audio.takePlays(), (std::vector<PlayRecord>{{1, "music.mp3", Loops::endless()},
                                                        {4, "tone.wav", Loops::once()},
                                                        {9, "tone.wav", Loops::count(3)}}));
  EXPECT_TRUE(audio.takePlays().empty());
  audio.play(4, tone, Loops{0});  // no count below once
  EXPECT_EQ(audio.takePlays(), (std::vector<PlayRecord>{{4, "tone.wav", Loops::once()}}));

  // Nobody asks in the game itself: the records stay bounded and keep the latest, the
  // silent backend's too, as the game plays on it where there is no audio device.
  for (std::size_t i = 0; i < 3 * engine::Audio::kMaxPlayRecords; ++i) audio.play(2, tone);
  audio.play(3, music);
  const auto kept = audio.takePlays();
  EXPECT_LE(kept.size(), engine::Audio::kMaxPlayRecords);
  EXPECT_GE(kept.size(), engine::Audio::kMaxPlayRecords / 2);
  EXPECT_EQ(kept.back(), (PlayRecord{3, "music.mp3", Loops::once()}));
  const auto& calls = rec().calls();
  EXPECT_LE(calls.size(), engine::RecordingBackend::kMaxCalls);
  EXPECT_GE(calls.size(), engine::RecordingBackend::kMaxCalls / 2);
  EXPECT_EQ(calls.back().kind, Kind::play);
  EXPECT_EQ(calls.back().file, "music.mp3");
}

// Which backend reads the files: the silent one with the decoder or with the headers
// alone, or the device (its own decoding, into its sound bank).
enum class Reader { decoder, headers, device };
// PrintToStringParamName also uses this text to name the test instances, so each word must consist
// of letters, digits or underscores.
void PrintTo(Reader r, std::ostream* os) {
  *os << (r == Reader::decoder ? "decoder" : r == Reader::headers ? "headers" : "device");
}

// Files that are no sound, written fresh for each run.
struct BadFileTest : AudioTest, ::testing::WithParamInterface<Reader> {
  // The process id keeps test processes that run at the same time out of each other's files.
  fs::path dir = fs::temp_directory_path() / ("audio_test_" + std::to_string(::getpid()));
  BadFileTest() {
    // Creates the parent folder too. The entry itself is a directory with a sound's name: it
    // exists but cannot be read as a file.
    fs::create_directories(dir / "folder.wav");
    auto write = [&](const char* name, const std::string& bytes) {
      std::ofstream(dir / name, std::ios::binary) << bytes;
    };
    write("empty.wav", "");
    write("text.wav", "this is a text file, not a sound at all");
    // The length is given because the text holds zero bytes, at the first of which a plain C
    // string would end. The form type after the size is not WAVE, so only the first four bytes
    // look right.
    write("riff.wav", std::string("RIFF\x20\x00\x00\x00JUNKJUNKJUNKJUNKJUNK", 28));
    std::string frameThenJunk = "\xFF\xFB\x90\x00";  // one plausible frame header, then noise
    // A fixed formula rather than random bytes, so each run reads the same noise: 11, 48, 85 and
    // so on.
    for (int i = 0; i < 800; ++i) frameThenJunk += static_cast<char>((i * 37 + 11) & 0xFF);
    write("noise.mp3", frameThenJunk);
    // A ten-byte ID3 header that announces 4 bytes of tag, the four dots; the 11 bytes after it
    // hold no audio frame.
    write("tag.mp3", std::string("ID3\x03\x00\x00\x00\x00\x00\x04....and nothing", 25));
    audio.setSoundFolder(dir.string());
    // An EXPECT, as GoogleTest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    if (GetParam() == Reader::device)
      EXPECT_TRUE(audio.useMixer());
    else
      audio.useRecorder(GetParam() == Reader::decoder ? SoundCheck::automatic : SoundCheck::headerOnly);
  }
  ~BadFileTest() override { fs::remove_all(dir); }
};

// Each reader must refuse the same files in the same way: an empty handle, exactly one log line
// with the file's name, and a play on that handle that does nothing.
TEST_P(BadFileTest, OneLineNamingTheFileAndNothingPlays) {
  for (const char* name : {"missing.wav", "folder.wav", "empty.wav", "text.wav", "riff.wav", "noise.mp3", "tag.mp3"}) {
    log.lines.clear();
    auto h = audio.load(name);
    EXPECT_FALSE(h) << name;
    ASSERT_EQ(log.lines.size(), 1u) << name;
    EXPECT_NE(log.lines[0].find(name), std::string::npos) << log.lines[0];
    audio.play(1, h, Loops::endless());
    EXPECT_EQ(audio.state(1).status, ChannelStatus::idle) << name;
  }
  // On the device there is no recorder to ask, so there only the channel states and the play
  // records are checked.
  if (audio.recorder()) {
    EXPECT_TRUE(callsOf(Kind::play).empty());
  }
  EXPECT_TRUE(audio.takePlays().empty());
}

INSTANTIATE_TEST_SUITE_P(EachReader, BadFileTest, ::testing::Values(Reader::decoder, Reader::headers, Reader::device),
                         ::testing::PrintToStringParamName());

// A copy cut short still decodes as far as it goes, silent or on the device; the one line
// says so and names it.
TEST_F(AudioTest, ASoundCutShortPlaysWithOneLineNamingIt) {
  const fs::path dir = fs::temp_directory_path() / ("audio_cut_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const auto bytesOf = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // The empty braces make the default iterator, which stands for the end of the stream.
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string wav = bytesOf(kFixtures + "/tone.wav"), mp3 = bytesOf(kFixtures + "/music.mp3");
  struct Case {
    const char* name;
    std::string bytes;
    bool cut;
  };
  const Case cases[] = {
      {"whole.wav", wav, false},
      {"whole.mp3", mp3, false},
      {"half.wav", wav.substr(0, wav.size() / 2), true},
      {"half.mp3", mp3.substr(0, mp3.size() / 2 + 7), true},  // in the middle of a frame
      {"third.mp3", mp3.substr(0, mp3.size() / 3), true},
  };
  for (const auto& c : cases) std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
  for (bool device : {false, true}) {
    // A fresh engine for each backend, so nothing loaded by the first is still held for the
    // second. Its log lines still reach the fixture's capture.
    engine::Engine fresh;
    auto& a = fresh.audio();
    a.setSoundFolder(dir.string());
    if (device) {
      ASSERT_TRUE(a.useMixer());
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(device ? "device" : "silent");
      log.lines.clear();
      EXPECT_TRUE(a.load(c.name)) << c.name;
      if (!c.cut) {
        EXPECT_TRUE(log.lines.empty()) << c.name << ": " << (log.lines.empty() ? "" : log.lines[0]);
        continue;
      }
      ASSERT_EQ(log.lines.size(), 1u) << c.name;
      EXPECT_NE(log.lines[0].find(c.name), std::string::npos) << log.lines[0];
      EXPECT_NE(log.lines[0].find("cut short"), std::string::npos) << log.lines[0];
    }
  }
  fs::remove_all(dir);
}

// Reading only headers has to give the same playing times as decoding. Two engines play the same
// files on the same channels, one with each method, and their states are compared close to the
// expected ends.
TEST_F(AudioTest, HeaderReadingAgreesWithTheDecoderOnLengths) {
  auto decodedTone = audio.load("tone.wav");
  auto decodedMusic = audio.load("music.mp3");
  audio.play(1, decodedTone);
  audio.play(2, decodedMusic);
  engine::Engine other;
  other.audio().setSoundFolder(kFixtures);
  other.audio().useRecorder(SoundCheck::headerOnly);
  auto readTone = other.audio().load("tone.wav");
  auto readMusic = other.audio().load("music.mp3");
  ASSERT_TRUE(readTone && readMusic);
  EXPECT_FALSE(other.audio().recorder()->decodes());
  other.audio().play(1, readTone);
  other.audio().play(2, readMusic);
  // Both end within a frame of each other (MP3 encoders pad by about one frame).
  for (double ms : {90.0, 540.0}) {
    // Taken from the clock, so that time rounded to whole frames in the first step is not carried
    // into the second. Both engines get the same step.
    const double step = ms - e.clock().nowMs();
    e.advanceMs(step);
    other.advanceMs(step);
    for (int ch : {1, 2}) EXPECT_EQ(audio.state(ch).status, other.audio().state(ch).status) << ch << " at " << ms;
  }
  // About 610 ms in all, past the end of the 575 ms music by either way of measuring.
  e.advanceMs(70);
  other.advanceMs(70);
  EXPECT_EQ(audio.state(2).status, ChannelStatus::idle);
  EXPECT_EQ(other.audio().state(2).status, ChannelStatus::idle);
}

TEST_F(AudioTest, NamesOutsideTheSoundFolderAreRefused) {
  // The second name goes down one folder and up two, so it ends outside although it starts inside.
  // Backslash and drive forms are refused on each platform, not only where they are path syntax.
  for (const char* name : {"../tone.wav", "sub/../../tone.wav", "..\\tone.wav", "/etc/passwd", "\\tone.wav",
                           "C:\\tone.wav", ""}) {
    log.lines.clear();
    EXPECT_FALSE(audio.load(name)) << name;
    EXPECT_EQ(log.lines.size(), 1u) << name;
  }
  // The names were turned down before the backend was asked for anything.
  EXPECT_TRUE(callsOf(Kind::load).empty());
  EXPECT_TRUE(audio.load("./tone.wav")) << "a name that stays inside is fine";
}

// A scene's sounds told ahead have their files' checks made in the frames before its entry,
// each once, and not in the frame that tells them (the entry's own, when it comes at once).
TEST_F(AudioTest, SoundsToldAheadAreCheckedInTheFramesAfter) {
  audio.loadAhead("tone.wav");
  audio.loadAhead("rise.mp3", true);
  audio.loadAhead("tone.wav");
  audio.loadAhead("../tone.wav");
  audio.loadAhead("missing.wav");
  EXPECT_TRUE(rec().checkedAhead().empty());
  // A little more than one frame of a sixtieth of a second, so at least one frame runs.
  e.advanceMs(17);
  EXPECT_FALSE(rec().checkedAhead().empty()) << "one a frame at least";
  e.advanceMs(100);
  // Five names told, two checks made: the repeated tone is checked once, and the name outside the
  // folder and the missing file leave no entry. The order is that of telling, and the flag given
  // to loadAhead() comes through.
  const std::vector<std::pair<std::string, bool>> both{{kFixtures + "/tone.wav", false},
                                                       {kFixtures + "/rise.mp3", true}};
  EXPECT_EQ(rec().checkedAhead(), both);
  EXPECT_TRUE(audio.load("tone.wav"));
  EXPECT_TRUE(audio.loadStream("rise.mp3"));
}

TEST_F(AudioTest, ChannelsOutsideOneToThirtyTwoAreRefused) {
  auto tone = audio.load("tone.wav");
  rec().clearCalls();
  audio.play(0, tone);
  audio.play(33, tone);
  audio.setVolume(33, 0.5);
  audio.pause(-1);
  // One line for each refused call: channels 0, 33, 33 and -1.
  EXPECT_EQ(log.lines.size(), 4u);
  EXPECT_TRUE(rec().calls().empty());
  EXPECT_EQ(audio.state(33).status, ChannelStatus::idle);
  audio.play(32, tone);
  EXPECT_EQ(audio.state(32).status, ChannelStatus::playing);
}

TEST_F(AudioTest, SwitchingBackendsKeepsHandlesAndVolumes) {
  auto tone = audio.load("tone.wav");
  audio.setVolume(2, 0.35);
  audio.play(2, tone, Loops::endless());
  audio.useRecorder(SoundCheck::headerOnly);
  EXPECT_EQ(audio.state(2).status, ChannelStatus::idle);
  // The new backend is told of the loaded file and then of the volume, and of nothing else: the
  // endless play is not carried over, so channel 2 is idle until it is played again.
  EXPECT_EQ(rec().calls(), (std::vector<AudioCall>{{Kind::load, 0, "tone.wav", {}, 0}, {Kind::volume, 2, {}, {}, 0.35}}));
  audio.play(2, tone);
  EXPECT_EQ(audio.state(2).sound, tone);
}

}  // namespace

// A file's check is kept while the file stays as it was, and made again once its size or
// its time changes; a file that cannot be looked at is checked every time.
TEST(ByFileTest, AFilesCheckIsKeptUntilTheFileChanges) {
  const fs::path dir = fs::temp_directory_path() / ("audio_byfile_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "a.wav").string();
  std::ofstream(file, std::ios::binary) << "four";
  engine::ByFile<int> kept;
  int checks = 0;
  // The value is the number of checks made so far, so a kept result can be told from a fresh one:
  // it is the older number.
  const auto check = [&] { return ++checks; };
  struct Step {
    const char* what;
    std::function<void()> change;
    int checksAfter;
  };
  // The steps build on one another, so their order matters: each starts from the file as the
  // previous one left it.
  const Step steps[] = {
      {"the first look", [] {}, 1},
      {"the same file again", [] {}, 1},
      {"longer", [&] { std::ofstream(file, std::ios::binary) << "five!"; }, 2},
      {"the same size, a later time",
       [&] {
         // Five bytes as before, so the size gives nothing away. The time is moved on by 5 s
         // because two quick writes may get the same timestamp.
         std::ofstream(file, std::ios::binary) << "FIVE!";
         fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
       },
       3},
      {"gone", [&] { fs::remove(file); }, 4},
      {"still gone", [] {}, 5},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    EXPECT_EQ(kept.get(file, check), s.checksAfter);
    EXPECT_EQ(checks, s.checksAfter);
  }
  fs::remove_all(dir);
}
