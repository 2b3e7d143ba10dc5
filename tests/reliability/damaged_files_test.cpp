// The whole game with one of its files damaged (cut short, or overwritten with noise): the
// damage is reported in one console line naming the file, and the game goes on: the level
// plays with what could be read, an image draws as a placeholder, a sound is silent, a save
// store starts again with what could still be read of it, the damaged copy kept aside.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

#include "app/harness/game_harness.h"
#include "engine/document/level_document.h"
#include "engine/engine.h"
#include "engine/store/save_store.h"
#include "levels/register_levels.h"
#include "runtime/save_keys.h"

namespace {

namespace fs = std::filesystem;

enum class Damage { truncated, garbage };

const char* nameOf(Damage d) { return d == Damage::truncated ? "truncated" : "garbage"; }
void PrintTo(Damage d, std::ostream* os) { *os << nameOf(d); }

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Cut to a third (the header stays, the body is cut off), or noise of the same length.
std::string damaged(const std::string& good, Damage d) {
  if (d == Damage::truncated) return good.substr(0, good.size() / 3);
  std::mt19937 rng(static_cast<unsigned>(good.size()));
  std::string out(good.size(), '\0');
  for (char& c : out) c = static_cast<char>(rng() & 0xFF);
  return out;
}

fs::path temporaryFolder(const char* what) {
  std::string pattern = (fs::temp_directory_path() / (std::string(what) + "-XXXXXX")).string();
  return mkdtemp(pattern.data());
}

std::size_t linesNaming(const game::GameHarness& game, const std::string& file) {
  std::size_t n = 0;
  for (const auto& line : game.console()) n += line.find(file) != std::string::npos;
  return n;
}

// The scenes that were current, each once, from now until `last` is current with its
// fade over (or ms have passed).
std::vector<std::string> roadTo(game::GameHarness& game, const std::string& last, double ms) {
  std::vector<std::string> road;
  const double end = game.nowMs() + ms;
  while (true) {
    const std::string now = game.currentScene();
    if (road.empty() || road.back() != now) road.push_back(now);
    if ((now == last && !game.engine().scenes().transitioning()) || game.nowMs() >= end) return road;
    game.runFrames(1);
  }
}

using Road = std::vector<std::string>;

// A copy of the game's assets for the suite; each case damages files in it and puts the
// good bytes back afterwards.
class AssetsCopy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    assets_ = temporaryFolder("damaged-assets");
    fs::copy(GAME_ASSETS_DIR, assets_, fs::copy_options::recursive);
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(assets_, ec);
  }
  void TearDown() override { restore(); }

  // The game ends, and every damaged file is as it was.
  void restore() {
    if (HasFailure() && game_)
      for (const auto& line : game_->console()) std::cerr << "console: " << line << '\n';
    game_.reset();
    for (const auto& [file, bytes] : originals_) writeFile(assets_ / file, bytes);
    originals_.clear();
  }

  void damage(const std::string& file, Damage how) {
    const std::string good = readFile(assets_ / file);
    ASSERT_FALSE(good.empty()) << file;
    originals_.emplace_back(file, good);
    writeFile(assets_ / file, damaged(good, how));
  }

  game::GameHarness& game() {
    if (!game_) {
      game::GameHarness::Options o;
      o.assetsRoot = assets_;
      game_ = std::make_unique<game::GameHarness>(o);
    }
    return *game_;
  }

  static fs::path assets_;
  std::vector<std::pair<std::string, std::string>> originals_;
  std::unique_ptr<game::GameHarness> game_;
};

fs::path AssetsCopy::assets_;

class DamagedAsset : public AssetsCopy, public ::testing::WithParamInterface<Damage> {
 protected:
  void damage(const std::string& file) { AssetsCopy::damage(file, GetParam()); }

  // Into the level the way the map takes the player, then some play, drawn as on a device.
  void playTheLevel() {
    game().enterScene("dt2load");
    ASSERT_TRUE(game().waitForScene("dt2", 5000)) << "current: " << game().currentScene();
    const fs::path shot = assets_.parent_path() / (assets_.filename().string() + "-shot.png");
    for (int i = 0; i < 10; ++i) {
      game().runFrames(30);
      ASSERT_TRUE(game().screenshot(shot));
    }
    fs::remove(shot);
  }

  // The way out still works: back to the map (or what stands in for it).
  void leaveTheLevel() {
    game().enterScene("dt2return");
    game().advanceMs(3000);
    EXPECT_NE(game().currentScene(), "dt2");
    EXPECT_FALSE(game().currentScene().empty());
  }
};

// Nothing to play: the level goes back the way its quit would, once the console has said
// why, and writes nothing; on a phone nobody reads the console.
TEST_P(DamagedAsset, ALevelWhoseDocumentDidNotLoadGoesBackWritingNothing) {
  struct Case {
    const char* document;
    std::map<std::string, bool> saves;  // committed first
    const char* from;
    Road road;
  };
  const Case cases[] = {
      {"dt2", {}, "dt2load", {"dt2load", "dt2", "dt2return", "spc1"}},
      {"dt2challenge", {}, "dt2loadChal", {"dt2loadChal", "dt2chall", "dt2returnChal", "spc1"}},
      // Before its first clear level 1 is reached from the opening story, and its quit
      // leads back to the title.
      {"urb1", {}, "story1return", {"story1return", "urb1", "titlescreenr2", "titlescreen"}},
      {"urb1", {{"scene1true", false}}, "urb1load", {"urb1load", "urb1", "urb1return", "spc1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    const std::string file = std::string("documents/") + c.document + ".tmj";
    damage(file);
    if (!c.saves.empty()) game().commitSaves(c.saves);
    const auto saved = game().savedValues();
    ASSERT_TRUE(game().replaceScene(c.from));
    // Up to the transit that removes the level, then on to where it leads.
    EXPECT_EQ(roadTo(game(), c.road[2], 10000), Road(c.road.begin(), c.road.begin() + 3));
    EXPECT_EQ(linesNaming(game(), c.document + std::string(".tmj")), 1u);
    EXPECT_TRUE(game().consoleHas("document " + std::string(c.document) + " falls short: it did not load"));
    EXPECT_EQ(game().savedValues(), saved);
    EXPECT_EQ(roadTo(game(), c.road[3], 5000), Road(c.road.begin() + 2, c.road.end()));
    EXPECT_FALSE(game().indicator());
    restore();
  }
}

TEST_P(DamagedAsset, TheTitleOrTheMapThatDidNotLoadEndsTheGame) {
  for (const char* document : {"title", "owmap"}) {
    SCOPED_TRACE(document);
    const std::string file = std::string("documents/") + document + ".tmj";
    damage(file);
    if (std::string(document) == "owmap") {
      EXPECT_FALSE(game().ended());
      game().enterScene("titlescreenload");
      game().advanceMs(3000);
    }
    EXPECT_EQ(game().ended(), std::optional<int>(1));
    EXPECT_EQ(linesNaming(game(), "cannot go on without " + (assets_ / file).string()), 1u);
    restore();
  }
}

TEST_P(DamagedAsset, AStoryThatDidNotLoadGoesOnToTheSceneAfterIt) {
  damage("documents/story1.tmj");
  ASSERT_TRUE(game().replaceScene("story1"));
  EXPECT_EQ(roadTo(game(), "urb1", 8000), (Road{"story1", "story1return", "urb1"}));
  EXPECT_EQ(linesNaming(game(), "story1.tmj"), 1u);
  EXPECT_TRUE(game().consoleHas("story story1: its document did not load; on to story1return"));
}

TEST_P(DamagedAsset, ATilesetLeavesItsSpritesWithoutImagesAndTheLevelPlays) {
  damage("documents/tilesets/downtown.tsj");
  playTheLevel();
  EXPECT_EQ(linesNaming(game(), "downtown.tsj"), 1u);
  EXPECT_GT(game().inspector()->inspectedDocument()->spriteCount(), 0u);
  leaveTheLevel();
}

TEST_P(DamagedAsset, ImagesDrawAsPlaceholdersAndSoundsAreSilent) {
  // The skyline behind the streets in both densities, the level's music and its jump sound.
  for (const char* f : {"images/tiles/downtown/skyline.png", "images/tiles/downtown/skyline-hd.png",
                        "sounds/mallp1.mp3", "sounds/jump.wav"})
    damage(f);
  playTheLevel();
  EXPECT_EQ(linesNaming(game(), "skyline.png"), 1u);
  // A short sound cut short plays as far as it goes; music cut short, or noise, not at all;
  // either way one line.
  for (const char* f : {"mallp1.mp3", "jump.wav"}) EXPECT_EQ(linesNaming(game(), f), 1u) << f;
  if (GetParam() == Damage::garbage) {
    for (const auto& s : game().takeSounds()) EXPECT_NE(s.file, "mallp1.mp3");
  }
  EXPECT_EQ(game().inspector()->describe()["level"]["phase"], "phasePlaying");
  leaveTheLevel();
}

// Every level, each with its own features and hooks, taken back by the same road: the
// level's start step enters its return transit, which removes it.
using EveryLevelDocumentDamaged = AssetsCopy;

TEST_F(EveryLevelDocumentDamaged, EachLevelGoesBackThroughItsReturnTransitSilentlyWritingNothing) {
  std::set<std::string> documents;
  for (const auto& level : levels::allLevelConfigs())
    if (documents.insert(level->document).second) damage("documents/" + level->document + ".tmj", Damage::truncated);
  game().commitSaves({{"scene1true", false}});  // level 1 cleared once: its quit leads to the map
  const auto saved = game().savedValues();
  game().takeSounds();
  for (const auto& level : levels::allLevelConfigs()) {
    SCOPED_TRACE(level->scene);
    ASSERT_TRUE(game().replaceScene(level->loadScene));
    EXPECT_EQ(roadTo(game(), level->returnScene, 10000), (Road{level->loadScene, level->scene, level->returnScene}));
    EXPECT_EQ(game().loadedScenes(), std::vector<std::string>{level->returnScene});
    for (const auto& played : game().takeSounds()) ADD_FAILURE() << "played " << played.file;
  }
  EXPECT_EQ(game().savedValues(), saved);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedAsset, ::testing::Values(Damage::truncated, Damage::garbage),
                         ::testing::PrintToStringParamName());

class DamagedSaves : public ::testing::TestWithParam<Damage> {
 protected:
  void SetUp() override { folder_ = temporaryFolder("damaged-saves"); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  fs::path folder_;
};

TEST_P(DamagedSaves, TheGameStartsWithFreshValuesAndKeepsTheDamagedStoreAside) {
  game::GameHarness::Options o;
  o.saveFolder = folder_;
  {
    game::GameHarness first(o);
    first.commitSaves({{"lv7s1", true}, {"owm1", true}});
  }
  const fs::path file = folder_ / engine::SaveStore::kFileName;
  const std::string good = readFile(file);
  ASSERT_GT(good.size(), 1000u);
  const std::string bad = damaged(good, GetParam());
  writeFile(file, bad);

  game::GameHarness game(o);
  EXPECT_EQ(linesNaming(game, engine::SaveStore::kFileName), 1u) << ::testing::PrintToString(game.console());
  EXPECT_FALSE(game.savedValues().count("lv7s1"));
  game.advanceMs(2000);
  EXPECT_FALSE(game.currentScene().empty());

  std::vector<fs::path> aside;
  for (const auto& e : fs::directory_iterator(folder_))
    if (e.path().filename().string().rfind("saves.db.damaged-", 0) == 0) aside.push_back(e.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFile(aside[0]), bad);

  // The fresh store keeps what the game commits from now on.
  game.commitSaves({{"owm1", true}});
  EXPECT_EQ(game.savedValues().at("owm1"), true);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedSaves, ::testing::Values(Damage::truncated, Damage::garbage),
                         ::testing::PrintToStringParamName());

// One row of a played game's store holding a value that is neither true nor false: the game
// keeps every other key, and the level reads its own fresh value for the lost one.
TEST(DamagedSavesKept, AStoreWithOneBadValueKeepsTheRestOfThePlayersProgress) {
  const fs::path folder = temporaryFolder("damaged-saves");
  game::GameHarness::Options o;
  o.saveFolder = folder;
  std::map<std::string, bool> played;
  for (const auto* k : game::allSaveKeys()) played[k->name] = !k->freshValue;
  { game::GameHarness(o).commitSaves(played); }
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / engine::SaveStore::kFileName).string().c_str(), &db), SQLITE_OK);
    const char* sql = "PRAGMA ignore_check_constraints = ON; UPDATE save_values SET value = 5 WHERE key = 'lv7s1'";
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }

  game::GameHarness game(o);
  ASSERT_EQ(linesNaming(game, engine::SaveStore::kFileName), 1u) << ::testing::PrintToString(game.console());
  EXPECT_EQ(linesNaming(game, std::to_string(played.size() - 1) + " keys kept, 1 lost"), 1u) << ::testing::PrintToString(game.console());
  auto kept = game.savedValues();
  auto expected = played;
  expected.erase("lv7s1");
  EXPECT_EQ(kept, expected);

  game.enterScene("dt2load");
  ASSERT_TRUE(game.waitForScene("dt2", 5000)) << "current: " << game.currentScene();
  // The first silver coin is back, as on a fresh install; the other two stay taken.
  auto coin = [&](std::size_t k) { return game.sprite("COLLECT", k + 1); };
  ASSERT_TRUE(coin(1) && coin(2) && coin(3));
  EXPECT_TRUE(coin(1)->visible());
  EXPECT_FALSE(coin(2)->visible());
  EXPECT_FALSE(coin(3)->visible());
  std::error_code ec;
  fs::remove_all(folder, ec);
}

}  // namespace
