#pragma once
#include <memory>
#include <vector>

namespace engine {
class DisplayObject;
}

namespace game {

// The on-screen buttons a scene lets keys and pad buttons press. A key presses its button as
// a finger would, at the button's centre, so it reaches the very handler that button's touch
// reaches, under the same rules; a button that is not shown now is not pressed.
struct KeyTargets {
  using Button = std::shared_ptr<engine::DisplayObject>;
  // Held as long as the key: the run and jump controls, pause, go (the map's, the title's Play).
  Button left, right, jump, pause, go;
  // A switch the player taps now and then (the map's normal and challenge modes).
  Button mode;
  // A menu that is up, its buttons in the order Tab moves the focus through them (the arrows
  // move it the way they point); `back` is the one Escape presses there (none: Escape does
  // nothing in it); `first`, where the focus starts (none: the first shown).
  std::vector<Button> menu;
  Button back, first;
  // Where any key taps, as a tap anywhere would (a story's, the title's intro skip); a shown
  // `skip` button is pressed in its place.
  bool anyKeyTaps = false;
  Button skip;
};

// A scene whose buttons keys can press.
class KeyControlled {
 public:
  virtual ~KeyControlled() = default;
  virtual KeyTargets keyTargets() = 0;
};

}  // namespace game
