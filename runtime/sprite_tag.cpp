/*
 * Maps sprite tag numbers to the names that level documents use, through one table indexed by the
 * enum value.
 */
#include "runtime/sprite_tag.h"

namespace game {

namespace {
// Position is the key: entry i must name the tag whose value is i, so 9 gives MAINCHAR.
constexpr std::array<std::string_view, kSpriteTagCount> kNames = {
    "DEFAULT_TAG", "SWRBG",     "JUMPLTF", "TESTBG",      "FG",     "BG2",      "FG2",      "BG3",
    "DEFAULTOVER", "MAINCHAR",  "SLIDET",  "ENEMY",       "CAR",    "SOLID",    "ABALL",    "BUTTON",
    "COLLECT",     "MOVEP",     "HIGH",    "LEVELSWITCH", "LS2REMOVE", "EFFECT", "RANDOM2T", "SPAWN",
    "NORMAL",      "CHALLENGE", "MORE",    "MORE2",       "BGG2",   "BGG3"};
}  // namespace

// A number outside 0 to 29 yields an empty view.
std::string_view tagName(SpriteTag tag) {
  const int i = static_cast<int>(tag);
  return i >= 0 && i < kSpriteTagCount ? kNames[static_cast<std::size_t>(i)] : std::string_view{};
}

std::vector<std::string> allTagNames() { return {kNames.begin(), kNames.end()}; }

}  // namespace game
