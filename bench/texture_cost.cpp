#include "bench/texture_cost.h"

#include <SDL.h>

#include <chrono>
#include <set>

#include "app/harness/game_harness.h"
#include "engine/display/renderer.h"
#include "engine/engine.h"

namespace bench {

namespace {

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void names(const engine::DisplayObject& obj, std::set<std::string>& out) {
  if (auto* img = dynamic_cast<const engine::Image*>(&obj); img && !img->file().empty()) out.insert(img->file());
  if (obj.isGroup())
    for (const auto& c : static_cast<const engine::Group&>(obj).children()) names(*c, out);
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
        cache.clear();
        r->draw();  // the content scale as the frame takes it
        std::set<std::string> used;
        names(harness.engine().stage().root(), used);
        cache.clear();
        const double scale = r->letterbox().scale;
        const auto& suffixes = harness.engine().stage().imageSuffixes();
        const auto t0 = std::chrono::steady_clock::now();
        for (const auto& n : used) {
          if (const auto* t = cache.get(n, scale, suffixes)) {
            ++c.textures;
            c.megabytes += 4.0 * t->width * t->height / (1 << 20);
          }
        }
        c.loadMs = msSince(t0);
        r->draw();
        SDL_RenderFlush(r->sdl());
        const auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < draws; ++i) {
          r->draw();
          SDL_RenderFlush(r->sdl());
        }
        c.drawMs = msSince(t1) / draws;
        out.push_back(c);
      }
    }
  return out;
}

}  // namespace bench
