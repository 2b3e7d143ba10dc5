/*
 * Builds the two configurations of the final fight, normal and challenge, from one recipe. make()
 * turns a Mode record into a level config with sounds, sprite roster, camera, contact rules and
 * requirements on the document. The fight itself is attached as a feature that receives the mode's
 * stages, and the rules hand it contacts by name. Either config is built on first request and
 * shared after that.
 */
#include "levels/spc7f/spc7f_level.h"

#include "levels/level_common.h"
#include "levels/spc7f/boss_fight.h"
#include "runtime/contact_rules.h"
#include "runtime/level_defaults.h"
#include "runtime/role_writers.h"

namespace levels {

using game::ScreenShape;
using game::SpriteTag;

namespace {

// What the two scenes of the fight do differently.
struct Mode {
  // Names both the scene and the document it is built from.
  const char* scene;
  int lives;
  std::vector<game::SaveKeySpec> keys;
  BossStages stages;
  double cameraOtherOy;
  double playShotMs;  // mid-attack, the ball shown
};

game::LevelConfig make(const Mode& m) {
  game::LevelConfig c;
  setSceneAndTransits(c, m.scene);
  c.document = m.scene;
  c.quitDelayMs = 1000;

  c.sounds = {{"Urb1Theme.mp3", 1, 0.5, true},
              {"jump.wav", 4, 0.3, false},
              {"field.wav", 8, 0.5, false},
              {"collision1.wav", 13, 0.3, false},
              {"defeat1.wav", 14, 0.5, false},
              {"charcollision.wav", 15, 0.3, false}};
  // The theme, and field.wav, which the ball's attack plays.
  c.pausedChannels = {1, 8};

  c.backdrop = {"earth3bxs.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();
  c.saveKeys = m.keys;

  using K = game::RosterStep::Kind;
  c.roster = {
      tagStep(SpriteTag::BG2),
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::TESTBG, true, {game::nameAll("rotate")}),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::CAR),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      tagStep(SpriteTag::EFFECT, true, {game::tintPositions({2}, 252 / 255.0, 80 / 255.0, 80 / 255.0)}),
      tagStep(SpriteTag::ABALL, true, {bossBallRole()}, game::KeptList::aball),
      tagStep(SpriteTag::SLIDET, true, {game::nameAll("asdf"), game::bodyForFirst(1, 0.2, 0)}),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      tagStep(SpriteTag::ENEMY, true, {bossRole()}, game::KeptList::enemy),
      specialStep(K::player, SpriteTag::MAINCHAR),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::FG2),
      tagStep(SpriteTag::MORE),
  };
  // No clear banner, coin slots or marks: the failed banner follows the pause menu's buttons.
  c.buttons.clearBanner = 0;
  c.buttons.coinSlots[0] = c.buttons.coinSlots[1] = c.buttons.coinSlots[2] = 0;
  c.buttons.coinMarks[0] = c.buttons.coinMarks[1] = c.buttons.coinMarks[2] = 0;
  // The last of the 17 BUTTON sprites required below, which the fight's teardown removes one by
  // one.
  c.buttons.failedBanner = 17;

  c.lives = m.lives;
  c.heart2Hidden = m.lives == 1;
  c.startX = -30;
  c.startY = 255;
  c.playerScale = 1;
  c.slideVx = 300;
  c.slideVy = 300;
  c.hurtEnemyTurnsKinematic = true;
  c.enemycollMakesAllSensors = false;
  c.hurtSoundInWindow = true;

  c.camera.offsets = {{ScreenShape::pixels1024x768, 235, 215},
                      {ScreenShape::ratioUnder160, 235, 215},
                      {ScreenShape::ratioOver177, 250, 175},
                      {ScreenShape::ratioOver172, 250, 190},
                      {ScreenShape::ratioOther, 235, m.cameraOtherOy}};
  c.camera.stopRule = true;
  c.camera.moveParallax = false;

  // The lights go with the teardown.
  c.decor = {game::DecorRow::removed(SpriteTag::EFFECT, 1, 2)};

  c.features = {bossFightFeature(m.stages)};
  // The fail check stands before the fight's own fail rule, which reads alive and clife. The
  // strings rotate, fight and fail reach BossFight::contact(), where fight is the case left after
  // the other two have returned.
  c.rules = {game::featureRule(kBossFight, "rotate"), game::featureRule(kBossFight, "fight"),
             game::failCheckRule(), game::featureRule(kBossFight, "fail"),
             game::slideRule(), game::slideEndedRule(), game::animationChoiceRule()};

  auto& req = c.requirements;
  // The counts cover the positions used above and in the fight, such as EFFECT 1 and 2 for the
  // lights and BUTTON 1 to 17 for the teardown.
  for (auto [tag, n] : {std::pair{SpriteTag::BUTTON, 17}, {SpriteTag::ENEMY, 1}, {SpriteTag::ABALL, 1},
                        {SpriteTag::EFFECT, 2}, {SpriteTag::MAINCHAR, 1}, {SpriteTag::TESTBG, 1}, {SpriteTag::SOLID, 1}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"});
  // Covers the return animations of both modes, the walk at the trigger and the collision
  // animation of the attack.
  req.animations("ENEMY", 1, {"bossWalkSuper", "bossRunSuper", "bossRunNormal", "bossCollisionAttack"});
  // Either can follow, depending on final5movie at the win.
  c.winScenes = {"story5final", "story5finalbegin"};
  c.playShotMs = m.playShotMs;
  return c;
}

// Four return animations put the final stage at 5, so the fifth stomp wins.
const Mode kNormal{"spc7f", 2, {{"unlok", false}, {"final5movie", false}},
                   {false, 111, {"bossRunSuper", "bossWalkSuper", "bossRunSuper", "bossRunNormal"}}, 210, 4500};
// Eight return animations make it nine stomps, with one life and the ball shown at -31 instead of
// 111.
const Mode kChallenge{"spc7f2", 1, {{"final5movie", true}, {"hiddenimage", false}},
                      {true, -31,
                       {"bossRunSuper", "bossWalkSuper", "bossRunSuper", "bossRunSuper", "bossWalkSuper", "bossRunSuper",
                        "bossRunSuper", "bossRunNormal"}},
                      205, 4500};

}  // namespace

std::shared_ptr<const game::LevelConfig> spc7fConfig() {
  // A function-local static is initialized once, on the first call, even with several threads;
  // later callers share the same const object.
  static const auto config = std::make_shared<const game::LevelConfig>(make(kNormal));
  return config;
}

std::shared_ptr<const game::LevelConfig> spc7f2Config() {
  static const auto config = std::make_shared<const game::LevelConfig>(make(kChallenge));
  return config;
}

}  // namespace levels
