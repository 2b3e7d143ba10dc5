/*
 * Checks the shipped transit rows three ways: as plain data, through the lookup functions built on
 * them, and against the registered level configs. Most tests walk the table and sort its rows by
 * kind, scene or flag, then compare the result with names written out here. Because those
 * comparisons are between whole sets or lists, a missing row fails as surely as an extra one. One
 * test adds a row of its own and relies on scope to take it away again, so that the other tests
 * still see the shipped rows.
 */
#include "transit/transit_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "levels/register_levels.h"

namespace {

using transit::ListenerRef;
using transit::TransitKind;
using transit::TransitRow;

// Throws instead of returning null, so a misspelled name ends the test with that name in the
// message and callers can use the reference at once.
const TransitRow& row(std::string_view name) {
  const TransitRow* r = transit::findTransit(name);
  if (!r) throw std::runtime_error("no transit row " + std::string(name));
  return *r;
}

// The predicate is a plain function pointer, so it accepts a lambda without captures but not one
// that captures. The names are copied into strings to compare directly with the sets written out
// in the tests.
std::set<std::string> namesWhere(bool (*pred)(const TransitRow&)) {
  std::set<std::string> out;
  for (const TransitRow& r : transit::transitTable())
    if (pred(r)) out.emplace(r.name);
  return out;
}

// The levels as the table's own rows name them: the scene each load and reload row leads
// into and each return row leads out of, with those rows.
struct LevelRows {
  // These point at the table's rows and copy nothing. They are lists rather than single pointers
  // so that a missing or doubled row shows up as a size other than 1.
  std::vector<const TransitRow*> load, reload, toMap;
};
// The first row that mentions a level creates its entry, so a level with just a return row still
// appears, with its other two lists empty. Title, story and spare rows match none of the kinds and
// add nothing.
std::map<std::string, LevelRows> levelsOfTheTable() {
  std::map<std::string, LevelRows> out;
  for (const TransitRow& r : transit::transitTable()) {
    if (r.kind == TransitKind::load) out[std::string(r.nextScene)].load.push_back(&r);
    if (r.kind == TransitKind::reload) out[std::string(r.nextScene)].reload.push_back(&r);
    if (r.kind == TransitKind::levelReturn) out[std::string(r.removedScene)].toMap.push_back(&r);
  }
  return out;
}

// The parts entered from the part before them rather than from the map.
const std::map<std::string_view, std::string_view> kEnteredFromThePartBefore = {{"mallp2", "mallp1"},
                                                                                  {"mallp2Chal", "mallp1Chal"}};

TEST(TransitTable, HoldsOneRowPerTransitUnderUniqueNames) {
  auto table = transit::transitTable();
  std::set<std::string_view> names;
  // The second half of what insert returns is false when the name was already there. Lookups by
  // name elsewhere in these tests depend on this uniqueness.
  for (const TransitRow& r : table) EXPECT_TRUE(names.insert(r.name).second) << "twice: " << r.name;
  EXPECT_EQ(transit::findTransit("dt2"), nullptr) << "a level is not a transit";
  EXPECT_EQ(transit::findTransit("spc1reload")->nextScene, "levelJump2spc1fx") << "level 17's, not the map's";
}

// The table's levels are the registered ones, each with one row of each kind: its load from
// the map (or from the part before it), its reload into itself, its return to the map.
TEST(TransitTable, EveryLevelHasItsLoadReloadAndReturnTransit) {
  std::set<std::string> registered;
  for (const auto& config : levels::allLevelConfigs()) registered.insert(config->scene);
  const auto levels = levelsOfTheTable();
  std::set<std::string> inTheTable;
  for (const auto& [level, rows] : levels) inTheTable.insert(level);
  // Comparing whole sets catches both directions: a registered level that no row names, and a row
  // that leads to a scene nobody registered.
  EXPECT_EQ(inTheTable, registered) << "the levels the table's rows lead into and out of";

  for (const auto& [level, rows] : levels) {
    SCOPED_TRACE(level);
    // These three must be ASSERT, not EXPECT: the checks below index element 0, which does not
    // exist in an empty list. A failure here ends the whole test, so later levels are not looked
    // at.
    ASSERT_EQ(rows.load.size(), 1u) << "load rows";
    ASSERT_EQ(rows.reload.size(), 1u) << "reload rows";
    ASSERT_EQ(rows.toMap.size(), 1u) << "return rows";
    // For mallp2 the lookup finds mallp1, so its load row must remove mallp1. A level that is not
    // in the map must be loaded from the map scene.
    const auto before = kEnteredFromThePartBefore.find(level);
    EXPECT_EQ(rows.load[0]->removedScene,
              before == kEnteredFromThePartBefore.end() ? transit::kMapScene : before->second);
    EXPECT_EQ(rows.reload[0]->removedScene, level) << "a reload re-enters its own level";
    EXPECT_EQ(rows.toMap[0]->nextScene, transit::kMapScene);

    // The lookup by level has to give the same three names that were gathered here straight from
    // the rows.
    transit::LevelTransits t = transit::levelTransits(level);
    EXPECT_EQ(t.load, rows.load[0]->name);
    EXPECT_EQ(t.reload, rows.reload[0]->name);
    EXPECT_EQ(t.toMap, rows.toMap[0]->name);
  }
  // Load rows leave spc1 and return rows lead to it, yet it is no level itself, so the lookup must
  // answer with three empty names.
  transit::LevelTransits none = transit::levelTransits("spc1");
  EXPECT_TRUE(none.load.empty() && none.reload.empty() && none.toMap.empty());
}

TEST(TransitTable, EveryRowOutsideTheSpareOnesWaitsASecondAndFadesASecond) {
  for (const TransitRow& r : transit::transitTable()) {
    SCOPED_TRACE(r.name);
    // The two spare rows are not alike: both drop the delay and the starting indicator, but just
    // "reloader" doubles the fade to 2000, while "Story4reloader" keeps 1000.
    bool spare = r.name == "Story4reloader" || r.name == "reloader";
    EXPECT_EQ(r.entryDelay, spare ? 0 : 1000);
    EXPECT_EQ(r.entryFade, r.name == "reloader" ? 2000 : 1000);
    EXPECT_EQ(r.indicatorOnStart, !spare);
  }
}

TEST(TransitTable, CollectionRequestsByRow) {
  // The two collection flags split the table into four groups, three of them listed by name.
  // Moving a row from one group to another therefore fails twice, as an extra name in one set and
  // a missing name in the other.
  const std::set<std::string> startOnly = {"dt3load", "constr2loadChal", "constr2reload"};
  const std::set<std::string> stopOnly = {"dt4load", "dt4loadChal"};
  const std::set<std::string> neither = {
      "constr1load", "constr1loadChal", "constr2load", "dt3loadChal",  "mallp1load",   "sky1load",
      "sky1loadChal", "sky2load",       "sky2loadChal", "spc0load",    "spc0loadChal", "spc1load",
      "spc1loadChal", "spc2load",       "spc2loadChal", "spc3load",    "spc3loadChal", "spc4load",
      "spc4loadChal", "spc5load",       "spc5loadChal", "spc6load",    "spc7load",     "spc7f2load",
      "swr1load",     "swr1loadChal",   "swr2load",     "swr2loadChal"};

  EXPECT_EQ(namesWhere([](const TransitRow& r) { return r.collectOnStart && !r.collectOnStop; }), startOnly);
  EXPECT_EQ(namesWhere([](const TransitRow& r) { return !r.collectOnStart && r.collectOnStop; }), stopOnly);
  EXPECT_EQ(namesWhere([](const TransitRow& r) { return !r.collectOnStart && !r.collectOnStop; }), neither);
  // Every other row makes both requests, the load rows below among them.
  std::set<std::string> both;
  // The fourth group is the remainder, so a newly added row is expected to make both requests
  // unless its name is put in one of the lists above.
  for (const TransitRow& r : transit::transitTable()) {
    const std::string name(r.name);
    if (!startOnly.count(name) && !stopOnly.count(name) && !neither.count(name)) both.insert(name);
  }
  EXPECT_EQ(namesWhere([](const TransitRow& r) { return r.collectOnStart && r.collectOnStop; }), both);
  // Since row() throws on an unknown name, this also proves that these load rows exist, which a
  // set built from the remainder cannot show.
  for (const char* name : {"dt1load", "dt1loadChal", "dt2load", "dt2loadChal", "mallp1loadChal", "mallp2load",
                           "mallp2loadChal", "urb1load", "urb1loadChal", "urb2load", "urb2loadChal", "urb3load",
                           "urb3loadChal", "urb4load", "urb4loadChal"})
    EXPECT_TRUE(row(name).collectOnStart && row(name).collectOnStop) << name;
}

TEST(TransitTable, IndicatorOnStopOnlyInFourRows) {
  // The parentheses around the set stop the preprocessor from taking the commas between its names
  // as separate macro arguments.
  EXPECT_EQ(namesWhere([](const TransitRow& r) { return r.indicatorOnStop; }),
            (std::set<std::string>{"levelJump6spc5Return", "spc7freturn", "spc7f2return", "story5returnbegin"}));
}

TEST(TransitTable, ReturnRowsCleanUpWhatTheirLevelMayHaveLeftOnTheBus) {
  // This is the list a return row must have unless it is named in the special cases below. The
  // lists are compared as vectors, so the order of the listeners counts as well as their presence.
  const std::vector<ListenerRef> playerAndMover = {
      {"preContact", "crate"}, {"frame", "crateMain"}, {"charCollide", "crate"}};
  const std::vector<ListenerRef> finalLevel = {
      {"preContact", "crate"}, {"enemyCollide", "crate"}, {"frame", "crateMain"}, {"charCollide", "crate"}};
  const std::vector<ListenerRef> moverOnly = {{"frame", "crateMain"}};
  struct Special {
    const char* name;
    std::vector<ListenerRef> list;
  };
  // An empty list here is a real expectation: those return rows must remove nothing, whereas
  // leaving them out would make them answer to the common list.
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
  std::size_t specialSeen = 0;
  for (const TransitRow& r : transit::transitTable()) {
    SCOPED_TRACE(r.name);
    std::vector<ListenerRef> got(r.stopRemovals.begin(), r.stopRemovals.end());
    // Listener removal belongs to level returns alone. Rows of other kinds must have an empty
    // list, and they leave the loop before the special cases are searched.
    if (r.kind != TransitKind::levelReturn) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    auto it = std::find_if(special.begin(), special.end(), [&](const Special& s) { return r.name == s.name; });
    if (it != special.end()) {
      EXPECT_EQ(got, it->list);
      ++specialSeen;
    } else {
      EXPECT_EQ(got, playerAndMover);
    }
  }
  // The loop starts from the table, so a misspelled special name would never be visited. Counting
  // the hits exposes it: twelve entries with one wrong name give 11 against 12.
  EXPECT_EQ(specialSeen, special.size()) << "a row named above is no return row of the table";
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
  // The columns follow the member order of Expected, because the braces fill it by position. The
  // two pairs of booleans are easy to swap: first the indicator and collection on start, then the
  // same two on stop.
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
    // No row in this list removes listeners, so the expectation is fixed here instead of being a
    // column.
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
  // Direction matters: titlescreen to spc1 and spc1 to titlescreen are different transits. An
  // empty name stands for a pair with no road, and the last three pairs must give that.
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
  // Plain auto takes a copy, so this snapshot cannot change while the extra row is in place and
  // can be compared with the list afterwards.
  const auto before = transit::transitsRemovedByMapStart();
  const std::size_t shipped = transit::transitTable().size();
  {
    // The added row lives as long as this object, and the closing brace of the block takes it
    // away. The object needs a name, since an unnamed temporary would be gone by the next
    // statement.
    const transit::AddedRows added(
        {{"probereturn", TransitKind::levelReturn, "probe", "spc1", 1000, 1000, true, true, {}, false, true}});
    EXPECT_EQ(transit::levelTransits("probe").toMap, "probereturn");
    EXPECT_EQ(transit::transitsRemovedByMapStart().back(), "probereturn") << "the map does not remove it";
    // Added rows are kept apart from the shipped ones: the table's size stays the same while the
    // combined list grows by one.
    EXPECT_EQ(transit::transitTable().size(), shipped) << "the table keeps the game's own";
    EXPECT_EQ(transit::allTransits().size(), shipped + 1);
  }
  EXPECT_EQ(transit::findTransit("probereturn"), nullptr);
  EXPECT_EQ(transit::transitsRemovedByMapStart(), before);
}

TEST(TransitTable, MapStartRemovesTitleLoadStoryReturnsThenEveryLevelReturn) {
  // Order is part of the expectation: first the title load, then the story returns as listed, then
  // the level returns in table order. The other title rows are left out on purpose.
  std::vector<std::string_view> expected = {"titlescreenload", "story1return", "story2return",    "story3return",
                                            "story4return",    "story5return", "story5returnbegin"};
  for (const TransitRow& r : transit::transitTable())
    if (r.kind == TransitKind::levelReturn) expected.push_back(r.name);
  EXPECT_EQ(transit::transitsRemovedByMapStart(), expected);
}

}  // namespace
