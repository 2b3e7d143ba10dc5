#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowPlace&) const = default;
};

// The smallest window the game opens at, where the display has room for it: below it the
// buttons grow too small for a pointer.
constexpr int kLeastWindowWidth = 480, kLeastWindowHeight = 320;
// The longest side a window may be given (or be remembered at), in pixels.
constexpr int kLargestWindowSide = 16384;

// The window of `shape`'s proportions that a display's usable area (a desktop less its panels)
// holds with a margin, centred in it.
WindowPlace fitToUsableArea(int shapeWidth, int shapeHeight, WindowPlace usable);

// The frame a window manager draws around the client area, in pixels on each side.
struct FrameBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
};
// Where the client area goes so that the whole window, frame included, is centred in `usable`
// (the client's size kept).
WindowPlace centredByFrame(WindowPlace client, WindowPlace usable, FrameBorders frame);

// A remembered client area as far as it fits the display it opens on: a window (frame
// included) larger than the usable area is fitted to it, its shape kept; one under the least
// window is raised to it (as far as the area allows); one that leaves less than most of
// itself on the area is centred there by its frame, and one that overhangs an edge by less is
// moved in.
WindowPlace fitRememberedPlace(WindowPlace remembered, WindowPlace usable, FrameBorders frame = {});

// What a desktop window is opened with again on the next run: its client area when it was
// last neither full screen nor maximised, the display it was on and its state (maximised
// also when full screen was entered from a maximised window).
struct RememberedWindow {
  WindowPlace windowed;
  int display = 0;
  bool fullscreen = false, maximised = false;
};
// What a place file gave: the window, or why there is none (empty when the file is missing,
// which is no fault).
struct RememberedRead {
  std::optional<RememberedWindow> window;
  std::string problem;
};
RememberedRead parseRememberedWindow(std::string_view text);
RememberedRead readRememberedWindow(const std::filesystem::path& file);
// False when the file cannot be written (its folder is made if need be).
bool writeRememberedWindow(const std::filesystem::path& file, const RememberedWindow& window);

}  // namespace engine
