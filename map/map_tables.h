#pragma once
// The world map's data: every per-spot and per-location rule of the map is one piece of
// code over one of these tables.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/screen_shape.h"

namespace worldmap {

constexpr int kSpots = 22;      // level locations 1..22
constexpr int kFinalSpot = 22;  // the final level's location
constexpr int kBridgeTop = 30;  // the spot above 19 (`bridgeTop`)
constexpr int kBridgeSensor = 23;  // what the bridge-top sensor sets before the walk up ends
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

// The 44 walks in the order crateMain tests them.
const std::vector<Walk>& movementTable();

struct MapPoint {
  double x, y;
};
// Where the character starts when `locN` holds true (index N, 1..21).
const std::array<MapPoint, 22>& restartPositions();

// --- the spot panel ---------------------------------------------------------------------------

// hudPanel positions.
namespace panel {
constexpr std::size_t backdrop = 1, finalBackdrop = 44, bridgeCaption = 47, bridgeCaptionAlt = 48, glow = 49,
                      glow2 = 50, lockIcon = 51, silverMark1 = 52, goldMark1 = 55, count = 57;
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
};
// Row k for the sensor "locationk", k = 1..23 (index 0 unused).
const std::array<SensorRow, 24>& sensorTable();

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
};
// Locations 2..22, in order.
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
};
const std::vector<RevealRow>& revealTable();
constexpr std::size_t dropSprite(int n) { return static_cast<std::size_t>(3 * n - 5); }
constexpr std::size_t pairSprite(int n, int k) { return static_cast<std::size_t>(3 * n - 5 + k); }  // k 1, 2

// --- launch -------------------------------------------------------------------------------

struct LaunchRow {
  int spot;
  bool challenge;
  int restartSpot;  // locN stored true
  double delayMs;
  std::string_view loadScene;
};
// The 46 rows.
const std::vector<LaunchRow>& launchTable();
const LaunchRow* findLaunchRow(int spot, bool challenge);

// For a level that lives only in the tests: it takes the row of a spot the map has (its
// spot and mode) for as long as the object lives. Throws for a spot without a row.
class LaunchRowTaken {
 public:
  explicit LaunchRowTaken(const LaunchRow& row);
  ~LaunchRowTaken();
  LaunchRowTaken(const LaunchRowTaken&) = delete;
  LaunchRowTaken& operator=(const LaunchRowTaken&) = delete;

 private:
  LaunchRow was_;
};

// --- pause and resume ------------------------------------------------------------------------

struct PauseRow {
  std::vector<std::size_t> zeroed;    // hudPanel captions set to alpha 0 by the pause
  std::vector<std::size_t> restored;  // and back to alpha 1 by the resume
};
// By spot: 1..22, 23 and 30 (bridge top); empty for 0 and unset.
const PauseRow& pauseRow(std::optional<int> spot);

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
struct HudItem {
  HudGroup group;
  std::vector<std::size_t> positions;  // the sprites placed there
  HudPlace place;
};
// Every sprite the layout places, for the screen.
std::vector<HudItem> hudLayout(game::PixelSize px);

struct PauseOverlayPlace {
  double x, y, xScale;
};
PauseOverlayPlace pauseOverlayPlace(game::PixelSize px);

}  // namespace worldmap
