#pragma once
// Level 7 on the fixture course with what the shared level features need beside it: six
// sensor markers (RANDOM2T 1 to 6) on the ground between the slide and the goal and one in
// the air after them, two
// triples of one-way pieces (MOVEP 1 to 6) over the ground left of the start, an animated
// sprite (EFFECT 2) and the zone sounds. A test's configuration starts from dt2's and lists the feature under test.
#include <gtest/gtest.h>

#include "runtime/contact_rules.h"
#include "runtime/features/locked_slide.h"
#include "runtime/role_writers.h"
#include "tests/runtime/level_fixture.h"

namespace level_testing {

inline double markerX(int i) { return 3200 + 200.0 * (i - 1); }
// Piece p (1..6) of the triples: triple 1 at -700, triple 2 at -400, 50 apart.
inline double pieceX(int p) { return (p <= 3 ? -700 : -400) + 50.0 * ((p - 1) % 3); }
constexpr double kPieceY = 200;
// RANDOM2T 7 hangs in the air, where the player's body meets it without its foot sensor.
constexpr double kAirMarkerY = 100;

// dt2's configuration to change; a test's constructor lists its feature and rule.
inline std::shared_ptr<game::LevelConfig> dt2Copy() {
  auto c = std::make_shared<game::LevelConfig>(*levels::dt2Config());
  for (const char* f : {"fire.mp3", "windslide.mp3"}) c->sounds.push_back({f, std::string(f) == "fire.mp3" ? 2 : 3, 0.3, false});
  // Only the named pieces are ground, as in the levels with collapsing platforms.
  for (auto& step : c->roster)
    if (step.tag == game::SpriteTag::MOVEP) step.roles = {game::nameAll("", "passthru")};
  return c;
}

// Level 7's plain slide rules give way to the locked slide's, in their place; the feature
// names the slide marker instead of the roster.
inline void useLockedSlideRule(game::LevelConfig& c) {
  std::vector<game::ContactRule> rules;
  for (auto& r : c.rules) {
    if (r.name == "slide") rules.push_back(game::lockedSlideRule());
    if (r.name != "slide" && r.name != "slideEnded") rules.push_back(r);
  }
  c.rules = rules;
  for (auto& step : c.roster)
    if (step.tag == game::SpriteTag::SLIDET) step.roles.clear();
}

// dt2's with one feature listed and its rule put first.
inline std::shared_ptr<game::LevelConfig> dt2With(game::FeatureSpec feature, game::ContactRule rule) {
  auto c = dt2Copy();
  c->features = {std::move(feature)};
  c->rules.insert(c->rules.begin(), std::move(rule));
  return c;
}

class FeatureTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    editDocument(root, [](json& objects, DocumentWriter& w) {
      for (int i = 1; i <= 6; ++i)
        objects.push_back(w.rect("RANDOM2T", markerX(i), kGroundTop - 40, 20, 80, DocumentWriter::staticBody(true)));
      objects.push_back(w.rect("RANDOM2T", markerX(7), kAirMarkerY, 20, 20, DocumentWriter::staticBody(true)));
      for (int p = 1; p <= 6; ++p) objects.push_back(w.rect("MOVEP", pieceX(p), kPieceY, 50, 16, DocumentWriter::staticBody()));
      objects.push_back(w.tile("EFFECT", 1, -3000, -3700, 31, 90));  // EFFECT 2: an animated overlay
    });
    const auto music = std::filesystem::path(TEST_FIXTURES_DIR) / "sounds" / "music.mp3";
    for (const char* f : {"fire.mp3", "windslide.mp3"}) std::filesystem::copy_file(music, root / "sounds" / f);
  }

  // Leaves the level for the map stand-in and enters it afresh (a new scene object), the
  // player standing at x.
  void reenterAt(double x) {
    eng.scenes().gotoScene("spc1");
    eng.advanceMs(100);
    eng.scenes().removeScene(sceneName());
    enterAt(x);
  }
  std::shared_ptr<engine::DocumentSprite> sprite(game::SpriteTag tag, std::size_t p) {
    return level().document()->spritesByTag(std::string(game::tagName(tag))).at(p);
  }
  std::shared_ptr<engine::DocumentSprite> high(std::size_t p) { return sprite(game::SpriteTag::HIGH, p); }
  // Stands the player on marker i, then steps it back to the start of the markers: both
  // phases of the crossing.
  void cross(int i) {
    putPlayer(markerX(i), kGroundTop - 45);
    eng.advanceMs(100);
    putPlayer(markerX(1) - 150, kGroundTop - 45);
    eng.advanceMs(100);
  }
  engine::ChannelStatus channel(int ch) { return eng.audio().state(ch).status; }
  // Enters and stands the player on the ground at x.
  void enterAt(double x) {
    enter();
    standOnGround(x);
  }
  // A fall to defeat: the loop on the channel sounds on until the failed screen pauses it.
  void expectLoopUntilTheFailedScreen(int ch) {
    putPlayer(0, kOutY);
    ASSERT_GE(runUntil([&] { return level().phase() == game::LevelPhase::phaseDefeated; }, 1000), 0);
    eng.advanceMs(1700);
    EXPECT_EQ(channel(ch), engine::ChannelStatus::playing);
    ASSERT_GE(runUntil([&] { return level().phase() == game::LevelPhase::phaseFailed; }, 300), 0);
    EXPECT_EQ(channel(ch), engine::ChannelStatus::paused);
  }
};

}  // namespace level_testing
