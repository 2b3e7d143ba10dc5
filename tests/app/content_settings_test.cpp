/*
 * Checks how the content size, centring and image suffixes follow from a screen's pixel size. A
 * table of screens goes through contentSettingsFor, with ratios of exactly 1.6, 1.7 and 1.77 among
 * them to fix on which side of each bound they fall; the scale thresholds are then checked on two
 * single screens.
 */
#include "app/content_settings.h"

#include <gtest/gtest.h>

namespace {

using game::ScreenShape;

TEST(ContentSettings, ChosenByTheScreensProportions) {
  struct Case {
    int w, h;
    ScreenShape shape;
    int contentW, contentH;
    bool centred;
    std::size_t suffixes;
  } cases[] = {
      {1024, 768, ScreenShape::ratioUnder160, 362, 478, false, 1},
      {2048, 1536, ScreenShape::ratioUnder160, 362, 478, false, 1},
      {960, 640, ScreenShape::ratioUnder160, 362, 478, false, 1},
      {1280, 800, ScreenShape::ratioUnder170, 350, 485, true, 1},  // r = 1.6 exactly
      {800, 480, ScreenShape::ratioUnder170, 350, 485, true, 1},
      {1024, 600, ScreenShape::ratioOther, 362, 478, true, 2},
      {1700, 1000, ScreenShape::ratioOther, 362, 478, true, 2},  // r = 1.7 exactly
      {1770, 1000, ScreenShape::ratioOther, 362, 478, true, 2},  // r = 1.77 exactly
      {1136, 640, ScreenShape::ratioOver177, 320, 490, true, 2},
      {854, 480, ScreenShape::ratioOver177, 320, 490, true, 2},
      {1280, 720, ScreenShape::ratioOver177, 320, 490, true, 2},
      {1920, 1080, ScreenShape::ratioOver177, 320, 490, true, 2},
      {2220, 1080, ScreenShape::ratioOver177, 320, 490, true, 2},
      {640, 1136, ScreenShape::ratioOver177, 320, 490, true, 2},  // portrait reports the same
  };
  for (const auto& c : cases) {
    // The shape follows from the long side over the short: 800x480 gives 1.667 and falls under
    // 1.7, while 1024x600 gives 1.707 and lands in ratioOther.
    auto s = game::contentSettingsFor({c.w, c.h});
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(s.shape, c.shape);
    EXPECT_EQ(s.contentWidth, c.contentW);
    EXPECT_EQ(s.contentHeight, c.contentH);
    EXPECT_EQ(s.centred, c.centred);
    // Asserted rather than expected, because the next line reads the first element.
    ASSERT_EQ(s.suffixes.size(), c.suffixes);
    EXPECT_EQ(s.suffixes[0].suffix, "-hd");
    EXPECT_EQ(s.fps, 60);
  }
  // The threshold of "-hd" differs: 2.0 on this screen, which has two suffixes, and 1.5 at
  // 1024x768, where it stands alone.
  auto wide = game::contentSettingsFor({1136, 640});
  EXPECT_DOUBLE_EQ(wide.suffixes[0].minScale, 2.0);
  EXPECT_EQ(wide.suffixes[1].suffix, "");
  EXPECT_DOUBLE_EQ(wide.suffixes[1].minScale, 1.5);
  EXPECT_DOUBLE_EQ(game::contentSettingsFor({1024, 768}).suffixes[0].minScale, 1.5);
}

}  // namespace
