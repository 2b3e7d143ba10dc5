/*
 * Crosses named markers and checks what they drive: the wind sound on channel 3, the "winds" state
 * flag and the alpha of an overlay sprite. The flag is shared by the marker pairs: an on marker
 * raises it, an off marker drops it, and it decides whether leaving the pause menu brings the
 * sound back. The fixture builds the configuration in its constructor and SetUp then enters the
 * level 150 short of marker 1; a derived fixture swaps in a spec for a sound played once.
 */
#include "runtime/features/wind_zone.h"

#include <gtest/gtest.h>

#include "tests/runtime/features/feature_fixture.h"

namespace {

using namespace level_testing;
using engine::ChannelStatus;
using game::SpriteTag;

// Marker 1 "winds" on and 2 "windu" off, fading HIGH 4; a second pair, 3 "windu2" on and
// 4 "winds2" off, fading HIGH 3, as the levels with two pairs name them.
class WindZone : public FeatureTest {
 protected:
  WindZone() {
    game::WindZoneSpec spec;
    spec.pairs = {{"winds", "windu", {1}, {2}, {SpriteTag::HIGH, 4}}, {"windu2", "winds2", {3}, {4}, {SpriteTag::HIGH, 3}}};
    levelConfig = dt2With(game::windZoneFeature(spec), game::windZoneRule());
  }
  void SetUp() override {
    FeatureTest::SetUp();
    enterAt(markerX(1) - 150);
    // Reading the plays also empties the record, so whatever sounded during the entry is not
    // counted by a test.
    plays();
  }
  bool windy() { return st().flag("winds"); }
};

TEST_F(WindZone, AnOnMarkerStartsTheLoopOnceAndFadesTheOverlayIn) {
  EXPECT_EQ(high(4)->alpha(), 0);
  EXPECT_FALSE(windy());
  cross(1);  // both phases: the rule runs twice
  const auto p = plays();
  ASSERT_EQ(count(p, "windslide.mp3"), 1);
  EXPECT_EQ(p.back().channel, 3);
  EXPECT_EQ(p.back().loops, engine::Loops::endless());
  EXPECT_TRUE(windy());
  eng.advanceMs(500);  // the "ended" event's fade, the latest, ends 500 ms after it
  EXPECT_DOUBLE_EQ(high(4)->alpha(), 1);
  cross(1);
  EXPECT_EQ(count(plays(), "windslide.mp3"), 0);  // plays on uninterrupted
  EXPECT_EQ(channel(3), ChannelStatus::playing);
  EXPECT_DOUBLE_EQ(high(4)->alpha(), 1);
}

TEST_F(WindZone, AnOffMarkerWhileCalmChangesNothing) {
  cross(2);
  EXPECT_EQ(channel(3), ChannelStatus::idle);
  EXPECT_EQ(high(4)->alpha(), 0);
  EXPECT_FALSE(windy());
}

TEST_F(WindZone, OffPausesTheLoopAndTheNextOnContinuesIt) {
  cross(1);
  cross(2);
  EXPECT_FALSE(windy());
  EXPECT_EQ(channel(3), ChannelStatus::paused);
  eng.advanceMs(500);
  EXPECT_EQ(high(4)->alpha(), 0);
  plays();
  cross(1);
  EXPECT_EQ(channel(3), ChannelStatus::playing);
  EXPECT_EQ(count(plays(), "windslide.mp3"), 0);  // continued where it was paused
}

TEST_F(WindZone, PauseAndResumeBringTheWindBackOnlyInsideAZone) {
  cross(1);
  tap(st().pause2sBtn.lock());
  EXPECT_EQ(channel(3), ChannelStatus::paused);
  tap(st().resumeBtn.lock());
  EXPECT_EQ(channel(3), ChannelStatus::playing);
  cross(2);
  tap(st().pause2sBtn.lock());
  tap(st().resumeBtn.lock());
  // Marker 2 has dropped the flag, so the resume finds no wind to bring back.
  EXPECT_EQ(channel(3), ChannelStatus::paused);
}

TEST_F(WindZone, EitherPairsOffMarkerSilencesTheSharedWindButLeavesTheOtherOverlay) {
  cross(1);
  cross(3);
  eng.advanceMs(500);
  // Marker 4 drops the one flag both pairs use but fades only its own HIGH 3; HIGH 4 would need
  // marker 2 to go dark.
  cross(4);
  eng.advanceMs(500);
  EXPECT_FALSE(windy());
  EXPECT_EQ(channel(3), ChannelStatus::paused);
  EXPECT_DOUBLE_EQ(high(4)->alpha(), 1);
  EXPECT_EQ(high(3)->alpha(), 0);
}

TEST_F(WindZone, CrossingOnAndOffWithinTheFadeEndsAtZero) {
  cross(1);
  cross(2);
  // The fade-in is under way here; the 0 after 500 ms shows that its remainder does not overwrite
  // the later fade-out.
  EXPECT_GT(high(4)->alpha(), 0);
  eng.advanceMs(500);
  EXPECT_EQ(high(4)->alpha(), 0);
}

TEST_F(WindZone, ADefeatInsideLetsTheWindSoundUntilTheFailedScreen) {
  cross(1);
  expectLoopUntilTheFailedScreen(3);
}

// One pair whose overlay has an animation of its own, and a sound played once.
class WindOnce : public WindZone {
 protected:
  WindOnce() {
    // The base constructor has already run, so its configuration is copied and the feature list
    // replaced. The rule it installed stays and serves the new spec.
    auto c = std::make_shared<game::LevelConfig>(*levelConfig);
    game::WindZoneSpec spec;
    spec.pairs = {{"winds", "windu", {1}, {2}, {SpriteTag::EFFECT, 2}}};
    spec.looped = false;
    spec.overlayAnimation = true;
    spec.fadeMs = 100;
    c->features = {game::windZoneFeature(spec)};
    levelConfig = c;
  }
};

TEST_F(WindOnce, PlaysOnceAndMovesTheOverlaysAnimationWithTheMarkers) {
  cross(1);
  const auto p = plays();
  ASSERT_EQ(count(p, "windslide.mp3"), 1);
  EXPECT_EQ(p.back().loops, engine::Loops::once());
  auto overlay = sprite(SpriteTag::EFFECT, 2);
  eng.advanceMs(100);
  EXPECT_DOUBLE_EQ(overlay->alpha(), 1);
  cross(2);
  EXPECT_FALSE(overlay->animationPlaying());
  cross(1);
  EXPECT_TRUE(overlay->animationPlaying());
}

}  // namespace
