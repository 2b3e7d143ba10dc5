// Keys a level that lives only in the tests adds to the catalogue: save keys while they live,
// seeded and erased as the catalogue's, and gone after.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/store/save_store.h"
#include "runtime/save_keys.h"

namespace {

namespace fs = std::filesystem;
using game::SaveKeyFamily;

TEST(AddedSaveKeys, AreSaveKeysWhileTheyLiveSeededAndErasedAsTheCataloguesAre) {
  std::string tmpl = (fs::temp_directory_path() / "added-keys-XXXXXX").string();
  const fs::path folder = mkdtemp(tmpl.data());
  std::vector<std::string> console;
  engine::setLogSink([&](const std::string& l) { console.push_back(l); });
  {
    const game::AddedSaveKeys added({{"lv23s1", SaveKeyFamily::silverCoin, false, false, 4},
                                     {"owm24animMall", SaveKeyFamily::firstClearGuard, true, true, 10}});
    ASSERT_NE(game::findSaveKey("lv23s1"), nullptr);
    EXPECT_TRUE(game::isCoinKey("lv23s1"));
    EXPECT_EQ(game::saveKeyCatalogue().size(), 222u);  // the game's own stay as they are
    // A name the catalogue has, or one added already, is refused.
    EXPECT_THROW(game::AddedSaveKeys({{"lv7s1", SaveKeyFamily::silverCoin, false, false, 4}}), std::invalid_argument);
    EXPECT_THROW(game::AddedSaveKeys({{"lv23s1", SaveKeyFamily::silverCoin, false, false, 4}}), std::invalid_argument);

    engine::SaveStore store;
    ASSERT_TRUE(store.open(folder));
    store.commitKeys({{"lv23s1", true}, {"owm24animMall", false}});
    game::SaveBoxes boxes(store);
    boxes.openSeeded({"owm24animMall"});
    EXPECT_TRUE(boxes.is("owm24animMall", false));
    boxes.eraseProgress();
    EXPECT_TRUE(boxes.is("lv23s1", false));
    EXPECT_TRUE(boxes.is("owm24animMall", true));
    store.close();
  }
  EXPECT_EQ(game::findSaveKey("lv23s1"), nullptr);
  EXPECT_EQ(game::findSaveKey("owm24animMall"), nullptr);
  engine::setLogSink({});
  EXPECT_TRUE(console.empty()) << console.front();
  fs::remove_all(folder);
}

}  // namespace
