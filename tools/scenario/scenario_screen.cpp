#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "tools/scenario/scenario.h"

namespace scenario {

namespace {
// The smallest screen and the longest shape the game is laid out for (from 4:3 tablets and
// old phones to 32:9 monitors); a size outside them is no screen at all. Past the largest
// side the picture the runner draws into (4 bytes a pixel) no longer fits in memory.
constexpr int kLeastLongSide = 320, kLeastShortSide = 240;
constexpr double kLargestRatio = 4;

// The ratio with as many decimals as it takes to show it past the most, so "4.00 times, and
// the most is 4" is never said of 4001 by 1000.
std::string ratioPast(double ratio, double most) {
  char text[32] = "";
  for (int digits = 2; digits <= 8; ++digits) {
    std::snprintf(text, sizeof text, "%.*f", digits, ratio);
    if (std::strtod(text, nullptr) > most) break;
  }
  return text;
}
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
    return s + " is larger than any picture the runner can hold in memory: the largest is " +
           std::to_string(kLargestScreenSide) + "x" + std::to_string(kLargestScreenSide);
  if (longSide > kLargestRatio * shortSide)
    return s + " is longer than any screen: its long side is " +
           ratioPast(static_cast<double>(longSide) / shortSide, kLargestRatio) + " times its short side, and the most is " +
           std::to_string(static_cast<int>(kLargestRatio));
  w = width;
  h = height;
  return "";
}

}  // namespace scenario
