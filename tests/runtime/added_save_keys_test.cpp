// Keys a level that lives only in the tests adds to the catalogue: save keys while they live,
// seeded and erased as the catalogue's, and gone after.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/store/save_store.h"
#include "map/map_tables.h"
#include "runtime/save_keys.h"

namespace {

namespace fs = std::filesystem;
using game::SaveKeyFamily;

TEST(AddedSaveKeys, AreSaveKeysWhileTheyLiveSeededAndErasedAsTheCataloguesAre) {
  std::string tmpl = (fs::temp_directory_path() / "added-keys-XXXXXX").string();
  const fs::path folder = mkdtemp(tmpl.data());
  std::vector<std::string> console;
  engine::setLogSink([&](const std::string& l) { console.push_back(l); });
  // Keys of the first spot past every one the map has.
  const int n = worldmap::nextSpot().spot;
  const std::string coin = game::silverCoinKey(n, 1), guard = game::firstClearGuardKey(n + 1);
  {
    const game::AddedSaveKeys added({{coin, SaveKeyFamily::silverCoin, false, false, 4},
                                     {guard, SaveKeyFamily::firstClearGuard, true, true, 10}});
    ASSERT_NE(game::findSaveKey(coin), nullptr);
    EXPECT_TRUE(game::isCoinKey(coin));
    EXPECT_EQ(game::saveKeyCatalogue().size(), 222u);  // the game's own stay as they are
    // A name the catalogue has, or one added already, is refused.
    EXPECT_THROW(game::AddedSaveKeys({{"lv7s1", SaveKeyFamily::silverCoin, false, false, 4}}), std::invalid_argument);
    EXPECT_THROW(game::AddedSaveKeys({{coin, SaveKeyFamily::silverCoin, false, false, 4}}), std::invalid_argument);

    engine::SaveStore store;
    ASSERT_TRUE(store.open(folder));
    store.commitKeys({{coin, true}, {guard, false}});
    game::SaveBoxes boxes(store);
    boxes.openSeeded({guard});
    EXPECT_TRUE(boxes.is(guard, false));
    boxes.eraseProgress();
    EXPECT_TRUE(boxes.is(coin, false));
    EXPECT_TRUE(boxes.is(guard, true));
    store.close();
  }
  EXPECT_EQ(game::findSaveKey(coin), nullptr);
  EXPECT_EQ(game::findSaveKey(guard), nullptr);
  engine::setLogSink({});
  EXPECT_TRUE(console.empty()) << console.front();
  fs::remove_all(folder);
}

}  // namespace
