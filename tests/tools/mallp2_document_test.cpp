#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/tools/document_test.h"

namespace {

// Both documents of level 3's second part, loaded as the game loads them, hold what the
// level takes from them beyond the bare counts: the course's pieces under their markers in
// route order, runs that need no jump, zone, wind and zoom markers in the order the rules
// expect, the running enemy waiting on a floor past its trigger, rollers where the jump
// works, the slide ending on its markers, the fall-out zones under every drop and the goal
// at the end; and the kit's reach checker finds nothing to warn about.
struct Variant {
  const char* document;
  std::size_t collect, spawn;
};
void PrintTo(const Variant& v, std::ostream* os) { *os << v.document; }

class Mallp2Document : public DocumentTest, public ::testing::WithParamInterface<Variant> {
 protected:
  Mallp2Document() : DocumentTest(GetParam().document) {}

  // The floors the player walks on.
  std::vector<Box> floors() const { return boxes({"SOLID", "CAR", "JUMPLTF", "RANDOM2T"}); }
  // The top of the highest floor under x at or below y (none: NAN).
  static double floorUnder(const std::vector<Box>& floors, double x, double y) {
    double top = NAN;
    for (const Box& f : floors)
      if (f.left <= x && x <= f.right && f.top >= y - 1 && !(f.top >= top)) top = f.top;
    return top;
  }
  std::vector<Box> named(const char* tag, int from, int to) const {
    std::vector<Box> out;
    for (int k = from; k <= to; ++k) out.push_back(box(*at(tag, k)));
    return out;
  }
};

TEST_P(Mallp2Document, HoldsEverySpriteTheLevelIndexes) {
  ASSERT_TRUE(doc->loaded());
  EXPECT_TRUE(doc->messages().empty()) << doc->messages().front();
  const std::pair<const char*, std::size_t> least[] = {
      {"RANDOM2T", 40}, {"LS2REMOVE", 40}, {"BG3", 21},   {"LEVELSWITCH", 50}, {"HIGH", 5},     {"CAR", 11},
      {"BUTTON", 24},   {"MORE2", 41},     {"ENEMY", 2},  {"MAINCHAR", 1},     {"CHALLENGE", 16}, {"TESTBG", 4},
      {"MORE", 36},     {"NORMAL", 1},     {"SLIDET", 1}, {"SOLID", 1},        {"JUMPLTF", 1},  {"ABALL", 2}};
  for (const auto& [tag, count] : least) EXPECT_GE(doc->spritesByTag(tag).size(), count) << tag;
  EXPECT_EQ(doc->spritesByTag("COLLECT").size(), GetParam().collect);
  EXPECT_EQ(doc->spritesByTag("SPAWN").size(), GetParam().spawn);
  EXPECT_EQ(doc->spritesByTag("BUTTON").size(), 24u);
  EXPECT_NE(doc->parallaxByName("myParallax"), nullptr);
  auto player = at("MAINCHAR", 1);
  ASSERT_TRUE(player);
  EXPECT_NEAR(player->x(), -1720, 0.01);
  EXPECT_NEAR(player->y(), -600, 0.01);
  // The player falls a few units onto the start floor.
  const double under = floorUnder(floors(), player->x(), player->y() + 45);
  EXPECT_NEAR(under, player->y() + 45, 30);
}

// Pieces, supports and pillars stand as static bodies until the course drops them; every
// marker only reports contacts; rollers are bullets; the rest has no body or the code's.
TEST_P(Mallp2Document, BodiesAreWhatTheRulesExpect) {
  const int spawn = static_cast<int>(GetParam().spawn), collect = static_cast<int>(GetParam().collect);
  const int rollers = static_cast<int>(doc->spritesByTag("ABALL").size());
  expectBodies({
      {{"RANDOM2T", 1, 40}, solid},   {{"LS2REMOVE", 1, 40}, solid}, {{"BG3", 1, 13}, solid},
      {{"BG3", 14, 19}, sensor},      {{"BG3", 20, 20}, none},       {{"BG3", 21, 21}, sensor},
      {{"LEVELSWITCH", 1, 50}, sensor}, {{"SPAWN", 1, spawn}, sensor}, {{"COLLECT", 1, collect}, sensor},
      {{"ABALL", 1, rollers}, sensor}, {{"CAR", 1, 11}, solid},      {{"SLIDET", 1, 1}, solid},
      {{"SOLID", 1, 1}, solid},       {{"ENEMY", 1, 2}, none},       {{"MAINCHAR", 1, 1}, none},
      {{"MORE2", 1, 41}, none},       {{"MORE", 1, 36}, none},       {{"TESTBG", 1, 4}, none},
      {{"HIGH", 1, 5}, none},         {{"NORMAL", 1, 1}, none},      {{"CHALLENGE", 1, 16}, none},
      {{"BUTTON", 1, 24}, none},
  });
  using engine::physics::BodyType;
  for (const Range r : {Range{"RANDOM2T", 1, 40}, Range{"LS2REMOVE", 1, 40}, Range{"BG3", 1, 13}})
    for (int k = r.from; k <= r.to; ++k)
      EXPECT_EQ(engine::physics::bodyOf(*at(r.tag, k))->type(), BodyType::staticBody) << r.tag << " " << k;
  for (int k = 1; k <= rollers; ++k) EXPECT_TRUE(engine::physics::bodyOf(*at("ABALL", k))->bullet()) << "roller " << k;
  // The pass-through rule holds a one-way floor only when it is thin.
  const auto ledges = doc->spritesByTag("JUMPLTF");
  for (std::size_t k = 1; k <= ledges.size(); ++k) EXPECT_LE(ledges.at(k)->height(), 16.01) << "JUMPLTF " << k;
}

TEST_P(Mallp2Document, CarriesTheAnimationsTheCodeRuns) {
  const int rollers = static_cast<int>(doc->spritesByTag("ABALL").size());
  expectAnimations({
      {{"MAINCHAR", 1, 1}, {"hfall", "hrun", "hahmoidle", "hjump", "hslide", "hcoll", "hdefeat"}},
      {{"ENEMY", 1, 2}, {"enemy1run", "enemy1defeat", "enemy1idle"}},
      {{"MORE2", 1, 41}, {"rocksxf"}},
      {{"ABALL", 1, rollers}, {"rollerspin"}},
      {{"COLLECT", 1, 1}, {"heartn"}},
  });
  // The blasts continue the animation they hold: "explsF", selected, unplayed and hidden.
  for (const Range r : {Range{"TESTBG", 1, 4}, Range{"MORE", 1, 36}})
    for (int k = r.from; k <= r.to; ++k) {
      auto s = at(r.tag, k);
      EXPECT_EQ(s->animationName(), "explsF") << r.tag << " " << k;
      EXPECT_FALSE(s->animationPlaying()) << r.tag << " " << k;
      EXPECT_FALSE(s->visible()) << r.tag << " " << k;
    }
}

// Marker K (LEVELSWITCH 10 + K) stands at the right end of RANDOM2T K, over it; LS2REMOVE K
// lies under that piece, and the thirteen BG3 pieces under the pieces of their markers. The
// markers come one after the other along the way, so they fire in order.
TEST_P(Mallp2Document, EachCourseMarkerStandsOverItsPieces) {
  double previous = -1e9;
  for (int k = 1; k <= 40; ++k) {
    SCOPED_TRACE("marker " + std::to_string(k));
    const Box m = box(*at("LEVELSWITCH", 10 + k)), p = box(*at("RANDOM2T", k)), s = box(*at("LS2REMOVE", k));
    EXPECT_GE(m.left, p.left);
    EXPECT_LE(m.right, p.right);
    EXPECT_GT(m.left, p.right - 60) << "the piece drops before the player is off it";
    EXPECT_NEAR(m.bottom, p.top, 1);
    EXPECT_LT(m.top, p.top - 180) << "a player stepping down over the piece misses it";
    EXPECT_NEAR(s.top, p.bottom, 1);
    EXPECT_GE(s.left, p.left);
    EXPECT_LE(s.right, p.right);
    EXPECT_GT(m.left, previous);
    previous = m.left;
  }
  const int pillared[13] = {8, 11, 14, 17, 20, 21, 24, 26, 28, 30, 31, 34, 38};
  for (int j = 1; j <= 13; ++j) {
    const Box b = box(*at("BG3", j)), s = box(*at("LS2REMOVE", pillared[j - 1]));
    EXPECT_NEAR(b.top, s.bottom, 1) << "BG3 " << j;
    EXPECT_TRUE(b.left >= s.left && b.right <= s.right) << "BG3 " << j;
  }
}

// The jump is off from a "runner" contact (a piece, BG3 14 or 21) to the next "notrunner"
// marker (BG3 15 to 19): along the way from every "on" marker to the next "off" one there is
// a floor under the player at every step, none higher than the one it stands on.
TEST_P(Mallp2Document, RunsNeedNoJump) {
  const std::vector<Box> walk = floors();
  std::vector<Box> on = named("RANDOM2T", 1, 40), off = named("BG3", 15, 19);
  for (const Box& b : named("BG3", 14, 14)) on.push_back(b);
  for (const Box& b : named("BG3", 21, 21)) on.push_back(b);
  for (const Box& start : on) {
    SCOPED_TRACE("from x " + std::to_string(start.left));
    // A piece is its own floor; a marker stands on one.
    double y = floorUnder(walk, start.left + 1, start.top);
    ASSERT_FALSE(std::isnan(y));
    const Box* end = nullptr;
    for (const Box& o : off)
      if (o.left > start.left && (!end || o.left < end->left)) end = &o;
    ASSERT_TRUE(end) << "no notrunner marker after it";
    for (double x = start.left; x <= end->right; x += 4) {
      const double next = floorUnder(walk, x, y);
      ASSERT_FALSE(std::isnan(next)) << "a hole at x " << x;
      for (const Box& f : walk)
        EXPECT_FALSE(f.left < x && x < f.right && f.top < y - 1 && f.bottom > y - 90) << "a step up at x " << x;
      y = next;
    }
    EXPECT_TRUE(end->top < y - 90 && end->bottom >= y - 1) << "the notrunner marker is out of the player's way";
  }
}

// The zone markers, passed in order along the way, each act: the flag alternates. Wind on
// before off, twice; the running enemy's trigger before it; zoom out before zoom in; the goal
// after everything.
TEST_P(Mallp2Document, MarkersComeInTheOrderTheRulesExpect) {
  struct Zone {
    int sprite;
    int actsAt;  // the flag's value it acts on; it flips it
  } zones[] = {{1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}};
  std::sort(std::begin(zones), std::end(zones), [&](const Zone& a, const Zone& b) {
    return at("LEVELSWITCH", a.sprite)->x() < at("LEVELSWITCH", b.sprite)->x();
  });
  int flag = 1;
  for (const Zone& z : zones) {
    EXPECT_EQ(z.actsAt, flag) << "zone marker " << z.sprite << " does nothing when it is passed";
    flag = 1 - flag;
  }
  const double start = at("MAINCHAR", 1)->x();
  const double order[] = {start,
                          at("LEVELSWITCH", 6)->x(),
                          at("LEVELSWITCH", 7)->x(),
                          at("LEVELSWITCH", 8)->x(),
                          at("LEVELSWITCH", 9)->x()};
  EXPECT_TRUE(std::is_sorted(std::begin(order), std::end(order)));

  auto enemy2 = at("ENEMY", 2);
  EXPECT_LT(at("LEVELSWITCH", 10)->x(), enemy2->x() - 100);
  EXPECT_TRUE(enemy2->hasPath());
  EXPECT_FALSE(enemy2->pathRunning()) << "the trigger starts the run";
  const auto [from, to] = walk(*enemy2);
  EXPECT_GT(to - from, 600) << "the run goes somewhere";
  bool onFloor = false;
  for (const Box& f : boxes({"SOLID"}))
    onFloor |= f.left < from - 20 && to + 20 < f.right && std::abs(f.top - 50 - enemy2->y()) < 1;
  EXPECT_TRUE(onFloor) << "enemy 2 runs on one floor";
  for (const Box& p : named("RANDOM2T", 1, 40)) EXPECT_FALSE(p.left < to + 20 && from - 20 < p.right);
  auto enemy1 = at("ENEMY", 1);
  EXPECT_TRUE(enemy1->pathRunning()) << "enemy 1 walks from load";
  EXPECT_LT(at("LEVELSWITCH", 11)->x(), enemy1->x()) << "the first blast freezes enemy 1 ahead of the player";

  const int spawn = static_cast<int>(GetParam().spawn);
  for (int k = 9; k <= spawn; ++k) EXPECT_LT(at("SPAWN", 8)->x(), at("SPAWN", k)->x()) << "zoom in " << k;
  const Box goal = box(*at("SPAWN", 7));
  for (const char* tag : {"LEVELSWITCH", "BG3", "COLLECT", "ENEMY", "ABALL", "RANDOM2T", "JUMPLTF", "CAR", "SLIDET"}) {
    const auto list = doc->spritesByTag(tag);
    for (std::size_t k = 1; k <= list.size(); ++k) EXPECT_LT(list.at(k)->x(), goal.left) << tag << " " << k;
  }
  for (int k = 1; k <= spawn; ++k)
    if (k != 5 && k != 6 && k != 7) {
      EXPECT_LT(at("SPAWN", k)->x(), goal.left) << "SPAWN " << k;
    }
  EXPECT_NEAR(floorUnder(floors(), (goal.left + goal.right) / 2, goal.bottom), goal.bottom, 1) << "the goal stands on the floor";
}

// The slide descends to the right onto a floor; its end markers start at its foot and cover
// the floor beyond it, where a jump off the slide comes down, so the lock always ends.
TEST_P(Mallp2Document, TheSlideEndsOnItsMarkers) {
  const Box ramp = box(*at("SLIDET", 1));
  std::vector<Box> ends = named("SPAWN", 1, 4);
  std::sort(ends.begin(), ends.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
  EXPECT_LE(ends.front().left, ramp.right);
  EXPECT_GE(ends.front().right, ramp.right);
  for (std::size_t i = 1; i < ends.size(); ++i) EXPECT_LE(ends[i].left, ends[i - 1].right + 1) << "a gap in the ends";
  EXPECT_GE(ends.back().right, ramp.right + 600);
  const double foot = floorUnder(floors(), ramp.right + 10, ramp.bottom - 30);
  EXPECT_NEAR(foot, ramp.bottom - 20, 2) << "the ramp runs onto the floor";
  for (const Box& e : ends) {
    EXPECT_NEAR(e.bottom, foot, 1);
    EXPECT_LT(e.top, foot - 230);
  }
}

// "out" lies under the whole course, below every floor and piece and above the camera's
// bottom; nothing of the course is outside the camera's rectangle.
TEST_P(Mallp2Document, FallOutZonesLieUnderEveryDrop) {
  const std::vector<Box> outs = named("SPAWN", 5, 6);
  const std::vector<Box> solids = boxes({"SOLID"});
  const auto left = std::min_element(solids.begin(), solids.end(), [](auto& a, auto& b) { return a.left < b.left; });
  const auto right = std::max_element(solids.begin(), solids.end(), [](auto& a, auto& b) { return a.right < b.right; });
  for (double x = left->left; x <= right->right; x += 8) {
    bool under = false;
    for (const Box& o : outs) under |= o.left <= x && x <= o.right;
    EXPECT_TRUE(under) << "no fall-out zone under x " << x;
  }
  double lowest = -1e9;
  for (const Box& b : boxes({"RANDOM2T", "LS2REMOVE", "BG3", "JUMPLTF", "CAR", "SLIDET"})) lowest = std::max(lowest, b.bottom);
  for (const Box& o : outs) {
    EXPECT_GT(o.top, lowest);
    EXPECT_LT(o.bottom, 3400);
  }
  for (const Box& b : boxes({"RANDOM2T", "LEVELSWITCH", "SPAWN", "SOLID", "COLLECT", "ENEMY", "ABALL"})) {
    EXPECT_GT(b.left, -5000);
    EXPECT_LT(b.right, 17000);
    EXPECT_GT(b.top, -7000);
  }
}

// Each roller rolls along a landing, where the jump works, and never over a course piece.
TEST_P(Mallp2Document, RollersRollWhereTheJumpWorks) {
  const auto rollers = doc->spritesByTag("ABALL");
  for (std::size_t k = 1; k <= rollers.size(); ++k) {
    SCOPED_TRACE("roller " + std::to_string(k));
    auto r = rollers.at(k);
    EXPECT_TRUE(r->pathRunning());
    const auto [from, to] = walk(*r);
    const double half = r->height() / 2;
    EXPECT_GT(to - from, 200);
    bool onFloor = false;
    for (const Box& f : boxes({"SOLID"})) onFloor |= f.left < from - half && to + half < f.right && std::abs(f.top - half - r->y()) < 1;
    EXPECT_TRUE(onFloor);
    for (const Box& p : named("RANDOM2T", 1, 40)) EXPECT_FALSE(p.left < to + half + 100 && from - half - 100 < p.right);
  }
}

TEST_P(Mallp2Document, TheReachCheckerFindsNothing) {
  const leveldoc::Source* source = leveldoc::findSource(GetParam().document);
  ASSERT_TRUE(source);
  leveldoc::Map map(source->name, GAME_ASSETS_DIR);
  source->build(map);
  for (const std::string& w : map.check()) ADD_FAILURE() << w;
}

INSTANTIATE_TEST_SUITE_P(BothModes, Mallp2Document,
                         ::testing::Values(Variant{"mallp2", 3, 10}, Variant{"mallp2Challenge", 4, 9}),
                         [](const auto& info) { return std::string(info.param.document); });

}  // namespace
