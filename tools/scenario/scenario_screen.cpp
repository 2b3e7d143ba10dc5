#include <algorithm>
#include <cctype>

#include "tools/scenario/scenario.h"

namespace scenario {

namespace {
// The smallest screen the game is laid out for (old phones); every window is larger. No
// shape is refused: the desktop window may be resized to any, up to its largest side.
constexpr int kLeastLongSide = 320, kLeastShortSide = 240;
}  // namespace

std::string screenSizeProblem(const std::string& s, int& w, int& h) {
  const std::string form = "wants WxH in pixels, e.g. 1136x640";
  const auto x = s.find('x');
  if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return form;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (i != x && !std::isdigit(static_cast<unsigned char>(s[i]))) return form;
  if (x > 5 || s.size() - x - 1 > 5) return form;  // 99999 pixels is plenty
  const int width = std::stoi(s.substr(0, x)), height = std::stoi(s.substr(x + 1));
  const int longSide = std::max(width, height), shortSide = std::min(width, height);
  if (longSide < kLeastLongSide || shortSide < kLeastShortSide)
    return s + " is smaller than any screen: the least is " + std::to_string(kLeastLongSide) + "x" +
           std::to_string(kLeastShortSide) + " (either way round)";
  if (longSide > kLargestScreenSide)
    return s + " is larger than any window the game opens: the largest is " +
           std::to_string(kLargestScreenSide) + "x" + std::to_string(kLargestScreenSide);
  if (static_cast<long long>(longSide) * shortSide > kLargestScreenPixels)
    return s + " is larger than any picture the runner can hold in memory: at most " +
           std::to_string(kLargestScreenPixels) + " pixels (8192x8192)";
  w = width;
  h = height;
  return "";
}

}  // namespace scenario
