// assetgen: writes the game's images, tilesets, sounds and music into assets/.
#include "tools/assetgen/art.h"
#include "tools/assetgen/sound.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "tools/common/stale_check.h"

#ifndef ASSETGEN_DEFAULT_OUT
// Must be a string literal: usage() joins it to the help text at compile time.
#define ASSETGEN_DEFAULT_OUT "assets"
#endif

namespace {

void usage() {
  std::puts(
      "usage: assetgen [--out DIR] [--sheet DIR] [--only NAME]... [--list] [--jobs N]\n"
      "\n"
      "Draws every image and tileset and synthesizes every sound and music file of the game.\n"
      "The output is the same, byte for byte, on every run.\n"
      "\n"
      "  --out DIR     the assets folder to write (default: " ASSETGEN_DEFAULT_OUT ")\n"
      "                images/ (loose images and images/tiles/NAME/), documents/tilesets/, sounds/\n"
      "  --sheet DIR   also write one contact sheet per tileset (DIR/NAME.png)\n"
      "  --only NAME   run only the named generator (repeatable; see --list)\n"
      "  --list        print the generator names and exit\n"
      "  --jobs N      worker threads (default: the number of cores)\n"
      "  --title-fits TITLE\n"
      "                draws nothing: ends well if TITLE fits a spot's caption on the map's\n"
      "                panel, else says how wide it is\n"
      "  --help        this text");
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before the arguments are read, so a stale tool stops with 2 even for --help or --list.
  if (const std::string stale = tools::staleProblem("assetgen"); !stale.empty()) {
    std::cerr << stale;
    return 2;
  }
  using namespace assetgen;
  Options opt;
  opt.outDir = ASSETGEN_DEFAULT_OUT;
  std::vector<std::string> only;
  bool list = false;
  // hardware_concurrency() may return 0 when the count is unknown; at least one worker is needed
  // or nothing would run.
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it as an option. Ends the program if there is none.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "assetgen: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      usage();
      return 0;
    } else if (a == "--out") {
      opt.outDir = value();
    } else if (a == "--sheet") {
      opt.sheetDir = value();
    } else if (a == "--only") {
      only.push_back(value());
    } else if (a == "--title-fits") {
      // Answers at once through the exit code, 0 for a fit and 1 for a misfit; arguments after it
      // are not looked at.
      const std::string misfit = titleMisfit(value());
      if (misfit.empty()) return 0;
      std::fprintf(stderr, "assetgen: %s\n", misfit.c_str());
      return 1;
    } else if (a == "--list") {
      list = true;
    } else if (a == "--jobs") {
      // atoi gives 0 for text that is no number, so that, 0 and negative counts all become one
      // worker.
      jobs = static_cast<unsigned>(std::max(1, std::atoi(value().c_str())));
    } else {
      std::fprintf(stderr, "assetgen: unknown argument %s (try --help)\n", a.c_str());
      return 2;
    }
  }

  std::vector<Generator> all;
  for (auto* group : {&characterGenerators, &itemGenerators, &worldGenerators, &hudGenerators, &mapExtraGenerators, &soundGenerators})
    for (Generator& g : (*group)()) all.push_back(std::move(g));
  if (list) {
    for (const Generator& g : all) std::puts(g.name.c_str());
    return 0;
  }
  // Points into `all`, which must not grow or be reordered from here on.
  std::vector<const Generator*> todo;
  // An --only name that matches nothing is passed over as long as another one matches; only an
  // empty result is an error.
  for (const Generator& g : all)
    if (only.empty() || std::find(only.begin(), only.end(), g.name) != only.end()) todo.push_back(&g);
  if (todo.empty()) {
    std::fprintf(stderr, "assetgen: no generator matches (try --list)\n");
    return 2;
  }
  std::filesystem::create_directories(opt.outDir);
  if (!opt.sheetDir.empty()) std::filesystem::create_directories(opt.sheetDir);

  // Shared by the workers: each next++ hands out an index once, so no generator runs twice, and a
  // slow one does not hold up the rest.
  std::atomic<std::size_t> next{0};
  std::mutex errMutex;
  std::vector<std::string> errors;
  auto worker = [&] {
    for (std::size_t i; (i = next++) < todo.size();) {
      // An exception leaving a thread's function would end the whole program; caught here, it
      // costs one generator and the worker goes on to the next.
      try {
        todo[i]->run(opt);
      } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(errMutex);
        errors.push_back(todo[i]->name + ": " + e.what());
      }
    }
  };
  std::vector<std::thread> pool;
  // No more threads than generators: with 8 jobs and 3 generators, 3 start.
  for (unsigned t = 0; t < std::min<std::size_t>(jobs, todo.size()); ++t) pool.emplace_back(worker);
  // After the joins no worker is left to touch `errors`, so it is read without the lock. Its order
  // is the order of failure, not that of the list.
  for (std::thread& t : pool) t.join();
  for (const std::string& e : errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
  return errors.empty() ? 0 : 1;
}
