/*
 * Delivers touches and named key or pad presses to listeners, either at once or from one queue
 * that the engine drains through the pump set here. A touch goes through dispatch, which picks the
 * focused object or walks the display tree for hits, then falls back to the screen listeners.
 * Start point, focus and dropped mark are kept per touch id, and a new began for an id resets
 * them. The engine must outlive this object, whose destructor calls it.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

namespace {

// Appends the objects with listeners under the point, front first; a group follows its
// hit children. Returns whether anything visible in this subtree was hit.
bool collectHits(const std::shared_ptr<DisplayObject>& obj, double x, double y,
                 std::vector<std::shared_ptr<DisplayObject>>& out) {
  if (!obj->visible() || obj->removed()) return false;
  bool hit = false;
  if (obj->isGroup()) {
    const auto& kids = static_cast<const Group&>(*obj).children();
    // Children are walked from last to first, the last being in front. The recursive call stands
    // left of `|| hit` so that siblings behind a hit are still collected; the other way round,
    // short-circuiting would skip them.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) hit = collectHits(*it, x, y, out) || hit;
  } else {
    hit = obj->hitTest(x, y);
  }
  // An object without listeners is left out but still counts as hit, so its parent groups can take
  // the touch.
  if (hit && obj->hasTouchListeners()) out.push_back(obj);
  return hit;
}

}  // namespace

Input::Input(Engine& engine) : engine_(engine) {
  engine_.setInputPump([this] { drain(); });
}

Input::~Input() { engine_.setInputPump(nullptr); }

void Input::queue(int id, TouchPhase phase, double x, double y) {
  // Only the newest entry can merge: moves of touch 1 to (10, 10) and (14, 12) leave one entry at
  // (14, 12), but an entry of touch 2 or a key between them keeps both.
  if (phase == TouchPhase::moved && !queue_.empty()) {
    Pending& last = queue_.back();
    if (last.key.empty() && last.id == id && last.phase == TouchPhase::moved) {
      last.x = x;
      last.y = y;
      return;
    }
  }
  queue_.push_back({id, phase, x, y});
}

void Input::queueNamed(Device device, const std::string& name, bool down, int pad) {
  // An empty key marks a Pending as a touch, so a nameless press would be dispatched as touch 0.
  if (name.empty()) return;
  Pending p;
  p.key = name;
  p.device = device;
  p.down = down;
  p.pad = pad;
  queue_.push_back(std::move(p));
}

void Input::drain() {
  // Whatever a listener queues meanwhile waits for the next frame.
  std::size_t n = queue_.size();
  for (std::size_t i = 0; i < n && !queue_.empty(); ++i) {
    // Taken off the queue before delivery, so a listener that causes another drain can't get the
    // same entry twice.
    Pending p = queue_.front();
    queue_.pop_front();
    if (!p.key.empty()) {
      named(p.device, p.key, p.down, p.pad);
      continue;
    }
    dispatch(p);
    engine_.endOfEvent();
  }
}

void Input::touch(int id, TouchPhase phase, double x, double y) {
  dispatch({id, phase, x, y});
  engine_.endOfEvent();
}

void Input::tap(int id, double x, double y) {
  touch(id, TouchPhase::began, x, y);
  touch(id, TouchPhase::ended, x, y);
}

void Input::named(Device device, const std::string& name, bool down, int pad) {
  if (!keyHandler_) return;
  // Called through a copy, because the handler may replace itself while it runs.
  auto fn = keyHandler_;
  fn(device, name, down, pad);
  engine_.endOfEvent();
}

void Input::dispatch(const Pending& p) {
  const bool ends = p.phase == TouchPhase::ended || p.phase == TouchPhase::cancelled;
  if (p.phase == TouchPhase::began) {
    dropped_.erase(p.id);
    // With touch 1 down, touch 2 is marked dropped, and its moves and end are ignored even once
    // touch 1 has lifted. A repeated began of an id already down passes.
    if (!engine_.multitouch() && !active_.empty() && !active_.count(p.id)) {
      dropped_.insert(p.id);
      return;
    }
    active_[p.id] = {p.x, p.y};
    focus_.erase(p.id);
  } else if (dropped_.count(p.id)) {
    if (ends) dropped_.erase(p.id);
    return;
  }

  TouchEvent ev;
  ev.id = p.id;
  ev.phase = p.phase;
  ev.x = p.x;
  ev.y = p.y;
  auto start = active_.find(p.id);
  // A touch with no recorded began reports its present point as its start.
  ev.xStart = start != active_.end() ? start->second.x : p.x;
  ev.yStart = start != active_.end() ? start->second.y : p.y;

  bool handled = false;
  std::shared_ptr<DisplayObject> focused;
  if (auto f = focus_.find(p.id); f != focus_.end()) {
    focused = f->second.lock();
    if (!focused || focused->removed()) {
      focused.reset();
      focus_.erase(f);
    }
  }
  if (focused) {
    handled = focused->dispatchTouch(ev);
  } else {
    std::vector<std::shared_ptr<DisplayObject>> hits;
    collectHits(engine_.stage().rootPtr(), p.x, p.y, hits);
    for (auto& obj : hits) {
      // An earlier listener may have hidden or removed it.
      if (obj->removed() || !obj->visibleInTree()) continue;
      if (obj->dispatchTouch(ev)) {
        handled = true;
        break;
      }
    }
  }
  if (!handled && !screen_.empty()) {
    // Listeners may add or remove others while running, so the loop goes over a copy; one added
    // now first runs at the next event.
    auto copy = screen_;
    ev.target = nullptr;
    for (auto& entry : copy) {
      const ListenerId id = entry.first;
      // One removed by an earlier listener of this dispatch no longer runs.
      bool still = std::any_of(screen_.begin(), screen_.end(), [&](const auto& l) { return l.first == id; });
      if (!still) continue;
      if (entry.second(ev)) break;
    }
  }
  // Cleared after delivery, so listeners of the last phase still find the focus and count the
  // touch as active.
  if (ends) {
    active_.erase(p.id);
    focus_.erase(p.id);
  }
}

ListenerId Input::addScreenListener(TouchListener fn) {
  ListenerId id = nextListener_++;
  screen_.emplace_back(id, std::move(fn));
  return id;
}

void Input::removeScreenListener(ListenerId id) {
  screen_.erase(std::remove_if(screen_.begin(), screen_.end(), [&](const auto& l) { return l.first == id; }),
                screen_.end());
}

void Input::setFocus(DisplayObject* obj, int touchId) {
  if (!obj || obj->removed()) {
    focus_.erase(touchId);
    return;
  }
  auto weak = obj->weak_from_this();
  if (weak.expired()) return;  // not owned by the tree: nothing could reach it later
  focus_[touchId] = weak;
}

DisplayObject* Input::focus(int touchId) const {
  auto it = focus_.find(touchId);
  if (it == focus_.end()) return nullptr;
  auto obj = it->second.lock();
  // The local shared_ptr ends here, so the pointer lasts only while something else owns the
  // object.
  return (obj && !obj->removed()) ? obj.get() : nullptr;
}

}  // namespace engine
