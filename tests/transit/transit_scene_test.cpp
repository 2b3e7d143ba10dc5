#include "transit/transit_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/engine.h"

namespace {

// Stands in for a real scene under its real name and writes its steps, with the frame,
// into a journal: "dt2.start@180".
class StandIn : public engine::Scene {
 public:
  StandIn(engine::Engine& e, std::vector<std::string>& journal) : Scene(e), journal_(journal) {}
  void prepare() override { note("prepare"); }
  void start() override { note("start"); }
  void stop() override { note("stop"); }
  void release() override { note("release"); }

 private:
  void note(const char* step) {
    journal_.push_back(name() + "." + step + "@" + std::to_string(engine().clock().frame()));
  }
  // Held by reference: the journal belongs to Harness and must outlive the scene, because release
  // writes to it even during the engine's shutdown.
  std::vector<std::string>& journal_;
};

// The real transit, with its steps written into the journal as well.
class RecordedTransit : public transit::TransitScene {
 public:
  RecordedTransit(engine::Engine& e, const transit::TransitRow& row, std::vector<std::string>& journal)
      : TransitScene(e, row), journal_(journal) {}
  // Each override writes its entry before it calls the real step, so whatever that step sets off
  // is listed after it. The reload test depends on this: it expects "dt2reload.start@120" ahead of
  // "dt2.release@120".
  void prepare() override {
    note("prepare");
    TransitScene::prepare();
  }
  void start() override {
    note("start");
    TransitScene::start();
  }
  void stop() override {
    note("stop");
    TransitScene::stop();
  }
  void release() override {
    note("release");
    TransitScene::release();
  }

 private:
  void note(const char* step) {
    journal_.push_back(name() + "." + step + "@" + std::to_string(engine().clock().frame()));
  }
  std::vector<std::string>& journal_;
};

// A real engine with every transit registered; stand-ins are added per test.
struct Harness {
  std::vector<std::string> journal;  // outlives the engine, whose shutdown releases scenes
  std::vector<std::string> console;
  engine::Engine e;

  Harness() {
    // The sink captures this, so a Harness must stay at one address while it lives, and two alive
    // at once would compete for the one sink.
    engine::setLogSink([this](const std::string& line) { console.push_back(line); });
    transit::registerTransitScenes(e.scenes());
  }
  // The body runs before the members are destroyed, so the sink that writes to console is gone
  // before the engine shuts down.
  ~Harness() { engine::setLogSink({}); }

  void standIns(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
      e.scenes().registerScene(std::string(n),
                               [this](engine::Engine& en) { return std::make_unique<StandIn>(en, journal); });
  }
  // Swaps the registered transit for one that also journals its steps.
  void record(std::string_view transitName) {
    // The factory keeps this pointer, so the row must stay valid for as long as the scene can be
    // built. A failed ASSERT_NE leaves only this helper, not the test that called it.
    const transit::TransitRow* row = transit::findTransit(transitName);
    ASSERT_NE(row, nullptr);
    e.scenes().registerScene(std::string(transitName), [this, row](engine::Engine& en) {
      return std::make_unique<RecordedTransit>(en, *row, journal);
    });
  }
  // Enters a scene the way a caller does, with a fade of its own.
  void enter(std::string_view name, double fadeMs = 0) {
    e.scenes().gotoScene(std::string(name), fadeMs > 0 ? engine::Effect::fade : engine::Effect::none, fadeMs);
    // Ends the event by hand, since no frame has run yet: the tests expect the entered scene's
    // prepare in the journal at the current frame, such as "dt2load.prepare@0".
    e.endOfEvent();
  }
  bool has(const std::string& entry) const { return std::find(journal.begin(), journal.end(), entry) != journal.end(); }
  bool loaded(const std::string& name) { return e.scenes().find(name) != nullptr; }
};

// Multiplies before dividing, because integer division would lose part seconds: 500 ms gives 30000
// / 1000 = 30 frames, while 500 / 1000 would already be 0.
constexpr int framesOf(int ms) { return ms * 60 / 1000; }

TEST(TransitScene, LoadTransitRemovesTheMapAndEntersTheLevelAfterASecondWithASecondsFade) {
  Harness h;
  h.standIns({"spc1", "dt2"});
  h.record("dt2load");
  h.enter("spc1");
  h.enter("dt2load", 1000);  // the map's own fade into the transit
  EXPECT_TRUE(h.has("dt2load.prepare@0"));

  h.e.runFrames(60);
  EXPECT_TRUE(h.has("dt2load.start@60"));
  EXPECT_TRUE(h.has("spc1.release@60")) << "the map is discarded before the level is built";
  EXPECT_FALSE(h.loaded("spc1"));
  EXPECT_TRUE(h.e.activityIndicator());
  EXPECT_EQ(h.e.collectRequests(), 1);

  // Stops at frame 119, one short of the 60 + 60 at which the level is due, so an entry that comes
  // a single frame early fails here.
  h.e.runFrames(59);
  EXPECT_FALSE(h.loaded("dt2")) << "the level waits for the full second";
  h.e.runFrame();
  EXPECT_TRUE(h.has("dt2.prepare@120"));
  EXPECT_TRUE(h.has("dt2load.stop@120"));
  EXPECT_EQ(h.e.collectRequests(), 2);

  h.e.runFrames(60);
  EXPECT_TRUE(h.has("dt2.start@180")) << "entered with a fade of 1000 ms";
  EXPECT_EQ(h.e.scenes().current(), "dt2");
  EXPECT_TRUE(h.console.empty());
}

// Every listener a level could leave under the shared globals, and two that belong to nobody
// the transit knows of.
const std::vector<std::pair<std::string, std::string>> kListeners = {
    {"preContact", "crate"},       {"charCollide", "crate"},      {"enemyCollide", "crate"},
    {"frame", "crateMain"},        {"frame", "mainloop2sky1a"},   {"frame", "mainloop2sky1ab"},
    {"frame", "mainloop3sky1a"},   {"frame", "mainloop2sky1b"},   {"frame", "camera"},
    {"preContact", "mapContacts"},
};

// Looks only for the pairs in kListeners; a listener outside that list goes unnoticed. The set
// makes the comparison independent of the order of registration.
std::set<std::pair<std::string, std::string>> registered(const engine::EventBus& bus) {
  std::set<std::pair<std::string, std::string>> out;
  for (const auto& l : kListeners)
    if (bus.has(l.first, l.second)) out.insert(l);
  return out;
}

TEST(TransitScene, ReturnTransitTakesItsLevelsListenersOffOnItsStopStep) {
  using Set = std::set<std::pair<std::string, std::string>>;
  const Set playerAndMover = {{"preContact", "crate"}, {"charCollide", "crate"}, {"frame", "crateMain"}};
  struct Case {
    const char* level;
    const char* transit;
    Set removed;
  };
  Set finalLevel = playerAndMover;
  finalLevel.insert({"enemyCollide", "crate"});
  Set sky1 = playerAndMover;
  sky1.insert({{"frame", "mainloop2sky1a"}, {"frame", "mainloop2sky1ab"}, {"frame", "mainloop3sky1a"}});
  const Case cases[] = {
      {"dt2", "dt2return", playerAndMover},
      {"spc7f", "spc7freturn", finalLevel},
      {"sky1", "sky1return", sky1},
      {"sky2", "sky2return", {{"frame", "crateMain"}}},
      {"dt4", "dt4Return", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transit);
    Harness h;
    h.standIns({"spc1", c.level});
    h.record(c.transit);
    h.enter(c.level);
    // Every case registers all ten listeners, not just its own level's, so a transit that takes
    // off too much fails as well. For "dt2return" three go and seven stay; for "sky1return" six
    // go, and "mainloop2sky1b" is among the four that stay.
    for (const auto& [event, global] : kListeners) h.e.bus().add(event, global, [](const engine::BusEvent&) {});
    Set all(kListeners.begin(), kListeners.end());

    h.enter(c.transit, 1000);
    // 60 frames of fade and 59 of the wait: the last frame before the stop step.
    h.e.runFrames(119);
    EXPECT_EQ(registered(h.e.bus()), all) << "nothing is taken off before the stop step";
    h.e.runFrame();
    ASSERT_TRUE(h.has(std::string(c.transit) + ".stop@120"));
    Set expected;
    // set_difference needs both ranges sorted, which the sets guarantee.
    std::set_difference(all.begin(), all.end(), c.removed.begin(), c.removed.end(),
                        std::inserter(expected, expected.begin()));
    EXPECT_EQ(registered(h.e.bus()), expected);
  }
}

TEST(TransitScene, CleanUpOfListenersThatAreNotThereChangesNothing) {
  Harness h;
  h.standIns({"spc1", "sky1"});
  h.enter("sky1");
  h.e.bus().add("frame", "camera", [](const engine::BusEvent&) {});
  h.e.bus().add("preContact", "mapContacts", [](const engine::BusEvent&) {});
  h.enter("sky1return", 1000);
  h.e.runFrames(180);
  EXPECT_EQ(h.e.scenes().current(), "spc1");
  EXPECT_TRUE(h.has("spc1.start@180"));
  // Only the two listeners added above are left, so the clean-up neither failed on the absent ones
  // nor touched the others.
  EXPECT_EQ(h.e.bus().count("frame"), 1u);
  EXPECT_EQ(h.e.bus().count("preContact"), 1u);
  EXPECT_TRUE(h.e.bus().has("frame", "camera"));
}

TEST(TransitScene, IndicatorOnStopComesAfterTheCleanUpAndBeforeTheCollection) {
  struct Case {
    const char* level;
    const char* transit;
    bool indicatorAtStopCollect;
  };
  for (const Case& c : {Case{"spc7f", "spc7freturn", true}, Case{"dt2", "dt2return", false}}) {
    SCOPED_TRACE(c.transit);
    Harness h;
    h.standIns({"spc1", c.level});
    h.enter(c.level);
    h.e.bus().add("frame", "crateMain", [](const engine::BusEvent&) {});
    std::vector<std::pair<bool, bool>> atCollect;  // indicator, crateMain still registered
    // Samples the state at the moment of each collection, since the order within one step can't be
    // told after the frame has ended.
    h.e.onCollect([&] { atCollect.emplace_back(h.e.activityIndicator(), h.e.bus().has("frame", "crateMain")); });
    h.enter(c.transit, 1000);
    h.e.runFrames(60);
    // Without this the indicator would still be on from the start step, and a true at the second
    // collection would not prove that the stop step had switched it on.
    h.e.setActivityIndicator(false);  // someone switched it off while the transit waited
    h.e.runFrames(60);
    ASSERT_EQ(atCollect.size(), 2u);
    EXPECT_EQ(atCollect[1], std::make_pair(c.indicatorAtStopCollect, false));
  }
}

TEST(TransitScene, ReloadTransitEnteredAgainRunsOnlyItsStartAndRebuildsTheLevelAgain) {
  Harness h;
  h.standIns({"dt2"});
  h.record("dt2reload");
  h.enter("dt2");
  // Drops the entries from entering the level, so the whole journal can be compared, including its
  // order and the absence of further steps.
  h.journal.clear();

  h.enter("dt2reload", 2000);  // the restart's fade
  // 120 frames of fade, 60 of waiting and 60 of the level's own fade.
  h.e.runFrames(240);
  EXPECT_EQ(h.journal, (std::vector<std::string>{"dt2reload.prepare@0", "dt2.stop@0", "dt2reload.start@120",
                                                 "dt2.release@120", "dt2.prepare@180", "dt2reload.stop@180",
                                                 "dt2.start@240"}));
  EXPECT_TRUE(h.loaded("dt2reload")) << "nobody removes a reload transit";
  EXPECT_EQ(h.e.collectRequests(), 2);

  h.journal.clear();
  h.enter("dt2reload", 2000);
  h.e.runFrames(240);
  // The same offsets counted from frame 240, but without a prepare: the transit stayed loaded
  // after its first run, so only its start and stop come again.
  EXPECT_EQ(h.journal, (std::vector<std::string>{"dt2.stop@240", "dt2reload.start@360", "dt2.release@360",
                                                 "dt2.prepare@420", "dt2reload.stop@420", "dt2.start@480"}));
  EXPECT_EQ(h.e.collectRequests(), 4);
  EXPECT_TRUE(h.e.activityIndicator());
}

TEST(TransitScene, SpareRowsEnterAtOnceWithoutTheIndicator) {
  struct Case {
    const char* transit;
    const char* from;
    const char* next;
    int fadeFrames;
  };
  for (const Case& c : {Case{"Story4reloader", "levelJump3spc2", "story4ao", 60},
                        Case{"reloader", "story5final", "story5final", 120}}) {
    SCOPED_TRACE(c.transit);
    Harness h;
    h.standIns({c.from, c.next});
    h.record(c.transit);
    h.enter(c.from);
    h.enter(c.transit, 1000);
    h.e.runFrames(60);
    const std::string t(c.transit), from(c.from), next(c.next);
    EXPECT_TRUE(h.has(t + ".start@60"));
    EXPECT_TRUE(h.has(from + ".release@60"));
    EXPECT_TRUE(h.has(next + ".prepare@60")) << "no timer: entered within the start step";
    EXPECT_TRUE(h.has(t + ".stop@60"));
    h.e.runFrames(c.fadeFrames);
    EXPECT_TRUE(h.has(next + ".start@" + std::to_string(60 + c.fadeFrames)));
    EXPECT_FALSE(h.e.activityIndicator());
    // Both collections fall in frame 60, because start and stop run within the same frame here.
    EXPECT_EQ(h.e.collectRequests(), 2);
  }
}

TEST(TransitScene, MissingNextSceneLogsItAndFallsBackToTheMapOrTheTitle) {
  struct Case {
    const char* transit;
    std::vector<std::string_view> scenes;  // the stand-ins that exist
    const char* lands;                     // "" when the transit stays where it is
  };
  const Case cases[] = {
      {"dt2load", {"spc1"}, "spc1"},
      {"urb1reload", {"spc1", "titlescreen"}, "spc1"},
      {"dt2return", {"titlescreen"}, "titlescreen"},
      {"story1return", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transit);
    Harness h;
    // Registers only this case's scenes, so the fallback has to choose among what exists. With
    // both the map and the title there, as for "urb1reload", the map wins.
    for (std::string_view s : c.scenes) h.standIns({s});
    h.enter(c.transit, 1000);
    h.e.runFrames(180);
    const std::string missing(transit::findTransit(c.transit)->nextScene);
    // One line is expected even when no fallback exists either. It is an ASSERT because the next
    // check reads the first element.
    ASSERT_EQ(h.console.size(), 1u);
    // The quotes are part of the search, so "dt2" can't be matched by a longer name such as
    // "dt2load".
    EXPECT_NE(h.console[0].find('"' + missing + '"'), std::string::npos) << h.console[0];
    if (*c.lands) {
      EXPECT_EQ(h.e.scenes().current(), c.lands);
      EXPECT_TRUE(h.has(std::string(c.lands) + ".start@180")) << "entered with the row's own fade";
    } else {
      EXPECT_EQ(h.e.scenes().current(), c.transit);
    }
  }
}

TEST(TransitScene, AbsentRemovedSceneStillShowsTheIndicatorAndEntersTheNextScene) {
  Harness h;
  h.standIns({"titlescreen"});
  // Entered without a fade, so its start step runs at frame 0 and the later steps come at 60 and
  // 120 instead of 120 and 180.
  h.enter("titlescreenreturn");  // the map it would remove was never built
  EXPECT_TRUE(h.e.activityIndicator());
  h.e.runFrames(120);
  EXPECT_TRUE(h.has("titlescreen.prepare@60"));
  EXPECT_TRUE(h.has("titlescreen.start@120"));
  EXPECT_TRUE(h.console.empty());
}

// Each registered transit, entered from the scene it removes, lands on its next
// scene after its delay and fade.
TEST(TransitScene, EveryRegisteredTransitRunsItsOwnRow) {
  for (const transit::TransitRow& row : transit::transitTable()) {
    SCOPED_TRACE(row.name);
    Harness h;
    h.standIns({row.removedScene, row.nextScene});
    h.enter(row.removedScene);
    h.enter(row.name, 1000);
    // The first 60 frames are the fade into the transit; the rest comes from the row. A delay and
    // a fade of 1000 ms each give 180, and a row without a delay but with the same fade gives 120.
    const int arrival = 60 + framesOf(row.entryDelay) + framesOf(row.entryFade);
    h.e.runFrames(arrival);
    const std::string removed(row.removedScene), next(row.nextScene);
    EXPECT_TRUE(h.has(removed + ".release@60"));
    EXPECT_TRUE(h.has(next + ".start@" + std::to_string(arrival)));
    EXPECT_EQ(h.e.scenes().current(), next);
    EXPECT_EQ(h.e.collectRequests(), int(row.collectOnStart) + int(row.collectOnStop));
    // Either flag is enough, since nothing in this test switches the indicator off after the
    // transit.
    EXPECT_EQ(h.e.activityIndicator(), row.indicatorOnStart || row.indicatorOnStop);
    EXPECT_TRUE(h.console.empty());
  }
}

}  // namespace
