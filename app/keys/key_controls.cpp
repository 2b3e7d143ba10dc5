/*
 * Lets keys and game pads play a game made for touch, by turning each press into a touch at the
 * centre of a button the current scene names. A key going down becomes an action, then either
 * works a menu through a moving focus or presses a play button; the key going up lifts the same
 * touch. The shown menu is compared with the last one whenever targets are asked for, and that
 * keeps the focus valid. Four thin shapes frame the focused button, renewed each frame and after
 * each event, but only once a key has been used.
 */
#include "app/keys/key_controls.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/engine.h"

namespace game {

using Device = engine::Input::Device;

namespace {

// Finds the controls of an engine by its address. The pointers are weak, so being listed here does
// not keep the controls alive; the key handler made in install() does.
std::map<const engine::Engine*, std::weak_ptr<KeyControls>>& installed() {
  static std::map<const engine::Engine*, std::weak_ptr<KeyControls>> all;
  return all;
}

// Takes a null button too, so callers may pass targets the scene has not filled in.
bool shown(const KeyTargets::Button& b) { return b && !b->removed() && b->visibleInTree(); }

void centreOf(const engine::DisplayObject& b, double& x, double& y) {
  b.worldTransform().apply(b.width() / 2, b.height() / 2, x, y);
}

// Compares the very objects, in order. A remembered button that has since been destroyed locks to
// null and so matches no shown button.
bool sameButtons(const std::vector<KeyTargets::Button>& menu, const std::vector<std::weak_ptr<engine::DisplayObject>>& key) {
  return menu.size() == key.size() && std::equal(menu.begin(), menu.end(), key.begin(), [](const auto& a, const auto& b) {
           return a == b.lock();
         });
}

constexpr double kFrameThickness = 2.5, kFrameGap = 2;
constexpr engine::Color kFrameColour{1, 0.85, 0.15, 1};

}  // namespace

// Names are matched exactly, with the device: key "A" is left, pad "a" is jump. An unlisted name
// gives none, which presses nothing in a menu or in play.
KeyAction keyActionOf(Device device, const std::string& name) {
  struct Row {
    Device device;
    const char* name;
    KeyAction action;
  };
  // The array size must equal the number of rows: a size larger than the rows would leave entries
  // with a null name, which the comparison below cannot take.
  static constexpr std::array<Row, 26> kTable{{
      {Device::key, "Left", KeyAction::left},      {Device::key, "A", KeyAction::left},
      {Device::key, "Right", KeyAction::right},    {Device::key, "D", KeyAction::right},
      {Device::key, "Up", KeyAction::up},          {Device::key, "W", KeyAction::up},
      {Device::key, "Down", KeyAction::down},      {Device::key, "S", KeyAction::down},
      {Device::key, "Space", KeyAction::jump},     {Device::key, "Return", KeyAction::go},
      {Device::key, "Keypad Enter", KeyAction::go}, {Device::key, "Escape", KeyAction::back},
      {Device::key, "P", KeyAction::pause},        {Device::key, "Tab", KeyAction::next},
      {Device::key, "M", KeyAction::mode},         {Device::pad, "y", KeyAction::mode},
      {Device::pad, "dpleft", KeyAction::left},    {Device::pad, "stickleft", KeyAction::left},
      {Device::pad, "dpright", KeyAction::right},  {Device::pad, "stickright", KeyAction::right},
      {Device::pad, "dpup", KeyAction::up},        {Device::pad, "stickup", KeyAction::up},
      {Device::pad, "dpdown", KeyAction::down},    {Device::pad, "stickdown", KeyAction::down},
      {Device::pad, "a", KeyAction::jump},         {Device::pad, "b", KeyAction::back},
  }};
  if (device == Device::pad && name == "start") return KeyAction::pause;
  for (const Row& r : kTable)
    if (r.device == device && name == r.name) return r.action;
  return KeyAction::none;
}

std::shared_ptr<KeyControls> KeyControls::install(engine::Engine& engine) {
  auto controls = std::make_shared<KeyControls>(engine);
  // Entered before the handler is set, so if that drops earlier controls of the same engine, their
  // destructor finds a live entry and leaves it in place.
  installed()[&engine] = controls;
  engine.input().setKeyHandler(
      [controls](Device device, const std::string& name, bool down, int pad) { controls->handle(device, name, down, pad); });
  // After the documents' step, so the frame follows a button moved in this frame.
  std::weak_ptr<KeyControls> weak = controls;
  engine.addFrameSystem(engine::frame_order::documents + 50, [weak] {
    if (auto c = weak.lock()) {
      c->repeatHeldArrow();
      c->refreshFrame();
    }
  });
  // A turn lays the menu out again between frames: the frame follows before the next picture.
  engine.onEndOfEvent([weak] {
    if (auto c = weak.lock()) c->refreshFrame();
  });
  return controls;
}

KeyControls* KeyControls::of(engine::Engine& engine) {
  auto it = installed().find(&engine);
  if (it == installed().end()) return nullptr;
  // The plain pointer does not keep the controls alive, so use it at once and do not store it.
  return it->second.lock().get();
}

KeyControls::KeyControls(engine::Engine& engine) : engine_(engine) {}

KeyControls::~KeyControls() {
  auto it = installed().find(&engine_);
  // While this runs its own entry has already expired. An entry that is still live belongs to
  // newer controls and must stay.
  if (it != installed().end() && it->second.expired()) installed().erase(it);
}

KeyTargets KeyControls::currentTargets() {
  auto* scene = engine_.scenes().currentScene();
  // A scene without key support, or no scene at all, gives empty targets.
  auto* controlled = dynamic_cast<KeyControlled*>(scene);
  return controlled ? controlled->keyTargets() : KeyTargets{};
}

// Returns the visible menu buttons and, when they differ from last time, chooses where the focus
// goes. After it, focus_ is a valid index into any menu that is not empty, so callers index only
// after calling it.
std::vector<KeyTargets::Button> KeyControls::shownMenu(const KeyTargets& targets) {
  std::vector<KeyTargets::Button> menu;
  for (const auto& b : targets.menu)
    if (shown(b)) menu.push_back(b);
  if (!sameButtons(menu, menu_)) {
    // An empty menu is not remembered, and that is how a close and reopen is told from a dialog.
    // With menu A, dialog B, then A again, the list is A, B, and A is found below the newest
    // entry, so its focus returns. With A, nothing, then A, the list is only A, found as the
    // newest, and the focus starts afresh.
    if (!menu_.empty()) left_.emplace_back(menu_, focus_);
    // Keeps the eight latest menus, dropping the oldest.
    if (left_.size() > 8) left_.erase(left_.begin());
    menu_.assign(menu.begin(), menu.end());
    auto back = std::find_if(left_.rbegin(), left_.rend(), [&](const auto& m) { return sameButtons(menu, m.first); });
    // A menu back from a dialog over it gets its focus back; one that comes back with no
    // other menu shown meanwhile was closed and opened again (a pause after play, after an
    // away) and starts afresh, as does any menu not seen before.
    const bool fromDialog = back != left_.rend() && back != left_.rbegin();
    if (fromDialog) {
      focus_ = std::min(back->second, menu.size() - 1);
    } else {
      auto first = std::find(menu.begin(), menu.end(), targets.first);
      focus_ = targets.first && first != menu.end() ? static_cast<std::size_t>(first - menu.begin()) : 0;
    }
    // The dialogs over it went with it.
    if (back != left_.rend()) left_.erase(std::next(back).base(), left_.end());
  }
  return menu;
}

std::shared_ptr<engine::DisplayObject> KeyControls::focused() {
  const auto menu = shownMenu(currentTargets());
  return menu.empty() ? nullptr : menu[focus_];
}

void KeyControls::pressAt(const Holder& holder, double x, double y) {
  // Each press has an id of its own, so two keys held together act as two fingers. The touch is
  // recorded before it is sent, as sending it may run game code.
  const int id = nextId_++;
  held_[holder] = {id, x, y};
  engine_.input().touch(id, engine::TouchPhase::began, x, y);
}

void KeyControls::press(const Holder& holder, const KeyTargets::Button& button) {
  // A hidden or missing button leaves nothing in held_, so lifting the key later sends no touch.
  if (!shown(button)) return;
  double x = 0, y = 0;
  centreOf(*button, x, y);
  pressAt(holder, x, y);
}

// The arrows move the focus to the nearest button the way they point, and not past the last;
// Tab goes round the menu in its order.
void KeyControls::moveFocus(const std::vector<KeyTargets::Button>& menu, KeyAction action) {
  if (menu.empty()) return;
  if (action == KeyAction::next) {
    focus_ = (focus_ + 1) % menu.size();
    return;
  }
  const double dx = action == KeyAction::left ? -1 : action == KeyAction::right ? 1 : 0;
  // Up is negative, since y grows downwards.
  const double dy = action == KeyAction::up ? -1 : action == KeyAction::down ? 1 : 0;
  double fx = 0, fy = 0;
  centreOf(*menu[focus_], fx, fy);
  std::optional<std::size_t> best;
  double bestScore = 0;
  for (std::size_t i = 0; i < menu.size(); ++i) {
    double x = 0, y = 0;
    centreOf(*menu[i], x, y);
    // Along is the distance the way the arrow points, across the distance off that line, which
    // counts double below. From (100, 100) going right, a button at (200, 100) scores 100 and one
    // at (150, 160) scores 50 + 2 * 60 = 170, so the one straight ahead wins though it is farther
    // off.
    const double along = (x - fx) * dx + (y - fy) * dy;
    const double across = std::abs((x - fx) * dy) + std::abs((y - fy) * dx);
    // Skips buttons behind or level with the focus; the margin of one unit allows for small
    // differences in layout.
    if (i == focus_ || along <= 1) continue;
    const double score = along + 2 * across;
    if (!best || score < bestScore) best = i, bestScore = score;
  }
  if (best) focus_ = *best;
}

void KeyControls::repeatHeldArrow() {
  if (!repeat_ || engine_.clock().nowMs() < repeat_->atMs) return;
  const auto menu = shownMenu(currentTargets());
  if (menu.empty()) {
    repeat_.reset();
    return;
  }
  moveFocus(menu, repeat_->action);
  // Counted from the time the step was due, not from now, so late frames do not slow the pace. One
  // call moves one step at most.
  repeat_->atMs += kRepeatPeriodMs;
}

void KeyControls::handle(Device device, const std::string& name, bool down, int pad) {
  keysUsed_ = true;
  // The pad number keeps the same button on two pads apart; keys use 0.
  const Holder key{device, name, device == Device::pad ? pad : 0};
  // Only the key that set the repeat ends it: with Left held and then Right, lifting Left lets
  // Right go on.
  if (!down && repeat_ && repeat_->key == key) repeat_.reset();
  if (!down) {
    // A key lifts where it pressed, wherever the scene has gone meanwhile, as a finger would.
    auto it = held_.find(key);
    if (it == held_.end()) return;
    // Copied and erased before the lift is sent, since erasing ends the iterator and the touch may
    // run game code.
    const Held h = it->second;
    held_.erase(it);
    engine_.input().touch(h.id, engine::TouchPhase::ended, h.x, h.y);
    refreshFrame();
    return;
  }
  // A key already holding a touch is ignored, so a repeated down does not press again.
  if (held_.count(key)) return;
  const KeyTargets t = currentTargets();
  const KeyAction action = keyActionOf(device, name);
  if (t.anyKeyTaps) {
    if (!shown(t.skip)) {
      // The tap a finger would give first: it shows a story's skip button, which the key then
      // presses, so one key skips.
      const auto& stage = engine_.stage();
      const double x = stage.contentWidth() / 2, y = stage.contentHeight() / 2;
      const int id = nextId_++;
      engine_.input().touch(id, engine::TouchPhase::began, x, y);
      engine_.input().touch(id, engine::TouchPhase::ended, x, y);
    }
    // Checks again whether the button is shown, so a skip button brought up by the tap is pressed
    // now, and one still hidden is not.
    press(key, t.skip);
    return;
  }
  const auto menu = shownMenu(t);
  if (!menu.empty()) {
    // A frame not yet on screen is shown first, where the focus stands, and moves from there.
    const bool framed = frameShown();
    switch (action) {
      case KeyAction::up:
      case KeyAction::left:
      case KeyAction::down:
      case KeyAction::right:
        if (framed) moveFocus(menu, action);
        // Set even when the first press only brought up the frame, so holding the arrow starts
        // moving after the delay.
        repeat_ = Repeat{key, action, engine_.clock().nowMs() + kRepeatDelayMs};
        break;
      case KeyAction::next:
        if (framed) moveFocus(menu, action);
        break;
      case KeyAction::jump:
      case KeyAction::go:
      case KeyAction::choose: press(key, menu[focus_]); break;
      case KeyAction::back:
      case KeyAction::pause: press(key, t.back); break;
      case KeyAction::mode:
      case KeyAction::none: break;
    }
    refreshFrame();
    return;
  }
  // With no menu shown, the touch lasts as long as the key is down, as a finger on the button
  // would.
  switch (action) {
    case KeyAction::left: press(key, t.left); break;
    case KeyAction::right: press(key, t.right); break;
    case KeyAction::up: press(key, t.jump); break;
    // Prefers the jump button and turns to go only when jump is hidden and go is shown.
    case KeyAction::jump: press(key, shown(t.jump) || !shown(t.go) ? t.jump : t.go); break;
    case KeyAction::go:
    case KeyAction::choose: press(key, t.go); break;
    case KeyAction::back:
    case KeyAction::pause: press(key, t.pause); break;
    // Tab only ever moves a focus; the mode switch has its own key.
    case KeyAction::mode: press(key, t.mode); break;
    case KeyAction::next:
    case KeyAction::down:
    case KeyAction::none: break;
  }
  refreshFrame();
}

bool KeyControls::frameShown() const {
  // The empty case needs its own test, because all_of is true for an empty list. A side destroyed
  // with its surroundings makes this false, and refreshFrame() then builds all four anew.
  return !frame_.empty() && std::all_of(frame_.begin(), frame_.end(), [](const auto& h) { return bool(h); });
}

std::vector<double> KeyControls::frameBox() const {
  if (!frameShown()) return {};
  // Entries 0 and 2 are the top and left sides, in the order refreshFrame() lays them out.
  auto top = frame_[0].lock(), left = frame_[2].lock();
  return {left->x(), top->y(), top->width(), left->height()};
}

void KeyControls::refreshFrame() {
  // Looking up the focus also notices menus that opened or closed since the last frame, even with
  // no key pressed.
  std::shared_ptr<engine::DisplayObject> target = keysUsed_ ? focused() : nullptr;
  if (!target) {
    // Made only while framing, so a game played by touch keeps its drawing order as it was.
    for (auto& h : frame_)
      if (auto s = h.lock()) s->removeSelf();
    frame_.clear();
    return;
  }
  double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
  // All four corners are carried to the screen and boxed, so a turned or mirrored button is
  // enclosed as well.
  const auto m = target->worldTransform();
  for (auto [cx, cy] : {std::pair{0.0, 0.0}, {target->width(), 0.0}, {0.0, target->height()},
                        {target->width(), target->height()}}) {
    double x = 0, y = 0;
    m.apply(cx, cy, x, y);
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  // Leaves the gap free inside the sides: a button from x 50 to 150 grows by 4.5 each way, so the
  // frame runs from 45.5 to 154.5.
  x0 -= kFrameGap + kFrameThickness, y0 -= kFrameGap + kFrameThickness;
  x1 += kFrameGap + kFrameThickness, y1 += kFrameGap + kFrameThickness;
  // Nothing of it under a notch or on the gesture strip.
  const auto safe = engine_.stage().safeArea();
  x0 = std::max(x0, safe.left), y0 = std::max(y0, safe.top);
  x1 = std::min(x1, safe.right), y1 = std::min(y1, safe.bottom);
  if (!frameShown()) {
    // Takes away any sides that are left, so a partly lost frame does not stay beside the new one.
    for (auto& h : frame_)
      if (auto s = h.lock()) s->removeSelf();
    frame_.clear();
    for (int i = 0; i < 4; ++i) {
      auto side = engine_.stage().make<engine::RectShape>(1, 1, kFrameColour);
      side->setAnchor(0, 0);
      side->setOverHeldFade(true);
      frame_.push_back(side);
    }
  }
  const double w = x1 - x0, h = y1 - y0, t = kFrameThickness;
  // Top, bottom, left, right, each as x, y, width, height; frameBox() relies on this order.
  const std::array<std::array<double, 4>, 4> sides{{{x0, y0, w, t}, {x0, y1 - t, w, t}, {x0, y0, t, h}, {x1 - t, y0, t, h}}};
  for (std::size_t i = 0; i < 4; ++i) {
    auto s = frame_[i].lock();
    s->setSize(sides[i][2], sides[i][3]);
    s->setPosition(sides[i][0], sides[i][1]);
    // Raised each time, so that things added to the stage since do not cover it.
    s->toFront();
  }
}

}  // namespace game
