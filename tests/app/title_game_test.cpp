// The title in the whole game, as a player meets it: started as on a device, through the
// real transits and story scenes.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/title/title_scene.h"
#include "runtime/save_keys.h"
#include "tests/support/game_test.h"

namespace {

namespace fs = std::filesystem;
namespace b = game::titlebutton;
using engine::TouchPhase;
using Shown = std::vector<std::size_t>;

// The helpers look the title and its sprites up again at each call, because several tests remove
// the title and build it anew; a pointer kept across a scene change would refer to the old one.
class TitleGameTest : public game_testing::GameTest {
 protected:
  game::TitleScene* title() {
    return dynamic_cast<game::TitleScene*>(game().engine().scenes().find(game::kTitleScene));
  }
  std::shared_ptr<engine::DocumentSprite> button(std::size_t p) { return game().sprite("BUTTON", p); }
  // A missing button fails the test but returns only from this helper, so the caller's following
  // lines still run.
  void tapButton(std::size_t p) {
    auto s = button(p);
    ASSERT_TRUE(s) << "BUTTON " << p;
    game().tap(game::GameHarness::centreOf(*s));
  }
  // Positions count from 1 and come out in ascending order, so expected lists must be written in
  // that order. A button under a hidden parent is left out, and a position above 22 would go
  // unseen.
  Shown shown() {
    Shown out;
    for (std::size_t p = 1; p <= 22; ++p)
      if (auto s = button(p); s && s->visibleInTree()) out.push_back(p);
    return out;
  }
  // A picture still fading counts as not shown: at alpha 0.5 this is false even though the sprite
  // is visible.
  bool shownSprite(const char* tag, std::size_t p) {
    auto s = game().sprite(tag, p);
    return s && s->visibleInTree() && s->alpha() > 0.99;
  }
  // From a start-up: the intro skipped at 2000 ms.
  void skipToMenu() {
    game().advanceMs(2000);
    game().tap({20, 20});
    ASSERT_EQ(shown(), (Shown{b::play, b::options}));
  }
};

TEST_F(TitleGameTest, AFreshInstallPlaysTheIntroAndEndsOnPlayOptionsAndTheFirstPicture) {
  ASSERT_EQ(game().currentScene(), game::kTitleScene);
  game().advanceMs(19000);
  EXPECT_TRUE(shown().empty());
  game().advanceMs(5000);  // about 24 s: every tween of the intro has ended
  EXPECT_EQ(shown(), (Shown{b::play, b::options}));
  EXPECT_TRUE(shownSprite("JUMPLTF", 2));
  EXPECT_FALSE(shownSprite("JUMPLTF", 3));
  int music = 0;
  // Adds one for each matching sound, so the expected 1 rules out both a missing start and a
  // repeated one.
  for (const auto& s : game().takeSounds()) music += s.file == game::kTitleMusic && s.channel == 1;
  EXPECT_EQ(music, 1);
  EXPECT_TRUE(game().savedValues().empty());
  const auto snap = game().snapshot("title");
  EXPECT_EQ(snap["title"]["shownButtons"], nlohmann::ordered_json({b::play, b::options}));
  EXPECT_EQ(snap["title"]["animcancel"], false);
}

TEST_F(TitleGameTest, ATouchDuringTheIntroBringsTheStillTitleAndTheMusicAtOnce) {
  game().advanceMs(5000);
  // Throws away what has been played so far, so that the single sound expected below can only come
  // from the touch.
  game().takeSounds();
  // The finger stays down until after the checks, which ties the change to the press and not to
  // the release.
  game().touch(TouchPhase::began, {240, 160});
  EXPECT_EQ(shown(), (Shown{b::play, b::options}));
  EXPECT_TRUE(game().sprite("MORE2", 2)->visible());
  const auto sounds = game().takeSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].file, game::kTitleMusic);
  EXPECT_EQ(sounds[0].channel, 1);
  game().touch(TouchPhase::ended, {240, 160});
}

TEST_F(TitleGameTest, PlayEntersTheOpeningStoryOnAFreshInstallAndTheMapTransitOnceLevel1IsCleared) {
  skipToMenu();
  tapButton(b::play);
  // For two seconds the torn-down title shows no control, only its scenery and the indicator.
  game().advanceMs(1950);
  EXPECT_EQ(game().currentScene(), game::kTitleScene);
  EXPECT_TRUE(shown().empty());
  EXPECT_TRUE(game().indicator());
  // With the 1950 ms already run, the story must arrive within about 3050 ms of the tap.
  ASSERT_TRUE(game().waitForScene("story1", 1100)) << game().currentScene();
  // The story removed the title on its start, so its next entry builds it afresh.
  const auto loaded = game().loadedScenes();
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), game::kTitleScene), 0);
}

TEST_F(TitleGameTest, PlayWithScene1trueFalseEntersTitlescreenload) {
  // A device on which level 1 has been cleared.
  game().commitSaves({{"scene1true", false}});
  game().enterScene("titlescreenreload");  // the title built afresh reads the saved value
  ASSERT_TRUE(game().waitForScene(game::kTitleScene, 3000));
  skipToMenu();
  tapButton(b::play);
  game().advanceMs(1950);  // the tap took a frame
  EXPECT_EQ(game().currentScene(), game::kTitleScene);
  ASSERT_TRUE(game().waitForScene("titlescreenload", 1100));
  const auto loaded = game().loadedScenes();
  EXPECT_EQ(std::count(loaded.begin(), loaded.end(), game::kTitleScene), 0);
}

// Each list is the full set of visible buttons, so a match also proves that the others are hidden,
// such as back and erase while the information is open.
TEST_F(TitleGameTest, OptionsShowTheInformationPanelAndTheEraseConfirmation) {
  skipToMenu();
  tapButton(b::options);
  EXPECT_EQ(shown(), (Shown{b::back, b::info, b::erase}));
  tapButton(b::info);
  EXPECT_EQ(shown(), (Shown{b::info, b::infoPanel, b::close}));
  tapButton(b::close);
  tapButton(b::erase);
  EXPECT_EQ(shown(), (Shown{b::yes, b::no, b::confirmPanel}));
  // The panel still counts as open beneath the confirmation, although its own buttons are hidden.
  EXPECT_EQ(game().snapshot("confirmation")["title"]["optionsPanel"], true);
}

TEST_F(TitleGameTest, YesResetsEveryKeyAndTheTitlePlaysItsIntroAfresh) {
  std::map<std::string, bool> played;
  // Each key gets the opposite of its fresh value, so a key the erase missed cannot pass by
  // already being right.
  for (const auto* k : game::allSaveKeys()) played[k->name] = !k->freshValue;
  game().commitSaves(played);
  skipToMenu();
  tapButton(b::options);
  tapButton(b::erase);
  tapButton(b::yes);
  const auto saved = game().savedValues();
  // The erase stores fresh values and does not remove the keys, so the count must match the full
  // key list; this also keeps the at() calls below from throwing.
  ASSERT_EQ(saved.size(), game::allSaveKeys().size());
  for (const auto* k : game::allSaveKeys()) EXPECT_EQ(saved.at(k->name), k->freshValue) << k->name;

  ASSERT_TRUE(game().waitForScene("titlescreenreload", 3500));
  ASSERT_TRUE(game().waitForScene(game::kTitleScene, 2500));
  ASSERT_NE(title(), nullptr);
  // Together these tell a newly built title from the old one: it is not torn down, its intro
  // timers are still waiting and no button is up yet.
  EXPECT_FALSE(title()->tornDown());
  EXPECT_EQ(title()->pendingIntroTimers(), 41u);
  EXPECT_TRUE(shown().empty());
  game().advanceMs(24000);
  EXPECT_EQ(shown(), (Shown{b::play, b::options}));
  EXPECT_TRUE(shownSprite("JUMPLTF", 2));
  // Play leading to the opening story again shows that the erase also changed where the game goes,
  // not just the stored values.
  tapButton(b::play);
  EXPECT_TRUE(game().waitForScene("story1", 3500)) << game().currentScene();
}

TEST_F(TitleGameTest, HiddenimageTrueShowsTheOtherPictureInTheIntroAndTheStillTitle) {
  game().commitSaves({{"hiddenimage", true}});
  game().enterScene("titlescreenreload");
  ASSERT_TRUE(game().waitForScene(game::kTitleScene, 3000));
  game().advanceMs(24000);
  EXPECT_TRUE(shownSprite("JUMPLTF", 3));
  EXPECT_FALSE(shownSprite("JUMPLTF", 2));
  // The second entry covers the other way to the finished title: the skipped intro shows its
  // picture through MORE2, while the intro played to its end shows it through JUMPLTF. In both,
  // position 3 replaces position 2.
  game().enterScene("titlescreenreload");
  ASSERT_TRUE(game().waitForScene(game::kTitleScene, 3000));
  skipToMenu();
  EXPECT_TRUE(game().sprite("MORE2", 3)->visible());
  EXPECT_FALSE(game().sprite("MORE2", 2)->visible());
}

// The finished title on the three screens the game is checked on, drawn by the off-screen
// renderer: the menu, the options and the erase confirmation. The files land in the build
// folder (docs/screenshots holds the committed copies).
class TitleScreenshots : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(TitleScreenshots, TheFinishedTitleDrawsItsMenuAndOptions) {
  const auto [w, h] = GetParam();
  game::GameHarness::Options o;
  o.screenWidth = w;
  o.screenHeight = h;
  // Built directly, since the screen size comes from the test's parameter; the local name game
  // stands for the harness itself here.
  game::GameHarness game(o);
  const fs::path dir = fs::path(TEST_BINARY_DIR) / "screenshots";
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  // Just past the 24 s by which the intro's tweens have ended, so the picture is of a title at
  // rest.
  game.advanceMs(24500);
  ASSERT_TRUE(game.screenshot(dir / ("title-" + size + ".png")));
  auto tapOn = [&](std::size_t p) {
    auto s = game.sprite("BUTTON", p);
    ASSERT_TRUE(s);
    game.tap(game::GameHarness::centreOf(*s));
  };
  tapOn(b::options);
  ASSERT_TRUE(game.screenshot(dir / ("title-options-" + size + ".png")));
  tapOn(b::info);
  ASSERT_TRUE(game.screenshot(dir / ("title-info-" + size + ".png")));
  // The information view hides the erase button, so it has to be closed before erase can be
  // tapped.
  tapOn(b::close);
  tapOn(b::erase);
  ASSERT_TRUE(game.screenshot(dir / ("title-erase-" + size + ".png")));
  // Any console line fails the test, and each is reported as a failure of its own.
  for (const auto& line : game.console()) ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(Screens, TitleScreenshots,
                         ::testing::Values(std::pair{1024, 768}, std::pair{1136, 640}, std::pair{2220, 1080}),
                         [](const auto& info) {
                           // Names each case by its size, such as 1136x640; GoogleTest allows only
                           // letters, digits and underscores here, and names must be unique.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
