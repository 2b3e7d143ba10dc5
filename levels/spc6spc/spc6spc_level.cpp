/*
 * Builds the configuration of one level with thirteen crumbling floors, a locked slide and a
 * single coin. make() fills it in one pass, and some steps lean on earlier ones: the coin rules
 * read the collect list, and changes to single enemies follow the standard enemy list. Sprite
 * positions tie the roster, decor and requirements together, so a changed count has to be carried
 * through them. The public function builds the result once and shares it.
 */
#include "levels/spc6spc/spc6spc_level.h"

#include "levels/level_common.h"
#include "runtime/contact_rules.h"
#include "runtime/level_camera.h"
#include "runtime/features/crumbling_floor.h"
#include "runtime/level_defaults.h"
#include "runtime/features/locked_slide.h"
#include "runtime/role_writers.h"

namespace levels {

using game::CollectSpec;
using game::DecorRow;
using game::RosterStep;
using game::SpriteTag;

namespace {

constexpr std::size_t kFloors = 13;

// Down and to the right; only an end marker (or the goal) gives the controls back.
game::LockedSlideSpec slide() {
  // The name "asdf" joins the two lists, so a change has to be made in both. The roster gives
  // SLIDET a body but no name; the end markers are the BG3 sprites, "slidecollision".
  game::LockedSlideSpec s;
  s.markers = {{SpriteTag::SLIDET, "asdf"}};  // the roster names the end markers
  s.slides = {{"asdf", 1}};
  return s;
}

// The wind markers keep their names, though no rule here reads them.
std::vector<std::pair<std::size_t, std::string>> windNames() {
  std::vector<std::pair<std::size_t, std::string>> names;
  // Odd positions become "windu" and even ones "winds", up to 12, the NORMAL count required below.
  for (std::size_t k = 1; k <= 12; ++k) names.emplace_back(k, k % 2 ? "windu" : "winds");
  return names;
}

game::CrumblingFloorSpec floors() {
  // Fields not set here keep the defaults of SixPieceFloors.
  game::SixPieceFloors f;
  f.sound.clear();
  f.firstFloorSolidPieces = false;
  f.sharedPending = false;
  return game::sixPieceFloors(f);
}

game::LevelConfig make() {
  game::LevelConfig c;
  setSceneAndTransits(c, "spc6spc");
  c.document = "spc6";

  // The music keeps the volume the map left on its channel.
  c.sounds = game::standardEffects();
  c.sounds.insert(c.sounds.begin(), {"SpcTheme.mp3", 1, std::nullopt, true});

  c.backdrop = {"earth3bxs.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  using K = RosterStep::Kind;
  c.roster = {
      tagStep(SpriteTag::RANDOM2T),
      tagStep(SpriteTag::SPAWN),
      tagStep(SpriteTag::BG2),
      tagStep(SpriteTag::HIGH),
      tagStep(SpriteTag::TESTBG),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::CHALLENGE),
      tagStep(SpriteTag::CAR, true, {game::nameAll("", "passthru")}),
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::MOVEP, true, {game::nameAll("movep", "passthru")}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      tagStep(SpriteTag::BG3, true, {game::nameAll("slidecollision", "passthru")}),
      tagStep(SpriteTag::SLIDET, true, {game::bodyForFirst(1, 0.2, 0)}),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      tagStep(SpriteTag::MORE2, true,
              {game::namePositions({{1, "goal"}, {2, "zoomout"}, {3, "zoomout"}, {4, "zoomout"}, {5, "zoomout"}}, "passthru")}),
      specialStep(K::collect, SpriteTag::COLLECT),
      specialStep(K::balls, SpriteTag::ABALL),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::FG2),
      tagStep(SpriteTag::LS2REMOVE),
      tagStep(SpriteTag::LEVELSWITCH, false),
      tagStep(SpriteTag::NORMAL, true, {game::namePositions(windNames())}),
      tagStep(SpriteTag::EFFECT),
  };

  // One slot and one mark, both in the middle place.
  c.buttons.clearBanner = 17;
  c.buttons.coinSlots[0] = 18;
  c.buttons.coinMarks[0] = 19;
  // One coin needs one slot and one mark, so the chained assignment puts 0 in both arrays at
  // indexes 1 and 2.
  for (int i = 1; i < 3; ++i) c.buttons.coinSlots[i] = c.buttons.coinMarks[i] = 0;
  c.buttons.failedBanner = 20;
  c.coinSlotsAt[0] = {389, 86};
  c.coinSlotsClear[0] = {350, 86};
  c.heart2Hidden = true;
  c.lives = 1;

  CollectSpec gold{1, CollectSpec::Kind::coin, "spc6gold", "lv22g2"};
  // One coin carries three keys, its own and the two further ones. The same three stand in
  // saveKeys, so a key added here belongs there too.
  gold.furtherKeys = {"b2unlok", "final5movie"};
  c.collect = {gold};
  c.saveKeys = {{"lv22g2", false}, {"b2unlok", false}, {"final5movie", false}};

  c.balls = {{"aball", 590, 180, true},  {"aball2", 590, 180, false},  {"aball3", -993, -347, false},
             {"aball4", 1, -348, false}, {"aball5", -47, -380, false}, {"aball6", -2334, -564, false}};
  c.enemies = game::standardEnemies(5, 17);
  // Index 5 is enemy 6. Its entry is replaced whole, so this stands before the loop that sets
  // secondStompSound on indexes 0 to 5; the other way round its flag would be lost.
  c.enemies[5] = {1, 6, "test6time", "test6time6", "test6time6"};
  for (std::size_t k = 0; k < 6; ++k) c.enemies[k].secondStompSound = true;

  c.playerScale = 1;
  c.startX = -500;
  c.startY = 245;
  c.groundNames = {"jumpltf", "solid"};
  for (std::size_t k = 1; k <= kFloors; ++k) c.groundNames.push_back("car" + std::to_string(k));
  c.groundNames.push_back("movep");

  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.stopRule = true;

  c.decor = {DecorRow::animations(SpriteTag::COLLECT, 1, 1), DecorRow::paths(SpriteTag::SPAWN, 1, 30),
             DecorRow::animations(SpriteTag::SPAWN, 6, 10), DecorRow::animations(SpriteTag::SPAWN, 26, 30)};
  // k = 1 gives 3 to 6 and k = 13 gives 75 to 78, the last four of a floor's six. The removal
  // below spans 1 to 78, the first two of each floor included.
  for (std::size_t k = 1; k <= kFloors; ++k) c.decor.push_back(DecorRow::animations(SpriteTag::SWRBG, 6 * k - 3, 6 * k));
  c.decor.push_back(DecorRow::animations(SpriteTag::CHALLENGE, 1, 4));
  c.decor.push_back(DecorRow::removed(SpriteTag::SWRBG, 1, 6 * kFloors));

  c.features = {game::crumblingFloorFeature(floors()), game::lockedSlideFeature(slide())};

  // Reads c.collect, so the coin has to be in it by now. No heart rules are added, as the list
  // holds no heart.
  addCoinRules(c.rules, c.collect);
  for (auto rule : {game::crumblingFloorRule(), game::hazardsRule(), game::lockedSlideRule(), game::failCheckRule(),
                    game::goalRule(), game::animationChoiceRule()})
    c.rules.push_back(rule);

  auto& req = c.requirements;
  for (auto [tag, n] : {std::pair{SpriteTag::BUTTON, 20}, {SpriteTag::MORE2, 5}, {SpriteTag::NORMAL, 12},
                        {SpriteTag::COLLECT, 1}, {SpriteTag::MAINCHAR, 1}, {SpriteTag::SPAWN, 30},
                        {SpriteTag::CHALLENGE, 4}, {SpriteTag::ABALL, 6}, {SpriteTag::ENEMY, 17}, {SpriteTag::CAR, 39},
                        {SpriteTag::SWRBG, 78}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"});
  for (std::size_t k = 1; k <= 17; ++k) req.animations("ENEMY", k, {"enemy1run", "enemy1attack1", "enemy1defeat"});
  // The last two pieces of each floor need "crumble": 5 and 6 for the first, 77 and 78 for the
  // last.
  for (std::size_t k = 1; k <= kFloors; ++k)
    for (std::size_t p : {6 * k - 1, 6 * k}) req.animations("SWRBG", p, {"crumble"});
  c.playShotMs = 4700;  // a low bridge breaking behind the player
  return c;
}

}  // namespace

std::shared_ptr<const game::LevelConfig> spc6spcConfig() {
  // The static is built at the first call, once even across threads, and callers share one const
  // object.
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

}  // namespace levels
