#include "engine/audio/mixer_backend.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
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
  EXPECT_FALSE(audio.load("../sounds/tone.wav"));
  EXPECT_EQ(lines.size(), 2u);
}

TEST_F(MixerTest, WithoutADeviceTheGameStaysSilentAndSaysSoOnce) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::Engine e;
  auto& audio = e.audio();
  audio.setSoundFolder(TEST_FIXTURES_DIR "/sounds");
  const bool opened = audio.useMixer();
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
  EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
