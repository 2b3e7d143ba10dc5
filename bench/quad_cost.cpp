#include "bench/quad_cost.h"

#include <SDL.h>

#include <ctime>
#include <memory>
#include <string>

#include "engine/platform/gpu_window.h"
#include "engine/render/renderer.h"
#include "engine/engine.h"

namespace bench {

namespace {

constexpr int kEach = 3000;

// The CPU time of this thread: a GPU driver's own threads (llvmpipe's rasterisers) left out.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The images, spread over the content and a little past it on every side.
void fillStage(engine::Engine& eng) {
  eng.stage().setContentSize(480, 320);
  eng.stage().setImageSuffixes({{"-hd", 2.0}, {"", 1.5}});
  for (int i = 0; i < 2 * kEach; ++i) {
    auto img = eng.stage().root().make<engine::Image>("images/tiles/player/hahmoidle_0.png", 16, 16);
    img->setPosition(-30 + (i * 37) % 540, -30 + (i * 53) % 380);
    if (i % 2)
      img->setXScale(-1);
    else
      img->setRotation((i * 7) % 360 + 0.5);
  }
}

}  // namespace

void quadBenchmark(benchmark::State& state, bool gpu) {
  engine::Engine eng;
  fillStage(eng);
  std::unique_ptr<engine::GpuWindow> win;
  std::unique_ptr<engine::Renderer> renderer;
  if (gpu) {
    win = std::make_unique<engine::GpuWindow>(1136, 640);
    if (!win->window) {
      state.SkipWithError(("no window on the offscreen video driver: " + std::string(SDL_GetError())).c_str());
      return;
    }
    auto w = std::make_unique<engine::WindowRenderer>(eng, win->window);
    if (!w->accelerated()) {
      state.SkipWithError("no accelerated renderer on the offscreen video driver");
      return;
    }
    renderer = std::move(w);
  } else {
    renderer = std::make_unique<engine::OffscreenRenderer>(eng, 1136, 640);
  }
  renderer->draw();  // textures loaded before the timing
  SDL_RenderFlush(renderer->sdl());
  for (auto _ : state) {
    const double t0 = threadSeconds();
    renderer->draw();
    state.SetIterationTime(threadSeconds() - t0);
    // SDL's own drawing of what was queued, untimed: rasterising on the software path, the
    // GL calls and the swap on a GPU.
    SDL_RenderFlush(renderer->sdl());
    if (gpu) SDL_RenderPresent(renderer->sdl());
  }
  state.counters["vertices_per_image"] = static_cast<double>(renderer->verticesHanded()) / (2 * kEach);
  renderer.reset();  // before its window
}

}  // namespace bench
