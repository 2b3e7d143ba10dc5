#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// One road into a scene, as the game takes it: every frame from the touch or request that
// starts the road until the scene's start step has run (its fade ended), timed one by one.
struct EntryCost {
  std::string scene;  // the scene entered
  std::string road;   // how: "its load transit", "dt1's quit after its first clear" ...
  double worstMs = 0;
  std::size_t frames = 0;
  std::string error;  // the road did not lead there
};

// Every road the entry part times, on the sound device (SDL's dummy driver, which mixes in
// real time on its own thread as a phone's does): the title's Play into the opening story,
// every level from its load transit and again from its reload transit, the map from every
// level's return transit, the title from the map, the chapter stories from their levels'
// quits after a first clear, and the closing stories from the final level's win.
// smoke: two levels and the final level's win only.
std::vector<EntryCost> measureEntries(const std::filesystem::path& scenarios, bool smoke);

}  // namespace bench
