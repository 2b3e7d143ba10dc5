/*
 * Computes where a window's client area goes on a display, and keeps that place in a JSON file
 * between runs. The two placing functions are plain integer rectangles in and out. The reader and
 * the writer share the same seven keys, so a key renamed in one must be renamed in the other.
 */
#include "engine/display/window_place.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

namespace {
// The share of the usable area a fitted window takes at most, leaving room for its frame.
constexpr double kUsableShare = 0.85;
}  // namespace

WindowPlace fitToUsableArea(int shapeWidth, int shapeHeight, WindowPlace usable) {
  if (shapeWidth <= 0 || shapeHeight <= 0 || usable.width <= 0 || usable.height <= 0) return usable;
  // The tighter ratio decides. A 1136x640 shape in 1920x1050 scales by 0.85 * 1050 / 640, about
  // 1.39, giving 1584x892 at offset 168, 79.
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
  // The outer size is centred, then the left and top borders lead in to the client's corner:
  // 800x600 with only a 30 pixel top border, in 1000x700, lands at 100, 65.
  const int outerW = client.width + frame.left + frame.right, outerH = client.height + frame.top + frame.bottom;
  client.x = usable.x + (usable.width - outerW) / 2 + frame.left;
  client.y = usable.y + (usable.height - outerH) / 2 + frame.top;
  return client;
}

std::optional<RememberedWindow> readRememberedWindow(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  // Broken text gives a discarded value instead of an exception; that is no object, so it reads as
  // nothing remembered.
  const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  if (!j.is_object()) return std::nullopt;
  auto whole = [&](const char* key, int& out) {
    if (!j.contains(key) || !j[key].is_number_integer()) return false;
    const auto v = j[key].get<long long>();
    if (v < -1000000 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
  };
  RememberedWindow w;
  if (!whole("x", w.windowed.x) || !whole("y", w.windowed.y) || !whole("width", w.windowed.width) ||
      !whole("height", w.windowed.height) || !whole("display", w.display))
    return std::nullopt;
  if (w.windowed.width < 1 || w.windowed.height < 1 || w.display < 0) return std::nullopt;
  // Unlike the five numbers above, the two states may be absent and then count as false.
  w.fullscreen = j.value("fullscreen", false);
  w.maximised = j.value("maximised", false);
  return w;
}

bool writeRememberedWindow(const std::filesystem::path& file, const RememberedWindow& w) {
  std::error_code ec;
  // An error here is not looked at, since opening the file below then fails and returns false.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const nlohmann::json j = {{"x", w.windowed.x},       {"y", w.windowed.y},           {"width", w.windowed.width},
                            {"height", w.windowed.height}, {"display", w.display}, {"fullscreen", w.fullscreen},
                            {"maximised", w.maximised}};
  // Written aside and moved over, so a run killed meanwhile leaves the last place whole.
  const std::filesystem::path aside = file.string() + ".new";
  {
    // The enclosing block closes the stream before the rename moves the file.
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    if (!(out << j.dump(1) << '\n')) return false;
  }
  std::filesystem::rename(aside, file, ec);
  return !ec;
}

}  // namespace engine
