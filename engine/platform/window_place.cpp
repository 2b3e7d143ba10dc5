#include "engine/platform/window_place.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
// The share of the usable area a fitted window takes at most, leaving room for its frame.
constexpr double kUsableShare = 0.85;
// Less of a remembered window than this share of its area on the display, and it is centred.
constexpr double kMostOnDisplay = 0.5;

// No display is wider than SDL's largest window; places reach across a few of them.
constexpr long long kLargestSize = kLargestWindowSide, kFarthestPlace = 65536, kLastDisplay = 255;

// A place file is a few short fields; anything much larger or deeper was never written by the
// game, and is refused before it is parsed or shown (showing a value prints it whole first,
// by recursion: a value nested a hundred thousand deep would overflow the stack).
constexpr std::size_t kLongestFile = 16384;
constexpr int kDeepestNesting = 8;

// Whether arrays and objects nest deeper than kDeepestNesting, brackets inside strings aside.
bool nestsTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kDeepestNesting) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

// A value as the console line shows it: short, whatever the file held (its size and depth
// bounded above).
std::string shown(const nlohmann::json& v) {
  std::string s = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (s.size() > 24) s = s.substr(0, 21) + "...";
  return s;
}

long long overlap(long long a0, long long a1, long long b0, long long b1) {
  return std::max(0LL, std::min(a1, b1) - std::max(a0, b0));
}
}  // namespace

WindowPlace fitToUsableArea(int shapeWidth, int shapeHeight, WindowPlace usable) {
  if (shapeWidth <= 0 || shapeHeight <= 0 || usable.width <= 0 || usable.height <= 0) return usable;
  const double scale = kUsableShare * std::min(static_cast<double>(usable.width) / shapeWidth,
                                               static_cast<double>(usable.height) / shapeHeight);
  WindowPlace w;
  w.width = std::max(1, static_cast<int>(shapeWidth * scale));
  w.height = std::max(1, static_cast<int>(shapeHeight * scale));
  w.x = usable.x + (usable.width - w.width) / 2;
  w.y = usable.y + (usable.height - w.height) / 2;
  return w;
}

WindowPlace centredByFrame(WindowPlace client, WindowPlace usable, FrameBorders frame) {
  const int outerW = client.width + frame.left + frame.right, outerH = client.height + frame.top + frame.bottom;
  client.x = usable.x + (usable.width - outerW) / 2 + frame.left;
  client.y = usable.y + (usable.height - outerH) / 2 + frame.top;
  return client;
}

WindowPlace fitRememberedPlace(WindowPlace w, WindowPlace usable, FrameBorders frame) {
  if (usable.width <= 0 || usable.height <= 0) return w;
  const int frameW = frame.left + frame.right, frameH = frame.top + frame.bottom;
  if (w.width + frameW > usable.width || w.height + frameH > usable.height) {
    const WindowPlace fitted = fitToUsableArea(std::max(1, w.width), std::max(1, w.height), usable);
    w.width = fitted.width;
    w.height = fitted.height;
    w.x = fitted.x;
    w.y = fitted.y;
  }
  w.width = std::max(w.width, std::min(kLeastWindowWidth, usable.width - frameW));
  w.height = std::max(w.height, std::min(kLeastWindowHeight, usable.height - frameH));
  // The whole window, frame included, against the area.
  const long long left = static_cast<long long>(w.x) - frame.left, top = static_cast<long long>(w.y) - frame.top;
  const long long outerW = w.width + frameW, outerH = w.height + frameH;
  const long long on = overlap(left, left + outerW, usable.x, usable.x + usable.width) *
                       overlap(top, top + outerH, usable.y, usable.y + usable.height);
  if (static_cast<double>(on) < kMostOnDisplay * static_cast<double>(outerW * outerH))
    return centredByFrame(w, usable, frame);
  const long long inX = std::clamp<long long>(left, usable.x, std::max<long long>(usable.x, usable.x + usable.width - outerW));
  const long long inY = std::clamp<long long>(top, usable.y, std::max<long long>(usable.y, usable.y + usable.height - outerH));
  w.x = static_cast<int>(inX + frame.left);
  w.y = static_cast<int>(inY + frame.top);
  return w;
}

RememberedRead parseRememberedWindow(std::string_view text) {
  RememberedRead r;
  if (text.size() > kLongestFile) {
    r.problem = "it is longer than " + std::to_string(kLongestFile) + " bytes";
    return r;
  }
  if (nestsTooDeep(text)) {
    r.problem = "it nests values more than " + std::to_string(kDeepestNesting) + " deep";
    return r;
  }
  const nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    r.problem = "it is not JSON (cut short or damaged)";
    return r;
  }
  if (!j.is_object()) {
    r.problem = "it holds no object of fields";
    return r;
  }
  auto whole = [&](const char* key, long long least, long long most, int& out) {
    if (!r.problem.empty()) return;
    const auto it = j.find(key);
    if (it == j.end()) {
      r.problem = std::string("\"") + key + "\" is missing";
      return;
    }
    bool inRange = false;
    long long v = 0;
    if (it->is_number_unsigned()) {
      const auto u = it->get<std::uint64_t>();
      inRange = u <= static_cast<std::uint64_t>(most);
      v = inRange ? static_cast<long long>(u) : 0;
    } else if (it->is_number_integer()) {
      v = it->get<long long>();
      inRange = true;
    } else {
      r.problem = std::string("\"") + key + "\" is " + shown(*it) + ", not a whole number";
      return;
    }
    if (!inRange || v < least || v > most) {
      r.problem = std::string("\"") + key + "\" is " + shown(*it) + ", out of " + std::to_string(least) + " to " +
                  std::to_string(most);
      return;
    }
    out = static_cast<int>(v);
  };
  auto flag = [&](const char* key, bool& out) {
    if (!r.problem.empty()) return;
    const auto it = j.find(key);
    if (it == j.end()) return;  // files from before the state was kept
    if (!it->is_boolean()) {
      r.problem = std::string("\"") + key + "\" is " + shown(*it) + ", not true or false";
      return;
    }
    out = it->get<bool>();
  };
  RememberedWindow w;
  whole("x", -kFarthestPlace, kFarthestPlace, w.windowed.x);
  whole("y", -kFarthestPlace, kFarthestPlace, w.windowed.y);
  whole("width", 1, kLargestSize, w.windowed.width);
  whole("height", 1, kLargestSize, w.windowed.height);
  whole("display", 0, kLastDisplay, w.display);
  flag("fullscreen", w.fullscreen);
  flag("maximised", w.maximised);
  if (r.problem.empty()) r.window = w;
  return r;
}

RememberedRead readRememberedWindow(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  // No more than one byte past the longest file is read, however large the file is.
  std::string text(kLongestFile + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  RememberedRead r = parseRememberedWindow(text);
  if (!r.problem.empty()) r.problem = "the window's place in " + file.string() + " is not used: " + r.problem;
  return r;
}

bool writeRememberedWindow(const std::filesystem::path& file, const RememberedWindow& w) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const nlohmann::json j = {{"x", w.windowed.x},       {"y", w.windowed.y},           {"width", w.windowed.width},
                            {"height", w.windowed.height}, {"display", w.display}, {"fullscreen", w.fullscreen},
                            {"maximised", w.maximised}};
  // Written aside and moved over, so a run killed meanwhile leaves the last place whole.
  const std::filesystem::path aside = file.string() + ".new";
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    if (!(out << j.dump(1) << '\n')) return false;
  }
  std::filesystem::rename(aside, file, ec);
  return !ec;
}

}  // namespace engine
