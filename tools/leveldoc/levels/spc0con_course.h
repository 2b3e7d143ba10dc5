// Level 16's course, which its normal document and its challenge document share.
#pragma once
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

struct Spc0Look {
  std::string coin = "coinsilver";           // the coins' animation
  SheetRole coinMark = SheetRole::coinMark;  // the image of the clear screen's marks
  bool challenge = false;                    // the rising floor up to a raised goal
};

void spc0conCourse(Map& map, const Spc0Look& look);

// Where the route runs: the rock islands' ends and tops, in route order.
struct Spc0Span {
  double left, right, top;
};
inline constexpr Spc0Span kSpc0Start{60, 1500, 300};
inline constexpr Spc0Span kSpc0Islands[6] = {{3440, 3940, 348}, {5900, 6400, 396}, {8360, 8860, 444},
                                             {9160, 9700, 644}, {10740, 11240, 648}, {14780, 15480, 608}};
// The ramp from the third island down to the fourth, whose top is the slide's marker.
inline constexpr double kSpc0RampLeft = 8860, kSpc0RampRight = 9160;
// Floor K (1 to 46): its left and right ends and top. In a run of five each floor lies 16
// under the one before, so one that has begun to sink still lets the player on to the next.
Spc0Span spc0Floor(int k);
// The twin's rising floor at the last island's end, and the raised ledge with the goal.
inline constexpr Spc0Span kSpc0Rising{15480, 15640, 608};
inline constexpr Spc0Span kSpc0GoalLedge{15700, 16100, 248};

}  // namespace leveldoc::levels
