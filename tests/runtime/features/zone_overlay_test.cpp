/*
 * Crosses sequences of enter and leave markers and checks the glow alphas, the looped fire sound
 * and the state value that gates them. The value starts at 1 with the glows dark; a leave marker
 * acts at 1 and turns it to 0, an enter marker acts at 0 and turns it back to 1, lighting the
 * glows and starting the loop. A leave marker therefore has to be crossed before an enter marker
 * has any effect. A second fixture covers the options, among them a marker that ignores the value
 * and a loop that the pause menu leaves playing.
 */
#include "runtime/features/zone_overlay.h"

#include <gtest/gtest.h>

#include "tests/runtime/features/feature_fixture.h"

namespace {

using namespace level_testing;
using engine::ChannelStatus;
using game::OverlayTarget;
using game::SpriteTag;
using game::ZoneMarker;

// Fire zones: markers 1, 3, 5 "movepColl2u" (leave, at 1), 2, 4, 6 "movepColl1s" (enter,
// at 0); three glows and the fire loop on channel 2 under `firas`.
class ZoneOverlay : public FeatureTest {
 protected:
  ZoneOverlay() {
    game::ZoneOverlaySpec spec;
    spec.markerNames = game::alternatingNames(SpriteTag::RANDOM2T, 1, 6, "movepColl2u", "movepColl1s");
    // HIGH 1 takes a1 over 1000 ms, HIGH 2 and 3 share a2 over 1500 ms; glows(0.4, 0.9) gives the
    // {0.4, 0.9, 0.9} the cases expect.
    auto glows = [](double a1, double a2) {
      return std::vector<OverlayTarget>{{{SpriteTag::HIGH, 1}, a1, 1000}, {{SpriteTag::HIGH, 2}, a2, 1500}, {{SpriteTag::HIGH, 3}, a2, 1500}};
    };
    spec.markers = {{"movepColl2u", ZoneMarker::Acts::atOne, glows(0, 0), ZoneMarker::Loop::pause},
                    {"movepColl1s", ZoneMarker::Acts::atZero, glows(0.4, 0.9), ZoneMarker::Loop::start}};
    spec.initial = glows(0, 0);
    spec.loop = game::ZoneLoop{"fire.mp3", 2, "firas"};
    levelConfig = dt2With(game::zoneOverlayFeature(spec), game::zoneOverlayRule());
  }
  void SetUp() override {
    FeatureTest::SetUp();
    enterAt(markerX(1) - 150);
  }
  std::vector<double> glows() { return {high(1)->alpha(), high(2)->alpha(), high(3)->alpha()}; }
};

TEST_F(ZoneOverlay, MarkersActOnlyFromTheOtherStateAndTheLatestFadesDecide) {
  struct Case {
    std::vector<int> markers;
    double ulkona;
    std::vector<double> glows;
    bool firas;
    ChannelStatus fire;
  };
  const std::vector<double> off = {0, 0, 0}, on = {0.4, 0.9, 0.9};
  // For {1, 2, 3}, marker 1 takes the value from 1 to 0, 2 takes it back to 1 and lights the
  // glows, and 3 takes it to 0, fades them out and pauses the loop. In {1, 2, 2} the second 2
  // finds the value at 1 and does nothing.
  const Case cases[] = {
      {{}, 1, off, false, ChannelStatus::idle},
      {{2}, 1, off, false, ChannelStatus::idle},  // an enter marker at the start does nothing
      {{1}, 0, off, false, ChannelStatus::idle},
      {{1, 2}, 1, on, true, ChannelStatus::playing},
      {{1, 2, 2}, 1, on, true, ChannelStatus::playing},  // back over the marker that opened it
      {{1, 2, 3}, 0, off, false, ChannelStatus::paused},
      {{1, 2, 3, 4}, 1, on, true, ChannelStatus::playing},  // within the fade time
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.markers));
    // Each case needs a new entry, because the value has to start at 1 and the channel idle.
    reenterAt(markerX(1) - 150);
    for (int m : c.markers) cross(m);
    // Longer than the slowest fade, 1500 ms, so the alphas compared are final ones.
    eng.advanceMs(1600);
    EXPECT_EQ(st().value("ulkona"), c.ulkona);
    const auto g = glows();
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(g[i], c.glows[i], 1e-9) << "glow " << i + 1;
    EXPECT_EQ(st().flag("firas"), c.firas);
    EXPECT_EQ(channel(2), c.fire);
  }
}

TEST_F(ZoneOverlay, PauseAndResumeBringTheFireBackOnlyInsideAZone) {
  cross(1);
  cross(2);
  plays();
  tap(st().pause2sBtn.lock());
  EXPECT_EQ(channel(2), ChannelStatus::paused);
  tap(st().resumeBtn.lock());
  EXPECT_EQ(channel(2), ChannelStatus::playing);
  EXPECT_EQ(count(plays(), "fire.mp3"), 0);  // continued, not started again
  cross(3);
  tap(st().pause2sBtn.lock());
  tap(st().resumeBtn.lock());
  EXPECT_EQ(channel(2), ChannelStatus::paused);
}

TEST_F(ZoneOverlay, ADefeatInsideLetsTheFireSoundUntilTheFailedScreen) {
  // Marker 1 comes first because marker 2 acts only at 0 and would not start the fire from the
  // initial 1.
  cross(1);
  cross(2);
  expectLoopUntilTheFailedScreen(2);
}

// Other levels' options: a flag of another name, a marker that acts whatever the flag holds,
// animations continued and held, and a loop without a sound flag that a pause leaves alone.
class ZoneOverlayOptions : public FeatureTest {
 protected:
  ZoneOverlayOptions() {
    game::ZoneOverlaySpec spec;
    spec.flag = "cloud";
    spec.markerNames = {{{SpriteTag::RANDOM2T, 1}, "leave"}, {{SpriteTag::RANDOM2T, 2}, "enter"}, {{SpriteTag::RANDOM2T, 3}, "always"}};
    using A = OverlayTarget::Animation;
    spec.markers = {{"leave", ZoneMarker::Acts::atOne, {{{SpriteTag::EFFECT, 2}, 0, 100, A::held}}, ZoneMarker::Loop::pause},
                    {"enter", ZoneMarker::Acts::atZero, {{{SpriteTag::EFFECT, 2}, 1, 100, A::continued}}, ZoneMarker::Loop::start},
                    {"always", ZoneMarker::Acts::always, {{{SpriteTag::HIGH, 1}, 0.5, 100}}, ZoneMarker::Loop::none}};
    // Both overlays start at alpha 1, so the later 0 and 0.5 can only come from the markers.
    spec.initial = {{{SpriteTag::EFFECT, 2}, 1, 0}, {{SpriteTag::HIGH, 1}, 1, 0}};
    spec.loop = game::ZoneLoop{"fire.mp3", 11, ""};
    levelConfig = dt2With(game::zoneOverlayFeature(spec), game::zoneOverlayRule());
  }
  void SetUp() override {
    FeatureTest::SetUp();
    enterAt(markerX(1) - 150);
  }
};

TEST_F(ZoneOverlayOptions, AnUnconditionalMarkerAndAFlaglessLoop) {
  EXPECT_EQ(st().value("cloud"), 1);
  EXPECT_FALSE(st().values.count("ulkona"));
  auto effect = sprite(SpriteTag::EFFECT, 2);
  cross(1);
  eng.advanceMs(200);
  EXPECT_EQ(st().value("cloud"), 0);
  EXPECT_EQ(effect->alpha(), 0);
  EXPECT_FALSE(effect->animationPlaying());
  cross(3);  // from outside: it acts all the same
  eng.advanceMs(200);
  EXPECT_EQ(st().value("cloud"), 0);
  EXPECT_DOUBLE_EQ(high(1)->alpha(), 0.5);
  cross(2);
  eng.advanceMs(200);
  EXPECT_TRUE(effect->animationPlaying());
  EXPECT_EQ(channel(11), ChannelStatus::playing);
  tap(st().pause2sBtn.lock());
  EXPECT_EQ(channel(11), ChannelStatus::playing);  // no sound flag: the pause leaves it
  tap(st().resumeBtn.lock());
  // The value has been 1 since marker 2; the unconditional marker leaves 0, just as it did when it
  // found 0.
  cross(3);
  EXPECT_EQ(st().value("cloud"), 0);
}

}  // namespace
