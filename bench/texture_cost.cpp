#include "bench/texture_cost.h"

#include <SDL.h>

#include <chrono>
#include <memory>
#include <algorithm>
#include <string>
#include <vector>

#include "app/harness/game_harness.h"
#include "engine/platform/gpu_window.h"
#include "engine/render/renderer.h"
#include "engine/engine.h"

namespace bench {

namespace {

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The title a second after start-up, the map and a level a little after they are entered.
bool reach(game::GameHarness& harness, const std::string& scene) {
  if (scene == "title") {
    harness.advanceMs(1000);
    return true;
  }
  harness.enterScene(scene == "spc1" ? "spc1" : scene + "load");
  const bool reached = harness.waitForScene(scene, 10000);
  harness.advanceMs(500);
  return reached;
}

// One frame drawn and rasterised, in ms.
double timedDraw(engine::Renderer& r) {
  const auto t0 = std::chrono::steady_clock::now();
  r.draw();
  SDL_RenderFlush(r.sdl());
  return msSince(t0);
}

}  // namespace

std::vector<TextureCost> measureTextures(bool smoke) {
  std::vector<TextureCost> out;
  const int draws = smoke ? 3 : 40;
  for (auto [w, h] : {std::pair{1136, 640}, {2400, 1080}, {3840, 2160}})
    for (const char* scene : {"title", "spc1", "dt1"}) {
      game::GameHarness::Options o;
      o.screenWidth = w;
      o.screenHeight = h;
      game::GameHarness harness(o);
      engine::OffscreenRenderer* r = harness.renderer();
      const bool reached = r && r->ok() && reach(harness, scene);
      for (bool resampled : {false, true}) {
        TextureCost c;
        c.scene = scene;
        c.width = w;
        c.height = h;
        c.resampled = resampled;
        if (!reached) {
          c.error = "the scene was not reached";
          out.push_back(c);
          continue;
        }
        engine::TextureCache& cache = r->textures();
        cache.setResampling(resampled);
        // The files read once untimed, so that neither side reads them cold from the disk.
        cache.clear();
        r->draw();
        SDL_RenderFlush(r->sdl());
        // The median, which the machine's other work moves least.
        std::vector<double> frames;
        for (int i = 0; i < draws; ++i) {
          const auto t1 = std::chrono::steady_clock::now();
          r->draw();
          SDL_RenderFlush(r->sdl());
          frames.push_back(msSince(t1));
        }
        std::sort(frames.begin(), frames.end());
        c.drawMs = frames[frames.size() / 2];
        // A frame that loads every texture it draws, less a frame that loads none: the
        // median of a few.
        std::vector<double> loads;
        for (int i = 0; i < (smoke ? 1 : 7); ++i) {
          cache.clear();
          const auto t0 = std::chrono::steady_clock::now();
          r->draw();
          SDL_RenderFlush(r->sdl());
          loads.push_back(std::max(0.0, msSince(t0) - c.drawMs));
        }
        std::sort(loads.begin(), loads.end());
        c.loadMs = loads[loads.size() / 2];
        c.textures = cache.size();
        c.megabytes = static_cast<double>(cache.bytes()) / (1 << 20);
        out.push_back(c);
      }
    }
  return out;
}

std::vector<ResizeCost> measureResizes(bool smoke) {
  std::vector<ResizeCost> out;
  const int draws = smoke ? 3 : 20;
  struct Size {
    int w, h;
  };
  for (Size from : {Size{2400, 1000}, Size{960, 540}})
    for (const char* scene : {"title", "spc1", "dt1"}) {
      ResizeCost c;
      c.scene = scene;
      c.fromWidth = from.w;
      c.fromHeight = from.h;
      c.width = 2400;
      c.height = 1080;
      game::GameHarness::Options o;
      o.screenWidth = from.w;
      o.screenHeight = from.h;
      game::GameHarness harness(o);
      // A window that SDL's software renderer draws, as on a machine with no GPU driver: its
      // textures outlive a change of the window's size.
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
      engine::GpuWindow window(from.w, from.h);
      std::unique_ptr<engine::WindowRenderer> r;
      if (window.window) r = std::make_unique<engine::WindowRenderer>(harness.engine(), window.window);
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
      if (r && r->ok()) r->textures().useFrameBudget();  // as the game's window
      if (!r || !r->ok() || r->accelerated()) {
        c.error = "no software renderer on a window of the offscreen video driver";
        out.push_back(c);
        continue;
      }
      if (!reach(harness, scene)) {
        c.error = "the scene was not reached";
        out.push_back(c);
        continue;
      }
      engine::TextureCache& cache = r->textures();
      for (int i = 0; i < 3; ++i) timedDraw(*r);
      harness.resizeScreen(c.width, c.height);
      SDL_SetWindowSize(window.window, c.width, c.height);
      SDL_PumpEvents();
      const int loads = cache.loadCount(), enlargements = cache.enlargeCount();
      const double first = timedDraw(*r);
      if (r->outputWidth() != c.width || r->outputHeight() != c.height) c.error = "the window kept its size";
      // The frames after it until every texture drawn has the file of the new size.
      c.worstMs = first;
      for (; cache.waiting() > 0 && c.swapFrames < 500; ++c.swapFrames) c.worstMs = std::max(c.worstMs, timedDraw(*r));
      if (cache.waiting() > 0) c.error = "the textures were not all replaced";
      c.loads = cache.loadCount() - loads;
      c.enlargements = cache.enlargeCount() - enlargements;
      std::vector<double> frames;
      for (int i = 0; i < draws; ++i) frames.push_back(timedDraw(*r));
      std::sort(frames.begin(), frames.end());
      c.drawMs = frames[frames.size() / 2];
      c.frameMs = first;
      out.push_back(c);
    }
  return out;
}

}  // namespace bench
