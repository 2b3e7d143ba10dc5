#include "tests/levels/guide_level.h"

#include <stdlib.h>

#include <fstream>
#include <optional>
#include <stdexcept>

#include "engine/engine.h"
#include "levels/level_common.h"
#include "levels/register_levels.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/level_scene.h"
#include "runtime/role_writers.h"
#include "tools/leveldoc/leveldoc.h"
#include "tools/leveldoc/levels/first_course.h"
#include "tools/leveldoc/levels/owmap.h"
#include "tests/levels/guideride_level.h"

namespace leveldoc::levels {
void guideride(Map& map);  // tests/levels/guideride_course.cpp, as the registry declares a course
}

namespace guide_level {

namespace fs = std::filesystem;
using game::SpriteTag;

namespace {

constexpr double kStartX = leveldoc::levels::kFirstCourseStartX, kStartY = leveldoc::levels::kFirstCourseStartY;

struct Assets {
  fs::path root;
  std::vector<std::string> warnings, rideWarnings;

  Assets() {
    std::string pattern = (fs::temp_directory_path() / "guide-assets-XXXXXX").string();
    root = mkdtemp(pattern.data());
    fs::copy(GAME_ASSETS_DIR, root, fs::copy_options::recursive);
    leveldoc::Map map(std::string(kScene), root);
    document(map);
    warnings = map.check();
    std::ofstream(root / "documents" / (std::string(kScene) + ".tmj"), std::ios::binary) << map.text();
    leveldoc::Map ride(std::string(kRideScene), root);
    leveldoc::levels::guideride(ride);
    rideWarnings = ride.check();
    std::ofstream(root / "documents" / (std::string(kRideScene) + ".tmj"), std::ios::binary) << ride.text();
    leveldoc::Map world("owmap", root);
    mapDocument(world);
    std::ofstream(root / "documents" / "owmap.tmj", std::ios::binary) << world.text();
  }
  ~Assets() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

const Assets& assets() {
  static const Assets made;
  return made;
}

// The scene's name, kept for as long as the program runs: the transit rows hold views of it.
std::string_view kept(std::string_view scene) {
  static const std::string names[] = {std::string(kScene), std::string(kScene) + "load", std::string(kScene) + "reload",
                                      std::string(kScene) + "return", std::string(kRideScene),
                                      std::string(kRideScene) + "load", std::string(kRideScene) + "reload",
                                      std::string(kRideScene) + "return"};
  for (const auto& n : names)
    if (n == scene) return n;
  throw std::invalid_argument("no level of the guide's is called " + std::string(scene));
}

const std::vector<transit::TransitRow>& transitRows(std::string_view scene) {
  using transit::TransitKind;
  using transit::kMapScene;
  // As the table's own rows for a level launched from the map: a second's wait and fade, the
  // indicator on, a collection at both steps; the return takes the player's listeners off.
  auto rowsOf = [](std::string_view level) {
    const std::string s(level);
    return std::vector<transit::TransitRow>{
        {kept(s + "load"), TransitKind::load, kMapScene, kept(s), 1000, 1000, true, true, {}, false, true},
        {kept(s + "reload"), TransitKind::reload, kept(s), kept(s), 1000, 1000, true, true, {}, false, true},
        {kept(s + "return"), TransitKind::levelReturn, kept(s), kMapScene, 1000, 1000, true, true,
         transit::kPlayerAndMover, false, true},
    };
  };
  static const std::vector<transit::TransitRow> guide = rowsOf(kScene), ride = rowsOf(kRideScene);
  return kept(scene) == kScene ? guide : ride;
}

const worldmap::SpotRow& rideSpotRow() {
  static const worldmap::SpotRow row = [] {
    worldmap::SpotRow r = spotRow();
    r.load = std::string(kRideScene) + "load";
    return r;
  }();
  return row;
}

game::LevelConfig make() {
  using game::CollectSpec;
  using K = game::RosterStep::Kind;
  game::LevelConfig c;
  levels::setSceneAndTransits(c, std::string(kScene));
  c.document = std::string(kScene);

  c.sounds = game::standardEffects();
  c.sounds.insert(c.sounds.begin(), {"mallp1.mp3", 1, 0.35, true});
  c.backdrop = {"skybg1024u2.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();

  c.roster = {
      levels::tagStep(SpriteTag::DEFAULT_TAG),
      levels::tagStep(SpriteTag::SOLID, true, {game::nameAll("solid")}),
      levels::tagStep(SpriteTag::MORE2, true, {game::namePositions({{1, "out"}, {2, "goal"}}, "passthru")}),
      levels::specialStep(K::buttons, SpriteTag::BUTTON, false),
      levels::specialStep(K::collect, SpriteTag::COLLECT),
      levels::specialStep(K::enemies, SpriteTag::ENEMY),
      levels::specialStep(K::player, SpriteTag::MAINCHAR),
  };
  c.hud = game::standardHud();

  // The coins take the keys its spot's row names (6: they join the save-key catalogue with it).
  const auto& coins = spotRow().silver;
  c.collect = {{1, CollectSpec::Kind::coin, "guidesilver1", coins[0]},
               {2, CollectSpec::Kind::coin, "guidesilver2", coins[1]},
               {3, CollectSpec::Kind::coin, "guidesilver3", coins[2]}};
  c.enemies = game::standardEnemies(0, 1);  // one enemy, down at the first stomp
  c.rules = game::standardRules(c.collect);

  c.startX = kStartX;
  c.startY = kStartY;
  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.stopRule = true;
  // A level at a later spot writes no map key: the next later spot, if any, names the level of
  // the game's own whose first clear opens it.

  auto& req = c.requirements;
  for (auto [tag, n] : {std::pair{SpriteTag::BUTTON, 24}, {SpriteTag::COLLECT, 3}, {SpriteTag::ENEMY, 1},
                        {SpriteTag::MAINCHAR, 1}, {SpriteTag::MORE2, 2}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"});
  req.animations("ENEMY", 1, {"enemy1attack1", "enemy1run", "enemy1defeat"});
  c.playShotMs = 1500;  // on the start floor, coin 1 taken
  c.playShotShows = {"MAINCHAR", 1};
  return c;
}

}  // namespace

void document(leveldoc::Map& map) { leveldoc::levels::firstCourse(map); }

worldmap::SpotRow makeSpotRow() {
  worldmap::SpotRow r = worldmap::nextSpot();  // its number, place and positions
  r.opensAfter = worldmap::kFinalSpot;          // the final level's first win opens it
  for (std::size_t k = 0; k < 3; ++k) r.silver[k] = game::silverCoinKey(r.spot, static_cast<int>(k) + 1);
  r.load = "guideload";
  // Its caption frames stay blank plates: the tests' copy of the assets has no images drawn
  // for them (a level that ships has tools/assetgen draw its name into "mapui").
  return r;
}

const worldmap::SpotRow& spotRow() {
  static const worldmap::SpotRow row = makeSpotRow();
  return row;
}

int spot() { return spotRow().spot; }

void mapDocument(leveldoc::Map& map) { leveldoc::levels::owmap(map, {spotRow()}); }

const fs::path& assetsRoot() { return assets().root; }
const std::vector<std::string>& reachWarnings(std::string_view scene) {
  return kept(scene) == kScene ? assets().warnings : assets().rideWarnings;
}

Installed::Installed(std::string_view scene)
    : transits_(transitRows(scene)), spot_(kept(scene) == kScene ? spotRow() : rideSpotRow()) {}

std::shared_ptr<const game::LevelConfig> config() {
  static const auto made = [] {
    const transit::AddedRows rows(transitRows(kScene));
    return std::make_shared<const game::LevelConfig>(make());
  }();
  return made;
}

std::shared_ptr<const game::LevelConfig> rideConfig() {
  static const auto made = [] {
    std::optional<Installed> installed;  // unless its caller has it installed already
    if (transit::levelTransits(std::string(kRideScene)).load.empty()) installed.emplace(kRideScene);
    return levels::guiderideConfig();
  }();
  return made;
}

bool isGuide(const game::LevelConfig& config) { return config.scene == kScene || config.scene == kRideScene; }

std::shared_ptr<const game::LevelConfig> byKeysConfig() {
  static const auto made = std::make_shared<const game::LevelConfig>(*config());
  return made;
}

std::string runsName(const game::LevelConfig& config) {
  return &config == byKeysConfig().get() ? std::string(kScene) + "-keys" : config.scene;
}

game::GameHarness::Options harnessOptions(std::shared_ptr<const game::LevelConfig> level) {
  game::GameHarness::Options o;
  o.assetsRoot = assetsRoot();
  o.moreScenes = [level](engine::SceneManager& scenes) { levels::registerLevelScene(scenes, level); };
  return o;
}

}  // namespace guide_level
