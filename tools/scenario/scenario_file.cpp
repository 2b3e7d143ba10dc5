/*
 * Carries a script from its file to an exit code: read, parse, refuse, check the folders, then
 * build the harness and run. The checks that need no game come first, so a bad script or folder
 * ends the run before the harness exists; the save folder and the GPU can only be asked about
 * afterwards.
 */
#include "tools/scenario/scenario_file.h"

#include <cstdlib>
#include <fstream>

#include "app/startup.h"
#include "engine/engine.h"

namespace scenario {

int runFile(const std::string& file, game::GameHarness::Options options, const RunOptions& run, std::ostream& out,
            std::ostream& err) {
  // An empty file is read, and refused as a script; a folder or a read error is not read.
  std::ifstream in(file, std::ios::binary);
  std::string text;
  // The last block usually comes up short: for 5000 bytes the second read fails, yet gcount is 904
  // and those bytes are still appended.
  for (char buf[4096]; in.read(buf, sizeof buf) || in.gcount() > 0;)
    text.append(buf, static_cast<std::size_t>(in.gcount()));
  if (!in.is_open() || in.bad()) {
    err << "scenario: cannot read " << file << '\n';
    return kExitError;
  }
  const Script script = parse(text);
  if (const std::string error = refusal(script, run); !error.empty()) {
    err << "scenario: " << file << ": " << error << '\n';
    return kExitBadScript;
  }
  if (const std::string problem = screenshotFolderProblem(script, run); !problem.empty()) {
    err << "scenario: " << problem << '\n';
    return kExitError;
  }

  if (!options.assetsRoot.empty()) {
    if (const std::string problem = game::assetsFolderProblem(options.assetsRoot); !problem.empty()) {
      err << "scenario: " << problem << '\n';
      return kExitError;
    }
  }

  // No window and no sound device, whatever the environment asks for.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // A hook set by the caller is kept. The default one holds err by reference, so err must outlive
  // the harness.
  if (!options.onConsole) options.onConsole = [&err](const std::string& line) { err << line << '\n'; };
  game::GameHarness harness(options);
  if (!options.saveFolder.empty() && !harness.engine().store().persistent()) {
    err << "scenario: the save boxes cannot be kept in " << options.saveFolder.string() << '\n';
    return kExitError;
  }
  if (!harness.gpuProblem().empty()) {
    err << "scenario: --renderer gpu: " << harness.gpuProblem() << '\n';
    return kExitError;
  }
  return scenario::run(script, harness, run, out, err);
}

}  // namespace scenario
