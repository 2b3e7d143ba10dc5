#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/input/touch.h"

namespace engine {

class Engine;

// Touches in content coordinates, delivered one at a time as events of their own.
//
// A touch goes first to the objects under it, front first (a group counts as hit where
// one of its visible children is), then to the screen listeners; the first listener that
// returns true stops it. Hidden objects, and objects under a hidden parent, take no touch.
// A touch id with a focus goes to the focused object alone (hidden or moved away as it
// may be), then to the screen listeners; the focus ends with the touch.
// With multitouch off, a touch that begins while another is down is dropped whole.
class Input {
 public:
  explicit Input(Engine& engine);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // --- delivery ------------------------------------------------------------------
  // Queued touches are dispatched at the start of the next frame, in order. A move that
  // follows a queued move of the same touch replaces it.
  void queue(int id, TouchPhase phase, double x, double y);
  std::size_t queued() const { return queue_.size(); }
  // Dispatches at once and ends the event (for tests and tools).
  void touch(int id, TouchPhase phase, double x, double y);
  void tap(int id, double x, double y);  // began then ended at one point

  // --- screen listeners --------------------------------------------------------------
  ListenerId addScreenListener(TouchListener fn);
  void removeScreenListener(ListenerId id);
  std::size_t screenListenerCount() const { return screen_.size(); }

  // --- focus ---------------------------------------------------------------------------
  // Every later phase of the touch goes to obj; null releases the focus.
  void setFocus(DisplayObject* obj, int touchId);
  DisplayObject* focus(int touchId) const;

  // Touches down now (began and not yet ended or cancelled).
  std::size_t activeTouches() const { return active_.size(); }

  // --- keys and pad buttons ---------------------------------------------------------------
  // The game maps named inputs to its own buttons: SDL's key names ("Left", "Space" ...) and
  // its game controller button names ("a", "start", "dpleft" ...), plus the left stick pushed
  // past half way as "stickleft", "stickright", "stickup" and "stickdown". Repeats are dropped.
  // `pad` tells apart the pads that hold one button at once (SDL's instance id of the pad; 0
  // for keys and for a script's presses): each pad is a holder of its own.
  enum class Device { key, pad };
  using KeyHandler = std::function<void(Device device, const std::string& name, bool down, int pad)>;
  void setKeyHandler(KeyHandler fn) { keyHandler_ = std::move(fn); }
  // Delivered with the queued touches, in order.
  void queueKey(const std::string& name, bool down) { queueNamed(Device::key, name, down, 0); }
  void queuePad(const std::string& name, bool down, int pad = 0) { queueNamed(Device::pad, name, down, pad); }
  // At once, ending the event.
  void key(const std::string& name, bool down) { named(Device::key, name, down, 0); }
  void pad(const std::string& name, bool down, int pad = 0) { named(Device::pad, name, down, pad); }

 private:
  struct Pending {
    int id = 0;
    TouchPhase phase = TouchPhase::began;
    double x = 0, y = 0;
    std::string key;  // a key or pad button when not empty
    Device device = Device::key;
    bool down = false;
    int pad = 0;
  };
  void queueNamed(Device device, const std::string& name, bool down, int pad);
  void named(Device device, const std::string& name, bool down, int pad);
  void dispatch(const Pending& p);
  void drain();

  Engine& engine_;
  std::deque<Pending> queue_;
  std::vector<std::pair<ListenerId, TouchListener>> screen_;
  ListenerId nextListener_ = 1;
  std::map<int, std::weak_ptr<DisplayObject>> focus_;
  struct Start {
    double x, y;
  };
  std::map<int, Start> active_;
  std::set<int> dropped_;
  KeyHandler keyHandler_;
};

}  // namespace engine
