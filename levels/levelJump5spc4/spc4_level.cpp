/*
 * Builds level 20 and its challenge twin, whose course is a sinking bridge, crumbling platforms, a
 * wind zone, a slide and a roller. Small helpers each return the data for one of these, and make()
 * joins them with the roster, collectibles, enemies and required sprites. Helpers that take the
 * config read animation names from it, so they run after the character has been set. The rules are
 * added last because they depend on the collectibles, and the twin builds them again after
 * changing its own.
 */
#include "levels/levelJump5spc4/spc4_level.h"

#include "levels/level_common.h"
#include "runtime/features/ao_variant.h"
#include "runtime/contact_rules.h"
#include "runtime/features/crumbling_floor.h"
#include "runtime/features/enemy_idle.h"
#include "runtime/features/fall_out_zone.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/features/locked_slide.h"
#include "runtime/role_writers.h"
#include "runtime/features/roller_hazard.h"
#include "runtime/features/timed_collapse.h"
#include "runtime/features/wind_zone.h"

namespace levels {

using game::CollectSpec;
using game::DecorRow;
using game::RosterStep;
using game::SpriteChange;
using game::SpriteTag;

namespace {

// Sets the number of delays, the platform names, the ground names and the required CAR sprites
// together. The document has to hold that many CAR sprites.
constexpr int kPlatforms = 17;

// The switch sinks the bridge 100 ms after any contact: all three pieces pass the player
// through, the outer two vanish, the middle one stays in sight. Every contact schedules the
// step again, which only sets what is already set.
game::TimedCollapseSpec bridge() {
  game::CollapseTrigger t;
  // The name has to match the one the roster writes on TESTBG position 1, or no contact would find
  // the trigger.
  t.name = "testbg1";
  t.footOnly = false;
  // The sensor change starts at piece 1 and through(3) extends it to 3, while the alpha changes
  // name 1 and 3 singly so that piece 2 is left out.
  t.steps = {{100,
              {SpriteChange::makeSensor(SpriteTag::RANDOM2T, 1).through(3), SpriteChange::setAlpha(SpriteTag::RANDOM2T, 1, 0),
               SpriteChange::setAlpha(SpriteTag::RANDOM2T, 3, 0)},
              "",
              0}};
  game::TimedCollapseSpec s;
  s.triggers = {std::move(t)};
  return s;
}

// The first two platforms give the feet 850 ms, the other fifteen 250.
game::CrumblingFloorSpec platforms() {
  // The round brackets matter: they make 17 entries of 250, whereas braces would make a list of
  // just the two values 17 and 250.
  std::vector<double> delays(kPlatforms, 250);
  // Index 0 is "car1", so these two are "car1" and "car2".
  delays[0] = delays[1] = 850;
  return game::singleFloors(delays);
}

// Pairs each CAR position with its name, from 1 and "car1" to 17 and "car17". The ground list in
// make() spells the same names, so both must change together.
std::vector<std::pair<std::size_t, std::string>> platformNames() {
  std::vector<std::pair<std::size_t, std::string>> names;
  for (int k = 1; k <= kPlatforms; ++k) names.emplace_back(k, "car" + std::to_string(k));
  return names;
}

game::WindZoneSpec wind() {
  game::WindZoneSpec w;
  w.markerTag = SpriteTag::NORMAL;
  // A single pair here: NORMAL 1 and 2 are its markers and EFFECT 1 its overlay, which matches the
  // required counts of 2 and 1.
  w.pairs = {{"windu", "winds", {1}, {2}, {SpriteTag::EFFECT, 1}}};
  w.onAlpha = 0.5;
  return w;
}

game::LockedSlideSpec slide(const game::LevelConfig& c) {
  game::LockedSlideSpec s;
  s.markers = {{SpriteTag::SLIDET, "asdf"}, {SpriteTag::SPAWN, "slidecollision"}};
  // One slide, running left. Its name has to be the one given to the SLIDET markers above.
  s.slides = {{"asdf", -1}};
  s.animation = c.playerAnimations.slide;
  s.facesVertically = false;
  return s;
}

game::RollerHazardSpec roller(const game::LevelConfig& c) {
  const auto& a = c.playerAnimations;
  // The two 1s limit the hazard to the first DEFAULTOVER sprite, which receives the name "roller"
  // from this spec, as its roster step gives none. Hurt and defeat animations follow the character
  // in c.
  return {SpriteTag::DEFAULTOVER, 1, 1, "roller", {"charcollision.wav", 15, a.hurt, a.defeat}};
}

// Enemies 1 to 6 take two stomps and own balls 1 to 6; 7 to 15 go at one.
std::vector<game::EnemySpec> enemies() {
  auto e = game::standardEnemies(5, 15);
  // standardEnemies covers the first five with two stomps; index 5 makes enemy 6 the sixth of that
  // kind.
  e[5] = {1, 6, "test6time", "test6time6", "test6time6"};
  return e;
}

// Leaves the rules empty, as spc4Config fills them in afterwards.
game::LevelConfig make() {
  game::LevelConfig c;
  setSceneAndTransits(c, "levelJump5spc4");
  c.document = "spc4ao";
  // Has to stay ahead of roller(c), slide(c) and the animation requirements, which copy names out
  // of c at the moment they run.
  game::useAoVariant(c);

  // The music keeps the volume the map left on its channel.
  c.sounds = game::standardEffects();
  c.sounds.insert(c.sounds.begin(), {{"spcao.mp3", 1, std::nullopt, true}, {"windslide.mp3", 3, 0.3}});
  c.pausedChannels = {1, 8, 10};  // channel 3 is the wind zone's

  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  using K = RosterStep::Kind;
  // RANDOM2T gets a name on its first piece alone; the bridge reaches its pieces by position, so
  // the other two need none.
  c.roster = {
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::CHALLENGE),
      tagStep(SpriteTag::TESTBG, true, {game::namePositions({{1, "testbg1"}})}),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      specialStep(K::collect, SpriteTag::COLLECT),
      tagStep(SpriteTag::MORE2, true, {game::namePositions({{1, "out"}, {2, "goal"}}, "passthru")}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      tagStep(SpriteTag::MOVEP, true, {game::nameAll("movep", "passthru")}),
      specialStep(K::balls, SpriteTag::ABALL),
      tagStep(SpriteTag::SPAWN, true, {game::nameAll("slidecollision", "passthru")}),
      tagStep(SpriteTag::SLIDET),
      tagStep(SpriteTag::CAR, true, {game::namePositions(platformNames(), "solid")}),
      tagStep(SpriteTag::RANDOM2T, true, {game::namePositions({{1, "random2t"}})}),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      tagStep(SpriteTag::DEFAULTOVER),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      tagStep(SpriteTag::EFFECT, false),
      tagStep(SpriteTag::NORMAL),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::FG2),
  };

  c.buttons.failedBanner = 24;
  c.collect = {{1, CollectSpec::Kind::heart, "cheart", ""},
               {2, CollectSpec::Kind::heart, "cheart2", ""},
               {3, CollectSpec::Kind::heart, "cheart3", ""}};
  // With three hearts in front, the coins take positions 4 to 6, giving the 6 COLLECT sprites
  // required below.
  addThreeCoins(c, 20, "spc4ao", "silver", 4);
  c.balls = {{"aball", 520, 178, true},     {"aball2", 1020, -349, false},   {"aball3", 280, -52, false},
             {"aball4", 1500, -1173, false}, {"aball5", -1700, -1205, false}, {"aball6", 1445, 910, false}};
  c.enemies = enemies();
  c.startX = -133;
  c.startY = 226;
  c.hurtSoundInWindow = true;
  c.rightReleaseFacesRight = false;
  // This assignment replaces any list set before. The platforms are called "car1" to "car17" and
  // not "solid", so each has to be listed or the player would not count as standing on it. The
  // result holds 20 names: 2, then 17, then "movep".
  c.groundNames = {"jumpltf", "solid"};
  for (int k = 1; k <= kPlatforms; ++k) c.groundNames.push_back("car" + std::to_string(k));
  c.groundNames.push_back("movep");

  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.stopRule = true;
  c.camera.moveParallax = false;
  c.camera.parallaxLayer.clear();

  c.decor = {DecorRow::animations(SpriteTag::COLLECT, 1, 6), DecorRow::animations(SpriteTag::CHALLENGE, 1, 2),
             DecorRow::animations(SpriteTag::EFFECT, 1, 1)};

  c.revealKey = "owm21anim";
  c.guardKey = "owm21animMall";
  c.guardDelayMs = 221;

  game::EnemyIdleSpec idle;
  // The animation asked for here is also required for enemy 5 below; moving the idle to another
  // enemy means changing both.
  idle.enemies = {{.enemy = 5, .animation = "eidle"}};
  // "bridge" is the link to timedCollapseRule in spc4Rules, so the two strings have to stay equal.
  // The idle feature is the one in this list with no contact rule of its own.
  c.features = {game::timedCollapseFeature(bridge(), "bridge"),
                game::windZoneFeature(wind()),
                game::crumblingFloorFeature(platforms()),
                game::rollerHazardFeature(roller(c)),
                game::lockedSlideFeature(slide(c)),
                game::enemyIdleFeature(idle)};

  auto& req = c.requirements;
  // n is an int because the first pair sets the type for the whole list, kPlatforms included,
  // hence the cast at the call.
  for (auto [tag, n] : {std::pair{SpriteTag::COLLECT, 6}, {SpriteTag::ABALL, 6}, {SpriteTag::CAR, kPlatforms},
                        {SpriteTag::RANDOM2T, 3}, {SpriteTag::BUTTON, 24}, {SpriteTag::ENEMY, 15}, {SpriteTag::MORE2, 2},
                        {SpriteTag::NORMAL, 2}, {SpriteTag::CHALLENGE, 2}, {SpriteTag::TESTBG, 1}, {SpriteTag::SOLID, 1},
                        {SpriteTag::DEFAULTOVER, 1}, {SpriteTag::MAINCHAR, 1}, {SpriteTag::EFFECT, 1}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  const auto& a = c.playerAnimations;
  req.animations("MAINCHAR", 1, {a.idle, a.run, a.jump, a.fall, a.slide, a.hurt, a.defeat});
  const auto& e = c.enemyAnimations;
  // Unlike level 19, attack and run are required of all fifteen enemies and not just of the first
  // six.
  for (std::size_t k = 1; k <= 15; ++k) req.animations("ENEMY", k, {e.attack, e.run, e.defeat});
  req.animations("ENEMY", 5, {"eidle"});
  c.playShotMs = 66000;  // halfway up the stair of falling platforms
  return c;
}

}  // namespace

// Takes its coins and hearts from c.collect, so it is called once that list is final. Hazards and
// the fall-out zone come before failCheckRule, which then sees their effect on the same contact.
std::vector<game::ContactRule> spc4Rules(const game::LevelConfig& c) {
  std::vector<game::ContactRule> r = {game::timedCollapseRule("bridge"), game::windZoneRule()};
  addCoinRules(r, c.collect);
  r.push_back(game::crumblingFloorRule());
  r.push_back(game::hazardsRule());
  r.push_back(game::fallOutRule("out"));
  r.push_back(game::failCheckRule());
  r.push_back(game::goalRule());
  r.push_back(game::rollerHazardRule());
  addHeartRules(r, c.collect);
  r.push_back(game::lockedSlideRule());
  r.push_back(game::animationChoiceRule());
  return r;
}

std::shared_ptr<const game::LevelConfig> spc4Config() {
  // The lambda runs on the first call alone; later calls return the same pointer.
  static const auto config = [] {
    auto c = make();
    c.rules = spc4Rules(c);
    return std::make_shared<const game::LevelConfig>(std::move(c));
  }();
  return config;
}

// Starts from a copy of the normal level, so bridge, platforms, wind, slide and roller carry over
// unless changed here.
std::shared_ptr<const game::LevelConfig> spc4ChallengeConfig() {
  static const auto config = [] {
    // Everything the twin does not state differently is the normal level's.
    game::LevelConfig c = *spc4Config();
    setSceneAndTransits(c, "levelJump5spc4Challenge");
    c.document = "spc4aoChallenge";
    c.lives = 1;
    c.heart2Hidden = true;
    // Assigning the whole list removes the silver coins together with the live hearts. The hearts
    // stay as entries out of play, so positions 1 to 3 remain taken and the gold coins still begin
    // at 4.
    c.collect = {{1, CollectSpec::Kind::outOfPlay, "cheart", ""},
                 {2, CollectSpec::Kind::outOfPlay, "cheart2", ""},
                 {3, CollectSpec::Kind::outOfPlay, "cheart3", ""}};
    addThreeCoins(c, 20, "spc4ao", "gold", 4);
    c.revealKey.clear();
    c.guardKey.clear();
    // The defeating stomp of the two-stomp enemies sounds twice.
    for (std::size_t k = 0; k < 6; ++k) c.enemies[k].secondStompSound = true;
    // Needed because the copied rules still refer to the normal level's hearts and silver coins.
    c.rules = spc4Rules(c);
    c.playShotMs = 42500;  // on the floor before the switch, between two enemies
    return std::make_shared<const game::LevelConfig>(std::move(c));
  }();
  return config;
}

}  // namespace levels
