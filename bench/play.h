#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "tools/scenario/scenario.h"

namespace game {
class GameHarness;
}

namespace bench {

// Reads a scenario script; the error names the file or the step.
scenario::Script readScript(const std::filesystem::path& file);

struct PlayHooks {
  // Runs exactly one engine frame; a benchmark times it and draws around it.
  std::function<void()> frame;
  // Runs a step that takes no frame (a touch, an entry, a snapshot); a benchmark may time
  // it, since the game pays for it in the frame that follows.
  std::function<void(const std::function<void()>&)> instant;
  // Asked after each frame; true stops the play there.
  std::function<bool()> enough;
};

// Plays the script on the harness as the scenario runner does (the same frames, the same
// touches on the same frames), but one frame at a time through the hooks. Returns what went
// wrong, or "" when the script ran to its end or `enough` stopped it.
std::string playScript(const scenario::Script& script, game::GameHarness& harness, const PlayHooks& hooks);

}  // namespace bench
