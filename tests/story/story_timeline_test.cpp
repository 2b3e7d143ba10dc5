// Each story's timeline on the virtual clock, over its real document: a few checkpoints per
// story, before and after steps fire; and each document holds what its script addresses.
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "tests/story/story_fixture.h"

namespace story_testing {
namespace {

using T = SpriteTag;
// NaN equals nothing, itself included, so this marker has to be found with std::isnan; a test with
// == would miss it.
constexpr double kAsBuilt = std::numeric_limits<double>::quiet_NaN();  // the value the build left

// Rows are brace-initialised in this field order. A row that leaves out the last value gets the
// 1e-3 tolerance, and a few widen it to 0.02 or 1.
struct Check {
  double at;  // ms after the build step
  T tag;
  std::size_t index;
  char prop;  // x, y, s (xScale), S (yScale), a (alpha), r (rotation)
  double value;
  double tolerance = 1e-3;
};

// The letter is case-sensitive: 's' and 'S' are different scales. An unknown letter gives NaN,
// which is within no tolerance of anything, so EXPECT_NEAR fails and a mistyped row cannot pass
// unseen.
double read(const engine::DisplayObject& o, char prop) {
  switch (prop) {
    case 'x': return o.x();
    case 'y': return o.y();
    case 's': return o.xScale();
    case 'S': return o.yScale();
    case 'a': return o.alpha();
    case 'r': return o.rotation();
  }
  return std::nan("");
}

// The test runs the clock to each row's time in turn, so a row must not lie earlier than the one
// before it. Equal times are fine and check several values at one moment, as the two rows at 13400
// do.
struct StoryChecks {
  const char* scene;
  std::vector<Check> checks;  // in time order
};

// Built on the first call and shared afterwards. Rows often come in pairs around a step: SWRBG 2
// must still have its build x at 4950 and stand at 1200 by 9700, which pins the move between those
// two times.
const std::vector<StoryChecks>& table() {
  static const std::vector<StoryChecks> all = {
      {"story1",
       {{40, T::BG2, 1, 'a', 0},
        {2700, T::BG2, 1, 'a', 1},
        {4700, T::BG2, 1, 's', 2.5},
        {4950, T::SWRBG, 2, 'x', kAsBuilt},
        {9700, T::SWRBG, 2, 'x', 1200},
        {13400, T::CAR, 1, 'x', -490},
        {13400, T::CAR, 14, 'x', 100},
        {13650, T::SOLID, 1, 'y', kAsBuilt},
        {16300, T::SOLID, 1, 'y', 486},
        {16300, T::SOLID, 8, 'y', 36},
        {16300, T::SOLID, 13, 'a', 1},
        {21600, T::SOLID, 13, 'a', 0},  // the blink set
        {21600, T::ABALL, 1, 'a', 0.6, 0.02},
        {28600, T::SOLID, 13, 'a', 1},
        {33000, T::JUMPLTF, 5, 'y', 170, 1},  // the float loop's first leg
        {35000, T::JUMPLTF, 5, 'y', 130, 1},
        {42600, T::ENEMY, 5, 'a', 0},
        {54600, T::JUMPLTF, 10, 'x', 1300},
        {58000, T::TESTBG, 3, 'y', 50, 1},
        {68975, T::TESTBG, 4, 'a', 0},
        {69010, T::TESTBG, 3, 'a', 0},  // both at once, in one frame
        {69010, T::TESTBG, 4, 'a', 1},
        {73600, T::TESTBG, 4, 'x', 1010},
        {73600, T::TESTBG, 4, 'y', 220},
        {80450, T::ABALL, 7, 'a', 0},
        {90600, T::DEFAULTOVER, 6, 'S', 250},
        {131600, T::HIGH, 2, 'x', 220},
        {131600, T::HIGH, 1, 'a', 0},
        {133600, T::SLIDET, 7, 's', 0.5},
        {133600, T::SLIDET, 7, 'y', 18}}},
      {"story2dt",
       {{1400, T::SWRBG, 1, 'x', kAsBuilt},
        {6100, T::SWRBG, 1, 'x', 940},
        {9400, T::SLIDET, 1, 'a', 0},
        {10100, T::SLIDET, 1, 'a', 1},
        {11100, T::SLIDET, 2, 'a', 1},
        {11100, T::SWRBG, 1, 'a', 0},
        {11100, T::JUMPLTF, 3, 'a', 1},
        {11800, T::SLIDET, 2, 'a', 0},
        {16100, T::JUMPLTF, 5, 'x', 1550},
        {16100, T::JUMPLTF, 5, 'y', -18},
        {16100, T::JUMPLTF, 4, 'a', 1},
        {20600, T::JUMPLTF, 4, 'x', 1550}}},
      {"story3constr",
       {{900, T::SWRBG, 1, 'x', kAsBuilt},
        {3600, T::SWRBG, 1, 'x', 990},
        {7100, T::SWRBG, 2, 'x', 1270},
        {11100, T::SWRBG, 1, 'y', -110},
        {11100, T::SWRBG, 2, 'y', 550},
        {13100, T::JUMPLTF, 1, 'a', 1},
        {13100, T::JUMPLTF, 12, 'a', 1},
        {13100, T::JUMPLTF, 3, 'a', 0},
        {13100, T::TESTBG, 1, 'a', 1},
        {20100, T::TESTBG, 1, 'a', 0},
        {20100, T::JUMPLTF, 3, 'a', 1},
        {23100, T::TESTBG, 2, 's', 0.7},
        {23100, T::TESTBG, 2, 'x', 1065},
        {23100, T::JUMPLTF, 3, 's', 0.1},
        {23100, T::JUMPLTF, 3, 'y', 221}}},
      {"story4ao",
       {{900, T::DEFAULTOVER, 1, 'a', 0},
        {3600, T::DEFAULTOVER, 1, 'x', 1230},
        {3600, T::DEFAULTOVER, 1, 'a', 1},
        {3600, T::SWRBG, 1, 'a', 1},
        {4300, T::SWRBG, 3, 'a', 1},
        {7100, T::SWRBG, 4, 'a', 0},
        {10100, T::SWRBG, 2, 's', 45},
        {10100, T::DEFAULTOVER, 2, 'a', 0},
        {13100, T::SWRBG, 2, 'a', 0},
        {14100, T::TESTBG, 1, 'a', 1},
        {19100, T::TESTBG, 2, 'a', 1},
        {25100, T::TESTBG, 2, 'a', 0},
        {25100, T::TESTBG, 3, 'a', 1}}},
      {"story5final",
       {{1900, T::SWRBG, 1, 'a', 0},
        {3600, T::SWRBG, 1, 'a', 1},
        {6100, T::SWRBG, 3, 'y', 275},
        {8100, T::JUMPLTF, 1, 's', 1.3},
        {8100, T::JUMPLTF, 4, 's', 0.9},
        {25050, T::DEFAULTOVER, 1, 'a', 1},  // the first of ten blinks
        {25050, T::HIGH, 14, 'a', 1},
        {26050, T::HIGH, 14, 'a', 0},
        {43050, T::HIGH, 14, 'a', 1},  // the last, beside the fade-out at 42500
        {44600, T::TESTBG, 2, 'a', 0},
        {44600, T::HIGH, 14, 'a', 0},
        {56600, T::TESTBG, 7, 'r', 360},
        {62100, T::TESTBG, 7, 'x', 950},
        {62100, T::TESTBG, 7, 'y', 76},
        {62100, T::TESTBG, 4, 's', 1},
        {84800, T::ENEMY, 11, 'y', -9.8},
        {84800, T::ENEMY, 13, 'y', 14},
        {120900, T::MOVEP, 6, 's', 5.2},
        {120900, T::MOVEP, 6, 'S', 2.7},
        {120900, T::MOVEP, 1, 'x', 940},
        {152600, T::MOVEP, 4, 'a', 0}}},
      {"story5finalbegin",
       {{25050, T::HIGH, 14, 'a', 1}, {62100, T::TESTBG, 7, 'x', 950}, {152600, T::MOVEP, 4, 'a', 0}}},
  };
  return all;
}

class StoryTimeline : public StoryTest {};

// All stories share one test body. A failed ASSERT leaves it at once, so the stories after it are
// not tried, while a failed EXPECT only marks the row and goes on.
TEST_F(StoryTimeline, StepsFireAtTheirTimes) {
  for (const auto& story : table()) {
    SCOPED_TRACE(story.scene);
    auto* s = enter(story.scene);
    ASSERT_NE(s, nullptr);
    // Values as read straight after entering, before the clock is run to any check, keyed by
    // sprite and then by property. They must be taken here, since a later read could already
    // include a step's change.
    std::map<std::pair<int, std::size_t>, std::map<char, double>> built;
    for (const auto& c : story.checks)
      if (auto sp = at(*s, c.tag, c.index)) built[{static_cast<int>(c.tag), c.index}][c.prop] = read(*sp, c.prop);
    for (const auto& c : story.checks) {
      runTo(c.at);
      SCOPED_TRACE(std::string(game::tagName(c.tag)) + " " + std::to_string(c.index) + " " + c.prop + " at " +
                   std::to_string(c.at));
      // Looked up afresh for each row, so a sprite missing at that time fails here instead of
      // being read through an old pointer.
      auto sp = at(*s, c.tag, c.index);
      ASSERT_TRUE(sp);
      // A kAsBuilt row expects the value saved for this same sprite and property; other rows
      // expect their own number.
      const double want = std::isnan(c.value) ? built[{static_cast<int>(c.tag), c.index}][c.prop] : c.value;
      EXPECT_NEAR(read(*sp, c.prop), want, c.tolerance);
    }
    // The next story is entered on the same game, so this one is left and removed first. Nothing
    // may use s after this.
    game().enterScene("titlescreen");  // leaves the story; its return transit never runs
    game().engine().scenes().removeScene(story.scene);
    game().runFrames(1);
  }
}

// The clock is not run to any time after entering, so the tint has to come from the build and not
// from a later step.
TEST_F(StoryTimeline, TheRedBlinkSpriteIsTintedAtBuild) {
  for (const char* name : {"story5final", "story5finalbegin"}) {
    auto* s = enter(name);
    ASSERT_NE(s, nullptr);
    auto red = at(*s, T::HIGH, 14);
    ASSERT_TRUE(red);
    EXPECT_NEAR(red->tint().r, 0.988, 1e-3);
    EXPECT_NEAR(red->tint().g, 0.314, 1e-3);
    EXPECT_NEAR(red->tint().b, 0.314, 1e-3);
  }
}

// The repeating step of the opening story keeps ticking every 31 s until the teardown, and
// the hide timer aside, it is the only step still pending after the last one-shot step.
TEST_F(StoryTimeline, TheOpeningStorysFloatStepRepeatsUntilTheTeardown) {
  // One id is taken before the first repeat and used throughout, so the test also holds the timer
  // to keeping its id from one firing to the next.
  auto* s = enter("story1");
  ASSERT_NE(s, nullptr);
  auto& timers = game().engine().timers();
  const engine::TimerId repeat = s->timerIn("timer10");
  // Each time is 100 ms after a multiple of 31000, just past a firing, so about 30900 ms must
  // remain. The 20 ms tolerance covers a little more than one 60 Hz frame.
  for (double t : {31100.0, 62100.0, 93100.0, 124100.0}) {
    runTo(t);
    EXPECT_TRUE(timers.pending(repeat)) << t;
    EXPECT_NEAR(timers.remainingMs(repeat), 31000 - 100, 20) << t;
  }
  // The fifth firing would be due at 155000, so here the timer is still waiting; it must be paused
  // by now, not merely between two firings.
  runTo(135600);
  EXPECT_TRUE(timers.paused(repeat));
}

// Needs no running game: a bare engine loads each document, so a missing sprite shows up here
// without playing the story.
TEST(StoryDocuments, EachDocumentHoldsWhatItsScriptAddresses) {
  engine::Engine e;
  auto& c = e.documents().config();
  // The config is a reference into the engine's documents, so the tags are set before the first
  // load.
  c.tags = game::allTagNames();
  c.untaggedTag = "DEFAULT_TAG";
  for (const story::CutSceneScript* script : story::allStoryScripts()) {
    auto doc = e.documents().load(script->document);
    ASSERT_TRUE(doc->loaded()) << script->document;
    // The check answers with text, and empty text means that nothing is missing; otherwise the
    // failure prints it beside the scene's name.
    EXPECT_EQ(story::requirementsOf(*script).check(*doc), "") << script->scene;
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(doc->messages().empty()) << script->document << ": " << doc->messages().front();
    // The camera follows the hero, so nothing may move it: no body, no path.
    auto hero = doc->spritesByTag("MAINCHAR").at(1);
    ASSERT_TRUE(hero);
    EXPECT_FALSE(hero->hasPath());
    // One engine serves every script, so each document is removed before the next is loaded.
    doc->remove();
  }
}

}  // namespace
}  // namespace story_testing
