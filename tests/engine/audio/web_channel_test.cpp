#include "engine/audio/web_channel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::DecodedFiles;
using engine::Loops;
using engine::sourceFrom;
using engine::WebChannel;

// A 2 s sound: where a source must start to sound from a place in the whole play.
TEST(WebChannel, SourceFromAPlaceInThePlay) {
  struct Case {
    const char* what;
    double position;
    Loops loops;
    std::optional<double> offset;  // nothing: every pass has sounded
    bool loop = false;
    std::optional<double> stopAfter;
  };
  const Case cases[] = {
      {"once, from its start", 0, Loops::once(), 0.0},
      {"once, part way", 0.5, Loops::once(), 0.5},
      {"once, over", 2.0, Loops::once(), std::nullopt},
      {"three times, in the second pass", 2.5, Loops::count(3), 0.5, true, 3.5},
      {"three times, at a seam", 4.0, Loops::count(3), 0.0, true, 2.0},
      {"three times, over", 6.0, Loops::count(3), std::nullopt},
      {"endless, many passes on", 2 * 1000 + 1.25, Loops::endless(), 1.25, true},
      {"a clock a hair behind the play", -1e-9, Loops::once(), 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto s = sourceFrom(c.position, 2.0, c.loops);
    ASSERT_EQ(s.has_value(), c.offset.has_value());
    if (!s) continue;
    EXPECT_NEAR(s->offset, *c.offset, 1e-9);
    EXPECT_EQ(s->loop, c.loop);
    ASSERT_EQ(s->stopAfter.has_value(), c.stopAfter.has_value());
    if (s->stopAfter) {
      EXPECT_NEAR(*s->stopAfter, *c.stopAfter, 1e-9);
    }
  }
  EXPECT_FALSE(sourceFrom(0, 0, Loops::endless())) << "a sound of no length plays nothing";
}

// Paused time does not count: a counted loop paused part way stops as late as it was held.
TEST(WebChannel, PauseAndResumeKeepThePlace) {
  WebChannel c;
  c.play("a.wav", Loops::count(2), 10.0);
  c.pause(10.75);
  c.pause(11.0);  // a second pause changes nothing
  EXPECT_DOUBLE_EQ(c.position(30.0), 0.75);
  c.resume(30.0);
  c.resume(31.0);  // nor does a resume of a playing channel
  EXPECT_DOUBLE_EQ(c.position(31.0), 1.75);
  const auto s = sourceFrom(c.position(31.0), 1.0, c.loops);
  ASSERT_TRUE(s);
  EXPECT_NEAR(s->offset, 0.75, 1e-9);
  EXPECT_NEAR(*s->stopAfter, 0.25, 1e-9);

  c.play("b.wav", Loops::once(), 40.0);  // a new play starts afresh, unpaused
  EXPECT_FALSE(c.paused);
  EXPECT_DOUBLE_EQ(c.position(40.5), 0.5);
  c.stop();
  EXPECT_TRUE(c.idle());
  c.resume(41.0);
  EXPECT_TRUE(c.idle());
}

// Held files stay however large; the unheld go oldest first, only as far as the budget asks.
TEST(WebChannel, DecodedFilesLetTheUnheldGoPastTheBudget) {
  DecodedFiles files(100);
  files.hold("music.mp3");
  files.decoded("music.mp3", 500);
  files.decoded("ahead.wav", 40);  // decoded ahead, never loaded
  files.hold("jump.wav");
  files.decoded("jump.wav", 40);
  files.hold("coin.wav");
  files.decoded("coin.wav", 40);
  EXPECT_TRUE(files.overBudget().empty()) << "only 40 bytes unheld";

  files.release("jump.wav");
  files.release("coin.wav");
  EXPECT_EQ(files.overBudget(), (std::vector<std::string>{"ahead.wav"}));
  EXPECT_TRUE(files.known("jump.wav"));

  files.hold("jump.wav");  // loaded again before it went: it stays
  files.decoded("later.wav", 90);
  EXPECT_EQ(files.overBudget(), (std::vector<std::string>{"coin.wav"}));
  EXPECT_FALSE(files.known("coin.wav"));
  EXPECT_TRUE(files.known("music.mp3"));

  files.decoded("still-decoding.mp3", 0);
  files.release("music.mp3");
  EXPECT_EQ(files.overBudget(), (std::vector<std::string>{"later.wav", "music.mp3"}))
      << "the older first, then as many as the budget asks";
  EXPECT_TRUE(files.known("still-decoding.mp3")) << "nothing to free yet";
}

}  // namespace
