// What the wide screens show of a level beyond its near art: past the tower the fire escape
// climbs, past the cloud wall at a level's left end, and the far art behind the hearts.
// Each is drawn or measured on the screens of today's tablets and phones, from 4:3 to the
// widest shape shown.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/harness/game_harness.h"
#include "engine/display/draw_order.h"
#include "engine/engine.h"
#include "runtime/level_scene.h"
#include "runtime/scene_report.h"
#include "tests/support/screen_edges.h"

namespace {

using game::GameHarness;
using screen_edges::Box;
using screen_edges::boxOnScreen;

struct Screen {
  int w, h;
};
const Screen kScreens[] = {{1024, 768}, {1136, 640}, {2400, 1080}, {2520, 1080}, {3440, 1440}};

std::string named(Screen s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

game::LevelScene* entered(GameHarness& h, const std::string& scene) {
  h.enterScene(scene);
  h.advanceMs(1500);  // past the fade in, at the level's start
  return dynamic_cast<game::LevelScene*>(h.engine().scenes().find(scene));
}

// Runs the check on each scene at its start, entered afresh at each screen.
template <typename Scenes, typename Check>
void atEachScreen(const Scenes& scenes, Check check) {
  for (const auto& name : scenes)
    for (const Screen screen : kScreens) {
      const std::string scene = name;
      SCOPED_TRACE(scene + " at " + named(screen));
      GameHarness::Options o;
      o.screenWidth = screen.w;
      o.screenHeight = screen.h;
      GameHarness h(o);
      auto* lv = entered(h, scene);
      ASSERT_TRUE(lv);
      check(h, *lv);
    }
}

bool contains(const engine::DisplayObject& s, const engine::Affine& m, double x, double y) {
  double lx = 0, ly = 0;
  m.inverse().apply(x, y, lx, ly);
  return lx >= 0 && ly >= 0 && lx <= s.width() && ly <= s.height();
}

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Points (every 4 units) along a side edge of the screen where the front picture of the level
// (the HUD and the screen-wide overlays over it left aside) is the far city: the backdrop's
// evening sky or a skyline, or nothing at all.
int farCityAtSide(GameHarness& h, game::LevelScene& lv, bool left) {
  const engine::Stage::Area shown = h.engine().stage().shownArea();
  const auto docLayer = lv.document()->layer().lock();
  const double x = left ? shown.left + 0.25 : shown.right - 0.25;
  int n = 0;
  for (double y = shown.top + 0.25; y < shown.bottom; y += 4) {
    std::string front;
    engine::walkDrawOrder(h.engine().stage().root(), engine::Affine{}, 1.0, [&](const engine::DrawTurn& t) {
      if (!t.shown || t.alpha < 0.99 || t.object.parent() == docLayer.get()) return;
      const auto* img = dynamic_cast<const engine::Image*>(&t.object);
      if (img && !img->file().empty() && contains(t.object, t.transform, x, y)) front = img->file();
    });
    n += front.empty() || endsWith(front, "skybg1024u2.png") || endsWith(front, "skyline.png");
  }
  return n;
}

// Level 13's fire escape climbs the face of a tower with the view zoomed out: on every board
// the tower's face fills both side edges of the screen, with none of the far city beyond it.
TEST(FarArt, TheTowerFillsTheZoomedViewAlongTheWholeFireEscape) {
  constexpr double kLowest = 913, kEscape = 16000, kRise = 88;
  atEachScreen(std::initializer_list<const char*>{"dt4", "dt4challenge"}, [&](GameHarness& h, game::LevelScene& lv) {
    auto report = game::inspect(lv);
    ASSERT_TRUE(report->movePlayer(15900, kLowest - 50));  // the zoom-out marker at the escape's foot
    h.advanceMs(1500);
    for (int k = 1; k <= 24; ++k) {
      ASSERT_TRUE(report->movePlayer(kEscape + 130.0 * k, kLowest - kRise * k - 50));
      h.advanceMs(800);  // the camera settles over the board
      ASSERT_TRUE(h.draw());
      EXPECT_EQ(farCityAtSide(h, lv, true), 0) << "the city at the left edge on board " << k;
      EXPECT_EQ(farCityAtSide(h, lv, false), 0) << "the city at the right edge on board " << k;
    }
  });
}

// Level 15 starts by the cloud wall that closes its left end: on no screen does a cut piece
// of it, its dark outline, stand by the left edge of the picture.
TEST(FarArt, TheCloudWallAtTheLeftEndStaysOutOfTheStartingView) {
  atEachScreen(std::initializer_list<const char*>{"sky2", "sky2Chal"}, [&](GameHarness& h, game::LevelScene&) {
    const engine::Stage::Area shown = h.engine().stage().shownArea();
    int walls = 0;
    engine::walkDrawOrder(h.engine().stage().root(), engine::Affine{}, 1.0, [&](const engine::DrawTurn& t) {
      const auto* img = dynamic_cast<const engine::Image*>(&t.object);
      if (!t.shown || !img || !endsWith(img->file(), "tiles/sky/wall.png")) return;
      ++walls;
      const Box b = screen_edges::boxOf(t.object, t.transform);
      EXPECT_TRUE(b.right <= shown.left || b.left >= shown.right || b.bottom <= shown.top || b.top >= shown.bottom)
          << "a cloud wall spans " << b.left << " to " << b.right << ", the screen from " << shown.left;
    });
    EXPECT_GT(walls, 0) << "no cloud wall drawn: the check looks for nothing";
  });
}

// Far art that passes at a fixed height on screen while its layer scrolls, such as the space
// levels' orange planets: its bright part lies below the row of the hearts at the top left on
// every screen, so the red hearts never stand over it, at the start or anywhere along the
// course.
struct FarRow {
  std::string name;
  std::vector<std::string> scenes;
  std::string tag, picture;
  double brightFrom, brightTo;  // the bright part's rows, as fractions of the picture's height
};
void PrintTo(const FarRow& r, std::ostream* os) { *os << r.name; }

class FarArtBelowTheHearts : public ::testing::TestWithParam<FarRow> {};

TEST_P(FarArtBelowTheHearts, ItsBrightPartPassesBelowTheHeartsRow) {
  const FarRow& row = GetParam();
  atEachScreen(row.scenes, [&](GameHarness&, game::LevelScene& lv) {
    auto* doc = lv.document();
    double heartsTop = 1e300, heartsBottom = -1e300;
    const auto buttons = doc->spritesByTag("BUTTON");
    for (std::size_t k = 1; k <= buttons.size(); ++k) {
      const auto s = buttons.at(k);
      if (!s || !s->visibleInTree() || !endsWith(s->file(), "hearticon.png")) continue;
      const Box b = boxOnScreen(*s);
      heartsTop = std::min(heartsTop, b.top);
      heartsBottom = std::max(heartsBottom, b.bottom);
    }
    ASSERT_LT(heartsTop, heartsBottom) << "no heart shown";
    const auto far = doc->spritesByTag(row.tag);
    int found = 0;
    for (std::size_t k = 1; k <= far.size(); ++k) {
      const auto s = far.at(k);
      if (!s || !endsWith(s->file(), row.picture)) continue;
      ++found;
      const Box b = boxOnScreen(*s);
      const double top = b.top + (b.bottom - b.top) * row.brightFrom, bottom = b.top + (b.bottom - b.top) * row.brightTo;
      EXPECT_TRUE(top >= heartsBottom || bottom <= heartsTop)
          << row.tag << " " << k << " is bright from " << top << " to " << bottom << " down the screen, the hearts "
          << heartsTop << " to " << heartsBottom;
    }
    EXPECT_GT(found, 0) << "no " << row.picture << " under " << row.tag;
  });
}

INSTANTIATE_TEST_SUITE_P(
    Levels, FarArtBelowTheHearts,
    ::testing::Values(FarRow{"spacePlanets", {"levelJump2spc1fx", "levelJump2spc1fxChal", "levelJump6spc5", "levelJump6spc5Chal"}, "BGG3",
                             "planet.png", 0, 1}),
    ::testing::PrintToStringParamName());

}  // namespace
