/*
 * Runs the title scene inside a real engine whose time the tests move forward themselves, and
 * checks what entering it prepares, what its document must supply, and what remains after Play and
 * after the scene has stopped. Time moves through runTo or eng.advanceMs, and results are read
 * from the scene, the sprites, the audio channels and the console. Order matters: device saves,
 * asset folders and the story scene are set up before the title is entered, since entering it is
 * what reads the saves and loads the document.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "runtime/save_keys.h"
#include "tests/app/title_fixture.h"

namespace {

using namespace title_testing;
namespace b = game::titlebutton;

// --- the prepare step ---------------------------------------------------------------------

TEST_F(TitleTest, PrepareOpensEveryBoxOfTheCatalogueAndSeedsEveryKeyButTheCoins) {
  // These two keys stand for what the device already holds. They are also the whole of the 2
  // entries that device() may still have at the end.
  saved({{"lv7s1", true}, {"owm5", true}});
  // Switched on beforehand, so that finding it off after the entry proves that the prepare step
  // cleared it.
  eng.setActivityIndicator(true);
  enterTitle();
  auto& t = title();
  EXPECT_FALSE(eng.activityIndicator());
  EXPECT_TRUE(eng.multitouch());
  EXPECT_TRUE(t.playEnabled());
  for (const auto* k : game::allSaveKeys()) {
    ASSERT_TRUE(t.saves().has(k->name)) << k->name;
    if (k->name == "lv7s1" || k->name == "owm5") {
      EXPECT_TRUE(t.saves().is(k->name, true)) << k->name;  // what the device held
    } else if (game::isCoinKey(k->name)) {
      // A coin key has a box that matches neither value. Both are asked, because one question
      // alone would pass for a box seeded with the opposite value.
      EXPECT_FALSE(t.saves().is(k->name, true)) << k->name;
      EXPECT_FALSE(t.saves().is(k->name, false)) << k->name;
    } else {
      EXPECT_TRUE(t.saves().is(k->name, k->freshValue)) << k->name;
    }
  }
  EXPECT_EQ(device().size(), 2u);  // seeds are never written
  EXPECT_TRUE(console.empty()) << console.front();
}

TEST_F(TitleTest, TheActivityIndicatorGoesOffAtPrepareAndOnceMoreASecondLater) {
  enterTitle();
  eng.setActivityIndicator(true);  // as a transit that is still fading out might leave it
  // Still on at 980 ms: this rules out that something earlier than the one-second call clears it.
  runTo(1000 - 20);
  EXPECT_TRUE(eng.activityIndicator());
  runTo(1000);
  EXPECT_FALSE(eng.activityIndicator());
}

TEST_F(TitleTest, ThePhysicsWorldWaitsPausedUntilTheStartStep) {
  // A scene to leave from lets the title come in by a 1000 ms fade, which opens a gap between its
  // prepare and start steps. The world is looked at once inside that gap and once after it, at
  // 1100 ms.
  eng.scenes().registerScene("before", [](engine::Engine& e) { return std::make_unique<engine::Scene>(e); });
  eng.scenes().gotoScene("before");
  eng.endOfEvent();
  eng.scenes().gotoScene(game::kTitleScene, engine::Effect::fade, 1000);
  eng.endOfEvent();
  ASSERT_NE(title().world(), nullptr);
  EXPECT_EQ(title().world()->state(), engine::physics::World::State::paused);
  EXPECT_NEAR(title().world()->gravity().y, 9.8, 1e-6);
  eng.advanceMs(1100);
  EXPECT_EQ(title().world()->state(), engine::physics::World::State::running);
}

TEST_F(TitleTest, TheGameTitleDocumentHoldsWhatTheTitleIndexes) {
  engine::physics::World world(eng);
  auto doc = eng.documents().load(game::kTitleDocument, &world);
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  // check() returns text naming what is lacking, so an empty string means that the document meets
  // the title's requirements.
  EXPECT_EQ(game::titleRequirements().check(*doc), "");
  const auto buttons = doc->spritesByTag("BUTTON");
  for (std::size_t p = 10; p <= 22; ++p) EXPECT_FALSE(buttons.at(p)->visible()) << "BUTTON " << p;
  // The title puts everything it shows into its view: the document has no tag it leaves behind.
  for (const auto& tag : doc->tags())
    EXPECT_NE(std::string("BG3 BG2 DEFAULT_TAG CAR SOLID EFFECT MOVEP SWRBG JUMPLTF DEFAULTOVER SLIDET ENEMY MORE2 "
                          "MORE BUTTON MAINCHAR FG FG2 ")
                  .find(tag + " "),
              std::string::npos)
        << tag;
  for (const char* path : {"meteor1", "meteor2", "meteor3", "meteor4", "meteor5", "meteor6"}) {
    EXPECT_TRUE(doc->pathByName(path)) << path;
  }
}

TEST_F(TitleTest, ADocumentShortOfSpritesIsNamedOnTheConsoleAndTheTitleStillRuns) {
  // The replacement title.tmj is a well-formed map without layers, so it parses but supplies no
  // sprites. The folders have to be switched before enterTitle, which loads the document.
  const fs::path root = saveDir / "assets";
  fs::create_directories(root / "documents");
  std::ofstream(root / "documents" / "title.tmj")
      << R"({"type":"map","orientation":"orthogonal","width":1,"height":1,"tilewidth":1,"tileheight":1,
            "infinite":false,"layers":[],"tilesets":[],"version":"1.10"})";
  eng.documents().config().assetsRoot = root;
  eng.documents().config().documentsDir = root / "documents";
  registerStory();
  enterTitle();
  EXPECT_TRUE(consoleHas("title: "));
  EXPECT_TRUE(consoleHas("BUTTON"));
  // The long run and the tap afterwards make the intro and the touch handling work without their
  // sprites. The title must still be the current scene.
  runTo(25000);
  tap(kEmptySpot);
  eng.advanceMs(5000);
  EXPECT_EQ(eng.scenes().current(), game::kTitleScene);
}

// --- the teardown -------------------------------------------------------------------------------

TEST_F(TitleTest, TheTeardownRemovesTheTitlesSpritesStopsItsSoundsAndCancelsItsTimers) {
  // Play leads to the story, so that scene has to exist before the button is tapped.
  registerStory();
  enterMenu();  // skipped at 2000 ms: most intro timers are still pending
  // With many timers known to be pending, the count of 0 after Play shows cancelling and not
  // timers that had simply run out.
  ASSERT_GT(title().pendingIntroTimers(), 30u);
  // Empties the record of plays, so the check at the end sees only sounds started from the Play
  // tap on.
  eng.audio().takePlays();
  tapButton(b::play);
  auto& t = title();
  EXPECT_EQ(t.pendingIntroTimers(), 0u);
  EXPECT_EQ(t.heldSounds(), 0u);
  for (int ch = 1; ch <= engine::kAudioChannels; ++ch)
    EXPECT_EQ(eng.audio().state(ch).status, engine::ChannelStatus::idle) << ch;

  // A run of places under one tag, both ends included, whose sprites must be gone. BUTTON 1 to 15
  // is such a run, while 16 to 22 must still exist.
  struct Gone {
    SpriteTag tag;
    std::size_t from, to;
  };
  for (const Gone& g : {Gone{SpriteTag::BUTTON, 1, 15}, Gone{SpriteTag::SWRBG, 1, 15}, Gone{SpriteTag::JUMPLTF, 1, 7},
                        Gone{SpriteTag::SLIDET, 1, 6}, Gone{SpriteTag::MORE2, 1, 6}, Gone{SpriteTag::EFFECT, 1, 4},
                        Gone{SpriteTag::ENEMY, 1, 1}, Gone{SpriteTag::MAINCHAR, 1, 1}, Gone{SpriteTag::CAR, 1, 1}})
    for (std::size_t p = g.from; p <= g.to; ++p) EXPECT_FALSE(t.sprite(g.tag, p)) << game::tagName(g.tag) << " " << p;
  // Left until the stop step: the rest of the controls (all hidden after Play), the options
  // panel, the scenery and the two MOVEP path sprites.
  for (std::size_t p = 16; p <= 22; ++p) EXPECT_TRUE(button(p)) << p;
  EXPECT_TRUE(shownButtons().empty());
  EXPECT_FALSE(panelShown());
  for (auto tag : {SpriteTag::BG3, SpriteTag::SOLID, SpriteTag::MORE})
    EXPECT_TRUE(sprite(tag, 1)) << game::tagName(tag);
  EXPECT_TRUE(sprite(SpriteTag::MOVEP, 1));
  EXPECT_TRUE(t.document()->documentPaused());

  // Nothing of the intro follows: no flash, no art, no sound.
  runTo(25000);
  EXPECT_TRUE(eng.audio().takePlays().empty());
}

TEST_F(TitleTest, PlayWhileTheLastIntroTimerIsPendingCancelsIt) {
  registerStory();
  enterTitle();
  runTo(20000);
  // A handle of 0 means that the timer is not pending. Without this check the 0 expected after
  // Play could come from a timer that had already fired.
  ASSERT_NE(title().introTimer("timer1s40"), 0u);
  tapButton(b::play);
  EXPECT_EQ(title().introTimer("timer1s40"), 0u);
  EXPECT_EQ(title().pendingIntroTimers(), 0u);
}

TEST_F(TitleTest, TheStopStepEndsEverythingElseAndTheReleaseComesWithTheRemoval) {
  registerStory();
  enterMenu();
  tapButton(b::play);
  // Taken before the stop step, so that the same view can be seen to be empty after it.
  const auto* view = title().sceneView();
  eng.advanceMs(2000);
  // Entering the story ran the stop step; the title is still loaded until the story starts.
  ASSERT_EQ(eng.scenes().current(), "story1");
  auto& t = title();
  EXPECT_FALSE(t.playEnabled());
  EXPECT_EQ(t.document(), nullptr);
  EXPECT_EQ(t.world()->state(), engine::physics::World::State::stopped);
  EXPECT_EQ(view->numChildren(), 0u);
  EXPECT_FALSE(eng.bus().has("frame", "titleCamera"));
  EXPECT_EQ(eng.input().screenListenerCount(), 0u);
  EXPECT_EQ(t.timers().pendingCount(), 0u);
  // The count so far is the baseline: the removal must add exactly one request, however many came
  // before.
  const int collects = eng.collectRequests();
  eng.advanceMs(1100);  // the story's start step removes the title
  EXPECT_EQ(titleOrNull(), nullptr);
  EXPECT_EQ(eng.collectRequests(), collects + 1);
}

}  // namespace
