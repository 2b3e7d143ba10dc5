#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class LevelDocument;

// What a scene's code asks of its document, declared beside the code: sprites per tag,
// animations on the sprites it indexes, paths it prepares by name, parallax layers.
// check() lists every shortfall at once, so one run shows all a document lacks.
class DocumentRequirements {
 public:
  // At least atLeast sprites of the tag.
  DocumentRequirements& sprites(const std::string& tag, std::size_t atLeast);
  // The sprite of the tag at position (1-based) has each of these animations.
  DocumentRequirements& animations(const std::string& tag, std::size_t position, std::vector<std::string> names);
  // Paths of these names.
  DocumentRequirements& paths(std::vector<std::string> names);
  // Parallax layers of these names.
  DocumentRequirements& parallaxLayers(std::vector<std::string> names);

  // Nothing declared: every document holds it.
  bool empty() const { return counts_.empty() && animations_.empty() && paths_.empty() && parallax_.empty(); }

  // Each shortfall in words; empty when the document holds everything.
  std::vector<std::string> shortfalls(const LevelDocument& doc) const;
  // "" when the document holds everything; otherwise one message naming the document and
  // every shortfall.
  std::string check(const LevelDocument& doc) const;
  // check(), with the message (if any) on the console; true when nothing is short.
  bool verify(const LevelDocument& doc) const;

 private:
  struct Count {
    std::string tag;
    std::size_t atLeast;
  };
  struct Animations {
    std::string tag;
    std::size_t position;
    std::vector<std::string> names;
  };
  std::vector<Count> counts_;
  std::vector<Animations> animations_;
  std::vector<std::string> paths_, parallax_;
};

}  // namespace engine
