// The spot panel: the character's contacts with the spot sensors keep the current spot,
// name its level on the panel and show the coins taken in the current mode.
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "map/map_scene.h"

namespace worldmap {


void MapScene::lightPanel(bool lit) {
  const auto& alpha = litAlpha();
  for (std::size_t k = 1; k <= 8; ++k) fade(light_[k], lit ? alpha[k] : 0);
  for (std::size_t p : {panel::glow, panel::glow2}) fade(hudPanel_[p], lit ? 0.9 : 0);
}

bool MapScene::silverMark(int spot, int k) const {
  auto it = silver_.find(spot);
  return it != silver_.end() && it->second[static_cast<std::size_t>(k)];
}

bool MapScene::goldMark(int spot, int k) const {
  auto it = gold_.find(spot);
  return it != gold_.end() && it->second[static_cast<std::size_t>(k)];
}

void MapScene::hideMarks(bool silver, bool gold) {
  for (std::size_t k = 0; k < 3; ++k) {
    if (silver) setVisible(hudPanel_[panel::silverMark1 + k], false);
    if (gold) setVisible(hudPanel_[panel::goldMark1 + k], false);
  }
}

// The marks an arrival shows: a level's by its coin keys; spot 22 only its gold mark 2 (the
// bonus level's gold coin), in challenge mode; the bridge top none.
void MapScene::showMarksOf(int spot, bool challenge) {
  const SensorRow* row = spotSensor(spot);
  if (!row || row->extra == SensorExtra::bridgeTop) return;
  if (row->extra == SensorExtra::finalLevel) {
    if (!challenge) return;
    setVisible(hudPanel_[panel::goldMark1], false);
    if (goldMark(kFinalSpot, 2)) setVisible(hudPanel_[panel::goldMark1 + 1], true);
    return;
  }
  for (int k = 1; k <= 3; ++k) {
    const bool taken = challenge ? goldMark(spot, k) : silverMark(spot, k);
    if (taken) setVisible(hudPanel_[(challenge ? panel::goldMark1 : panel::silverMark1) + static_cast<std::size_t>(k - 1)], true);
  }
}

void MapScene::arrive(const SensorRow& row) {
  location_ = row.spot;
  if (row.backdrop) fade(hudPanel_[row.backdrop], 0.85);
  for (std::size_t c : row.captions)
    if (c) fade(hudPanel_[c], 1);
  switch (row.extra) {
    case SensorExtra::unlockWhenUnlocked:
      if (key("unlok")) unlock_ = true;
      break;
    case SensorExtra::finalLevel:
      unlock_ = false;
      setVisible(hudPanel_[panel::lockIcon], true);
      break;
    case SensorExtra::bridgeTop:
      unlock_ = false;
      setVisible(hudPanel_[panel::lockIcon], true);
      fade(hudPanel_[panel::backdrop], 0);
      fade(hudPanel_[panel::bridgeCaption], 1);
      fade(hudPanel_[panel::bridgeCaptionAlt], 0);
      break;
    case SensorExtra::none: break;
  }
  showMarksOf(row.spot, coinchal_);
  offerGo();
}

void MapScene::showPanelOfBuiltSpot() {
  // The contact that names the spot comes when the physics starts, after the fade-in: without
  // this the map would fade in with the panel's rules and dots but no panel, which then pops in.
  builtSpot_.reset();
  auto c = crate_.at(1);
  if (!c) return;
  for (const SensorRow& row : sensorTable()) {
    auto s = normalocations_.at(row.sensor);
    if (!s) continue;
    const double w = s->width() * std::abs(s->xScale()), h = s->height() * std::abs(s->yScale());
    const double left = s->x() - s->anchorX() * w, top = s->y() - s->anchorY() * h;
    if (c->x() < left || c->x() > left + w || c->y() < top || c->y() > top + h) continue;
    builtSpot_ = row.spot;
    if (row.extra == SensorExtra::bridgeTop) {
      setAlpha(hudPanel_[panel::backdrop], 0);
      setAlpha(hudPanel_[panel::bridgeCaption], 1);
      setAlpha(hudPanel_[panel::bridgeCaptionAlt], 0);
      return;
    }
    if (row.backdrop) setAlpha(hudPanel_[row.backdrop], 0.85);
    for (std::size_t cap : row.captions)
      if (cap) setAlpha(hudPanel_[cap], 1);
    return;
  }
}

void MapScene::leave(const SensorRow& row) {
  location_ = 0;
  goHeldBack_ = false;
  if (row.extra != SensorExtra::bridgeTop || key("unlok")) hideMarks(true, true);
  if (row.backdrop) fade(hudPanel_[row.backdrop], 0);
  for (std::size_t c : row.captions)
    if (c) fade(hudPanel_[c], 0);
  switch (row.extra) {
    case SensorExtra::finalLevel:
      if (key("unlok")) setVisible(hudPanel_[panel::lockIcon], false);
      break;
    case SensorExtra::bridgeTop:
      if (key("unlok")) {
        unlock_ = true;
        setVisible(hudPanel_[panel::lockIcon], false);
      }
      for (std::size_t p : {panel::backdrop, panel::bridgeCaption, panel::bridgeCaptionAlt}) fade(hudPanel_[p], 0);
      break;
    default: break;
  }
}

void MapScene::onContact(const engine::physics::ContactEvent& ev) {
  const bool began = ev.phase == engine::physics::ContactPhase::began;
  // The walking step reads the spot as it was when the event came.
  if (location_ && *location_ == 0) {
    if (began) {
      lightPanel(true);
      hideMarks(true, true);
      armPause();
      setVisible(buttons_[button::pause], true);
      setVisible(buttons_[button::go], true);
    } else if (globals_->lvAnim1st == false) {
      lightPanel(false);
      setVisible(buttons_[button::pause], false);
      setVisible(buttons_[button::go], false);
      disarmPause();
    }
  }
  const SensorRow* row = sensorRow(ev.otherFields().str("myName"));
  if (!row) return;
  if (began)
    arrive(*row);
  else
    leave(*row);
}

}  // namespace worldmap
