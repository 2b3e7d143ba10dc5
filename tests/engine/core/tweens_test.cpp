/*
 * Checks how tweens drive a box's properties as engine time runs, including overlap, delay,
 * removal, cancelling and holding. The fixture puts the box on the stage; a case starts tweens
 * naming just the fields it needs, advances the engine and reads the box back. Completion
 * callbacks bump a local counter, which shows whether and how often they ran.
 */
#include "engine/core/tweens.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

struct TweenFixture : ::testing::Test {
  engine::Engine e;
  std::shared_ptr<engine::RectShape> box = e.stage().make<engine::RectShape>(10, 10, engine::Color{});
};

TEST_F(TweenFixture, LinearOverTheGivenTimeWithDefault500AndCompletion) {
  int done = 0;
  e.tweens().to(box, {.x = 100, .onComplete = [&] { ++done; }});
  e.advanceMs(250);
  EXPECT_NEAR(box->x(), 50, 0.01);
  e.advanceMs(250);
  EXPECT_DOUBLE_EQ(box->x(), 100);
  EXPECT_EQ(done, 1);
  e.advanceMs(100);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenFixture, LastStartedWinsWhileItRunsThenTheEarlierContinues) {
  e.tweens().to(box, {.alpha = 0, .timeMs = 1000});
  e.advanceMs(100);
  e.tweens().to(box, {.alpha = 1, .timeMs = 200});
  e.advanceMs(100);
  double underLater = box->alpha();
  EXPECT_GT(underLater, 0.9);  // the later one drives it up
  e.advanceMs(400);            // the later one has ended; the earlier one takes over again
  // The earlier tween's time kept running underneath: 600 of its 1000 ms are gone, so alpha is 1 -
  // 0.6 = 0.4.
  EXPECT_NEAR(box->alpha(), 0.4, 0.02);
}

TEST_F(TweenFixture, SeveralPropertiesAtOnceAndDelay) {
  e.tweens().to(box, {.x = 30, .y = 60, .rotation = 90, .timeMs = 300, .delayMs = 300});
  e.advanceMs(300);
  EXPECT_DOUBLE_EQ(box->x(), 0);
  e.advanceMs(300);
  EXPECT_DOUBLE_EQ(box->x(), 30);
  EXPECT_DOUBLE_EQ(box->y(), 60);
  EXPECT_DOUBLE_EQ(box->rotation(), 90);
}

TEST_F(TweenFixture, RemovedObjectEndsTheTweenSilently) {
  int done = 0;
  e.tweens().to(box, {.x = 100, .onComplete = [&] { ++done; }});
  e.advanceMs(100);
  box->removeSelf();
  // Stage and fixture both let go of the box, so the expired pointer shows that the tween does not
  // keep it alive either.
  std::weak_ptr<engine::RectShape> weak = box;
  box.reset();
  e.advanceMs(1000);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(e.tweens().count(), 0u);
}

TEST_F(TweenFixture, CancelStopsWithoutCompletion) {
  int done = 0;
  auto id = e.tweens().to(box, {.y = 100, .onComplete = [&] { ++done; }});
  e.advanceMs(100);
  e.tweens().cancel(id);
  double y = box->y();
  e.advanceMs(1000);
  EXPECT_EQ(box->y(), y);
  EXPECT_EQ(done, 0);
}

// Held at any point, before its delay is over or while it runs, a tween leaves its object
// alone and ends as late as it was held.
TEST_F(TweenFixture, AHeldTweenWaitsAndThenRunsOnForTheTimeItHadLeft) {
  struct Case {
    double delayMs, heldAtMs;
  };
  // Held a quarter of the way through (x = 25), held during the delay (x = 0), and held 100 ms
  // into the run after a 200 ms delay (x = 25 again).
  for (const Case c : {Case{0, 100}, Case{200, 100}, Case{200, 300}}) {
    box->setX(0);
    int done = 0;
    auto id = e.tweens().to(box, {.x = 100, .timeMs = 400, .delayMs = c.delayMs, .onComplete = [&] { ++done; }});
    e.advanceMs(c.heldAtMs);
    const double x = box->x();
    e.tweens().hold(id);
    EXPECT_TRUE(e.tweens().held(id));
    e.advanceMs(1000);
    EXPECT_EQ(box->x(), x) << "delay " << c.delayMs << ", held at " << c.heldAtMs;
    EXPECT_EQ(done, 0);
    e.tweens().resume(id);
    e.tweens().resume(id);  // a second resume changes nothing
    EXPECT_FALSE(e.tweens().held(id));
    // Stops 50 ms short of the end. For the last case 200 + 400 - 300 - 50 = 250 ms, and the final
    // 50 finish it.
    e.advanceMs(c.delayMs + 400 - c.heldAtMs - 50);
    EXPECT_LT(box->x(), 100);
    e.advanceMs(50);
    EXPECT_DOUBLE_EQ(box->x(), 100) << "delay " << c.delayMs << ", held at " << c.heldAtMs;
    EXPECT_EQ(done, 1);
  }
}

}  // namespace
