// Level 4 on its committed document: what each variant builds from the one document, its
// triples, balconies, star flashes and spinners, enemy 3's ball, enemy 1's idle, the hurt
// window, the handshake with the map and the balls' parks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/harness/game_harness.h"
#include "tests/levels/level_on_its_document.h"
#include "tests/support/autopilot.h"
#include "tools/scenario/scenario.h"

namespace {

using engine::physics::BodyType;
using engine::physics::ContactPhase;
using game::LevelPhase;
using game::SpriteTag;
using level_testing::LevelOnItsDocument;

class Urb3 : public LevelOnItsDocument {
 protected:
  explicit Urb3(std::string scene = "urb3")
      : LevelOnItsDocument(std::move(scene),
                           {"urb3load", "urb3reload", "urb3return", "urb3loadChal", "urb3reloadChal", "urb3returnChal"}) {}
  std::shared_ptr<engine::DocumentSprite> sprite(game::LevelScene& lv, SpriteTag tag, std::size_t p) {
    return lv.document()->spritesByTag(std::string(game::tagName(tag))).at(p);
  }
  void tapButton(game::LevelScene& lv, std::size_t p) {
    auto s = lv.buttonList.list.at(p);
    ASSERT_TRUE(s) << "BUTTON " << p;
    eng.input().touch(1, engine::TouchPhase::began, s->x(), s->y());
    eng.input().touch(1, engine::TouchPhase::ended, s->x(), s->y());
  }
  void pause(game::LevelScene& lv) { tapButton(lv, lv.config().buttons.pause); }
  void resume(game::LevelScene& lv) { tapButton(lv, lv.config().buttons.resume); }
  // One contact event of the player, as the physics reports it.
  void contact(game::LevelScene& lv, const engine::Handle<engine::DocumentSprite>& other, int self, int otherElement,
               ContactPhase phase = ContactPhase::began) {
    engine::physics::ContactEvent ev;
    ev.phase = phase;
    ev.self = lv.player();
    ev.selfElement = self;
    ev.other = other;
    ev.otherElement = otherElement;
    lv.levelContactHandler(ev);
  }
  // The player parked on the street at the start, out of everything's way.
  void standAtStart(game::LevelScene& lv) {
    auto p = lv.player().lock();
    p->setPosition(-850, 280);
    if (auto* b = engine::physics::bodyOf(*p)) b->setLinearVelocity(0, 0);
    eng.advanceMs(300);
  }
  void until(double t) { eng.advanceMs(t - eng.clock().nowMs()); }
  // Frames until the condition holds, at most `ms`; true when it came.
  template <class F>
  bool runUntil(F done, double ms) {
    const double end = eng.clock().nowMs() + ms;
    while (!done() && eng.clock().nowMs() < end) eng.runFrame();
    return done();
  }
  bool stored(const std::string& key, bool value) { return eng.store().openSaveBox(key).valueEquals(key, value); }
};

// --- what each variant takes from the one document -------------------------------------------

struct VariantCase {
  const char* scene;
  bool coinsTaken;  // every coin key of both sets true before the entry
  int lives;
  bool heartInPlay;
  std::size_t firstCoin;  // COLLECT position of the variant's first coin
  const char* coinName;
  std::size_t firstMark;
};
void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.scene << (c.coinsTaken ? "CoinsTaken" : "Fresh"); }

class Urb3Variants : public Urb3, public ::testing::WithParamInterface<VariantCase> {
 protected:
  Urb3Variants() : Urb3(GetParam().scene) {}
};

TEST_P(Urb3Variants, BuildLivesHeartsCoinsAndMarksFromTheirOwnKeys) {
  const VariantCase& c = GetParam();
  if (c.coinsTaken)
    for (const char* k : {"lv4s1", "lv4s2", "lv4s3", "lv4g1", "lv4g2", "lv4g3"}) eng.store().commitKeys({{k, true}});
  auto& lv = enter();
  EXPECT_EQ(lv.state().clife, c.lives);
  EXPECT_EQ(lv.buttonList.list.at(8)->visible(), c.lives == 2);
  auto heart = lv.collectList.at(1);
  EXPECT_EQ(heart->visible(), c.heartInPlay);
  EXPECT_EQ(heart->fields().flag("active"), c.heartInPlay);
  for (std::size_t k = 2; k <= 7; ++k) {
    SCOPED_TRACE("COLLECT " + std::to_string(k));
    auto s = lv.collectList.at(k);
    const bool own = k >= c.firstCoin && k < c.firstCoin + 3;
    EXPECT_EQ(s->visible(), own && !c.coinsTaken);
    EXPECT_EQ(s->fields().flag("active"), own && !c.coinsTaken);
    if (own) {
      EXPECT_EQ(s->fields().str("myName"), c.coinName + std::to_string(k - c.firstCoin + 1));
    } else {
      EXPECT_FALSE(s->animationPlaying());
    }
  }
  // A clear marks every coin whose sprite is inactive: the taken ones, and none of the other set.
  auto goal = sprite(lv, SpriteTag::MORE2, 1);
  lv.player().lock()->setPosition(goal->x(), goal->y());
  for (int i = 0; i < 60 && lv.phase() != LevelPhase::phaseCleared; ++i) eng.runFrame();
  ASSERT_EQ(lv.phase(), LevelPhase::phaseCleared);
  for (std::size_t m = 21; m <= 26; ++m) {
    const bool own = m >= c.firstMark && m < c.firstMark + 3;
    EXPECT_EQ(lv.buttonList.list.at(m)->visible(), own && c.coinsTaken) << "BUTTON " << m;
  }
  EXPECT_FALSE(lv.buttonList.list.at(27)->visible());
}

INSTANTIATE_TEST_SUITE_P(Table, Urb3Variants,
                         ::testing::Values(VariantCase{"urb3", false, 2, true, 2, "urb3silver", 21},
                                           VariantCase{"urb3", true, 2, true, 2, "urb3silver", 21},
                                           VariantCase{"urb3Chal", false, 1, false, 5, "urb3gold", 24},
                                           VariantCase{"urb3Chal", true, 1, false, 5, "urb3gold", 24}),
                         ::testing::PrintToStringParamName());

// --- the triples ---------------------------------------------------------------------------------

class Urb3Triples : public Urb3 {
 protected:
  engine::physics::Body* body(game::LevelScene& lv, int p) { return engine::physics::bodyOf(*sprite(lv, SpriteTag::MOVEP, p)); }
  // Piece p's state: 's' a sensor, 'd' a solid dynamic body, '-' standing as the document has it.
  char state(game::LevelScene& lv, int p) {
    auto* b = body(lv, p);
    if (b->sensorSwitch()) return 's';
    return b->type() == BodyType::dynamicBody ? 'd' : '-';
  }
  std::string triple(game::LevelScene& lv, int k) {
    std::string out;
    for (int p = 3 * k - 2; p <= 3 * k; ++p) out += state(lv, p);
    return out;
  }
};

struct TripleCase {
  int triple;
  const char* firstSet;   // at 480, 520, 620, 870 and 1170 ms from the landing
  const char* secondSet;  // at 520, 620, 870 and 1170 ms from the foot's leaving
};
void PrintTo(const TripleCase& c, std::ostream* os) { *os << "Triple" << c.triple; }

class Urb3TripleSteps : public Urb3Triples, public ::testing::WithParamInterface<TripleCase> {};

// The player lands on the third piece and the menu opens at once: the steps wait under it and
// come after the resume as late as it stayed. With the physics held still the pieces then
// show each step; the foot leaves the pieces turned sensors, and that event starts another
// set, which makes them solid for a while (all but triple 1's third).
TEST_P(Urb3TripleSteps, RunFromEachFootEventOnTheThirdPieceInPlayTime) {
  const TripleCase& c = GetParam();
  auto& lv = enter();
  auto piece = [&](int p) { return sprite(lv, SpriteTag::MOVEP, static_cast<std::size_t>(p)); };
  const int third = 3 * c.triple;
  // The first two pieces start nothing.
  auto p = lv.player().lock();
  p->setPosition(piece(third - 2)->x(), piece(third - 2)->y() - 8 - 46);
  eng.advanceMs(1300);
  EXPECT_EQ(triple(lv, c.triple), "---");
  p->setPosition(piece(third)->x(), piece(third)->y() - 8 - 60);
  ASSERT_TRUE(runUntil([&] { return lv.crate.canJump > 0; }, 500));
  const double t0 = eng.clock().nowMs();
  pause(lv);
  EXPECT_EQ(lv.phase(), LevelPhase::phasePaused);
  eng.advanceMs(1000);
  EXPECT_EQ(triple(lv, c.triple), "---");
  resume(lv);
  const double late = eng.clock().nowMs() - t0;
  lv.world().pause();
  const double first[] = {480, 520, 620, 870, 1170};
  for (int i = 0; i < 5; ++i) {
    until(t0 + late + first[i]);
    EXPECT_EQ(triple(lv, c.triple), std::string(c.firstSet).substr(4 * i, 3)) << first[i];
  }
  lv.world().start();
  p->setPosition(-850, 280);  // the foot leaves the piece in the next step
  eng.runFrame();
  const double t1 = eng.clock().nowMs();
  const double second[] = {520, 620, 870, 1170};
  for (int i = 0; i < 4; ++i) {
    until(t1 + second[i]);
    EXPECT_EQ(triple(lv, c.triple), std::string(c.secondSet).substr(4 * i, 3)) << second[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Urb3TripleSteps,
                         ::testing::Values(TripleCase{1, "--- d-- dd- ddd sss", "dss dds dds sss"},
                                           TripleCase{2, "--- d-- dd- ddd sss", "dss dds ddd sss"},
                                           TripleCase{5, "--- d-- dd- ddd sss", "dss dds ddd sss"}),
                         ::testing::PrintToStringParamName());

// --- balconies and zoom markers --------------------------------------------------------------

TEST_F(Urb3, TheBodyBehindABalconySeesThroughItUntilTheFootsNextEventAndZoomMarkersDoNothing) {
  auto& lv = enter();
  auto alphas = [&] {
    std::string out;
    for (std::size_t k = 1; k <= 4; ++k) out += sprite(lv, SpriteTag::HIGH, k)->alpha() < 1 ? 'o' : '#';
    return out;
  };
  for (std::size_t k = 1; k <= 4; ++k)
    EXPECT_EQ(sprite(lv, SpriteTag::HIGH, k)->fields().str("myName"), "parveke" + std::to_string(k));
  // Over the zoom marker on the street: nothing zooms.
  auto p = lv.player().lock();
  autopilot::Autopilot pilot(eng, lv);
  p->setPosition(1940, 280);
  pilot.play({autopilot::settle(), autopilot::runTo(2100)});
  EXPECT_DOUBLE_EQ(lv.sceneView()->xScale(), 1);
  EXPECT_EQ(lv.phase(), LevelPhase::phasePlaying);
  // On the first balcony's floor, short of its railing, then in behind it.
  p->setPosition(4200, 110);
  pilot.play({autopilot::settle(), autopilot::runTo(4320)});
  EXPECT_EQ(alphas(), "o###");
  EXPECT_DOUBLE_EQ(sprite(lv, SpriteTag::HIGH, 1)->alpha(), 0.5);
  eng.advanceMs(1000);
  EXPECT_EQ(alphas(), "o###") << "standing behind it changes nothing";
  // A jump on the spot: the foot's leaving makes it whole again though the body stays behind it.
  pilot.play(autopilot::jump());
  eng.advanceMs(100);
  EXPECT_EQ(alphas(), "####");
}

// --- star flashes, lights and spinners -------------------------------------------------------------

TEST_F(Urb3, StarsFlashInTheirRectangleWithTheLightsGoDarkUnderAPauseAndSpinnersTurnOn) {
  eng.scenes().gotoScene("urb3", engine::Effect::fade, 1000);
  eng.endOfEvent();
  const double t0 = eng.clock().nowMs();
  auto& lv = *dynamic_cast<game::LevelScene*>(eng.scenes().find("urb3"));
  auto stars = [&](const char* tag) { return lv.document()->spritesByTag(tag); };
  auto light = [&](std::size_t k) { return lv.document()->spritesByTag("EFFECT").at(k); };
  auto lit = [&](const char* tag) {
    int n = 0;
    for (std::size_t k = 1; k <= 11; ++k) n += stars(tag).at(k)->visible();
    return n;
  };
  double offA = -1, offB = -1;
  while (eng.clock().nowMs() < t0 + 1600) {
    eng.runFrame();
    if (offA < 0 && lit("SPAWN") == 0) {
      offA = eng.clock().nowMs() - t0;
      EXPECT_FALSE(light(1)->visible());
      EXPECT_FALSE(light(2)->visible());
      EXPECT_EQ(lit("NORMAL"), 11) << "group B goes dark later";
    }
    if (offB < 0 && lit("NORMAL") == 0) offB = eng.clock().nowMs() - t0;
  }
  EXPECT_NEAR(offA, 864, 17);
  EXPECT_NEAR(offB, 1514, 17);
  for (const char* tag : {"SPAWN", "NORMAL"})
    for (std::size_t k = 1; k <= 11; ++k) {
      auto s = stars(tag).at(k);
      EXPECT_TRUE(s->x() >= -40 && s->x() <= 7280 && s->y() >= -510 && s->y() <= -150) << tag << " " << k;
      EXPECT_EQ(s->x(), std::round(s->x()));
    }
  // The lights follow group A back on, never group B.
  ASSERT_TRUE(runUntil([&] { return lit("SPAWN") > 0; }, 1500));
  EXPECT_TRUE(light(1)->visible() && light(2)->visible());
  ASSERT_TRUE(runUntil([&] { return lit("NORMAL") > 0 && lit("SPAWN") == 0; }, 3000));
  EXPECT_FALSE(light(1)->visible());

  eng.advanceMs(500);
  pause(lv);
  const double paused = eng.clock().nowMs();
  auto spinner = stars("TESTBG").at(1);
  double turned = 0, last = spinner->rotation();
  bool darkInTime = false;
  while (eng.clock().nowMs() < paused + 3000) {
    eng.runFrame();
    turned += std::abs(spinner->rotation() - last);
    last = spinner->rotation();
    if (eng.clock().nowMs() - paused <= 1364 && lit("SPAWN") + lit("NORMAL") == 0) darkInTime = true;
    if (eng.clock().nowMs() - paused > 1364) {
      EXPECT_EQ(lit("SPAWN") + lit("NORMAL"), 0);
    }
  }
  EXPECT_TRUE(darkInTime);
  EXPECT_FALSE(light(1)->visible());
  EXPECT_GT(turned, 360) << "the spinners keep turning under the menu";
  resume(lv);
  EXPECT_TRUE(runUntil([&] { return lit("SPAWN") > 0 && light(1)->visible(); }, 1000));
}

// --- enemies -------------------------------------------------------------------------------------------

TEST_F(Urb3, Enemy3sBallShowsAtItsHeightFrom1250To4200MsOfItsFirstStompAndAPauseShiftsIt) {
  for (double pauseMs : {0.0, 1000.0}) {
    SCOPED_TRACE(pauseMs);
    auto& lv = enter();
    standAtStart(lv);
    auto ball = lv.ball(3).lock();
    ASSERT_TRUE(ball && !ball->visible());
    EXPECT_NEAR(ball->y(), -542, 0.5);
    const double t0 = eng.clock().nowMs();
    contact(lv, lv.enemy(3), 2, 2);  // the foot on its head
    ASSERT_TRUE(lv.state().sequenceFlag(3));
    if (pauseMs > 0) {
      until(t0 + 500);
      pause(lv);
      eng.advanceMs(pauseMs);
      resume(lv);
    }
    until(t0 + pauseMs + 1230);
    EXPECT_FALSE(ball->visible());
    until(t0 + pauseMs + 1270);
    EXPECT_TRUE(ball->visible());
    EXPECT_NEAR(ball->y(), -156, 0.5);
    EXPECT_TRUE(lv.state().isActive);
    until(t0 + pauseMs + 4180);
    EXPECT_TRUE(ball->visible());
    until(t0 + pauseMs + 4220);
    EXPECT_FALSE(lv.ball(3).lock()) << "gone for good";
    EXPECT_FALSE(lv.state().isActive);
    eng.scenes().gotoScene("spc1");
    eng.advanceMs(100);
    eng.scenes().removeScene("urb3");
  }
}

TEST_F(Urb3, Enemy1IdlesWhenItsBodyDefeatsThePlayerButNotItsBall) {
  for (bool byBall : {false, true}) {
    SCOPED_TRACE(byBall ? "ball 1" : "body");
    auto& lv = enter();
    standAtStart(lv);
    lv.state().clife = 1;
    if (byBall) {
      lv.state().isActive = true;
      contact(lv, lv.ball(1), 1, 1);
    } else {
      contact(lv, lv.enemy(1), 1, 1);
    }
    ASSERT_FALSE(lv.state().alive);
    auto e1 = lv.enemy(1).lock();
    EXPECT_EQ(e1->animationName() == "enemy1idle", !byBall);
    EXPECT_FALSE(e1->animationPlaying());
    EXPECT_FALSE(e1->pathRunning());
    EXPECT_EQ(lv.enemy(2).lock()->animationName(), "enemy1run");
    eng.scenes().gotoScene("spc1");
    eng.advanceMs(100);
    eng.scenes().removeScene("urb3");
  }
}

struct HurtCase {
  const char* scene;
  bool window;  // every enemy walked through, and enemy 6 kinematic from 450 ms
};
void PrintTo(const HurtCase& c, std::ostream* os) { *os << c.scene; }

class Urb3Hurt : public Urb3, public ::testing::WithParamInterface<HurtCase> {
 protected:
  Urb3Hurt() : Urb3(GetParam().scene) {}
};

TEST_P(Urb3Hurt, ABodyHitOpensTheHurtWindowInTheNormalVariantOnly) {
  auto& lv = enter();
  standAtStart(lv);
  lv.state().clife = 2;  // the twin's one life, made two to show what its hit leaves out
  contact(lv, lv.enemy(6), 1, 1);
  ASSERT_EQ(lv.state().clife, 1);
  auto sensor = [&](int k) { return engine::physics::bodyOf(*lv.enemy(k).lock())->sensorSwitch(); };
  EXPECT_TRUE(sensor(6));
  for (int k : {1, 7, 12}) EXPECT_EQ(sensor(k), GetParam().window) << "enemy " << k;
  eng.advanceMs(500);
  EXPECT_EQ(engine::physics::bodyOf(*lv.enemy(6).lock())->type() == BodyType::kinematicBody, GetParam().window);
  eng.advanceMs(1850);
  for (int k : {1, 6, 7, 12}) EXPECT_FALSE(sensor(k)) << "enemy " << k;
}

INSTANTIATE_TEST_SUITE_P(Table, Urb3Hurt, ::testing::Values(HurtCase{"urb3", true}, HurtCase{"urb3Chal", false}),
                         ::testing::PrintToStringParamName());

// --- the map's handshake and the save keys ---------------------------------------------------------

TEST_F(Urb3, AFirstClearRevealsLocation5AndItsGuardIsWrittenEvenWhenQuitComesFirst) {
  auto& lv = enter();
  auto goal = sprite(lv, SpriteTag::MORE2, 1);
  lv.player().lock()->setPosition(goal->x(), goal->y());
  for (int i = 0; i < 60 && lv.phase() != LevelPhase::phaseCleared; ++i) eng.runFrame();
  ASSERT_EQ(lv.phase(), LevelPhase::phaseCleared);
  EXPECT_TRUE(stored("owm5anim", true));
  const double clear = eng.clock().nowMs();
  eng.advanceMs(50);
  tapButton(lv, lv.config().buttons.quit);
  until(clear + 200);
  EXPECT_FALSE(eng.store().openSaveBox("owm5animMall").value("owm5animMall").has_value()) << "not before 210 ms";
  until(clear + 230);
  EXPECT_TRUE(stored("owm5animMall", false));
  eng.advanceMs(2000);
  EXPECT_EQ(eng.scenes().current(), "urb3return");
}

class Urb3Chal : public Urb3 {
 protected:
  Urb3Chal() : Urb3("urb3Chal") {}
};

TEST_F(Urb3Chal, WritesOnlyTheGoldCoinItTookAndLeavesTheUntakenOnesDrawnAfterQuit) {
  auto& lv = enter();
  auto p = lv.player().lock();
  for (std::size_t k : {5u, 3u}) {  // gold coin 1, and a silver one out of play
    auto coin = lv.collectList.at(k);
    p->setPosition(coin->x(), coin->y());
    eng.advanceMs(300);
  }
  auto goal = sprite(lv, SpriteTag::MORE2, 1);
  p->setPosition(goal->x(), goal->y());
  for (int i = 0; i < 60 && lv.phase() != LevelPhase::phaseCleared; ++i) eng.runFrame();
  ASSERT_EQ(lv.phase(), LevelPhase::phaseCleared);
  eng.advanceMs(500);
  const auto saved = eng.store().storedValues();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved.front().key, "lv4g1");
  tapButton(lv, lv.config().buttons.quit);
  EXPECT_TRUE(lv.collectList.at(6)->visible());
  EXPECT_TRUE(lv.collectList.at(7)->visible());
  EXPECT_FALSE(lv.collectList.at(2)) << "the teardown removes COLLECT 1 to 4";
}

// --- the recorded clear runs -------------------------------------------------------------------

// Each variant's clear run, from its load scene, takes all three of its own coins and writes
// nothing else but the normal variant's half of the handshake.
TEST(Urb3Runs, EachClearRunTakesItsOwnThreeCoinsAndWritesNoOtherKey) {
  const struct {
    const char* file;
    std::vector<std::string> keys;
  } runs[] = {{"urb3-clear.json", {"lv4s1", "lv4s2", "lv4s3", "owm5anim", "owm5animMall"}},
              {"urb3Chal-clear.json", {"lv4g1", "lv4g2", "lv4g3"}}};
  for (const auto& run : runs) {
    SCOPED_TRACE(run.file);
    std::ifstream in(std::filesystem::path(TEST_SCENARIOS_DIR) / run.file);
    std::stringstream text;
    text << in.rdbuf();
    const scenario::Script script = scenario::parse(text.str());
    ASSERT_TRUE(script.ok()) << script.error;
    game::GameHarness harness;
    std::ostringstream out, err;
    ASSERT_EQ(scenario::run(script, harness, {}, out, err), scenario::kExitOk) << err.str();
    std::vector<std::string> written;
    for (const auto& [key, value] : harness.savedValues())
      if (key.rfind("lv4", 0) == 0 || key.rfind("owm5", 0) == 0) written.push_back(key);
    EXPECT_EQ(written, run.keys);
    for (const auto& k : run.keys) EXPECT_EQ(harness.savedValues().at(k), k != "owm5animMall") << k;
  }
}

// --- the document: where the balls park --------------------------------------------------------------

// A parked ball harms while any ball shows, so it lies where the player never is: inside
// the ground, or higher over every floor along its walk than the top of a jump from it.
TEST_F(Urb3, ParkedBallsLieOutOfThePlayersReach) {
  auto& lv = enter();
  std::vector<std::shared_ptr<engine::DocumentSprite>> floors;
  for (const char* tag : {"SOLID", "JUMPLTF", "MOVEP"}) {
    const auto list = lv.document()->spritesByTag(tag);
    for (std::size_t k = 1; k <= list.size(); ++k) floors.push_back(list.at(k));
  }
  constexpr double kHeadAtTheTop = 90 + 150;  // the player's height and its jump, with room
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE("ball " + std::to_string(k));
    auto ball = lv.ball(k).lock();
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->y(), lv.config().balls[static_cast<std::size_t>(k - 1)].parkY);
    auto path = lv.document()->pathByName(ball->pathName());
    ASSERT_TRUE(path);
    double from = ball->x(), to = ball->x();
    for (const auto& pt : path->points()) {
      from = std::min(from, ball->x() + pt.x - path->points().front().x);
      to = std::max(to, ball->x() + pt.x - path->points().front().x);
    }
    const double half = std::max(ball->width(), ball->height()) / 2;
    const double top = ball->y() - half, bottom = ball->y() + half;
    for (const auto& f : floors) {
      const double fl = f->x() - f->width() / 2, fr = f->x() + f->width() / 2, ft = f->y() - f->height() / 2;
      if (fr < from - half || fl > to + half) continue;
      EXPECT_FALSE(bottom > ft - kHeadAtTheTop && top < ft) << "over the floor at x " << fl << ".." << fr << ", top " << ft;
    }
  }
}

}  // namespace
