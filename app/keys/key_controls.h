#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/display/handle.h"
#include "engine/input/input.h"
#include "runtime/key_targets.h"

namespace engine {
class Engine;
class RectShape;
}  // namespace engine

namespace game {

// What a key or pad button means, whatever scene is current.
enum class KeyAction { none, left, right, up, down, jump, pause, go, choose, back, next, mode };
KeyAction keyActionOf(engine::Input::Device device, const std::string& name);

// Keys and game pads, mapped in this one place to the on-screen buttons of the scene that is
// current (its KeyTargets). A key held is a finger held on its button's centre, under its own
// touch id, lifted with the key; so pressed images, the jump window and a pause's release of
// a held direction come out as a finger's would. In a menu the arrows and Tab move a focus,
// framed on screen once a key was used, Enter, Space or the pad's A press the focused button
// and Escape (or the pad's B) presses the menu's way back. An arrow held in a menu repeats.
class KeyControls : public std::enable_shared_from_this<KeyControls> {
 public:
  // Installs itself as the engine's key handler; lives as long as that handler.
  static std::shared_ptr<KeyControls> install(engine::Engine& engine);
  // The installed one of the engine; null before install.
  static KeyControls* of(engine::Engine& engine);
  explicit KeyControls(engine::Engine& engine);
  ~KeyControls();
  KeyControls(const KeyControls&) = delete;
  KeyControls& operator=(const KeyControls&) = delete;

  // `pad`: which pad pressed it (0 for keys); two pads on one button are two holders of it.
  void handle(engine::Input::Device device, const std::string& name, bool down, int pad = 0);
  // The menu button the focus is on, null while no menu is up.
  std::shared_ptr<engine::DisplayObject> focused();
  // Whether the focus frame is on screen now, and where: content x, y, width, height.
  bool frameShown() const;
  std::vector<double> frameBox() const;

  static constexpr int kFirstTouchId = 1000001;  // above any finger's or script's id
  // An arrow held in a menu moves the focus again after the first delay, then at each period.
  static constexpr double kRepeatDelayMs = 400, kRepeatPeriodMs = 120;

 private:
  struct Held {
    int id = 0;
    double x = 0, y = 0;
  };
  // A key or a pad's button, and the pad.
  using Holder = std::tuple<engine::Input::Device, std::string, int>;
  void pressAt(const Holder& holder, double x, double y);
  void press(const Holder& holder, const KeyTargets::Button& button);
  // The shown buttons of the menu up now; the focus starts again at the first when they change.
  std::vector<KeyTargets::Button> shownMenu(const KeyTargets& targets);
  KeyTargets currentTargets();
  void refreshFrame();
  void moveFocus(const std::vector<KeyTargets::Button>& menu, KeyAction action);
  void repeatHeldArrow();

  engine::Engine& engine_;
  std::map<Holder, Held> held_;
  int nextId_ = kFirstTouchId;
  using MenuKey = std::vector<std::weak_ptr<engine::DisplayObject>>;
  MenuKey menu_;
  std::size_t focus_ = 0;
  // Menus left for another (a dialog over them) and where their focus stood, so that closing
  // the dialog gives the focus back to the button that opened it.
  std::vector<std::pair<MenuKey, std::size_t>> left_;
  struct Repeat {
    Holder key;
    KeyAction action = KeyAction::none;
    double atMs = 0;
  };
  std::optional<Repeat> repeat_;
  bool keysUsed_ = false;
  std::vector<engine::Handle<engine::RectShape>> frame_;
};

}  // namespace game
