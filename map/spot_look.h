#pragma once
// A look at one spot of the map without playing up to it: the save keys of a player who has
// every spot before it open, for a development build's launch option (app/main.cpp) and tests.
#include <map>
#include <string>
#include <variant>

namespace worldmap {

enum class SpotLook {
  standing,   // the spot open, the character standing there
  revealing,  // its opener just cleared for the first time: its reveal plays as the map opens
};

// The keys, or one line saying why `spot` is no level spot to look at.
std::variant<std::map<std::string, bool>, std::string> spotLookSaves(int spot, SpotLook look);

}  // namespace worldmap
