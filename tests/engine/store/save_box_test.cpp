/*
 * Exercises box handles of a SaveStore against a real file in a temporary folder. Persisting or
 * committing through a handle queues its box in the store, and flush or close brings the queue to
 * the file. What landed is judged by opening another store on the same folder, since the first
 * store's own answers could come from memory. The later tests cover a store with no file, handles
 * that outlive their store, and the count of finished write batches.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/store/save_store.h"
#include "tests/engine/store/store_fixture.h"

namespace {

using store_test::onDevice;
using store_test::TempFolder;

struct SaveBoxFixture : ::testing::Test {
  TempFolder folder;
  engine::SaveStore store;
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no fixture test runs on an
  // unopened store.
  void SetUp() override { ASSERT_TRUE(store.open(folder.path)); }
  // Writes what is queued, as the end of an event does, and reads the device afresh.
  std::map<std::string, bool> device() {
    // Because of the flush, an empty map shows that nothing was queued, not that a write was still
    // to come. It also empties the queue, so pendingBoxes() has to be checked before device() is
    // called.
    store.flush();
    return onDevice(folder.path);
  }
};

TEST_F(SaveBoxFixture, ValueEqualsHoldsOnlyForTheExactValue) {
  struct Case {
    const char* what;
    std::optional<bool> held;
    bool equalsTrue, equalsFalse;
  };
  const Case cases[] = {
      {"no value", std::nullopt, false, false},
      {"true", true, true, false},
      {"false", false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Nothing here is persisted, so each fresh handle on "k" starts without the previous case's
    // value.
    auto box = store.openSaveBox("k");
    if (c.held) box.storeValue("k", *c.held);
    // With no value held both checks are false, so a false answer for true does not mean that
    // false is stored.
    EXPECT_EQ(box.valueEquals("k", true), c.equalsTrue);
    EXPECT_EQ(box.valueEquals("k", false), c.equalsFalse);
  }
}

TEST_F(SaveBoxFixture, SeedIsNeverPersistedByItselfAndNeverOverwrites) {
  auto seeded = store.openSaveBox("seeded");
  seeded.seedValue("seeded", true);
  EXPECT_TRUE(seeded.valueEquals("seeded", true));
  EXPECT_EQ(store.pendingBoxes(), 0u);
  EXPECT_TRUE(device().empty());

  auto stored = store.openSaveBox("stored");
  stored.storeValue("stored", false);
  stored.seedValue("stored", true);
  EXPECT_TRUE(stored.valueEquals("stored", false));

  // A value the device holds is not overwritten by a seed either.
  store.openSaveBox("held").commitValue("held", true);
  store.flush();
  engine::SaveStore later;
  ASSERT_TRUE(later.open(folder.path));
  auto held = later.openSaveBox("held");
  held.seedValue("held", false);
  EXPECT_TRUE(held.valueEquals("held", true));
}

TEST_F(SaveBoxFixture, StoreStaysInMemoryUntilPersisted) {
  auto box = store.openSaveBox("k");
  box.storeValue("k", true);
  EXPECT_TRUE(device().empty());
  box.persistBox();
  EXPECT_EQ(device(), (std::map<std::string, bool>{{"k", true}}));
}

TEST_F(SaveBoxFixture, CommitIsVisibleToAFreshStoreObject) {
  store.openSaveBox("a").commitValue("a", true);
  store.openSaveBox("b").commitValue("b", false);
  // No flush comes first: close() itself has to bring both queued commits to the file before the
  // next store opens it.
  store.close();
  engine::SaveStore next;
  ASSERT_TRUE(next.open(folder.path));
  EXPECT_TRUE(next.openSaveBox("a").valueEquals("a", true));
  EXPECT_TRUE(next.openSaveBox("b").valueEquals("b", false));
  EXPECT_FALSE(next.openSaveBox("c").valueEquals("c", true));
  EXPECT_FALSE(next.openSaveBox("c").valueEquals("c", false));
}

TEST_F(SaveBoxFixture, AHandleSeesTheDeviceAsOpenedPlusItsOwnWritesOnly) {
  store.openSaveBox("k").commitValue("k", false);
  // Opened while false is still only queued, yet it must read false: opening looks at queued
  // values as well as the file.
  auto early = store.openSaveBox("k");
  store.openSaveBox("k").commitValue("k", true);
  EXPECT_TRUE(early.valueEquals("k", false));
  EXPECT_TRUE(store.openSaveBox("k").valueEquals("k", true));  // opened after the commit

  store.flush();
  EXPECT_TRUE(early.valueEquals("k", false));
  early.storeValue("k", true);
  EXPECT_TRUE(early.valueEquals("k", true));
}

TEST_F(SaveBoxFixture, PersistWritesTheWholeBox) {
  auto box = store.openSaveBox("box");
  box.seedValue("seeded", true);
  box.storeValue("stored", false);
  // Persisting takes seeded values along with stored ones, although a seed alone queues nothing.
  box.persistBox();
  store.flush();
  engine::SaveStore next;
  ASSERT_TRUE(next.open(folder.path));
  EXPECT_EQ(next.storedValues(), (std::vector<engine::StoredValue>{{"box", "seeded", true}, {"box", "stored", false}}));
}

TEST_F(SaveBoxFixture, NamesAreDataWhateverTheyHold) {
  // The length 10 keeps the bytes after the NUL (3 + 1 + 6); without it the string would end at
  // "nul".
  const std::string names[] = {
      "plain", "it's", "a\"b", "x'); DROP TABLE save_values; --", "%_*?", "naïve ✓", std::string("nul\0inside", 10), "",
  };
  for (const auto& n : names) store.openSaveBox(n).commitValue(n, true);
  store.flush();
  engine::SaveStore next;
  ASSERT_TRUE(next.open(folder.path));
  for (const auto& n : names) EXPECT_TRUE(next.openSaveBox(n).valueEquals(n, true)) << n;
  EXPECT_EQ(next.storedValues().size(), std::size(names));
}

TEST_F(SaveBoxFixture, CommitKeysAndStoredValuesServeTools) {
  store.commitKeys({{"a", true}, {"b", false}});
  // Each key goes into a box of its own name, so {"a", true} becomes box "a", key "a".
  EXPECT_EQ(store.storedValues(), (std::vector<engine::StoredValue>{{"a", "a", true}, {"b", "b", false}}));
  EXPECT_EQ(device(), (std::map<std::string, bool>{{"a", true}, {"b", false}}));
}

TEST(SaveStoreInMemory, WorksUntilOpenedAndDropsItsValuesForTheFile) {
  engine::SaveStore store;
  EXPECT_FALSE(store.persistent());
  store.openSaveBox("k").commitValue("k", true);
  store.flush();
  EXPECT_TRUE(store.openSaveBox("k").valueEquals("k", true));

  TempFolder folder;
  ASSERT_TRUE(store.open(folder.path));
  EXPECT_TRUE(store.persistent());
  EXPECT_TRUE(store.storedValues().empty());
  EXPECT_TRUE(onDevice(folder.path).empty());
}

TEST(SaveStoreInMemory, AHandleOutlivingItsStoreIsHarmless) {
  engine::SaveBox orphan;
  {
    engine::SaveStore store;
    orphan = store.openSaveBox("k");
  }
  // The store is gone, so the commit can reach no file, but the handle must still keep the value
  // for its own reads.
  orphan.commitValue("k", true);
  EXPECT_TRUE(orphan.valueEquals("k", true));
  engine::SaveBox nothing;
  // This handle was never given a store; the test asks only that the call returns.
  nothing.commitValue("k", true);
}

// Rewriting what the file holds would cost a transaction (and in a browser a copy to its
// storage) for nothing; a value changed and changed back within one event is still written.
TEST_F(SaveBoxFixture, ACommitOfWhatTheFileHoldsIsNoWrite) {
  engine::SaveBox box = store.openSaveBox("spot");
  box.commitValue("spot", true);
  store.flush();
  ASSERT_EQ(store.writesDone(), 1u);

  store.openSaveBox("spot").commitValue("spot", true);
  EXPECT_EQ(store.pendingBoxes(), 0u);
  store.flush();
  EXPECT_EQ(store.writesDone(), 1u);

  box.commitValue("spot", false);
  // With true in the file and false queued, skipping this commit because it matches the file would
  // let the flush write false.
  box.commitValue("spot", true);
  EXPECT_EQ(device(), (std::map<std::string, bool>{{"spot", true}}));

  // A box the file has never held is written, whatever its value.
  store.openSaveBox("fresh").commitValue("fresh", false);
  EXPECT_EQ(device(), (std::map<std::string, bool>{{"fresh", false}, {"spot", true}}));
}

// A browser copies the files out after each batch the writer finishes: one count per
// batch, none for a flush with nothing queued or for a store that has no file.
TEST_F(SaveBoxFixture, WritesDoneCountsEachBatchTheWriterFinished) {
  EXPECT_EQ(store.writesDone(), 0u);
  engine::SaveBox box = store.openSaveBox("progress");
  box.commitValue("a", true);
  box.commitValue("b", true);
  store.flush();
  EXPECT_EQ(store.writesDone(), 1u) << "one event's commits are one batch";
  store.flush();
  EXPECT_EQ(store.writesDone(), 1u) << "nothing was queued";
  box.commitValue("a", false);
  store.flush();
  EXPECT_EQ(store.writesDone(), 2u);

  engine::SaveStore memoryOnly;
  engine::SaveBox kept = memoryOnly.openSaveBox("progress");
  kept.commitValue("a", true);
  memoryOnly.flush();
  EXPECT_EQ(memoryOnly.writesDone(), 0u);
}

}  // namespace
