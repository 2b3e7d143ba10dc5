// See-through balconies on the level fixture: DEFAULTOVER 1 and 2 are balconies that
// overlap at x 760..780, DEFAULTOVER 3 is decor beyond the count. All three are sensors at
// the height of the player's body, above its feet.
#include <gtest/gtest.h>

#include "runtime/features/balcony.h"
#include "runtime/contact_rules.h"
#include "tests/runtime/level_fixture.h"

namespace {

using namespace level_testing;

constexpr double kBalconyX[3] = {700, 840, 1000};
constexpr double kBalconyY = kGroundTop - 95;  // 150 high: down to 280, above the feet

class Balconies : public LevelTest {
 protected:
  Balconies() {
    auto c = std::make_shared<game::LevelConfig>(*levels::dt2Config());
    c->features = {game::balconyFeature({game::SpriteTag::DEFAULTOVER, 2})};
    c->rules.insert(c->rules.begin(), game::balconyRule());
    levelConfig = c;
  }
  void SetUp() override {
    LevelTest::SetUp();
    editDocument(root, [](json& objects, DocumentWriter& w) {
      for (double x : kBalconyX) objects.push_back(w.rect("DEFAULTOVER", x, kBalconyY, 140, 150, DocumentWriter::staticBody(true)));
    });
  }
  std::shared_ptr<engine::DocumentSprite> balcony(std::size_t p) { return level().document()->spritesByTag("DEFAULTOVER").at(p); }
  std::vector<double> alphas() { return {balcony(1)->alpha(), balcony(2)->alpha(), balcony(3)->alpha()}; }
  // Moves the player along the ground without lifting its feet off it.
  void walkTo(double x) {
    putPlayer(x, player()->y());
    eng.advanceMs(100);
  }
};

TEST_F(Balconies, TheBodyMakesABalconySeeThroughAndTheNextFootEventMakesEveryOneOpaque) {
  enter();
  standOnGround(300);
  EXPECT_EQ(balcony(1)->fields().str("myName"), "parveke1");
  EXPECT_EQ(balcony(2)->fields().str("myName"), "parveke2");
  EXPECT_EQ(balcony(3)->fields().str("myName"), "");  // beyond the count
  using A = std::vector<double>;

  walkTo(kBalconyX[0] - 50);
  EXPECT_EQ(alphas(), (A{0.5, 1, 1}));
  walkTo(0);  // the body's contact ends: still see-through
  EXPECT_EQ(alphas(), (A{0.5, 1, 1}));
  walkTo(770);  // under both
  EXPECT_EQ(alphas(), (A{0.5, 0.5, 1}));
  walkTo(kBalconyX[2]);  // no balcony: nothing changes
  EXPECT_EQ(alphas(), (A{0.5, 0.5, 1}));

  // Leaving the ground is a foot event: both opaque, though the body still overlaps one.
  walkTo(kBalconyX[0]);
  putPlayer(kBalconyX[0], player()->y() - 20);
  ASSERT_GE(runUntil([&] { return level().crate.canJump == 0; }, 200), 0);
  EXPECT_EQ(alphas(), (A{1, 1, 1}));
  // The body's next event with it, and it is see-through again.
  standOnGround(0);
  walkTo(kBalconyX[0]);
  EXPECT_EQ(balcony(1)->alpha(), 0.5);

  // The feet dropping onto a balcony's top edge, the body still clear of it: opaque.
  putPlayer(kBalconyX[0], -500);
  eng.advanceMs(50);
  EXPECT_EQ(balcony(1)->alpha(), 1);
  putPlayer(kBalconyX[0], kBalconyY - 75 - 40);
  eng.runFrame();
  EXPECT_EQ(balcony(1)->alpha(), 1);
}

}  // namespace
