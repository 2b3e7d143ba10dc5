// The movement table on the real document: the walks' legs, times and arrival points, the
// order of sensor contacts along every walk, and holds that outlast their walks.
#include <vector>

#include "engine/physics/physics.h"
#include "runtime/save_keys.h"
#include "tests/map/map_fixture.h"

namespace map_testing {

namespace {

using worldmap::Control;

// Everything open: every location, challenge mode, every coin and the final challenge level.
std::map<std::string, bool> everythingOpen() {
  auto keys = MapTest::openedUpTo(22);
  for (int n = 1; n <= 21; ++n)
    for (int k = 1; k <= 3; ++k) {
      keys[game::silverCoinKey(n, k)] = true;
      keys[game::goldCoinKey(n, k)] = true;
    }
  keys["unlok"] = true;
  keys["b2unlok"] = true;
  return keys;
}

const worldmap::Walk& walkOf(int from, int to) {
  for (const auto& w : worldmap::movementTable())
    if (w.from == from && w.to == to) return w;
  throw std::runtime_error("no walk " + std::to_string(from) + " -> " + std::to_string(to));
}

std::size_t controlButton(Control c) {
  switch (c) {
    case Control::right: return button::right;
    case Control::left: return button::left;
    default: return button::jump;
  }
}

struct Contact {
  double ms;
  bool began;
  std::string sensor;
};

}  // namespace

class MapWalkTest : public MapTest {
 protected:
  struct Timing {
    double departed = -1, arrived = -1;
  };
  // Taps the control and runs until the walk it starts has arrived.
  Timing walk(std::size_t control) {
    Timing t;
    press(control);
    for (int i = 0; i < 3 && map().uusipositio(); ++i) game().runFrames(1);
    t.departed = sinceBuild();
    lift(control);
    for (int i = 0; i < 600 && !map().uusipositio(); ++i) game().runFrames(1);
    if (map().uusipositio()) t.arrived = sinceBuild();
    return t;
  }
  void recordContacts() {
    auto c = map().character().lock();
    ASSERT_TRUE(c);
    map().world()->addContactListener(*c, "walkTest", [this](const engine::physics::ContactEvent& ev) {
      contacts.push_back({sinceBuild(), ev.phase == engine::physics::ContactPhase::began, ev.otherFields().str("myName")});
    });
  }
  std::vector<Contact> contacts;

  // Arrival steps and departures, seen by a frame listener that runs after the timers and
  // before the movement table, so a walk that starts in its predecessor's arrival frame
  // still shows both.
  void watchWalks() {
    restSeen_ = map().uusipositio();
    game().engine().bus().add("frame", "walkProbe", [this](const engine::BusEvent&) {
      if (map().uusipositio() && !restSeen_) arrivals.push_back({sinceBuild(), map().location().value_or(-1)});
      restSeen_ = map().uusipositio();
    });
  }
  void step() {
    game().runFrames(1);
    if (restSeen_ && !map().uusipositio()) departures.push_back(sinceBuild());
    restSeen_ = map().uusipositio();
  }
  std::vector<std::pair<double, int>> arrivals;  // time, spot
  std::vector<double> departures;
  void TearDown() override {
    if (mapLoaded()) game().engine().bus().remove("frame", "walkProbe");
    MapTest::TearDown();
  }

 private:
  bool restSeen_ = false;
};

TEST_F(MapWalkTest, OneToTwoToThreeAndBackFollowTheLegsAndTimes) {
  struct Case {
    std::size_t control;
    int to;
    double arrivalMs;
    double x, y, xScale;
  };
  const Case walks[] = {
      {button::right, 2, 2050, 443, 144, 0.85},
      {button::right, 3, 4100, 875, -61, 0.85},
      {button::left, 2, 4100, 455, 144, -0.85},
      {button::left, 1, 2050, 120, 144, 0.85},  // arrives facing right
  };
  auto keys = openedUpTo(3);
  auto& m = enterMap(keys);
  for (const Case& c : walks) {
    const Timing t = walk(c.control);
    ASSERT_GT(t.arrived, 0) << "no arrival at " << c.to;
    EXPECT_NEAR(t.arrived - t.departed, c.arrivalMs, 17) << "to " << c.to;
    game().runFrames(2);
    EXPECT_EQ(m.location(), c.to);
    auto ch = m.character().lock();
    EXPECT_NEAR(ch->x(), c.x, 0.5) << "to " << c.to;
    EXPECT_NEAR(ch->y(), c.y, 0.5) << "to " << c.to;
    EXPECT_DOUBLE_EQ(ch->xScale(), c.xScale) << "to " << c.to;
    EXPECT_EQ(ch->animationName(), "hmap2idle");
  }
}

TEST_F(MapWalkTest, TheLegsRunTheirAnimationsAndFacings) {
  auto& m = enterMap(openedUpTo(3));
  walk(button::right);  // to 2
  press(button::right);
  game().runFrames(1);
  lift(button::right);
  struct Sample {
    double ms;  // after the departure
    const char* animation;
    double xScale;
  };
  // 2 -> 3: right along the street, up the mall's stair, right again.
  const Sample samples[] = {{500, "hmap2run", 0.85}, {1800, "hmap2runbm", 0.85}, {3300, "hmap2run", 0.85}};
  const double departed = sinceBuild();
  for (const Sample& s : samples) {
    until(departed + s.ms);
    auto c = m.character().lock();
    EXPECT_EQ(c->animationName(), s.animation) << s.ms;
    EXPECT_DOUBLE_EQ(c->xScale(), s.xScale) << s.ms;
  }
}

// Every one of the game's own walks, in a tour of the whole map in challenge mode: each leaves
// its departure sensor, then touches its arrival sensor, and that before its arrival step
// (a later spot's two are tests/map/map_spots_test.cpp's).
TEST_F(MapWalkTest, EveryWalkLeavesItsSensorThenTouchesTheNextBeforeItEnds) {
  struct Step {
    int from, to;
  };
  std::vector<Step> tour;
  for (int n = 1; n < 19; ++n) tour.push_back({n, n + 1});
  tour.push_back({19, 30});
  tour.push_back({30, 19});
  for (int n = 19; n < 22; ++n) tour.push_back({n, n + 1});
  for (int n = 22; n > 1; --n) tour.push_back({n, n - 1});
  ASSERT_EQ(tour.size() + 2 * worldmap::laterSpots().size(), worldmap::movementTable().size());

  auto& m = enterMap(everythingOpen());
  tap(button::challengeSwitch);
  ASSERT_TRUE(m.challengelevel());
  recordContacts();
  auto sensorOf = [](int spot) { return "location" + std::to_string(spot == worldmap::kBridgeTop ? 23 : spot); };
  for (const Step& s : tour) {
    const auto& w = walkOf(s.from, s.to);
    ASSERT_EQ(m.location(), s.from);
    contacts.clear();
    const Timing t = walk(controlButton(w.control));
    const std::string name = std::to_string(s.from) + " -> " + std::to_string(s.to);
    ASSERT_GT(t.arrived, 0) << name;
    EXPECT_NEAR(t.arrived - t.departed, w.arrivalMs, 17) << name;
    ASSERT_EQ(contacts.size(), 2u) << name;
    EXPECT_FALSE(contacts[0].began) << name;
    EXPECT_EQ(contacts[0].sensor, sensorOf(s.from)) << name;
    EXPECT_TRUE(contacts[1].began) << name;
    EXPECT_EQ(contacts[1].sensor, sensorOf(s.to)) << name;
    EXPECT_LT(contacts[1].ms, t.arrived) << name;
    EXPECT_EQ(m.location(), s.to) << name;
    game().runFrames(2);
    auto c = m.character().lock();
    EXPECT_NEAR(c->x(), w.legs.back().x, 0.5) << name;
    EXPECT_NEAR(c->y(), w.legs.back().y, 0.5) << name;
  }
}

// A touch that sends nothing after its press keeps the movement table registered: the
// next walk waits for the arrival step of the one under way.
TEST_F(MapWalkTest, AHoldThatOutlastsItsWalkStartsTheNextOnlyAfterTheArrival) {
  auto keys = everythingOpen();
  startAt(keys, 17);
  auto& m = enterMap(keys);
  watchWalks();
  press(button::right);
  int launchWhileWalking = 0;
  while (sinceBuild() < 4000) {
    step();
    if (m.launchArmed() && !m.uusipositio()) ++launchWhileWalking;
  }
  lift(button::right);
  ASSERT_GE(arrivals.size(), 4u);
  const int expected[] = {18, 19, 20, 21};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(arrivals[i].second, expected[i]);
    ASSERT_GT(departures.size(), i + 1);
    // Each walk starts once the previous one has arrived, and lasts its full 600 ms.
    EXPECT_GE(departures[i + 1], arrivals[i].first);
    EXPECT_NEAR(arrivals[i].first - departures[i], 600, 17);
  }
  EXPECT_EQ(launchWhileWalking, 0);
}

TEST_F(MapWalkTest, AJumpHeldAtNineteenGoesUpAndDownWithoutOverlap) {
  auto keys = everythingOpen();
  startAt(keys, 19);
  auto& m = enterMap(keys);
  tap(button::challengeSwitch);
  ASSERT_TRUE(buttonShown(button::jump));
  watchWalks();
  press(button::jump);
  while (sinceBuild() < 3200) step();
  lift(button::jump);
  ASSERT_GE(arrivals.size(), 3u);
  EXPECT_EQ(arrivals[0].second, worldmap::kBridgeTop);
  EXPECT_EQ(arrivals[1].second, 19);
  EXPECT_EQ(arrivals[2].second, worldmap::kBridgeTop);
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_GT(departures.size(), i + 1);
    EXPECT_GE(departures[i + 1], arrivals[i].first);
    EXPECT_NEAR(arrivals[i].first - departures[i], 700, 17);
  }
  EXPECT_TRUE(m.uusipositio() || !m.launchArmed());
}

TEST_F(MapWalkTest, MovingTheFingerDuringAWalkEndsTheHoldButNotTheWalk) {
  auto& m = enterMap(openedUpTo(3));
  press(button::right);
  game().runFrames(2);
  ASSERT_FALSE(m.uusipositio());
  EXPECT_TRUE(buttonShown(button::rightPressed));
  touch(button::right, TouchPhase::moved);
  EXPECT_FALSE(m.crateMainRegistered());
  EXPECT_FALSE(buttonShown(button::rightPressed));
  game().advanceMs(2200);
  EXPECT_EQ(m.location(), 2);
  game().advanceMs(3000);
  EXPECT_EQ(m.location(), 2);  // and no further
  lift(button::right);
}

// A control stays held while any of its holders holds it, and the newer let go hands back
// to the older one still held; once any release stopped the character.
TEST_F(MapWalkTest, AControlStaysHeldWhileAnyOfItsHoldersHoldsIt) {
  auto& m = enterMap(openedUpTo(3));
  press(button::right, 1);
  press(button::right, 2);
  lift(button::right, 1);
  EXPECT_TRUE(m.crateMainRegistered());
  EXPECT_TRUE(buttonShown(button::rightPressed));
  EXPECT_EQ(m.move(), 1);
  press(button::left, 3);
  EXPECT_EQ(m.move(), -1);
  lift(button::left, 3);
  EXPECT_EQ(m.move(), 1) << "back to right, still held";
  EXPECT_TRUE(m.crateMainRegistered());
  EXPECT_FALSE(buttonShown(button::leftPressed));
  press(button::left, 3);
  lift(button::right, 2);
  EXPECT_EQ(m.move(), -1) << "left, still held, goes on";
  EXPECT_TRUE(m.crateMainRegistered());
  EXPECT_FALSE(buttonShown(button::rightPressed));
  EXPECT_TRUE(buttonShown(button::leftPressed));
  lift(button::left, 3);
  EXPECT_FALSE(m.crateMainRegistered());
}

TEST_F(MapWalkTest, ControlsThatLeadNowhereStartNothing) {
  struct Case {
    const char* name;
    int spot;
    int lastOpen;
    std::size_t control;
    int expected;  // where the character stands a few seconds later
  };
  const Case cases[] = {
      {"left at spot 1", 1, 22, button::left, 1},
      {"right at 2 with 3 closed", 2, 2, button::right, 2},
      {"right at 9 leads back to 8", 9, 22, button::right, 8},
      {"left at 15 leads back to 14", 15, 22, button::left, 14},
      {"left at 9 leads on to 10", 9, 22, button::left, 10},
  };
  for (const Case& c : cases) {
    auto keys = openedUpTo(c.lastOpen);
    startAt(keys, c.spot);
    auto& m = enterMap(keys);
    tap(c.control);
    game().advanceMs(5000);
    EXPECT_EQ(m.location(), c.expected) << c.name;
    EXPECT_TRUE(m.uusipositio()) << c.name;
    game().engine().scenes().removeScene("spc1");
    game().engine().endOfEvent();
  }
}

TEST_F(MapWalkTest, GoAndPauseDoNothingBetweenTheArrivalSensorAndTheArrivalStep) {
  auto& m = enterMap(openedUpTo(3));
  press(button::right);
  game().runFrames(1);
  lift(button::right);
  // 1 -> 2 ends at 2050 ms; the sensor of 2 shows go and pause some 200 ms earlier.
  const double departed = sinceBuild();
  while (!m.uusipositio() && !(m.location() == 2)) game().runFrames(1);
  ASSERT_FALSE(m.uusipositio());
  EXPECT_TRUE(buttonShown(button::go));
  EXPECT_TRUE(buttonShown(button::pause));
  tap(button::go);
  tap(button::pause);
  EXPECT_FALSE(m.launchArmed());
  EXPECT_FALSE(buttonShown(button::resume));
  until(departed + 2200);
  EXPECT_TRUE(m.uusipositio());
  EXPECT_TRUE(m.launchArmed());
  EXPECT_EQ(game().currentScene(), "spc1");
  game().advanceMs(9000);
  EXPECT_EQ(game().currentScene(), "spc1");  // no launch was started
}

}  // namespace map_testing
