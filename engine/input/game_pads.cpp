/*
 * Turns SDL's controller events into named presses and releases on the input queue, and settles
 * which key and button names are valid. Events enter through handle, which keeps one record per
 * joystick instance id; buttons go straight to press, while the left stick's axes first pass
 * through stick, which reduces each to a side. Both end in press, whose set of held names decides
 * what is queued.
 */
#include "engine/input/game_pads.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {

// SDL's lookup ignores case, so the name found is compared back: "space" finds the key but differs
// from "Space" and is refused.
bool isKeyName(const std::string& name) {
  const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
  return code != SDL_SCANCODE_UNKNOWN && name == SDL_GetScancodeName(code);
}

std::string keyName(int scancode, int keycode) {
  const auto place = static_cast<SDL_Scancode>(scancode);
  // Return (13) lies below the space character and arrow keys carry the scancode mask bit, so
  // neither counts as typing and both are named by keycode.
  const bool types = keycode > SDLK_SPACE && keycode != SDLK_DELETE && !(keycode & SDLK_SCANCODE_MASK);
  const bool letterPlace = place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z;
  // An event from a driver that gives no place keeps its key's name.
  if ((types || letterPlace) && place != SDL_SCANCODE_UNKNOWN) return SDL_GetScancodeName(place);
  return SDL_GetKeyName(keycode);
}

bool isPadName(const std::string& name) {
  for (const char* stick : {"stickleft", "stickright", "stickup", "stickdown"})
    if (name == stick) return true;
  const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
  const char* canonical = b == SDL_CONTROLLER_BUTTON_INVALID ? nullptr : SDL_GameControllerGetStringForButton(b);
  return canonical && name == canonical;
}

GamePads::GamePads(Input& input) : input_(input) {
  // Play goes on without pads where SDL cannot look for them.
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) logLine(std::string("no game pads (") + SDL_GetError() + ")");
}

GamePads::~GamePads() {
  // Controllers are closed before the subsystem they belong to is shut down.
  for (auto& [id, pad] : pads_)
    if (pad.controller) SDL_GameControllerClose(pad.controller);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::size_t GamePads::opened() const {
  std::size_t n = 0;
  for (const auto& [id, pad] : pads_) n += pad.controller != nullptr;
  return n;
}

void GamePads::press(std::int32_t id, Pad& pad, const std::string& name, bool down) {
  // A press already held or a release of something not held changes nothing in the set and is
  // dropped, so presses and releases queued for a name alternate.
  if (name.empty() || (down ? !pad.held.insert(name).second : pad.held.erase(name) == 0)) return;
  input_.queuePad(name, down, id);
}

// Between the two limits the side stays as it was: from rest, 20000 presses positive, 10000 keeps
// it held and 8000 lets go.
void GamePads::stick(std::int32_t id, Pad& pad, int& side, int value, const char* negative, const char* positive) {
  int now = side;
  if (value <= -kPressAt)
    now = -1;
  else if (value >= kPressAt)
    now = 1;
  else if (value > -kLetGoUnder && value < kLetGoUnder)
    now = 0;
  if (now == side) return;
  // A jump straight across releases the old direction before the new one is pressed.
  if (side != 0) press(id, pad, side < 0 ? negative : positive, false);
  side = now;
  if (side != 0) press(id, pad, side < 0 ? negative : positive, true);
}

bool GamePads::handle(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which);
      if (!c) {
        logLine(std::string("a game pad could not be opened (") + SDL_GetError() + ")");
        return true;
      }
      // An added event carries a device index, while later events carry the instance id, so the
      // record is filed under the latter.
      Pad& pad = pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))];
      if (pad.controller && pad.controller != c) SDL_GameControllerClose(pad.controller);
      pad.controller = c;
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(ev.cdevice.which);
      if (it == pads_.end()) return true;
      // Loops over a copy, because press erases from the held set.
      for (const auto& name : std::set<std::string>(it->second.held)) press(it->first, it->second, name, false);
      if (it->second.controller) SDL_GameControllerClose(it->second.controller);
      pads_.erase(it);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      // A button SDL has no name for becomes an empty name, which press ignores.
      const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(ev.cbutton.button));
      press(ev.cbutton.which, pads_[ev.cbutton.which], name ? name : "", ev.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Pad& pad = pads_[ev.caxis.which];
      const std::int32_t id = ev.caxis.which;
      if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick(id, pad, pad.stickX, ev.caxis.value, "stickleft", "stickright");
      // SDL's vertical axis grows downwards, so negative is up.
      if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick(id, pad, pad.stickY, ev.caxis.value, "stickup", "stickdown");
      return true;
    }
    default: return false;
  }
}

}  // namespace engine
