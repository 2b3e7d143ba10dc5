/*
 * Describes one level scene and its challenge twin as data with a few callbacks for the runtime to
 * carry out. Small builders in the unnamed namespace return the spec of one feature or one part of
 * the config, and make() gathers them with sounds, roster, enemies and hooks. makeChallenge()
 * takes make()'s result, replaces what differs and rebuilds what was derived from it. The parts
 * meet through strings and sprite positions, so a name, flag or number written in two places has
 * to match in both. The two functions at the end build their config once and share it.
 */
#include "levels/mallp2/mallp2_level.h"

#include "engine/engine.h"
#include "levels/level_common.h"
#include "runtime/contact_rules.h"
#include "runtime/features/enemy_idle.h"
#include "runtime/features/extra_heart.h"
#include "runtime/features/fall_out_zone.h"
#include "runtime/level_defaults.h"
#include "runtime/level_scene.h"
#include "runtime/features/locked_slide.h"
#include "runtime/features/path_trigger.h"
#include "runtime/role_writers.h"
#include "runtime/features/roller_hazard.h"
#include "runtime/features/run_zone.h"
#include "runtime/features/timed_collapse.h"
#include "runtime/features/wind_zone.h"
#include "runtime/features/zone_overlay.h"
#include "runtime/features/zoom_trigger.h"

namespace levels {

using game::CollectSpec;
using game::DecorRow;
using game::RosterStep;
using game::SpriteChange;
using game::SpriteTag;
using game::TriggerAction;

namespace {

constexpr int kMarkers = 40;
// One tag serves several features, told apart by position: zones() names 1 to 5, wind() lists 6 to
// 9, runningEnemy() takes 10 and the course has 11 to 50. A new marker must not reuse a taken
// position.
constexpr SpriteTag kMarkerTag = SpriteTag::LEVELSWITCH;

// The fire pair fades three glows in and out with the fire loop; the smoke pair one haze.
game::ZoneOverlaySpec zones() {
  using game::ZoneMarker;
  const game::SpriteRef glow[3] = {{SpriteTag::HIGH, 2}, {SpriteTag::HIGH, 3}, {SpriteTag::HIGH, 4}};
  const game::SpriteRef smoke{SpriteTag::HIGH, 5};
  game::ZoneOverlaySpec z;
  // Positions 3 and 5 carry the same name, so the marker that fades the smoke out stands in two
  // places.
  z.markerNames = {{{kMarkerTag, 1}, "movepColl2u"},
                   {{kMarkerTag, 2}, "movepColl1s"},
                   {{kMarkerTag, 3}, "movepColl4u"},
                   {{kMarkerTag, 4}, "movepColl3s"},
                   {{kMarkerTag, 5}, "movepColl4u"}};
  ZoneMarker fireOut{"movepColl2u", ZoneMarker::Acts::atOne, {}, ZoneMarker::Loop::pause};
  ZoneMarker fireIn{"movepColl1s", ZoneMarker::Acts::atZero, {}, ZoneMarker::Loop::start};
  const double fireAlpha[3] = {1, 1, 0.25};
  for (int k = 0; k < 3; ++k) {
    fireOut.targets.push_back({glow[k], 0, 1500});
    fireIn.targets.push_back({glow[k], fireAlpha[k], 1500});
  }
  ZoneMarker smokeOut{"movepColl4u", ZoneMarker::Acts::atOne, {{smoke, 0, 500}}, ZoneMarker::Loop::none};
  ZoneMarker smokeIn{"movepColl3s", ZoneMarker::Acts::atZero, {{smoke, 0.15, 500}}, ZoneMarker::Loop::none};
  z.markers = {fireOut, fireIn, smokeOut, smokeIn};
  // Channel 11 is also where make() lists fire.mp3 with its volume; the two entries have to agree.
  z.loop = game::ZoneLoop{"fire.mp3", 11, ""};  // no flag: it plays on under every screen
  return z;
}

game::WindZoneSpec wind() {
  game::WindZoneSpec w;
  w.markerTag = kMarkerTag;
  w.pairs = {{"winds", "windu", {6, 8}, {7, 9}, {SpriteTag::NORMAL, 1}}};
  w.flag = "winds2";
  return w;
}

game::LockedSlideSpec slide() {
  game::LockedSlideSpec s;
  s.markers = {{SpriteTag::SLIDET, "asdf", 1, 0}, {SpriteTag::SPAWN, "slidecollision", 1, 4}};
  s.body = game::LockedSlideSpec::Body{{SpriteTag::SLIDET, 1}, 1, 0, 0};
  s.slides = {{"asdf", 1}};
  s.impulseSound = "jump.wav";
  return s;
}

// The running enemy: the marker sends enemy 2 along its path for 7050 ms of play, then
// leaves it standing, turned round and idle. An enemy being stomped is left to its defeat.
game::PathTriggerSpec runningEnemy() {
  constexpr SpriteTag E = SpriteTag::ENEMY;
  game::PathTriggerSpec t;
  t.marker = {{kMarkerTag, 10}, "demopallostart"};
  t.state = "aballstart";
  t.guard = game::SpriteRef{E, 2};
  t.followUpsNeedActiveGuard = true;
  t.atOnce = {SpriteChange::runPath(E, 2), SpriteChange::runAnimation(E, 2, "enemy1run"), SpriteChange::xScale(E, 2, 1)};
  // make() gives enemy 2 a dynamic body, so besides stopping the path the follow-up turns the body
  // static to keep it where the run ended.
  t.followUps = {{7050,
                  {SpriteChange::stopPath(E, 2), SpriteChange::makeStatic(E, 2), SpriteChange::runAnimation(E, 2, "enemy1idle"),
                   SpriteChange::xScale(E, 2, -1), TriggerAction::setValue("aballstart", 3)},
                  "demopallorunning",
                  true}};
  return t;
}

// Marker K's floor pieces besides RANDOM2T K and LS2REMOVE K: the pillars under them.
std::size_t pillarOf(int k) {
  // The index plus one is the pillar's BG3 position: marker 8 has BG3 1, marker 11 has BG3 2 and
  // marker 38 has BG3 13. A marker inserted in the middle would shift the pillars of those after
  // it.
  static const int withPillar[13] = {8, 11, 14, 17, 20, 21, 24, 26, 28, 30, 31, 34, 38};
  for (int i = 0; i < 13; ++i)
    if (withPillar[i] == k) return static_cast<std::size_t>(i + 1);
  return 0;
}

// The collapsing course: forty one-shot markers, each blowing up its stretch of floor.
game::TimedCollapseSpec course() {
  game::TimedCollapseSpec c;
  for (int k = 1; k <= kMarkers; ++k) {
    const std::size_t K = static_cast<std::size_t>(k);
    // The blasts come from two tags: markers 1 to 4 use TESTBG 1 to 4, and from 5 on the count
    // starts again in MORE, so marker 5 uses MORE 1 and marker 40 uses MORE 36.
    const game::SpriteRef blast = k <= 4 ? game::SpriteRef{SpriteTag::TESTBG, K} : game::SpriteRef{SpriteTag::MORE, K - 4};
    // Marker 1 throws two pieces, MORE2 1 and 2, which shifts the rest by one: marker 2 uses piece
    // 3 and marker 40 piece 41. No piece belongs to two markers.
    std::vector<std::size_t> debris = k == 1 ? std::vector<std::size_t>{1, 2} : std::vector<std::size_t>{K + 1};
    game::CollapseTrigger t;
    t.name = "testbg" + std::to_string(k);
    t.footOnly = false;
    t.oneShotFlag = "rocks" + std::to_string(k);
    // The channel walks round 16 to 24, the nine that make() sets up for expls.wav: marker 1 plays
    // on 16, marker 9 on 24 and marker 10 on 16 again, so nine blasts in a row do not share a
    // channel.
    game::CollapseStep bang{50, {SpriteChange::show(blast.tag, blast.position), SpriteChange::continueAnimation(blast.tag, blast.position)},
                            "expls.wav", 16 + (k - 1) % 9};
    game::CollapseStep fall{150, {SpriteChange::makeDynamic(SpriteTag::RANDOM2T, K), SpriteChange::makeDynamic(SpriteTag::LS2REMOVE, K)}, "", 0};
    game::CollapseStep out{k <= 4 ? 1050.0 : 850.0, {SpriteChange::hide(blast.tag, blast.position)}, "", 0};
    game::CollapseStep clear{1300, {}, "", 0};
    for (std::size_t d : debris) {
      bang.changes.push_back(SpriteChange::show(SpriteTag::MORE2, d));
      bang.changes.push_back(SpriteChange::runAnimation(SpriteTag::MORE2, d, "rocksxf"));
      clear.changes.push_back(SpriteChange::hide(SpriteTag::MORE2, d));
    }
    // pillarOf() returns 0 for a marker without a pillar, and the step stays as it is. Marker 8
    // gives p = 1, so BG3 1 falls in the same step as its floor.
    if (std::size_t p = pillarOf(k)) fall.changes.push_back(SpriteChange::makeDynamic(SpriteTag::BG3, p));
    if (k == 1) {
      fall.changes.push_back(SpriteChange::holdPath(SpriteTag::ENEMY, 1));
      fall.changes.push_back(SpriteChange::holdAnimation(SpriteTag::ENEMY, 1));
    }
    t.steps = {bang, fall, out, clear};
    c.triggers.push_back(std::move(t));
  }
  return c;
}

// Two streams play throughout; the zoom-out marker makes the second heard in place of the
// first, with a sting the first time in each entry, and a zoom-in marker turns them back.
void zoomedOut(game::LevelScene& level) {
  auto& audio = level.engine().audio();
  // Volume alone changes: neither stream is stopped here, so neither has to start over when the
  // view changes back.
  audio.setVolume(1, 0);
  audio.setVolume(2, 0.2);
  // make()'s hooks raise the flag after the build and before a restart; clearing it here keeps a
  // second zoom-out from repeating the sting.
  if (level.state().flag("zoomaus")) {
    level.playSoundOn("mallp21t2.mp3", 7);
    level.state().flags["zoomaus"] = false;
  }
}

void zoomedIn(game::LevelScene& level) {
  auto& audio = level.engine().audio();
  audio.setVolume(1, 0.5);
  audio.setVolume(2, 0);
}

game::ZoomTriggerSpec zoom() {
  game::ZoomTriggerSpec z;
  z.farScale = 0.9;
  z.outMs = 500;
  z.zoomsBack = false;
  // The vertical offset is a fraction of the content width on every shape.
  auto row = [](game::ScreenShape shape, double yOfWidth) {
    // With a content width of 1100, 1 / 2.2 gives a vertical offset of 500 and 1 / 2.4 one of
    // about 458.
    return game::PlaceRow{shape, {0.5, 0, 0, true}, {yOfWidth, 0, 0, true}};
  };
  using S = game::ScreenShape;
  z.zoomedPlace = {row(S::pixels1024x768, 1 / 2.2), row(S::ratioUnder160, 1 / 2.2), row(S::ratioOver177, 1 / 2.4),
                   row(S::ratioOver172, 1 / 2.2), row(S::ratioOther, 1 / 2.2)};
  z.onZoomOut = zoomedOut;
  z.onZoomIn = zoomedIn;
  return z;
}

// Reads c.collect while it runs and keeps no tie to the config, so collect has to be filled in
// before the call, and a config whose collect changes later needs its rules built anew.
std::vector<game::ContactRule> rules(const game::LevelConfig& c) {
  std::vector<game::ContactRule> r = {game::zoomTriggerRule()};
  addCoinRules(r, c.collect);
  // The string picks out one feature: make() passes the same "runningEnemy", and "course" for the
  // collapse rule below, when it creates those two.
  r.push_back(game::pathTriggerRule("runningEnemy"));
  r.push_back(game::zoneOverlayRule());
  r.push_back(game::windZoneRule());
  r.push_back(game::runZoneRule());
  r.push_back(game::timedCollapseRule("course"));
  r.push_back(game::hazardsRule());
  r.push_back(game::rollerHazardRule());
  r.push_back(game::lockedSlideRule());
  r.push_back(game::fallOutRule());
  r.push_back(game::failCheckRule());
  r.push_back(game::goalRule());
  addHeartRules(r, c.collect);
  r.push_back(game::animationChoiceRule());
  return r;
}

std::vector<std::pair<std::size_t, std::string>> markerNames() {
  std::vector<std::pair<std::size_t, std::string>> names;
  // The first ten LEVELSWITCH positions belong to other features, hence 10 + k: the names run from
  // position 11 to 50 and must equal the trigger names in course().
  for (int k = 1; k <= kMarkers; ++k) names.emplace_back(10 + k, "testbg" + std::to_string(k));
  return names;
}

// The normal document has a tenth SPAWN sprite for a second zoom-in marker, the challenge document
// only nine, so the argument goes with the spawn count given to requirements(): true with 10,
// false with 9.
RosterStep spawnStep(bool secondZoomIn) {
  std::vector<std::pair<std::size_t, std::string>> names = {{5, "out"}, {6, "out"}, {7, "goal"}, {8, "zoomout"}, {9, "zoomin"}};
  if (secondZoomIn) names.emplace_back(10, "zoomin");
  return tagStep(SpriteTag::SPAWN, true, {game::namePositions(names, "passthru"), game::hidePositions({5})});
}

// States what the document must hold for the positions used in this code to exist, so a builder
// that reaches for a higher position needs its count raised here. The parameters are the two
// counts in which the normal and challenge documents differ.
engine::DocumentRequirements requirements(int collect, int spawn) {
  engine::DocumentRequirements req;
  for (auto [tag, n] : {std::pair{SpriteTag::RANDOM2T, 40}, {SpriteTag::LS2REMOVE, 40}, {SpriteTag::BG3, 21},
                        {SpriteTag::LEVELSWITCH, 50}, {SpriteTag::HIGH, 5}, {SpriteTag::CAR, 11}, {SpriteTag::SOLID, 1},
                        {SpriteTag::SLIDET, 1}, {SpriteTag::BUTTON, 24}, {SpriteTag::MORE2, 41}, {SpriteTag::COLLECT, collect},
                        {SpriteTag::ENEMY, 2}, {SpriteTag::MAINCHAR, 1}, {SpriteTag::SPAWN, spawn}, {SpriteTag::CHALLENGE, 16},
                        {SpriteTag::TESTBG, 4}, {SpriteTag::MORE, 36}, {SpriteTag::NORMAL, 1}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"});
  for (std::size_t k = 1; k <= 2; ++k) req.animations("ENEMY", k, {"enemy1run", "enemy1defeat", "enemy1idle"});
  for (std::size_t k = 1; k <= 41; ++k) req.animations("MORE2", k, {"rocksxf"});
  req.parallaxLayers({"myParallax"});
  return req;
}

game::LevelConfig make() {
  game::LevelConfig c;
  setSceneAndTransits(c, "mallp2");
  c.document = "mallp2";
  c.restartFadeMs = 1000;

  c.sounds = {{"mallp21.mp3", 1, 0.5, true},
              {"mallp22.mp3", 2, 0, true},
              {"mallp21t2.mp3", 7, std::nullopt},
              game::soundOnChannels("torvi1b.wav", 26, 32, 0.15),
              game::soundOnChannels("torvi2b.wav", 26, 32, 0.15),
              {"fire.mp3", 11, 0.15},
              {"windslide.mp3", 3, 0.3}};
  for (const auto& s : game::standardEffects()) c.sounds.push_back(s);
  // Acts on the list as it stands, so it has to follow the loop that appends the standard effects.
  game::setVolume(c.sounds, "defeat1.wav", 0.5);
  c.sounds.push_back(game::soundOnChannels("expls.wav", 16, 24, 0.18));
  c.pausedChannels = {1, 2, 8, 10};  // the wind loop is its feature's; fire and blasts play on

  c.backdrop = {"skybg1024u2.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  std::vector<std::pair<std::size_t, std::string>> cars;
  for (std::size_t k = 1; k <= 8; ++k) cars.emplace_back(k, "car" + std::to_string(k));
  for (std::size_t k = 9; k <= 11; ++k) cars.emplace_back(k, "solid");
  using K = RosterStep::Kind;
  // The debris in MORE2 and the blasts in TESTBG start hidden because course() shows them when
  // their marker fires; HIGH 2 to 5 start at alpha 0 for zones() to fade in.
  c.roster = {
      tagStep(SpriteTag::BG2),
      tagStep(SpriteTag::SWRBG),
      tagStep(SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::RANDOM2T, true, {game::nameAll("runner")}),
      tagStep(SpriteTag::LS2REMOVE),
      tagStep(SpriteTag::DEFAULTOVER),
      tagStep(SpriteTag::BG3, true,
              {game::namePositions({{14, "runner"}, {15, "notrunner"}, {16, "notrunner"}, {17, "notrunner"}, {18, "notrunner"},
                                    {19, "notrunner"}, {21, "runner"}})}),
      tagStep(kMarkerTag, true, {game::namePositions(markerNames())}),
      tagStep(SpriteTag::HIGH, false,
              {game::alphaPositions(game::positionRange(2, 5), 0), game::tintPositions({2, 3, 4}, 235 / 255.0, 129 / 255.0, 5 / 255.0)}),
      tagStep(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      tagStep(SpriteTag::CAR, true, {game::namePositions(cars)}),
      tagStep(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      // Into the view, where their bodies are: drawn where they hurt.
      tagStep(SpriteTag::ABALL),
      tagStep(SpriteTag::SLIDET),
      specialStep(K::buttons, SpriteTag::BUTTON, false),
      tagStep(SpriteTag::MORE2, true, {game::hidePositions(game::positionRange(1, 41))}),
      specialStep(K::collect, SpriteTag::COLLECT),
      specialStep(K::enemies, SpriteTag::ENEMY),
      specialStep(K::player, SpriteTag::MAINCHAR),
      spawnStep(true),
      specialStep(K::parallax, SpriteTag::DEFAULT_TAG),
      tagStep(SpriteTag::FG),
      tagStep(SpriteTag::FG2),
      tagStep(SpriteTag::CHALLENGE),
      tagStep(SpriteTag::MOVEP),
      tagStep(SpriteTag::TESTBG, true, {game::hidePositions(game::positionRange(1, 4))}),
      tagStep(SpriteTag::MORE),
      tagStep(SpriteTag::NORMAL, false),
      tagStep(SpriteTag::EFFECT),
  };

  c.buttons.failedBanner = 24;
  // The first number is the COLLECT position. The row with 0 takes no sprite, which is why four
  // rows go with a count of 3 in requirements().
  c.collect = {{1, CollectSpec::Kind::heart, "cheart", ""},
               {0, CollectSpec::Kind::markFromKey, "mallp2silver1", "lv3s1"},
               {2, CollectSpec::Kind::coin, "mallp2silver2", "lv3s2"},
               {3, CollectSpec::Kind::coin, "mallp2silver3", "lv3s3"}};
  game::EnemySpec first{0, 0, "test1time", "", ""};
  game::EnemySpec runner{0, 0, "test2time", "", ""};
  // Second in c.enemies, so these settings belong to ENEMY 2, the one runningEnemy() moves.
  runner.dynamicBody = true;
  runner.sensorAtHit = runner.kinematicAtHit = runner.sensorAtDefeat = false;
  c.enemies = {first, runner};
  // These must match the names handed out in the roster: "runner", for one, covers the floor
  // pieces that course() drops.
  c.groundNames = {"jumpltf", "solid", "car1", "car2", "car3", "car4", "car5", "car6", "car7", "car8", "movep", "runner"};
  c.startX = -1720;
  c.startY = -600;
  c.hurtSoundInWindow = true;
  c.enemycollMakesAllSensors = false;

  game::CameraConfig& cam = c.camera;
  cam.stopRule = true;
  cam.parallaxLayer = "myParallax";
  cam.place = game::placeByShape({{game::ScreenShape::ratioOther, {0.5, 0, 0, true}, {0, 0, 170, false}}});

  auto anims = [](SpriteTag t, std::size_t first, std::size_t last) { return DecorRow::animations(t, first, last); };
  c.decor = {anims(SpriteTag::HIGH, 1, 5),   anims(SpriteTag::NORMAL, 1, 1), anims(SpriteTag::MORE2, 1, 20),
             anims(SpriteTag::MORE2, 31, 41), anims(SpriteTag::TESTBG, 1, 4), anims(SpriteTag::MORE, 1, 36),
             anims(SpriteTag::CHALLENGE, 1, 16), DecorRow::removed(SpriteTag::MORE2, 21, 30),
             DecorRow::removed(SpriteTag::TESTBG, 5, 6), DecorRow::removed(SpriteTag::CAR, 1, 11)};
  // The rollers: held with the level, never removed before the scene goes.
  DecorRow rollers = DecorRow::animations(SpriteTag::ABALL, 1, 3);
  rollers.holdPath = true;
  rollers.removedByTeardown = false;
  c.decor.push_back(rollers);

  c.revealKey = "owm4anim";
  c.guardKey = "owm4animMall";
  c.guardDelayMs = 210;
  c.saveKeys = {{"lv3s1", false}};

  game::EnemyIdleSpec idle;
  idle.enemies = {{1, true, false, "enemy1idle", 1}, {2, true, false, "enemy1idle", 2}};
  c.features = {game::zoomTriggerFeature(zoom()),
                game::pathTriggerFeature(runningEnemy(), "runningEnemy"),
                game::zoneOverlayFeature(zones()),
                game::windZoneFeature(wind()),
                game::runZoneFeature({}),
                game::timedCollapseFeature(course(), "course"),
                game::rollerHazardFeature({}),
                game::lockedSlideFeature(slide()),
                game::enemyIdleFeature(idle)};
  // A restart can come while zoomed out or in the wind, so the second stream is muted, the flags
  // winds2 and scale go down, and zoomaus goes up to arm the sting again.
  c.hooks.beforeRestart = [](game::LevelScene& level) {
    auto& audio = level.engine().audio();
    audio.setVolume(1, 1);
    audio.setVolume(2, 0);
    level.state().flags["winds2"] = false;
    level.state().flags["scale"] = false;
    level.state().flags["zoomaus"] = true;
  };
  c.hooks.afterBuild = [](game::LevelScene& level) { level.state().flags["zoomaus"] = true; };
  c.rules = rules(c);
  c.playShotMs = 63000;  // zoomed out over the last run

  c.requirements = requirements(3, 10);
  return c;
}

// Starts from a full copy of the normal config, so a change in make() reaches the challenge unless
// it is overridden here. Rules and requirements are built again because collect and the sprite
// counts differ.
game::LevelConfig makeChallenge() {
  game::LevelConfig c = make();
  setSceneAndTransits(c, "mallp2Chal");
  c.document = "mallp2Challenge";
  c.lives = 1;
  c.heart2Hidden = true;
  c.runSpeed = 10;
  // Relies on the mallp21.mp3 row being first in make()'s list; a sound put before it would lose
  // its volume instead.
  c.sounds.front().volume.reset();  // at whatever the first part left on channel 1
  // A restart gives the music back the volume this entry began with.
  c.hooks.afterBuild = [normal = c.hooks.afterBuild](game::LevelScene& level) {
    // The capture took the normal hook before this assignment replaced it, so the call reaches
    // make()'s version and not itself.
    normal(level);
    level.state().values["music1Volume"] = level.engine().audio().volume(1);
  };
  // The normal hook runs first because it sets channel 1 to 1: with 0.3 saved at entry, the volume
  // goes to 1 and then back to 0.3. In the other order it would end at 1.
  c.hooks.beforeRestart = [normal = c.hooks.beforeRestart](game::LevelScene& level) {
    normal(level);
    level.engine().audio().setVolume(1, level.state().value("music1Volume"));
  };
  // Position 1, the heart's in the normal mode, is still listed but out of play, so the three
  // coins take 2 to 4.
  c.collect = {{1, CollectSpec::Kind::outOfPlay, "", ""},
               {2, CollectSpec::Kind::coin, "mallp2gold1", "lv3g1"},
               {3, CollectSpec::Kind::coin, "mallp2gold2", "lv3g2"},
               {4, CollectSpec::Kind::coin, "mallp2gold3", "lv3g3"}};
  c.revealKey.clear();
  c.guardKey.clear();
  c.saveKeys.clear();
  for (auto& step : c.roster)
    if (step.tag == SpriteTag::SPAWN) step = spawnStep(false);
  c.requirements = requirements(4, 9);
  c.rules = rules(c);
  return c;
}

}  // namespace

// The static is built on the first call, and C++ guarantees this happens once even with several
// threads; later calls share the same read-only object.
std::shared_ptr<const game::LevelConfig> mallp2Config() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

std::shared_ptr<const game::LevelConfig> mallp2ChalConfig() {
  static const auto config = std::make_shared<const game::LevelConfig>(makeChallenge());
  return config;
}

}  // namespace levels
