/*
 * Holds the game's transits as rows, each saying which scene to discard, which to enter, how long
 * to wait and what to do in the start and stop steps. Small builders fill in the regular rows at
 * compile time, and AddedRows can put more beside them while the program runs. allTransits() joins
 * the two, built-in rows first, and the lookups scan its result. Transit scenes and callers hold
 * on to rows by address, so a row must stay where it is for as long as it is in use.
 */
#include "transit/transit_table.h"

#include <array>
#include <list>

namespace transit {
namespace {

// Which steps end with a garbage-collection request.
enum class Collect { both, startOnly, stopOnly, neither };
// Together with onStop() this splits the one choice into the row's two flags: startOnly gives true
// here and false there, and neither gives false in both.
constexpr bool onStart(Collect c) { return c == Collect::both || c == Collect::startOnly; }
constexpr bool onStop(Collect c) { return c == Collect::both || c == Collect::stopOnly; }

// The clean-up lists of the return transits: what each level may have left on the bus.
constexpr ListenerRef kFinalLevel[] = {
    {"preContact", "crate"}, {"enemyCollide", "crate"}, {"frame", "crateMain"}, {"charCollide", "crate"}};
// A transit's stop step removes listeners by exactly these event and name pairs, so a listener
// renamed in the level has to be renamed here too, or it stays on the bus.
constexpr ListenerRef kSky1[] = {{"frame", "mainloop2sky1a"}, {"frame", "mainloop2sky1ab"},
                                 {"frame", "mainloop3sky1a"}, {"preContact", "crate"},
                                 {"frame", "crateMain"},      {"charCollide", "crate"}};
// Differs from kSky1 in the three main loop names alone, which carry a "b" where the plain level
// has an "a". Each level needs its own list, since the other one's would miss its main loops.
constexpr ListenerRef kSky1Chal[] = {{"frame", "mainloop2sky1b"}, {"frame", "mainloop2sky1bb"},
                                     {"frame", "mainloop3sky1b"}, {"preContact", "crate"},
                                     {"frame", "crateMain"},      {"charCollide", "crate"}};
// Levels that keep their player list out of `crate` take it off the bus themselves.
constexpr ListenerRef kMoverOnly[] = {{"frame", "crateMain"}};
// Levels 9 and 13 clear the bus in their own quit.
constexpr std::span<const ListenerRef> kNothing{};

// The values are given by position, and several neighbours share a type, so a swapped pair would
// still compile. The "dt4load" row, with stopOnly, comes out as: the map removed, "dt4" next,
// delay and fade 1000, indicator on at the start, no collection at the start, nothing to clean up,
// no indicator at the stop, collection at the stop.
constexpr TransitRow load(std::string_view name, std::string_view from, std::string_view level, Collect c) {
  return {name, TransitKind::load, from, level, 1000, 1000, true, onStart(c), kNothing, false, onStop(c)};
}
// Fits the levels entered from the map. The "mallp2" rows call load() directly, because the scene
// they leave is the first part of the level.
constexpr TransitRow fromMap(std::string_view name, std::string_view level, Collect c) {
  return load(name, kMapScene, level, c);
}

// The level is both the scene removed and the scene entered. The transit's start step removes it
// before entering it, which is what makes the second visit a fresh build.
constexpr TransitRow reload(std::string_view name, std::string_view level, Collect c = Collect::both) {
  return {name, TransitKind::reload, level, level, 1000, 1000, true, onStart(c), kNothing, false, onStop(c)};
}

// A named choice instead of a bool, so that a table row shows which flag it sets. Most returns
// leave it out and get unset.
enum class StopIndicator { unset, set };
// Unlike the loads and reloads, a return has no choice of collection: both steps request it.
constexpr TransitRow toMap(std::string_view name, std::string_view level, std::span<const ListenerRef> cleanUp,
                           StopIndicator indicator = StopIndicator::unset) {
  // The clean-up list comes in as a span, which does not own its entries, so it has to look at an
  // array that lives as long as the table, as the constants above do.
  return {name, TransitKind::levelReturn, level, kMapScene, 1000, 1000, true, true,
          cleanUp, indicator == StopIndicator::set, true};
}

using enum Collect;
using K = TransitKind;

// Each name becomes the name of a registered scene, so it must be unique. Names follow no single
// pattern: "swr1load" enters "levelJump1swrFx", whose way back is "levelJump1swrReturn", and
// "urb4loadChal" enters "urb4Chall". Find a level's transits through levelTransits() and not by
// adding a suffix to its name.
constexpr std::array kRows = std::to_array<TransitRow>({
    // Load: the map (or the first part of level 3) into a level.
    fromMap("urb1load", "urb1", both),
    fromMap("urb1loadChal", "urb1Chal", both),
    fromMap("urb2load", "urb2", both),
    fromMap("urb2loadChal", "urb2Chal", both),
    fromMap("mallp1load", "mallp1", neither),
    fromMap("mallp1loadChal", "mallp1Chal", both),
    load("mallp2load", "mallp1", "mallp2", both),
    load("mallp2loadChal", "mallp1Chal", "mallp2Chal", both),
    fromMap("urb3load", "urb3", both),
    fromMap("urb3loadChal", "urb3Chal", both),
    fromMap("urb4load", "urb4", both),
    fromMap("urb4loadChal", "urb4Chall", both),
    fromMap("dt1load", "dt1", both),
    fromMap("dt1loadChal", "dt1challenge", both),
    fromMap("dt2load", "dt2", both),
    fromMap("dt2loadChal", "dt2chall", both),
    fromMap("constr1load", "constr", neither),
    fromMap("constr1loadChal", "constr1Challenge", neither),
    fromMap("constr2load", "constr2", neither),
    fromMap("constr2loadChal", "constr2Chal", startOnly),
    fromMap("swr1load", "levelJump1swrFx", neither),
    fromMap("swr1loadChal", "levelJump1swrFxChal", neither),
    fromMap("swr2load", "levelJump2l2", neither),
    fromMap("swr2loadChal", "levelJump2l2Chal", neither),
    fromMap("dt3load", "dt3", startOnly),
    fromMap("dt3loadChal", "dt3challenge", neither),
    fromMap("dt4load", "dt4", stopOnly),
    fromMap("dt4loadChal", "dt4challenge", stopOnly),
    fromMap("sky1load", "sky1", neither),
    fromMap("sky1loadChal", "sky1Chal", neither),
    fromMap("sky2load", "sky2", neither),
    fromMap("sky2loadChal", "sky2Chal", neither),
    fromMap("spc0load", "levelJump7spc0con", neither),
    fromMap("spc0loadChal", "levelJump7spc0conChal", neither),
    fromMap("spc1load", "levelJump2spc1fx", neither),
    fromMap("spc1loadChal", "levelJump2spc1fxChal", neither),
    fromMap("spc2load", "levelJump3spc2", neither),
    fromMap("spc2loadChal", "levelJump3spc2Chal", neither),
    fromMap("spc3load", "levelJump4spc3ao1", neither),
    fromMap("spc3loadChal", "levelJump4spc3ao1Chal", neither),
    fromMap("spc4load", "levelJump5spc4", neither),
    fromMap("spc4loadChal", "levelJump5spc4Challenge", neither),
    fromMap("spc5load", "levelJump6spc5", neither),
    fromMap("spc5loadChal", "levelJump6spc5Chal", neither),
    fromMap("spc6load", "spc6spc", neither),
    fromMap("spc7load", "spc7f", neither),
    fromMap("spc7f2load", "spc7f2", neither),

    // Reload: a level into itself, built from scratch.
    reload("urb1reload", "urb1"),
    reload("urb1reloadChal", "urb1Chal"),
    reload("urb2reload", "urb2"),
    reload("urb2reloadChal", "urb2Chal"),
    reload("mallp1reload", "mallp1"),
    reload("mallp1reloadChal", "mallp1Chal"),
    reload("mallp2reload", "mallp2"),
    reload("mallp2reloadChal", "mallp2Chal"),
    reload("urb3reload", "urb3"),
    reload("urb3reloadChal", "urb3Chal"),
    reload("urb4reload", "urb4"),
    reload("urb4reloadChal", "urb4Chall"),
    reload("dt1reload", "dt1"),
    reload("dt1reloadChal", "dt1challenge"),
    reload("dt2reload", "dt2"),
    reload("dt2reloadChal", "dt2chall"),
    reload("constr1reload", "constr"),
    reload("constr1reloadChal", "constr1Challenge"),
    reload("constr2reload", "constr2", startOnly),
    reload("constr2reloadChal", "constr2Chal"),
    reload("swr1reload", "levelJump1swrFx"),
    reload("swr1reloadChal", "levelJump1swrFxChal"),
    reload("swr2reload", "levelJump2l2"),
    reload("swr2reloadChal", "levelJump2l2Chal"),
    reload("dt3reload", "dt3"),
    reload("dt3reloadChal", "dt3challenge"),
    reload("dt4reload", "dt4"),
    reload("dt4reloadChal", "dt4challenge"),
    reload("sky1reload", "sky1"),
    reload("sky1reloadChal", "sky1Chal"),
    reload("sky2reload", "sky2"),
    reload("sky2reloadChal", "sky2Chal"),
    reload("spc0reload", "levelJump7spc0con"),
    reload("spc0reloadChal", "levelJump7spc0conChal"),
    reload("spc1reload", "levelJump2spc1fx"),
    reload("spc1reloadChal", "levelJump2spc1fxChal"),
    reload("spc2reload", "levelJump3spc2"),
    reload("spc2reloadChal", "levelJump3spc2Chal"),
    reload("spc3reload", "levelJump4spc3ao1"),
    reload("spc3reloadChal", "levelJump4spc3ao1Chal"),
    reload("spc4reload", "levelJump5spc4"),
    reload("spc4reloadChal", "levelJump5spc4Challenge"),
    reload("spc5reload", "levelJump6spc5"),
    reload("spc5reloadChal", "levelJump6spc5Chal"),
    reload("spc6reload", "spc6spc"),
    reload("spc7reload", "spc7f"),
    reload("spc7f2reload", "spc7f2"),

    // Return: a level back to the map, with what its stop step takes off the bus.
    toMap("urb1return", "urb1", kPlayerAndMover),
    toMap("urb1returnChal", "urb1Chal", kPlayerAndMover),
    toMap("urb2return", "urb2", kPlayerAndMover),
    toMap("urb2returnChal", "urb2Chal", kPlayerAndMover),
    toMap("mallp1return", "mallp1", kPlayerAndMover),
    toMap("mallp1returnChal", "mallp1Chal", kPlayerAndMover),
    toMap("mallp2return", "mallp2", kPlayerAndMover),
    toMap("mallp2returnChal", "mallp2Chal", kPlayerAndMover),
    toMap("urb3return", "urb3", kPlayerAndMover),
    toMap("urb3returnChal", "urb3Chal", kPlayerAndMover),
    toMap("urb4return", "urb4", kPlayerAndMover),
    toMap("urb4returnChal", "urb4Chall", kPlayerAndMover),
    toMap("dt1return", "dt1", kPlayerAndMover),
    toMap("dt1returnChal", "dt1challenge", kPlayerAndMover),
    toMap("dt2return", "dt2", kPlayerAndMover),
    toMap("dt2returnChal", "dt2chall", kPlayerAndMover),
    toMap("constr1return", "constr", kPlayerAndMover),
    toMap("constr1returnChal", "constr1Challenge", kPlayerAndMover),
    toMap("constr2return", "constr2", kNothing),
    toMap("constr2returnChal", "constr2Chal", kNothing),
    toMap("levelJump1swrReturn", "levelJump1swrFx", kPlayerAndMover),
    toMap("levelJump1swrReturnChal", "levelJump1swrFxChal", kPlayerAndMover),
    toMap("levelJump2l2Return", "levelJump2l2", kPlayerAndMover),
    toMap("levelJump2l2ReturnChal", "levelJump2l2Chal", kPlayerAndMover),
    toMap("dt3return", "dt3", kPlayerAndMover),
    toMap("dt3returnChal", "dt3challenge", kPlayerAndMover),
    toMap("dt4Return", "dt4", kNothing),
    toMap("dt4ReturnChal", "dt4challenge", kNothing),
    toMap("sky1return", "sky1", kSky1),
    toMap("sky1returnChal", "sky1Chal", kSky1Chal),
    toMap("sky2return", "sky2", kMoverOnly),
    toMap("sky2returnChal", "sky2Chal", kMoverOnly),
    toMap("levelJump7spc0conReturn", "levelJump7spc0con", kMoverOnly),
    toMap("levelJump7spc0conChalReturn", "levelJump7spc0conChal", kMoverOnly),
    toMap("levelJump2spc1fxReturn", "levelJump2spc1fx", kPlayerAndMover),
    toMap("levelJump2spc1fxReturnChal", "levelJump2spc1fxChal", kPlayerAndMover),
    toMap("levelJump3spc2Return", "levelJump3spc2", kPlayerAndMover),
    toMap("levelJump3spc2ReturnChal", "levelJump3spc2Chal", kPlayerAndMover),
    toMap("levelJump4spc3ao1Return", "levelJump4spc3ao1", kPlayerAndMover),
    toMap("levelJump4spc3ao1ReturnChal", "levelJump4spc3ao1Chal", kPlayerAndMover),
    toMap("levelJump5spc4Return", "levelJump5spc4", kPlayerAndMover),
    toMap("levelJump5spc4ChallengeReturn", "levelJump5spc4Challenge", kPlayerAndMover),
    toMap("levelJump6spc5Return", "levelJump6spc5", kPlayerAndMover, StopIndicator::set),
    toMap("levelJump6spc5ChalReturn", "levelJump6spc5Chal", kPlayerAndMover),
    toMap("spc6spcreturn", "spc6spc", kPlayerAndMover),
    toMap("spc7freturn", "spc7f", kFinalLevel, StopIndicator::set),
    toMap("spc7f2return", "spc7f2", kFinalLevel, StopIndicator::set),

    // Title, story and spare rows, field by field:
    // name, kind, removed, next, delay, fade, indicator on start, collect on start, clean-up,
    // indicator on stop, collect on stop.
    {"titlescreenload", K::title, kTitleScene, kMapScene, 1000, 1000, true, true, kNothing, false, true},
    {"titlescreenreload", K::title, kTitleScene, kTitleScene, 1000, 1000, true, true, kNothing, false, true},
    {"titlescreenreturn", K::title, kMapScene, kTitleScene, 1000, 1000, true, true, kNothing, false, true},
    {"titlescreenr2", K::title, "urb1", kTitleScene, 1000, 1000, true, true, kNothing, false, true},
    {"story1return", K::storyReturn, "story1", "urb1", 1000, 1000, true, true, kNothing, false, true},
    {"story2return", K::storyReturn, "story2dt", kMapScene, 1000, 1000, true, true, kNothing, false, true},
    {"story3return", K::storyReturn, "story3constr", kMapScene, 1000, 1000, true, true, kNothing, false, true},
    {"story4return", K::storyReturn, "story4ao", kMapScene, 1000, 1000, true, true, kNothing, false, true},
    {"story5return", K::storyReturn, "story5final", kTitleScene, 1000, 1000, true, true, kNothing, false, true},
    {"story5returnbegin", K::storyReturn, "story5finalbegin", kTitleScene, 1000, 1000, true, true, kNothing, true,
     true},
    {"Story4reloader", K::spare, "levelJump3spc2", "story4ao", 0, 1000, false, true, kNothing, false, true},
    {"reloader", K::spare, "story5final", "story5final", 0, 2000, false, true, kNothing, false, true},
});

// Adding or dropping a row needs this number changed in the same edit, so a row lost or doubled by
// accident stops the build.
static_assert(kRows.size() == 153);

// A list, so that the rows a registered transit scene holds stay put as others come and go.
std::list<TransitRow>& addedRows() {
  // Created on the first call, so an AddedRows built during static initialisation in another
  // source file still finds a working list.
  static std::list<TransitRow> rows;
  return rows;
}

}  // namespace

// Gives the built-in rows alone; allTransits() is the one that includes rows added at run time.
std::span<const TransitRow> transitTable() { return kRows; }

// Copies each row to the end of the shared list and keeps its iterator for the destructor. List
// iterators stay valid while other rows are added or removed. A name that is already taken is
// accepted, but findTransit() goes on giving the earlier row.
AddedRows::AddedRows(const std::vector<TransitRow>& rows) {
  for (const TransitRow& row : rows) mine_.push_back(addedRows().insert(addedRows().end(), row));
}

// Removes exactly the rows this object put in, so several AddedRows may end in any order. Pointers
// to those rows die with them: the object has to outlive the transit scenes registered from its
// rows, which keep a reference and not a copy.
AddedRows::~AddedRows() {
  for (auto it : mine_) addedRows().erase(it);
}

// Built anew on each call, so it reflects the rows added at that moment. A result that is kept
// does not follow later changes, and its pointers to added rows last only as long as their
// AddedRows.
std::vector<const TransitRow*> allTransits() {
  std::vector<const TransitRow*> out;
  // The loop variable has to be a reference: the address of a copy would be dangling by the next
  // turn.
  for (const TransitRow& row : kRows) out.push_back(&row);
  for (const TransitRow& row : addedRows()) out.push_back(&row);
  return out;
}

// The first match wins, and built-in rows come first, so an added row cannot hide a built-in one
// of the same name. Null when no row has the name.
const TransitRow* findTransit(std::string_view name) {
  for (const TransitRow* row : allTransits())
    if (row->name == name) return row;
  return nullptr;
}

// Spare rows are passed over even when both scenes fit: "levelJump3spc2" to "story4ao" matches
// just "Story4reloader", so the answer is empty. A caller tests for the empty view, which means no
// road. A view that is found points at the row's own text and is not a copy.
std::string_view transitBetween(std::string_view from, std::string_view to) {
  for (const TransitRow* row : allTransits())
    if (row->kind != TransitKind::spare && row->removedScene == from && row->nextScene == to) return row->name;
  return {};
}

// For "levelJump1swrFx" this gives "swr1load", "swr1reload" and "levelJump1swrReturn". The loop
// does not stop at a match, so the last one wins, the reverse of findTransit(): an added row for
// the same level replaces the built-in one here. A kind with no matching row leaves its field as
// it started.
LevelTransits levelTransits(std::string_view levelScene) {
  LevelTransits out;
  for (const TransitRow* row : allTransits()) {
    // Matched on the scene entered, whatever scene it comes from, so "mallp2" finds "mallp2load"
    // although that leaves "mallp1" and not the map.
    if (row->kind == TransitKind::load && row->nextScene == levelScene) out.load = row->name;
    if (row->kind == TransitKind::reload && row->nextScene == levelScene) out.reload = row->name;
    // A return is found by the scene it leaves, since the scene it enters is the map for all the
    // level returns built by toMap().
    if (row->kind == TransitKind::levelReturn && row->removedScene == levelScene) out.toMap = row->name;
  }
  return out;
}

// The order of the result is by kind: title rows that enter the map, then story returns, then
// level returns. Within a kind the rows keep their table order.
std::vector<std::string_view> transitsRemovedByMapStart() {
  std::vector<std::string_view> out;
  const auto rows = allTransits();
  // Of the built-in title rows just "titlescreenload" passes; the others lead to the title.
  for (const TransitRow* row : rows)
    if (row->kind == TransitKind::title && row->nextScene == kMapScene) out.push_back(row->name);
  // The kinds form the outer loop because the table lists the level returns before the story ones,
  // and a single pass would put them out in that order. The next scene is not looked at here, so
  // "story1return" is included although it enters "urb1".
  for (TransitKind kind : {TransitKind::storyReturn, TransitKind::levelReturn})
    for (const TransitRow* row : rows)
      if (row->kind == kind) out.push_back(row->name);
  return out;
}

}  // namespace transit
