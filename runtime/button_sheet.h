#pragma once
#include <cstddef>
#include <vector>

#include "engine/document/level_document.h"

namespace game {

// Where each role sits in a level's BUTTON list. Most levels use these positions; a level
// that keeps its failed banner elsewhere says so. A banner, slot or mark at 0 is one the
// sheet does not have: nothing places, hides or shows it.
struct ButtonPositions {
  std::size_t jumpPressed = 1, jump = 2, leftPressed = 3, left = 4, rightPressed = 5, right = 6;
  std::size_t heart1 = 7, heart2 = 8, pausePressed = 9, pause = 10, resume = 11, restart = 13, quit = 15;
  std::vector<std::size_t> spares = {12, 14, 16};  // unused marks, hidden by the build
  std::size_t clearBanner = 17;
  std::size_t coinSlots[3] = {18, 19, 20};
  std::size_t coinMarks[3] = {21, 22, 23};
  std::size_t failedBanner = 24;
};

// The BUTTON sprites taken by position; never put into the view, so they stay fixed.
struct ButtonSheet {
  engine::SpriteList list;
  ButtonPositions at;
  // Empty for 0, a role the sheet does not have.
  engine::Handle<engine::DocumentSprite> operator[](std::size_t position) const { return list[position]; }
};

}  // namespace game
