#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/tools/document_test.h"

namespace {

// Level 6's document, loaded as the game loads it, holds what both modes take from it beyond
// the bare counts: the bridges in the order the collapse indexes them, each mode's sprites
// with the bodies the mode split expects, the animations the code runs, screen-fixed
// overlays, balls that park out of reach, slides that end down to the right on their end
// markers, a course closed below, and in each mode a way from the start to the goal past the
// mode's coins that keeps clear of the other mode's invisible ground.
class Dt1Document : public DocumentTest {
 protected:
  Dt1Document() : DocumentTest("dt1") {}

  // What a mode leaves of the document's bodies: the sprites it turns into sensors or moves
  // away, and in the challenge after both collapses the bridges' pieces but bridge 1's first.
  enum class Mode { normal, challenge, challengeFallen };
  static bool outOfPlay(Mode m, const std::string& tag, int k) {
    if (m == Mode::normal) return tag == "CHALLENGE" && (k <= 2 || k == 5);
    if (tag == "NORMAL") return true;
    if (tag == "CHALLENGE") return k == 3 || k == 4;
    return m == Mode::challengeFallen && tag == "RANDOM2T" && k != 19;
  }

  // A stretch of floor the player can stand on: a top with room for the player over it.
  struct Segment {
    double left, right, top;
    std::string tag;
    int k;
    bool oneWay;
  };
  struct Solid {
    Box box;
    bool oneWay;
    std::string tag;
    int k;
  };
  std::vector<Solid> solids(Mode m) const {
    std::vector<Solid> out;
    for (const char* tag : {"SOLID", "JUMPLTF", "RANDOM2T", "NORMAL", "CHALLENGE"}) {
      const auto list = doc->spritesByTag(tag);
      for (std::size_t k = 1; k <= list.size(); ++k) {
        auto* body = engine::physics::bodyOf(*list.at(k));
        if (!body || body->elementOwnSensor(1) || outOfPlay(m, tag, static_cast<int>(k))) continue;
        out.push_back({box(*list.at(k)), std::string(tag) == "JUMPLTF", tag, static_cast<int>(k)});
      }
    }
    return out;
  }
  // Every floor's top, cut where a solid body fills the room the player needs over it.
  std::vector<Segment> segments(Mode m) const {
    const std::vector<Solid> all = solids(m);
    std::vector<Segment> out;
    for (const Solid& f : all) {
      std::vector<std::pair<double, double>> cuts;
      for (const Solid& b : all)
        if (&b != &f && !b.oneWay && b.box.top < f.box.top - 1 && b.box.bottom > f.box.top - 90 &&
            b.box.right > f.box.left && b.box.left < f.box.right)
          cuts.emplace_back(b.box.left, b.box.right);
      std::sort(cuts.begin(), cuts.end());
      double from = f.box.left;
      for (auto [l, r] : cuts) {
        if (l > from + 31) out.push_back({from, l, f.box.top, f.tag, f.k, f.oneWay});
        from = std::max(from, r);
      }
      if (f.box.right > from + 31) out.push_back({from, f.box.right, f.box.top, f.tag, f.k, f.oneWay});
    }
    return out;
  }

  // The segments the player reaches from the start with the player's reach: steps up of at
  // most 100, jumps over gaps of at most 600 (700 down) unless a wall higher than a jump
  // stands between, walks off an open end onto what lies under it, jumps up through one-way
  // floors.
  std::vector<Segment> reachable(Mode m) const {
    const std::vector<Segment> segs = segments(m);
    const std::vector<Solid> walls = solids(m);
    auto touches = [&](const Segment& a, double end) {
      for (const Segment& s : segs)
        if (&s != &a && std::abs(s.top - a.top) < 5 && (std::abs(s.left - end) < 1 || std::abs(s.right - end) < 1))
          return true;
      return false;
    };
    auto hop = [&](const Segment& a, const Segment& b) {
      const double rise = a.top - b.top;
      const double gap = std::max(b.left - a.right, a.left - b.right);
      if (rise > 100) return false;
      if (gap >= 1) {
        if (gap > (rise >= 0 ? 600 : 700)) return false;
        const double from = std::min(std::max(a.left, b.left), std::min(a.right, b.right));
        const double to = std::max(std::max(a.left, b.left), std::min(a.right, b.right));
        for (const Solid& w : walls)
          if (!w.oneWay && w.box.left < to && w.box.right > from && w.box.top < a.top - 100 &&
              w.box.bottom > std::min(a.top, b.top) - 233)
            return false;
        return true;
      }
      if (gap > -1) return true;                  // side by side
      if (rise > 0) return b.oneWay;              // up through a one-way floor
      for (double end : {a.left, a.right})        // off an open end
        if (!touches(a, end) && b.left < end - 16 && end + 16 < b.right) return true;
      return false;
    };
    auto player = at("MAINCHAR", 1);
    std::vector<bool> seen(segs.size());
    std::vector<std::size_t> todo;
    for (std::size_t i = 0; i < segs.size(); ++i)
      if (segs[i].left <= player->x() && player->x() <= segs[i].right && segs[i].top >= player->y() &&
          segs[i].top < player->y() + 100) {
        seen[i] = true;
        todo.push_back(i);
      }
    while (!todo.empty()) {
      const std::size_t a = todo.back();
      todo.pop_back();
      for (std::size_t b = 0; b < segs.size(); ++b)
        if (!seen[b] && hop(segs[a], segs[b])) {
          seen[b] = true;
          todo.push_back(b);
        }
    }
    std::vector<Segment> out;
    for (std::size_t i = 0; i < segs.size(); ++i)
      if (seen[i]) out.push_back(segs[i]);
    return out;
  }
  // A point the player touches standing or jumping on one of the segments.
  static bool withinReach(const std::vector<Segment>& segs, double x, double y) {
    for (const Segment& s : segs)
      if (s.left - 20 <= x && x <= s.right + 20 && s.top - 45 - 143 <= y && y <= s.top) return true;
    return false;
  }
  static const Segment* under(const std::vector<Segment>& segs, double x, double bottom) {
    for (const Segment& s : segs)
      if (s.left <= x && x <= s.right && std::abs(s.top - bottom) < 1) return &s;
    return nullptr;
  }
};

TEST_F(Dt1Document, HoldsEverySpriteTheLevelIndexes) {
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const std::pair<const char*, std::size_t> least[] = {
      {"COLLECT", 8}, {"ABALL", 4},  {"ENEMY", 12},  {"MAINCHAR", 1}, {"BUTTON", 27}, {"RANDOM2T", 36},
      {"NORMAL", 5},  {"CHALLENGE", 8}, {"CAR", 18}, {"LEVELSWITCH", 4}, {"MORE", 1}, {"MORE2", 3},
      {"SPAWN", 1},   {"SLIDET", 1}, {"SOLID", 1},   {"JUMPLTF", 1}};
  for (const auto& [tag, count] : least) EXPECT_GE(doc->spritesByTag(tag).size(), count) << tag;
  // The sheet with gold marks, the failed banner last; the collapse and the markers index
  // exactly these; the tags the level never fetches stay empty.
  EXPECT_EQ(doc->spritesByTag("BUTTON").size(), 27u);
  EXPECT_EQ(doc->spritesByTag("RANDOM2T").size(), 36u);
  EXPECT_EQ(doc->spritesByTag("MORE2").size(), 3u);
  EXPECT_TRUE(doc->spritesByTag("BGG2").empty());
  EXPECT_TRUE(doc->spritesByTag("BGG3").empty());
  EXPECT_NE(doc->parallaxByName("Parallax_1"), nullptr);
  auto player = at("MAINCHAR", 1);
  ASSERT_TRUE(player);
  EXPECT_NEAR(player->x(), -430, 0.01);
  EXPECT_NEAR(player->y(), 209, 0.01);
}

// The pieces carry until the collapse turns them; markers, pickups and balls only report
// contacts; each mode's ground and the barricade carry, its lights, lamps and cracks have no
// body (the other mode only fades them, so a body would still collide); the code gives the
// player and the enemies their bodies; screen sprites have none.
TEST_F(Dt1Document, BodiesAreWhatTheModeSplitExpects) {
  const int solidCount = static_cast<int>(doc->spritesByTag("SOLID").size());
  const int ledgeCount = static_cast<int>(doc->spritesByTag("JUMPLTF").size());
  const int ramps = static_cast<int>(doc->spritesByTag("SLIDET").size());
  const int ends = static_cast<int>(doc->spritesByTag("SPAWN").size());
  expectBodies({
      {{"RANDOM2T", 1, 36}, solid},  {{"SOLID", 1, solidCount}, solid}, {{"JUMPLTF", 1, ledgeCount}, solid},
      {{"SLIDET", 1, ramps}, solid}, {{"SPAWN", 1, ends}, sensor},      {{"MORE2", 1, 3}, sensor},
      {{"COLLECT", 1, 8}, sensor},   {{"ABALL", 1, 4}, sensor},         {{"NORMAL", 1, 3}, none},
      {{"NORMAL", 4, 5}, solid},     {{"CHALLENGE", 1, 2}, solid},      {{"CHALLENGE", 3, 4}, none},
      {{"CHALLENGE", 5, 5}, solid},  {{"CHALLENGE", 6, 8}, none},       {{"CAR", 1, 18}, none},
      {{"LEVELSWITCH", 1, 4}, none}, {{"MORE", 1, 1}, none},            {{"BUTTON", 1, 27}, none},
      {{"ENEMY", 1, 12}, none},      {{"MAINCHAR", 1, 1}, none},
  });
  // The collapse makes the pieces dynamic itself; the pass-through rule holds a one-way
  // ledge only when it is thin.
  for (int k = 1; k <= 36; ++k)
    EXPECT_EQ(engine::physics::bodyOf(*at("RANDOM2T", k))->type(), engine::physics::BodyType::staticBody) << k;
  for (int k = 1; k <= ledgeCount; ++k) EXPECT_LE(at("JUMPLTF", k)->height(), 16.01) << "JUMPLTF " << k;
}

TEST_F(Dt1Document, CarriesTheAnimationsTheCodeRuns) {
  expectAnimations({
      {{"MAINCHAR", 1, 1}, {"hfall", "hrun", "hahmoidle", "hjump", "hcoll", "hdefeat", "hslide"}},
      {{"ENEMY", 1, 12}, {"enemy1run", "enemy1attack1", "enemy1defeat", "enemy1idle"}},
      {{"COLLECT", 1, 2}, {"heartn"}},
      {{"COLLECT", 3, 5}, {"coinsilver"}},
      {{"COLLECT", 6, 8}, {"coingold"}},
      {{"CAR", 12, 18}, {"explsF"}},
      {{"MORE", 1, 1}, {"windoverlay"}},
      {{"MORE2", 3, 3}, {"goalflag"}},
  });
  // The explosions wait on their first frame, so that the collapse's continue plays them
  // whole; the overlay the normal mode holds plays from load.
  for (int k = 12; k <= 18; ++k) {
    auto car = at("CAR", k);
    EXPECT_EQ(car->animationName(), "explsF") << "CAR " << k;
    EXPECT_FALSE(car->animationPlaying()) << "CAR " << k;
    EXPECT_EQ(car->animationFrame(), 1) << "CAR " << k;
  }
  EXPECT_TRUE(at("LEVELSWITCH", 2)->animationPlaying());
  EXPECT_TRUE(at("MORE", 1)->animationPlaying());
}

// The dust, the glare and the wind stay fixed on screen over the widest screen from its left
// edge (the pause image starts at -110) and the tallest from top to bottom; the two bursts
// stand inside every screen.
TEST_F(Dt1Document, OverlaysCoverEveryScreen) {
  for (const Range r : {Range{"LEVELSWITCH", 1, 2}, Range{"MORE", 1, 1}})
    for (int k = r.from; k <= r.to; ++k) {
      const Box b = box(*at(r.tag, k));
      SCOPED_TRACE(std::string(r.tag) + " " + std::to_string(k));
      EXPECT_LE(b.left, -110);
      EXPECT_GE(b.right, 600);
      EXPECT_LE(b.top, 0);
      EXPECT_GE(b.bottom, 362);
    }
  for (int k = 3; k <= 4; ++k) {
    const Box b = box(*at("LEVELSWITCH", k));
    EXPECT_TRUE(b.left >= 0 && b.right <= 480 && b.top >= 0 && b.bottom <= 320) << "LEVELSWITCH " << k;
  }
}

// Enemies and balls walk from load; ball K walks beside enemy K, shows at about its
// enemy's height and parks inside solid ground wherever it is along its walk, at either
// mode's park height.
TEST_F(Dt1Document, BallsShowOnTheirEnemiesWalksAndParkOutOfReach) {
  for (const Range r : {Range{"ENEMY", 1, 12}, Range{"ABALL", 1, 4}})
    for (int k = r.from; k <= r.to; ++k) {
      auto s = at(r.tag, k);
      ASSERT_TRUE(s && s->hasPath()) << r.tag << " " << k;
      EXPECT_TRUE(s->pathRunning()) << r.tag << " " << k;
    }
  const struct {
    int ball;
    double show;
    std::vector<double> parks;
  } balls[] = {{1, 160, {573, 529}}, {2, -404, {755}}, {3, -403, {755}}, {4, 160, {529}}};
  for (const auto& b : balls) {
    SCOPED_TRACE("ball " + std::to_string(b.ball));
    const BallSpan span = expectBallBesideItsEnemy(b.ball, b.show);
    for (double park : b.parks) expectParkedInsideSolid(span, park);
  }
}

// Each bridge in the collapse's order: bridge 1 is its first piece (19), then pieces 1 to 18,
// then 20 to 28, side by side from left to right at one height; bridge 2 is its first piece
// (36), then 29 to 35. The names follow the pieces' roles.
TEST_F(Dt1Document, BridgesLieInTheOrderTheCollapseIndexes) {
  const std::vector<int> bridges[] = {
      {19, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25, 26, 27, 28},
      {36, 29, 30, 31, 32, 33, 34, 35},
  };
  for (const auto& order : bridges)
    for (std::size_t i = 1; i < order.size(); ++i) {
      const Box l = box(*at("RANDOM2T", order[i - 1])), r = box(*at("RANDOM2T", order[i]));
      EXPECT_NEAR(l.right, r.left, 0.5) << order[i - 1] << " | " << order[i];
      EXPECT_NEAR(l.top, r.top, 0.5) << order[i - 1] << " | " << order[i];
    }
  const struct {
    int from, to;
    const char* name;
  } names[] = {{1, 18, "testbg1"}, {19, 19, "testbg2"}, {20, 28, "testbg3"}, {29, 35, "testbg4"}, {36, 36, "testbg5"}};
  for (const auto& n : names)
    for (int k = n.from; k <= n.to; ++k) EXPECT_EQ(at("RANDOM2T", k)->name(), n.name) << "RANDOM2T " << k;
}

// Every slide runs down to the right: a floor leads onto the ramp's top, and an end marker
// stands at its lower right foot on the floor it throws the player to, as tall as the
// player, so that nobody leaves the ramp without crossing it.
TEST_F(Dt1Document, EverySlideEndsDownRightOnItsEndMarker) {
  const std::vector<Box> floors = boxes({"SOLID"});
  const auto ramps = doc->spritesByTag("SLIDET");
  const auto ends = doc->spritesByTag("SPAWN");
  ASSERT_GE(ramps.size(), 1u);
  for (std::size_t k = 1; k <= ramps.size(); ++k) {
    SCOPED_TRACE("slide " + std::to_string(k));
    const Box ramp = box(*ramps.at(k));
    bool fed = false;
    // Its top corner tucked just under and inside the floor's edge, so that no corner stands
    // in the way of a player walking on.
    for (const Box& f : floors)
      fed |= ramp.top > f.top && ramp.top - f.top < 3 && ramp.left < f.right && f.right - ramp.left < 3;
    EXPECT_TRUE(fed) << "no floor leads onto the ramp's top";
    bool ended = false;
    for (std::size_t j = 1; j <= ends.size(); ++j) {
      const Box end = box(*ends.at(j));
      bool onFloor = false;
      for (const Box& f : floors)
        onFloor |= std::abs(f.top - end.bottom) < 1 && f.left <= end.left && end.right <= f.right &&
                   std::abs(f.top - (ramp.bottom - 20)) < 1;
      ended |= onFloor && end.left >= ramp.right - 1 && end.left - ramp.right < 40 && end.bottom - end.top >= 90;
    }
    EXPECT_TRUE(ended) << "no end marker at the ramp's foot";
  }
}

// Both modes, the challenge also with both bridges fallen: the player gets from the start to
// the goal past the mode's coins and hearts, carried only by ground that gives a jump, and
// never near the other mode's invisible "solid" sensor; the wind goes on before it goes off,
// each across the whole roof; the goal lies after everything.
TEST_F(Dt1Document, EachModeHasAWayToTheGoalPastItsCoins) {
  auto goal = at("MORE2", 3);
  ASSERT_TRUE(goal);
  const Box g = box(*goal);
  const struct {
    const char* what;
    Mode mode;
    std::vector<int> collect;  // the mode's pickups
    Range hiddenSolid;         // the other mode's sensor named "solid"
    double hiddenY;            // where its mode puts it (0: where the document has it)
  } cases[] = {
      {"normal", Mode::normal, {1, 2, 3, 4, 5}, {"CHALLENGE", 5, 5}, -1820},
      {"challenge, bridges standing", Mode::challenge, {7}, {"NORMAL", 4, 4}, 0},
      {"challenge, bridges fallen", Mode::challengeFallen, {6, 7, 8}, {"NORMAL", 4, 4}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Segment> segs = reachable(c.mode);
    EXPECT_TRUE(under(segs, g.left + (g.right - g.left) / 2, g.bottom)) << "the goal is out of reach";
    for (int k : c.collect) {
      auto s = at("COLLECT", k);
      EXPECT_TRUE(withinReach(segs, s->x(), s->y())) << "COLLECT " << k;
    }
    // Unnamed ground carries but gives no jump: no way may stand on it.
    for (const Segment& s : segs)
      EXPECT_TRUE(s.tag != "CHALLENGE" || s.k == 5) << s.tag << " " << s.k;
    for (const Segment& s : segs) EXPECT_TRUE(s.tag != "NORMAL" || s.k >= 4) << s.tag << " " << s.k;
    // The foot at a jump's top (about 150 over the floor) stays under the hidden sensor.
    Box h = box(*at(c.hiddenSolid.tag, c.hiddenSolid.from));
    if (c.hiddenY != 0) {
      const double half = (h.bottom - h.top) / 2;
      h.top = c.hiddenY - half;
      h.bottom = c.hiddenY + half;
    }
    for (const Segment& s : segs)
      if (s.right > h.left - 16 && s.left < h.right + 16) {
        EXPECT_LT(h.bottom, s.top - 150) << "the hidden sensor over the floor at x " << s.left << ".." << s.right;
      }
    // The wind markers: on before off, each on the challenge's way and higher than a jump.
    if (c.mode != Mode::normal) {
      const Box on = box(*at("MORE2", 1)), off = box(*at("MORE2", 2));
      EXPECT_LT(on.right, off.left);
      for (const Box& m : {on, off}) {
        const Segment* floor = under(segs, m.left + (m.right - m.left) / 2, m.bottom);
        ASSERT_TRUE(floor) << "a wind marker off the way";
        EXPECT_LT(m.top, floor->top - 240);
        EXPECT_TRUE(floor->left < m.left && m.right < floor->right);
      }
    }
  }
  for (const char* tag : {"COLLECT", "ENEMY", "RANDOM2T", "SLIDET", "SPAWN", "CAR", "JUMPLTF"}) {
    const auto list = doc->spritesByTag(tag);
    for (std::size_t k = 1; k <= list.size(); ++k) EXPECT_LT(list.at(k)->x(), goal->x()) << tag << " " << k;
  }
  EXPECT_LT(box(*at("MORE2", 2)).right, g.left);
}

// In the challenge the barricade before the nook closes it: the normal mode's crates and its
// extra heart lie behind it, out of the challenge's way, and in the normal mode they are on it.
TEST_F(Dt1Document, TheNookIsTheNormalModesOnly) {
  auto heart = at("COLLECT", 2);
  EXPECT_TRUE(withinReach(reachable(Mode::normal), heart->x(), heart->y()));
  EXPECT_FALSE(withinReach(reachable(Mode::challenge), heart->x(), heart->y()));
}

// Solid ground under every point between the end walls, inside the camera's bottom; both
// walls higher than a jump over the streets at their feet; the start and the goal between
// them, inside the camera's rectangle.
TEST_F(Dt1Document, TheCourseIsClosedBelow) {
  const Walls w = expectClosedBelow({"SOLID", "JUMPLTF", "RANDOM2T"}, 3400);
  auto player = at("MAINCHAR", 1), goal = at("MORE2", 3);
  EXPECT_LT(w.left.right, player->x());
  EXPECT_GT(w.right.left, goal->x());
  EXPECT_LT(w.left.top, player->y() - 300);
  EXPECT_LT(w.right.top, goal->y() - 300);
  EXPECT_GT(w.left.left, -5000);
  EXPECT_LT(w.right.right, 17000);
}

}  // namespace
