#include "app/content_settings.h"
#include "engine/display/window.h"
#include "engine/engine.h"

namespace {

engine::ContentSettings contentFor(int pixelWidth, int pixelHeight) {
  const game::ContentSettings s = game::contentSettingsFor({pixelWidth, pixelHeight});
  // The table is upright; the display wants the sizes across the long side.
  engine::ContentSettings c{static_cast<double>(s.contentHeight), static_cast<double>(s.contentWidth), {}};
  for (const auto& row : s.suffixes) c.imageSuffixes.push_back({row.suffix, row.minScale});
  return c;
}

// Stands in for the title scene: boxes that light up under a finger, one that follows
// it, and an image; the side boxes reach into the letterbox margins.
class ShowcaseScene : public engine::Scene {
 public:
  using Scene::Scene;
  void build(engine::Group& view) override {
    auto& st = engine().stage();
    const double w = st.contentWidth(), h = st.contentHeight();
    view.make<engine::RectShape>(w, h, engine::Color{0.15, 0.2, 0.35, 1})->setPosition(w / 2, h / 2);
    for (int i = 0; i < 3; ++i) {
      auto box = view.make<engine::RectShape>(80, 80, engine::Color{0.9, 0.3 + 0.3 * i, 0.2, 1});
      box->setPosition(w * (i + 1) / 4, h / 3);
      box->setRotation(i * 15);
      engine::DisplayObject* raw = box.get();
      box->addTouchListener([this, raw](const engine::TouchEvent& ev) {
        const bool down = ev.phase == engine::TouchPhase::began || ev.phase == engine::TouchPhase::moved;
        raw->setTint(down ? engine::Color{0.5, 0.5, 1, 1} : engine::Color{});
        engine().input().setFocus(down ? raw : nullptr, ev.id);
        return true;
      });
    }
    view.make<engine::RectShape>(40, h * 0.6, engine::Color{0.3, 0.8, 0.4, 1})->setPosition(-10, h / 2);
    view.make<engine::RectShape>(40, h * 0.6, engine::Color{0.3, 0.8, 0.4, 1})->setPosition(w + 10, h / 2);
    auto card = view.make<engine::Image>("showcase.png", 64, 64);
    card->setPosition(w / 2, h * 0.75);
    auto follower = view.make<engine::RectShape>(24, 24, engine::Color{1, 1, 1, 0.8});
    follower->setPosition(w / 2, h * 0.75);
    engine::Handle<engine::DisplayObject> f = follower->handle();
    engine().input().addScreenListener([f](const engine::TouchEvent& ev) {
      if (auto obj = f.lock()) obj->setPosition(ev.x, ev.y);
      return true;
    });
  }
};

}  // namespace

int main() {
  engine::Engine engine;
  auto window = engine::Window::open(engine, {.title = "skyrun", .content = contentFor});
  if (!window) return 1;
  engine.scenes().registerScene("showcase", [](engine::Engine& e) { return std::make_unique<ShowcaseScene>(e); });
  engine.scenes().gotoScene("showcase");
  engine.endOfEvent();
  return window->run();
}
