/*
 * Plays sounds through the real SDL_mixer backend and compares what the engine reports with what
 * SDL_mixer itself answers. The fixture selects SDL's dummy driver before a test builds its
 * engine, and each test then opens the device with useMixer(). SDL_mixer counts channels from 0
 * and the engine from 1, so the direct queries use the engine's number less one. One test asks for
 * a driver that does not exist, to reach the silent fallback.
 */
#include "engine/audio/mixer_backend.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/recording_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"

namespace {

using engine::ChannelStatus;
using engine::Loops;

// Real decoding and mixing on SDL's dummy driver: no sound out, whatever the environment says.
struct MixerTest : ::testing::Test {
  std::vector<std::string> lines;
  MixerTest() {
    // The last argument overwrites a value already in the environment. SDL reads it when audio is
    // opened, so it must be set before useMixer().
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::setLogSink([this](const std::string& l) { lines.push_back(l); });
  }
  ~MixerTest() override { engine::setLogSink({}); }
};

TEST_F(MixerTest, PlaysPausesAndStopsTwoTracksAndAnEffectOnTheDevice) {
  engine::Engine e;
  auto& audio = e.audio();
  audio.setSoundFolder(TEST_FIXTURES_DIR "/sounds");
  ASSERT_TRUE(audio.useMixer()) << (lines.empty() ? "" : lines[0]);
  EXPECT_STREQ(audio.backendName(), "SDL_mixer");
  EXPECT_EQ(audio.recorder(), nullptr);

  auto first = audio.load("music.mp3");
  auto second = audio.load("music.mp3");
  auto tone = audio.load("tone.wav");
  ASSERT_TRUE(first && second && tone);
  audio.setVolume(1, 0.35);
  audio.play(1, first, Loops::endless());
  audio.play(2, second, Loops::endless());
  audio.play(4, tone, Loops::count(2));
  EXPECT_TRUE(Mix_Playing(0) && Mix_Playing(1) && Mix_Playing(3));
  // SDL_mixer's full scale is 128: 0.35 * 128 = 44.8, rounded to 45. The -1 only asks for the
  // volume and does not change it.
  EXPECT_EQ(Mix_Volume(0, -1), 45);  // 0.35 of full scale

  audio.pause(1);
  EXPECT_TRUE(Mix_Paused(0));
  EXPECT_FALSE(Mix_Paused(1));
  audio.resume(1);
  EXPECT_FALSE(Mix_Paused(0));

  audio.stop(2);
  EXPECT_FALSE(Mix_Playing(1));
  audio.dispose(first);
  EXPECT_FALSE(Mix_Playing(0));
  audio.stopAll();
  // Channel -1 asks for the number of channels playing, over all of them.
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(audio.state(4).status, ChannelStatus::idle);
  EXPECT_EQ(Mix_Volume(0, -1), 45) << "a stop keeps the volume";
  EXPECT_TRUE(lines.empty());
}

TEST_F(MixerTest, MissingAndBrokenFilesFailOnTheDeviceAsOnTheRecorder) {
  engine::Engine e;
  auto& audio = e.audio();
  audio.setSoundFolder(TEST_FIXTURES_DIR "/sounds");
  ASSERT_TRUE(audio.useMixer());
  EXPECT_FALSE(audio.load("missing.wav"));
  // This path leads back to a file that exists; it is refused because the name climbs out of the
  // sound folder.
  EXPECT_FALSE(audio.load("../sounds/tone.wav"));
  EXPECT_EQ(lines.size(), 2u);
}

// The device keeps what it decoded for the next load, decodes ahead what a scene will load,
// and decodes again a file that changed.
TEST_F(MixerTest, DecodedSoundsAreKeptUntilTheirFileChanges) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("mixer_bank_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto bytes = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string tone = bytes(TEST_FIXTURES_DIR "/sounds/tone.wav");
  std::ofstream(dir / "a.wav", std::ios::binary) << tone;
  std::ofstream(dir / "b.mp3", std::ios::binary) << bytes(TEST_FIXTURES_DIR "/sounds/rise.mp3");
  {
    // The inner block ends the engine before the folder is removed.
    engine::Engine e;
    auto& audio = e.audio();
    audio.setSoundFolder(dir.string());
    ASSERT_TRUE(audio.useMixer());
    audio.loadAhead("b.mp3");
    audio.loadAhead("../b.mp3");  // refused names are passed over
    // Tells a sound's length from outside: it must still play about 20 ms before the expected end
    // and be idle about 20 ms after it. For 300 ms that means playing at 280 and idle at 320, give
    // or take a frame.
    auto lengthOf = [&](const char* name, double ms) {
      auto h = audio.load(name);
      audio.play(3, h);
      e.advanceMs(ms - 20);
      const bool before = audio.state(3).status == ChannelStatus::playing;
      e.advanceMs(40);
      const bool after = audio.state(3).status == ChannelStatus::idle;
      audio.dispose(h);
      return before && after;
    };
    EXPECT_TRUE(lengthOf("b.mp3", 300));
    EXPECT_TRUE(lengthOf("a.wav", 100));
    EXPECT_TRUE(lengthOf("a.wav", 100)) << "kept";
    // Half the samples, and a header that says so: a new file.
    std::string half = tone.substr(0, 44 + (tone.size() - 44) / 2);
    // With a 44-byte WAV header, the data size is the file less 44 bytes, and the RIFF size is the
    // file less its first 8.
    const auto dataBytes = static_cast<std::uint32_t>(half.size() - 44), riffBytes = static_cast<std::uint32_t>(half.size() - 8);
    for (int i = 0; i < 4; ++i) {
      // Both sizes are stored lowest byte first, at offsets 4 and 40, so byte i is the value
      // shifted right by 8 * i.
      half[4 + i] = static_cast<char>(riffBytes >> (8 * i));
      half[40 + i] = static_cast<char>(dataBytes >> (8 * i));
    }
    std::ofstream(dir / "a.wav", std::ios::binary | std::ios::trunc) << half;
    // The kept copy would still last 100 ms; an end at 50 ms shows that the new file was read.
    EXPECT_TRUE(lengthOf("a.wav", 50)) << "decoded again";
  }
  fs::remove_all(dir);
  EXPECT_TRUE(lines.empty()) << lines[0];
}

TEST_F(MixerTest, WithoutADeviceTheGameStaysSilentAndSaysSoOnce) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::Engine e;
  auto& audio = e.audio();
  audio.setSoundFolder(TEST_FIXTURES_DIR "/sounds");
  const bool opened = audio.useMixer();
  // Put back before the first check, so that a failed assertion cannot leave the bad driver set.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_FALSE(opened);
  EXPECT_EQ(lines.size(), 1u);
  ASSERT_NE(audio.recorder(), nullptr);
  // The silent fallback still reads the files.
  auto tone = audio.load("tone.wav");
  EXPECT_TRUE(tone);
  EXPECT_FALSE(audio.load("missing.wav"));
  audio.play(3, tone);
  EXPECT_EQ(audio.takePlays().size(), 1u);
  // The second line is for missing.wav. Loading and playing the tone on the fallback adds none.
  EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
