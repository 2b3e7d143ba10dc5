/*
 * Drives the title scene through its opening and checks what gets built, when the 41 intro timers
 * fire, what is seen and heard, and how a touch cuts the intro short. enterTitle builds the scene,
 * then runTo moves on to a time in milliseconds counted from that build, and runToWatching also
 * calls a lambda on the way so that passing states can be caught. Checks inside a test therefore
 * stand in time order. Sounds are read with takePlays, which hands over the plays since its last
 * call, so a test empties it before the span it measures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/app/title_fixture.h"

namespace {

using namespace title_testing;
namespace b = game::titlebutton;

// One frame at 60 per second, about 16.67 ms. Timers are seen to act on a frame, so a step due at
// 1500 may show up to one frame late; the timing checks use this as their tolerance.
constexpr double kFrame = 1000.0 / 60;

// A play together with the time since the build at which it was noticed, since the record itself
// is compared separately from its time.
struct Played {
  double ms;
  engine::PlayRecord record;
};

// --- the build --------------------------------------------------------------------------

TEST_F(TitleTest, TheBuildTakesEveryListIntoTheViewInZOrderWithTheArtFadedAndTheControlsHidden) {
  enterTitle();
  auto& t = title();
  ASSERT_NE(t.document(), nullptr);
  EXPECT_TRUE(t.document()->loaded());
  EXPECT_FALSE(t.document()->background());
  EXPECT_FALSE(t.animcancel());
  // One pending timer for each entry of kTimeline below; a step added to the intro changes both.
  EXPECT_EQ(t.pendingIntroTimers(), 41u);

  // Every sprite left the document's own layer, list by list in the table's order.
  auto* layer = t.document()->layer().lock().get();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->numChildren(), 0u);
  const SpriteTag order[] = {SpriteTag::BG3,    SpriteTag::BG2,     SpriteTag::DEFAULT_TAG, SpriteTag::CAR,
                             SpriteTag::SOLID,  SpriteTag::EFFECT,  SpriteTag::MOVEP,       SpriteTag::SWRBG,
                             SpriteTag::JUMPLTF, SpriteTag::DEFAULTOVER, SpriteTag::SLIDET, SpriteTag::ENEMY,
                             SpriteTag::MORE2,  SpriteTag::MORE,    SpriteTag::BUTTON,      SpriteTag::MAINCHAR,
                             SpriteTag::FG,     SpriteTag::FG2};
  // Starts below index 0 so the first sprite passes, and is not reset between lists: the last
  // sprite of one list must also lie under the first sprite of the next.
  std::ptrdiff_t last = -1;
  for (SpriteTag tag : order) {
    const auto& list = t.list(tag);
    // Sprite lists count from 1, so the loop runs up to and including size().
    for (std::size_t p = 1; p <= list.size(); ++p) {
      auto s = list.at(p);
      ASSERT_TRUE(s);
      const std::ptrdiff_t at = t.sceneView()->indexOf(s.get());
      EXPECT_GT(at, last) << game::tagName(tag) << " " << p;
      last = at;
    }
  }

  for (std::size_t p = 1; p <= 7; ++p) EXPECT_EQ(sprite(SpriteTag::JUMPLTF, p)->alpha(), 0) << p;
  EXPECT_EQ(sprite(SpriteTag::SLIDET, 5)->alpha(), 0);
  EXPECT_EQ(sprite(SpriteTag::SLIDET, 6)->alpha(), 0);
  // These are hidden by visibility, while the JUMPLTF art above is visible but fully transparent,
  // so the two need different checks.
  for (std::size_t p = 1; p <= 6; ++p) EXPECT_FALSE(sprite(SpriteTag::MORE2, p)->visible()) << p;
  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(shownButtons().empty());
  // Starts at 2 because SWRBG 1 is scenery. The other fourteen wait stopped on frame 1, which lets
  // the flash test tell a real replay from leftover state.
  for (std::size_t p = 2; p <= 15; ++p) {
    auto s = sprite(SpriteTag::SWRBG, p);
    EXPECT_EQ(s->animationName(), "starflash3Final") << p;
    EXPECT_EQ(s->animationFrame(), 1) << p;
    EXPECT_FALSE(s->animationPlaying()) << p;
  }
  // The camera test relies on this position: with the view at (-897, 10), the anchor lands on
  // screen at 1107 - 897 = 210 and 180 + 10 = 190.
  auto anchor = sprite(SpriteTag::MAINCHAR, 1);
  EXPECT_EQ(anchor->x(), 1107);
  EXPECT_EQ(anchor->y(), 180);
  EXPECT_EQ(anchor->width(), 31);
  EXPECT_EQ(anchor->height(), 90);
  // The first SOLID keeps the static body the document gives it rather than falling away.
  auto* body = engine::physics::bodyOf(*sprite(SpriteTag::SOLID, 1));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->type(), engine::physics::BodyType::staticBody);
}

TEST_F(TitleTest, AFirstSolidWithoutABodyOfItsOwnFallsAsADynamicBodyOnceTheTitleStarts) {
  // A copy of the title document whose first SOLID has no body.
  const fs::path root = saveDir / "assets";
  fs::create_directories(root / "documents");
  // Without the recursive option, copy takes the files directly inside tilesets but no subfolders.
  // It creates only the last folder of the target path, so documents must exist first.
  fs::copy(fs::path(GAME_ASSETS_DIR) / "documents" / "tilesets", root / "documents" / "tilesets");
  auto doc = nlohmann::json::parse(std::ifstream(fs::path(GAME_ASSETS_DIR) / "documents" / "title.tmj"));
  // A layer with no objects key yields null here, and looping over null runs zero times, so such
  // layers need no special case.
  for (auto& layer : doc["layers"])
    for (auto& o : layer["objects"])
      if (o.value("type", "") == "SOLID") {
        auto& props = o["properties"];
        // remove_if moves the kept properties to the front and erase drops the rest. Properties
        // must be an array, since erase throws on null.
        props.erase(std::remove_if(props.begin(), props.end(), [](const auto& p) { return p["name"] == "bodyType"; }),
                    props.end());
      }
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // enterTitle loads the copy.
  std::ofstream(root / "documents" / "title.tmj") << doc.dump(1);
  eng.documents().config().assetsRoot = root;
  eng.documents().config().documentsDir = root / "documents";

  enterTitle();
  auto solid = sprite(SpriteTag::SOLID, 1);
  auto* body = engine::physics::bodyOf(*solid);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->type(), engine::physics::BodyType::dynamicBody);
  // Taken before time runs on. y grows downward, so a fall shows as a larger y.
  const double y0 = solid->y();
  runTo(500);
  EXPECT_GT(solid->y(), y0 + 10);
}

// --- the timeline -------------------------------------------------------------------------

struct Step {
  const char* handle;
  double ms;
};
// Kept in handle order, not time order: from timer1s9 to timer1s36 the handles pair up as the show
// and hide of one star flash. timer1s15 shows at 14900 and timer1s16 hides at 15700, after
// timer1s17 has shown the next flash at 15200.
constexpr Step kTimeline[] = {
    {"timer1s1", 1500},   {"timer1s2", 3500},   {"timer1s3", 5500},   {"timer1s4", 6000},   {"timer1s5", 7000},
    {"timer1s5b", 8000},  {"timer1s6", 9300},   {"timer1s7", 9500},   {"timer1s8", 11050},  {"timer1s9", 11500},
    {"timer1s10", 12800}, {"timer1s11", 13000}, {"timer1s12", 13800}, {"timer1s13", 14000}, {"timer1s14", 14800},
    {"timer1s15", 14900}, {"timer1s16", 15700}, {"timer1s17", 15200}, {"timer1s18", 16000}, {"timer1s19", 15500},
    {"timer1s20", 16300}, {"timer1s21", 15800}, {"timer1s22", 16600}, {"timer1s23", 16100}, {"timer1s24", 16900},
    {"timer1s25", 16200}, {"timer1s26", 17000}, {"timer1s27", 16300}, {"timer1s28", 17100}, {"timer1s29", 16400},
    {"timer1s30", 17200}, {"timer1s31", 16500}, {"timer1s32", 17300}, {"timer1s33", 16600}, {"timer1s34", 17400},
    {"timer1s35", 16700}, {"timer1s36", 17500}, {"timer1s37", 16100}, {"timer1s38", 18300}, {"timer1s39", 19600},
    {"timer1s40", 21600}};

TEST_F(TitleTest, EachOfThe41IntroHandlesHoldsOneTimerThatFiresAtItsTime) {
  enterTitle();
  std::map<std::string, double> firedAt;
  // A handle of 0 is read below as fired, so each must be nonzero at the start or a timer that was
  // never set would pass as an early one.
  for (const auto& s : kTimeline) ASSERT_NE(title().introTimer(s.handle), 0u) << s.handle;
  // Runs past the last step at 21600. The count check keeps the first time a handle is seen at 0.
  runToWatching(22000, [&] {
    for (const auto& s : kTimeline)
      if (!firedAt.count(s.handle) && title().introTimer(s.handle) == 0) firedAt[s.handle] = sinceBuild();
  });
  // Stops here if a handle is absent, because the lookups below would insert it with time 0.
  ASSERT_EQ(firedAt.size(), 41u);
  for (const auto& s : kTimeline) {
    EXPECT_GE(firedAt[s.handle], s.ms) << s.handle;
    // The window is half open: timer1s1 must be seen from 1500 up to, but not including, about
    // 1516.67.
    EXPECT_LT(firedAt[s.handle], s.ms + kFrame) << s.handle;
  }
  EXPECT_EQ(title().pendingIntroTimers(), 0u);
}

TEST_F(TitleTest, AnIntroRunToItsEndPlaysItsSixSoundsAndThenTheMusicOnce) {
  enterTitle();
  eng.audio().takePlays();
  std::vector<Played> plays;
  runToWatching(26000, [&] {
    // Emptied at each call of the watcher, so every play is stamped close to the moment it
    // started.
    for (auto& p : eng.audio().takePlays()) plays.push_back({sinceBuild(), p});
  });
  // Each record holds channel, file and loops. The effects play once on channels 3 to 8; the music
  // loops on channel 1.
  const std::vector<Played> want = {{8000, {8, "meteortest0.wav", engine::Loops::once()}},
                                    {11500, {3, "meteortest.wav", engine::Loops::once()}},
                                    {13000, {4, "meteortest2.wav", engine::Loops::once()}},
                                    {14000, {5, "meteortest3.wav", engine::Loops::once()}},
                                    {14900, {6, "meteortest4.wav", engine::Loops::once()}},
                                    {15200, {7, "meteortest5more.mp3", engine::Loops::once()}},
                                    {18300, {1, "titleFull.mp3", engine::Loops::endless()}}};
  ASSERT_EQ(plays.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(plays[i].record, want[i].record) << i;
    EXPECT_NEAR(plays[i].ms, want[i].ms, kFrame) << plays[i].record.file;
  }
  EXPECT_EQ(eng.audio().state(1).status, engine::ChannelStatus::playing);
  EXPECT_DOUBLE_EQ(eng.audio().volume(1), 0.35);
  // Channel 2 gets the music volume too, although nothing is played on it in this run.
  EXPECT_DOUBLE_EQ(eng.audio().volume(2), 0.35);
}

TEST_F(TitleTest, EachStarFlashShowsItsSpriteAndPlaysItsAnimationForItsSpan) {
  struct Flash {
    double shown, hidden;
  };
  // Show and hide times of each flash, the same as timer1s9 to timer1s36. From the fourth on they
  // overlap, so several sprites are visible together.
  const Flash flashes[14] = {{11500, 12800}, {13000, 13800}, {14000, 14800}, {14900, 15700}, {15200, 16000},
                             {15500, 16300}, {15800, 16600}, {16100, 16900}, {16200, 17000}, {16300, 17100},
                             {16400, 17200}, {16500, 17300}, {16600, 17400}, {16700, 17500}};
  enterTitle();
  // Zero stands for not seen yet, which works because the first flash comes at 11500. A flash that
  // never happens keeps 0 and fails the checks at the end.
  double shownAt[14] = {}, hiddenAt[14] = {};
  bool replayed[14] = {};
  runToWatching(18000, [&] {
    for (int k = 0; k < 14; ++k) {
      auto s = sprite(SpriteTag::SWRBG, static_cast<std::size_t>(k + 2));
      if (!shownAt[k] && s->visible()) {
        shownAt[k] = sinceBuild();
        // Read at the moment the sprite appears, as the animation may have ended by the time the
        // run is over.
        replayed[k] = s->animationPlaying() && s->animationName() == "starflash3Final";
      }
      // Needs shownAt first; otherwise the hidden state before the flash would be taken for its
      // end.
      if (shownAt[k] && !hiddenAt[k] && !s->visible()) hiddenAt[k] = sinceBuild();
    }
  });
  for (int k = 0; k < 14; ++k) {
    EXPECT_NEAR(shownAt[k], flashes[k].shown, kFrame) << "flash " << k + 1;
    EXPECT_NEAR(hiddenAt[k], flashes[k].hidden, kFrame) << "flash " << k + 1;
    EXPECT_TRUE(replayed[k]) << "flash " << k + 1;
  }
  EXPECT_TRUE(sprite(SpriteTag::SWRBG, 1)->visible());  // scenery, never flashed
}

TEST_F(TitleTest, TheIntroMovesItsPiecesAndEndsOnTheTitleWithPlayAndOptions) {
  enterTitle();
  runTo(1500);
  auto piece5 = sprite(SpriteTag::SLIDET, 5);
  EXPECT_DOUBLE_EQ(piece5->xScale(), 0.9);  // 1136 by 640: the ratioOver177 row
  EXPECT_EQ(piece5->x(), 1131);
  EXPECT_EQ(piece5->y(), 155);
  EXPECT_TRUE(title().skipArmed());
  runTo(6000);
  EXPECT_NEAR(piece5->xScale(), 1, 1e-6);
  EXPECT_NEAR(sprite(SpriteTag::SLIDET, 6)->xScale(), 9, 1e-6);
  EXPECT_NEAR(sprite(SpriteTag::SLIDET, 6)->yScale(), 3, 1e-6);
  runTo(7000);
  // EFFECT has four path sprites and MOVEP two, hence the differing upper bound.
  for (auto tag : {SpriteTag::EFFECT, SpriteTag::MOVEP})
    for (std::size_t p = 1; p <= (tag == SpriteTag::EFFECT ? 4u : 2u); ++p)
      EXPECT_TRUE(sprite(tag, p)->pathRunning()) << game::tagName(tag) << " " << p;
  runTo(7500);
  EXPECT_NEAR(sprite(SpriteTag::SLIDET, 6)->x(), 1394, 1e-6);
  EXPECT_NEAR(sprite(SpriteTag::SLIDET, 6)->alpha(), 0, 1e-6);
  runTo(11500);
  // Every path sprite has shrunk; EFFECT 3 alone outlived the first fade.
  for (std::size_t p = 1; p <= 4; ++p) EXPECT_NEAR(sprite(SpriteTag::EFFECT, p)->xScale(), 0.05, 1e-6) << p;
  EXPECT_GT(sprite(SpriteTag::EFFECT, 3)->alpha(), 0);
  EXPECT_EQ(sprite(SpriteTag::EFFECT, 1)->alpha(), 0);
  runTo(16100);
  EXPECT_FALSE(title().skipArmed());
  EXPECT_TRUE(shownButtons().empty());
  // One frame before the end step, to show that the buttons do not come up early.
  runTo(19600 - kFrame);
  EXPECT_TRUE(shownButtons().empty());
  EXPECT_NEAR(sprite(SpriteTag::ENEMY, 1)->alpha(), 0.8, 1e-6);
  runTo(19600);
  EXPECT_EQ(shownButtons(), (std::vector<std::size_t>{b::play, b::options}));
  runTo(24100);
  EXPECT_NEAR(sprite(SpriteTag::JUMPLTF, 1)->alpha(), 1, 1e-6);
  EXPECT_NEAR(sprite(SpriteTag::JUMPLTF, 2)->alpha(), 1, 1e-6);  // the first picture
  EXPECT_NEAR(sprite(SpriteTag::JUMPLTF, 3)->alpha(), 0, 1e-6);
  EXPECT_NEAR(sprite(SpriteTag::JUMPLTF, 4)->alpha(), 1, 1e-6);
  EXPECT_NEAR(sprite(SpriteTag::JUMPLTF, 7)->alpha(), 1, 1e-6);
  EXPECT_NEAR(sprite(SpriteTag::ENEMY, 1)->alpha(), 0.3, 1e-6);
  // Both have grown to scale 9 while fading to nothing, so the end state is invisible but not
  // reset.
  for (std::size_t p : {5u, 6u}) {
    auto s = sprite(SpriteTag::JUMPLTF, p);
    EXPECT_NEAR(s->alpha(), 0, 1e-6) << p;
    EXPECT_NEAR(s->xScale(), 9, 1e-6) << p;
  }
  EXPECT_NEAR(sprite(SpriteTag::JUMPLTF, 5)->x(), 1407, 1e-6);
  EXPECT_NEAR(sprite(SpriteTag::JUMPLTF, 6)->x(), 1110, 1e-6);
  EXPECT_FALSE(title().animcancel());
  EXPECT_TRUE(device().empty());  // opening the title on a fresh install writes nothing
}

// --- the skip --------------------------------------------------------------------------------

TEST_F(TitleTest, ATouchWhileTheSkipIsArmedShowsTheStillTitleAndStartsTheMusicAtOnce) {
  enterTitle();
  runTo(2000);
  eng.audio().takePlays();
  // The checks follow before the finger lifts, which proves that the press alone skips.
  touch(TouchPhase::began, kEmptySpot);
  auto& t = title();
  EXPECT_TRUE(t.animcancel());
  EXPECT_FALSE(t.skipArmed());
  EXPECT_EQ(shownButtons(), (std::vector<std::size_t>{b::play, b::options}));
  for (std::size_t p : {1u, 2u, 4u, 5u, 6u}) EXPECT_TRUE(sprite(SpriteTag::MORE2, p)->visible()) << p;
  EXPECT_FALSE(sprite(SpriteTag::MORE2, 3)->visible());
  EXPECT_EQ(eng.audio().takePlays(),
            (std::vector<engine::PlayRecord>{{1, "titleFull.mp3", engine::Loops::endless()}}));
  EXPECT_EQ(t.heldSounds(), 2u);  // the intro sounds are gone, both music handles stay
  touch(TouchPhase::ended, kEmptySpot);

  // A second touch does nothing more; the intro plays on behind the still title, silently.
  tap(kEmptySpot, 2);
  const std::size_t pendingAfterSkip = t.pendingIntroTimers();
  // Only timer1s1 is due by 2000, leaving 40 of 41. The loose bound lets the skip cancel a few but
  // not the intro as a whole.
  EXPECT_GT(pendingAfterSkip, 30u);
  runTo(25000);
  EXPECT_EQ(t.pendingIntroTimers(), 0u);
  // The run passes 18300, where an unskipped intro starts the music, so an empty list shows that
  // it is not started a second time.
  EXPECT_TRUE(eng.audio().takePlays().empty());
  EXPECT_EQ(shownButtons(), (std::vector<std::size_t>{b::play, b::options}));
}

TEST_F(TitleTest, OnlyATouchThatBeginsWhileTheSkipIsArmedSkips) {
  struct Case {
    const char* what;
    double downAt, upAt;
    bool skips;
    // Read only when the lift comes before 3000; for the two cases near 16000 the value has no
    // effect.
    bool laterTouchSkips;  // a tap at 3000 ms
  };
  // The skip is armed from 1500 to 16100. The cases put the press before, across, just inside,
  // late inside and just after that span.
  const Case cases[] = {
      {"before the skip is armed", 1000, 1100, false, true},
      {"held across the arming: its lift neither skips nor disarms", 1000, 2000, false, true},
      {"just after the arming", 1500 + kFrame, 1600, true, true},
      {"late in the armed span", 16000, 16050, true, true},
      {"once disarmed", 16100 + kFrame, 16200, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    enterTitle();
    eng.audio().takePlays();
    runTo(c.downAt);
    touch(TouchPhase::began, kEmptySpot);
    runTo(c.upAt);
    touch(TouchPhase::ended, kEmptySpot);
    EXPECT_EQ(title().animcancel(), c.skips);
    // Time cannot run backwards, so the later tap is tried only when the first touch is over by
    // then.
    if (c.upAt < 3000) {
      runTo(3000);
      tap(kEmptySpot);
      EXPECT_EQ(title().animcancel(), c.laterTouchSkips);
    }
    runTo(19600);
    EXPECT_EQ(shownButtons(), (std::vector<std::size_t>{b::play, b::options}));
    // Skipped or not, the music must start exactly once: at the touch, or at the 18300 step.
    int musicStarts = 0;
    for (const auto& p : eng.audio().takePlays()) musicStarts += p.file == "titleFull.mp3";
    EXPECT_EQ(musicStarts, 1);
    // Takes the scene down so that the next case enters a newly built title with its timers at the
    // start.
    eng.scenes().removeScene(game::kTitleScene);
    eng.endOfEvent();
  }
}

TEST_F(TitleTest, OptionsOpenedAfterASkipAreNotUndoneByTheEndStep) {
  enterMenu();
  tapButton(b::options);
  // Passes 19600, the step that would otherwise bring up Play and Options over the open panel.
  runTo(21000);
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(shownButtons(), (std::vector<std::size_t>{b::back, b::info, b::erase}));
}

TEST_F(TitleTest, EnteringTheTitleAgainPlaysTheIntroFromItsStart) {
  enterMenu();
  eng.scenes().removeScene(game::kTitleScene);
  eng.endOfEvent();
  enterTitle();
  // The skip in enterMenu had set this flag; if it survived into the new scene, the second intro
  // would count as already skipped.
  EXPECT_FALSE(title().animcancel());
  EXPECT_EQ(title().pendingIntroTimers(), 41u);
  EXPECT_TRUE(shownButtons().empty());
}

}  // namespace
