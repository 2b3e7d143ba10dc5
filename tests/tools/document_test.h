#pragma once
// A level document loaded as the game loads it, with the checks that tests of what a level
// takes from its document (beyond the bare counts) share.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/document/document_sprite.h"
#include "engine/document/level_document.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "tools/leveldoc/leveldoc.h"

class DocumentTest : public ::testing::Test {
 protected:
  explicit DocumentTest(const std::string& name) {
    e.documents().config().assetsRoot = GAME_ASSETS_DIR;
    e.documents().config().tags = leveldoc::kTags;
    e.documents().config().untaggedTag = "DEFAULT_TAG";
    doc = e.documents().load(name, &world);
  }
  std::shared_ptr<engine::DocumentSprite> at(const std::string& tag, int k) const {
    auto list = doc->spritesByTag(tag);
    return k <= static_cast<int>(list.size()) ? list.at(k) : nullptr;
  }

  struct Range {
    const char* tag;
    int from, to;
  };
  struct Box {
    double left, top, right, bottom;
  };
  static Box box(const engine::DocumentSprite& s) {
    return {s.x() - s.width() / 2, s.y() - s.height() / 2, s.x() + s.width() / 2, s.y() + s.height() / 2};
  }
  std::vector<Box> boxes(const std::vector<const char*>& tags) const {
    std::vector<Box> out;
    for (const char* tag : tags) {
      const auto list = doc->spritesByTag(tag);
      for (std::size_t k = 1; k <= list.size(); ++k) out.push_back(box(*list.at(k)));
    }
    return out;
  }

  // Which sprites have a body and whether every element of it only reports contacts.
  enum Body { none, sensor, solid };
  struct BodyCase {
    Range sprites;
    Body body;
  };
  void expectBodies(const std::vector<BodyCase>& cases) const {
    for (const auto& c : cases)
      for (int k = c.sprites.from; k <= c.sprites.to; ++k) {
        SCOPED_TRACE(std::string(c.sprites.tag) + " " + std::to_string(k));
        auto s = at(c.sprites.tag, k);
        ASSERT_TRUE(s);
        auto* body = engine::physics::bodyOf(*s);
        ASSERT_EQ(body != nullptr, c.body != none);
        if (!body) continue;
        ASSERT_GT(body->elementCount(), 0);
        for (int i = 1; i <= body->elementCount(); ++i) EXPECT_EQ(body->elementOwnSensor(i), c.body == sensor);
      }
  }

  struct AnimationCase {
    Range sprites;
    std::vector<const char*> names;
  };
  void expectAnimations(const std::vector<AnimationCase>& cases) const {
    for (const auto& c : cases)
      for (int k = c.sprites.from; k <= c.sprites.to; ++k) {
        auto s = at(c.sprites.tag, k);
        ASSERT_TRUE(s) << c.sprites.tag << " " << k;
        for (const char* name : c.names) EXPECT_TRUE(s->hasAnimation(name)) << c.sprites.tag << " " << k << " " << name;
      }
  }

  // The x span a sprite walks: its place at load plus its path's reach from its first point.
  std::pair<double, double> walk(const engine::DocumentSprite& s) const {
    auto path = doc->pathByName(s.pathName());
    double lo = 0, hi = 0;
    for (const auto& p : path->points()) {
      lo = std::min(lo, p.x - path->points().front().x);
      hi = std::max(hi, p.x - path->points().front().x);
    }
    return {s.x() + lo, s.x() + hi};
  }

  // Attack ball K walks beside enemy K, whose walk lies near the ball's show height. The x
  // span the ball covers (with its half size) comes back for the park checks.
  struct BallSpan {
    double from, to, half;
  };
  BallSpan expectBallBesideItsEnemy(int k, double show, const char* ballTag = "ABALL") const {
    auto ball = at(ballTag, k), enemy = at("ENEMY", k);
    EXPECT_TRUE(ball && enemy && doc->pathByName(ball->pathName()) && doc->pathByName(enemy->pathName()));
    if (!ball || !enemy || !doc->pathByName(ball->pathName()) || !doc->pathByName(enemy->pathName())) return {0, -1, 0};
    const auto [from, to] = walk(*ball);
    const auto [enemyFrom, enemyTo] = walk(*enemy);
    EXPECT_NEAR(from, enemyFrom, 1);
    EXPECT_NEAR(to, enemyTo, 1);
    EXPECT_NEAR(enemy->y(), show, 20) << "the enemy's walk is far from where its ball shows";
    const double half = std::max(ball->width(), ball->height()) / 2;
    return {from - half, to + half, half};
  }
  // A ball parked at `park` lies inside solid ground wherever it is along its span.
  void expectParkedInsideSolid(const BallSpan& span, double park) const {
    const std::vector<Box> solids = boxes({"SOLID"});
    for (double x = span.from; x <= span.to; x += 4) {
      bool inside = false;
      for (const Box& s : solids)
        inside |= s.left <= x && x <= s.right && s.top <= park - span.half && park + span.half <= s.bottom;
      EXPECT_TRUE(inside) << "parked at x " << x << " outside the ground";
    }
  }

  // Every sprite of the ranges walks its path from load.
  void expectWalkingFromLoad(const std::vector<Range>& ranges) const {
    for (const Range& r : ranges)
      for (int k = r.from; k <= r.to; ++k) {
        auto s = at(r.tag, k);
        ASSERT_TRUE(s && s->hasPath()) << r.tag << " " << k;
        EXPECT_TRUE(s->pathRunning()) << r.tag << " " << k;
      }
  }
  // A ball parked at `park` lies higher over every floor under its span than a jump takes
  // the player's head.
  void expectParkedOutOfReach(const BallSpan& span, double park) const {
    constexpr double kHeadAtApex = 90 + 140;  // the player's height and a jump's rise
    for (const Box& f : boxes({"SOLID", "JUMPLTF"}))
      if (f.right > span.from && f.left < span.to && f.top > park) {
        EXPECT_GT(f.top - kHeadAtApex, park + span.half + 50) << "a floor at x " << f.left << ".." << f.right;
      }
  }

  // The course between its end walls (the leftmost and rightmost SOLID sprites): solid ground
  // under every point above `bottom`, and the top of the highest floor between the walls.
  struct Walls {
    Box left, right;
    double highestFloor;
  };
  Walls expectClosedBelow(const std::vector<const char*>& floorTags, double bottom) const {
    const std::vector<Box> solids = boxes({"SOLID"});
    const auto left = std::min_element(solids.begin(), solids.end(), [](auto& a, auto& b) { return a.right < b.right; });
    const auto right = std::max_element(solids.begin(), solids.end(), [](auto& a, auto& b) { return a.left < b.left; });
    Walls w{*left, *right, 0};
    for (const Box& f : boxes(floorTags))
      if (f.left > w.left.right && f.right < w.right.left) w.highestFloor = std::min(w.highestFloor, f.top);
    for (double x = w.left.right; x <= w.right.left; x += 8) {
      bool under = false;
      for (const Box& s : solids) under |= s.left <= x && x <= s.right && s.top < bottom;
      EXPECT_TRUE(under) << "nothing under x " << x;
    }
    return w;
  }

  engine::Engine e;
  engine::physics::World world{e};
  std::unique_ptr<engine::LevelDocument> doc;
};
