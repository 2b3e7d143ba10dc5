#include "transit/transit_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using transit::ListenerRef;
using transit::TransitKind;
using transit::TransitRow;

const TransitRow& row(std::string_view name) {
  const TransitRow* r = transit::findTransit(name);
  if (!r) throw std::runtime_error("no transit row " + std::string(name));
  return *r;
}

std::set<std::string> namesWhere(bool (*pred)(const TransitRow&)) {
  std::set<std::string> out;
  for (const TransitRow& r : transit::transitTable())
    if (pred(r)) out.emplace(r.name);
  return out;
}

// Every level scene with its three transits, as the game names them.
struct LevelCase {
  const char* level;
  const char* load;
  const char* loadFrom;
  const char* reload;
  const char* toMap;
};
const LevelCase kLevels[] = {
    {"urb1", "urb1load", "spc1", "urb1reload", "urb1return"},
    {"urb1Chal", "urb1loadChal", "spc1", "urb1reloadChal", "urb1returnChal"},
    {"urb2", "urb2load", "spc1", "urb2reload", "urb2return"},
    {"urb2Chal", "urb2loadChal", "spc1", "urb2reloadChal", "urb2returnChal"},
    {"mallp1", "mallp1load", "spc1", "mallp1reload", "mallp1return"},
    {"mallp1Chal", "mallp1loadChal", "spc1", "mallp1reloadChal", "mallp1returnChal"},
    {"mallp2", "mallp2load", "mallp1", "mallp2reload", "mallp2return"},
    {"mallp2Chal", "mallp2loadChal", "mallp1Chal", "mallp2reloadChal", "mallp2returnChal"},
    {"urb3", "urb3load", "spc1", "urb3reload", "urb3return"},
    {"urb3Chal", "urb3loadChal", "spc1", "urb3reloadChal", "urb3returnChal"},
    {"urb4", "urb4load", "spc1", "urb4reload", "urb4return"},
    {"urb4Chall", "urb4loadChal", "spc1", "urb4reloadChal", "urb4returnChal"},
    {"dt1", "dt1load", "spc1", "dt1reload", "dt1return"},
    {"dt1challenge", "dt1loadChal", "spc1", "dt1reloadChal", "dt1returnChal"},
    {"dt2", "dt2load", "spc1", "dt2reload", "dt2return"},
    {"dt2chall", "dt2loadChal", "spc1", "dt2reloadChal", "dt2returnChal"},
    {"constr", "constr1load", "spc1", "constr1reload", "constr1return"},
    {"constr1Challenge", "constr1loadChal", "spc1", "constr1reloadChal", "constr1returnChal"},
    {"constr2", "constr2load", "spc1", "constr2reload", "constr2return"},
    {"constr2Chal", "constr2loadChal", "spc1", "constr2reloadChal", "constr2returnChal"},
    {"levelJump1swrFx", "swr1load", "spc1", "swr1reload", "levelJump1swrReturn"},
    {"levelJump1swrFxChal", "swr1loadChal", "spc1", "swr1reloadChal", "levelJump1swrReturnChal"},
    {"levelJump2l2", "swr2load", "spc1", "swr2reload", "levelJump2l2Return"},
    {"levelJump2l2Chal", "swr2loadChal", "spc1", "swr2reloadChal", "levelJump2l2ReturnChal"},
    {"dt3", "dt3load", "spc1", "dt3reload", "dt3return"},
    {"dt3challenge", "dt3loadChal", "spc1", "dt3reloadChal", "dt3returnChal"},
    {"dt4", "dt4load", "spc1", "dt4reload", "dt4Return"},
    {"dt4challenge", "dt4loadChal", "spc1", "dt4reloadChal", "dt4ReturnChal"},
    {"sky1", "sky1load", "spc1", "sky1reload", "sky1return"},
    {"sky1Chal", "sky1loadChal", "spc1", "sky1reloadChal", "sky1returnChal"},
    {"sky2", "sky2load", "spc1", "sky2reload", "sky2return"},
    {"sky2Chal", "sky2loadChal", "spc1", "sky2reloadChal", "sky2returnChal"},
    {"levelJump7spc0con", "spc0load", "spc1", "spc0reload", "levelJump7spc0conReturn"},
    {"levelJump7spc0conChal", "spc0loadChal", "spc1", "spc0reloadChal", "levelJump7spc0conChalReturn"},
    {"levelJump2spc1fx", "spc1load", "spc1", "spc1reload", "levelJump2spc1fxReturn"},
    {"levelJump2spc1fxChal", "spc1loadChal", "spc1", "spc1reloadChal", "levelJump2spc1fxReturnChal"},
    {"levelJump3spc2", "spc2load", "spc1", "spc2reload", "levelJump3spc2Return"},
    {"levelJump3spc2Chal", "spc2loadChal", "spc1", "spc2reloadChal", "levelJump3spc2ReturnChal"},
    {"levelJump4spc3ao1", "spc3load", "spc1", "spc3reload", "levelJump4spc3ao1Return"},
    {"levelJump4spc3ao1Chal", "spc3loadChal", "spc1", "spc3reloadChal", "levelJump4spc3ao1ReturnChal"},
    {"levelJump5spc4", "spc4load", "spc1", "spc4reload", "levelJump5spc4Return"},
    {"levelJump5spc4Challenge", "spc4loadChal", "spc1", "spc4reloadChal", "levelJump5spc4ChallengeReturn"},
    {"levelJump6spc5", "spc5load", "spc1", "spc5reload", "levelJump6spc5Return"},
    {"levelJump6spc5Chal", "spc5loadChal", "spc1", "spc5reloadChal", "levelJump6spc5ChalReturn"},
    {"spc6spc", "spc6load", "spc1", "spc6reload", "spc6spcreturn"},
    {"spc7f", "spc7load", "spc1", "spc7reload", "spc7freturn"},
    {"spc7f2", "spc7f2load", "spc1", "spc7f2reload", "spc7f2return"},
};

TEST(TransitTable, HoldsOneRowPerTransitUnderUniqueNames) {
  auto table = transit::transitTable();
  EXPECT_EQ(table.size(), 153u);
  std::set<std::string_view> names;
  for (const TransitRow& r : table) EXPECT_TRUE(names.insert(r.name).second) << "twice: " << r.name;
  EXPECT_EQ(transit::findTransit("dt2"), nullptr) << "a level is not a transit";
  EXPECT_EQ(transit::findTransit("spc1reload")->nextScene, "levelJump2spc1fx") << "level 17's, not the map's";
}

TEST(TransitTable, EveryLevelHasItsLoadReloadAndReturnTransit) {
  EXPECT_EQ(std::size(kLevels), 47u);
  for (const LevelCase& c : kLevels) {
    SCOPED_TRACE(c.level);
    const TransitRow& load = row(c.load);
    EXPECT_EQ(load.kind, TransitKind::load);
    EXPECT_EQ(load.removedScene, c.loadFrom);
    EXPECT_EQ(load.nextScene, c.level);

    const TransitRow& reload = row(c.reload);
    EXPECT_EQ(reload.kind, TransitKind::reload);
    EXPECT_EQ(reload.removedScene, c.level);
    EXPECT_EQ(reload.nextScene, c.level) << "a reload re-enters its own level";

    const TransitRow& back = row(c.toMap);
    EXPECT_EQ(back.kind, TransitKind::levelReturn);
    EXPECT_EQ(back.removedScene, c.level);
    EXPECT_EQ(back.nextScene, "spc1");

    transit::LevelTransits t = transit::levelTransits(c.level);
    EXPECT_EQ(t.load, c.load);
    EXPECT_EQ(t.reload, c.reload);
    EXPECT_EQ(t.toMap, c.toMap);
  }
  transit::LevelTransits none = transit::levelTransits("spc1");
  EXPECT_TRUE(none.load.empty() && none.reload.empty() && none.toMap.empty());
  for (auto kind : {TransitKind::load, TransitKind::reload, TransitKind::levelReturn})
    EXPECT_EQ(std::count_if(transit::transitTable().begin(), transit::transitTable().end(),
                            [kind](const TransitRow& r) { return r.kind == kind; }),
              47);
}

TEST(TransitTable, EveryRowOutsideTheSpareOnesWaitsASecondAndFadesASecond) {
  for (const TransitRow& r : transit::transitTable()) {
    SCOPED_TRACE(r.name);
    bool spare = r.name == "Story4reloader" || r.name == "reloader";
    EXPECT_EQ(r.entryDelay, spare ? 0 : 1000);
    EXPECT_EQ(r.entryFade, r.name == "reloader" ? 2000 : 1000);
    EXPECT_EQ(r.indicatorOnStart, !spare);
  }
}

TEST(TransitTable, CollectionRequestsByRow) {
  const std::set<std::string> startOnly = {"dt3load", "constr2loadChal", "constr2reload"};
  const std::set<std::string> stopOnly = {"dt4load", "dt4loadChal"};
  const std::set<std::string> neither = {
      "constr1load", "constr1loadChal", "constr2load", "dt3loadChal",  "mallp1load",   "sky1load",
      "sky1loadChal", "sky2load",       "sky2loadChal", "spc0load",    "spc0loadChal", "spc1load",
      "spc1loadChal", "spc2load",       "spc2loadChal", "spc3load",    "spc3loadChal", "spc4load",
      "spc4loadChal", "spc5load",       "spc5loadChal", "spc6load",    "spc7load",     "spc7f2load",
      "swr1load",     "swr1loadChal",   "swr2load",     "swr2loadChal"};
  EXPECT_EQ(neither.size(), 28u);

  EXPECT_EQ(namesWhere([](const TransitRow& r) { return r.collectOnStart && !r.collectOnStop; }), startOnly);
  EXPECT_EQ(namesWhere([](const TransitRow& r) { return !r.collectOnStart && r.collectOnStop; }), stopOnly);
  EXPECT_EQ(namesWhere([](const TransitRow& r) { return !r.collectOnStart && !r.collectOnStop; }), neither);
  EXPECT_EQ(namesWhere([](const TransitRow& r) { return r.collectOnStart && r.collectOnStop; }).size(), 120u);
  // The load rows that do make both requests.
  for (const char* name : {"dt1load", "dt1loadChal", "dt2load", "dt2loadChal", "mallp1loadChal", "mallp2load",
                           "mallp2loadChal", "urb1load", "urb1loadChal", "urb2load", "urb2loadChal", "urb3load",
                           "urb3loadChal", "urb4load", "urb4loadChal"})
    EXPECT_TRUE(row(name).collectOnStart && row(name).collectOnStop) << name;
}

TEST(TransitTable, IndicatorOnStopOnlyInFourRows) {
  EXPECT_EQ(namesWhere([](const TransitRow& r) { return r.indicatorOnStop; }),
            (std::set<std::string>{"levelJump6spc5Return", "spc7freturn", "spc7f2return", "story5returnbegin"}));
}

TEST(TransitTable, ReturnRowsCleanUpWhatTheirLevelMayHaveLeftOnTheBus) {
  const std::vector<ListenerRef> playerAndMover = {
      {"preContact", "crate"}, {"frame", "crateMain"}, {"charCollide", "crate"}};
  const std::vector<ListenerRef> finalLevel = {
      {"preContact", "crate"}, {"enemyCollide", "crate"}, {"frame", "crateMain"}, {"charCollide", "crate"}};
  const std::vector<ListenerRef> moverOnly = {{"frame", "crateMain"}};
  struct Special {
    const char* name;
    std::vector<ListenerRef> list;
  };
  const std::vector<Special> special = {
      {"spc7freturn", finalLevel},
      {"spc7f2return", finalLevel},
      {"sky1return",
       {{"frame", "mainloop2sky1a"}, {"frame", "mainloop2sky1ab"}, {"frame", "mainloop3sky1a"},
        {"preContact", "crate"}, {"frame", "crateMain"}, {"charCollide", "crate"}}},
      {"sky1returnChal",
       {{"frame", "mainloop2sky1b"}, {"frame", "mainloop2sky1bb"}, {"frame", "mainloop3sky1b"},
        {"preContact", "crate"}, {"frame", "crateMain"}, {"charCollide", "crate"}}},
      {"sky2return", moverOnly},
      {"sky2returnChal", moverOnly},
      {"levelJump7spc0conReturn", moverOnly},
      {"levelJump7spc0conChalReturn", moverOnly},
      {"constr2return", {}},
      {"constr2returnChal", {}},
      {"dt4Return", {}},
      {"dt4ReturnChal", {}},
  };
  int ordinary = 0;
  for (const TransitRow& r : transit::transitTable()) {
    SCOPED_TRACE(r.name);
    std::vector<ListenerRef> got(r.stopRemovals.begin(), r.stopRemovals.end());
    if (r.kind != TransitKind::levelReturn) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    auto it = std::find_if(special.begin(), special.end(), [&](const Special& s) { return r.name == s.name; });
    if (it != special.end()) {
      EXPECT_EQ(got, it->list);
    } else {
      EXPECT_EQ(got, playerAndMover);
      ++ordinary;
    }
  }
  EXPECT_EQ(ordinary, 35);
}

TEST(TransitTable, TitleStoryAndSpareRowsFieldByField) {
  struct Expected {
    const char* name;
    TransitKind kind;
    const char* removed;
    const char* next;
    int delay, fade;
    bool indicatorOnStart, collectOnStart, indicatorOnStop, collectOnStop;
  };
  const Expected rows[] = {
      {"titlescreenload", TransitKind::title, "titlescreen", "spc1", 1000, 1000, true, true, false, true},
      {"titlescreenreload", TransitKind::title, "titlescreen", "titlescreen", 1000, 1000, true, true, false, true},
      {"titlescreenreturn", TransitKind::title, "spc1", "titlescreen", 1000, 1000, true, true, false, true},
      {"titlescreenr2", TransitKind::title, "urb1", "titlescreen", 1000, 1000, true, true, false, true},
      {"story1return", TransitKind::storyReturn, "story1", "urb1", 1000, 1000, true, true, false, true},
      {"story2return", TransitKind::storyReturn, "story2dt", "spc1", 1000, 1000, true, true, false, true},
      {"story3return", TransitKind::storyReturn, "story3constr", "spc1", 1000, 1000, true, true, false, true},
      {"story4return", TransitKind::storyReturn, "story4ao", "spc1", 1000, 1000, true, true, false, true},
      {"story5return", TransitKind::storyReturn, "story5final", "titlescreen", 1000, 1000, true, true, false, true},
      {"story5returnbegin", TransitKind::storyReturn, "story5finalbegin", "titlescreen", 1000, 1000, true, true, true,
       true},
      {"Story4reloader", TransitKind::spare, "levelJump3spc2", "story4ao", 0, 1000, false, true, false, true},
      {"reloader", TransitKind::spare, "story5final", "story5final", 0, 2000, false, true, false, true},
  };
  for (const Expected& e : rows) {
    SCOPED_TRACE(e.name);
    const TransitRow& r = row(e.name);
    EXPECT_EQ(r.kind, e.kind);
    EXPECT_EQ(r.removedScene, e.removed);
    EXPECT_EQ(r.nextScene, e.next);
    EXPECT_EQ(r.entryDelay, e.delay);
    EXPECT_EQ(r.entryFade, e.fade);
    EXPECT_EQ(r.indicatorOnStart, e.indicatorOnStart);
    EXPECT_EQ(r.collectOnStart, e.collectOnStart);
    EXPECT_TRUE(r.stopRemovals.empty());
    EXPECT_EQ(r.indicatorOnStop, e.indicatorOnStop);
    EXPECT_EQ(r.collectOnStop, e.collectOnStop);
  }
}

TEST(TransitTable, RoadsBetweenScenes) {
  struct Road {
    const char* from;
    const char* to;
    const char* transit;
  };
  const Road roads[] = {
      {"titlescreen", "spc1", "titlescreenload"},   {"titlescreen", "titlescreen", "titlescreenreload"},
      {"spc1", "titlescreen", "titlescreenreturn"}, {"urb1", "titlescreen", "titlescreenr2"},
      {"urb1", "spc1", "urb1return"},               {"story1", "urb1", "story1return"},
      {"mallp1", "mallp2", "mallp2load"},           {"spc1", "levelJump2spc1fx", "spc1load"},
      {"dt2", "dt2", "dt2reload"},                  {"story5finalbegin", "titlescreen", "story5returnbegin"},
      // Nothing enters the spare rows, so no road leads through them.
      {"levelJump3spc2", "story4ao", ""},           {"story5final", "story5final", ""},
      {"spc1", "spc1", ""},
  };
  for (const Road& r : roads) EXPECT_EQ(transit::transitBetween(r.from, r.to), r.transit) << r.from << "->" << r.to;
}

// A level kept in the tests adds its rows for a while; the game's own are as they were after.
TEST(TransitTable, RowsAddedForATestLevelAreReadOnlyWhileTheyLive) {
  const auto before = transit::transitsRemovedByMapStart();
  {
    const transit::AddedRows added(
        {{"probereturn", TransitKind::levelReturn, "probe", "spc1", 1000, 1000, true, true, {}, false, true}});
    EXPECT_EQ(transit::levelTransits("probe").toMap, "probereturn");
    EXPECT_EQ(transit::transitsRemovedByMapStart().back(), "probereturn") << "the map does not remove it";
    EXPECT_EQ(transit::transitTable().size(), 153u);
  }
  EXPECT_EQ(transit::findTransit("probereturn"), nullptr);
  EXPECT_EQ(transit::transitsRemovedByMapStart(), before);
}

TEST(TransitTable, MapStartRemovesTitleLoadStoryReturnsThenEveryLevelReturn) {
  std::vector<std::string_view> expected = {"titlescreenload", "story1return", "story2return",    "story3return",
                                            "story4return",    "story5return", "story5returnbegin"};
  for (const LevelCase& c : kLevels) expected.push_back(c.toMap);
  EXPECT_EQ(transit::transitsRemovedByMapStart(), expected);
}

}  // namespace
