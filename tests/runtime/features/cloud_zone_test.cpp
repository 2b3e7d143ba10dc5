#include "runtime/features/cloud_zone.h"

#include <gtest/gtest.h>

#include "runtime/features/wind_zone.h"
#include "tests/runtime/features/feature_fixture.h"

namespace {

using namespace level_testing;
using engine::ChannelStatus;
using game::CloudMarker;
using game::OverlayTarget;
using game::SpriteTag;
using A = OverlayTarget::Animation;

// The cloud is EFFECT 2 (animated); HIGH 4 is the wind overlay that one leave marker hides
// with it. Markers 5 and 6 are the wind's on and off.
constexpr game::SpriteRef kCloud{SpriteTag::EFFECT, 2}, kWindOverlay{SpriteTag::HIGH, 4};

// The cloud rule before the wind's, as the levels order them, both first in the handler.
std::shared_ptr<game::LevelConfig> withCloud(const game::CloudZoneSpec& cloud, bool wind) {
  auto c = dt2Copy();
  c->features = {game::cloudZoneFeature(cloud)};
  std::vector<game::ContactRule> first = {game::cloudZoneRule(cloud)};
  if (wind) {
    game::WindZoneSpec w;
    w.pairs = {{"winds", "windu", {5}, {6}, kWindOverlay}};
    w.fadeMs = 100;
    w.overlayAnimation = true;
    c->features.push_back(game::windZoneFeature(w));
    first.push_back(game::windZoneRule());
  }
  c->rules.insert(c->rules.begin(), first.begin(), first.end());
  c->decor.push_back(game::DecorRow::animations(kCloud.tag, kCloud.position, kCloud.position));
  return c;
}

// Leave markers 1 "cloudU2" (cloud and wind overlay out) and 3 "cloudU" (cloud out), enter
// markers 2 and 4 "cloudS" (cloud in), 150 ms fades.
game::CloudZoneSpec streetClouds() {
  game::CloudZoneSpec spec;
  spec.markerNames = {{{SpriteTag::RANDOM2T, 1}, "cloudU2"},
                      {{SpriteTag::RANDOM2T, 2}, "cloudS"},
                      {{SpriteTag::RANDOM2T, 3}, "cloudU"},
                      {{SpriteTag::RANDOM2T, 4}, "cloudS"}};
  spec.markers = {{"cloudU", CloudMarker::Kind::leave, {{kCloud, 0, 150, A::held}}},
                  {"cloudU2", CloudMarker::Kind::leave, {{kCloud, 0, 150, A::held}, {kWindOverlay, 0, 150, A::held}}},
                  {"cloudS", CloudMarker::Kind::enter, {{kCloud, 1, 150, A::continued}}}};
  spec.overlays = {kCloud, kWindOverlay};
  return spec;
}

class CloudZoneTest : public FeatureTest {
 protected:
  void SetUp() override {
    FeatureTest::SetUp();
    enterAt(kAside);
  }
  static constexpr double kAside = 3200 - 150;  // on the ground before the markers
  // The player on marker i (0: aside) for ms.
  void visit(int i, double ms) {
    putPlayer(i ? markerX(i) : kAside, kGroundTop - 45);
    eng.advanceMs(ms);
  }
  std::shared_ptr<engine::DocumentSprite> cloud() { return sprite(kCloud.tag, kCloud.position); }
  double windOverlay() { return high(4)->alpha(); }
};

class StreetClouds : public CloudZoneTest {
 protected:
  StreetClouds() { levelConfig = withCloud(streetClouds(), true); }
};

TEST_F(StreetClouds, TheCloudFollowsTheLastMarkerThatActed) {
  struct Case {
    std::vector<int> markers;
    double flag, cloud;
    bool animating;
    double windOverlay;
  };
  const Case cases[] = {
      {{}, 1, 0, false, 0},
      {{2}, 1, 0, false, 0},        // an enter marker first: the flag is already 1
      {{3}, 0, 0, false, 0},
      {{3, 2}, 1, 1, true, 0},
      {{3, 2, 4}, 1, 1, true, 0},   // a second enter marker does nothing
      {{3, 2, 3}, 0, 0, false, 0},
      {{3, 2, 1}, 0, 0, false, 0},
      {{3, 2, 1, 4}, 1, 1, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.markers));
    reenterAt(kAside);
    for (int m : c.markers) cross(m);
    eng.advanceMs(300);
    EXPECT_EQ(st().value("ulkona2"), c.flag);
    EXPECT_NEAR(cloud()->alpha(), c.cloud, 1e-9);
    EXPECT_EQ(cloud()->animationPlaying(), c.animating);
    EXPECT_NEAR(windOverlay(), c.windOverlay, 1e-9);
  }
  EXPECT_FALSE(st().values.count("ulkona"));
}

TEST_F(StreetClouds, TheLeaveMarkerThatHidesTheWindOverlayLeavesTheWindPlaying) {
  cross(5);
  eng.advanceMs(200);
  ASSERT_DOUBLE_EQ(windOverlay(), 1);
  cross(1);
  eng.advanceMs(200);
  EXPECT_EQ(windOverlay(), 0);
  EXPECT_TRUE(st().flag("winds"));
  EXPECT_EQ(channel(3), ChannelStatus::playing);
  cross(2);  // the enter marker brings the cloud back, not the wind overlay
  eng.advanceMs(200);
  EXPECT_DOUBLE_EQ(cloud()->alpha(), 1);
  EXPECT_EQ(windOverlay(), 0);
  cross(5);
  eng.advanceMs(200);
  EXPECT_DOUBLE_EQ(windOverlay(), 1);
}

// Fades that overlap on one overlay, from one feature or from two: the one started later
// decides, even where the earlier would end after it.
TEST_F(StreetClouds, TheLaterOfOverlappingFadesWins) {
  struct Visit {
    int marker;
    double ms;
  };
  struct Case {
    const char* name;
    std::vector<Visit> visits;
    double cloud, windOverlay;
  };
  const Case cases[] = {
      {"enter then leave within the fade", {{3, 100}, {0, 300}, {2, 34}, {0, 34}, {3, 400}}, 0, 0},
      {"wind on then the leave marker", {{5, 34}, {0, 34}, {1, 400}}, 0, 0},
      // The wind's fade is the shorter: the leave marker's would outlast it.
      {"the leave marker then wind on", {{1, 16}, {5, 400}}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reenterAt(kAside);
    for (const auto& v : c.visits) visit(v.marker, v.ms);
    EXPECT_NEAR(cloud()->alpha(), c.cloud, 1e-9);
    EXPECT_NEAR(windOverlay(), c.windOverlay, 1e-9);
  }
}

TEST_F(StreetClouds, PauseFailAndClearKeepTheFlagAndTheAlpha) {
  enum class Screen { menu, failed, cleared };
  for (Screen screen : {Screen::menu, Screen::failed, Screen::cleared}) {
    SCOPED_TRACE(static_cast<int>(screen));
    reenterAt(kAside);
    cross(3);
    cross(2);
    eng.advanceMs(200);
    if (screen == Screen::menu) {
      tap(st().pause2sBtn.lock());
      EXPECT_FALSE(cloud()->animationPlaying());
    } else if (screen == Screen::failed) {
      putPlayer(0, kOutY);
      ASSERT_GE(runUntil([&] { return level().phase() == game::LevelPhase::phaseFailed; }, 3000), 0);
    } else {
      putPlayer(kGoalX, kGroundTop - 45);
      ASSERT_GE(runUntil([&] { return level().phase() == game::LevelPhase::phaseCleared; }, 500), 0);
    }
    eng.advanceMs(300);
    EXPECT_EQ(st().value("ulkona2"), 1);
    EXPECT_DOUBLE_EQ(cloud()->alpha(), 1);
    if (screen == Screen::menu) {
      tap(st().resumeBtn.lock());
      EXPECT_TRUE(cloud()->animationPlaying());
    }
  }
}

// A fade under way waits behind the pause menu, and ends after the resume.
TEST_F(StreetClouds, APauseHoldsAFadeUnderWayAndTheResumeLetsItEnd) {
  cross(3);
  cross(2);
  eng.advanceMs(200);
  visit(3, 50);  // the leave marker's fade has begun
  tap(st().pause2sBtn.lock());
  const double alpha = cloud()->alpha();
  ASSERT_GT(alpha, 0);
  ASSERT_LT(alpha, 1);
  eng.advanceMs(400);
  EXPECT_EQ(st().value("ulkona2"), 0);
  EXPECT_EQ(cloud()->alpha(), alpha);
  tap(st().resumeBtn.lock());
  eng.advanceMs(400);
  EXPECT_EQ(cloud()->alpha(), 0);
}

// The other sense: the leave marker shows the cloud and continues its animation, the enter
// marker hides and holds it, under a flag of another name, 100 ms fades.
class DowntownCloud : public CloudZoneTest {
 protected:
  DowntownCloud() {
    game::CloudZoneSpec spec;
    spec.flag = "cloud";
    spec.markerNames = game::alternatingNames(SpriteTag::RANDOM2T, 1, 4, "cloudfgu", "cloudfgs");
    spec.markers = {{"cloudfgu", CloudMarker::Kind::leave, {{kCloud, 1, 100, A::continued}}},
                    {"cloudfgs", CloudMarker::Kind::enter, {{kCloud, 0, 100, A::held}}}};
    spec.overlays = {kCloud};
    levelConfig = withCloud(spec, false);
  }
};

TEST_F(DowntownCloud, TheShowingMarkerActsAtOne) {
  struct Case {
    std::vector<int> markers;
    double flag, cloud;
    bool animating;
  };
  const Case cases[] = {
      {{}, 1, 0, false},
      {{2}, 1, 0, false},
      {{1}, 0, 1, true},
      {{1, 3}, 0, 1, true},
      {{1, 2}, 1, 0, false},
      {{1, 2, 3}, 0, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.markers));
    reenterAt(kAside);
    for (int m : c.markers) cross(m);
    eng.advanceMs(200);
    EXPECT_EQ(st().value("cloud"), c.flag);
    EXPECT_NEAR(cloud()->alpha(), c.cloud, 1e-9);
    EXPECT_EQ(cloud()->animationPlaying(), c.animating);
  }
  EXPECT_FALSE(st().values.count("ulkona2"));
}

}  // namespace
