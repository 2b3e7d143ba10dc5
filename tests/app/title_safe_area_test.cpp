// On every screen shape, with and without a phone's insets, the title's Play and Options and
// the options panel's Back stand off the picture's edges by a thumb's margin and inside the
// safe area (Back once stood by the right edge of a 16:9 phone, in its gesture strip), and taps
// at their drawn places act.
#include <gtest/gtest.h>

#include <string>

#include "app/harness/game_harness.h"
#include "app/title/title_scene.h"
#include "engine/engine.h"
#include "tests/support/safe_places.h"

namespace {

using safe_places::Screen;
namespace b = game::titlebutton;

TEST(TitleSafeArea, PlayOptionsAndBackStandOffTheEdgesAndTheirTapsAct) {
  for (const Screen& screen : safe_places::screens()) {
    SCOPED_TRACE(safe_places::named(screen));
    game::GameHarness h(safe_places::optionsFor(screen));
    h.advanceMs(1500);
    auto* title = dynamic_cast<game::TitleScene*>(h.engine().scenes().find("titlescreen"));
    ASSERT_NE(title, nullptr);
    h.tap({20, 20});  // skips the intro
    h.runFrames(2);
    auto button = [&](std::size_t p) { return title->sprite(game::SpriteTag::BUTTON, p).lock(); };
    auto expectPlaced = [&](const char* name, std::size_t p) {
      auto s = button(p);
      ASSERT_TRUE(s && s->visibleInTree()) << name << " is not shown";
      for (const std::string& wrong : safe_places::misplaced(name, *s, h, screen)) ADD_FAILURE() << wrong;
    };
    expectPlaced("play", b::play);
    expectPlaced("options", b::options);
    h.tap(safe_places::middleOf(*button(b::options)));
    h.runFrames(2);
    expectPlaced("back", b::back);
    h.tap(safe_places::middleOf(*button(b::back)));
    h.runFrames(2);
    EXPECT_TRUE(button(b::play)->visibleInTree()) << "a tap on the drawn back button did not close the options";
  }
}

}  // namespace
