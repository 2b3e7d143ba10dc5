#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/platform/platform.h"

namespace engine {

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(const std::string& name, SceneFactory factory) {
  factories_[name] = std::move(factory);
}

void SceneManager::gotoScene(const std::string& name, Effect effect, double ms) {
  requests_.push_back(Request{false, name, effect, ms});
}

void SceneManager::gotoSceneRemovingLeft(const std::string& name, Effect effect, double ms) {
  requests_.push_back(Request{false, name, effect, ms, true});
}

bool SceneManager::expect(const std::string& name) {
  // A scene that stays loaded is entered without its prepare and build, so it reads nothing;
  // one about to be removed (a transit expects the scene it removes and enters afresh) will.
  const bool removed = std::any_of(requests_.begin(), requests_.end(), [&](const Request& r) { return r.remove && r.name == name; });
  if (find(name) && !removed) return false;
  auto it = ahead_.find(name);
  if (it == ahead_.end()) return false;
  if (!it->second.document.empty()) engine_.documents().readAhead(it->second.document);
  for (const auto& sound : it->second.sounds) engine_.audio().loadAhead(sound);
  for (const auto& stream : it->second.streams) engine_.audio().loadAhead(stream, true);
  imagesAhead_ = it->second.images;
  return !it->second.document.empty();
}

bool SceneManager::filesHere(const std::string& name) const {
  auto it = ahead_.find(name);
  if (it == ahead_.end() || it->second.document.empty()) return true;
  return filesCheck_ ? filesCheck_(it->second.document) : platform::filesHere(it->second.document);
}

bool SceneManager::readyToEnter(const std::string& name) {
  if (!filesHere(name)) {
    late_.try_emplace(name);
    return false;
  }
  auto late = late_.find(name);
  if (late == late_.end()) return true;
  if (!late->second) {
    if (!expect(name)) {
      late_.erase(late);
      return true;
    }
    late->second = engine_.clock().nowUs();
    return false;
  }
  const bool built = engine_.documents().readyAhead(ahead_.at(name).document);
  if (!built && engine_.clock().nowUs() - *late->second < msToUs(kLateAheadMs)) return false;
  late_.erase(late);
  return true;
}

SceneManager::HookId SceneManager::onFadeStart(std::function<void()> hook) {
  const HookId id = nextHook_++;
  fadeStartHooks_[id] = std::move(hook);
  return id;
}

void SceneManager::removeScene(const std::string& name) { requests_.push_back(Request{true, name, Effect::none, 0}); }

Scene* SceneManager::currentScene() const { return find(current_); }

Scene* SceneManager::find(const std::string& name) const {
  auto it = loaded_.find(name);
  return it == loaded_.end() ? nullptr : it->second.get();
}

std::vector<std::string> SceneManager::loaded() const {
  std::vector<std::string> out;
  for (const auto& [name, scene] : loaded_) out.push_back(name);
  return out;
}

void SceneManager::relayout() {
  for (const auto& [name, scene] : loaded_) scene->finishBuild();
  // By name, as a relayout could (though it should not) ask for a scene to go.
  for (const auto& name : loaded())
    if (Scene* s = find(name); s && name != current_) s->relayout();
  if (Scene* s = currentScene()) s->relayout();
}

void SceneManager::processRequests() {
  if (processing_) return;  // a step that makes a request: it waits for this loop
  processing_ = true;
  while (!requests_.empty()) {
    Request r = requests_.front();
    requests_.pop_front();
    if (r.remove)
      destroy(r.name);
    else
      enter(r);
  }
  processing_ = false;
}

void SceneManager::destroy(std::string name) {
  auto it = loaded_.find(name);
  if (it == loaded_.end()) return;
  if (fade_.active && (fade_.from == name || fade_.to == name)) finishFade();
  it = loaded_.find(name);
  if (it == loaded_.end()) return;
  std::unique_ptr<Scene> scene = std::move(it->second);
  loaded_.erase(it);
  if (current_ == name) current_.clear();
  scene->finishBuild();
  scene->release();
  scene.reset();  // cancels its timers and removes its view
}

void SceneManager::enter(const Request& r) {
  if (!knows(r.name)) {
    logLine("scene: no scene named \"" + r.name + "\"; staying in \"" + current_ + "\"");
    return;
  }
  if (r.name == current_ && !fade_.active) return;
  late_.erase(r.name);
  // A new entry while a fade runs: the running one is completed at once first.
  if (fade_.active) finishFade();
  const bool fading = r.effect == Effect::fade && r.ms > 0;
  if (fading)
    for (const auto& [id, hook] : fadeStartHooks_) hook();

  Scene* next = find(r.name);
  if (!next) {
    std::unique_ptr<Scene> made = factories_[r.name](engine_);
    if (!made) {
      logLine("scene: the factory of \"" + r.name + "\" made nothing");
      return;
    }
    made->name_ = r.name;
    made->view_ = std::make_shared<Group>();
    made->view_->setName(r.name);
    made->view_->setVisible(false);
    engine_.stage().scenesLayer().insert(made->view_);
    next = made.get();
    loaded_[r.name] = std::move(made);
    next->prepare();
    if (auto v = next->view_) next->build(*v);
    next->builtInFrame_ = engine_.clock().frame();
    if (!fading) next->finishBuild();
  } else {
    next->view_->toFront();
    next->view_->setVisible(false);
  }

  std::string from = current_;
  if (Scene* old = find(from)) {
    old->finishBuild();
    old->stop();
  }
  current_ = r.name;
  const bool removeFrom = r.removeLeft && !from.empty() && from != r.name;

  if (fading) {
    fade_ = Fade{};
    fade_.active = true;
    fade_.from = from;
    fade_.to = r.name;
    fade_.removeFrom = removeFrom;
    fade_.begin = engine_.clock().nowUs();
    fade_.half = msToUs(r.ms / 2);
    next->view_->setAlpha(1);
    next->view_->setVisible(true);
    if (Scene* old = find(from)) old->view_->setAlpha(1);
    update();
    return;
  }
  if (Scene* old = find(from)) old->view_->setVisible(false);
  next->view_->setAlpha(1);
  next->view_->setVisible(true);
  next->start();
  if (removeFrom) removeScene(from);
}

bool SceneManager::holdFadeInto(const std::string& name) {
  if (!fade_.active || fade_.to != name) return false;
  if (!fade_.held) {
    fade_.held = true;
    fade_.heldSince = engine_.clock().frame();
  }
  return true;
}

void SceneManager::continueFade() {
  if (!fade_.active || !fade_.held) return;
  fade_.held = false;
  fade_.heldFrames += engine_.clock().frame() - fade_.heldSince;
}

bool SceneManager::buildPartDue() const {
  const Scene* s = currentScene();
  return s && s->building() && engine_.clock().frame() > s->builtInFrame_;
}

void SceneManager::update() {
  // One part of a long build a frame, from the frame after its entry's; a held fade holds
  // the scene's start, not its build.
  if (buildPartDue()) currentScene()->buildNextPart();
  if (!fade_.active || fade_.held) return;
  TimeUs t = Clock::usOfFrame(engine_.clock().frame() - fade_.heldFrames) - fade_.begin;
  Scene* old = find(fade_.from);
  if (t < fade_.half) {
    fade_.leaving = true;
    fade_.cover = fade_.half > 0 ? static_cast<double>(t) / static_cast<double>(fade_.half) : 1;
    return;
  }
  // The picture one frame would otherwise load whole (a slow device's browser decodes its
  // images off the page's thread) comes in over the frames at black; the entered scene's
  // start waits with it, as it does for a menu's hold.
  if (fade_.leaving && pictureCheck_ && Clock::usOfFrame(fade_.pictureWait) < msToUs(kMostPictureWaitMs) &&
      !pictureCheck_()) {
    ++fade_.heldFrames;
    ++fade_.pictureWait;
    fade_.cover = 1;
    return;
  }
  fade_.leaving = false;
  if (old) old->view_->setVisible(false);
  if (t < 2 * fade_.half) {
    fade_.cover = 1 - static_cast<double>(t - fade_.half) / static_cast<double>(fade_.half);
    return;
  }
  finishFade();
}

void SceneManager::finishFade() {
  if (!fade_.active) return;
  fade_.active = false;
  if (Scene* old = find(fade_.from)) {
    old->view_->setVisible(false);
    old->view_->setAlpha(1);
  }
  Scene* next = find(fade_.to);
  if (next) {
    next->finishBuild();
    next->view_->setAlpha(1);
    next->view_->setVisible(true);
    next->start();
  }
  // A request, carried out after this step like any other.
  if (std::exchange(fade_.removeFrom, false)) removeScene(fade_.from);
}

void SceneManager::shutdown() {
  requests_.clear();
  fade_.active = false;
  while (!loaded_.empty()) destroy(loaded_.begin()->first);
  current_.clear();
}

}  // namespace engine
