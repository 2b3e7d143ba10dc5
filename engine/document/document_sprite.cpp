/*
 * Steps a sprite through its animation frames and along its path as time passes. advance drives
 * both: advanceAnimation carries leftover milliseconds from frame to frame and calls showFrame
 * when the picture changes, while advancePath moves phase_ on, turns it into a fraction of the
 * path through uOf and shifts the sprite by the difference. Playback needs current_, set by
 * selectAnimation or restoreAnimation, and walking needs path_. Once the sprite is removed,
 * advance does nothing.
 */
#include "engine/document/document_sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const std::string kNone;
}

bool DocumentSprite::hasAnimation(const std::string& name) const {
  return animations_ && animations_->find(name) != nullptr;
}

std::vector<std::string> DocumentSprite::animationFiles() const {
  std::vector<std::string> out;
  if (!animations_) return out;
  for (const auto& a : animations_->list)
    for (const auto& f : a.frames)
      if (!f.image.file.empty() && std::find(out.begin(), out.end(), f.image.file) == out.end()) out.push_back(f.image.file);
  return out;
}

std::vector<std::string> DocumentSprite::animationNames() const {
  std::vector<std::string> out;
  if (animations_)
    for (const auto& a : animations_->list) out.push_back(a.name);
  return out;
}

void DocumentSprite::runAnimation(const std::string& name) {
  selectAnimation(name, 1);
  // selectAnimation keeps the old animation when the name is unknown or has no frames; the name
  // check stops that old one from being started instead.
  if (current_ && current_->name == name && !removed()) playing_ = true;
}

void DocumentSprite::holdAnimation() {
  if (removed() || !current_) return;
  playing_ = false;
}

void DocumentSprite::continueAnimation() {
  // An animation that has played all its loops cannot be continued; runAnimation starts it afresh.
  if (removed() || !current_ || ended_) return;
  playing_ = true;
}

void DocumentSprite::selectAnimation(const std::string& name, int frame) {
  if (removed() || !animations_) return;
  const tiled::Animation* a = animations_->find(name);
  if (!a || a->frames.empty()) return;
  current_ = a;
  // Callers count frames from 1, frame_ from 0. With 4 frames, asking for 0 gives the first and 9
  // gives the fourth.
  frame_ = std::clamp(frame, 1, static_cast<int>(a->frames.size())) - 1;
  elapsedMs_ = 0;
  playsDone_ = 0;
  playing_ = false;
  ended_ = false;
  showFrame();
}

void DocumentSprite::restoreAnimation(const AnimationMoment& m) {
  if (removed() || !m.animation) return;
  // Compared before the fields are overwritten, so showFrame runs only if the picture differs.
  const bool shown = current_ == m.animation && frame_ == m.frame;
  current_ = m.animation;
  frame_ = m.frame;
  elapsedMs_ = m.elapsedMs;
  playsDone_ = m.playsDone;
  playing_ = m.playing;
  ended_ = m.ended;
  if (!shown) showFrame();
}

void DocumentSprite::replayAnimation() {
  if (current_) runAnimation(current_->name);
}

const std::string& DocumentSprite::animationName() const { return current_ ? current_->name : kNone; }

int DocumentSprite::animationFrame() const { return current_ ? frame_ + 1 : 0; }

void DocumentSprite::showFrame() {
  const tiled::TileImage& img = current_->frames[static_cast<std::size_t>(frame_)].image;
  setFile(img.file);
  setSource({img.sx, img.sy, img.sw, img.sh});
  // A frame of another natural size scales the sprite by the same ratio, so a size set
  // by code stays in proportion.
  double w = width(), h = height();
  // A sprite 64 wide showing a 32 wide frame becomes 96 wide when the next frame is 48 wide.
  if (shownWidth_ > 0 && img.width > 0) w *= img.width / shownWidth_;
  if (shownHeight_ > 0 && img.height > 0) h *= img.height / shownHeight_;
  setSize(w, h);
  if (img.width > 0) shownWidth_ = img.width;
  if (img.height > 0) shownHeight_ = img.height;
}

void DocumentSprite::advanceAnimation(double ms) {
  if (!current_ || !playing_) return;
  const auto& frames = current_->frames;
  elapsedMs_ += ms;
  bool changed = false;
  // The leftover time may cover several frames: at 100 ms each, 250 ms passes two and keeps 50.
  // The guard ends the loop when frames have no duration.
  for (int guard = 0; guard < 1000; ++guard) {
    // A frame lasts its whole duration in 1/60 s frames; the slack absorbs rounding.
    double d = frames[static_cast<std::size_t>(frame_)].durationMs;
    if (elapsedMs_ + 1e-6 < d) break;
    elapsedMs_ -= d;
    if (frame_ + 1 < static_cast<int>(frames.size())) {
      ++frame_;
      changed = true;
      continue;
    }
    ++playsDone_;
    // A loops value of 0 or less repeats without end. When the last play finishes, frame_ stays on
    // the final frame.
    if (current_->loops > 0 && playsDone_ >= current_->loops) {
      playing_ = false;
      ended_ = true;
      elapsedMs_ = 0;
      break;
    }
    if (frame_ != 0) changed = true;
    frame_ = 0;
  }
  if (changed) showFrame();
}

const std::string& DocumentSprite::pathName() const { return path_ ? path_->name() : kNone; }

void DocumentSprite::runPath() {
  if (removed() || !path_) return;
  // Only a held path starts; a stopped or ended one must go through preparePath first.
  if (pathState_ == PathState::held) pathState_ = PathState::running;
}

void DocumentSprite::holdPath() {
  if (removed() || !path_) return;
  if (pathState_ == PathState::running) pathState_ = PathState::held;
}

void DocumentSprite::stopPath() {
  if (removed() || !path_) return;
  pathState_ = PathState::stopped;
}

void DocumentSprite::setPathTime(double seconds) {
  if (removed() || !path_ || !std::isfinite(seconds) || seconds <= 0) return;
  time_ = seconds;
  // Kept as the sprite's own time so a later preparePath prefers it to the new path's default.
  // phase_ is untouched, so a walk under way changes speed without jumping.
  settings_.ownTime = seconds;
}

double DocumentSprite::pathTime() const { return path_ ? time_ : 0; }

// Leaves the sprite where it stands, at phase 0 and held, until runPath is called.
bool DocumentSprite::preparePath(const std::string& name) {
  if (removed() || !paths_) return false;
  auto it = paths_->find(name);
  if (it == paths_->end()) return false;
  path_ = it->second;
  time_ = settings_.ownTime.value_or(path_->defaultTime().value_or(kDefaultPathSeconds));
  phase_ = 0;
  pathState_ = PathState::held;
  return true;
}

double DocumentSprite::uOf(double phase) const {
  switch (settings_.repeat) {
    case PathSettings::Repeat::once: return std::clamp(phase, 0.0, 1.0);
    case PathSettings::Repeat::loop: return phase - std::floor(phase);
    case PathSettings::Repeat::pingpong: {
      // Phase 0 to 1 goes out and 1 to 2 comes back, so 1.25 gives 0.75.
      double p = std::fmod(phase, 2.0);
      return p <= 1 ? p : 2 - p;
    }
  }
  return 0;
}

bool DocumentSprite::backwardAt(double phase) const {
  return settings_.repeat == PathSettings::Repeat::pingpong && std::fmod(phase, 2.0) > 1;
}

// Adds the change between two path points to the position instead of setting it, so the sprite
// keeps its offset from the path and moves made by other code.
void DocumentSprite::advancePath(double seconds) {
  if (!path_ || pathState_ != PathState::running) return;
  double oldU = uOf(phase_);
  double next = phase_ + seconds / time_;
  switch (settings_.repeat) {
    case PathSettings::Repeat::once:
      if (next >= 1) {
        next = 1;
        pathState_ = PathState::ended;
      }
      break;
    case PathSettings::Repeat::loop:
      // Passing the end goes back to the start: the change includes that jump.
      if (next >= 1) next -= std::floor(next);
      break;
    case PathSettings::Repeat::pingpong:
      if (next >= 2) next = std::fmod(next, 2.0);
      break;
  }
  // A NaN phase would otherwise stay NaN on each later step and spoil the position.
  if (!std::isfinite(next)) next = 0;
  phase_ = next;
  double newU = uOf(phase_);
  auto a = path_->at(oldU), b = path_->at(newU);
  double dx = b.x - a.x, dy = b.y - a.y;
  if (dx != 0 || dy != 0) setPosition(x() + dx, y() + dy);
  if (settings_.orient == PathSettings::Orient::none || path_->length() <= 0) return;
  // On the way back the sprite faces against the line's direction, hence the half turn.
  double angle = path_->angleAt(newU) + (backwardAt(phase_) ? 180 : 0);
  if (settings_.orient == PathSettings::Orient::rotate) {
    if (rotation() != angle) setRotation(angle);
  } else {
    double cx = std::cos(angle * M_PI / 180.0);
    // Only the sign of the scale changes, so its size is kept. On a vertical line the cosine is
    // nearly zero and the sprite keeps the side it last faced.
    if (cx < -1e-9)
      setXScale(-std::fabs(xScale()));
    else if (cx > 1e-9)
      setXScale(std::fabs(xScale()));
  }
}

double DocumentSprite::pathProgress() const { return path_ ? uOf(phase_) : 0; }

void DocumentSprite::advance(double seconds) {
  if (removed()) return;
  advanceAnimation(seconds * 1000.0);
  advancePath(seconds);
}

}  // namespace engine
