/*
 * Checks when commits made during engine events reach the file. Commits gather in the engine's
 * store while a timer callback runs and are handed over when it ends, so the next callback finds
 * an empty queue; waitForWrites then lets the writer finish before a second store reads the
 * folder. Destroying the engine must write what no event handed over.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "tests/engine/store/store_fixture.h"

namespace {

using store_test::onDevice;
using store_test::TempFolder;

std::string keyName(int i) { return "key" + std::to_string(i); }

struct StoreEventsFixture : ::testing::Test {
  TempFolder folder;
  std::unique_ptr<engine::Engine> e = std::make_unique<engine::Engine>();
  void SetUp() override { ASSERT_TRUE(e->openStore(folder.path)); }
  void commitMany(int n, bool value) {
    for (int i = 0; i < n; ++i) e->store().openSaveBox(keyName(i)).commitValue(keyName(i), value);
  }
};

TEST_F(StoreEventsFixture, WhatOneTimerCallbackCommitsLandsTogetherAtTheEndOfIt) {
  // The 99s differ from the expected 0, so a callback that never ran fails the checks.
  std::size_t seenInside = 99, pendingInside = 0, pendingAfter = 99;
  bool secondSeesFirst = false;
  e->timers().schedule(10, [&] {
    commitMany(222, true);
    seenInside = onDevice(folder.path).size();
    pendingInside = e->store().pendingBoxes();
  });
  // Due in the same frame, but a separate event: the first one is already handed over, and
  // a box opened now sees it.
  e->timers().schedule(10, [&] {
    pendingAfter = e->store().pendingBoxes();
    secondSeesFirst = e->store().openSaveBox(keyName(221)).valueEquals(keyName(221), true);
    // Turns key0 to key2 false and leaves key3 true, so the file still holds 222 keys.
    commitMany(3, false);
  });
  e->runFrame();
  EXPECT_EQ(seenInside, 0u);
  EXPECT_EQ(pendingInside, 222u);
  EXPECT_EQ(pendingAfter, 0u);
  EXPECT_TRUE(secondSeesFirst);
  e->store().waitForWrites();
  auto device = onDevice(folder.path);
  ASSERT_EQ(device.size(), 222u);
  EXPECT_FALSE(device[keyName(0)]);
  EXPECT_TRUE(device[keyName(3)]);
  EXPECT_EQ(e->store().pendingBoxes(), 0u);
}

TEST_F(StoreEventsFixture, CommitsOfASceneStepAreWrittenBeforeTheNextEvent) {
  struct Committing : engine::Scene {
    using Scene::Scene;
    void prepare() override { engine().store().openSaveBox("prepared").commitValue("prepared", true); }
  };
  e->scenes().registerScene("s", [](engine::Engine& en) { return std::make_unique<Committing>(en); });
  bool seenByNextEvent = false;
  e->timers().schedule(10, [&] { e->scenes().gotoScene("s"); });
  e->timers().schedule(10, [&] {
    // No flush here: the end of the first callback must already have handed over the commit from
    // prepare().
    e->store().waitForWrites();
    seenByNextEvent = onDevice(folder.path).count("prepared") == 1;
  });
  e->runFrame();
  EXPECT_TRUE(seenByNextEvent);
}

TEST_F(StoreEventsFixture, EngineShutdownWritesWhatIsStillQueued) {
  commitMany(5, true);  // outside any event
  // No frame has run, so only the engine's destruction can write these five.
  e.reset();
  EXPECT_EQ(onDevice(folder.path).size(), 5u);
}

}  // namespace
