#pragma once
#include <filesystem>
#include <optional>

namespace engine {

struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
};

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

// What a desktop window is opened with again on the next run: its client area when it was
// last neither full screen nor maximised, the display it was on and its state.
struct RememberedWindow {
  WindowPlace windowed;
  int display = 0;
  bool fullscreen = false, maximised = false;
};
// Empty when the file is missing or holds no usable place (a size below 1, a field missing).
std::optional<RememberedWindow> readRememberedWindow(const std::filesystem::path& file);
// False when the file cannot be written (its folder is made if need be).
bool writeRememberedWindow(const std::filesystem::path& file, const RememberedWindow& window);

}  // namespace engine
