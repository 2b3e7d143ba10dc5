/*
 * Plays a level from a route of plain data and turns the run into a script that can be replayed.
 * The free functions at the top only build Step and Until values; nothing happens until play()
 * takes them one by one, when condition() turns an Until into a test that until() asks before each
 * frame. Direction touches go through press() and letGo(), which share held_, and every touch is
 * logged with its frame number. The game may remove the level during a run, so levelHere() is
 * asked before the level is read in many places. record() plays a route through the whole game and
 * writes the log out as touches with waits between them.
 */
#include "tests/support/autopilot.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/harness/game_harness.h"
#include "engine/engine.h"
#include "runtime/level_scene.h"

namespace autopilot {

// --- the route's words ----------------------------------------------------------------------

namespace {

// Both make functions take a Kind, but Until::Kind and Step::Kind are separate enum types, so the
// argument picks the overload.
Until make(Until::Kind kind, double limitMs) {
  Until u;
  u.kind = kind;
  u.limitMs = limitMs;
  return u;
}

Step make(Step::Kind kind, double x = 0) {
  Step s;
  s.kind = kind;
  s.x = x;
  return s;
}

}  // namespace

Until grounded(double limitMs) { return make(Until::Kind::grounded, limitMs); }
Until airborne(double limitMs) { return make(Until::Kind::airborne, limitMs); }
Until playerPast(double x, int dir, double limitMs) {
  Until u = make(Until::Kind::playerPast, limitMs);
  u.value = x;
  u.dir = dir;
  return u;
}
Until flag(const std::string& name, bool value, double limitMs) {
  Until u = make(Until::Kind::flag, limitMs);
  u.name = name;
  u.flagValue = value;
  return u;
}
Until spriteAt(const std::string& tag, std::size_t index, double y, int movingDir, double near, double limitMs) {
  Until u = make(Until::Kind::sprite, limitMs);
  u.name = tag;
  u.index = index;
  u.value = y;
  u.dir = movingDir;
  u.near = near;
  return u;
}
// Borrows spriteAt to fill the fields and then changes the kind, so value holds an x here and a
// positive dir means right instead of down.
Until spriteAcross(const std::string& tag, std::size_t index, double x, int movingDir, double near, double limitMs) {
  Until u = spriteAt(tag, index, x, movingDir, near, limitMs);
  u.kind = Until::Kind::spriteX;
  return u;
}
Until atRest(double limitMs) { return make(Until::Kind::atRest, limitMs); }
Until runOver(double limitMs) { return make(Until::Kind::runOver, limitMs); }
Until inScene(const std::string& name, double limitMs) {
  Until u = make(Until::Kind::scene, limitMs);
  u.name = name;
  return u;
}

Step runTo(double x) { return make(Step::Kind::runTo, x); }
Step runBy(double dx) { return make(Step::Kind::runBy, dx); }
Step jump() { return make(Step::Kind::jump); }
Step jumpAt(double x) { return make(Step::Kind::jumpAt, x); }
// The direction stays held after the jump, so a route needs a release or another step that lets
// go.
Step jumpPast(double x, int dir) {
  Step s = make(Step::Kind::jumpPast, x);
  s.dir = dir;
  return s;
}
Step hold(int dir) {
  Step s = make(Step::Kind::hold);
  s.dir = dir;
  return s;
}
Step release() { return hold(0); }
Step holdUntil(int dir, Until until) {
  Step s = make(Step::Kind::holdUntil);
  s.dir = dir;
  s.until = std::move(until);
  return s;
}
Step waitFor(Until until) {
  Step s = make(Step::Kind::waitFor);
  s.until = std::move(until);
  return s;
}
Step waitMs(double ms) {
  Step s = make(Step::Kind::waitMs);
  s.ms = ms;
  return s;
}
Step settle() { return waitFor(grounded(3000)); }
// The clear distance travels in the step's x field, where doStomp reads it for the run after the
// landing.
Step stomp(int enemy, int dir, Patrol patrol, double clear) {
  Step s = make(Step::Kind::stomp, clear);
  s.enemy = enemy;
  s.dir = dir;
  s.patrol = patrol;
  return s;
}
Step tap(Hud button) {
  Step s = make(Step::Kind::tap);
  s.hud = button;
  return s;
}
Step stop() { return make(Step::Kind::stop); }

// Waiting for airborne first makes the 700 ms count from the take-off and not from the tap, when
// the foot may still touch the ground.
Route upThrough(double x) { return {runTo(x), settle(), jump(), waitFor(airborne(500)), waitMs(700), settle()}; }

// No frame runs between the jump and the hold, so right is pressed on the jump's own frame. If
// something blocks the way, the hold gives up after 1500 ms and the route goes on.
Route upTo(double x, double over) {
  return {jumpAt(x), holdUntil(1, playerPast(over, 1, 1500)), release(), waitMs(600), settle()};
}

// With x at 1000 the jump comes when the roller is moving left between 1140 and 1200, that is 170
// ahead, give or take 30.
Route overRoller(const std::string& tag, std::size_t index, double x, double over) {
  return {runTo(x), settle(), waitFor(spriteAcross(tag, index, x + 170, -1, 30, 8000)), jump(), hold(1),
          waitFor(playerPast(over, 1, 2000)), release(), settle()};
}

// With from 400 and to 100, boarding starts when the lift is within 24 of y 408 and moving down,
// and the exit run when it is within 7 of y 108 and moving up.
Route ride(const std::string& tag, std::size_t index, double from, double to, double boardX, double exitX) {
  // The lift's centre lies 8 units under the floor it stops at; it is caught loosely on its
  // way down to the player and closely on its way up, so the step off lands on the floor.
  return {waitFor(spriteAt(tag, index, from + 8, 1, 24, 30000)), runTo(boardX), settle(),
          waitFor(spriteAt(tag, index, to + 8, -1, 7, 30000)), runTo(exitX)};
}

// The first route is taken by value, so the caller's own copy stays as it was.
Route then(Route first, const Route& next) {
  first.insert(first.end(), next.begin(), next.end());
  return first;
}

// With three lives the loop runs twice: walk right until hurt, wait out the hurt window, step back
// 120. The last walk ends on alive turning false instead, as no hurt window is awaited after the
// final life.
Route intoTheFirstEnemy(int lives) {
  Route r = {settle()};
  for (int k = 1; k < lives; ++k)
    r = then(r, {holdUntil(1, flag("cvisible", true, 8000)), waitFor(flag("cvisible", false, 3000)), runBy(-120), waitMs(300)});
  return then(r, {holdUntil(1, flag("alive", false, 8000)), waitMs(2000)});
}

// --- playing ----------------------------------------------------------------------------------

Autopilot::Autopilot(engine::Engine& eng, game::LevelScene& level)
    : eng_(eng),
      lv_(level),
      scene_(level.config().scene),
      lastPhase_(level.phase()),
      trace_(std::getenv("LEVEL_TRACE") != nullptr),
      startMs_(eng.clock().nowMs()) {}

// Compares addresses and reads nothing from the level, so it can be asked after the level is gone.
// The scene name was copied at construction for the same reason. A different object under that
// name counts as gone too.
bool Autopilot::levelHere() const { return eng_.scenes().find(scene_) == &lv_; }

double Autopilot::now() const { return eng_.clock().nowMs(); }
double Autopilot::runMs() const { return now() - startMs_; }

// A removed level counts as over, and that has to be tested first, because the phase can only be
// read while the level exists.
bool Autopilot::over() const {
  if (!levelHere()) return true;
  const auto p = lv_.phase();
  // Leaving: a win into a story, whose scene may soon remove the level.
  return p == game::LevelPhase::phaseCleared || p == game::LevelPhase::phaseFailed ||
         p == game::LevelPhase::phaseDefeated || p == game::LevelPhase::phaseLeaving;
}

std::shared_ptr<engine::DocumentSprite> Autopilot::player() const {
  return levelHere() ? lv_.player().lock() : nullptr;
}

// canJump is a count of ground contacts, so the player stays grounded until the last of them ends.
bool Autopilot::grounded() const { return lv_.crate.canJump > 0; }

double Autopilot::velocityX() const {
  auto p = player();
  auto* b = p ? engine::physics::bodyOf(*p) : nullptr;
  return b ? b->linearVelocity().x : 0;
}

// The button's centre is worked out at each touch, not kept. A missing button is neither touched
// nor logged, so the log holds only what the game received.
void Autopilot::touch(std::size_t button, int id, engine::TouchPhase phase) {
  if (!levelHere()) return;
  auto b = lv_.buttonList.list.at(button);
  if (!b) return;
  touches_.push_back({eng_.clock().frame(), button, id, phase});
  const auto at = game::GameHarness::centreOf(*b);
  eng_.input().touch(id, phase, at.x, at.y);
}

// Asking for the direction already held does nothing, so steps that go on the same way make one
// long touch. A change of direction ends the old touch first; left uses id 1 and right id 2.
void Autopilot::press(int dir) {
  if (dir == held_) return;
  letGo();
  if (dir == 0) return;
  const auto& at = lv_.config().buttons;
  touch(dir > 0 ? at.right : at.left, dir > 0 ? 2 : 1, engine::TouchPhase::began);
  held_ = dir;
}

// The end must go to the button and id that press() used, so both are worked out from held_ before
// it is cleared.
void Autopilot::letGo() {
  if (held_ == 0) return;
  const auto& at = lv_.config().buttons;
  touch(held_ > 0 ? at.right : at.left, held_ > 0 ? 2 : 1, engine::TouchPhase::ended);
  held_ = 0;
}

// Begins and ends on the same frame, with an id of its own so that a held direction is not
// disturbed.
void Autopilot::tapJump() {
  const std::size_t j = lv_.config().buttons.jump;
  touch(j, 3, engine::TouchPhase::began);
  touch(j, 3, engine::TouchPhase::ended);
}

// The level is checked again after the frame, since that very frame may have removed it. The phase
// is stored each time so that it can still be told once the level is gone.
void Autopilot::frame() {
  if (!levelHere()) {
    eng_.runFrame();
    return;
  }
  const int before = lv_.state().clife;
  const int coinsBefore = trace_ ? coinsTaken() : 0;
  const int stoppedBefore = trace_ ? enemiesStopped() : 0;
  eng_.runFrame();
  if (!levelHere()) return;
  lastPhase_ = lv_.phase();
  if (!trace_) return;
  auto p = player();
  if (lv_.state().clife != before)
    std::fprintf(stderr, "%8.0f clife %d at x %.0f y %.0f\n", runMs(), lv_.state().clife, p ? p->x() : 0, p ? p->y() : 0);
  if (const int coins = coinsTaken(); coins != coinsBefore)
    std::fprintf(stderr, "%8.0f coins %d at x %.0f y %.0f\n", runMs(), coins, p ? p->x() : 0, p ? p->y() : 0);
  // A stomp's own moment (or an enemy's hit on the player), a jump after the stomp step's line.
  if (const int stopped = enemiesStopped(); stopped > stoppedBefore)
    std::fprintf(stderr, "%8.0f enemies stopped %d at x %.0f y %.0f\n", runMs(), stopped, p ? p->x() : 0, p ? p->y() : 0);
}

// Enemies are numbered from 1. One whose sprite is gone is not counted, so the number can fall
// again; that is why the trace prints only a rise.
int Autopilot::enemiesStopped() const {
  int stopped = 0;
  for (std::size_t k = 1; k <= lv_.config().enemies.size(); ++k) {
    auto e = lv_.enemy(static_cast<int>(k)).lock();
    if (e && !e->fields().flag("active")) ++stopped;
  }
  return stopped;
}

int Autopilot::coinsTaken() const {
  int taken = 0;
  for (const auto& c : lv_.config().collect) {
    if (c.kind != game::CollectSpec::Kind::coin) continue;
    auto s = lv_.collectList[c.position].lock();
    if (s && !s->fields().flag("active")) ++taken;
  }
  return taken;
}

// Runs frames until the test holds or the run ends; the test is asked once more at the end.
bool Autopilot::until(const std::function<bool()>& test, double maxMs) {
  const double end = now() + maxMs;
  // The test comes before the frame, so a condition that already holds costs no time. The last
  // ask, after the loop, catches one that came true on the final frame.
  while (now() < end && !over()) {
    if (test()) return true;
    frame();
  }
  return test();
}

// The returned test outlives the Until, which is often a temporary, so what it needs is captured
// by value. Make it when the wait starts: time limits and sprite positions count from that moment.
std::function<bool()> Autopilot::condition(const Until& u) {
  switch (u.kind) {
    case Until::Kind::time: {
      const double end = now() + u.limitMs;
      return [this, end] { return now() >= end; };
    }
    case Until::Kind::grounded:
      return [this] { return grounded(); };
    case Until::Kind::airborne:
      return [this] { return !grounded(); };
    case Until::Kind::playerPast:
      return [this, x = u.value, dir = u.dir] {
        auto p = player();
        // A missing player counts as past, so a run toward x does not use up its whole limit
        // without anyone to move.
        return !p || (dir > 0 ? p->x() >= x : p->x() <= x);
      };
    case Until::Kind::flag:
      return [this, name = u.name, want = u.flagValue] {
        const auto& st = lv_.state();
        // These names are looked up first; any other name is read as one of the state's own flags.
        const std::map<std::string, bool> globals = {
            {"alive", st.alive},         {"playEnabled", st.playEnabled}, {"cvisible", st.cvisible},
            {"enemycoll", st.enemycoll}, {"charinjump", st.charinjump},   {"crateslide", st.crateslide},
            {"slidecoll", st.slidecoll}, {"hdefeat", st.hdefeat},         {"isActive", st.isActive}};
        auto it = globals.find(name);
        return (it != globals.end() ? it->second : st.flag(name)) == want;
      };
    case Until::Kind::sprite:
    case Until::Kind::spriteX: {
      auto s = lv_.document() ? lv_.document()->spritesByTag(u.name).at(u.index) : nullptr;
      const bool across = u.kind == Until::Kind::spriteX;
      // Shared, because a copy of the test must see the same last position. It starts at the
      // present one, so the first ask finds no movement and the wait lasts at least one frame. For
      // a lift awaited at 408 within 24, going from 390 to 394 then passes: it moved down and is
      // 14 away.
      auto last = std::make_shared<double>(s ? (across ? s->x() : s->y()) : 0);
      return [s, last, u, across] {
        if (!s) return false;
        const double at = across ? s->x() : s->y(), before = *last;
        *last = at;
        const bool moving = u.dir > 0 ? at > before : at < before;
        return moving && std::abs(at - u.value) < u.near;
      };
    }
    case Until::Kind::atRest:
      return [this] { return !lv_.state().crateslide && std::abs(velocityX()) < 5; };
    case Until::Kind::runOver:
      return [this] { return over(); };
    // Asks the engine and not the level, so it still works after the level has been removed.
    case Until::Kind::scene:
      return [this, name = u.name] { return eng_.scenes().current() == name; };
  }
  return [] { return true; };
}

// If the player stands exactly at x, the direction comes out as left and the test holds at once,
// so the press and release fall on one frame. A run that never arrives lets go after 30 s, and the
// route continues.
void Autopilot::runTo(double x) {
  auto p = player();
  if (!p) return;
  const int dir = x > p->x() ? 1 : -1;
  press(dir);
  until(condition(playerPast(x, dir, 30000)), 30000);
  letGo();
}

// Only a stop step breaks off the loop. When the run is over, ordinary waits end at once, but
// waitMs, a tap and a wait for a scene still run frames, which lets a route go on into the next
// scene.
void Autopilot::play(const Route& route) {
  std::size_t n = 0;
  for (const Step& s : route) {
    if (stopped_) break;
    play(s);
    ++n;
    // Where each step left the player: what a route's author needs to place the next one.
    if (!levelHere()) continue;
    if (auto p = player(); trace_ && p)
      std::fprintf(stderr, "%8.0f step %zu: player %.0f %.0f %s, %d ground contacts%s\n", runMs(), n, p->x(), p->y(),
                   std::string(game::phaseName(lv_.phase())).c_str(), lv_.crate.canJump,
                   lv_.inRunZone() ? ", in the run zone" : "");
  }
}

void Autopilot::play(const Step& s) {
  switch (s.kind) {
    case Step::Kind::runTo:
      runTo(s.x);
      break;
    case Step::Kind::runBy:
      if (auto p = player()) runTo(p->x() + s.x);
      break;
    case Step::Kind::jump:
      tapJump();
      break;
    case Step::Kind::jumpAt:
      runTo(s.x);
      tapJump();
      break;
    case Step::Kind::jumpPast: {
      press(s.dir);
      auto past = condition(playerPast(s.x, s.dir, 30000));
      // Both must hold on the same frame, so a player who passes x in the air jumps only after
      // landing.
      until([&] { return past() && grounded(); }, 30000);
      tapJump();
      break;
    }
    case Step::Kind::hold:
      press(s.dir);
      break;
    case Step::Kind::holdUntil:
      press(s.dir);
      until(condition(s.until), s.until.limitMs);
      letGo();
      break;
    case Step::Kind::waitFor:
      if (s.until.kind == Until::Kind::scene) {
        // Past the level's end: frames whatever its phase.
        auto there = condition(s.until);
        const double end = now() + s.until.limitMs;
        while (!there() && now() < end) frame();
      } else {
        until(condition(s.until), s.until.limitMs);
      }
      break;
    // Does not go through until(), so the time passes in full even after the run has ended.
    case Step::Kind::waitMs: {
      const double end = now() + s.ms;
      while (now() < end) frame();
      break;
    }
    case Step::Kind::stomp:
      doStomp(s);
      break;
    case Step::Kind::tap: {
      if (!levelHere()) break;
      const auto& at = lv_.config().buttons;
      const std::size_t b = s.hud == Hud::pause     ? at.pause
                            : s.hud == Hud::resume  ? at.resume
                            : s.hud == Hud::restart ? at.restart
                                                    : at.quit;
      auto button = lv_.buttonList.list.at(b);
      if (!button) break;
      // A tap as the scenario runner makes one: began, a frame, ended at the same point, even
      // where the began has already taken the game out of the level.
      const auto centre = game::GameHarness::centreOf(*button);
      // Logged as one entry for the whole tap, and not through touch(), which would add a second
      // entry and send no end once the level is gone. The centre is taken beforehand, so the end
      // reads nothing from the button.
      touches_.push_back({eng_.clock().frame(), b, 4, engine::TouchPhase::began, true});
      eng_.input().touch(4, engine::TouchPhase::began, centre.x, centre.y);
      frame();
      eng_.input().touch(4, engine::TouchPhase::ended, centre.x, centre.y);
      break;
    }
    case Step::Kind::stop:
      // Lets go before stopping, so the log does not finish with a direction still held.
      letGo();
      stopped_ = true;
      break;
  }
}

// Where enemy K will be in `ms`, from its patrol and its current heading.
double Autopilot::enemyXIn(int k, const Patrol& span, double ms) const {
  auto e = lv_.enemy(k).lock();
  double x = e->x();
  const double speed = e->pathRunning() ? (span.right - span.left) / e->pathTime() : 0;
  int dir = e->xScale() < 0 ? -1 : 1;
  double left = speed * ms / 1000;
  while (left > 0) {
    const double room = dir > 0 ? span.right - x : x - span.left;
    if (left <= room) {
      x += dir * left;
      break;
    }
    x += dir * room;
    left -= room;
    dir = -dir;
  }
  return x;
}

namespace {

// Take-off to the foot reaching the head on the way down: 1460 ms for the usual (0, -30),
// shorter for a lower jump (the same head height on a lower arc).
double stompFlightMs(double jumpImpulse) {
  // The head height follows from the usual jump, about 110 units. Solving the arc for that height
  // has two answers, and the larger is the way down. An impulse of 28 gives about 1234 ms; 25
  // never gets that high, so the time to its top is used, about 823 ms.
  constexpr double kUsual = 1.46, kGravity = 294;
  const double usualSpeed = 30 / 3.1 * 30;
  const double head = usualSpeed * kUsual - kGravity / 2 * kUsual * kUsual;
  const double v = std::abs(jumpImpulse) / 3.1 * 30;
  const double disc = v * v - 2 * kGravity * head;
  if (disc <= 0) return v / kGravity * 1000;  // never that high: come down on it from the top
  return (v + std::sqrt(disc)) / kGravity * 1000;
}

}  // namespace

void Autopilot::doStomp(const Step& s) {
  const int k = s.enemy, dir = s.dir;
  const double flight = stompFlightMs(lv_.config().jumpImpulse);
  // One jump at most is made per step. If no chance comes within 20 s, or the enemy is already
  // inactive, the step goes straight to the closing run.
  const double giveUp = now() + 20000;
  while (!over() && now() < giveUp) {
    auto e = lv_.enemy(k).lock();
    if (!e || !e->fields().flag("active")) break;
    const double target = enemyXIn(k, s.patrol, flight);
    // Multiplying by dir makes distances ahead positive either way: going left from 900 to a
    // target at 600 gives 300.
    const double d = (target - player()->x()) * dir;
    const double gapNow = (e->x() - player()->x()) * dir;
    // The jump is aimed at where the enemy will be on landing, but its present distance must also
    // exceed 120, so that the take-off is not made right beside it.
    if (grounded() && d > 40 && d < 640 && gapNow > 120) {
      if (trace_)
        std::fprintf(stderr, "%8.0f stomp %d: player %.0f enemy %.0f target %.0f\n", runMs(), k, player()->x(), e->x(), target);
      // Move across only while high: arrive over the target as the feet come down on it.
      letGo();
      tapJump();
      const double t0 = now();
      // Reckons on 510 units per second. For a target 255 away the hold lasts 500 ms, so with a
      // flight of 1460 ms it starts 960 ms after the tap.
      const double moveMs = d / 510.0 * 1000.0;
      until([&] { return now() >= t0 + flight - moveMs; }, 2000);
      press(dir);
      until([&] { return now() >= t0 + flight; }, 2000);
      letGo();
      until([&] { return lv_.state().sequenceFlag(k) || grounded(); }, 2500);
      until([&] { return grounded(); }, 3000);
      break;
    }
    // Keep a safe distance while waiting: back off if the enemy comes close; an enemy that
    // stands still is walked up to until it is in reach.
    if (gapNow < 120 && grounded())
      press(-dir);
    else if (gapNow > 700 || (d >= 640 && !e->pathRunning()))
      press(dir);
    else
      letGo();
    frame();
  }
  // The loop may end while still backing off or closing in, so the direction is released before
  // the run past the enemy.
  letGo();
  if (auto p = player()) runTo(p->x() + dir * s.x);
}

// --- recording ----------------------------------------------------------------------------------

namespace {

// Works in microseconds and keeps whole ones: three frames are 50000, less 2, giving 49.998 ms.
// The count must be above zero, or the wait comes out negative.
nlohmann::ordered_json waitFrames(std::int64_t frames) {
  // Just under the frames' length, so the runner's wait ends on the same frame.
  const double ms = std::floor((static_cast<double>(frames) * 1e6 / 60.0 - 2.0)) / 1000.0;
  return {{"wait", ms}};
}

}  // namespace

Recording record(const game::LevelConfig& level, const Route& route, const std::string& label,
                 const game::GameHarness::Options& options) {
  Recording out;
  if (level.loadScene.empty()) {
    out.error = "it has no load scene (no transit rows name it)";
    return out;
  }
  game::GameHarness harness(options);
  harness.enterScene(level.loadScene);
  if (!harness.waitForScene(level.scene, 5000)) {
    out.error = "it was not entered from its load scene \"" + level.loadScene + "\"";
    return out;
  }
  auto& eng = harness.engine();
  auto* lv = dynamic_cast<game::LevelScene*>(eng.scenes().find(level.scene));
  if (!lv) {
    out.error = "it is not a level scene";
    return out;
  }
  // The script's first wait counts from this frame, on which the level was found, just as its own
  // waitFor ends on the level showing.
  const std::int64_t start = eng.clock().frame();
  Autopilot a(eng, *lv);
  a.play(route);
  const std::int64_t end = eng.clock().frame();
  out.endPhase = a.lastPhase();
  out.endScene = eng.scenes().current();

  auto& steps = out.script = nlohmann::ordered_json::array();
  steps.push_back({{"enter", level.loadScene}});
  steps.push_back({{"waitFor", {{"scene", level.scene}}}, {"timeout", 5000}});
  // The frame the script has reached so far. Touches on the same frame get no wait between them,
  // so a jump's begin and end stay together.
  std::int64_t at = start;
  for (const Touch& t : a.touches()) {
    if (t.frame > at) steps.push_back(waitFrames(t.frame - at));
    at = t.frame;
    if (t.tap) {
      steps.push_back({{"tap", {{"tag", "BUTTON"}, {"index", t.button}}}, {"id", t.id}});
      // A tap takes up one frame in the replay as well. After a tap on frame 100, a touch on frame
      // 110 needs a wait of only 9 frames.
      ++at;  // its frame
      continue;
    }
    steps.push_back({{"touch", {{"tag", "BUTTON"}, {"index", t.button}}},
                     {"phase", engine::touchPhaseName(t.phase)},
                     {"id", t.id}});
  }
  // The 30 extra frames match those run on the harness below, so both snapshots are taken at the
  // same point of the run.
  steps.push_back(waitFrames(end - at + 30));
  steps.push_back({{"snapshot", label}});
  harness.runFrames(30);
  out.endSnapshot = harness.snapshot(label);
  // Looked up again because the route may have left the level; if it is gone, the list of coins
  // stays empty.
  if (auto* still = dynamic_cast<game::LevelScene*>(eng.scenes().find(level.scene)))
    for (const auto& c : level.collect)
      if (c.kind == game::CollectSpec::Kind::coin)
        if (auto s = still->collectList.at(c.position); s && s->fields().flag("active"))
          out.coinsLeft.push_back("coin " + std::to_string(c.position) + " (" + c.myName + ")");
  return out;
}

}  // namespace autopilot
