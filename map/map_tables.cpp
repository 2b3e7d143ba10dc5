/*
 * Builds the world map's tables by joining fixed rows for the game's own spots with rows derived
 * from one SpotRow per later spot. An AddedSpot checks its row with spotFaults, registers the save
 * keys, stores the row and raises a version number; its destructor takes the row out and raises
 * the number again. The joined tables compare that number on each call and rebuild when it has
 * moved, so a reference or pointer taken from them may not outlive the next change. Later spots
 * must join in the order of their list positions, because spotFaults expects each to follow the
 * highest one in use.
 */
#include "map/map_tables.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "map/later_spots.h"
#include "map/shipped_spots.h"
#include "runtime/save_keys.h"

namespace worldmap {

using game::ScreenShape;

std::string_view strideAnimation(Stride s) {
  switch (s) {
    case Stride::run: return "hmap2run";
    case Stride::up: return "hmap2runbm";
    case Stride::down: return "hmap2runfm";
  }
  // Reached when s holds a value outside the three enumerators; such a stride plays as a run.
  return "hmap2run";
}

namespace {

// The game's own later spots (map/later_spots.h), then those added while the program runs, in
// the order they joined.
std::vector<SpotRow>& later() {
  // Function-local so that it exists on first use, even when a start-up object in another source
  // file asks for the spots before the globals here are built.
  static std::vector<SpotRow> rows;
  return rows;
}

// The tables that take rows of the later spots are rebuilt when one joins or leaves: the
// game's own rows first, then the later spots'.
int& tablesVersion() {
  static int v = 0;
  return v;
}
// One cache per table: each caller's lambda is a type of its own.
template <class T, class Make>
const std::vector<T>& current(Make make) {
  // Starts at -1 while tablesVersion() starts at 0, so the first call builds the rows. The statics
  // belong to one pair of T and lambda type, which is why two tables with the same T would still
  // not share rows.
  static int version = -1;
  static std::vector<T> rows;
  if (version != tablesVersion()) {
    // The rows are assigned before the version is noted: if make() throws, the version stays
    // behind and the next call tries again instead of serving a half-updated table.
    rows = make();
    version = tablesVersion();
  }
  // The vector itself is reused, but a rebuild replaces its elements. Callers may keep a reference
  // to a row only while no spot joins or leaves.
  return rows;
}

// A row reads from, to, control, gate, legs, arrival time, arrival facing and an optional extra.
// The gate is the destination's number on the way out and 0 on the way back, the same pattern
// spotWalks follows. A leg reads delay, duration, target x, target y, stride and facing, with
// delays counted from the start of the walk.
const std::vector<Walk>& gameWalks() {
  constexpr Stride run = Stride::run, up = Stride::up, down = Stride::down;
  constexpr int R = 1, L = -1;
  constexpr Control right = Control::right, left = Control::left;
  // Take 2 to 3: a run to x 602 from 50 to 1050 ms, a climb to y -61 from 1050 to 2600, a run to x
  // 875 from 2600 to 4100, and arrival at 4100. Smaller y is higher on the map. Arrival is never
  // earlier than the end of the last leg, so a longer leg needs a later arrival too.
  static const std::vector<Walk> table = {
      {1, 2, right, 2, {{50, 2000, 443, 144, run, R}}, 2050, R},
      {2, 1, left, 0, {{50, 2000, 120, 144, run, L}}, 2050, R},
      {2, 3, right, 3, {{50, 1000, 602, 144, run, R}, {1050, 1550, 602, -61, up, R}, {2600, 1500, 875, -61, run, R}}, 4100, R},
      {3, 2, left, 0, {{50, 1500, 602, -61, run, L}, {1550, 1550, 602, 144, down, L}, {3100, 1000, 455, 144, run, L}}, 4100, L},
      {3, 4, right, 4, {{50, 2000, 1269, -61, run, R}, {2050, 1050, 1418, -146, run, R}}, 3100, R},
      {4, 3, left, 0, {{50, 1050, 1269, -61, run, L}, {1100, 2000, 889, -61, run, L}}, 3100, L},
      {4, 5, right, 5, {{50, 1300, 1606, -258, run, R}, {1350, 1050, 1875, -258, run, R}}, 2400, R},
      {5, 4, left, 0, {{50, 1500, 1606, -258, run, L}, {1550, 1050, 1433, -146, run, L}}, 2600, L},
      {5, 6, right, 6, {{50, 1700, 2341, -258, run, R}}, 1750, R},
      {6, 5, left, 0, {{50, 1700, 1889, -258, run, L}}, 1750, L},
      {6, 7, right, 7, {{50, 2000, 2916, -258, run, R}}, 2050, R},
      {7, 6, left, 0, {{50, 2000, 2355, -258, run, L}}, 2050, L},
      {7, 8, right, 8, {{50, 2000, 3416, -258, run, R}}, 2050, R},
      {8, 7, left, 0, {{50, 2000, 2931, -258, run, L}}, 2050, L},
      {8, 9, right, 9, {{50, 1300, 3732, -258, run, R}, {1400, 1050, 3732, -384, up, R}}, 2450, R},
      {9, 8, right, 0, {{50, 1500, 3732, -258, down, L}, {1550, 1050, 3431, -258, run, L}}, 2600, L},
      {9, 10, left, 10, {{50, 500, 3655, -384, run, L}, {550, 1350, 3655, -614, up, L}, {1950, 750, 3532, -614, run, L}}, 2800, L},
      {10, 9, right, 0, {{50, 750, 3655, -614, run, R}, {850, 1550, 3655, -384, down, R}, {2450, 550, 3733, -384, run, R}}, 3000, R},
      {10, 11, left, 11, {{50, 950, 3309, -614, run, L}}, 1000, L},
      {11, 10, right, 0, {{50, 950, 3519, -614, run, R}}, 1000, R},
      {11, 12, left, 12, {{50, 900, 3099, -614, run, L}}, 950, L},
      {12, 11, right, 0, {{50, 900, 3295, -614, run, R}}, 950, R},
      {12, 13, left, 13, {{50, 750, 2959, -614, run, L}, {850, 1300, 2959, -836, up, L}}, 2150, L},
      {13, 12, right, 0, {{50, 1300, 2959, -614, down, R}, {1400, 750, 3085, -614, run, R}}, 2150, R},
      {13, 14, left, 14, {{50, 850, 2772, -836, run, L}, {950, 1300, 2772, -1123, up, L}, {2300, 500, 2660, -1123, run, L}}, 2800, L},
      {14, 13, right, 0, {{50, 500, 2772, -1123, run, R}, {600, 1300, 2772, -836, down, R}, {1950, 850, 2946, -836, run, R}}, 2850, R},
      {14, 15, left, 15, {{50, 550, 2537, -1123, run, L}, {600, 3000, 2537, -2045, up, L}, {3750, 500, 2630, -2045, run, R}}, 4250, R},
      {15, 14, left, 0, {{50, 500, 2537, -2045, run, L}, {600, 3000, 2537, -1123, down, R}, {3650, 550, 2645, -1123, run, R}}, 4200, R},
      {15, 16, right, 16, {{50, 750, 3019, -2045, run, R}}, 800, R},
      {16, 15, left, 0, {{50, 750, 2644, -2045, run, L}}, 800, L},
      {16, 17, right, 17, {{50, 300, 3089, -2045, run, R}, {350, 4000, 3089, -3224, up, R}, {4400, 750, 3230, -3224, run, R}}, 5150, R},
      {17, 16, left, 0, {{50, 750, 3089, -3224, run, L}, {800, 4000, 3086, -2045, down, R}, {4850, 300, 3037, -2045, run, L}}, 5150, L},
      {17, 18, right, 18, {{50, 550, 3348, -3224, run, R}}, 600, R},
      {18, 17, left, 0, {{50, 550, 3244, -3224, run, L}}, 600, L, WalkExtra::hideJumpOnArrival},
      {18, 19, right, 19, {{50, 550, 3463, -3224, run, R}}, 600, R, WalkExtra::jumpByBridgeMode},
      {19, 18, left, 0, {{50, 550, 3362, -3224, run, L}}, 600, L, WalkExtra::hideJumpOnArrival},
      {19, 20, right, 20, {{50, 550, 3605, -3224, run, R}}, 600, R, WalkExtra::hideJumpOnFirstLeg},
      {20, 19, left, 0, {{50, 550, 3477, -3224, run, L}}, 600, L, WalkExtra::jumpByBridgeMode},
      {19, 30, Control::jump, 30, {{50, 650, 3463, -3369, up, R}}, 700, R, WalkExtra::jumpPointsDown},
      {30, 19, Control::jumpDown, 0, {{50, 650, 3463, -3224, down, L}}, 700, R, WalkExtra::jumpPointsUp},
      {20, 21, right, 21, {{50, 550, 3724, -3224, run, R}}, 600, R},
      {21, 20, left, 0, {{50, 550, 3619, -3224, run, L}}, 600, L},
      {21, 22, right, 22, {{50, 850, 3913, -3224, run, R}}, 900, R},
      {22, 21, left, 0, {{50, 850, 3737, -3224, run, L}}, 900, L},
  };
  return table;
}

// Indexed directly by spot number; the {0, 0} at index 0 is padding that keeps spot 1 at index 1.
// Spot 22 and the bridge top have no entry here, so callers must stay within 1 to 21 and standOf
// supplies those two itself.
const std::array<MapPoint, 22>& gameRestarts() {
  static const std::array<MapPoint, 22> table = {{{0, 0},
                                                  {120, 144},
                                                  {443, 144},
                                                  {875, -61},
                                                  {1418, -146},
                                                  {1875, -258},
                                                  {2341, -258},
                                                  {2916, -258},
                                                  {3416, -258},
                                                  {3732, -384},
                                                  {3522, -614},
                                                  {3300, -614},
                                                  {3089, -614},
                                                  {2949, -836},
                                                  {2647, -1123},
                                                  {2630, -2045},
                                                  {3019, -2045},
                                                  {3230, -3224},
                                                  {3348, -3224},
                                                  {3463, -3224},
                                                  {3605, -3224},
                                                  {3724, -3224}}};
  return table;
}

}  // namespace

const std::vector<Walk>& movementTable() {
  // The game's walks are copied first because the static table must stay as it is; each later spot
  // then adds its way out and its way back. The rows can be moved because spotWalks returns a
  // fresh vector.
  return current<Walk>([] {
    std::vector<Walk> t = gameWalks();
    for (const SpotRow& s : laterSpots())
      for (Walk& w : spotWalks(s)) t.push_back(std::move(w));
    return t;
  });
}

// Built anew on each call, so the result belongs to the caller and does not change when a spot
// joins later. Spot 22 and the bridge top get no row; their launches name 21 and 19 as the third
// value instead.
std::vector<RestartRow> restartPositions() {
  std::vector<RestartRow> rows;
  for (int n = 1; n <= 21; ++n) rows.push_back({n, gameRestarts()[static_cast<std::size_t>(n)]});
  for (const SpotRow& s : laterSpots()) rows.push_back({s.spot, s.stand()});
  return rows;
}

const std::vector<SensorRow>& sensorTable() {
  return current<SensorRow>([] {
    std::vector<SensorRow> t;
    // Names run from "location1" to "location23", where 23 is the bridge top. sensorRow finds rows
    // by these strings, and spotFaults refuses a later spot that reuses one.
    auto name = [](int k) { return "location" + std::to_string(k); };
    for (int k = 1; k <= 21; ++k) {
      SensorExtra extra = (k == 19 || k == 21) ? SensorExtra::unlockWhenUnlocked : SensorExtra::none;
      SensorRow row{k, panel::backdrop, {panel::caption1(k), panel::caption2(k)}, extra, static_cast<std::size_t>(k), name(k)};
      // Coins are numbered from 1 in the save keys but from 0 in the row's arrays, hence c - 1:
      // coin 3 of a spot lands at index 2.
      for (int c = 1; c <= 3; ++c) {
        row.silver[static_cast<std::size_t>(c - 1)] = game::silverCoinKey(k, c);
        row.gold[static_cast<std::size_t>(c - 1)] = game::goldCoinKey(k, c);
      }
      t.push_back(row);
    }
    // Spot 22's one mark, the bonus level's gold coin, and the bridge top's captions are theirs.
    t.push_back({22, panel::finalBackdrop, {panel::caption1(22), panel::caption2(22)}, SensorExtra::finalLevel, 22, name(22)});
    // The bridge top is filed under kBridgeSensor in this table, not under kBridgeTop as in the
    // launch table. spotSensor and pauseRow translate between the two numbers.
    t.push_back({kBridgeSensor, 0, {0, 0}, SensorExtra::bridgeTop, 23, name(23)});
    for (const SpotRow& s : laterSpots())
      t.push_back({s.spot, panel::backdrop, {s.captions[0], s.captions[1]}, SensorExtra::none, s.sensor, s.sensorName,
                   s.silver, s.gold});
    return t;
  });
}

// A linear search for an exact match. The pointer leads into the cached table, so use it before a
// spot joins or leaves; an unknown name gives null.
const SensorRow* sensorRow(std::string_view name) {
  for (const SensorRow& row : sensorTable())
    if (row.name == name) return &row;
  return nullptr;
}

const SensorRow* spotSensor(int spot) {
  // Without this step a lookup of the bridge top by its map number would find no row, since its
  // sensor is stored under the other number.
  if (spot == kBridgeTop) spot = kBridgeSensor;
  for (const SensorRow& row : sensorTable())
    if (row.spot == spot) return &row;
  return nullptr;
}

const std::array<double, 9>& litAlpha() {
  static const std::array<double, 9> table = {0, 0.5, 0.5, 0.7, 0.5, 0.5, 0.5, 0.7, 0.5};
  return table;
}

namespace {

// A row reads spot, its first and last dot, its markers, further sprite ranges by family, a flag
// and, for later spots, a challenge marker. The dot ranges follow on without gaps from 1 to 70.
// There is no row for spot 1, and spot 22 uses marker 23, so marker and spot numbers are not
// interchangeable.
const std::vector<LocationRow>& gameLocations() {
  using F = Family;
  static const std::vector<LocationRow> table = {
      {2, {1, 2}, {1, 2}, {{F::pathDots, {3, 8}, 0}}, true},
      {3, {3, 8}, {3}, {{F::pathDots, {9, 18}, 0}, {F::locations, {4, 4}, 0}}, true},
      {4, {9, 12}, {4}, {}, false},
      {5, {13, 16}, {5}, {}, false},
      {6, {17, 18}, {6}, {}, false},
      {7, {19, 20}, {7}, {}, false},
      {8, {21, 22}, {8}, {}, false},
      {9, {23, 26}, {9}, {}, false},
      {10, {27, 32}, {10}, {}, false},
      {11, {33, 34}, {11}, {}, false},
      {12, {35, 36}, {12}, {}, false},
      {13, {37, 40}, {13}, {}, false},
      {14, {41, 46}, {14}, {}, false},
      {15, {47, 52}, {15}, {}, false},
      {16, {53, 54}, {16}, {}, false},
      {17, {55, 60}, {17}, {}, false},
      {18, {61, 62}, {18}, {}, false},
      {19, {63, 64}, {19}, {{F::high, {1, 1}, 1}}, false},
      {20, {65, 66}, {20}, {{F::high, {1, 1}, 1}, {F::pathDots, {67, 72}, 0}}, false},
      {21, {67, 68}, {21}, {{F::high, {1, 1}, 1}, {F::pathDots, {69, 72}, 0}}, false},
      {22, {69, 70}, {23}, {{F::high, {1, 1}, 1}, {F::pathDots, {71, 72}, 0}}, false},
  };
  return table;
}

const std::vector<RevealRow>& gameReveals() {
  // n, drop y, pair x, drop fade, dots and marker fade, final step, dimmed dot, HIGH[2], HIGH[1]
  static const std::vector<RevealRow> table = [] {
    std::vector<RevealRow> t = {
      {2, 300, {445, -300}, 3000, 2500, 5500, 2, false, false},
      {3, 300, {800, 0}, 1000, 2500, 5500, {}, false, false},
      {4, 150, {1200, 400}, 1000, 2500, 5500, {}, false, false},
      {5, 200, {1800, 1000}, 1000, 2500, 5500, {}, false, false},
      {6, 0, {2200, 1400}, 1000, 2500, 5500, {}, false, false},
      {7, 0, {2700, 1900}, 1000, 2500, 5500, {}, false, false},
      {8, 0, {3400, 2500}, 1000, 2500, 5500, {}, false, false},
      {9, 0, {3800, 3000}, 1000, 2500, 6500, {}, true, false},
      {10, -100, {4100, 3300}, 1000, 2500, 5500, {}, false, false},
      {11, -300, {3900, 3100}, 1000, 2500, 5500, {}, false, false},
      {12, -300, {3700, 2900}, 1000, 2500, 5500, {}, false, false},
      {13, -300, {3700, 2900}, 1000, 2500, 5500, {}, false, false},
      {14, -600, {3400, 2500}, 1000, 2500, 5500, {}, false, false},
      {15, -900, {3000, 2200}, 1000, 2500, 5500, {}, false, false},
      {16, -1800, {3000, 2200}, 1000, 2500, 5500, {}, false, false},
      {17, -1800, {3400, 2600}, 1000, 2500, 5500, {}, false, false},
      {18, -2950, {3600, 2800}, 1000, 2500, 5500, {}, false, false},
      {19, -2950, {3700, 2900}, 1000, 3500, 6500, {}, false, true},
      {20, -2950, {3800, 3000}, 1000, 2500, 5500, {}, false, false},
      {21, -2950, {4000, 3200}, 1000, 2500, 5500, {}, false, false},
      {22, -2950, {4100, 3300}, 1000, 2500, 5500, {}, false, false},
    };
    // The drop sprite is derived from the spot number after the literal rows are in place, which
    // keeps it out of the table above. A new row here needs no drop of its own, but dropSprite
    // must know its number.
    for (RevealRow& r : t) r.drop = dropSprite(r.n);
    return t;
  }();
  return table;
}

}  // namespace

const std::vector<LocationRow>& locationTable() {
  return current<LocationRow>([] {
    std::vector<LocationRow> t = gameLocations();
    for (const SpotRow& s : laterSpots()) t.push_back(spotLocation(s));
    return t;
  });
}

// Unlike the lookups that return null, this one throws for a number without a row, and spot 1 is
// such a number. Ask only for spots that have a location.
const LocationRow& locationRow(int n) {
  for (const LocationRow& row : locationTable())
    if (row.n == n) return row;
  throw std::invalid_argument("no location " + std::to_string(n));
}

const std::vector<RevealRow>& revealTable() {
  // A later spot's row brings its own drop sprite from its SpotRow, so dropSprite is applied to
  // the game's rows alone.
  return current<RevealRow>([] {
    std::vector<RevealRow> t = gameReveals();
    for (const SpotRow& s : laterSpots()) t.push_back(spotReveal(s));
    return t;
  });
}

namespace {

// Each spot has one row for normal play and one for challenge mode, told apart by the second
// value. The third value equals the spot except for 22, which gives 21, and the bridge top, which
// gives 19. Both bridge rows load the same name, so the mode makes no difference there.
const std::vector<LaunchRow>& gameLaunches() {
  static const std::vector<LaunchRow> table = {
      {1, false, 1, 1000, "urb1load"},          {1, true, 1, 1000, "urb1loadChal"},
      {2, false, 2, 1000, "urb2load"},          {2, true, 2, 1000, "urb2loadChal"},
      {3, false, 3, 1000, "mallp1load"},        {3, true, 3, 1000, "mallp1loadChal"},
      {4, false, 4, 2000, "urb3load"},          {4, true, 4, 1000, "urb3loadChal"},
      {5, false, 5, 1000, "urb4load"},          {5, true, 5, 1000, "urb4loadChal"},
      {6, false, 6, 1000, "dt1load"},           {6, true, 6, 1000, "dt1loadChal"},
      {7, false, 7, 1000, "dt2load"},           {7, true, 7, 1000, "dt2loadChal"},
      {8, false, 8, 1000, "constr1load"},       {8, true, 8, 1000, "constr1loadChal"},
      {9, false, 9, 1000, "constr2load"},       {9, true, 9, 1000, "constr2loadChal"},
      {10, false, 10, 1000, "swr1load"},        {10, true, 10, 1000, "swr1loadChal"},
      {11, false, 11, 1000, "swr2load"},        {11, true, 11, 1000, "swr2loadChal"},
      {12, false, 12, 1000, "dt3load"},         {12, true, 12, 1000, "dt3loadChal"},
      {13, false, 13, 1000, "dt4load"},         {13, true, 13, 1000, "dt4loadChal"},
      {14, false, 14, 1000, "sky1load"},        {14, true, 14, 1000, "sky1loadChal"},
      {15, false, 15, 1000, "sky2load"},        {15, true, 15, 1000, "sky2loadChal"},
      {16, false, 16, 1000, "spc0load"},        {16, true, 16, 1000, "spc0loadChal"},
      {17, false, 17, 1000, "spc1load"},        {17, true, 17, 1000, "spc1loadChal"},
      {18, false, 18, 1000, "spc2load"},        {18, true, 18, 1000, "spc2loadChal"},
      {19, false, 19, 1000, "spc3load"},        {19, true, 19, 1000, "spc3loadChal"},
      {20, false, 20, 1000, "spc4load"},        {20, true, 20, 1000, "spc4loadChal"},
      {21, false, 21, 1000, "spc5load"},        {21, true, 21, 1000, "spc5loadChal"},
      {22, false, 21, 1000, "spc7load"},        {22, true, 21, 1000, "spc7f2load"},
      {kBridgeTop, false, 19, 1000, "spc6load"}, {kBridgeTop, true, 19, 1000, "spc6load"},
  };
  return table;
}

}  // namespace

const std::vector<LaunchRow>& launchTable() {
  return current<LaunchRow>([] {
    std::vector<LaunchRow> t = gameLaunches();
    for (const SpotRow& s : laterSpots())
      for (LaunchRow& l : spotLaunches(s)) t.push_back(std::move(l));
    return t;
  });
}

// Spot and mode together identify a row. Null means that nothing launches there in that mode, as
// for a later spot whose load name for the mode is empty.
const LaunchRow* findLaunchRow(int spot, bool challenge) {
  for (const LaunchRow& row : launchTable())
    if (row.spot == spot && row.challenge == challenge) return &row;
  return nullptr;
}

const PauseRow& pauseRow(std::optional<int> spot) {
  static const std::vector<PauseRow> rows = [] {
    // Sized so that the spot number is the index, up to and including the bridge top. The numbers
    // between the last level spot and the bridge top keep empty rows that the range test below
    // never hands out.
    std::vector<PauseRow> r(kBridgeTop + 1);
    for (int n = 1; n <= 21; ++n) {
      const std::size_t a = panel::caption1(n), b = panel::caption2(n);
      r[static_cast<std::size_t>(n)] = {{a, b}, {a, b}};
    }
    // Spot 21 also clears the first two panel items of spot 22; spots 22 and 30 clear both
    // the spot-22 and the bridge-top captions.
    r[21].zeroed = {42, 43, 44, 45};
    r[22] = {{42, 43, 44, 45, 46, 47, 48}, {44, 45, 46}};
    r[kBridgeTop] = {{42, 43, 44, 45, 46, 47}, {47}};
    return r;
  }();
  // One shared empty row lets the function return a reference in every case: no spot, spot 0 and
  // unknown numbers give it back, and a caller has nothing to clear.
  static const PauseRow none;
  if (!spot || *spot == 0) return none;
  if (*spot == kBridgeSensor) return rows[kBridgeTop];
  // This test guards the index. A later spot may have a number far above the vector's size, so it
  // must fall through to the search below.
  if ((*spot >= 1 && *spot <= kSpots) || *spot == kBridgeTop) return rows[static_cast<std::size_t>(*spot)];
  // A later spot clears and brings back its own captions.
  static std::map<int, PauseRow> laterRows;
  for (const SpotRow& s : laterSpots())
    if (s.spot == *spot) return laterRows[s.spot] = {{s.captions[0], s.captions[1]}, {s.captions[0], s.captions[1]}};
  return none;
}

// --- spots beyond the game's own ---------------------------------------------------------------

const std::vector<SpotRow>& laterSpots() { return later(); }

// Finds later spots only; a number of the game's own gives null. The pointer leads into the vector
// that AddedSpot grows and shrinks, so it must not be kept across either.
const SpotRow* laterSpot(int spot) {
  for (const SpotRow& s : laterSpots())
    if (s.spot == spot) return &s;
  return nullptr;
}

// The guard key belongs to the spot after the one cleared: clearing 2 gives the key of 3, clearing
// 21 the key of 22. The bool is true for the final spot alone. The bridge top and later spots give
// nullopt, and spotFaults relies on that to test opensAfter.
std::optional<std::pair<std::string, bool>> firstClearRecord(int spot) {
  // Level 1 writes no map key, but its first clear ends the opening story's turn; the final
  // level's first win unlocks challenge mode; every other level closes its guard.
  if (spot == 1) return std::pair{std::string("scene1true"), false};
  if (spot >= 2 && spot <= 21) return std::pair{game::firstClearGuardKey(spot + 1), false};
  if (spot == kFinalSpot) return std::pair{std::string("unlok"), true};
  return std::nullopt;
}

// The two literal stands repeat the ends of the walks 21 to 22 and 19 to 30 in gameWalks; if a
// walk's end moves, they must move with it. A later spot without a road has no stand and gives
// nullopt.
std::optional<MapPoint> standOf(int spot) {
  if (spot >= 1 && spot <= 21) return gameRestarts()[static_cast<std::size_t>(spot)];
  if (spot == kFinalSpot) return MapPoint{3913, -3224};
  if (spot == kBridgeTop) return MapPoint{3463, -3369};
  for (const SpotRow& s : laterSpots())
    if (s.spot == spot && !s.road.empty()) return s.stand();
  return std::nullopt;
}

namespace {

// The game's own counts of each list; the bridge top's sensor is the last of its 23.
constexpr std::size_t kBridgeTopSensor = 23;
// These are the highest positions in use, in the order sensors, panel, markers, dots, reveal. The
// 63 comes from 21 reveal rows with three sprites each. The first later spot therefore starts at
// sensor 24, marker 47, dot 73 and drop 64.
ListCounts gameListCounts() { return {kBridgeTopSensor, panel::count, 46, 72, 63}; }

// A later spot's walks run its road at one pace, as the game's short roads do.
constexpr double kRoadMsPerUnit = 3.6;
// The floor takes over for legs under about 83 units, since 300 / 3.6 is 83.3; a 50-unit leg would
// otherwise last 180 ms.
constexpr double kShortestLegMs = 300;
// One step right of the last spot: the room a new spot takes by default.
constexpr double kNextSpotStep = 240;

// Turns consecutive road points into legs that follow each other without a pause. The road (0, 0),
// (100, 0), (100, -200) gives a run from 50 ms lasting 360, then a climb from 410 ms lasting 720.
// A road with fewer than two points gives no legs.
std::vector<Leg> legsAlong(const std::vector<MapPoint>& road, int facing) {
  std::vector<Leg> legs;
  double at = 50;
  for (std::size_t i = 1; i < road.size(); ++i) {
    const double dx = road[i].x - road[i - 1].x, dy = road[i].y - road[i - 1].y;
    const double ms = std::max(kShortestLegMs, std::round(std::hypot(dx, dy) * kRoadMsPerUnit));
    // The larger axis decides the stride, and a tie counts as a run. For a leg of 100 across and
    // 100 up the character therefore runs.
    const bool climbs = std::abs(dy) > std::abs(dx);
    // Climbs and legs without sideways movement keep the facing of the leg before, or the starting
    // one, so the character does not turn around on a ladder-like stretch.
    if (!climbs && dx != 0) facing = dx > 0 ? 1 : -1;
    legs.push_back({at, ms, road[i].x, road[i].y, climbs ? (dy < 0 ? Stride::up : Stride::down) : Stride::run, facing});
    at += ms;
  }
  return legs;
}

// The control sets the facing for a road that begins with a climb; anything but left starts out
// facing right. Without legs the arrival time stays 0, a case spotWalks avoids by asking for two
// points first.
Walk walkAlong(int from, int to, Control control, int gate, const std::vector<MapPoint>& road) {
  const int facing = control == Control::left ? -1 : 1;
  Walk w{from, to, control, gate, legsAlong(road, facing), 0, facing};
  if (!w.legs.empty()) {
    // The extra 50 ms place the arrival after the last leg has ended. For a single leg of 240
    // units that is 50 + 864 + 50 = 964 ms.
    w.arrivalMs = w.legs.back().delayMs + w.legs.back().durationMs + 50;
    w.arrivalFacing = w.legs.back().facing;
  }
  return w;
}

// Gives the control that walks the same road back, so that right out of one spot is left out of
// the next. The line after the switch only serves values outside the enumerators.
Control opposite(Control c) {
  switch (c) {
    case Control::right: return Control::left;
    case Control::left: return Control::right;
    case Control::jump: return Control::jumpDown;
    case Control::jumpDown: return Control::jump;
  }
  return Control::left;
}

std::string point(MapPoint p) { return "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")"; }

}  // namespace

// Makes the way out, gated by the new spot's number, and the way back over the reversed points
// with gate 0. Both have equal leg lengths and so equal durations. A road of fewer than two points
// yields no walks at all.
std::vector<Walk> spotWalks(const SpotRow& row) {
  if (row.road.size() < 2) return {};
  std::vector<MapPoint> back(row.road.rbegin(), row.road.rend());
  return {walkAlong(row.from, row.spot, row.control, row.spot, row.road),
          walkAlong(row.spot, row.from, opposite(row.control), 0, back)};
}

// The empty family list and the false flag match most rows of the game's own table; the challenge
// marker is passed on as it is, with 0 standing for none.
LocationRow spotLocation(const SpotRow& row) {
  return {row.spot, row.dots, {row.marker}, {}, false, row.challengeMarker};
}

RevealRow spotReveal(const SpotRow& row) {
  // The drop falls past the stand and the pair parts around it, as at the last row's spots.
  const MapPoint at = row.stand();
  // For a stand at (4153, -3224) the drop goes to y -2950, the value of the game's rows 18 to 22,
  // and the pair to x 4303 and 3503, 800 apart as in most of those rows. The row must have a road,
  // because the stand comes from it.
  return {row.spot, at.y + 274, {at.x + 150, at.x - 650}, 1000, 2500, 5500, {}, false, false, row.drop};
}

// An empty load name gives no row, so findLaunchRow answers null for that mode. A spot may thus
// exist in normal play alone or in challenge mode alone.
std::vector<LaunchRow> spotLaunches(const SpotRow& row) {
  std::vector<LaunchRow> rows;
  if (!row.load.empty()) rows.push_back({row.spot, false, row.spot, 1000, row.load});
  if (!row.loadChallenge.empty()) rows.push_back({row.spot, true, row.spot, 1000, row.loadChallenge});
  return rows;
}

// Coin keys come first, silver before gold, with empty ones left out, followed by the three keys
// derived from the spot number. AddedSpot registers exactly this list, so a new kind of key for a
// spot belongs here as well as in its sorting there.
std::vector<std::string> spotSaveKeys(const SpotRow& row) {
  std::vector<std::string> keys;
  for (const auto* family : {&row.silver, &row.gold})
    for (const std::string& k : *family)
      if (!k.empty()) keys.push_back(k);
  // The loop copies each string because the elements of an initializer list are const; the copy
  // can then be moved into the result.
  for (std::string k : {game::restartSpotKey(row.spot), game::unlockedKey(row.spot), game::revealKey(row.spot)})
    keys.push_back(std::move(k));
  return keys;
}

// Proposes a row whose number and list positions are free at the time of the call. With only the
// game's own spots that is spot 23, reached from 22 along a road from (3913, -3224) to (4153,
// -3224). It names no level to load, and spotFaults reports that until the caller fills one in.
SpotRow nextSpot() {
  SpotRow r;
  const std::vector<int> spots = levelSpots();
  r.spot = std::max(kSpots, *std::max_element(spots.begin(), spots.end())) + 1;
  // The bridge top's number lies in the middle of the range for later spots, so it is stepped
  // over: after 29 comes 31.
  if (r.spot == kBridgeTop) ++r.spot;
  // On along the last row, from whichever spot stands furthest right on it.
  r.from = kFinalSpot;
  // Only spots at exactly the final spot's y count as being on the last row; one reached by a
  // climb is passed over. Comparing with the best found so far leaves the rightmost.
  for (const SpotRow& s : laterSpots())
    if (s.stand().y == standOf(kFinalSpot)->y && s.stand().x > standOf(r.from)->x) r.from = s.spot;
  const MapPoint from = *standOf(r.from);
  r.road = {from, {from.x + kNextSpotStep, from.y}};
  const ListCounts c = listCounts();
  r.sensor = c.sensors + 1;
  r.sensorName = "spot" + std::to_string(r.spot);
  r.captions = {c.panel + 1, c.panel + 2};
  r.marker = c.markers + 1;
  r.challengeMarker = c.markers + 2;
  r.dots = {c.dots + 1, c.dots + 2};
  r.drop = c.reveal + 1;
  return r;
}

// Collects every fault it can find instead of stopping at the first, and an empty result means
// that the row may join. Call it before the row joins: afterwards the row's own number, keys and
// positions would count as taken.
std::vector<std::string> spotFaults(const SpotRow& row) {
  std::vector<std::string> faults;
  const std::string who = "map: later spot " + std::to_string(row.spot) + ": ";
  auto fault = [&](const std::string& field, const std::string& what) { faults.push_back(who + "`" + field + "` " + what); };

  const std::vector<int> taken = levelSpots();
  // levelSpots does not list the bridge top, hence the separate test for it.
  const bool numberTaken = row.spot <= kSpots || row.spot == kBridgeTop || std::count(taken.begin(), taken.end(), row.spot);
  if (numberTaken) fault("spot", std::to_string(row.spot) + " is the map's already");
  if (!firstClearRecord(row.opensAfter))
    fault("opensAfter", std::to_string(row.opensAfter) + " is none of the game's own spots 1 to 22");

  const std::optional<MapPoint> from = standOf(row.from);
  // The bridge top has a stand but is no place to build a road from. The road checks hang on this
  // test, as they compare with the stand of `from`, and the later ones read the row's own stand,
  // which needs the road to have its points.
  if (!from || row.from == kBridgeTop) {
    fault("from", std::to_string(row.from) + " is no level spot of the map");
  } else if (row.road.size() < 2) {
    fault("road", "needs spot " + std::to_string(row.from) + "'s stand and its own");
  } else {
    // Half a unit of tolerance, so that rounded coordinates in a row still count as starting at
    // the stand.
    if (std::hypot(row.road.front().x - from->x, row.road.front().y - from->y) > 0.5)
      fault("road", "starts at " + point(row.road.front()) + ", not at spot " + std::to_string(row.from) + "'s stand " +
                        point(*from));
    for (MapPoint p : row.road)
      if (!kCameraFollows.holds(p)) {
        auto n = [](double v) { return std::to_string(std::lround(v)); };
        const FollowArea& a = kCameraFollows;
        fault("road", "reaches " + point(p) + ", past where the map's camera follows the character (x " + n(a.left) + " to " +
                          n(a.right) + ", y " + n(a.top) + " to " + n(a.bottom) + ", ends left out)");
        // One report is enough for a road; its remaining points are not tested once one lies
        // outside.
        break;
      }
    std::vector<int> places = taken;
    places.push_back(kBridgeTop);
    for (int other : places) {
      const MapPoint at = *standOf(other);
      // The new stand must keep at least 96 units from every other spot, the one it starts from
      // included. The default step of 240 clears that; a stand 80 units away would be reported.
      if (std::hypot(row.stand().x - at.x, row.stand().y - at.y) < 2 * 24 + 48)
        fault("road", "ends at " + point(row.stand()) + ", on spot " + std::to_string(other) + "'s place");
    }
    // The jump control shows only at the bridge: a road walked by it from anywhere else could
    // never be walked.
    if (row.control == Control::jump || row.control == Control::jumpDown)
      fault("control", std::string("is the jump control, which the map shows only at the bridge; walk the road with ") +
                           "right or left");
    // The table holds later spots' walks too, so ways back count. From spot 22, left already leads
    // to 21, and right is free until a later spot takes it.
    for (const Walk& w : movementTable())
      if (w.from == row.from && w.control == row.control)
        fault("control", "is taken: spot " + std::to_string(row.from) + " walks that way to " + std::to_string(w.to));
  }

  // Catches a coin key repeated within the row, which the catalogue of save keys could not yet
  // know, as well as one that is already in the catalogue.
  std::set<std::string> own;
  for (const auto* family : {&row.silver, &row.gold})
    for (const std::string& k : *family)
      if (!k.empty() && (!own.insert(k).second || game::findSaveKey(k)))
        fault(family == &row.silver ? "silver" : "gold", "\"" + k + "\" is a save key already");
  // A taken number has been reported above, so the keys derived from it are looked up only for a
  // free one.
  if (!numberTaken)
    for (const std::string& k : {game::restartSpotKey(row.spot), game::unlockedKey(row.spot), game::revealKey(row.spot)})
      if (game::findSaveKey(k)) fault("spot", "its key \"" + k + "\" is a save key already");
  if (row.load.empty() && row.loadChallenge.empty()) fault("load", "is empty: go launches nothing there");

  // Each position is the one "owmap" gives the spot: after the game's own and every earlier
  // later spot's in its list.
  const ListCounts c = listCounts();
  const ListCounts game = gameListCounts();
  // Tells apart the two ways to miss. With 24 expected for a sensor, 5 is reported as the game's
  // own, while 0 or 26 is reported with the place it should have.
  auto position = [&](const std::string& field, std::size_t at, std::size_t expected, std::size_t gameCount,
                      const std::string& gameOwner) {
    if (at == expected) return;
    if (at >= 1 && at <= gameCount)
      fault(field, std::to_string(at) + " is " + gameOwner);
    else
      fault(field, std::to_string(at) + ": the document places it at " + std::to_string(expected));
  };
  position("sensor", row.sensor, c.sensors + 1, game.sensors,
           row.sensor == kBridgeTopSensor ? "the bridge top's" : "the game's own");
  if (row.sensorName.empty())
    fault("sensorName", "is empty");
  else if (const SensorRow* named = sensorRow(row.sensorName))
    fault("sensorName", "\"" + row.sensorName + "\" is " +
                            (named->spot == kBridgeSensor ? std::string("the bridge top's") : "spot " + std::to_string(named->spot) + "'s"));
  position("captions", row.captions[0], c.panel + 1, game.panel, "the game's own");
  position("captions", row.captions[1], c.panel + 2, game.panel, "the game's own");
  position("marker", row.marker, c.markers + 1, game.markers, "the game's own");
  // A challenge marker of 0 is accepted when the spot has no challenge level. The next spot's
  // markers then start right after the plain marker, because listCounts takes the larger of the
  // two.
  if (row.challengeMarker != 0)
    position("challengeMarker", row.challengeMarker, c.markers + 2, game.markers, "the game's own");
  else if (!row.loadChallenge.empty())
    fault("challengeMarker", "is 0, but challenge mode launches \"" + row.loadChallenge + "\" there");
  // A first dot of 0 means a spot without dots. Otherwise the range must start at the next free
  // dot but may have any length of one or more.
  if (row.dots.first != 0) {
    position("dots", row.dots.first, c.dots + 1, game.dots, "the game's own");
    if (row.dots.last < row.dots.first) fault("dots", "ends at " + std::to_string(row.dots.last) + ", before it starts");
  }
  position("drop", row.drop, c.reveal + 1, game.reveal, "the game's own");
  return faults;
}

// The number is copied into spot_ first because the row is moved away later and the destructor
// needs the number to find it again.
AddedSpot::AddedSpot(SpotRow row, OnFault onFault) : spot_(row.spot) {
  const std::vector<std::string> faults = spotFaults(row);
  if (!faults.empty()) {
    // When logging, the object is still constructed but adds nothing, and its destructor returns
    // at once. Otherwise the faults are joined, one to a line, into a single exception.
    if (onFault == OnFault::log) {
      for (const std::string& line : faults) engine::logLine(line);
      return;
    }
    std::string all;
    for (const std::string& line : faults) all += (all.empty() ? "" : "\n") + line;
    throw std::invalid_argument(all);
  }
  std::vector<game::SaveKeyInfo> keys;
  for (const std::string& k : spotSaveKeys(row)) {
    using F = game::SaveKeyFamily;
    // In the catalogue's erase groups: coins 4, restart spots 7, locations 9.
    const bool silver = std::count(row.silver.begin(), row.silver.end(), k) > 0;
    const bool gold = std::count(row.gold.begin(), row.gold.end(), k) > 0;
    // A key goes by the list it stands in, and spotFaults has made sure that it stands in one
    // only. What is neither coin nor restart key is told apart by comparing with the unlocked key,
    // so the last case is the reveal key.
    if (silver || gold)
      keys.push_back({k, silver ? F::silverCoin : F::goldCoin, false, false, 4});
    else if (k == game::restartSpotKey(row.spot))
      keys.push_back({k, F::restartSpot, false, false, 7});
    else
      keys.push_back({k, k == game::unlockedKey(row.spot) ? F::locationUnlocked : F::revealPending, false, false, 9});
  }
  // The keys are registered before the row goes in, so the tables do not show a spot whose save
  // keys are still missing.
  keys_ = std::make_unique<game::AddedSaveKeys>(keys);
  later().push_back(std::move(row));
  // Must follow each change to later(); without it the cached tables would go on serving their old
  // rows.
  ++tablesVersion();
  installed_ = true;
}

AddedSpot::~AddedSpot() {
  if (!installed_) return;
  auto& rows = later();
  // Removal goes by number, which is enough since no two spots may share one. The keys are let go
  // after this body, when the member keys_ is destroyed, so the row leaves before its keys do.
  rows.erase(std::remove_if(rows.begin(), rows.end(), [this](const SpotRow& r) { return r.spot == spot_; }), rows.end());
  ++tablesVersion();
}

namespace {

// The game's own later spots join at start-up, each row checked as an added one is.
struct GameLaterSpots {
  // Keeps the spots installed for the life of the program. The statics behind later() and
  // tablesVersion() are first used while this object is being built, so they are destroyed after
  // it and the spots' destructors can still reach them.
  std::vector<std::unique_ptr<AddedSpot>> spots;
  GameLaterSpots() {
    // A faulty row is logged and skipped, and start-up goes on. The rows after it were numbered
    // with it in mind, so their positions no longer match the expected ones and they are likely to
    // be reported too.
    for (SpotRow& row : gameLaterSpots()) spots.push_back(std::make_unique<AddedSpot>(std::move(row), AddedSpot::OnFault::log));
  }
};
const GameLaterSpots shipped;

}  // namespace

// Gives the rows as they are written, including any that were refused at start-up; laterSpots
// tells which spots are really on the map.
const std::vector<SpotRow>& shippedSpotRows() {
  static const std::vector<SpotRow> rows = gameLaterSpots();
  return rows;
}

// The game's spots in ascending order, then later ones in the order they joined, so the list as a
// whole need not be sorted. It is never empty, which nextSpot relies on when it takes the maximum.
std::vector<int> levelSpots() {
  std::vector<int> spots;
  for (int n = 1; n <= kSpots; ++n) spots.push_back(n);
  for (const SpotRow& s : laterSpots()) spots.push_back(s.spot);
  return spots;
}

// Reports the highest position in use, not the number of rows. Removing a spot from the middle
// therefore leaves its positions unused, while removing the last one frees them for the next.
ListCounts listCounts() {
  ListCounts c = gameListCounts();
  for (const SpotRow& s : laterSpots()) {
    c.sensors = std::max(c.sensors, s.sensor);
    c.panel = std::max({c.panel, s.captions[0], s.captions[1]});
    c.markers = std::max({c.markers, s.marker, s.challengeMarker});
    c.dots = std::max(c.dots, s.dots.last);
    // A drop takes three consecutive sprites: with drop 64 the highest in use is 66, and the next
    // spot's drop is 67.
    c.reveal = std::max(c.reveal, s.drop + 2);
  }
  return c;
}

// --- screen shapes ----------------------------------------------------------------------------

namespace {

// The column of a layout row for the screen: the map's test order, first match wins.
std::size_t shapeColumn(game::PixelSize px) {
  std::size_t i = 0;
  for (ScreenShape s : kMapShapeOrder) {
    if (game::shapeHolds(s, px)) return i;
    ++i;
  }
  return kMapShapeOrder.size() - 1;
}

// A place is a fraction of the width plus an offset, then the same for the height. Inside this
// namespace the name hides the one-argument abs, so absolute values need std::abs, as in
// legsAlong.
HudPlace abs(double x, double y) { return {0, x, 0, y}; }
HudPlace rel(double wf, double hf) { return {wf, 0, hf, 0}; }
// Measures up from the lower edge: bottom(0.93, 33) is 93% of the width across and the full height
// less 33.
HudPlace bottom(double wf, double fromBottom) { return {wf, 0, 1, -fromBottom}; }

// The items listed in one row share one place for each screen shape, so items that take turns at
// the same spot on the screen need only a single row.
struct LayoutRow {
  HudGroup group;
  std::vector<std::size_t> positions;
  HudSide side;
  std::array<HudPlace, 5> places;  // in kMapShapeOrder
};

// Covers spots 1 to 22 and then the later ones, since a spot's captions appear at the same place
// whichever spot it is. A caption missing from this list would get no place from hudLayout.
std::vector<std::size_t> firstCaptions() {
  std::vector<std::size_t> v;
  for (int n = 1; n <= 22; ++n) v.push_back(panel::caption1(n));
  for (const SpotRow& s : laterSpots()) v.push_back(s.captions[0]);
  return v;
}
std::vector<std::size_t> secondCaptions() {
  std::vector<std::size_t> v;
  for (int n = 1; n <= 22; ++n) v.push_back(panel::caption2(n));
  for (const SpotRow& s : laterSpots()) v.push_back(s.captions[1]);
  return v;
}

const std::vector<LayoutRow>& layoutRows() {
  // Cached like the map tables because the two caption rows contain the later spots' captions; a
  // plain static would keep the list from its first use.
  return current<LayoutRow>([] {
  using G = HudGroup;
  // Thumbs find the controls as far from the screen's edges as on a 16:9 phone, and the panel
  // stays in its corner with the mode switch beside it, as one piece; the jump control stands
  // by the centre.
  constexpr HudSide L = HudSide::left, C = HudSide::centre, R = HudSide::right;
  // Columns: pixels1024x768, ratioOver177, ratioUnder160, ratioUnder170, ratioOther.
  return std::vector<LayoutRow>{
      {G::button, {14, 13}, R, {rel(0.94, 0.11), rel(1, 0.11), rel(0.93, 0.11), rel(1, 0.11), rel(1.05, 0.11)}},
      {G::button, {4, 3, 6, 5}, L, {rel(0.5, 0.11), rel(0.45, 0.11), rel(0.55, 0.11), rel(0.45, 0.11), rel(0.45, 0.12)}},
      {G::panel, {panel::lockIcon}, L,
       {rel(0.5, 0.115), rel(0.45, 0.115), rel(0.55, 0.115), rel(0.45, 0.115), rel(0.45, 0.125)}},
      {G::button, {2, 1}, R, {bottom(0.93, 33), bottom(0.99, 35), bottom(0.91, 36), bottom(0.99, 35), bottom(1.03, 40)}},
      {G::button, {8}, C, {rel(0.45, 0.91), bottom(0.5, 35), bottom(0.61, 36), bottom(0.5, 35), bottom(0.4, 40)}},
      {G::button, {12, 11}, L, {rel(0.07, 0.91), bottom(0.025, 35), bottom(0.09, 36), bottom(0.02, 35), bottom(-0.02, 40)}},
      {G::button, {10, 9}, L, {rel(0.25, 0.91), bottom(0.25, 35), bottom(0.3, 36), bottom(0.27, 35), bottom(0.2, 40)}},
      {G::button, {15}, R, {abs(350, 60), abs(350, 60), abs(350, 60), abs(350, 60), abs(350, 60)}},
      {G::button, {20}, R, {abs(350, 300), abs(350, 260), abs(350, 300), abs(350, 290), abs(350, 300)}},
      {G::panel, {panel::backdrop}, L, {abs(107, 39), abs(86, 39), abs(127, 39), abs(85, 39), abs(65, 39)}},
      {G::panel, {panel::finalBackdrop}, L, {abs(107, 39), abs(86, 39), abs(127, 39), abs(84, 39), abs(65, 39)}},
      {G::panel, firstCaptions(), L, {abs(106, 14), abs(85, 14), abs(126, 14), abs(84, 14), abs(64, 14)}},
      {G::panel, secondCaptions(), L, {abs(106, 62), abs(85, 62), abs(126, 62), abs(84, 62), abs(64, 62)}},
      {G::panel, {panel::bridgeCaption, panel::bridgeCaptionAlt}, L,
       {abs(106, 38), abs(85, 38), abs(126, 38), abs(84, 38), abs(64, 38)}},
      {G::panel, {52, 55}, L, {abs(63, 38), abs(43, 38), abs(84, 38), abs(41, 38), abs(21, 38)}},
      {G::panel, {53, 56}, L, {abs(107, 38), abs(86, 38), abs(128, 38), abs(85, 38), abs(66, 38)}},
      {G::panel, {54, 57}, L, {abs(151, 38), abs(130, 38), abs(172, 38), abs(129, 38), abs(110, 38)}},
      {G::light, {1}, L, {abs(36, 36), abs(16, 36), abs(57, 36), abs(-85, 36), abs(-5, 36)}},
      {G::light, {2}, L, {abs(178, 36), abs(106, 36), abs(198, 36), abs(156, 36), abs(136, 36)}},
      {G::light, {3}, L, {abs(107, 22), abs(86, 22), abs(127, 22), abs(85, 22), abs(65, 22)}},
      {G::light, {4}, L, {abs(107, 51), abs(86, 51), abs(127, 51), abs(85, 51), abs(65, 51)}},
  };
  });
}

}  // namespace

CameraOffset cameraOffset(game::PixelSize px) {
  // One entry for each shape, in the order of kMapShapeOrder; the flag is set for the last shape
  // alone.
  static const std::array<CameraOffset, 5> column = {{{210, 215, false}, {270, 175, false}, {255, 215, false},
                                                      {255, 215, false}, {230, 175, true}}};
  return column[shapeColumn(px)];
}

// Picks one column for the whole screen and copies the rows, so the result stays valid when spots
// join or leave. It then lacks the new captions, however, and has to be asked for again.
std::vector<HudItem> hudLayout(game::PixelSize px) {
  const std::size_t c = shapeColumn(px);
  std::vector<HudItem> items;
  for (const LayoutRow& row : layoutRows()) items.push_back({row.group, row.positions, row.places[c], row.side});
  return items;
}

PauseOverlayPlace pauseOverlayPlace(game::PixelSize px) {
  // The shapes are listed here with their values, so this table does not depend on kMapShapeOrder
  // and its columns; its order differs from that one and it has four entries, not five.
  return game::pickByShape<PauseOverlayPlace>(px, {{ScreenShape::ratioUnder160, {-70, 0, 1.4}},
                                                   {ScreenShape::ratioOver177, {-110, 0, 1.35}},
                                                   {ScreenShape::ratioUnder170, {-70, 0, 1.45}},
                                                   {ScreenShape::ratioOther, {-70, 0, 1.4}}});
}

}  // namespace worldmap
