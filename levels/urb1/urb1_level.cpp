#include "levels/urb1/urb1_level.h"

#include "engine/engine.h"
#include "levels/urb1/urb1_street.h"
#include "runtime/contact_rules.h"
#include "runtime/extra_heart.h"
#include "runtime/level_camera.h"
#include "runtime/level_defaults.h"
#include "runtime/level_scene.h"
#include "runtime/role_writers.h"
#include "transit/transit_table.h"

namespace levels {

using game::CollectSpec;
using game::DecorRow;
using game::KeptList;
using game::RosterStep;
using game::SpriteTag;

namespace {

RosterStep list(SpriteTag tag, bool intoView = true, std::vector<game::RoleWriter> roles = {}) {
  return {RosterStep::Kind::list, tag, intoView, KeptList::none, std::move(roles)};
}
RosterStep special(RosterStep::Kind kind, SpriteTag tag, bool intoView = true) { return {kind, tag, intoView, KeptList::none, {}}; }

void setTransits(game::LevelConfig& c, const std::string& scene) {
  c.scene = scene;
  const auto t = transit::levelTransits(scene);
  c.loadScene = std::string(t.load);
  c.reloadScene = std::string(t.reload);
  c.returnScene = std::string(t.toMap);
}

// Every goal contact, the first clear's included, says the opening story is done.
game::ContactRule openingStoryDone() {
  return {"scene1true", [](game::LevelScene& level, const engine::physics::ContactEvent& ev) {
            if (ev.otherFields().str("myName") == "goal") level.saves().commit("scene1true", false);
          }};
}

std::vector<game::ContactRule> rules(const game::LevelConfig& c, bool normal) {
  std::vector<game::ContactRule> r;
  for (const auto& coin : c.collect)
    if (coin.kind == CollectSpec::Kind::coin) r.push_back(game::coinRule(coin));
  r.push_back(game::featureRule("street", "crowd"));
  r.push_back(game::featureRule("street", "car"));
  r.push_back(game::hazardsRule());
  r.push_back(game::failCheckRule());
  if (normal) r.push_back(openingStoryDone());
  r.push_back(game::goalRule());
  r.push_back(game::slideEndedRule());
  for (const auto& h : c.collect)
    if (h.kind == CollectSpec::Kind::heart) r.push_back(game::heartRule(h));
  r.push_back(game::animationChoiceRule());
  return r;
}

game::LevelConfig make() {
  game::LevelConfig c;
  setTransits(c, "urb1");
  c.document = "urb1";
  c.restartFadeMs = 1000;

  c.sounds = game::standardEffects();
  c.sounds.insert(c.sounds.begin(), {{"Urb1Theme.mp3", 1, 0.5, true}, {"torvi1b.wav", 2, 0.1}, {"torvi2b.wav", 3, 0.1}});
  c.sounds.push_back({"hahmoja.mp3", 11, 0.3});
  game::setVolume(c.sounds, "enemydestroyed.wav", 0.25);
  game::setVolume(c.sounds, "defeat1.wav", 0.3);
  c.pausedChannels = {1, 10, 11};

  c.backdrop = {"skybg1024u2.png", -85, 0, 1.5};
  c.pauseImage = "pauseimage2.png";
  c.pauseLayout = game::standardPauseLayout();
  c.hud = game::standardHud();

  const double lamp[3] = {233 / 255.0, 49 / 255.0, 19 / 255.0};
  const double effect[3] = {248 / 255.0, 200 / 255.0, 8 / 255.0};
  using K = RosterStep::Kind;
  c.roster = {
      list(SpriteTag::SPAWN),
      list(SpriteTag::NORMAL),
      list(SpriteTag::MORE2),
      list(SpriteTag::BG3),
      list(SpriteTag::BG2, false, {game::hidePositions(game::positionRange(1, 5))}),
      list(SpriteTag::SWRBG),
      list(SpriteTag::DEFAULT_TAG),
      list(SpriteTag::MORE),
      list(SpriteTag::TESTBG),
      list(SpriteTag::ABALL, true, {game::namePositions({{1, "demopallo"}, {2, "demopallostart"}}), game::hidePositions({3})}),
      list(SpriteTag::LS2REMOVE),
      list(SpriteTag::HIGH),
      special(K::collect, SpriteTag::COLLECT),
      list(SpriteTag::JUMPLTF, true, {game::nameAll("jumpltf", "passthru")}),
      list(SpriteTag::CAR),
      list(SpriteTag::SOLID, true, {game::nameAll("solid"), game::bodyForFirst(1, 0.2, 0)}),
      special(K::buttons, SpriteTag::BUTTON, false),
      special(K::enemies, SpriteTag::ENEMY),
      special(K::player, SpriteTag::MAINCHAR),
      special(K::parallax, SpriteTag::DEFAULT_TAG),
      list(SpriteTag::FG),
      list(SpriteTag::CHALLENGE),
      list(SpriteTag::FG2),
      list(SpriteTag::LEVELSWITCH),
      list(SpriteTag::DEFAULTOVER),
      list(SpriteTag::MOVEP, true, {game::tintPositions({1, 3, 5}, lamp[0], lamp[1], lamp[2])}),
      list(SpriteTag::RANDOM2T, true, {game::namePositions({{1, "goal"}}, "passthru")}),
      list(SpriteTag::EFFECT, true,
           {game::tintPositions({1, 2}, effect[0], effect[1], effect[2]), game::alphaPositions({1, 2}, 0.8)}),
  };

  c.buttons.failedBanner = 27;
  c.buttons.spares = {12, 14, 16, 24, 25, 26};
  c.collect = {{1, CollectSpec::Kind::heart, "cheart", ""},
               {2, CollectSpec::Kind::heart, "cheart2", ""},
               {3, CollectSpec::Kind::coin, "urb1silver1", "lv1s1"},
               {4, CollectSpec::Kind::coin, "urb1silver2", "lv1s2"},
               {5, CollectSpec::Kind::coin, "urb1silver3", "lv1s3"},
               {6, CollectSpec::Kind::outOfPlay, "", ""},
               {7, CollectSpec::Kind::outOfPlay, "", ""},
               {8, CollectSpec::Kind::outOfPlay, "", ""}};
  // Seven enemies, each down at one stomp, with no attack ball.
  for (int k = 1; k <= 7; ++k) c.enemies.push_back({0, 0, "test" + std::to_string(k) + "time", "", ""});
  c.startX = 300;
  c.startY = 200;
  c.enemycollMakesAllSensors = false;

  c.camera.offsets = game::defaultCameraOffsets();
  c.camera.stopRule = true;
  c.camera.follow.bottom = 3000;
  c.camera.parallaxLayer = "Parallax_3";

  c.decor = {
      DecorRow::animations(SpriteTag::MORE2, 1, 15),
      DecorRow::animations(SpriteTag::MORE, 2, 4),
      DecorRow::animations(SpriteTag::CHALLENGE, 1, 4),
      DecorRow::paths(SpriteTag::MORE, 1, 1),
  };
  DecorRow front = DecorRow::paths(SpriteTag::LEVELSWITCH, 2, 13);
  front.holdAnimation = true;
  front.flag = "fronthahmot";  // once the crowd is gone it stays held
  c.decor.push_back(front);
  for (auto [tag, first, last] : {std::tuple{SpriteTag::TESTBG, 1, 1}, {SpriteTag::ABALL, 1, 4}, {SpriteTag::SPAWN, 1, 12},
                                  {SpriteTag::NORMAL, 1, 12}, {SpriteTag::LS2REMOVE, 1, 14}, {SpriteTag::EFFECT, 1, 2}})
    c.decor.push_back(DecorRow::removed(tag, static_cast<std::size_t>(first), static_cast<std::size_t>(last)));
  // The normal variant takes the sheet with the teardown; its failed banner stays.
  c.decor.push_back(DecorRow::removed(SpriteTag::BUTTON, 1, 26));

  c.saveKeys = {{"scene1true", std::nullopt}};
  // Until level 1 has been cleared once, quit leads back to the title and the story.
  c.hooks.quitTarget = [](game::LevelScene& level) {
    return level.saves().is("scene1true", true) ? std::string("titlescreenr2") : level.config().returnScene;
  };

  c.features = {urb1Street()};
  c.playShotMs = 13600;  // behind the balconies
  c.rules = rules(c, true);

  auto& req = c.requirements;
  for (auto [tag, n] : {std::pair{SpriteTag::SPAWN, 12}, {SpriteTag::NORMAL, 10}, {SpriteTag::MORE2, 15}, {SpriteTag::BG2, 5},
                        {SpriteTag::MORE, 4}, {SpriteTag::TESTBG, 1}, {SpriteTag::ABALL, 4}, {SpriteTag::LS2REMOVE, 14},
                        {SpriteTag::COLLECT, 8}, {SpriteTag::CAR, 2}, {SpriteTag::BUTTON, 27}, {SpriteTag::ENEMY, 7},
                        {SpriteTag::MAINCHAR, 1}, {SpriteTag::CHALLENGE, 4}, {SpriteTag::LEVELSWITCH, 13},
                        {SpriteTag::DEFAULTOVER, 10}, {SpriteTag::MOVEP, 6}, {SpriteTag::RANDOM2T, 1}, {SpriteTag::EFFECT, 2}})
    req.sprites(std::string(game::tagName(tag)), static_cast<std::size_t>(n));
  req.animations("MAINCHAR", 1, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat"});
  for (std::size_t k = 1; k <= 7; ++k) req.animations("ENEMY", k, {"enemy1run", "enemy1defeat"});
  req.animations("ABALL", 4, {"eattackdirect", "enemy1run"});
  req.animations("CAR", 1, {"carwhtu"});
  req.animations("CAR", 2, {"carbl"});
  req.parallaxLayers({"Parallax_3"});
  return c;
}

game::LevelConfig makeChallenge() {
  game::LevelConfig c = make();
  setTransits(c, "urb1Chal");
  game::setVolume(c.sounds, "enemydestroyed.wav", 0.2);
  c.lives = 1;
  c.heart2Hidden = true;
  c.collect = {{1, CollectSpec::Kind::outOfPlay, "cheart", ""},
               {2, CollectSpec::Kind::outOfPlay, "cheart2", ""},
               {3, CollectSpec::Kind::outOfPlay, "", ""},
               {4, CollectSpec::Kind::outOfPlay, "", ""},
               {5, CollectSpec::Kind::outOfPlay, "", ""},
               {6, CollectSpec::Kind::coin, "urb1gold1", "lv1g1"},
               {7, CollectSpec::Kind::coin, "urb1gold2", "lv1g2"},
               {8, CollectSpec::Kind::coin, "urb1gold3", "lv1g3"}};
  c.buttons.coinMarks[0] = 24;
  c.buttons.coinMarks[1] = 25;
  c.buttons.coinMarks[2] = 26;
  c.buttons.spares = {12, 14, 16, 21, 22, 23};
  // The twin leaves its sheet to the stop step and never touches the opening story.
  c.decor.pop_back();
  c.saveKeys.clear();
  c.hooks.quitTarget = nullptr;
  c.rules = rules(c, false);
  return c;
}

}  // namespace

std::shared_ptr<const game::LevelConfig> urb1Config() {
  static const auto config = std::make_shared<const game::LevelConfig>(make());
  return config;
}

std::shared_ptr<const game::LevelConfig> urb1ChalConfig() {
  static const auto config = std::make_shared<const game::LevelConfig>(makeChallenge());
  return config;
}

}  // namespace levels
