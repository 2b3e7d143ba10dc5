#pragma once
// A seeded "monkey": the whole game from start-up through the harness, driven by random
// touches on the buttons it shows and on random spots, for as many frames as asked. It
// goes into every level in turn (the one played least next, through its load scene as the
// map's go does), plays it for a while, now and then along the level's recorded clear or
// fail run, and takes the pause menu, restart and quit at random moments. It watches for
// what must never happen in a long session: a crash or sanitizer report (the process
// dies), memory that keeps growing from one level to the next, a level that cannot be
// reached or left, and a save store that cannot be read back at the end.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class SceneManager;
}

namespace reliability {

struct MonkeyOptions {
  long frames = 20000;
  std::uint64_t seed = 1;
  // Frames between two draws through an off-screen renderer (the game draws every frame;
  // drawing every few is enough to load, show and free every image the scenes use).
  int drawEvery = 6;
  int screenWidth = 1136, screenHeight = 640;
  // Allowed lasting growth of resident memory, and of what the heap holds, over a rest
  // scene's first checkpoint (lastingGrowthMb).
  double memoryAllowanceMb = 5;
  // Where the save store lives; empty: a temporary folder, removed at the end.
  std::filesystem::path saveFolder;
  // The level scenes to play; empty: every level the game has.
  std::vector<std::string> levels;
  // The levels' recorded runs (<scene>-clear.json, <scene>-fail.json); empty: none.
  std::filesystem::path recordedRuns;
  // Registered after the game's scenes, so a test can stand in for one of them.
  std::function<void(engine::SceneManager&)> moreScenes;
  // Progress lines (scene changes, cycles, memory), when set.
  std::function<void(const std::string&)> progress;
};

// How a run of `frames` frames shares them among `levels` levels.
struct MonkeyPlan {
  long stayFrames = 0;  // the longest a stay in a level lasts before the monkey leaves it
  long shortestStay = 0;  // the least it is allowed when the run is behind
  long restFrames = 0;  // the longest it plays at rest between two levels
  long cycleFrames = 0; // what a level costs beyond its stay: the ways in and out, the settle
  // A run at least this long reaches every level and counts cycles; it fails if it does not.
  long everyLevelFrames = 0;
};
MonkeyPlan planFor(long frames, std::size_t levels);

struct MonkeyReport {
  long frames = 0;
  MonkeyPlan plan;
  std::map<std::string, long> framesInScene;  // every scene it was in, with its frames
  std::vector<std::string> levels;            // the level scenes it was to play
  std::map<std::string, int> stays;           // each level: how often it was entered from outside it
  long buttonTouches = 0, spotTouches = 0, shortcuts = 0;
  // Taps on the level's pause, resume, restart and quit buttons by the moment they came
  // ("quit on the clear screen", "pause in a fade", "pause during an attack", ...).
  std::map<std::string, long> menuTaps;
  // Recorded runs played: "clear run to its end", "clear run cut short", "fail run ..."; and
  // how often a clear run really ended on the clear screen.
  std::map<std::string, long> recordedRuns;
  long clearScreens = 0, failedScreens = 0;
  // Levels the monkey had to leave by a shortcut because its quit did not take it out, with
  // the phase the level was in.
  std::map<std::string, long> forcedLeaves;
  int cycles = 0;  // scene cycles: a level played, then back at rest (title, map, story)
  // Resident memory and what the heap holds (MB): at the end of the first cycle; the most
  // at the end of a later one; the most a later checkpoint exceeded the first one taken at
  // the same scene; the most growth that lasted at one scene (lastingGrowthMb).
  double baselineMb = 0, laterMb = 0, growthMb = 0, lastingGrowthMb = 0;
  double baselineHeapMb = 0, laterHeapMb = 0, heapGrowthMb = 0, lastingHeapGrowthMb = 0;
  std::set<std::string> deadEnds;  // transits whose next scene is not in the game yet
  long consoleLines = 0;
  std::map<std::string, long> consoleKinds;  // console lines with their digits blanked, counted
  std::vector<std::string> failures;         // empty: the run passed

  bool passed() const { return failures.empty(); }
  std::vector<std::string> unreached() const;  // levels it was to play and never entered
  std::string summary() const;
};

MonkeyReport runMonkey(const MonkeyOptions& options);

// What one rest scene's checkpoints (MB, in order) kept of their growth over the first one. A
// leak raises every reading after it; a transient peak (big buffers freed a moment later, the
// allocator's slack) raises a few: so the least of the latest third of the later readings (at
// least one) is held against the first reading. 0 with fewer than two readings.
double lastingGrowthMb(const std::vector<double>& readings);

// Resident anonymous memory of this process in MB: what it allocated, the sanitizer's own
// ranges left out (0 where it cannot be read).
double residentMb();
// What the program holds on the heap now, in MB.
double heapMb();

}  // namespace reliability
