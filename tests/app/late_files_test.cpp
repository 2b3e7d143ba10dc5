// A browser fetches the game's files while it plays. A scene whose files come in after its
// entry was due (Play pressed, a transit's wait over) is read ahead once they are in, and
// entered once its document is built ahead: its entry only builds, as it does with its files
// there in time. The fetch is faked here; a desktop has every file from the start.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/scene_registry.h"
#include "tests/app/title_fixture.h"

namespace {

using namespace title_testing;
namespace b = game::titlebutton;

std::string documentOf(const std::string& scene) {
  for (const auto& sd : game::sceneDocuments())
    if (sd.scene == scene) return sd.document;
  return {};
}

// The title's Play, or a transit entered as a story ends: either waits to enter `next`.
struct Case {
  const char* name;
  const char* next;
  bool byTitle;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {{"PlayIntoTheOpeningStory", "story1", true},
                       {"TheOpeningStorysWayOutIntoTheFirstLevel", "urb1", false}};

class LateFilesTest : public TitleTest, public ::testing::WithParamInterface<Case> {
 protected:
  std::string held;  // the one document whose files are not in yet

  void SetUp() override {
    TitleTest::SetUp();
    game::registerAllScenes(eng.scenes());
    eng.scenes().setFilesCheck([this](const std::string& document) { return document != held; });
  }

  void leave(const Case& c) {
    if (c.byTitle) {
      enterMenu();
      tapButton(b::play);
    } else {
      eng.scenes().gotoScene("story1return");
      eng.endOfEvent();
    }
  }

  // Frames until `next` is entered, at most `ms`: whether its document was built ahead in
  // the frame before its entry.
  bool readyWhenEntered(const std::string& next, double ms) {
    bool ready = false;
    for (double end = now() + ms; now() < end && eng.scenes().current() != next;) {
      ready = eng.documents().readyAhead(documentOf(next));
      eng.runFrame();
    }
    return ready;
  }
};

TEST_P(LateFilesTest, FilesThatComeInLateAreReadAheadBeforeTheEntry) {
  const Case& c = GetParam();
  held = documentOf(c.next);
  ASSERT_FALSE(held.empty());
  leave(c);
  eng.advanceMs(3000);
  EXPECT_NE(eng.scenes().current(), c.next) << "entered without its files";
  EXPECT_TRUE(eng.activityIndicator()) << "waiting, with nothing shown that it is";
  EXPECT_EQ(eng.documents().readAheadPending(), 0u) << "read ahead before its files were in";

  held.clear();
  const double in = now();
  EXPECT_TRUE(readyWhenEntered(c.next, 3000)) << "entered before its document was built ahead";
  EXPECT_EQ(eng.scenes().current(), c.next);
  EXPECT_LT(now() - in, engine::SceneManager::kLateAheadMs) << "waited for more than the read ahead";
}

// A read ahead that never ends (a file damaged on its way, say) holds the player up for a
// while only: the scene is entered after kLateAheadMs, and its own load says what is wrong.
TEST_P(LateFilesTest, AReadAheadThatNeverEndsHoldsTheEntryUpForAWhileOnly) {
  const Case& c = GetParam();
  held = documentOf(c.next) + "-missing";
  eng.scenes().setAhead(c.next, {held, {}, {}, {}});
  leave(c);
  eng.advanceMs(3000);
  held.clear();
  const double in = now();
  readyWhenEntered(c.next, 2 * engine::SceneManager::kLateAheadMs);
  EXPECT_EQ(eng.scenes().current(), c.next);
  EXPECT_GE(now() - in, engine::SceneManager::kLateAheadMs);
}

INSTANTIATE_TEST_SUITE_P(Waits, LateFilesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
