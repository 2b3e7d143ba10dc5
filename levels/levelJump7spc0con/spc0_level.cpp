/*
 * Builds the shared, constant configuration of the normal spc0 level. make() writes the scene,
 * sounds, roster, enemies and camera itself and takes the floors, decor, features and contact
 * rules from the spc0 helpers, passing false to those that distinguish the variants. The twin
 * copies this result and calls the same helpers with true, so some values here, such as the ground
 * names, already allow for it.
 */
#include "levels/levelJump7spc0con/spc0_level.h"

#include "levels/level_common.h"
#include "levels/levelJump7spc0con/spc0_parts.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/role_writers.h"

namespace levels {

using game::RosterStep;
using game::SpriteChange;
using game::SpriteTag;

namespace {

game::LevelConfig make() {
  game::LevelConfig c;
  setSceneAndTransits(c, "levelJump7spc0con");
  c.document = "spc0con";

  // The music has to stay the first entry: the twin changes its volume through sounds.front().
  c.sounds = {{"Urb2tension2.mp3", 1, 0.25, true}};
  for (const auto& s : game::standardEffects()) c.sounds.push_back(s);
  // The span must cover the channels the floors use for this sound, 22 + (k - 1) % 8: floor 1
  // plays on 22, floor 8 on 29 and floor 9 on 22 again.
  c.sounds.push_back(game::soundOnChannels("fallingSpcFloors2.wav", 22, 29, 0.15));
  c.pausedChannels = {1};

  c.backdrop = {"earth3bxs.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  // The floors' names are the floor feature's to write.
  using K = RosterStep::Kind;
  // The twin looks up the CAR and SLIDET steps in this list by tag, to add a role to the first and
  // insert a step after the second, so both must stay.
  c.roster = {
      tagStep(SpriteTag::BG3),
      tagStep(SpriteTag::TESTBG),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::CAR, true, {game::nameAll("", "passthru")}),
      tagStep(SpriteTag::SWRBG, true, {game::nameAll("", "passthru")}),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      tagStep(SpriteTag::MORE2, true, {game::namePositions({{1, "out"}, {2, "goal"}}, "passthru")}),
      specialStep(K::collect, SpriteTag::COLLECT),
      tagStep(SpriteTag::ABALL, false),
      tagStep(SpriteTag::SLIDET, true, {game::nameAll("asdf"), game::bodyForFirst(1, 0.2, 0)}),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      tagStep(SpriteTag::HIGH, false,
              {game::namePositions({{1, "highwater"}, {2, "highwater"}}), game::changePositions({SpriteChange::hide(SpriteTag::HIGH, 2)})}),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::FG2),
      tagStep(SpriteTag::EFFECT),
  };

  c.collect.clear();
  // The last argument puts the coins at COLLECT 1 to 3 instead of the default 3 to 5.
  addThreeCoins(c, 16, "spc0", "silver", 1);  // no heart

  // One stomp defeats each, and none has a ball. A hit by 5 or 6 lets the player through it.
  for (int k = 1; k <= 6; ++k) {
    game::EnemySpec e;
    e.mainHandle = "test" + std::to_string(k) + "time";
    e.dynamicBody = true;
    e.sensorAtHit = e.sensorAtDefeat = k >= 5;
    e.kinematicAtHit = false;
    e.solidWhileDying = true;
    c.enemies.push_back(e);
  }
  c.hurtEnemyTurnsKinematic = false;
  c.enemycollMakesAllSensors = false;
  c.hurtSoundInWindow = true;

  c.startX = 350;
  c.startY = 250;
  c.jumpImpulse = -27;
  // The slide pushes right, and the player faces it at its full width.
  c.slideVx = 300;
  c.slideVy = 300;
  c.slideXScale = 1;
  c.groundNames = {"jumpltf", "solid"};
  // Runs one past kFloors, to "car47", the rising floor that just the twin has; the twin keeps
  // this list as it is.
  for (int k = 1; k <= kFloors + 1; ++k) c.groundNames.push_back("car" + std::to_string(k));
  c.groundNames.push_back("movep");

  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.stopRule = true;

  c.decor = spc0Decor(false);

  c.revealKey = "owm17anim";
  c.guardKey = "owm17animMall";
  c.guardDelayMs = 217;

  c.features = spc0Features(false);
  c.rules = spc0Rules(c);

  auto& req = c.requirements;
  // CAR is 35 floors of five sprites, 175, and SWRBG 11 floors of nine, 99. The twin asks for 180
  // CAR sprites, five more for its rising floor.
  for (auto [tag, n] : {std::pair{SpriteTag::CAR, 175}, {SpriteTag::SWRBG, 99}, {SpriteTag::MORE2, 2}, {SpriteTag::COLLECT, 3},
                        {SpriteTag::BUTTON, 24}, {SpriteTag::ENEMY, 6}, {SpriteTag::HIGH, 2}, {SpriteTag::SOLID, 1},
                        {SpriteTag::SLIDET, 1}, {SpriteTag::MAINCHAR, 1}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"});
  for (std::size_t k = 1; k <= 6; ++k) req.animations("ENEMY", k, {"enemy1run", "enemy1defeat", "enemy1idle"});
  c.playShotMs = 31300;  // the end of a run, the floors behind sinking
  return c;
}

}  // namespace

std::shared_ptr<const game::LevelConfig> spc0Config() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

}  // namespace levels
