#pragma once
#include <benchmark/benchmark.h>

namespace bench {

// The renderer's CPU work for a stage of many turned and mirrored images (the player's
// sprite, 3000 of each, 16 units square, some across the output's edges) at 1136x640:
// `draw()` in the drawing thread's CPU time. gpu false: the off-screen renderer, where each
// quad is cut for SDL's software rasteriser, which draws each command as it is given (so
// its rasterising is in the figure). gpu true: SDL's OpenGL renderer in
// a hidden window on the offscreen video driver (Mesa's llvmpipe on a machine without a
// GPU), where each quad goes over whole and SDL queues the commands (the flush that hands
// them to the driver, and the driver's own threads, are left out). Counter: vertices handed
// per image.
void quadBenchmark(benchmark::State& state, bool gpu);

}  // namespace bench
