#include "bench/texture_cost.h"

#include <SDL.h>

#include <chrono>
#include <algorithm>
#include <string>
#include <vector>

#include "app/harness/game_harness.h"
#include "engine/display/renderer.h"
#include "engine/engine.h"

namespace bench {

namespace {

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

std::vector<TextureCost> measureTextures(bool smoke) {
  std::vector<TextureCost> out;
  const int draws = smoke ? 3 : 40;
  for (auto [w, h] : {std::pair{1136, 640}, {2400, 1080}})
    for (const char* scene : {"title", "spc1", "dt1"}) {
      game::GameHarness::Options o;
      o.screenWidth = w;
      o.screenHeight = h;
      game::GameHarness harness(o);
      engine::OffscreenRenderer* r = harness.renderer();
      bool reached = r && r->ok();
      if (reached && std::string(scene) == "title")
        harness.advanceMs(1000);
      else if (reached) {
        harness.enterScene(std::string(scene) == "spc1" ? "spc1" : std::string(scene) + "load");
        reached = harness.waitForScene(scene, 10000);
        harness.advanceMs(500);
      }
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
        const auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < draws; ++i) {
          r->draw();
          SDL_RenderFlush(r->sdl());
        }
        c.drawMs = msSince(t1) / draws;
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

}  // namespace bench
