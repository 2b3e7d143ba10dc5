#pragma once
// A seeded "monkey": the whole game from start-up through the harness, driven by random
// touches on the buttons it shows and on random spots, for as many frames as asked. It
// watches for what must never happen in a long session: a crash or sanitizer report (the
// process dies), resident memory that keeps growing, and a save store that cannot be read
// back at the end.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace reliability {

struct MonkeyOptions {
  long frames = 20000;
  std::uint64_t seed = 1;
  // Frames between two draws through an off-screen renderer (the game draws every frame;
  // drawing every few is enough to load, show and free every image the scenes use).
  int drawEvery = 6;
  int screenWidth = 1136, screenHeight = 640;
  // Allowed growth of resident memory, and of what the heap holds, after the first cycle.
  double memoryAllowanceMb = 5;
  // Where the save store lives; empty: a temporary folder, removed at the end.
  std::filesystem::path saveFolder;
  // Progress lines (scene changes, cycles, memory), when set.
  std::function<void(const std::string&)> progress;
};

struct MonkeyReport {
  long frames = 0;
  std::map<std::string, long> framesInScene;  // every scene it was in, with its frames
  std::vector<std::string> levels;            // the level scenes that exist
  long buttonTouches = 0, spotTouches = 0, shortcuts = 0;
  int cycles = 0;  // scene cycles: a level played, then back at rest (title, map, story)
  // Resident memory and what the heap holds (MB): at the end of the first cycle; the most
  // at the end of a later one; the most a later checkpoint exceeded the first one taken at
  // the same scene.
  double baselineMb = 0, laterMb = 0, growthMb = 0;
  double baselineHeapMb = 0, laterHeapMb = 0, heapGrowthMb = 0;
  std::set<std::string> deadEnds;  // transits whose next scene is not in the game yet
  long consoleLines = 0;
  std::map<std::string, long> consoleKinds;  // console lines with their digits blanked, counted
  std::vector<std::string> failures;         // empty: the run passed

  bool passed() const { return failures.empty(); }
  std::string summary() const;
};

MonkeyReport runMonkey(const MonkeyOptions& options);

// Resident memory of this process in MB (0 where it cannot be read).
double residentMb();
// What the program holds on the heap now, in MB.
double heapMb();

}  // namespace reliability
