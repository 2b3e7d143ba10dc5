// The title's timed intro: the opening pieces, the path sprites, the fourteen star flashes,
// the title art and the end step, all scheduled at once by the build; and the skip that
// puts the still title in front of whatever the intro is still doing.
#include <algorithm>

#include "app/title/title_layout.h"
#include "app/title/title_scene.h"
#include "engine/engine.h"

namespace game {

using T = SpriteTag;

namespace {

constexpr const char* kFlash = "starflash3Final";

// Fields left empty keep what the sprite has now, so the result depends on its state before the
// call; applyEndLayout puts that state back first for this reason.
void place(engine::DocumentSprite& s, const title::Placement& p) {
  if (p.scale) s.setScale(*p.scale, *p.scale);
  if (p.x) s.setX(*p.x);
  if (p.y) s.setY(*p.y);
}

}  // namespace

// Each step needs a handle of its own: a second one under the same name would overwrite the first
// timer's entry in introTimers_.
void TitleScene::at(const char* handle, double ms, std::function<void()> step) {
  introTimers_[handle] = timers().after(ms, std::move(step));
}

// Every delay counts from this one call, not from the step before, so steps that build on each
// other rely on their numbers. The piece SLIDET 5, for one, fades in from 1500 to 3500, grows from
// 3500 to 6000 and then starts to fade out.
void TitleScene::scheduleIntro() {
  auto alpha = [](double a, double ms) {
    engine::TweenSpec t;
    t.alpha = a;
    t.timeMs = ms;
    return t;
  };
  at("timer1s1", 1500, [this, alpha] {
    // Has to run before timer1s2, which starts the growth only if this has stored a layout.
    placeOpeningPiece();
    tween(sprite(T::SLIDET, 5), alpha(1, 2000));
    tween(sprite(T::SLIDET, 6), alpha(1, 2000));
    engine::TweenSpec move;
    move.x = 1394;
    move.timeMs = 6000;
    tween(sprite(T::SLIDET, 6), move);
    armSkip();
  });
  at("timer1s2", 3500, [this] {
    constexpr double kGrowthMs = 2500;
    if (auto s = sprite(T::SLIDET, 5).lock(); s && openingLaidOut_) {
      engine::TweenSpec grow;
      grow.xScale = grow.yScale = openingLaidOut_->endScale;
      grow.timeMs = kGrowthMs;
      // The tween and its end time are kept so that layOutOpeningPiece can replace a growth under
      // way when the screen's shape changes.
      openingGrowth_ = engine().tweens().to(std::weak_ptr<engine::Tweenable>(s), grow);
      openingGrowthEndsMs_ = engine().clock().nowMs() + kGrowthMs;
    }
    engine::TweenSpec stretch;
    stretch.xScale = 9;
    stretch.yScale = 3;
    stretch.timeMs = 1500;
    tween(sprite(T::SLIDET, 6), stretch);
  });
  // The fade runs from 5500 to 7000, so the sprite is gone before its move, begun at 1500 for 6000
  // ms, stops at 7500.
  at("timer1s3", 5500, [this, alpha] { tween(sprite(T::SLIDET, 6), alpha(0, 1500)); });
  at("timer1s4", 6000, [this, alpha] { tween(sprite(T::SLIDET, 5), alpha(0, 2000)); });

  // The sprites are looked up when a step runs, not now. The steps take this lambda by copy, since
  // they run after scheduleIntro has returned.
  const auto pathSprites = [this] {
    return std::array<Sprite, 6>{sprite(T::EFFECT, 1), sprite(T::EFFECT, 2), sprite(T::EFFECT, 3),
                                 sprite(T::EFFECT, 4), sprite(T::MOVEP, 1),  sprite(T::MOVEP, 2)};
  };
  at("timer1s5", 7000, [pathSprites] {
    for (const auto& h : pathSprites())
      if (auto s = h.lock()) s->runPath();
  });
  at("timer1s5b", 8000, [this] { engine().audio().play(8, introSounds_[0], engine::Loops::once()); });
  at("timer1s6", 9300, [this, alpha] {
    // EFFECT 3 is left out here: it stays visible through the shrinking, which ends at 11000, and
    // fades from 11050.
    for (auto h : {sprite(T::EFFECT, 1), sprite(T::EFFECT, 2), sprite(T::EFFECT, 4), sprite(T::MOVEP, 1),
                   sprite(T::MOVEP, 2)})
      tween(h, alpha(0, 1000));
  });
  at("timer1s7", 9500, [this, pathSprites] {
    engine::TweenSpec shrink;
    shrink.xScale = shrink.yScale = 0.05;
    shrink.timeMs = 1500;
    for (const auto& h : pathSprites()) tween(h, shrink);
  });
  at("timer1s8", 11050, [this, alpha] { tween(sprite(T::EFFECT, 3), alpha(0, 500)); });

  // The flashes: shown at, hidden at, and the intro sound with its channel (-1: none).
  struct Flash {
    // Times are in milliseconds from the schedule's start; sound is an index into introSounds_,
    // whose entry 0 is already used by timer1s5b.
    double shown, hidden;
    int sound, channel;
  };
  // Later flashes start closer together than the 800 ms they last, so they overlap: at 16650 the
  // eighth to the thirteenth are all showing.
  static constexpr Flash kFlashes[14] = {{11500, 12800, 1, 3}, {13000, 13800, 2, 4}, {14000, 14800, 3, 5},
                                         {14900, 15700, 4, 6}, {15200, 16000, 5, 7}, {15500, 16300, -1, 0},
                                         {15800, 16600, -1, 0}, {16100, 16900, -1, 0}, {16200, 17000, -1, 0},
                                         {16300, 17100, -1, 0}, {16400, 17200, -1, 0}, {16500, 17300, -1, 0},
                                         {16600, 17400, -1, 0}, {16700, 17500, -1, 0}};
  for (std::size_t k = 1; k <= 14; ++k) {
    const Flash& f = kFlashes[k - 1];
    flash(k, f.shown, f.hidden, f.sound, f.channel);
  }

  at("timer1s37", 16100, [this, alpha] {
    tween(sprite(T::ENEMY, 1), alpha(0.8, 3000));
    // The skip is open from 1500 to here; the last flashes and the end step then play out whatever
    // is touched.
    disarmSkip();
  });
  at("timer1s38", 18300, [this, alpha] {
    tween(sprite(T::JUMPLTF, 1), alpha(1, 1500));
    // After a skip, channel 1 already plays music2_, and starting music1_ here would take the
    // channel from it.
    if (!animcancel_) {
      engine().audio().play(1, music1_, engine::Loops::endless());
      engine().audio().resume(1);
    }
  });
  at("timer1s39", 19600, [this] { endStep(); });
  at("timer1s40", 21600, [this, alpha] {
    tween(sprite(T::JUMPLTF, 5), alpha(0, 2500));
    tween(sprite(T::JUMPLTF, 6), alpha(0, 2500));
  });
}

void TitleScene::placeOpeningPiece() {
  auto s = sprite(T::SLIDET, 5).lock();
  if (!s) return;
  openingLaidOut_ = title::openingPieceLayout(pixels());
  s->setScale(openingLaidOut_->startScale, openingLaidOut_->startScale);
  s->setPosition(openingLaidOut_->x, openingLaidOut_->y);
}

// Keeps the opening piece in step with a changed screen shape. Until placeOpeningPiece has stored
// a layout there is nothing to convert, and it returns.
void TitleScene::layOutOpeningPiece() {
  auto s = sprite(T::SLIDET, 5).lock();
  if (!s || !openingLaidOut_) return;
  const title::OpeningPieceLayout was = *openingLaidOut_, now = title::openingPieceLayout(pixels());
  openingLaidOut_ = now;
  s->setPosition(now.x, now.y);
  // How far the growth has come, as a share of the old range, carried over to the new one. At 0.95
  // between 0.9 and 1 the share is 0.5, which between 0.8 and 0.9 gives 0.85. Equal scales would
  // divide by zero, so they count as no progress.
  const double along = was.endScale != was.startScale ? (s->xScale() - was.startScale) / (was.endScale - was.startScale) : 0;
  const double scale = now.startScale + along * (now.endScale - now.startScale);
  s->setScale(scale, scale);
  auto& tweens = engine().tweens();
  // Before the growth starts or after it ends, the scale just set is enough; only a running tween
  // still heads for the old end scale.
  if (!openingGrowth_ || !tweens.running(openingGrowth_)) return;
  // The growth runs on from there to the new shape's end, in the time it had left.
  tweens.cancel(openingGrowth_);
  engine::TweenSpec grow;
  grow.xScale = grow.yScale = now.endScale;
  grow.timeMs = std::max(0.0, openingGrowthEndsMs_ - engine().clock().nowMs());
  openingGrowth_ = tweens.to(std::weak_ptr<engine::Tweenable>(s), grow);
}

void TitleScene::flash(std::size_t k, double shownAt, double hiddenAt, int sound, int channel) {
  const Sprite star = sprite(T::SWRBG, k + 1);
  // Two handles for each flash, numbered on from timer1s8: the first takes 9 and 10, the
  // fourteenth 35 and 36, so the next step is timer1s37.
  const std::size_t first = 9 + 2 * (k - 1);
  const std::string shownHandle = "timer1s" + std::to_string(first);
  const std::string hiddenHandle = "timer1s" + std::to_string(first + 1);
  introTimers_[shownHandle] = timers().after(shownAt, [this, star, k, sound, channel] {
    // The first flash is where the last path sprite comes down; its fade starts once more.
    if (k == 1) {
      engine::TweenSpec fade;
      fade.alpha = 0;
      fade.timeMs = 500;
      tween(sprite(T::EFFECT, 3), fade);
    }
    if (auto s = star.lock()) {
      s->setVisible(true);
      s->runAnimation(kFlash);
    }
    // A sound the skip has released plays nothing.
    if (sound > 0) engine().audio().play(channel, introSounds_[static_cast<std::size_t>(sound)], engine::Loops::once());
  });
  introTimers_[hiddenHandle] = timers().after(hiddenAt, [star] {
    if (auto s = star.lock()) s->setVisible(false);
  });
}

void TitleScene::endStep() {
  auto fade = [this](const Sprite& s, double a, double ms) {
    engine::TweenSpec t;
    t.alpha = a;
    t.timeMs = ms;
    tween(s, t);
  };
  // When neither image is to be shown, both pictures stay as they are.
  if (showsHiddenImage(true)) {
    fade(sprite(T::JUMPLTF, 2), 0, 1500);
    fade(sprite(T::JUMPLTF, 3), 1, 1500);
  } else if (showsHiddenImage(false)) {
    fade(sprite(T::JUMPLTF, 2), 1, 1500);
    fade(sprite(T::JUMPLTF, 3), 0, 1500);
  }
  fade(sprite(T::JUMPLTF, 4), 1, 2500);
  engine::TweenSpec sweep5, sweep6;
  sweep5.x = 1407;
  sweep6.x = 1110;
  sweep5.xScale = sweep6.xScale = 9;
  sweep5.timeMs = sweep6.timeMs = 3500;
  tween(sprite(T::JUMPLTF, 5), sweep5);
  tween(sprite(T::JUMPLTF, 6), sweep6);
  fade(sprite(T::JUMPLTF, 5), 0.35, 1000);
  fade(sprite(T::JUMPLTF, 6), 0.35, 1000);
  fade(sprite(T::JUMPLTF, 7), 1, 1500);
  fade(sprite(T::ENEMY, 1), 0.3, 1500);
  // After a skip the buttons are already up, shown by skipIntro.
  if (!animcancel_) show({titlebutton::play, titlebutton::options});
  endLaidOut_ = EndLayout::intro;
  applyEndLayout(sprite(T::JUMPLTF, 2), sprite(T::JUMPLTF, 3), sprite(T::JUMPLTF, 4), sprite(T::JUMPLTF, 7));
}

void TitleScene::applyEndLayout(const Sprite& picture2, const Sprite& picture3, const Sprite& tagline,
                                const Sprite& footer) {
  const auto l = title::endLayout(pixels());
  // A row leaves some of a sprite's place as it stood; laid out again for another shape, each
  // sprite starts from there, not from the last shape's row.
  auto at = [this](const Sprite& sprite, const title::Placement& p) {
    auto s = sprite.lock();
    if (!s) return;
    // The first visit records the sprite's place and scale, later ones restore them. Going from
    // 1024x768 to a ratio over 1.77, the picture's row names no y; without the restore it would
    // keep the 170 of the old row.
    auto [it, fresh] = beforeEndLayout_.try_emplace(s.get(), std::array<double, 4>{s->x(), s->y(), s->xScale(), s->yScale()});
    if (!fresh) {
      s->setPosition(it->second[0], it->second[1]);
      s->setScale(it->second[2], it->second[3]);
    }
    place(*s, p);
  };
  at(picture2, l.picture);
  at(picture3, l.picture);
  at(tagline, l.tagline);
  at(footer, l.footer);
  at(button(titlebutton::play), l.play);
  at(button(titlebutton::options), l.options);
  // Comes after both buttons are placed, since it works from where they stand. The locked pointers
  // last until the call is over.
  engine::keepInside({button(titlebutton::play).lock().get(), button(titlebutton::options).lock().get()},
                     controlAreaForView());
}

void TitleScene::relayout() {
  // Without a live document there are no sprites to lay out.
  if (!document_ || document_->removed()) return;
  if (auto panel = sprite(T::MORE, 1).lock()) {
    const auto l = title::optionsPanelLayout(pixels());
    panel->setScale(l.scale.x, l.scale.y);
    panel->setPosition(l.x, l.y);
  }
  layOutOptionControls();
  layOutOpeningPiece();
  if (endLaidOut_ == EndLayout::intro)
    applyEndLayout(sprite(T::JUMPLTF, 2), sprite(T::JUMPLTF, 3), sprite(T::JUMPLTF, 4), sprite(T::JUMPLTF, 7));
  if (endLaidOut_ == EndLayout::skipped)
    applyEndLayout(sprite(T::MORE2, 2), sprite(T::MORE2, 3), sprite(T::MORE2, 4), sprite(T::MORE2, 5));
}

// --- the skip ------------------------------------------------------------------------------

void TitleScene::armSkip() {
  // A second listener would overwrite the first one's id, and the first could then no longer be
  // removed.
  if (skipListener_) return;
  skipListener_ = engine().input().addScreenListener([this](const engine::TouchEvent& ev) { return skipTouch(ev); });
}

void TitleScene::disarmSkip() {
  // Zero means no listener. The check lets the timed step, skipTouch and skipIntro all call this
  // in any order.
  if (!skipListener_) return;
  engine().input().removeScreenListener(skipListener_);
  skipListener_ = 0;
}

bool TitleScene::skipTouch(const engine::TouchEvent& ev) {
  // Only a touch that begins while armed is the skip's: the later phases of one that began
  // before (a tap that straddled the arming, likely when a slow page packs several frames
  // into one pass) once ended the watch and left the title deaf until the intro's end.
  if (ev.phase != engine::TouchPhase::began) return false;
  disarmSkip();
  skipIntro();
  return true;
}

// The intro's timers are not cancelled: later steps go on with their own sprites while the MORE2
// ones show the still title. animcancel_ keeps those steps from starting music1_ or showing the
// buttons again.
void TitleScene::skipIntro() {
  auto setShown = [this](std::size_t p, bool on) {
    if (auto s = sprite(T::MORE2, p).lock()) s->setVisible(on);
  };
  setShown(1, true);
  if (showsHiddenImage(true)) {
    setShown(3, true);
    setShown(2, false);
  } else if (showsHiddenImage(false)) {
    setShown(2, true);
    setShown(3, false);
  }
  endLaidOut_ = EndLayout::skipped;
  applyEndLayout(sprite(T::MORE2, 2), sprite(T::MORE2, 3), sprite(T::MORE2, 4), sprite(T::MORE2, 5));
  for (std::size_t p : {4u, 5u, 6u}) setShown(p, true);
  show({titlebutton::play, titlebutton::options});
  animcancel_ = true;
  engine().audio().play(1, music2_, engine::Loops::endless());
  engine().audio().resume(1);
  releaseIntroSounds();
  disarmSkip();
}

void TitleScene::releaseIntroSounds() {
  // Each handle is emptied once disposed, so a second call passes over it and a later flash finds
  // an empty one.
  for (auto& s : introSounds_)
    if (s) {
      engine().audio().dispose(s);
      s = {};
    }
}

}  // namespace game
