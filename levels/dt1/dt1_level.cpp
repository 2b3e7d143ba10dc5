/*
 * Builds the normal and the challenge configuration of one level from a single document, so each
 * mode has to put the other mode's sprites out of play. make() fills the normal mode;
 * makeChallenge() takes its result, restores the default exits, swaps the roles of five roster
 * steps and adds the wind and the two collapsing bridges. The piece ranges and their names feed
 * the roster, the ground names and the collapse triggers, and must agree in all three. Contact
 * rules are appended in sequence, with the collect list already filled. Each configuration is
 * built once and shared as const.
 */
#include "levels/dt1/dt1_level.h"

#include <algorithm>
#include <utility>

#include "levels/level_common.h"
#include "runtime/contact_rules.h"
#include "runtime/features/enemy_idle.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/features/locked_slide.h"
#include "runtime/role_writers.h"
#include "runtime/features/timed_collapse.h"
#include "runtime/features/wind_zone.h"

namespace levels {

using game::DecorRow;
using game::RosterStep;
using game::SpriteChange;
using game::SpriteTag;

namespace {

// RANDOM2T by position: bridge 1's falling pieces, its trigger, its far pieces; bridge 2's
// pieces and its trigger. Ground in both modes until a bridge gives way.
const std::pair<std::size_t, std::size_t> kPieces[] = {{1, 18}, {19, 19}, {20, 28}, {29, 35}, {36, 36}};
// Parallel to kPieces: entry g names the range at g, so both arrays need the same length and
// order. The names "testbg2" and "testbg5" are also written out as the triggers in bridges().
const char* const kPieceNames[] = {"testbg1", "testbg2", "testbg3", "testbg4", "testbg5"};

// Expands the ranges, both ends included, into one pair per sprite: positions 1 to 18 become
// "testbg1", 19 alone "testbg2", and so on. The five ranges give 18 + 1 + 9 + 7 + 1 = 36 pairs,
// the RANDOM2T count that make() requires.
std::vector<std::pair<std::size_t, std::string>> pieceNames() {
  std::vector<std::pair<std::size_t, std::string>> out;
  for (std::size_t g = 0; g < std::size(kPieces); ++g)
    for (std::size_t p = kPieces[g].first; p <= kPieces[g].second; ++p) out.push_back({p, kPieceNames[g]});
  return out;
}

// Down both ramps to the right; the marker at each foot ends the lock.
game::LockedSlideSpec slide() {
  game::LockedSlideSpec s;
  // The start marker is the SLIDET sprite and the end marker is a SPAWN sprite; make() requires
  // one of each.
  s.markers = {{SpriteTag::SLIDET, "asdf"}, {SpriteTag::SPAWN, "slidecollision"}};
  s.body = game::LockedSlideSpec::Body{{SpriteTag::SLIDET, 1}, 1, 0.2, 0};
  // The name here has to match the SLIDET marker named above, as the slide is tied to it by that
  // string.
  s.slides = {game::SlideMarker{"asdf", 1}};
  return s;
}

// Six entries in one list: enemies 1 to 4 with the flag set, 5 and 6 without. Enemies 7 to 12 have
// no idle entry and need no idle animation.
game::EnemyIdleSpec idle() {
  game::EnemyIdleSpec spec;
  spec.enemies = game::idleEnemies(1, 4, true);
  for (auto& e : game::idleEnemies(5, 6, false)) spec.enemies.push_back(e);
  return spec;
}

// The rules both modes share after the coins (and the challenge's bridges).
void tailRules(std::vector<game::ContactRule>& r, const game::LevelConfig& c) {
  // Appends to r and leaves what is there, so the caller adds the earlier rules first. The callers
  // pass c.rules as r along with c itself, which works because only c.collect is read from c.
  r.push_back(game::hazardsRule());
  r.push_back(game::lockedSlideRule());
  r.push_back(game::failCheckRule());
  r.push_back(game::goalRule());
  addHeartRules(r, c.collect);
  r.push_back(game::animationChoiceRule());
}

// The roster of both modes; only the mode sprites' and the bridge effects' roles differ.
std::vector<RosterStep> roster(RosterStep normal, RosterStep challenge, RosterStep car, RosterStep levelSwitch, RosterStep more) {
  using K = RosterStep::Kind;
  // The order of the steps is fixed here for both modes; callers supply only the five steps that
  // vary. The wind markers are named in MORE2 in both modes, although only the challenge has a
  // wind feature to use them.
  return {
      tagStep(SpriteTag::BG3),
      tagStep(SpriteTag::BG2),
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::TESTBG),
      tagStep(SpriteTag::DEFAULTOVER),
      tagStep(SpriteTag::HIGH),
      tagStep(SpriteTag::LS2REMOVE),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      tagStep(SpriteTag::MOVEP, true, {game::nameAll("movep", "passthru")}),
      tagStep(SpriteTag::RANDOM2T, true, {game::namePositions(pieceNames())}),
      specialStep(K::collect, SpriteTag::COLLECT),
      specialStep(K::balls, SpriteTag::ABALL),
      tagStep(SpriteTag::SPAWN),
      tagStep(SpriteTag::SLIDET),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      specialStep(K::parallax, SpriteTag::DEFAULT_TAG),
      std::move(normal),
      std::move(challenge),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::FG2),
      std::move(car),
      std::move(levelSwitch),
      std::move(more),
      tagStep(SpriteTag::MORE2, true, {game::namePositions({{1, "windu"}, {2, "winds"}, {3, "goal"}})}),
      tagStep(SpriteTag::EFFECT),
  };
}

// Out of play: a sensor nobody sees.
std::vector<SpriteChange> unseenSensors(SpriteTag tag, std::initializer_list<std::size_t> positions) {
  // Each position yields two changes, since a sensor alone would still be seen and alpha 0 alone
  // would still block. Positions {1, 2, 5} thus give six changes, in the order listed.
  std::vector<SpriteChange> out;
  for (std::size_t p : positions) {
    out.push_back(SpriteChange::makeSensor(tag, p));
    out.push_back(SpriteChange::setAlpha(tag, p, 0));
  }
  return out;
}

game::LevelConfig make() {
  game::LevelConfig c;
  setSceneAndTransits(c, "dt1");
  c.document = "dt1";
  // These exit settings belong to the normal mode only; makeChallenge() sets them back to the
  // defaults.
  c.quitDelayMs = 1000;
  c.restartFadeMs = 1000;
  c.quitShowsIndicator = false;
  c.stopRemovesView = false;

  c.sounds = game::standardEffects();
  c.sounds.insert(c.sounds.begin(), game::SoundSpec{"Urb2tension2.mp3", 1, 0.25, true});

  c.backdrop = {"skybg1024u2.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  // Puts CHALLENGE 1, 2 and 5 out of play, moves 5 as well, and makes 6 to 8 transparent.
  // Positions 3 and 4 are left alone here, and are the two that makeChallenge() turns into unseen
  // sensors.
  auto challenge = unseenSensors(SpriteTag::CHALLENGE, {1, 2, 5});
  challenge.push_back(SpriteChange::moveY(SpriteTag::CHALLENGE, 5, -1820));
  challenge.push_back(SpriteChange::setAlpha(SpriteTag::CHALLENGE, 6, 0).through(8));
  // Normal mode has neither collapse nor wind, so the CAR, LEVELSWITCH and MORE effects start out
  // of sight, with animations held as well. makeChallenge() gives these steps new roles without
  // the holds.
  c.roster = roster(
      tagStep(SpriteTag::NORMAL, true, {game::namePositions({{4, "solid"}, {5, "solid"}})}),
      tagStep(SpriteTag::CHALLENGE, true, {game::namePositions({{5, "solid"}}), game::changePositions(challenge)}),
      tagStep(SpriteTag::CAR, true,
              {game::changePositions({SpriteChange::setAlpha(SpriteTag::CAR, 1, 0).through(18),
                                      SpriteChange::holdAnimation(SpriteTag::CAR, 1).through(18)})}),
      tagStep(SpriteTag::LEVELSWITCH, false,
              {game::changePositions({SpriteChange::hide(SpriteTag::LEVELSWITCH, 1).through(4),
                                      SpriteChange::holdAnimation(SpriteTag::LEVELSWITCH, 2)})}),
      tagStep(SpriteTag::MORE, false,
              {game::changePositions({SpriteChange::setAlpha(SpriteTag::MORE, 1, 0), SpriteChange::holdAnimation(SpriteTag::MORE, 1)})}));

  // Position 27 is also the number of BUTTON sprites required below, so the two numbers go
  // together.
  c.buttons.failedBanner = 27;
  sharedDocumentCollect(c, 6, "dt1", false);
  c.balls = {{"aball", 573, 160, true}, {"aball2", 755, -404, false}, {"aball3", 755, -403, false}, {"aball4", 529, 160, false}};
  c.enemies = game::standardEnemies(4, 12);
  // Indexes count from 0, so this marks enemies 1 to 4, the ones with an attack animation;
  // makeChallenge() clears the flag for all.
  for (std::size_t k = 0; k < 4; ++k) c.enemies[k].secondStompSound = true;
  // The bridge pieces carry names of their own instead of "solid", so each name has to be listed
  // for the player to stand on them.
  for (const char* n : kPieceNames) c.groundNames.push_back(n);
  c.startX = -430;
  c.startY = 209;
  c.hurtSoundInWindow = true;

  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.stopRule = false;

  // The pause holds the bridges' effects, the overlays and the wind.
  c.decor = {DecorRow::animations(SpriteTag::CAR, 1, 18), DecorRow::animations(SpriteTag::LEVELSWITCH, 1, 1),
             DecorRow::animations(SpriteTag::LEVELSWITCH, 2, 2), DecorRow::animations(SpriteTag::LEVELSWITCH, 3, 4),
             DecorRow::animations(SpriteTag::MORE, 1, 1)};

  c.revealKey = "owm7anim";
  c.guardKey = "owm7animMall";
  c.guardDelayMs = 210;
  c.storyHook = {"scene2true", "scene2true1st", "story2dt"};

  c.features = {game::lockedSlideFeature(slide()), game::enemyIdleFeature(idle())};
  // c.collect is filled above by sharedDocumentCollect, and has to be by now, because the coin and
  // heart rules are made from it.
  addCoinRules(c.rules, c.collect);
  tailRules(c.rules, c);
  c.playShotMs = 21000;  // up the stair, by coin 1

  auto& req = c.requirements;
  for (auto [tag, n] : {std::pair{SpriteTag::COLLECT, 8}, {SpriteTag::ABALL, 4}, {SpriteTag::ENEMY, 12},
                        {SpriteTag::MAINCHAR, 1}, {SpriteTag::BUTTON, 27}, {SpriteTag::RANDOM2T, 36},
                        {SpriteTag::NORMAL, 5}, {SpriteTag::CHALLENGE, 8}, {SpriteTag::CAR, 18},
                        {SpriteTag::LEVELSWITCH, 4}, {SpriteTag::MORE, 1}, {SpriteTag::MORE2, 3},
                        {SpriteTag::SLIDET, 1}, {SpriteTag::SPAWN, 1}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"});
  // Enemy 2 is asked for run, defeat, attack and idle, enemy 6 for all but the attack, and enemy 9
  // for run and defeat alone.
  for (std::size_t k = 1; k <= 12; ++k) req.animations("ENEMY", k, {"enemy1run", "enemy1defeat"});
  for (std::size_t k = 1; k <= 4; ++k) req.animations("ENEMY", k, {"enemy1attack1"});
  for (std::size_t k = 1; k <= 6; ++k) req.animations("ENEMY", k, {"enemy1idle"});
  // The same seven CAR sprites, 12 to 18, are shown and set running by the first step of bridge 1.
  for (std::size_t k = 12; k <= 18; ++k) req.animations("CAR", k, {"explsF"});
  req.parallaxLayers({"Parallax_1"});
  return c;
}

// The bridges: either element and phase on a trigger fires its bridge once a run.
game::TimedCollapseSpec bridges() {
  using S = SpriteChange;
  const auto R = SpriteTag::RANDOM2T, C = SpriteTag::CAR, L = SpriteTag::LEVELSWITCH;
  game::TimedCollapseSpec spec;
  // Uses the same pairs as the roster, so the names the triggers wait for are the names the
  // sprites carry.
  for (const auto& [p, name] : pieceNames()) spec.names.push_back({{R, p}, name});

  game::CollapseTrigger one{"testbg2", false, true, true, "silta", {}};
  // Pieces 1 to 18 are made dynamic at 100 and stop blocking only at 550, while the far pieces 20
  // to 28 become sensors at 450 without being made dynamic. Piece 19, the trigger, is in no step.
  // Everything shown is hidden again: CAR 12 to 18 and overlays 3 and 4 at 450, CAR 1 to 11 at
  // 850, overlays 1 and 2 at 1250.
  one.steps = {
      {5, {S::setAlpha(C, 12, 1).through(18), S::continueAnimation(C, 12).through(18)}, "expls.wav", 10},
      {100, {S::makeDynamic(R, 1).through(18), S::show(L, 1).through(4), S::setAlpha(C, 1, 1).through(11)}},
      {450, {S::makeSensor(R, 20).through(28)}},
      {450, {S::setAlpha(C, 12, 0).through(18), S::hide(L, 3).through(4)}},
      {550, {S::makeSensor(R, 1).through(18)}},
      {850, {S::setAlpha(C, 1, 0).through(11)}},
      {1250, {S::hide(L, 1).through(2)}},
  };
  // Bridge 2's trigger falls with its pieces, under three of the overlays.
  game::CollapseTrigger two{"testbg5", false, true, true, "silta2", {}};
  // The range 29 to 36 takes in the trigger at 36. The first step changes no sprite and only plays
  // the sound; overlays 1, 2 and 4 are used, and overlay 3 is left out.
  two.steps = {
      {0, {}, "expls.wav", 10},
      {100, {S::makeDynamic(R, 29).through(36), S::show(L, 1).through(2), S::show(L, 4)}},
      {550, {S::makeSensor(R, 29).through(36), S::hide(L, 1).through(2), S::hide(L, 4)}},
  };
  spec.triggers = {one, two};
  return spec;
}

game::WindZoneSpec wind() {
  game::WindZoneSpec w;
  w.markerTag = SpriteTag::MORE2;
  // Positions 1 and 2 must match the names the roster gives in MORE2. The sprite MORE 1 starts at
  // alpha 0 in the challenge's roster roles.
  w.pairs = {{"windu", "winds", {1}, {2}, {SpriteTag::MORE, 1}}};
  w.onAlpha = 0.5;
  return w;
}

game::LevelConfig makeChallenge() {
  // The document name is left as make() set it; only the scene differs, which is why so many
  // sprites are switched by role below.
  game::LevelConfig c = make();
  setSceneAndTransits(c, "dt1challenge");
  // The runtime's exits.
  const game::LevelConfig runtime;
  // Read from a default-constructed config instead of written as numbers, so these settings follow
  // the defaults if those change.
  c.quitDelayMs = runtime.quitDelayMs;
  c.quitFadeMs = runtime.quitFadeMs;
  c.restartFadeMs = runtime.restartFadeMs;
  c.quitShowsIndicator = runtime.quitShowsIndicator;
  c.stopRemovesView = runtime.stopRemovesView;

  // The explosion gives channel 2 its volume and plays on channel 10.
  c.sounds.insert(c.sounds.begin() + 1, {game::SoundSpec{"expls.wav", 2, 0.5}, game::SoundSpec{"windslide.mp3", 3, 0.3}});

  // All five NORMAL sprites leave play in the challenge, including position 4, which keeps its
  // "solid" name but no longer blocks.
  auto normal = unseenSensors(SpriteTag::NORMAL, {1, 2, 3, 4, 5});
  // The roles of a matching step are replaced, not extended, so the normal mode's hiding and
  // holding does not linger. Steps with other tags pass through unchanged, and the order of the
  // roster stays as it was.
  for (auto& step : c.roster) {
    if (step.tag == SpriteTag::NORMAL)
      step.roles = {game::namePositions({{4, "solid"}}), game::changePositions(normal)};
    else if (step.tag == SpriteTag::CHALLENGE)
      step.roles = {game::namePositions({{5, "solid"}}), game::changePositions(unseenSensors(SpriteTag::CHALLENGE, {3, 4}))};
    else if (step.tag == SpriteTag::CAR)
      step.roles = {game::changePositions({SpriteChange::setAlpha(SpriteTag::CAR, 1, 0).through(18)})};
    else if (step.tag == SpriteTag::LEVELSWITCH)
      step.roles = {game::changePositions({SpriteChange::hide(SpriteTag::LEVELSWITCH, 1).through(4)})};
    else if (step.tag == SpriteTag::MORE)
      step.roles = {game::changePositions({SpriteChange::setAlpha(SpriteTag::MORE, 1, 0)})};
  }

  c.lives = 1;
  c.heart2Hidden = true;
  sharedDocumentCollect(c, 6, "dt1", true);
  c.balls[0].parkY = 529;
  for (auto& e : c.enemies) e.secondStompSound = false;
  c.hurtEnemyTurnsKinematic = false;
  c.enemycollMakesAllSensors = false;
  c.revealKey.clear();
  c.guardKey.clear();
  c.storyHook = {};

  // The four overlays share one row here, where the normal mode splits them into three.
  c.decor = {DecorRow::animations(SpriteTag::CAR, 1, 18), DecorRow::animations(SpriteTag::LEVELSWITCH, 1, 4),
             DecorRow::animations(SpriteTag::MORE, 1, 1)};

  c.features.insert(c.features.begin(), {game::windZoneFeature(wind()), game::timedCollapseFeature(bridges())});
  // Starts the list again, dropping the rules made from the normal mode's collect list. The
  // collapse rule goes between the coin rules and the shared tail, so it cannot simply be added at
  // the end.
  c.rules = {game::windZoneRule()};
  addCoinRules(c.rules, c.collect);
  c.rules.push_back(game::timedCollapseRule());
  tailRules(c.rules, c);
  c.playShotMs = 47300;  // bridge 1 giving way ahead of the player
  return c;
}

}  // namespace

// Built on the first call and kept for the life of the program; callers share one const object and
// cannot alter it.
std::shared_ptr<const game::LevelConfig> dt1Config() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

std::shared_ptr<const game::LevelConfig> dt1challengeConfig() {
  static const auto config = std::make_shared<const game::LevelConfig>(makeChallenge());
  return config;
}

}  // namespace levels
