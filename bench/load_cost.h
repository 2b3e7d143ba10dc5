#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "bench/levels.h"

namespace benchmark {
class State;
}

namespace bench {

// Google Benchmark bodies. Load: the level scene entered into a fade that never ends, so
// what is timed is the scene's construction, prepare and build (and the idle scene's stop);
// the teardown is not timed. On the silent backend a sound file is checked once per process,
// so this is the document and the build; on the sound device (SDL's dummy one) every entry
// decodes the level's sounds and music, as the game does. Json: the same map and its
// tileset files read and parsed with nlohmann-json alone.
void loadBenchmark(benchmark::State& state, const BenchLevel& level, bool soundDevice);
void jsonBenchmark(benchmark::State& state, const BenchLevel& level);

// Filled by the load benchmark: the first entry's time in this process (sound checks and
// file caches cold), and the JSON files the level's document is made of.
double coldLoadMs(const std::string& scene);
std::vector<std::filesystem::path> documentFiles(const std::string& scene);

}  // namespace bench
