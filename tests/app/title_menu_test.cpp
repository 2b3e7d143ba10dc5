#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "runtime/save_keys.h"
#include "tests/app/title_fixture.h"

namespace {

using namespace title_testing;
namespace b = game::titlebutton;
using Shown = std::vector<std::size_t>;

// Every key with the value a player who has been everywhere would have: the opposite of fresh.
std::map<std::string, bool> playedEverywhere() {
  std::map<std::string, bool> v;
  for (const auto* k : game::allSaveKeys()) v[k->name] = !k->freshValue;
  return v;
}

// --- the options panel ----------------------------------------------------------------------

TEST_F(TitleTest, TheMenuControlsShowAndHideTheirSpritesPressByPressAndReleaseByRelease) {
  struct Step {
    const char* what;
    std::size_t control;
    TouchPhase phase;
    Shown shown;
    bool panel;
  };
  const Step steps[] = {
      {"Options pressed", b::options, TouchPhase::began, {b::back, b::info, b::erase}, true},
      {"Options released", b::options, TouchPhase::ended, {b::back, b::info, b::erase}, true},
      {"Back pressed", b::back, TouchPhase::began, {b::play, b::options}, false},
      {"Back released", b::back, TouchPhase::ended, {b::play, b::options}, false},
      {"Options again", b::options, TouchPhase::began, {b::back, b::info, b::erase}, true},
      {"", b::options, TouchPhase::ended, {b::back, b::info, b::erase}, true},
      {"Info pressed", b::info, TouchPhase::began, {b::infoPressed}, true},
      {"Info released", b::info, TouchPhase::ended, {b::info, b::infoPanel, b::close}, true},
      {"Info again", b::info, TouchPhase::began, {b::infoPanel, b::close, b::infoPressed}, true},
      {"", b::info, TouchPhase::ended, {b::info, b::infoPanel, b::close}, true},
      {"close pressed", b::close, TouchPhase::began, {b::info, b::infoPanel, b::closePressed}, true},
      {"close released", b::close, TouchPhase::ended, {b::back, b::info, b::erase}, true},
      {"Erase progress pressed", b::erase, TouchPhase::began, {b::erasePressed}, true},
      {"Erase progress released", b::erase, TouchPhase::ended, {b::yes, b::no, b::confirmPanel}, true},
      {"No pressed", b::no, TouchPhase::began, {b::noPressed}, true},
      {"No released", b::no, TouchPhase::ended, {b::back, b::info, b::erase}, true},
  };
  enterMenu();
  const auto before = device();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // A release is given where the press was: the focus carries it.
    if (s.phase == TouchPhase::began)
      press(s.control);
    else
      touch(TouchPhase::ended, kEmptySpot);
    Shown shown = shownButtons();
    std::sort(shown.begin(), shown.end());
    Shown want = s.shown;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(shown, want);
    EXPECT_EQ(panelShown(), s.panel);
  }
  EXPECT_EQ(device(), before);  // No erased nothing
}

TEST_F(TitleTest, AReleaseActsWhereverTheFingerIsLiftedAndACancelCountsAsARelease) {
  enterMenu();
  tapButton(b::options);
  // Pressed on Info, slid off and lifted elsewhere: the release still opens the info panel.
  press(b::info);
  touch(TouchPhase::moved, kEmptySpot);
  touch(TouchPhase::ended, kEmptySpot);
  EXPECT_EQ(shownButtons(), (Shown{b::info, b::infoPanel, b::close}));
  // A cancelled touch on close closes the panel as a release would.
  press(b::close);
  touch(TouchPhase::cancelled, kEmptySpot);
  EXPECT_EQ(shownButtons(), (Shown{b::back, b::info, b::erase}));
}

TEST_F(TitleTest, ATouchThatBeginsOutsideEveryControlAndIsLiftedOnOneMakesItsReleaseAlone) {
  enterMenu();
  tapButton(b::options);
  touch(TouchPhase::began, kEmptySpot);
  release(b::info);
  // No press hid Back and Erase progress, so they stay.
  EXPECT_EQ(shownButtons(), (Shown{b::back, b::info, b::infoPanel, b::close, b::erase}));
}

TEST_F(TitleTest, BeforeTheMenuIsShownNoControlTakesATouch) {
  enterTitle();
  runTo(17000);  // the skip is disarmed, the buttons are not up yet
  const Point play = screenOf(*button(b::play)), options = screenOf(*button(b::options));
  tap(play);
  tap(options);
  eng.advanceMs(2500);
  EXPECT_EQ(eng.scenes().current(), game::kTitleScene);
  EXPECT_FALSE(title().tornDown());
  runTo(19600);
  EXPECT_EQ(shownButtons(), (Shown{b::play, b::options}));
  EXPECT_FALSE(panelShown());
}

// --- Play -------------------------------------------------------------------------------------

TEST_F(TitleTest, PlayWithoutTheStorySceneSaysSoAndStaysOnTheTornDownTitle) {
  enterMenu();
  tapButton(b::play);
  eng.advanceMs(2100);
  EXPECT_TRUE(consoleHas("no scene named \"story1\""));
  EXPECT_EQ(eng.scenes().current(), game::kTitleScene);
}

TEST_F(TitleTest, PlayActsOnTheFirstEventItHearsAndOnlyOnce) {
  registerStory();
  enterMenu();
  // A finger that comes down elsewhere and slides onto Play starts the game.
  touch(TouchPhase::began, kEmptySpot);
  touch(TouchPhase::moved, screenOf(*button(b::play)));
  EXPECT_TRUE(title().tornDown());
  EXPECT_FALSE(button(b::play));  // removed with the other controls
  touch(TouchPhase::ended, kEmptySpot);
  eng.advanceMs(3500);
  EXPECT_EQ(eng.scenes().current(), "story1");
}

// --- erase progress -----------------------------------------------------------------------------

TEST_F(TitleTest, YesCommitsEveryFreshValueAtItsPressAndItsReleaseLeavesForTheReload) {
  saved(playedEverywhere());
  enterMenu();
  tapButton(b::options);
  tapButton(b::erase);
  game::TitleScene* first = &title();

  press(b::yes);
  // Committed with the press, in that one event.
  const auto afterPress = device();
  ASSERT_EQ(afterPress.size(), game::allSaveKeys().size());
  for (const auto* k : game::allSaveKeys()) EXPECT_EQ(afterPress.at(k->name), k->freshValue) << k->name;
  EXPECT_EQ(shownButtons(), (Shown{b::yesPressed, b::no, b::confirmPanel}));
  // Held down: nothing more happens until the lift.
  eng.advanceMs(3000);
  EXPECT_FALSE(first->tornDown());

  touch(TouchPhase::ended, kEmptySpot);
  EXPECT_TRUE(first->tornDown());
  EXPECT_TRUE(eng.activityIndicator());
  // What the teardown leaves: the confirmation, No, Yes pressed and the options panel.
  EXPECT_EQ(shownButtons(), (Shown{b::yesPressed, b::no, b::confirmPanel}));
  EXPECT_TRUE(panelShown());

  eng.advanceMs(2000 - 20);
  EXPECT_EQ(eng.scenes().current(), game::kTitleScene);
  eng.advanceMs(40);
  EXPECT_EQ(eng.scenes().current(), "titlescreenreload");
  EXPECT_TRUE(eng.scenes().transitioning());
}

TEST_F(TitleTest, ATouchThatBeganElsewhereAndEndsOnYesErasesNothingAndStaysOnTheTitle) {
  saved(playedEverywhere());
  enterMenu();
  tapButton(b::options);
  tapButton(b::erase);
  const auto before = device();
  touch(TouchPhase::began, kEmptySpot);
  release(b::yes);
  eng.advanceMs(5000);
  EXPECT_EQ(device(), before);
  EXPECT_FALSE(title().tornDown());
  EXPECT_EQ(eng.scenes().current(), game::kTitleScene);
  EXPECT_EQ(shownButtons(), (Shown{b::yes, b::no, b::confirmPanel}));
  // The confirmation still works as it should.
  tapButton(b::yes);
  EXPECT_TRUE(title().tornDown());
}

TEST_F(TitleTest, NoDoesNothingOnceYesHasTornTheTitleDown) {
  enterMenu();
  tapButton(b::options);
  tapButton(b::erase);
  tapButton(b::yes);
  ASSERT_TRUE(title().tornDown());
  tapButton(b::no);
  EXPECT_EQ(shownButtons(), (Shown{b::yesPressed, b::no, b::confirmPanel}));
  eng.advanceMs(2100);
  EXPECT_EQ(eng.scenes().current(), "titlescreenreload");
}

// There is no way back once Yes is down: a second finger finds no control that acts, and
// the release of Yes still leaves, once.
TEST_F(TitleTest, WhileYesIsHeldNoControlActsAndItsReleaseStillLeavesOnce) {
  registerStory();
  enterMenu();
  tapButton(b::options);
  tapButton(b::erase);
  press(b::yes, 1);
  const Shown held{b::yesPressed, b::no, b::confirmPanel};
  ASSERT_EQ(shownButtons(), held);
  for (std::size_t control : {b::no, b::back, b::play}) {
    tapButton(control, 2);
    EXPECT_EQ(shownButtons(), held) << "BUTTON " << control;
    EXPECT_FALSE(title().tornDown()) << "BUTTON " << control;
  }
  eng.advanceMs(3000);
  EXPECT_EQ(eng.scenes().current(), game::kTitleScene);

  touch(TouchPhase::ended, kEmptySpot, 1);
  ASSERT_TRUE(title().tornDown());
  tapButton(b::no, 3);
  EXPECT_EQ(shownButtons(), held);
  std::vector<std::string> entered;
  for (int i = 0; i < 300; ++i) {
    eng.runFrame();
    if (entered.empty() || entered.back() != eng.scenes().current()) entered.push_back(eng.scenes().current());
  }
  EXPECT_EQ(entered, (std::vector<std::string>{game::kTitleScene, "titlescreenreload", game::kTitleScene}));
}

// --- the camera and the layouts ------------------------------------------------------------------

TEST_F(TitleTest, TheCameraKeepsTheViewAnchorAt210By190UntilPlayTakesItAway) {
  registerStory();
  enterMenu();
  const Point anchor = screenOf(*sprite(SpriteTag::MAINCHAR, 1));
  EXPECT_NEAR(anchor.x, 210, 1e-9);
  EXPECT_NEAR(anchor.y, 190, 1e-9);
  EXPECT_EQ(title().sceneView()->x(), -897);
  EXPECT_EQ(title().sceneView()->y(), 10);
  tapButton(b::play);
  eng.runFrames(5);
  EXPECT_EQ(title().sceneView()->x(), -897);
  EXPECT_TRUE(title().cameraRegistered());
  eng.advanceMs(2100);  // the stop step
  EXPECT_FALSE(eng.bus().has("frame", "titleCamera"));
}

struct ScreenCase {
  int w, h;
  const char* shape;
  double panelScaleX, panelScaleY, panelX, panelY;
  double slideScale, slideX, slideY, slideEnd;
  double pictureX, pictureY, pictureScale;
  double backScale, backX, backY;
  double eraseY;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.w << "x" << c.h << ", " << c.shape; }

class TitleLayoutTest : public TitleTest, public ::testing::WithParamInterface<ScreenCase> {};

// The document places the pictures at (990, 165) with scale 1 and Erase progress at y 210.
// Back comes in from the right edge by as much as its row puts it within a thumb's margin of it
// (rows 1335, 1340, 1375 and 1382 on the screens below that are no wider than they need).
const ScreenCase kScreens[] = {
    {1024, 768, "pixels1024x768", 78, 55, 1136, 170, 0.7, 1133, 155, 0.8, 1021, 170, 1, 0.9, 1322.35, 310, 210},
    {768, 1024, "upright 1024x768", 78, 55, 1136, 170, 0.7, 1133, 155, 0.8, 1021, 170, 1, 0.9, 1322.35, 310, 210},
    {2048, 1536, "ratioUnder160",  88, 55, 1136, 170, 0.8, 1133, 153, 0.9, 1010, 169, 1, 0.8, 1326.85, 310, 230},
    {1280, 800, "r exactly 1.6", 90, 48, 1137, 150, 0.9, 1133, 155, 1, 990, 169, 1.1, 0.9, 1365, 300, 230},
    {1024, 600, "ratioOther", 90, 48, 1137, 150, 0.9, 1133, 155, 1, 990, 169, 1.1, 1, 1380, 270, 210},
    {1136, 640, "ratioOver177", 100, 55, 1136, 170, 0.9, 1131, 155, 1, 990, 165, 1, 0.9, 1372.7, 270, 210},
    {2220, 1080, "ratioOver177, wide", 100, 55, 1136, 170, 0.9, 1131, 155, 1, 990, 165, 1, 0.9, 1382, 270, 210},
};

TEST_P(TitleLayoutTest, EachScreenShapeTakesItsRowOfEveryLayoutTable) {
  const ScreenCase& c = GetParam();
  applyScreen(eng, c.w, c.h);
  enterTitle();
  auto panel = sprite(SpriteTag::MORE, 1);
  EXPECT_EQ(panel->xScale(), c.panelScaleX);
  EXPECT_EQ(panel->yScale(), c.panelScaleY);
  EXPECT_EQ(panel->x(), c.panelX);
  EXPECT_EQ(panel->y(), c.panelY);
  for (std::size_t p : {b::back, b::close, b::closePressed}) {
    EXPECT_EQ(button(p)->xScale(), c.backScale) << p;
    EXPECT_NEAR(button(p)->x(), c.backX, 0.01) << p;
    EXPECT_EQ(button(p)->y(), c.backY) << p;
  }
  EXPECT_EQ(button(b::erase)->y(), c.eraseY);
  EXPECT_EQ(button(b::erasePressed)->y(), c.eraseY);

  runTo(1500);
  auto slide = sprite(SpriteTag::SLIDET, 5);
  EXPECT_EQ(slide->xScale(), c.slideScale);
  EXPECT_EQ(slide->x(), c.slideX);
  EXPECT_EQ(slide->y(), c.slideY);
  runTo(6000);
  EXPECT_NEAR(slide->xScale(), c.slideEnd, 1e-9);

  runTo(19600);
  const Point play = {button(b::play)->x(), button(b::play)->y()};
  const Point options = {button(b::options)->x(), button(b::options)->y()};
  EXPECT_EQ(play.y, 117);
  EXPECT_EQ(options.y, 235);
  for (std::size_t p : {2u, 3u}) {
    auto pic = sprite(SpriteTag::JUMPLTF, p);
    EXPECT_EQ(pic->x(), c.pictureX);
    EXPECT_EQ(pic->y(), c.pictureY);
    EXPECT_EQ(pic->xScale(), c.pictureScale);
  }
  eng.scenes().removeScene(game::kTitleScene);
  eng.endOfEvent();

  // The still title puts the buttons and its pictures at the same places.
  enterMenu();
  EXPECT_EQ(button(b::play)->x(), play.x);
  EXPECT_EQ(button(b::play)->y(), play.y);
  EXPECT_EQ(button(b::options)->x(), options.x);
  EXPECT_EQ(button(b::options)->y(), options.y);
  EXPECT_EQ(sprite(SpriteTag::MORE2, 2)->x(), c.pictureX);
  EXPECT_EQ(sprite(SpriteTag::MORE2, 2)->y(), c.pictureY);
}

INSTANTIATE_TEST_SUITE_P(Screens, TitleLayoutTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
