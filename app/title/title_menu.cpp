// The title's menu: Play, the options panel with its information panel and erase progress,
// and the camera that keeps the whole composition in place on the screen.
#include "app/title/title_layout.h"
#include "app/title/title_scene.h"
#include "engine/engine.h"

namespace game {

namespace b = titlebutton;
using engine::TouchPhase;

namespace {
constexpr const char* kCameraName = "titleCamera";
constexpr const char* kStory = "story1";
constexpr const char* kToMap = "titlescreenload";
constexpr const char* kToFreshTitle = "titlescreenreload";
constexpr double kLeaveAfterMs = 2000, kFadeMs = 1000;
}  // namespace

void TitleScene::wireControls() {
  if (auto play = button(b::play).lock())
    play->addTouchListener([this](const engine::TouchEvent& ev) { return playFromTitle(ev); });

  control(
      b::options,
      [this] {
        showPanel(true);
        show({b::back, b::info, b::erase});
        hide({b::play, b::options});
      },
      [] {});
  control(
      b::back,
      [this] {
        show({b::play, b::options});
        showPanel(false);
        hide({b::back, b::info, b::erase});
      },
      [] {});
  control(
      b::info,
      [this] {
        show({b::infoPressed});
        hide({b::back, b::info, b::erase});
      },
      [this] {
        show({b::info, b::infoPanel, b::close});
        hide({b::infoPressed});
      });
  control(
      b::close,
      [this] {
        show({b::closePressed});
        hide({b::close});
      },
      [this] {
        show({b::back, b::info, b::erase});
        hide({b::infoPressed, b::infoPanel, b::closePressed});
      });
  control(
      b::erase,
      [this] {
        show({b::erasePressed});
        hide({b::back, b::info, b::infoPressed, b::erase});
      },
      [this] {
        show({b::yes, b::no, b::confirmPanel});
        hide({b::erasePressed});
      });
  control(
      b::no,
      [this] {
        show({b::noPressed});
        hide({b::yes, b::no, b::confirmPanel});
      },
      [this] {
        show({b::back, b::info, b::erase});
        hide({b::infoPressed, b::infoPanel, b::closePressed, b::noPressed, b::no});
      });
  if (auto yes = button(b::yes).lock())
    yes->addTouchListener([this](const engine::TouchEvent& ev) { return confirmErase(ev); });

  hide({7, 8, 9});
}

void TitleScene::control(std::size_t position, std::function<void()> press, std::function<void()> release) {
  auto s = button(position).lock();
  if (!s) return;
  engine::DisplayObject* self = s.get();
  auto handler = [this, self, press = std::move(press), release = std::move(release)](const engine::TouchEvent& ev) {
    // Once Yes is down the progress is gone: no control may lead back to the menu, and once
    // the title is torn down its remaining controls would only bring back what is gone.
    if (tornDown_ || yesPressedBy_) return true;
    if (ev.phase == TouchPhase::began && playEnabled_) {
      engine().input().setFocus(self, ev.id);
      press();
    } else if (ev.phase == TouchPhase::ended || (ev.phase == TouchPhase::cancelled && playEnabled_)) {
      engine().input().setFocus(nullptr, ev.id);
      release();
    }
    return true;
  };
  s->addTouchListener(std::move(handler));
}

void TitleScene::layOutOptionControls() {
  const auto l = title::optionControlsLayout(pixels());
  for (std::size_t p : {b::back, b::close, b::closePressed})
    if (auto s = button(p).lock()) {
      s->setScale(l.backScale, l.backScale);
      s->setPosition(l.backX, l.backY);
    }
  engine::keepInside({button(b::back).lock().get(), button(b::close).lock().get(), button(b::closePressed).lock().get()},
                     controlAreaForView());
  if (auto s = button(b::infoPanel).lock()) {
    s->setScale(l.infoPanelScale, l.infoPanelScale);
    s->setPosition(l.infoPanelX, l.infoPanelY);
  }
  if (l.eraseY)
    for (std::size_t p : {b::erase, b::erasePressed})
      if (auto s = button(p).lock()) s->setY(*l.eraseY);
}

KeyTargets TitleScene::keyTargets() {
  KeyTargets t;
  t.anyKeyTaps = skipArmed();
  if (t.anyKeyTaps || tornDown_) return t;
  // No before Yes: a key that lands on the question by chance erases nothing. The open
  // information panel covers Info: its Close is all there is to press.
  auto panel = button(b::infoPanel).lock();
  const bool panelOpen = panel && panel->visibleInTree();
  for (std::size_t p : {b::play, b::options, b::back, b::info, b::erase, b::close, b::no, b::yes})
    if (!(panelOpen && p == b::info)) t.menu.push_back(button(p).lock());
  for (std::size_t p : {b::back, b::close, b::no})
    if (auto s = button(p).lock(); s && s->visibleInTree()) t.back = s;
  // In the options the player most often wants to read about the game first.
  t.first = button(b::info).lock();
  return t;
}

bool TitleScene::playFromTitle(const engine::TouchEvent&) {
  if (yesPressedBy_) return true;
  tearDownTitle();
  const char* next = nullptr;
  if (boxes_.is("scene1true", true))
    next = kStory;
  else if (boxes_.is("scene1true", false))
    next = kToMap;
  if (next) {
    if (engine().scenes().filesHere(next)) engine().scenes().expect(next);
    timers().after(kLeaveAfterMs, [this, next] { leaveFor(next); });
  }
  return true;
}

void TitleScene::leaveFor(const char* next) {
  if (!engine().scenes().readyToEnter(next)) {
    // The opening story follows without a transit: in a browser still fetching its files the
    // title waits for them itself, spinner on, and for their read ahead once they are in.
    engine().setActivityIndicator(true);
    timers().after(kFilesPollMs, [this, next] { leaveFor(next); });
    return;
  }
  engine().scenes().gotoScene(next, engine::Effect::fade, kFadeMs);
}

bool TitleScene::confirmErase(const engine::TouchEvent& ev) {
  if (tornDown_) return true;
  if (ev.phase == TouchPhase::began && playEnabled_ && !yesPressedBy_) {
    if (auto s = button(b::yes).lock()) engine().input().setFocus(s.get(), ev.id);
    hide({b::noPressed});
    show({b::no, b::confirmPanel});
    hide({b::yes});
    show({b::yesPressed});
    // All in this one event, so the device gets all of it or none of it.
    boxes_.eraseProgress();
    yesPressedBy_ = ev.id;
  } else if (ev.phase == TouchPhase::ended || (ev.phase == TouchPhase::cancelled && playEnabled_)) {
    engine().input().setFocus(nullptr, ev.id);
    // A finger that came down elsewhere and was lifted here erased nothing: it cannot leave.
    if (yesPressedBy_ != ev.id) return true;
    tearDownTitle();
    timers().after(kLeaveAfterMs,
                   [this] { engine().scenes().gotoScene(kToFreshTitle, engine::Effect::fade, kFadeMs); });
  }
  return true;
}

// --- the title camera -------------------------------------------------------------------------

void TitleScene::registerCamera() {
  cameraOn_ = true;
  engine().bus().add("frame", kCameraName, [this](const engine::BusEvent&) { onFrame(); });
}

void TitleScene::unregisterCamera() {
  if (!cameraOn_) return;
  cameraOn_ = false;
  engine().bus().remove("frame", kCameraName);
}

engine::Stage::Area TitleScene::controlAreaForView() {
  engine::Stage::Area a = engine().stage().controlArea();
  auto anchor = sprite(SpriteTag::MAINCHAR, 1).lock();
  if (!anchor || !sceneView_) return a;
  // Where the view stands now against where the camera puts it.
  const double dx = sceneView_->x() - (210 - anchor->x()), dy = sceneView_->y() - (190 - anchor->y());
  return {a.left + dx, a.top + dy, a.right + dx, a.bottom + dy};
}

void TitleScene::onFrame() {
  auto anchor = sprite(SpriteTag::MAINCHAR, 1).lock();
  if (!anchor) return;
  const double x = anchor->x(), y = anchor->y();
  if (playEnabled_ && x > -5000 && x < 17000 && y > -7000 && y < 3000 && sceneView_) {
    sceneView_->setPosition(210 - x, 190 - y);
  } else {
    unregisterCamera();
  }
}

}  // namespace game
