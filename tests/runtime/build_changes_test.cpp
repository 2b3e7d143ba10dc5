#include <gtest/gtest.h>

#include "levels/level_common.h"
#include "runtime/role_writers.h"
#include "tests/runtime/level_fixture.h"

namespace {

using namespace level_testing;
using game::SpriteChange;
using game::SpriteTag;

// Three walls on the ground ahead of the start, each changed by the build: NORMAL 1 made a
// sensor, NORMAL 2 moved far up with its body, NORMAL 3 made invisible and left solid.
constexpr double kWallX[3] = {700, 800, 900};
constexpr double kMovedY = -1820;

class BuildChanges : public LevelTest {
 protected:
  BuildChanges() {
    auto c = std::make_shared<game::LevelConfig>(*levels::dt2Config());
    c->roster.push_back(levels::tagStep(SpriteTag::NORMAL, true,
                                        {game::changePositions({SpriteChange::makeSensor(SpriteTag::NORMAL, 1),
                                                                SpriteChange::moveY(SpriteTag::NORMAL, 2, kMovedY),
                                                                SpriteChange::setAlpha(SpriteTag::NORMAL, 3, 0)})}));
    levelConfig = c;
  }
  void SetUp() override {
    LevelTest::SetUp();
    editDocument(root, [](json& objects, DocumentWriter& w) {
      for (double x : kWallX) objects.push_back(w.rect("NORMAL", x, kGroundTop - 100, 28, 200, DocumentWriter::staticBody()));
    });
  }
  std::shared_ptr<engine::DocumentSprite> wall(std::size_t p) { return level().document()->spritesByTag("NORMAL").at(p); }
};

TEST_F(BuildChanges, SensorsMovesAndAlphasTakeEffectAtBuildOnTheirBodiesToo) {
  enter();
  EXPECT_EQ(wall(1)->alpha(), 1);
  EXPECT_EQ(wall(2)->y(), kMovedY);
  const auto* moved = engine::physics::bodyOf(*wall(2));
  ASSERT_NE(moved, nullptr);
  EXPECT_NEAR(moved->position().y, kMovedY, 0.01);
  EXPECT_EQ(wall(3)->alpha(), 0);
  EXPECT_TRUE(wall(3)->visible());

  // Walking right: through the sensor and where the moved wall stood, up to the hidden one.
  standOnGround(550);
  press(st().rightBtn.lock(), engine::TouchPhase::began);
  eng.advanceMs(1500);
  press(st().rightBtn.lock(), engine::TouchPhase::ended);
  EXPECT_GT(player()->x(), kWallX[1] + 20);
  EXPECT_LT(player()->x(), kWallX[2] - 14);
}

}  // namespace
