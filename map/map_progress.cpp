// Progress and unlock: pending reveals are committed 910 ms after the build, unlocked
// locations open their gates, path dots and markers, and a newly unlocked location plays
// its timed reveal.
#include "engine/engine.h"
#include "map/map_scene.h"

namespace worldmap {

namespace {
constexpr double kLookMs = 1000;  // the turn to the spot, done before its drop falls at 1550
constexpr double kInViewMargin = 48;
}  // namespace

bool MapScene::inView(MapPoint p) const {
  // As the view stands on the character, which it may not have been put on yet this frame.
  auto c = crate_.at(1);
  if (!c) return true;
  const engine::Stage::Area area = const_cast<MapScene*>(this)->engine().stage().shownArea();
  const CameraOffset off = cameraOffset(pixels_);
  const double x = p.x + off.x - c->x(), y = p.y + off.y - c->y();
  return x >= area.left + kInViewMargin && x <= area.right - kInViewMargin && y >= area.top + kInViewMargin &&
         y <= area.bottom - kInViewMargin;
}

void MapScene::lookAtReveal(int n) {
  const SpotRow* row = laterSpot(n);
  if (!row || inView(row->stand())) return;
  lookAt_ = row->stand();
  if (!look_) look_ = std::make_shared<RevealLook>();
  engine::TweenSpec turn;
  turn.alpha = 1;
  turn.timeMs = kLookMs;
  engine().tweens().to(std::weak_ptr<engine::Tweenable>(look_), std::move(turn));
}

void MapScene::lookBack() {
  if (!look_ || !lookAt_) return;
  engine::TweenSpec back;
  back.alpha = 0;
  back.timeMs = kLookMs;
  back.onComplete = [this] { lookAt_.reset(); };
  engine().tweens().to(std::weak_ptr<engine::Tweenable>(look_), std::move(back));
}

MapPoint MapScene::cameraTarget() const {
  auto c = crate_.at(1);
  const MapPoint at{c->x(), c->y()};
  if (!lookAt_ || !look_) return at;
  // The spot in the middle of the shown width, at the character's height on the screen.
  const engine::Stage::Area area = const_cast<MapScene*>(this)->engine().stage().shownArea();
  const MapPoint spot{lookAt_->x + cameraOffset(pixels_).x - (area.left + area.right) / 2, lookAt_->y};
  const double k = look_->share;
  return {at.x + (spot.x - at.x) * k, at.y + (spot.y - at.y) * k};
}

void MapScene::setAlphas(const AlphaSet& set) {
  const engine::SpriteList& l = list(set.list);
  for (std::size_t i = set.range.first; set.range.first && i <= set.range.last; ++i) setAlpha(l[i], set.alpha);
}

void MapScene::persistReveal(int n) {
  std::vector<std::string> keys = {game::revealKey(n), game::unlockedKey(n)};
  boxes_.box(keys[0]).storeValue(keys[0], false);
  boxes_.box(keys[1]).storeValue(keys[1], true);
  if (locationRow(n).clearsFreshMap) {
    keys.push_back(game::unlockedKey(1));
    boxes_.box(keys[2]).storeValue(keys[2], false);
  }
  for (const std::string& k : keys) boxes_.box(k).persistBox();
}

void MapScene::armReveals() {
  // A later spot opens once the level its row names has had its first clear: its reveal flag
  // is set here, as a level sets the flag of the location after it.
  for (const SpotRow& spot : laterSpots()) {
    const auto opener = firstClearRecord(spot.opensAfter);
    const std::string reveal = game::revealKey(spot.spot);
    if (opener && key(opener->first) == opener->second && !key(game::unlockedKey(spot.spot)) && !key(reveal))
      boxes_.commit(reveal, true);
  }
  for (const LocationRow& row : locationTable()) {
    const int n = row.n;
    if (!key(game::revealKey(n))) continue;
    revealPending(n) = true;
    const engine::TimerId id = timers().after(910, [this, n] { persistReveal(n); });
    if (n == 2) timer1s4owm_.add(id);
  }
}

void MapScene::openLocations() {
  const std::vector<LocationRow>& rows = locationTable();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const LocationRow& row = rows[i];
    const int n = row.n;
    if (!key(game::unlockedKey(n))) continue;
    // It opens its own gate and closes the one beyond it, which that location opens again.
    gate(n) = true;
    if (i + 1 < rows.size()) gate(rows[i + 1].n) = false;
    setAlphas({Family::pathDots, row.dots, 0.7});
    for (std::size_t m : row.markers) setAlpha(locations_[m], 1);
    for (const AlphaSet& set : row.further) setAlphas(set);
    globals_->lvAnim1st = false;
    revealPending(n) = false;
  }
}

void MapScene::hideFreshMap() {
  if (!key(game::unlockedKey(1))) return;
  setAlphas({Family::pathDots, {1, 72}, 0});
  setAlphas({Family::locations, {1, 23}, 0});
  for (const SpotRow& spot : laterSpots()) {
    setAlphas({Family::pathDots, spot.dots, 0});
    setAlpha(locations_[spot.marker], 0);
  }
  for (const LocationRow& row : locationTable()) gate(row.n) = false;
  gate(kBridgeTop) = false;
}

void MapScene::playReveals() {
  for (const RevealRow& row : revealTable())
    if (revealPending(row.n) == true) playReveal(row);
}

void MapScene::playReveal(const RevealRow& row) {
  const int n = row.n;
  const LocationRow where = locationRow(n);
  std::vector<engine::TimerId>& steps = revealSteps_[n];
  auto step = [&](double ms, std::function<void()> fn) {
    steps.push_back(timers().after(ms, std::move(fn)));
    return steps.back();
  };
  lookAtReveal(n);
  const Sprite drop = revealSprites_[row.drop];
  const Sprite pair[2] = {revealSprites_[row.drop + 1], revealSprites_[row.drop + 2]};

  const engine::TimerId first = step(1550, [this, drop, row] {
    fade(drop, 0.9, 300);
    engine::TweenSpec fall;
    fall.y = row.dropY;
    fall.timeMs = 1200;
    tween(drop, std::move(fall));
  });
  if (n == 2) timer1_.add(first);
  step(2000, [this, drop, pair, row] {
    fade(drop, 0, row.dropFadeMs);
    for (const Sprite& s : pair) fade(s, 0.9, 500);
  });
  step(2550, [this, pair, row, where] {
    for (std::size_t d = where.dots.first; d <= where.dots.last; ++d)
      fade(pathDots_[d], row.dimDot && *row.dimDot == d ? 0.4 : 0.7, row.markerFadeMs);
    for (std::size_t m : where.markers) fade(locations_[m], 1, row.markerFadeMs);
    for (int k = 0; k < 2; ++k) {
      engine::TweenSpec apart;
      apart.x = row.pairX[k];
      apart.timeMs = 1000;
      tween(pair[k], std::move(apart));
    }
    if (row.crossingHigh) {
      fade(highList_[2], 1, 1000);
      engine::TweenSpec cross;
      cross.x = 3750;
      cross.timeMs = 3500;
      tween(highList_[2], std::move(cross));
    }
    if (row.raisesHigh) fade(highList_[1], 1, 1500);
  });
  step(3500, [this, pair] {
    for (const Sprite& s : pair) fade(s, 0, 500);
  });
  if (row.crossingHigh) step(5000, [this] { fade(highList_[2], 0, 1000); });
  step(row.finalMs, [this, n] { finishReveal(n); });
}

void MapScene::finishReveal(int n) {
  revealSteps_.erase(n);
  lookBack();
  gate(n) = true;
  revealPending(n) = false;
  globals_->lvAnim1st = false;
  setVisible(buttons_[button::go], true);
  offerGo();
  setVisible(buttons_[button::pause], true);
  armPause();
}

void MapScene::cancelReveals() {
  // A reveal cut short counts as finished: it opens its gate, and nothing more is shown.
  for (auto& [n, steps] : revealSteps_) {
    for (engine::TimerId id : steps) engine().timers().cancel(id);
    gate(n) = true;
    revealPending(n) = false;
    globals_->lvAnim1st = false;
  }
  revealSteps_.clear();
  if (look_) engine().tweens().cancelAllOf(look_.get());
  lookAt_.reset();
}

}  // namespace worldmap
