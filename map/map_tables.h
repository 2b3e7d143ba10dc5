#pragma once
// The world map's data: every per-spot and per-location rule of the map is one piece of
// code over one of these tables.
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/screen_shape.h"

namespace game {
class AddedSaveKeys;
}

namespace worldmap {

constexpr int kSpots = 22;      // the game's own level locations, 1..22
constexpr int kFinalSpot = 22;  // the final level's location
constexpr int kBridgeTop = 30;  // the spot above 19 (`bridgeTop`)
// What the bridge-top sensor sets until the walk up has arrived: a number no level spot takes,
// so that a spot 23 is a spot like any other.
constexpr int kBridgeSensor = -kBridgeTop;
constexpr double kFacing = 0.85;   // the character's horizontal scale facing right

// --- walks --------------------------------------------------------------------------------

enum class Control { right, left, jump, jumpDown };  // jump: move 2; jumpDown: jump 1
enum class Stride { run, up, down };                 // "hmap2run", "hmap2runbm", "hmap2runfm"
std::string_view strideAnimation(Stride s);

// What a few walks do beside moving the character.
enum class WalkExtra {
  none,
  hideJumpOnFirstLeg,   // 19 -> 20
  jumpByBridgeMode,     // 18 -> 19, 20 -> 19: arrival shows or hides the jump control
  hideJumpOnArrival,    // 19 -> 18, 18 -> 17
  jumpPointsDown,       // 19 -> 30
  jumpPointsUp,         // 30 -> 19
};

struct Leg {
  double delayMs;     // after the departure
  double durationMs;  // of the linear move
  double x, y;
  Stride stride;
  int facing;  // 1 right, -1 left
};

struct Walk {
  int from, to;
  Control control;
  int gate;  // 0: none; else the location whose gate opens it (30 for the bridge top)
  std::vector<Leg> legs;
  double arrivalMs;
  int arrivalFacing;
  WalkExtra extra = WalkExtra::none;
};

// The 44 walks in the order crateMain tests them, then the roads of the spots beyond the
// game's own (SpotRow::walks).
const std::vector<Walk>& movementTable();

struct MapPoint {
  double x, y;
};
// Where the map's camera follows the character: once the character stands outside, the camera
// lets go for good, so every road a spot has lies inside.
struct FollowArea {
  double left, right, top, bottom;  // exclusive
  bool holds(MapPoint p) const { return p.x > left && p.x < right && p.y > top && p.y < bottom; }
};
inline constexpr FollowArea kCameraFollows{-700, 17000, -4000, 3400};
struct RestartRow {
  int spot;    // its key is `locN` (game::restartSpotKey)
  MapPoint at;  // where the character starts when the key holds true
};
// The restart spots in the order the build tests their keys (the last true one wins): 1..21,
// then the spots beyond the game's own that have a key of their own.
std::vector<RestartRow> restartPositions();

// --- the spot panel ---------------------------------------------------------------------------

// hudPanel positions.
namespace panel {
constexpr std::size_t backdrop = 1, finalBackdrop = 44, bridgeCaption = 47, bridgeCaptionAlt = 48, glow = 49,
                      glow2 = 50, lockIcon = 51, silverMark1 = 52, goldMark1 = 55, count = 57;
// The caption lines of the game's own spots 1..22; a later spot's are in its row.
constexpr std::size_t caption1(int spot) { return spot == 22 ? 45 : static_cast<std::size_t>(2 * spot); }
constexpr std::size_t caption2(int spot) { return spot == 22 ? 46 : static_cast<std::size_t>(2 * spot + 1); }
}  // namespace panel

enum class SensorExtra {
  none,
  unlockWhenUnlocked,  // 19, 21: arrival sets `unlock` from the key `unlok`
  finalLevel,          // 22: arrival locks the switch; leave hides the lock when unlocked
  bridgeTop,           // 23: as 22, and leave unlocks the switch again when unlocked
};

struct SensorRow {
  int spot;               // what an arrival sets the spot to
  std::size_t backdrop;   // 0: none
  std::size_t captions[2];  // 0: none
  SensorExtra extra;
  std::size_t sensor = 0;  // its NORMAL position, which the build names `name`
  std::string name;
  std::array<std::string, 3> silver{}, gold{};  // the coin keys of its marks per mode ("": none)
};
// Every spot sensor: the game's own "location1".."location22", the bridge top's "location23",
// then those of the spots beyond the game's own.
const std::vector<SensorRow>& sensorTable();
// The sensor's row by the name the build gave it; null for any other name.
const SensorRow* sensorRow(std::string_view name);
// The row of the spot the character stands at (the bridge top's for kBridgeSensor too).
const SensorRow* spotSensor(int spot);

// Lit panel lights: light[k] at this alpha.
const std::array<double, 9>& litAlpha();

// --- progress and reveals -------------------------------------------------------------------------

struct Range {
  std::size_t first = 0, last = 0;  // inclusive, 1-based; first 0: empty
};
enum class Family { pathDots, locations, high };
struct AlphaSet {
  Family list;
  Range range;
  double alpha;
};

struct LocationRow {
  int n;
  Range dots;
  std::vector<std::size_t> markers;  // locations[...]
  std::vector<AlphaSet> further;     // applied when the location opens
  bool clearsFreshMap;               // its persistence stores owm1 false
  std::size_t challengeMarker = 0;   // a later spot's marker in challenge mode (the game's own: 24..46)
};
// Locations 2..22, then the spots beyond the game's own, in order.
const std::vector<LocationRow>& locationTable();
const LocationRow& locationRow(int n);

struct RevealRow {
  int n;
  double dropY;
  double pairX[2];
  double dropFadeMs;     // the drop sprite's fade out
  double markerFadeMs;   // dots and markers
  double finalMs;
  std::optional<std::size_t> dimDot;  // a path dot faded to 0.4 instead of 0.7
  bool crossingHigh;     // HIGH[2] crosses (location 9)
  bool raisesHigh;       // HIGH[1] fades in (location 19)
  std::size_t drop = 0;  // revealSprites position of its drop sprite, the pair right after it
};
const std::vector<RevealRow>& revealTable();
// The reveal sprites of the game's own locations 2..22.
constexpr std::size_t dropSprite(int n) { return static_cast<std::size_t>(3 * n - 5); }
constexpr std::size_t pairSprite(int n, int k) { return static_cast<std::size_t>(3 * n - 5 + k); }  // k 1, 2

// --- launch -------------------------------------------------------------------------------

struct LaunchRow {
  int spot;
  bool challenge;
  int restartSpot;  // locN stored true
  double delayMs;
  std::string loadScene;
};
// The game's 46 rows, then those of the spots beyond the game's own.
const std::vector<LaunchRow>& launchTable();
const LaunchRow* findLaunchRow(int spot, bool challenge);

// --- pause and resume ------------------------------------------------------------------------

struct PauseRow {
  std::vector<std::size_t> zeroed;    // hudPanel captions set to alpha 0 by the pause
  std::vector<std::size_t> restored;  // and back to alpha 1 by the resume
};
// By spot: 1..22, the bridge top (30, and kBridgeSensor) and the later spots; empty for 0 and
// unset.
const PauseRow& pauseRow(std::optional<int> spot);

// --- spots beyond the game's own -------------------------------------------------------------

// A level spot after the game's 22, in one row: each of the map's tables takes what it needs
// of it, and "owmap" (tools/leveldoc/levels/owmap.cpp) places its sprites from the same row,
// after the game's own in each list. docs/adding-a-level.md explains every field.
struct SpotRow {
  int spot = 0;        // its number: after 22 and after every later spot before it, never 30
  int opensAfter = 0;  // the game's own spot (1..22) whose level's first normal clear opens it
  int from = 0;        // the spot its road leaves from
  // Its road, from `from`'s stand to its own (the last point): its walks, path dots and the
  // ground "owmap" lays under it; the character stands and restarts at the last point.
  std::vector<MapPoint> road;
  Control control = Control::right;          // walks the road forward; the opposite walks it back
  // Its level's name on the spot panel, under "Level N"; tools/assetgen draws both lines into
  // "mapui" as caption_N_1 and caption_N_2. "": blank plates.
  std::string title;
  std::array<std::string, 3> silver, gold;   // the coin keys its marks show ("": none)
  bool bridgeCoins = false;                  // its coins join levels 1 to 21's in opening the bridge top
  std::string load, loadChallenge;           // its load scene per mode; "": that mode launches nothing
  // Its sprites' positions in the document's lists, 1-based; nextSpot() gives the first free ones.
  std::size_t sensor = 0;  // NORMAL, named `sensorName` by the build
  std::string sensorName;
  std::array<std::size_t, 2> captions{};  // CHALLENGE (hudPanel)
  // LS2REMOVE (locations); a spot with no challenge side needs no `challengeMarker` (0)
  std::size_t marker = 0, challengeMarker = 0;
  Range dots;                                   // LEVELSWITCH (pathDots), as many as owmap lays
  std::size_t drop = 0;                         // MOVEP (revealSprites): its drop, its pair after it

  MapPoint stand() const { return road.empty() ? MapPoint{0, 0} : road.back(); }
  // The "mapui" frames of its two caption lines, named by its number; "" for a blank plate.
  std::array<std::string, 2> captionFrames() const {
    if (title.empty()) return {};
    const std::string n = "caption_" + std::to_string(spot);
    return {n + "_1", n + "_2"};
  }
};

// The rows each later spot gives the map's tables.
std::vector<Walk> spotWalks(const SpotRow& row);
LocationRow spotLocation(const SpotRow& row);
RevealRow spotReveal(const SpotRow& row);
std::vector<LaunchRow> spotLaunches(const SpotRow& row);
// The save keys a later spot adds to the catalogue: its coins, restart spot, unlock and reveal.
std::vector<std::string> spotSaveKeys(const SpotRow& row);
// The save key, and the value it holds, once the level at one of the game's own spots has had
// its first normal clear; none for any other spot.
std::optional<std::pair<std::string, bool>> firstClearRecord(int spot);

// Where a spot's character stands: the game's own 1..22 and the later spots'.
std::optional<MapPoint> standOf(int spot);

// The spots after the game's own 22: those the game ships (map/later_spots.h), then those added
// while the program runs. A row with a fault is left out, each fault a line at start-up.
const std::vector<SpotRow>& laterSpots();
// The later spot's row by its number; null for any other spot.
const SpotRow* laterSpot(int spot);

// Every fault of a later spot's row against the map's tables as they stand, one line each,
// naming the spot and the field; empty for a sound row.
std::vector<std::string> spotFaults(const SpotRow& row);

// The first free spot after every installed one: its number, a road one step right of the
// spot that stands furthest right on the last row (22 or a later one) and its positions in
// every list; the level fills in the rest.
SpotRow nextSpot();

// A later spot joins the map's tables, and its keys the save-key catalogue, for as long as the
// object lives: the path the game's own later spots take at start-up, and a level that lives
// only in the tests. A row with faults joins nothing: `refuse` throws with its lines, `log`
// writes each to the console.
class AddedSpot {
 public:
  enum class OnFault { refuse, log };
  explicit AddedSpot(SpotRow row, OnFault onFault = OnFault::refuse);
  ~AddedSpot();
  AddedSpot(const AddedSpot&) = delete;
  AddedSpot& operator=(const AddedSpot&) = delete;
  bool installed() const { return installed_; }

 private:
  int spot_;
  bool installed_ = false;
  std::unique_ptr<game::AddedSaveKeys> keys_;
};

// Every level spot's number: 1..22, then the later spots (the bridge top is no level spot).
std::vector<int> levelSpots();

// The highest position the map's code addresses in each list, so the document must hold at
// least that many: the game's own counts, raised by the later spots.
struct ListCounts {
  std::size_t sensors, panel, markers, dots, reveal;
};
ListCounts listCounts();

// --- screen shapes ------------------------------------------------------------------------------

// The map's own test order for its HUD and camera.
inline constexpr std::initializer_list<game::ScreenShape> kMapShapeOrder = {
    game::ScreenShape::pixels1024x768, game::ScreenShape::ratioOver177, game::ScreenShape::ratioUnder160,
    game::ScreenShape::ratioUnder170, game::ScreenShape::ratioOther};

struct CameraOffset {
  double x, y;
  bool unitScale;  // the view's scale is set to 1 as well
};
CameraOffset cameraOffset(game::PixelSize px);

// A place on the HUD: fractions of the content width and height plus fixed units.
struct HudPlace {
  double wFraction, w, hFraction, h;
  MapPoint at(double contentW, double contentH) const { return {wFraction * contentW + w, hFraction * contentH + h}; }
};
enum class HudGroup { button, panel, light };
// The screen edge an item keeps to on a screen wider than 16:9; a centred one stays centred.
enum class HudSide { left = -1, centre = 0, right = 1 };
struct HudItem {
  HudGroup group;
  std::vector<std::size_t> positions;  // the sprites placed there
  HudPlace place;
  HudSide side;
};
// Every sprite the layout places, for the screen.
std::vector<HudItem> hudLayout(game::PixelSize px);

struct PauseOverlayPlace {
  double x, y, xScale;
};
PauseOverlayPlace pauseOverlayPlace(game::PixelSize px);

}  // namespace worldmap
