#pragma once
// The end of the game as a scenario script: from the saves of a player who has just cleared
// level 21, the map reveals the last location, the final level is won through its recorded
// clear run, its story skipped back to the title; then, with the bonus level's coin, the
// challenge final level the same way into the fuller ending. map_recorders writes it as
// tests/scenarios/endgame.json; a test checks that the committed file is still what it writes.
#include <nlohmann/json.hpp>
#include <string>

#include "tests/map/map_roundtrip.h"

namespace endgame {

using json = nlohmann::ordered_json;

inline json tapOn(int button) { return {{"tap", {{"tag", "BUTTON"}, {"index", button}}}}; }
inline json waitFor(const std::string& scene, int timeoutMs) {
  return {{"waitFor", {{"scene", scene}}}, {"timeout", timeoutMs}};
}

inline json script(const json& spc7fClear, const json& spc7f2Clear) {
  json steps = json::array();
  auto add = [&](json s) { steps.push_back(std::move(s)); };
  // On the map: from spot 21 the walk right to the last location and Go.
  auto launch = [&](const std::string& level) {
    add({{"hold", {{"tag", "BUTTON"}, {"index", 10}}}, {"ms", 1200}});
    add({{"wait", 300}});
    add({{"snapshot", "at-22-" + level}});
    add(tapOn(2));
    add(waitFor(level, 15000));
  };
  // A touch anywhere shows the story's skip button, a touch on it ends the story.
  auto skipInto = [&](const std::string& story, const std::string& returnScene) {
    add(waitFor(story, 10000));
    add({{"snapshot", story}});
    add({{"tap", {{"x", 20}, {"y", 20}}}});
    add(tapOn(7));
    add(waitFor(returnScene, 5000));
    add({{"snapshot", returnScene}});
    add(waitFor("titlescreen", 5000));
  };

  json keys = {{"owm1", false}, {"owm2anim", false}, {"owm22anim", true}, {"scene1true", false}};
  for (int n = 2; n <= 21; ++n) keys["owm" + std::to_string(n)] = true;
  for (int n = 1; n <= 21; ++n) keys["loc" + std::to_string(n)] = n == 21;
  add({{"setSave", keys}});
  add({{"enter", "titlescreenload"}});
  add(waitFor("spc1", 5000));
  add({{"wait", 5600}});  // the reveal of location 22 to its open gate
  add({{"snapshot", "revealed"}});
  launch("spc7f");
  for (const auto& s : map_roundtrip::levelSteps(spc7fClear)) add(s);
  skipInto("story5finalbegin", "story5returnbegin");
  add({{"snapshot", "title-after-the-win"}});

  add({{"setSave", {{"b2unlok", true}, {"final5movie", true}}}});
  add({{"wait", 2000}});
  add({{"tap", {{"x", 20}, {"y", 20}}}});  // skips the intro
  add(tapOn(2));                            // Play
  add(waitFor("spc1", 5000));
  add({{"wait", 100}});
  add({{"hold", {{"tag", "BUTTON"}, {"index", 4}}}, {"ms", 100}});  // challenge mode
  launch("spc7f2");
  for (const auto& s : map_roundtrip::levelSteps(spc7f2Clear)) add(s);
  skipInto("story5final", "story5return");
  add({{"wait", 24000}});  // the title's intro to its end
  add({{"snapshot", "title-after-the-challenge"}});
  return steps;
}

}  // namespace endgame
