#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/platform/background_worker.h"

namespace {

// A scene that records its steps into a shared journal.
class Probe : public engine::Scene {
 public:
  Probe(engine::Engine& e, std::vector<std::string>& journal) : Scene(e), journal_(journal) {}
  ~Probe() override { journal_.push_back(name() + ".destroyed"); }
  void prepare() override { journal_.push_back(name() + ".prepare"); }
  void build(engine::Group& view) override {
    journal_.push_back(name() + ".build");
    view.make<engine::RectShape>(10, 10, engine::Color{});
  }
  void start() override { journal_.push_back(name() + ".start@" + std::to_string(engine().clock().frame())); }
  void stop() override { journal_.push_back(name() + ".stop"); }
  void release() override { journal_.push_back(name() + ".release"); }

 protected:
  std::vector<std::string>& journal() { return journal_; }

 private:
  std::vector<std::string>& journal_;
};

// A scene whose build leaves two parts to later frames, the last with a 100 ms timer.
class Parted : public Probe {
 public:
  using Probe::Probe;
  void build(engine::Group& view) override {
    Probe::build(view);
    buildLater([this] { note(".part1@"); });
    buildLater([this] {
      note(".part2@");
      timers().after(100, [this] { note(".timer@"); });
    });
  }

 private:
  void note(const char* what) { journal().push_back(name() + what + std::to_string(engine().clock().frame())); }
};

// Three plain scenes and one whose build comes in parts, on one engine.
struct Scenes {
  std::vector<std::string> journal;  // outlives the engine: its shutdown releases scenes
  std::vector<std::string> console;
  engine::Engine e;
  Scenes() {
    for (const char* n : {"a", "b", "transit"})
      e.scenes().registerScene(n, [this](engine::Engine& en) { return std::make_unique<Probe>(en, journal); });
    e.scenes().registerScene("p", [this](engine::Engine& en) { return std::make_unique<Parted>(en, journal); });
  }
  engine::SceneManager& sm() { return e.scenes(); }
  // "a" current, then a 1000 ms fade into "b" begun.
  void fadeFromAIntoB() {
    sm().gotoScene("a");
    e.endOfEvent();
    sm().gotoScene("b", engine::Effect::fade, 1000);
    e.endOfEvent();
  }
};

struct SceneFixture : ::testing::Test, Scenes {
  void SetUp() override {
    engine::setLogSink([this](const std::string& l) { console.push_back(l); });
  }
  void TearDown() override { engine::setLogSink({}); }
};

TEST_F(SceneFixture, EntryRunsPrepareBuildThenOldStopThenStartWhenTheFadeEnds) {
  sm().gotoScene("a");
  e.endOfEvent();
  journal.clear();
  sm().gotoScene("b", engine::Effect::fade, 1000);
  EXPECT_TRUE(journal.empty()) << "a request is carried out between events, not at once";
  e.endOfEvent();
  EXPECT_EQ(journal, (std::vector<std::string>{"b.prepare", "b.build", "a.stop"}));
  EXPECT_EQ(sm().current(), "b");
  e.advanceMs(1000);
  EXPECT_EQ(journal.back(), "b.start@60");
}

// The later parts of a build run one a frame from the frame after the entry's, while the fade
// shows the scene left, and all are run before the scene starts; what they schedule is timed
// from the entry's frame (100 ms: frame 6).
TEST_F(SceneFixture, ABuildsLaterPartsRunOneAFrameBeforeTheStart) {
  sm().gotoScene("a");
  e.endOfEvent();
  journal.clear();
  sm().gotoScene("p", engine::Effect::fade, 1000);
  e.endOfEvent();
  EXPECT_TRUE(sm().find("p")->building());
  e.runFrames(2);
  e.advanceMs(1000);
  EXPECT_EQ(journal, (std::vector<std::string>{"p.prepare", "p.build", "a.stop", "p.part1@1", "p.part2@2", "p.timer@6",
                                                "p.start@60"}));
  EXPECT_FALSE(sm().find("p")->building());
}

// The frames that build a part tell the work beside the game so, before it runs (the frame
// systems), and only those.
TEST_F(SceneFixture, OnlyTheFramesThatBuildAPartOweNoPieceOfTheWorkBesideTheGame) {
  std::vector<bool> owed;
  e.addFrameSystem(0, [&] { owed.push_back(engine::platform::frame_budget::owedAPiece()); });
  sm().gotoScene("a");
  e.endOfEvent();
  sm().gotoScene("p", engine::Effect::fade, 1000);
  e.endOfEvent();
  e.runFrames(4);
  EXPECT_EQ(owed, (std::vector<bool>{false, false, true, true}));
}

// Whatever needs the scene whole before its parts' frames came runs them first.
TEST_F(SceneFixture, WhateverNeedsAPartBuiltSceneWholeRunsItsPartsFirst) {
  struct Case {
    const char* what;
    std::function<void(Scenes&)> act;
    std::vector<std::string> journal;
  };
  const std::vector<Case> cases = {
      {"an entry without a fade", [](Scenes& f) { f.sm().gotoScene("p"); },
       {"p.prepare", "p.build", "p.part1@0", "p.part2@0", "a.stop", "p.start@0"}},
      {"a fade shorter than the parts",
       [](Scenes& f) {
         f.sm().gotoScene("p", engine::Effect::fade, 16);
         f.e.endOfEvent();
         f.e.runFrames(1);
       },
       {"p.prepare", "p.build", "a.stop", "p.part1@1", "p.part2@1", "p.start@1"}},
      {"the next entry",
       [](Scenes& f) {
         f.sm().gotoScene("p", engine::Effect::fade, 1000);
         f.e.endOfEvent();
         f.sm().gotoScene("b");
       },
       {"p.prepare", "p.build", "a.stop", "p.part1@0", "p.part2@0", "p.start@0", "b.prepare", "b.build", "p.stop",
        "b.start@0"}},
      {"a relayout",
       [](Scenes& f) {
         f.sm().gotoScene("p", engine::Effect::fade, 1000);
         f.e.endOfEvent();
         f.sm().relayout();
       },
       {"p.prepare", "p.build", "a.stop", "p.part1@0", "p.part2@0"}},
      {"its removal",
       [](Scenes& f) {
         f.sm().gotoScene("p", engine::Effect::fade, 1000);
         f.e.endOfEvent();
         f.sm().removeScene("p");
       },
       {"p.prepare", "p.build", "a.stop", "p.part1@0", "p.part2@0", "p.start@0", "p.release", "p.destroyed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scenes f;
    f.sm().gotoScene("a");
    f.e.endOfEvent();
    f.journal.clear();
    c.act(f);
    f.e.endOfEvent();
    EXPECT_EQ(f.journal, c.journal);
  }
}

// The views keep their alpha: the whole picture darkens, the one left, then the one entered.
TEST_F(SceneFixture, FadeCoversTheWholePictureHalfOutHalfIn) {
  fadeFromAIntoB();
  auto a = sm().find("a")->view().lock();
  auto b = sm().find("b")->view().lock();
  e.advanceMs(250);
  EXPECT_NEAR(sm().fadeCover(), 0.5, 0.02);
  EXPECT_TRUE(sm().showingLeftPicture());
  EXPECT_TRUE(a->visible());
  e.advanceMs(500);
  EXPECT_FALSE(a->visible());
  EXPECT_FALSE(sm().showingLeftPicture());
  EXPECT_NEAR(sm().fadeCover(), 0.5, 0.02);
  EXPECT_DOUBLE_EQ(a->alpha(), 1);
  EXPECT_DOUBLE_EQ(b->alpha(), 1);
  e.advanceMs(250);
  EXPECT_DOUBLE_EQ(sm().fadeCover(), 0);
}

// A held fade stands where it was, views and all, and ends exactly as many frames late as the
// hold lasted; only a fade into the scene named is held.
TEST_F(SceneFixture, AHeldFadeStandsAndEndsAsLateAsTheHoldLasted) {
  fadeFromAIntoB();
  auto a = sm().find("a")->view().lock();
  auto b = sm().find("b")->view().lock();
  e.runFrames(40);
  EXPECT_FALSE(sm().holdFadeInto("a"));
  ASSERT_TRUE(sm().holdFadeInto("b"));
  const double cover = sm().fadeCover();
  e.runFrames(37);
  EXPECT_EQ(sm().fadeCover(), cover);
  EXPECT_FALSE(a->visible());
  EXPECT_TRUE(sm().transitioning());
  sm().continueFade();
  e.runFrames(1);
  EXPECT_LT(sm().fadeCover(), cover);
  ASSERT_TRUE(sm().holdFadeInto("b"));
  e.runFrames(5);
  sm().continueFade();
  const int late = 37 + 5;
  e.runFrames(60 + late - 1 - static_cast<int>(e.clock().frame()));
  EXPECT_TRUE(sm().transitioning());
  e.runFrames(1);
  EXPECT_FALSE(sm().transitioning());
  EXPECT_EQ(journal.back(), "b.start@" + std::to_string(60 + late));
  EXPECT_FALSE(sm().holdFadeInto("b")) << "no fade runs";
}

// A fade whose entered picture is not ready stands at black at its midpoint, the left view
// gone and the entered scene not started, until it is (a while at most), then runs its second
// half whole: its end comes as many frames late as it stood. A wait that lasts shows the
// activity indicator.
TEST_F(SceneFixture, AFadeStandsAtBlackUntilTheEnteredPictureIsReadyAndThenRunsItsSecondHalf) {
  const int most = static_cast<int>(engine::SceneManager::kMostPictureWaitMs * 60 / 1000);
  struct Case {
    const char* name;
    int readyAfter;  // frames past the midpoint; past `most`: never
    int stood;
  };
  for (const Case& c : {Case{"ready at once", 0, 0}, Case{"ready after 20 frames", 20, 20},
                        Case{"never ready", 100000, most}}) {
    SCOPED_TRACE(c.name);
    Scenes s;
    int asked = 0;
    s.sm().setPictureCheck([&] { return asked++ >= c.readyAfter; });
    s.fadeFromAIntoB();
    auto a = s.sm().find("a")->view().lock();
    auto started = [&] {
      return std::find_if(s.journal.begin(), s.journal.end(), [](const std::string& l) { return l.rfind("b.start@", 0) == 0; });
    };
    // A wait that lasts is shown as one, with the activity indicator over the black.
    const int shownAfter = static_cast<int>(engine::SceneManager::kPictureWaitShownMs * 60 / 1000);
    const int quiet = std::min(c.stood, shownAfter - 1);
    s.e.runFrames(29 + quiet);
    EXPECT_FALSE(s.sm().pictureWaitShown());
    s.e.runFrames(c.stood - quiet);
    EXPECT_TRUE(a->visible()) << "the picture left, darkening or at black";
    EXPECT_TRUE(s.sm().showingLeftPicture());
    EXPECT_EQ(s.sm().pictureWaitShown(), c.stood >= shownAfter);
    if (c.stood > 0) {
      EXPECT_DOUBLE_EQ(s.sm().fadeCover(), 1);
    }
    s.e.runFrames(1);
    EXPECT_FALSE(a->visible());
    EXPECT_FALSE(s.sm().showingLeftPicture());
    EXPECT_FALSE(s.sm().pictureWaitShown());
    s.e.runFrames(29);
    EXPECT_TRUE(s.sm().transitioning());
    EXPECT_EQ(started(), s.journal.end());
    s.e.runFrames(1);
    ASSERT_NE(started(), s.journal.end());
    EXPECT_EQ(*started(), "b.start@" + std::to_string(60 + c.stood));
  }
}

// A fade held and never continued still gives way to the next entry, which ends it first.
TEST_F(SceneFixture, ANewEntryEndsAHeldFade) {
  fadeFromAIntoB();
  e.runFrames(10);
  ASSERT_TRUE(sm().holdFadeInto("b"));
  e.runFrames(100);
  sm().gotoScene("transit", engine::Effect::fade, 200);
  e.endOfEvent();
  const std::vector<std::string> last(journal.end() - 4, journal.end());
  EXPECT_EQ(last, (std::vector<std::string>{"b.start@110", "transit.prepare", "transit.build", "b.stop"}));
  e.advanceMs(200);
  EXPECT_EQ(journal.back(), "transit.start@" + std::to_string(e.clock().frame()));
}

TEST_F(SceneFixture, ReenteringALoadedSceneRunsOnlyItsStart) {
  sm().gotoScene("transit");
  e.endOfEvent();
  sm().gotoScene("a");
  e.endOfEvent();
  journal.clear();
  sm().gotoScene("transit", engine::Effect::fade, 200);
  e.endOfEvent();
  e.advanceMs(200);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.stop", "transit.start@" + std::to_string(e.clock().frame())}));
}

TEST_F(SceneFixture, RemovalReleasesAndDestroysSoTheNextEntryPreparesAgain) {
  sm().gotoScene("a");
  e.endOfEvent();
  sm().gotoScene("b");
  e.endOfEvent();
  int fired = 0;
  sm().find("a")->timers().after(100, [&] { ++fired; });
  sm().removeScene("a");
  sm().removeScene("nothing-of-that-name");
  e.endOfEvent();
  EXPECT_EQ(sm().find("a"), nullptr);
  EXPECT_EQ(journal[journal.size() - 2], "a.release");
  EXPECT_EQ(journal.back(), "a.destroyed");
  e.advanceMs(500);
  EXPECT_EQ(fired, 0) << "a removed scene's timers go with it";
  journal.clear();
  sm().gotoScene("a");
  e.endOfEvent();
  EXPECT_EQ(journal.front(), "a.prepare");
}

// The scene left stays on screen through the fade and goes once the entered one has started,
// with a fade or without; an unknown name leaves everything as it was.
TEST_F(SceneFixture, AnEntryThatRemovesTheSceneLeftDoesSoOnceItIsOver) {
  sm().gotoScene("a");
  e.endOfEvent();
  journal.clear();
  sm().gotoSceneRemovingLeft("b", engine::Effect::fade, 1000);
  e.endOfEvent();
  e.advanceMs(900);
  EXPECT_NE(sm().find("a"), nullptr) << "gone before the fade is over";
  e.advanceMs(100);
  EXPECT_EQ(journal, (std::vector<std::string>{"b.prepare", "b.build", "a.stop", "b.start@60", "a.release", "a.destroyed"}));
  journal.clear();
  sm().gotoSceneRemovingLeft("a");
  e.endOfEvent();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.prepare", "a.build", "b.stop", "a.start@60", "b.release", "b.destroyed"}));
  sm().gotoSceneRemovingLeft("nowhere");
  e.endOfEvent();
  EXPECT_EQ(sm().current(), "a");
  EXPECT_NE(sm().find("a"), nullptr);
  EXPECT_EQ(console.size(), 1u);
}

TEST_F(SceneFixture, UnknownNameLogsAndLeavesTheCurrentSceneRunning) {
  sm().gotoScene("a");
  e.endOfEvent();
  sm().gotoScene("story1", engine::Effect::fade, 1000);
  e.endOfEvent();
  EXPECT_EQ(sm().current(), "a");
  ASSERT_EQ(console.size(), 1u);
  EXPECT_NE(console[0].find("story1"), std::string::npos);
}

TEST_F(SceneFixture, RequestsMadeInsideATimerAreCarriedOutAfterIt) {
  sm().gotoScene("a");
  e.endOfEvent();
  std::string seenInside;
  e.timers().schedule(10, [&] {
    sm().gotoScene("b");
    seenInside = sm().current();
  });
  e.runFrames(1);
  EXPECT_EQ(seenInside, "a");
  EXPECT_EQ(sm().current(), "b");
}

TEST_F(SceneFixture, ObjectsMadeOnTheStageSitAboveTheScenesAndBackdropsBehind) {
  sm().gotoScene("a");
  e.endOfEvent();
  auto overlay = e.stage().make<engine::RectShape>(1, 1, engine::Color{});
  auto backdrop = e.stage().make<engine::RectShape>(1, 1, engine::Color{});
  backdrop->toBack();
  auto& root = e.stage().root();
  EXPECT_LT(root.indexOf(backdrop.get()), root.indexOf(&e.stage().scenesLayer()));
  EXPECT_GT(root.indexOf(overlay.get()), root.indexOf(&e.stage().scenesLayer()));
}

}  // namespace
