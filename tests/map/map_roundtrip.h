#pragma once
// The round trip from the map into dt2, through dt2's recorded clear run and back, as a
// scenario script. map_recorders writes it as tests/scenarios/map-dt2-roundtrip.json; a map
// test checks that the committed file is still what it writes.
#include <nlohmann/json.hpp>
#include <string>

namespace map_roundtrip {

using json = nlohmann::ordered_json;

// The steps of a recorded level run, from the level's start to its end screen.
inline json levelSteps(const json& run) {
  json steps = json::array();
  for (const auto& s : run)
    if (!s.contains("enter") && !s.contains("waitFor") && !s.contains("snapshot")) steps.push_back(s);
  return steps;
}

// Locations 1 to 7 open with the character at 7; go, dt2's clear run, quit back to the map,
// and the reveal of location 8 there.
inline json script(const json& dt2Clear) {
  json steps = json::array();
  auto add = [&](json s) { steps.push_back(std::move(s)); };
  json keys = {{"owm1", false}, {"owm2anim", false}};
  for (int n = 2; n <= 7; ++n) keys["owm" + std::to_string(n)] = true;
  for (int n = 1; n <= 21; ++n) keys["loc" + std::to_string(n)] = n == 7;
  add({{"setSave", keys}});
  add({{"enter", "titlescreenload"}});
  add({{"waitFor", {{"scene", "spc1"}}}, {"timeout", 5000}});
  add({{"wait", 100}});
  add({{"snapshot", "map-at-7"}});
  add({{"tap", {{"tag", "BUTTON"}, {"index", 2}}}});
  add({{"waitFor", {{"scene", "dt2"}}}, {"timeout", 15000}});
  add({{"snapshot", "in-dt2"}});
  for (const auto& s : levelSteps(dt2Clear)) add(s);
  add({{"snapshot", "dt2-cleared"}});
  add({{"tap", {{"tag", "BUTTON"}, {"index", 15}}}});
  add({{"waitFor", {{"scene", "spc1"}}}, {"timeout", 10000}});
  add({{"wait", 1000}});
  add({{"snapshot", "back-on-map"}});
  add({{"wait", 5000}});
  add({{"snapshot", "location-8-open"}});
  return steps;
}

}  // namespace map_roundtrip
