/*
 * Follows level features through a whole life: build, contacts, frames, pauses, resume, teardown,
 * stop and a second entry. Two Recorders write into one Journal, so its lines show the order
 * between features as well as within one. The fixture owns the journal, which lets it outlast the
 * features that a new scene replaces. take() empties it, so a comparison covers just the steps
 * since the previous take().
 */
#include <gtest/gtest.h>

#include "runtime/contact_rules.h"
#include "runtime/level_feature.h"
#include "tests/runtime/level_fixture.h"
#include "transit/transit_scene.h"

namespace {

using namespace level_testing;
using game::LevelPhase;
using game::PauseKind;

// Writes every step it takes part in, keeps a count of its own and leaves a timer and a
// tween pending from its build, as a real feature's cycle would.
struct Journal {
  std::vector<std::string> lines;
};

class Recorder : public game::LevelFeature {
 public:
  // The journal is borrowed and must outlive the recorder.
  Recorder(std::string tag, Journal* journal, bool frames) : tag_(std::move(tag)), journal_(journal), frames_(frames) {}
  void build(game::LevelScene& level) override {
    // builds_ belongs to the object, so a recorder kept across a restart would write "build 2".
    note("build " + std::to_string(++builds_));
    level.state().values[tag_] = 1;
    // A minute is longer than these tests run, so this timer and the tween below are still pending
    // when the teardown has to end them.
    level.after(60000, [this] { note("timer"); });
    if (auto p = level.player().lock())
      level.tween(p, {.alpha = 0.5, .timeMs = 60000, .onComplete = [this] { note("tween"); }});
  }
  void contact(game::LevelScene&, const engine::physics::ContactEvent&, std::string_view rule) override {
    // Contacts can recur while the player stands, so the first one alone is written.
    if (contacts_++ == 0) note("contact " + std::string(rule));
  }
  void pause(game::LevelScene&, PauseKind kind) override {
    note(kind == PauseKind::menu ? "pause menu" : kind == PauseKind::failed ? "pause failed" : "pause cleared");
  }
  void resume(game::LevelScene&) override { note("resume"); }
  void teardown(game::LevelScene&) override { note("teardown"); }
  void stop(game::LevelScene&) override { note("stop"); }
  bool wantsFrames() const override { return frames_; }
  void frame(game::LevelScene&) override { ++frameCount; }
  int frameCount = 0;

 private:
  void note(const std::string& what) { journal_->lines.push_back(tag_ + ": " + what); }
  std::string tag_;
  Journal* journal_;
  bool frames_;
  int builds_ = 0;
  int contacts_ = 0;
};

class Features : public LevelTest {
 protected:
  Features() {
    auto c = std::make_shared<game::LevelConfig>(*levels::dt2Config());
    // The first string is the name the level finds the feature by; the arguments after it go to
    // Recorder's constructor. Only "first" asks for frames.
    c->features = {game::feature<Recorder>("first", std::string("first"), &journal, true),
                   game::feature<Recorder>("second", std::string("second"), &journal, false)};
    // Names "second" alone, which is why "first" writes no contact line.
    c->rules.insert(c->rules.begin(), game::featureRule("second", "ground"));
    levelConfig = c;
  }
  void SetUp() override {
    LevelTest::SetUp();
    // Comes after the plain scenes of LevelTest::SetUp, so that a restart can lead through the
    // reload scene back to dt2.
    transit::registerTransitScenes(eng.scenes());
  }
  std::vector<std::string> take() { return std::exchange(journal.lines, {}); }
  // The scene owns the feature, so ask again after a new entry instead of keeping the pointer.
  Recorder* first() { return dynamic_cast<Recorder*>(level().feature("first")); }
  Journal journal;
};

TEST_F(Features, TakePartInTheirListedOrderAndTellThePauseKinds) {
  enter();
  EXPECT_EQ(take(), (std::vector<std::string>{"first: build 1", "second: build 1"}));
  standOnGround(0);
  EXPECT_EQ(take(), (std::vector<std::string>{"second: contact ground"}));  // only the one named in the rules
  EXPECT_GT(first()->frameCount, 10);

  tap(st().pause2sBtn.lock());
  tap(st().resumeBtn.lock());
  EXPECT_EQ(take(), (std::vector<std::string>{"first: pause menu", "second: pause menu", "first: resume", "second: resume"}));

  putPlayer(kGoalX, kGroundTop - 45);
  runUntil([&] { return level().phase() == LevelPhase::phaseCleared; }, 300);
  EXPECT_EQ(take(), (std::vector<std::string>{"first: pause cleared", "second: pause cleared"}));
}

TEST_F(Features, TheFailedScreenIsAPauseOfItsOwnKind) {
  enter();
  standOnGround(0);
  // Clears the build and contact lines.
  take();
  // The fall-out zone is 100 high around kOutY, so the player starts inside it.
  putPlayer(0, kOutY);
  runUntil([&] { return level().phase() == LevelPhase::phaseFailed; }, 3000);
  EXPECT_EQ(take(), (std::vector<std::string>{"first: pause failed", "second: pause failed"}));
}

TEST_F(Features, TheTeardownEndsWhatTheyLeftAndTheNextEntryMakesThemAfresh) {
  enter();
  EXPECT_GT(first()->frameCount, 0);
  EXPECT_EQ(st().value("first"), 1);
  tap(st().pause2sBtn.lock());
  take();
  tap(st().restartBtn.lock());
  EXPECT_EQ(take(), (std::vector<std::string>{"first: teardown", "second: teardown"}));
  EXPECT_EQ(level().timers().pendingCount(), 1u);  // only the way to the reload scene
  // The tweens and the frame listener are checked after one more frame, the timers at once.
  eng.runFrame();
  EXPECT_EQ(eng.tweens().count(), 0u);
  EXPECT_FALSE(eng.bus().has("frame", "levelFeatures"));
  eng.advanceMs(2100);  // into the reload scene: the stop step
  EXPECT_EQ(take(), (std::vector<std::string>{"first: stop", "second: stop"}));
  eng.advanceMs(2000 + 1000 + 1100);
  // Without this the second build lines could not be expected: they come from the new dt2 scene.
  ASSERT_EQ(eng.scenes().current(), "dt2");
  // A new scene object: new features, each built once, and the values fresh.
  EXPECT_EQ(take(), (std::vector<std::string>{"first: build 1", "second: build 1"}));
  EXPECT_EQ(st().value("second"), 1);
}

}  // namespace
