/*
 * Pins down the catalogue of save keys and the boxes that read and write them. The catalogue tests
 * fix its names, families, fresh and erase values and its order, since erasing progress is
 * described by numbered steps in that list. The box tests run on a temporary folder with the
 * console captured: they open boxes over a store, read, commit or erase through them, and then
 * look at the boxes, the console lines or, with a second store on the same folder, at what was
 * stored.
 */
#include "runtime/save_keys.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/save_store.h"
#include "map/map_tables.h"

namespace {

namespace fs = std::filesystem;
using game::SaveKeyFamily;
using game::saveKeyCatalogue;

// Keeps the catalogue's own order within the step, which the tests below rely on when they index
// into the result.
std::vector<std::string> namesOfStep(int step) {
  std::vector<std::string> out;
  for (const auto& k : saveKeyCatalogue())
    if (k.eraseStep == step) out.push_back(k.name);
  return out;
}

TEST(SaveKeyCatalogue, Holds222DistinctKeysInTheirFamilies) {
  const auto& keys = saveKeyCatalogue();
  ASSERT_EQ(keys.size(), 222u);
  std::set<std::string> names;
  std::map<SaveKeyFamily, int> perFamily;
  for (const auto& k : keys) {
    names.insert(k.name);
    ++perFamily[k.family];
    // Compares addresses, so the lookup must return the catalogue's own entry and not a copy. It
    // also catches a duplicate name, as one lookup cannot give both entries.
    EXPECT_EQ(game::findSaveKey(k.name), &k);
  }
  EXPECT_EQ(names.size(), 222u);
  using F = SaveKeyFamily;
  // The counts add up to the 222 above; 63 is 21 levels with three coins each. Comparing whole
  // maps also fails on a family that is not listed here.
  EXPECT_EQ(perFamily, (std::map<F, int>{{F::silverCoin, 63},
                                         {F::goldCoin, 63},
                                         {F::bonusGold, 1},
                                         {F::restartSpot, 21},
                                         {F::mapFresh, 1},
                                         {F::locationUnlocked, 21},
                                         {F::revealPending, 21},
                                         {F::firstClearGuard, 20},
                                         {F::openingStory, 1},
                                         {F::chapterStory, 3},
                                         {F::chapterEntered, 3},
                                         {F::challengeUnlocked, 1},
                                         {F::finalChallenge, 1},
                                         {F::fullerEnding, 1},
                                         {F::titlePicture, 1}}));
}

// Tries the first and last number of the numbered families and the names just outside them. Lookup
// is by exact case, so lv7S1 is no key although lv7s1 is one.
TEST(SaveKeyCatalogue, NamesFollowTheirFamiliesToTheirBoundaries) {
  for (const char* present :
       {"lv1s1", "lv1s3", "lv7s2", "lv21s3", "lv1g1", "lv7g3", "lv21g3", "lv22g2", "loc1", "loc2", "loc21", "owm1",
        "owm2", "owm22", "owm2anim", "owm3anim", "owm22anim", "owm3animUrb2", "owm4animMall", "owm11animMall",
        "owm22animMall", "scene1true", "scene2true", "scene4true", "scene2true1st", "scene4true1st", "unlok", "b2unlok",
        "final5movie", "hiddenimage"})
    EXPECT_NE(game::findSaveKey(present), nullptr) << present;
  // Past the last spot the map has (the game's own 22 and any it ships after them).
  const std::string past = std::to_string(worldmap::nextSpot().spot);
  for (const std::string& absent : std::vector<std::string>{"lv0s1", "lv1s0", "lv1s4", "lv22s1", "lv1g4", "lv22g1", "lv22g3", "loc0", "loc22", "owm0",
        "owm" + past, "owm1anim", "owm" + past + "anim", "owm2animMall", "owm3animMall", "owm23animMall",
        "owm" + past + "animMall", "owm2animUrb2", "owm4animUrb2", "scene1true1st", "scene5true", "scene5true1st",
        "lv7S1", ""})
    EXPECT_EQ(game::findSaveKey(absent), nullptr) << absent;
  // The guards start at spot 3, which has a suffix of its own; spots 4 to 22 share the other. That
  // is why owm3animMall and owm4animUrb2 are both absent above.
  EXPECT_EQ(game::firstClearGuardKey(3), "owm3animUrb2");
  EXPECT_EQ(game::firstClearGuardKey(4), "owm4animMall");
}

TEST(SaveKeyCatalogue, FreshValuesAreTrueOnlyWhereANewDeviceReadsTrue) {
  std::set<std::string> expectTrue{"scene1true", "loc1", "owm1", "owm2anim", "owm3animUrb2"};
  // Adds 19 guards to the five names above, so 24 keys start out true and the remaining 198 false.
  for (int n = 4; n <= 22; ++n) expectTrue.insert("owm" + std::to_string(n) + "animMall");
  std::set<std::string> freshTrue;
  for (const auto& k : saveKeyCatalogue()) {
    if (k.freshValue) freshTrue.insert(k.name);
    EXPECT_EQ(k.eraseValue, k.freshValue) << k.name;
  }
  EXPECT_EQ(freshTrue, expectTrue);
}

TEST(SaveKeyCatalogue, EraseOrderRunsInItsTenSteps) {
  int lastStep = 0;
  for (const auto& k : saveKeyCatalogue()) {
    // Steps may repeat but not go back, so each step is one unbroken run in the catalogue and the
    // lists checked below, joined in order, are the whole of it.
    EXPECT_GE(k.eraseStep, lastStep) << k.name;
    lastStep = k.eraseStep;
  }
  EXPECT_EQ(namesOfStep(1), (std::vector<std::string>{"scene1true"}));
  EXPECT_EQ(namesOfStep(2), (std::vector<std::string>{"scene2true", "scene2true1st", "scene3true", "scene3true1st",
                                                      "scene4true", "scene4true1st"}));
  EXPECT_EQ(namesOfStep(3), (std::vector<std::string>{"final5movie", "hiddenimage"}));

  const auto coins = namesOfStep(4);
  // 21 levels with three silver and three gold keys make 126, and the bonus gold is one more. A
  // level's six keys stand together, so level 2 begins at index 6 and the bonus comes last, at
  // 126.
  ASSERT_EQ(coins.size(), 127u);
  EXPECT_EQ(std::vector<std::string>(coins.begin(), coins.begin() + 7),
            (std::vector<std::string>{"lv1s1", "lv1s2", "lv1s3", "lv1g1", "lv1g2", "lv1g3", "lv2s1"}));
  EXPECT_EQ(coins[125], "lv21g3");
  EXPECT_EQ(coins[126], "lv22g2");

  EXPECT_EQ(namesOfStep(5), (std::vector<std::string>{"unlok", "b2unlok"}));
  EXPECT_EQ(namesOfStep(6), (std::vector<std::string>{"loc1"}));
  const auto spots = namesOfStep(7);
  ASSERT_EQ(spots.size(), 20u);
  EXPECT_EQ(spots.front(), "loc2");
  EXPECT_EQ(spots.back(), "loc21");
  EXPECT_EQ(namesOfStep(8), (std::vector<std::string>{"owm1"}));

  const auto map = namesOfStep(9);
  // Spots 2 to 22 give two keys each, 42 in all. Spot n has its pair from index 2 * (n - 2), so
  // spot 22 is at 40 and 41.
  ASSERT_EQ(map.size(), 42u);
  EXPECT_EQ(std::vector<std::string>(map.begin(), map.begin() + 4),
            (std::vector<std::string>{"owm2", "owm2anim", "owm3", "owm3anim"}));
  EXPECT_EQ(map[40], "owm22");
  EXPECT_EQ(map[41], "owm22anim");

  const auto guards = namesOfStep(10);
  ASSERT_EQ(guards.size(), 20u);
  EXPECT_EQ(guards[0], "owm3animUrb2");
  EXPECT_EQ(guards[1], "owm4animMall");
  EXPECT_EQ(guards[19], "owm22animMall");
}

TEST(SaveKeyCatalogue, CoinKeysAreTheLevelCoinsAndTheBonusGold) {
  int coins = 0;
  // The bool counts as 0 or 1, so the sum is the number of coin keys: the same 127 as in erase
  // step 4.
  for (const auto& k : saveKeyCatalogue()) coins += game::isCoinKey(k.name);
  EXPECT_EQ(coins, 127);
  EXPECT_TRUE(game::isCoinKey("lv22g2"));
  EXPECT_FALSE(game::isCoinKey("loc1"));
  EXPECT_FALSE(game::isCoinKey("nonsense"));
}

struct SaveBoxesFixture : ::testing::Test {
  fs::path folder;
  std::vector<std::string> console;
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "save-keys-XXXXXX").string();
    // mkdtemp replaces the X's in place and creates the folder, so it needs a writable buffer;
    // each test gets a folder of its own.
    folder = mkdtemp(tmpl.data());
    engine::setLogSink([this](const std::string& l) { console.push_back(l); });
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture and must be gone before the fixture is destroyed.
    engine::setLogSink({});
    fs::remove_all(folder);
  }
  // Reads through a store of its own, so it shows what reached the folder and not what the tested
  // store holds in memory. The tests close their store before calling it. A key that was not
  // stored is missing from the map.
  std::map<std::string, bool> device() {
    engine::SaveStore reader;
    reader.open(folder);
    std::map<std::string, bool> out;
    for (const auto& v : reader.storedValues()) out[v.key] = v.value;
    return out;
  }
  static std::vector<std::string> allNames() {
    std::vector<std::string> names;
    for (const auto& k : saveKeyCatalogue()) names.push_back(k.name);
    return names;
  }
};

TEST_F(SaveBoxesFixture, SeededBoxesReadTheirFreshValuesAndWriteNothing) {
  engine::SaveStore store;
  ASSERT_TRUE(store.open(folder));
  game::SaveBoxes boxes(store);
  boxes.openSeeded(allNames());
  for (const auto& k : saveKeyCatalogue()) {
    EXPECT_TRUE(boxes.is(k.name, k.freshValue)) << k.name;
    // Asking for the opposite value too tells a box that holds a value from one that agrees to
    // anything.
    EXPECT_FALSE(boxes.is(k.name, !k.freshValue)) << k.name;
  }
  store.close();
  EXPECT_TRUE(device().empty());
  EXPECT_TRUE(console.empty());
}

// A box without a value answers false to both questions, so a false answer to one value does not
// mean that the box holds the other.
TEST_F(SaveBoxesFixture, UnseededBoxesReadNeitherValue) {
  engine::SaveStore store;
  game::SaveBoxes boxes(store);
  boxes.openUnseeded({"lv7s1"});
  EXPECT_FALSE(boxes.is("lv7s1", true));
  EXPECT_FALSE(boxes.is("lv7s1", false));
}

TEST_F(SaveBoxesFixture, EraseCommitsEveryKeyBackToItsEraseValue) {
  engine::SaveStore store;
  ASSERT_TRUE(store.open(folder));
  std::map<std::string, bool> played;
  // Each key starts at the opposite of its erase value, so one that the erase skipped would show:
  // lv7s1 is stored as true and must come back false.
  for (const auto& k : saveKeyCatalogue()) played[k.name] = !k.eraseValue;
  store.commitKeys(played);
  store.flush();

  game::SaveBoxes boxes(store);
  boxes.openSeeded({"scene1true", "hiddenimage"});  // a scene that holds only a few of them
  boxes.eraseProgress();
  store.close();

  const auto after = device();
  ASSERT_EQ(after.size(), game::allSaveKeys().size());  // the catalogue's and any later spot's
  for (const auto& k : saveKeyCatalogue()) EXPECT_EQ(after.at(k.name), k.eraseValue) << k.name;
  // Only two boxes were opened before the erase, yet afterwards they all have to answer with the
  // erased values, without a console line.
  for (const auto& k : saveKeyCatalogue()) EXPECT_TRUE(boxes.is(k.name, k.eraseValue)) << k.name;
  EXPECT_TRUE(console.empty());
}

TEST_F(SaveBoxesFixture, ABoxUsedWithoutBeingOpenedIsReportedOnTheConsole) {
  engine::SaveStore store;
  game::SaveBoxes boxes(store);
  boxes.openSeeded({"notAKey"});
  EXPECT_EQ(console.size(), 1u);
  EXPECT_FALSE(boxes.is("notAKey", true));
  // The fresh value of owm1 is true, so this shows that an unopened box does not fall back on it.
  // The two reads together add one console line.
  EXPECT_FALSE(boxes.is("owm1", true));
  EXPECT_EQ(console.size(), 2u);
  boxes.commit("owm1", false);
  EXPECT_EQ(console.size(), 3u);
  // The commit is reported but still takes effect: false is the committed value, not the fresh
  // one.
  EXPECT_TRUE(boxes.is("owm1", false));
}

}  // namespace
