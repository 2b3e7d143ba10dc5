#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Input;

// Whether a name is one the window gives: SDL's name of a key ("Right", "Space", "Return",
// "A"), spelled as SDL spells it; SDL's name of a game controller button ("a", "start",
// "dpleft") or one of the left stick's four directions.
bool isKeyName(const std::string& name);
bool isPadName(const std::string& name);
// The name a key is given: a key that types a character by its place on the keyboard (SDL's
// scancode name, as on a US layout), every other key by what it is ("Left", "Space",
// "Return", "Escape"). So the letters played with sit under the same fingers on any layout:
// A, D and W on QWERTY are Q, D and Z on AZERTY.
std::string keyName(int scancode, int keycode);

// The game controllers. Each is opened as SDL reports it plugged in; its buttons reach the
// game's key handler under SDL's button names ("a", "start", "dpleft" ...) and its left stick,
// pushed past half way, as "stickleft", "stickright", "stickup" and "stickdown" (let go again
// under a quarter, so a stick resting near the line does not flicker), each pad by its own id.
// A controller pulled out lets go of everything it held.
class GamePads {
 public:
  explicit GamePads(Input& input);
  ~GamePads();
  GamePads(const GamePads&) = delete;
  GamePads& operator=(const GamePads&) = delete;

  // Whether the event was a controller's (and taken).
  bool handle(const SDL_Event& ev);
  std::size_t opened() const;

  static constexpr int kPressAt = 16384, kLetGoUnder = 8192;

 private:
  struct Pad {
    _SDL_GameController* controller = nullptr;
    std::set<std::string> held;
    int stickX = 0, stickY = 0;  // -1, 0 or 1
  };
  void press(std::int32_t id, Pad& pad, const std::string& name, bool down);
  void stick(std::int32_t id, Pad& pad, int& side, int value, const char* negative, const char* positive);

  Input& input_;
  bool started_ = false;
  std::map<std::int32_t, Pad> pads_;  // by joystick instance id
};

}  // namespace engine
