#pragma once
#include <ostream>
#include <string>

#include "app/harness/game_harness.h"
#include "tools/scenario/scenario.h"

namespace scenario {

// Reads the script FILE and plays it on a harness made with `options`, as every front of the
// runner does (the command line and the browser page): an unreadable file, a refused script,
// a bad screenshot folder, assets that hold no game or a save folder that cannot be used end
// it early with their exit code and one line on err naming what. Returns the exit code.
int runFile(const std::string& file, game::GameHarness::Options options, const RunOptions& run, std::ostream& out,
            std::ostream& err);

}  // namespace scenario
