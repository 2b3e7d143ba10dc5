// On every screen shape, with and without a phone's insets, each story's skip button stands
// off the picture's edges by a thumb's margin and inside the safe area (on a 4:3 tablet it once
// stood 6 px from the right edge), and a tap at its drawn place skips.
#include <gtest/gtest.h>

#include <string>

#include "app/harness/game_harness.h"
#include "engine/engine.h"
#include "story/story_scene.h"
#include "tests/support/safe_places.h"

namespace {

using safe_places::Screen;

TEST(StorySafeArea, TheSkipButtonStandsOffTheEdgesAndItsTapSkips) {
  for (const char* name : {"story1", "story2dt", "story3constr", "story4ao", "story5final", "story5finalbegin"}) {
    for (const Screen& screen : safe_places::screens()) {
      SCOPED_TRACE(std::string(name) + " at " + safe_places::named(screen));
      game::GameHarness h(safe_places::optionsFor(screen));
      h.enterScene(name);
      auto* story = dynamic_cast<story::StoryScene*>(h.engine().scenes().find(name));
      ASSERT_NE(story, nullptr);
      h.tap({20, 20});  // a touch anywhere shows the button
      auto b = story->skipButton().lock();
      ASSERT_TRUE(b && b->visibleInTree()) << "no skip button shown";
      for (const std::string& wrong : safe_places::misplaced("skip", *b, h, screen)) ADD_FAILURE() << wrong;
      h.tap(safe_places::middleOf(*b));
      EXPECT_TRUE(story->tornDown()) << "a tap on the drawn skip button did not skip";
    }
  }
}

}  // namespace
