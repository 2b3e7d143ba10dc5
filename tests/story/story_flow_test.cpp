// How a story ends: at its last step or by its skip button, always through its own return
// scene 1000 ms after one teardown; the touch rule and its hide timer; what differs from
// story to story; and the roads into and out of the stories through the whole game.
#include <string>
#include <vector>

#include "tests/story/story_fixture.h"

namespace story_testing {
namespace {

using T = SpriteTag;
using engine::TouchPhase;

// One row per story, shared by the tests that loop over all six. Times are in milliseconds from
// the build step, so they go straight into runTo.
struct Ending {
  const char* scene;
  const char* returnScene;
  // When the last step tears the story down if nobody skips. The return scene is due 1000 ms
  // later, so story2dt ends at 22000 and is left at about 23000.
  double endMs;
  story::SpriteRef removed;  // one sprite the teardown removes
  double skipAt;             // a time to skip at in the skip tests
};

// skipAt must stay below endMs, since the skip test expects a live story at that time. The values
// reach from 500 to 100000 so that skips land both early and late in a timeline. The two closing
// stories share an end time but not a return scene.
const Ending kEndings[] = {
    {"story1", "story1return", 135500, {T::HIGH, 1}, 60000},
    {"story2dt", "story2return", 22000, {T::MORE2, 1}, 10000},
    {"story3constr", "story3return", 25000, {T::JUMPLTF, 1}, 20000},
    {"story4ao", "story4return", 27000, {T::DEFAULTOVER, 2}, 9000},
    {"story5final", "story5return", 157500, {T::SWRBG, 1}, 500},
    {"story5finalbegin", "story5returnbegin", 157500, {T::SWRBG, 1}, 100000},
};

class StoryFlow : public StoryTest {
 protected:
  // Nothing of a story stays behind once its return transit has removed it.
  void expectNothingLeft(const std::string& name, std::size_t screenListenersBefore) {
    // Call this only after the return scene's fade is over, because the story still exists while
    // the fade runs. The listener count has to be taken before the story is entered, so it is
    // compared with what others already held and not with zero.
    auto& e = game().engine();
    EXPECT_EQ(e.scenes().find(name), nullptr) << "the return transit removed the story";
    EXPECT_FALSE(e.bus().has("frame", story::StoryScene::kCameraListener));
    EXPECT_EQ(e.input().screenListenerCount(), screenListenersBefore);
    EXPECT_FALSE(e.bus().has("frame", "crateMain"));
    EXPECT_FALSE(e.bus().has("preContact", "crate"));
  }
  // Ends a case: the return transit goes before it leads anywhere.
  void leave(const std::string& transit) {
    // Without this the transit would go on to its own destination while the next pass of the loop
    // is running.
    game().engine().scenes().removeScene(transit);
    game().runFrames(1);
  }
};

// Each row is followed through the same marks. For story2dt: live at 21980, torn down at 22020,
// still the current scene at 22980, handed over at 23020 and removed by 24100.
TEST_F(StoryFlow, WithoutATouchTheLastStepEndsItAndItsReturnSceneFollows) {
  for (const Ending& c : kEndings) {
    SCOPED_TRACE(c.scene);
    // Read before entering, or the story's own screen listener would be part of the baseline and a
    // leaked one would go unnoticed.
    const std::size_t listeners = game().engine().input().screenListenerCount();
    auto* s = enter(c.scene);
    ASSERT_NE(s, nullptr);
    auto& e = game().engine();
    // The checks stand 20 ms to either side of the step, which leaves room for it to fire on a
    // frame and not on the exact millisecond.
    runTo(c.endMs - 20);
    EXPECT_TRUE(s->storyLive());
    EXPECT_FALSE(s->tornDown());
    EXPECT_EQ(e.audio().state(1).status, engine::ChannelStatus::playing);
    EXPECT_EQ(e.audio().state(1).file, s->script().music);
    runTo(c.endMs + 20);
    EXPECT_TRUE(s->tornDown());
    EXPECT_FALSE(s->storyLive());
    // The indicator goes off about a second after the build step, so finding it on here means the
    // teardown switched it on again.
    EXPECT_TRUE(e.activityIndicator());
    EXPECT_EQ(e.audio().state(1).status, engine::ChannelStatus::idle);
    EXPECT_FALSE(s->hero());
    EXPECT_FALSE(s->skipButton());
    EXPECT_FALSE(s->sprite(c.removed));
    // This is the last use of s in the pass. By endMs + 2100 the scene has been removed, and the
    // pointer must not be followed after that.
    EXPECT_TRUE(s->sprite({T::BG3, 1})) << "the backdrop stays until the stop step";
    runTo(c.endMs + 980);
    EXPECT_EQ(e.scenes().current(), c.scene);
    runTo(c.endMs + 1020);
    EXPECT_EQ(e.scenes().current(), c.returnScene);
    EXPECT_TRUE(e.scenes().transitioning()) << "entered with a fade";
    runTo(c.endMs + 2100);  // the fade has ended: the transit's start step removed the story
    expectNothingLeft(c.scene, listeners);
    leave(c.returnScene);
  }
}

// The wait counts from the start of the touch, not from its release. A touch begun at 1000 hides
// the button at about 4000; counted from the release at 1100 it would still be shown at 4050.
TEST_F(StoryFlow, ATouchShowsTheSkipButtonUntilTheFirstHideTick) {
  auto* s = enter("story3constr");
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(shown(s->skipButton())) << "hidden until a touch begins";
  runTo(1000);
  touchScreen(TouchPhase::began);
  EXPECT_TRUE(shown(s->skipButton()));
  runTo(1100);
  touchScreen(TouchPhase::ended);
  runTo(3950);
  EXPECT_TRUE(shown(s->skipButton()));
  runTo(4050);
  EXPECT_FALSE(shown(s->skipButton()));

  // Ten touches in a row leave one hide timer, which ticks 3000 ms after the last of them.
  runTo(5000);
  // Taken before the taps as the mark to return to. If each tap added a timer without replacing
  // the one before, the count would end well above this.
  const std::size_t pending = s->timers().pendingCount();
  for (int k = 0; k < 10; ++k) {
    tapScreen();
    runTo(5100 + 100.0 * k);
  }
  EXPECT_EQ(s->timers().pendingCount(), pending);
  const double last = 5000 + 100.0 * 9 + 17;  // the tenth touch began about here
  // This is 8867 ms. A timer left over from the first tap, at about 5000, would have ticked near
  // 8000 and hidden the button by now, so the check also proves that a new touch restarts the
  // wait.
  runTo(last + 2950);
  EXPECT_TRUE(shown(s->skipButton()));
  runTo(last + 3050);
  EXPECT_FALSE(shown(s->skipButton()));
}

// A skip takes two taps: the first, anywhere, only shows the button, and the second, on the
// button, ends the story. From there the return follows the same 1000 ms rule as after the last
// step.
TEST_F(StoryFlow, TouchingTheShownSkipButtonEndsTheStoryAtOnce) {
  for (const Ending& c : kEndings) {
    SCOPED_TRACE(c.scene);
    const std::size_t listeners = game().engine().input().screenListenerCount();
    auto* s = enter(c.scene);
    ASSERT_NE(s, nullptr);
    auto& e = game().engine();
    runTo(c.skipAt);
    tapScreen();  // shows the button
    EXPECT_FALSE(s->tornDown());
    EXPECT_TRUE(shown(s->skipButton()));
    // From here times are counted from the skip and no longer from endMs. story5final, skipped at
    // about 500, is in its return scene by about 1520 and not at 158500.
    const double skipped = sinceBuild();
    tapSkip(*s);  // ends it as the touch begins
    EXPECT_TRUE(s->tornDown());
    EXPECT_EQ(e.audio().state(1).status, engine::ChannelStatus::idle);
    EXPECT_FALSE(s->hero());
    EXPECT_FALSE(s->skipButton());
    EXPECT_FALSE(s->sprite(c.removed));
    for (const auto& step : s->script().timeline) {
      const engine::TimerId id = s->timerIn(step.handle);
      // Two states are accepted: a timer that has fired or been cancelled is not pending, and one
      // still waiting must be paused. Which of the two a story uses is checked in a test of its
      // own.
      EXPECT_TRUE(!e.timers().pending(id) || e.timers().paused(id)) << step.handle << " can still fire";
    }
    // Afterwards a touch shows nothing and starts no timer.
    const engine::TimerId hide = s->timerIn(story::StoryScene::kHideHandle);
    tapScreen();
    // The handle still names the same timer, so the touch after the teardown did not store a new
    // one.
    EXPECT_EQ(s->timerIn(story::StoryScene::kHideHandle), hide);
    runTo(skipped + 980);
    EXPECT_EQ(e.scenes().current(), c.scene);
    runTo(skipped + 1020);
    EXPECT_EQ(e.scenes().current(), c.returnScene);
    runTo(skipped + 2100);
    expectNothingLeft(c.scene, listeners);
    leave(c.returnScene);
  }
}

// Both taps come within 50 ms of the build step, before any step has run. The sprites must then
// keep the state the build gave them, which shows that the teardown does not play or finish the
// steps it stops.
TEST_F(StoryFlow, ASkipBeforeTheFirstStepLeavesTheTimelineUnplayed) {
  auto* s = enter("story1");
  ASSERT_NE(s, nullptr);
  tapScreen();
  tapSkip(*s);
  ASSERT_TRUE(s->tornDown());
  EXPECT_LT(sinceBuild(), 50);
  // Late enough for early steps to have shown themselves had they still been running, and still
  // before the return scene is entered, about 1000 ms after the teardown.
  runTo(900);
  auto enemy = at(*s, T::ENEMY, 1);
  ASSERT_TRUE(enemy) << "ENEMY stays until the stop step";
  EXPECT_EQ(enemy->xScale(), 1) << "the first step never ran";
  EXPECT_EQ(at(*s, T::ENEMY, 5)->alpha(), 0) << "hidden at build, never shown";
}

// --- what differs between the stories ------------------------------------------------------------

TEST_F(StoryFlow, OnlyTheLevel18StorySetsItsMusicVolumeAndLeavesTheIndicatorOnAtStart) {
  for (const Ending& c : kEndings) {
    SCOPED_TRACE(c.scene);
    auto& e = game().engine();
    // Volume and indicator are set again in each pass because the story before may have changed
    // them. 0.33 differs from the 0.5 that story4ao sets, so a story that writes its own volume is
    // noticed.
    e.audio().setVolume(1, 0.33);
    e.setActivityIndicator(true);
    auto* s = enter(c.scene);  // no fade: the start step has run
    ASSERT_NE(s, nullptr);
    const bool level18 = std::string(c.scene) == "story4ao";
    EXPECT_DOUBLE_EQ(e.audio().volume(1), level18 ? 0.5 : 0.33);
    EXPECT_EQ(e.activityIndicator(), level18);
    runTo(1020);
    EXPECT_FALSE(e.activityIndicator()) << "the prepare step's timer";
    // Removing the scene directly skips the teardown and the return scene, so the next pass starts
    // without waiting for either.
    e.scenes().removeScene(c.scene);
    game().runFrames(1);
  }
}

// At 300 ms most of each timeline still lies ahead, so pausing and cancelling can be told apart: a
// paused timer keeps its handle, a cancelled one leaves 0 there.
TEST_F(StoryFlow, TheTeardownPausesTheStepTimersButTheLevel6StoryCancelsThem) {
  for (const Ending& c : kEndings) {
    SCOPED_TRACE(c.scene);
    auto* s = enter(c.scene);
    ASSERT_NE(s, nullptr);
    runTo(300);
    tapScreen();
    tapSkip(*s);
    ASSERT_TRUE(s->tornDown());
    auto& timers = game().engine().timers();
    const bool cancels = std::string(c.scene) == "story2dt";
    for (const auto& step : s->script().timeline) {
      const engine::TimerId id = s->timerIn(step.handle);
      if (cancels)
        EXPECT_EQ(id, 0u) << step.handle << ": cancelled, its handle cleared";
      else
        EXPECT_TRUE(!timers.pending(id) || timers.paused(id)) << step.handle << " fired or paused";
    }
    // The end timer is checked strictly, without the allowance for having fired: the earliest end
    // step is at 22000 ms, so here it must still be waiting.
    if (cancels)
      EXPECT_EQ(s->timerIn(s->script().endHandle), 0u);
    else
      EXPECT_TRUE(timers.paused(s->timerIn(s->script().endHandle)));
    // This holds for story2dt as well: its skip cancels the step timers but only pauses the hide
    // timer started by the tap above.
    EXPECT_TRUE(timers.paused(s->timerIn(story::StoryScene::kHideHandle))) << "the skip form pauses the hide timer";
    EXPECT_FALSE(s->document()->removed()) << "the skip form leaves the document to the stop step";
    game().engine().scenes().removeScene(c.scene);
    game().runFrames(1);
  }
}

// story3constr is the contrast. Both stories are played to their last step, and only story2dt may
// remove its document and drop its hide timer there.
TEST_F(StoryFlow, TheLevel6StorysLastStepRemovesItsDocumentAtOnce) {
  for (const char* name : {"story2dt", "story3constr"}) {
    SCOPED_TRACE(name);
    auto* s = enter(name);
    ASSERT_NE(s, nullptr);
    runTo(100);
    tapScreen();  // a hide timer to cancel
    const bool level6 = std::string(name) == "story2dt";
    runTo(level6 ? 22020 : 25020);
    ASSERT_TRUE(s->tornDown());
    EXPECT_EQ(s->document()->removed(), level6);
    // The tap at 100 ms gives a first hide tick at about 3100, long before the last step. In
    // story3constr the timer must still be pending at 25020, so it goes on ticking after that
    // first time and has to be cancelled to stop.
    EXPECT_EQ(s->timerIn(story::StoryScene::kHideHandle) == 0 ||
                  !game().engine().timers().pending(s->timerIn(story::StoryScene::kHideHandle)),
              level6);
    EXPECT_TRUE(s->sprite({T::SWRBG, 1})) << "sprites in the view stay until the stop step";
    game().engine().scenes().removeScene(name);
    game().runFrames(1);
  }
}

// --- the closing stories ------------------------------------------------------------------------------

class ClosingStory : public StoryFlow {
 protected:
  void SetUp() override {
    options.moreScenes = [](engine::SceneManager& scenes) {
      for (const char* level : {"spc7f", "spc7f2"})
        if (!scenes.knows(level))
          scenes.registerScene(level, [](engine::Engine& e) { return std::make_unique<StandIn>(e); });
    };
  }
};

TEST_F(ClosingStory, UnlockIsStoredBeforeTheFirstStepEvenWhenSkippedAtOnce) {
  for (const char* name : {"story5final", "story5finalbegin"}) {
    SCOPED_TRACE(name);
    // Reset in each pass, or the value stored by the first story would let the second pass without
    // storing anything.
    game().commitSaves({{"unlok", false}});
    auto* s = enter(name);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(game().savedValues()["unlok"]) << "persisted by the prepare step";
    tapScreen();
    tapSkip(*s);
    game().runFrames(2);
    // Read again after the skip, to show that the teardown does not take the unlock back.
    EXPECT_TRUE(game().savedValues()["unlok"]);
    game().engine().scenes().removeScene(name);
    game().runFrames(1);
  }
}

// story5final is entered from both levels, so the level to remove cannot be fixed by the story's
// name; it has to be the one the player came from.
TEST_F(ClosingStory, TheStartStepRemovesTheFinalLevelThatEnteredIt) {
  struct Case {
    const char* from;
    const char* other;
    const char* story;
  };
  for (const Case& c : {Case{"spc7f", "spc7f2", "story5final"}, Case{"spc7f2", "spc7f", "story5finalbegin"},
                        Case{"spc7f2", "spc7f", "story5final"}}) {
    SCOPED_TRACE(std::string(c.from) + " into " + c.story);
    auto& scenes = game().engine().scenes();
    // Both levels must exist at once, with c.from entered last so that it is the current scene
    // when the story begins. Otherwise the check that the other level survives would prove
    // nothing.
    game().enterScene(c.other);
    game().enterScene(c.from);
    scenes.gotoScene(c.story, engine::Effect::fade, 3000);
    game().runFrames(1);
    EXPECT_NE(scenes.find(c.from), nullptr) << "still there during the fade";
    ASSERT_TRUE(game().waitForScene(c.story, 3200));
    game().runFrames(1);
    EXPECT_EQ(scenes.find(c.from), nullptr);
    EXPECT_NE(scenes.find(c.other), nullptr) << "the other final level is not touched";
    scenes.removeScene(c.story);
    scenes.removeScene(c.other);
    game().runFrames(1);
  }
}

TEST_F(ClosingStory, BothEndAtTheTitleWhetherSkippedOrPlayedToTheEnd) {
  struct Case {
    const char* story;
    const char* returnScene;
    bool skip;
  };
  for (const Case& c : {Case{"story5final", "story5return", true}, Case{"story5finalbegin", "story5returnbegin", true},
                        Case{"story5finalbegin", "story5returnbegin", false}}) {
    SCOPED_TRACE(std::string(c.story) + (c.skip ? " skipped" : " played"));
    auto* s = enter(c.story);
    ASSERT_NE(s, nullptr);
    if (c.skip) {
      runTo(2000);
      tapScreen();
      tapSkip(*s);
    }
    // A skipped story returns about 1000 ms after the tap. A played one returns at 157500 + 1000 =
    // 158500 ms, inside the 161000 allowed.
    ASSERT_TRUE(game().waitForScene(c.returnScene, c.skip ? 2200 : 161000));
    ASSERT_TRUE(game().waitForScene("titlescreen", 2200));
    EXPECT_EQ(game().engine().scenes().find(c.story), nullptr);
  }
}

// --- a new game ---------------------------------------------------------------------------------------------

TEST_F(StoryTest, ANewGameRunsFromTheTitleThroughTheOpeningStoryTowardLevelOne) {
  auto& g = game();  // a fresh install: no save box on the device
  auto& scenes = g.engine().scenes();
  ASSERT_TRUE(g.waitForScene("titlescreen", 1000));
  g.advanceMs(2000);
  g.tap({20, 20});  // skips the intro
  g.advanceMs(100);
  auto play = g.sprite("BUTTON", 2);
  ASSERT_TRUE(play);
  g.tap(game::GameHarness::centreOf(*play));
  ASSERT_TRUE(g.waitForScene("story1", 3200));
  // The story is reached through the title here and not through enter, so t0 has to be set by hand
  // before runTo can be used.
  t0 = g.nowMs() - 1000;  // its build step ran as the fade began
  EXPECT_EQ(scenes.find("titlescreen"), nullptr) << "the story's start step removed the title";
  EXPECT_EQ(g.engine().audio().state(1).file, "story1.mp3");
  EXPECT_DOUBLE_EQ(g.engine().audio().volume(1), 0.35) << "as the title left channel 1";

  runTo(135500 + 1020);
  EXPECT_EQ(scenes.current(), "story1return");
  runTo(135500 + 2100);
  EXPECT_EQ(scenes.find("story1"), nullptr);
  runTo(135500 + 3100);
  if (scenes.knows("urb1")) {
    EXPECT_TRUE(g.waitForScene("urb1", 1200));
  } else {
    // Until level 1 exists the transit says so and goes on as it does for a missing scene.
    EXPECT_TRUE(g.consoleHas("no scene \"urb1\""));
    EXPECT_NE(scenes.current(), "story1return");
  }
}

}  // namespace
}  // namespace story_testing
