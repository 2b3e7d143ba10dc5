// Level 8's course, which its normal document and its challenge document share.
#pragma once
#include <string>

#include "tools/leveldoc/leveldoc.h"

namespace leveldoc::levels {

struct Constr1Look {
  std::string coin = "coinsilver";  // the coins' animation
  SheetRole coinMark = SheetRole::coinMark;  // the image of the clear screen's marks 21 to 23
};

// What a variant builds on: the floors around the gate's and the key's places.
struct Constr1Course {
  Object* topDeck = nullptr;  // the top deck, where the key lies
  Object* yard = nullptr;     // the yard under the slide, with the goal at its end
  double ground = 280, topDeckTop = -1153;
  double gateX = 12850, keyX = 9820;
};

Constr1Course constr1Course(Map& map, const Constr1Look& look);

}  // namespace leveldoc::levels
