/*
 * Builds the settings of level 18 once and hands them out as one shared, read-only object. make()
 * fills a LevelConfig in steps, from scene, sounds and roster through collectibles, enemies and
 * camera to the key gate, the contact rules and the required sprites. The door table, the
 * collectible list and the required counts describe the same sprites, so a change to one has to be
 * carried to the others. The challenge twin copies the finished object, swaps its collectibles and
 * calls spc2Rules again.
 */
#include "levels/levelJump3spc2/spc2_level.h"

#include <string>

#include "levels/level_common.h"
#include "runtime/contact_rules.h"
#include "runtime/features/key_gate.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/level_scene.h"
#include "runtime/level_scene_parts.h"
#include "runtime/role_writers.h"

namespace levels {

using game::CollectSpec;
using game::DecorRow;
using game::RosterStep;
using game::SpriteChange;
using game::SpriteTag;

namespace {

// Each key hides itself and opens its doors: hidden, and let through. No gate flag, so a
// repeat runs the changes again, silently.
game::KeyGateSpec keyDoors() {
  struct Door {
    const char* marker;
    int first, last;
  };
  // Door ranges are inclusive and together cover SWRBG positions 1 to 9 with no gap or overlap. A
  // key's row also fixes its own sprite: row 0 is TESTBG position 1.
  static const Door kDoors[5] = {{"key1wht", 1, 2}, {"key2grn", 3, 4}, {"key3blu", 5, 6}, {"key4rd", 7, 8}, {"key5yel", 9, 9}};
  game::KeyGateSpec gate;
  // k counts from 1 because sprite positions do, hence the k - 1 into the table. For k = 2 this
  // gives "key2grn" at TESTBG 2, the flag "key2sound" and five changes: hide the key, then hide
  // and open doors 3 and 4.
  for (int k = 1; k <= 5; ++k) {
    const Door& d = kDoors[k - 1];
    game::GateKey key;
    key.marker = d.marker;
    key.markerTag = SpriteTag::TESTBG;
    key.markerPosition = static_cast<std::size_t>(k);
    key.soundFlag = "key" + std::to_string(k) + "sound";
    key.changes = {SpriteChange::hide(SpriteTag::TESTBG, static_cast<std::size_t>(k))};
    // The upper bound is included, so the yellow key with 9 to 9 still opens its one door.
    for (int door = d.first; door <= d.last; ++door) {
      key.changes.push_back(SpriteChange::hide(SpriteTag::SWRBG, static_cast<std::size_t>(door)));
      key.changes.push_back(SpriteChange::makeSensor(SpriteTag::SWRBG, static_cast<std::size_t>(door)));
    }
    gate.keys.push_back(key);
  }
  return gate;
}

// The run ends at the fatal contact itself: the world stops and both life icons go, while the
// failed banner still waits for the fail flow's own delay.
game::ContactRule failAtOnceRule() {
  return {"failAtOnce", [](game::LevelScene& level, const engine::physics::ContactEvent&) {
            // Goes on when either sign of defeat holds: no life left, or no longer alive. With
            // clife at 1 and alive true it returns and the world keeps running.
            if (level.state().clife != 0 && level.state().alive) return;
            level.world().pause();
            game::parts::setVisible(level.state().heart1, false);
            game::parts::setVisible(level.state().heart2, false);
          }};
}

}  // namespace

// The coin and heart rules are made from c.collect as it stands at the call, so the list has to be
// complete first. A config whose collectibles change later needs its rules built anew.
std::vector<game::ContactRule> spc2Rules(const game::LevelConfig& c) {
  std::vector<game::ContactRule> r = {game::keyGateRule()};
  addCoinRules(r, c.collect);
  r.push_back(game::hazardsRule());
  r.push_back(game::failCheckRule());
  r.push_back(failAtOnceRule());
  r.push_back(game::goalRule());
  r.push_back(game::slideRule());
  r.push_back(game::slideEndedRule());
  addHeartRules(r, c.collect);
  r.push_back(game::animationChoiceRule());
  return r;
}

namespace {

game::LevelConfig make() {
  game::LevelConfig c;
  setSceneAndTransits(c, "levelJump3spc2");
  c.document = "spc2b";

  // The music and the key sound keep whatever volume their channels were last given.
  c.sounds = game::standardEffects();
  c.sounds.insert(c.sounds.begin(), {{"SpcTheme.mp3", 1, std::nullopt, true}, {"key.wav", 2, std::nullopt, false}});
  c.pausedChannels = {1, 8, 10};

  c.backdrop = {"earth3bxs.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  using K = RosterStep::Kind;
  // The order of the steps is the drawing order: doors and keys come after the button sheet and
  // before the enemies and the player.
  c.roster = {
      tagStep(SpriteTag::BG3),
      tagStep(SpriteTag::BG2),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::SPAWN),
      tagStep(SpriteTag::CAR),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      tagStep(SpriteTag::MORE2, true, {game::namePositions({{1, "goal"}}, "passthru")}),
      tagStep(SpriteTag::MOVEP, true, {game::nameAll("movep", "passthru")}),
      tagStep(SpriteTag::DEFAULTOVER),
      specialStep(K::collect, SpriteTag::COLLECT),
      specialStep(K::balls, SpriteTag::ABALL),
      tagStep(SpriteTag::SLIDET, true, {game::nameAll("asdf"), game::bodyForFirst(1, 0.2, 0)}),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::TESTBG),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::FG2),
      tagStep(SpriteTag::EFFECT),
  };

  c.buttons.failedBanner = 24;
  c.collect = {{1, CollectSpec::Kind::heart, "cheart", ""}};
  // The first heart has no number in its name, so it is written out above and the loop adds
  // "cheart2" to "cheart5".
  for (int k = 2; k <= 5; ++k) c.collect.push_back({static_cast<std::size_t>(k), CollectSpec::Kind::heart, "cheart" + std::to_string(k), ""});
  // The coins start at position 6, right after the five hearts, which makes the 8 COLLECT sprites
  // required below.
  addThreeCoins(c, 18, "spc2", "silver", 6);
  c.balls = {{"aball", 842, 433, true},         {"aball2", -320, -654, false},  {"aball3", -640, -964, false},
             {"aball4", -1750, -2070, false}, {"aball5", -750, -1094, false}, {"aball6", -1076, -1402, false}};
  c.enemies = game::standardEnemies(5, 13);
  // Index 5 is the sixth enemy, as the vector counts from 0. Its entry replaces the standard one
  // and ties it to the sixth ball's names.
  c.enemies[5] = {1, 6, "test6time", "test6time6", "test6time6"};
  // Runs after the sixth entry is replaced; set earlier, the flag would be lost for that enemy.
  for (auto& e : c.enemies) e.secondStompSound = true;
  c.startX = 715;
  c.startY = 240;
  c.playerScale = 1;
  c.hurtSoundInWindow = true;
  c.slideVx = 300;
  c.slideVy = 300;
  c.slideXScale = 1;

  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.stopRule = true;
  c.camera.parallaxLayer.clear();

  // The collectibles and the player are held and freed by the runtime.
  c.decor = {DecorRow::animations(SpriteTag::SPAWN, 1, 12), DecorRow::animations(SpriteTag::BG2, 3, 4),
             DecorRow::animations(SpriteTag::BG2, 11, 12), DecorRow::paths(SpriteTag::BG2, 1, 12)};

  c.revealKey = "owm19anim";
  c.guardKey = "owm19animMall";
  c.guardDelayMs = 219;
  c.storyHook = {"scene4true", "scene4true1st", "story4ao", game::StoryHook::Arming::last};

  // The feature carries the key table, while keyGateRule in spc2Rules brings the contacts to it;
  // the level needs both.
  c.features = {game::keyGateFeature(keyDoors())};
  c.rules = spc2Rules(c);
  c.playShotMs = 12000;  // on the first ladder of boards, climbing to the green key

  auto& req = c.requirements;
  // The first element is spelled as a std::pair so that the type of the whole list can be deduced.
  // The counts follow the data above: 9 doors, 5 keys, 6 balls, 13 enemies.
  for (auto [tag, n] : {std::pair{SpriteTag::BG2, 12}, {SpriteTag::SPAWN, 12}, {SpriteTag::MORE2, 1},
                        {SpriteTag::COLLECT, 8}, {SpriteTag::ABALL, 6}, {SpriteTag::BUTTON, 24}, {SpriteTag::SWRBG, 9},
                        {SpriteTag::TESTBG, 5}, {SpriteTag::ENEMY, 13}, {SpriteTag::MAINCHAR, 1}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"});
  for (std::size_t k = 1; k <= 13; ++k) req.animations("ENEMY", k, {"enemy1defeat"});
  // Attack and run are asked of the first six enemies alone, as many as there are balls.
  for (std::size_t k = 1; k <= 6; ++k) req.animations("ENEMY", k, {"enemy1attack1", "enemy1run"});
  return c;
}

}  // namespace

std::shared_ptr<const game::LevelConfig> spc2Config() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

}  // namespace levels
