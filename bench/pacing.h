#pragma once
#include <string>
#include <vector>

namespace bench {

// The main loop's timing replayed against displays at 60, 90, 120 and 144 Hz, the clock read up
// to 1 ms late at random, over 10,000 shown frames (600 in a smoke run): one line per rate with
// the share of shown frames whose motion is uneven.
std::vector<std::string> pacingLines(bool smoke);

}  // namespace bench
