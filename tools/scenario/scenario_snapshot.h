#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/scenario/scenario.h"

namespace game {
class GameHarness;
}

namespace scenario {

// The line a snapshot step prints: the harness's state and the sprites the step names.
// A sprites entry the scene cannot answer (an unknown tag, positions past its list, no
// document) is said once through warn; its positions still get entries, "exists": false.
nlohmann::ordered_json snapshotLine(const Step& step, game::GameHarness& harness,
                                    const std::function<void(const std::string&)>& warn);

}  // namespace scenario
