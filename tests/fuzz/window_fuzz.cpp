// libFuzzer target: any bytes as the window's place file. Reading must never throw or abort:
// it gives a place whose every value is in range, or a reason of one short line; and a place
// read is fitted to any display inside its usable area.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/platform/window_place.h"

namespace {
[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "window_fuzz: %s\n", what);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const engine::RememberedRead r = engine::parseRememberedWindow(text);
  if (r.window.has_value() == !r.problem.empty()) fail("a place and a reason, or neither");
  if (r.problem.size() > 200 || r.problem.find('\n') != std::string::npos) fail("the reason is not one short line");
  if (!r.window) return 0;
  const engine::WindowPlace w = r.window->windowed;
  if (w.width < 1 || w.height < 1 || w.width > 16384 || w.height > 16384 || r.window->display < 0)
    fail("a place out of range was read");
  for (const engine::WindowPlace usable : {engine::WindowPlace{0, 0, 1024, 600}, engine::WindowPlace{-1920, 27, 1920, 1053},
                                           engine::WindowPlace{0, 0, 320, 240}}) {
    const engine::WindowPlace f = engine::fitRememberedPlace(w, usable, {30, 2, 2, 2});
    if (f.x - 2 < usable.x || f.y - 30 < usable.y || f.x + f.width + 2 > usable.x + usable.width ||
        f.y + f.height + 2 > usable.y + usable.height || f.width < 1 || f.height < 1)
      fail("a fitted place is not inside the display's usable area");
  }
  return 0;
}
