// Level 3, second part, challenge mode: the normal course played on one life, with three
// gold coins where the normal mode has two silver ones (the third over the last floor's
// ledge) and a single marker that brings the music back. The heart stays in its place: the
// level takes it out of play.
#include "tools/leveldoc/levels/mallp2_course.h"

namespace leveldoc::levels {

void mallp2Challenge(Map& map) {
  mallp2Course(map, Mallp2Look{.coin = "coingold",
                               .coinMark = SheetRole::goldMark,
                               .coins = {kMallp2CarLedgeCoin1, kMallp2CarLedgeCoin2, kMallp2LastLedgeCoin},
                               .secondZoomIn = false});
}

}  // namespace leveldoc::levels
