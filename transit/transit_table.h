#pragma once
#include <list>
#include <span>
#include <string_view>
#include <vector>

namespace transit {

// The two hub scenes most roads lead back to.
inline constexpr std::string_view kMapScene = "spc1";
inline constexpr std::string_view kTitleScene = "titlescreen";

// A listener on the global event bus, registered under the name of the global that holds it
// (("frame", "crateMain"), ("preContact", "crate")).
struct ListenerRef {
  std::string_view event;
  std::string_view global;
  friend constexpr bool operator==(const ListenerRef&, const ListenerRef&) = default;
};

// What most return transits take off the bus: the player's listeners and the frame mover.
inline constexpr ListenerRef kPlayerAndMover[] = {{"preContact", "crate"}, {"frame", "crateMain"}, {"charCollide", "crate"}};

// Who enters a transit and who removes it later; the transit's steps never look at it.
enum class TransitKind {
  load,         // the map (or the first part of level 3) into a level
  reload,       // a level into itself afresh
  levelReturn,  // a level back to the map
  title,        // the roads into and out of the title screen
  storyReturn,  // a story scene onward
  spare,        // in the table, entered by no scene
};

// Everything one transit scene does: the scene removed first thing in its start step, the
// scene it enters, and the side jobs of its start and stop steps.
struct TransitRow {
  std::string_view name;
  TransitKind kind;
  std::string_view removedScene;
  std::string_view nextScene;
  int entryDelay;  // ms; 0 enters nextScene inside the start step
  int entryFade;   // ms of the fade into nextScene
  bool indicatorOnStart;
  bool collectOnStart;
  std::span<const ListenerRef> stopRemovals;  // taken off the bus in this order
  bool indicatorOnStop;
  bool collectOnStop;
};

// Every transit row of the game (their count is checked beside them).
std::span<const TransitRow> transitTable();

// For a level that lives only in the tests: its rows join the table's for as long as the
// object lives, for every function below and for registerTransitScenes (transitTable() keeps
// the game's own). The rows' names must outlive it.
class AddedRows {
 public:
  explicit AddedRows(const std::vector<TransitRow>& rows);
  ~AddedRows();
  AddedRows(const AddedRows&) = delete;
  AddedRows& operator=(const AddedRows&) = delete;

 private:
  std::vector<std::list<TransitRow>::iterator> mine_;
};

// The table's rows, then those added.
std::vector<const TransitRow*> allTransits();

// nullptr when no transit has that name.
const TransitRow* findTransit(std::string_view name);

// The transit a scene enters to lead from `from` to `to` (spare rows left out, since no scene
// enters them); empty when there is none.
std::string_view transitBetween(std::string_view from, std::string_view to);

// The three transits of a level scene; empty names for a scene that is not a level.
struct LevelTransits {
  std::string_view load;    // removed by the level's start step
  std::string_view reload;  // entered by its restart
  std::string_view toMap;   // entered by its quit (its return transit)
};
LevelTransits levelTransits(std::string_view levelScene);

// What the map's start step removes, in its order: the title transit that leads to the map,
// the story returns, then every level's return transit.
std::vector<std::string_view> transitsRemovedByMapStart();

}  // namespace transit
