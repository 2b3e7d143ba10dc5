// Level 18's course, which its normal document and its challenge document share.
#pragma once
#include <cmath>
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

struct Spc2Look {
  std::string coin = "coinsilver";           // the coins' animation
  SheetRole coinMark = SheetRole::coinMark;  // the image of the clear screen's marks
};

void spc2bCourse(Map& map, const Spc2Look& look);

// Where the route runs. Each deck holds an enemy, then (on the first four) its key and doors,
// then the foot of a ladder of boards up to the next deck; route order.
struct Spc2Deck {
  double left, right, top;
  int enemy;
};
inline constexpr double kSpc2Pad = 300, kSpc2PadRight = 1400, kSpc2Floor = 1100;
inline constexpr double kSpc2DeckTop[6] = {483, -604, -914, -1044, -1352, -2020};
inline constexpr int kSpc2DeckEnemy[6] = {1, 2, 3, 5, 6, 4};
inline constexpr double kSpc2DeckWidth = 1000;
inline constexpr double kSpc2BoardStep = 100, kSpc2BoardWidth = 230;
// The ladder from deck D (0 to 4) to the next: its boards and how far each climbs.
inline int spc2Boards(int d) { return static_cast<int>(std::ceil((kSpc2DeckTop[d] - kSpc2DeckTop[d + 1]) / 93.5)) - 1; }
inline double spc2Rise(int d) { return (kSpc2DeckTop[d] - kSpc2DeckTop[d + 1]) / (spc2Boards(d) + 1); }
inline Spc2Deck spc2Deck(int d) {
  double left = kSpc2PadRight;
  for (int k = 0; k < d; ++k) left += 800 + kSpc2BoardStep * (spc2Boards(k) - 1) + kSpc2BoardWidth + 10;
  return {left, left + kSpc2DeckWidth, kSpc2DeckTop[d], kSpc2DeckEnemy[d]};
}
// Board K (1 up) of ladder D: its left end and top.
inline double spc2BoardLeft(int d, int k) { return spc2Deck(d).left + 800 + kSpc2BoardStep * (k - 1); }
inline double spc2BoardTop(int d, int k) { return kSpc2DeckTop[d] - spc2Rise(d) * k; }
// The enemy's walk on its deck, the key and its doors.
inline double spc2PatrolLeft(int d) { return spc2Deck(d).left + 250; }
inline double spc2PatrolRight(int d) { return spc2Deck(d).left + 480; }
inline double spc2KeyX(int d) { return spc2Deck(d).left + 620; }
inline double spc2DoorX(int d, int k) { return spc2Deck(d).left + 700 + 40 * k; }
// The steps from the floor back up to the first deck, step 1 the lowest and farthest out.
inline constexpr int kSpc2Steps = 6;
inline constexpr double kSpc2StepWidth = 128;
inline double spc2StepTop(int k) { return kSpc2Floor - (kSpc2Floor - kSpc2DeckTop[0]) / (kSpc2Steps + 1) * k; }
inline double spc2StepLeft(int k) { return spc2Deck(0).right + kSpc2StepWidth * (kSpc2Steps - k); }
// Down the summit's ramp onto the lowland: the last key, its door and the goal.
inline constexpr double kSpc2Low = -700;
inline double spc2RampFootX() { return spc2Deck(5).right + (kSpc2Low - kSpc2DeckTop[5]); }
inline double spc2LastKeyX() { return spc2RampFootX() + 500; }
inline double spc2LastDoorX() { return spc2RampFootX() + 700; }
inline double spc2GoalX() { return spc2RampFootX() + 1100; }
inline double spc2RightWall() { return spc2RampFootX() + 1300; }

}  // namespace leveldoc::levels
