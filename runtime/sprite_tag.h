#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The numbers by which level documents group their sprites; a document writes the name.
enum class SpriteTag {
  DEFAULT_TAG = 0,
  SWRBG = 1,
  JUMPLTF = 2,
  TESTBG = 3,
  FG = 4,
  BG2 = 5,
  FG2 = 6,
  BG3 = 7,
  DEFAULTOVER = 8,
  MAINCHAR = 9,
  SLIDET = 10,
  ENEMY = 11,
  CAR = 12,
  SOLID = 13,
  ABALL = 14,
  BUTTON = 15,
  COLLECT = 16,
  MOVEP = 17,
  HIGH = 18,
  LEVELSWITCH = 19,
  LS2REMOVE = 20,
  EFFECT = 21,
  RANDOM2T = 22,
  SPAWN = 23,
  NORMAL = 24,
  CHALLENGE = 25,
  MORE = 26,
  MORE2 = 27,
  BGG2 = 28,
  BGG3 = 29,
};

constexpr int kSpriteTagCount = 30;

// The name a document uses for the tag ("MAINCHAR").
std::string_view tagName(SpriteTag tag);
// All 30 names in tag order, as the document loader wants them.
std::vector<std::string> allTagNames();

}  // namespace game
