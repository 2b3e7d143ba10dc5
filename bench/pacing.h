#pragma once
#include <string>
#include <vector>

namespace bench {

// The main loop's timing replayed against displays at 60, 90, 120 and 144 Hz and at 59.94,
// 119.88 and 143.86 Hz reported in whole hertz, the clock read up to 1, 2 and 3 ms late at
// random, over 10,000 shown frames (600 in a smoke run): one line per display and lateness with
// the share of shown frames whose motion is uneven, the rate told to the pacer and not.
std::vector<std::string> pacingLines(bool smoke);

}  // namespace bench
