/*
 * Keeps the table of boolean save keys and the handles through which a scene reads and writes
 * them. The catalogue is built once, on first use, and stays fixed; keys added at run time sit in
 * a separate list shared by the whole program, which AddedSaveKeys objects fill and empty. Lookups
 * try the catalogue's index first, then that list. SaveBoxes takes its seed values from those
 * lookups and walks both sources in order to erase progress.
 */
#include "runtime/save_keys.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/core/log.h"

namespace game {

std::string silverCoinKey(int level, int coin) { return "lv" + std::to_string(level) + "s" + std::to_string(coin); }
std::string goldCoinKey(int level, int coin) { return "lv" + std::to_string(level) + "g" + std::to_string(coin); }
std::string restartSpotKey(int location) { return "loc" + std::to_string(location); }
std::string unlockedKey(int location) { return "owm" + std::to_string(location); }
std::string revealKey(int location) { return "owm" + std::to_string(location) + "anim"; }
std::string firstClearGuardKey(int location) {
  // Level 2's guard kept its own name; the family proper starts at location 4.
  return location == 3 ? "owm3animUrb2" : revealKey(location) + "Mall";
}

namespace {

std::vector<SaveKeyInfo> buildCatalogue() {
  std::vector<SaveKeyInfo> keys;
  // The add lambda captures step by reference, so a key gets the number assigned most recently
  // before its add call. Moving an add past an assignment changes its erase group.
  int step = 0;
  // Fresh and erase values agree for every key: an erase leaves what a new device reads.
  const auto add = [&](std::string name, SaveKeyFamily family, bool value) {
    keys.push_back({std::move(name), family, value, value, step});
  };
  using F = SaveKeyFamily;

  step = 1;
  add("scene1true", F::openingStory, true);
  step = 2;
  for (int n = 2; n <= 4; ++n) {
    add("scene" + std::to_string(n) + "true", F::chapterStory, false);
    add("scene" + std::to_string(n) + "true1st", F::chapterEntered, false);
  }
  step = 3;
  add("final5movie", F::fullerEnding, false);
  add("hiddenimage", F::titlePicture, false);
  step = 4;
  // Each level adds its three silver keys, then its three gold ones: 21 levels make 126 keys.
  // Level 22 has only the single key added after the loop.
  for (int level = 1; level <= 21; ++level) {
    for (int coin = 1; coin <= 3; ++coin) add(silverCoinKey(level, coin), F::silverCoin, false);
    for (int coin = 1; coin <= 3; ++coin) add(goldCoinKey(level, coin), F::goldCoin, false);
  }
  add("lv22g2", F::bonusGold, false);
  step = 5;
  add("unlok", F::challengeUnlocked, false);
  add("b2unlok", F::finalChallenge, false);
  step = 6;
  // Location 1 is the one restart spot that starts true. Its group comes before the others, so an
  // erase sets loc1 before it clears loc2 to loc21.
  add(restartSpotKey(1), F::restartSpot, true);
  step = 7;
  for (int n = 2; n <= 21; ++n) add(restartSpotKey(n), F::restartSpot, false);
  step = 8;
  add(unlockedKey(1), F::mapFresh, true);
  step = 9;
  for (int n = 2; n <= 22; ++n) {
    add(unlockedKey(n), F::locationUnlocked, false);
    add(revealKey(n), F::revealPending, n == 2);  // the first map visit reveals location 2
  }
  step = 10;
  // Guards start true, unlike the unlock keys of the same locations, and location 2 has none.
  for (int n = 3; n <= 22; ++n) add(firstClearGuardKey(n), F::firstClearGuard, true);
  return keys;
}

// A list, so that a key's entry stays put as others come and go.
std::list<SaveKeyInfo>& addedKeys() {
  static std::list<SaveKeyInfo> keys;
  return keys;
}

const std::unordered_map<std::string_view, const SaveKeyInfo*>& index() {
  // The map's views and pointers refer to strings and entries inside the catalogue, which is const
  // and never reallocates. Added keys are left out because they can vanish while this index lives
  // on.
  static const auto byName = [] {
    std::unordered_map<std::string_view, const SaveKeyInfo*> m;
    for (const auto& k : saveKeyCatalogue()) m.emplace(k.name, &k);
    return m;
  }();
  return byName;
}

}  // namespace

const std::vector<SaveKeyInfo>& saveKeyCatalogue() {
  static const std::vector<SaveKeyInfo> catalogue = buildCatalogue();
  return catalogue;
}

// Pointers to added keys are good only while the AddedSaveKeys object that brought them lives, so
// fetch the list afresh rather than keeping it.
std::vector<const SaveKeyInfo*> allSaveKeys() {
  std::vector<const SaveKeyInfo*> all;
  for (const SaveKeyInfo& k : saveKeyCatalogue()) all.push_back(&k);
  for (const SaveKeyInfo& k : addedKeys()) all.push_back(&k);
  return all;
}

const SaveKeyInfo* findSaveKey(std::string_view name) {
  if (auto it = index().find(name); it != index().end()) return it->second;
  for (const SaveKeyInfo& k : addedKeys())
    if (k.name == name) return &k;
  return nullptr;
}

// All names are checked before the first is added. If the constructor throws, the destructor
// doesn't run, so entries added before the throw would stay in the shared list.
AddedSaveKeys::AddedSaveKeys(const std::vector<SaveKeyInfo>& keys) {
  for (const SaveKeyInfo& k : keys)
    if (findSaveKey(k.name)) throw std::invalid_argument("\"" + k.name + "\" is a save key already");
  for (const SaveKeyInfo& k : keys) {
    addedKeys().push_back(k);
    names_.push_back(k.name);
  }
}

AddedSaveKeys::~AddedSaveKeys() {
  // Removal goes by name, which leaves the entries of other AddedSaveKeys objects in place.
  addedKeys().remove_if([this](const SaveKeyInfo& k) { return std::count(names_.begin(), names_.end(), k.name) > 0; });
}

bool isCoinKey(std::string_view name) {
  const SaveKeyInfo* k = findSaveKey(name);
  // An unknown name gives a null entry and so counts as no coin.
  return k && (k->family == SaveKeyFamily::silverCoin || k->family == SaveKeyFamily::goldCoin ||
               k->family == SaveKeyFamily::bonusGold);
}

// --- SaveBoxes ---------------------------------------------------------------

engine::SaveBox& SaveBoxes::openOne(std::string_view name) {
  // The slot is made or reused, and opening again replaces the handle in it. Map nodes don't move,
  // so the returned reference survives later openings of other boxes.
  auto& slot = boxes_[std::string(name)];
  slot = store_->openSaveBox(std::string(name));
  return slot;
}

void SaveBoxes::openSeeded(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    engine::SaveBox& b = openOne(name);
    // A name without an entry has no fresh value to seed, but its box stays in the set, so a later
    // box() call finds it.
    if (const SaveKeyInfo* k = findSaveKey(name))
      b.seedValue(k->name, k->freshValue);
    else
      engine::logLine("save keys: \"" + std::string(name) + "\" is not a save key; opened without a seed");
  }
}

void SaveBoxes::openSeeded(const std::vector<std::string>& names) {
  for (const std::string& name : names) openSeeded({std::string_view(name)});
}

void SaveBoxes::openUnseeded(const std::vector<std::string>& names) {
  for (const std::string& name : names) openOne(name);
}

engine::SaveBox& SaveBoxes::box(std::string_view name) {
  if (auto it = boxes_.find(name); it != boxes_.end()) return it->second;
  engine::logLine("save keys: box \"" + std::string(name) + "\" used without being opened first");
  return openOne(name);
}

bool SaveBoxes::is(std::string_view name, bool value) const {
  // Being const, this can't open a missing box as box() does. It answers false whichever value is
  // asked about, so false for true doesn't imply true for false.
  if (auto it = boxes_.find(name); it != boxes_.end()) return it->second.valueEquals(it->second.name(), value);
  engine::logLine("save keys: box \"" + std::string(name) + "\" read without being opened first");
  return false;
}

void SaveBoxes::commit(std::string_view name, bool value) {
  engine::SaveBox& b = box(name);
  b.commitValue(b.name(), value);
}

void SaveBoxes::eraseProgress() {
  auto erase = [this](const SaveKeyInfo& k) {
    // Testing has() first avoids the console line box() writes for an unopened box, which is
    // expected here. No seed is needed, as the erase value is committed straight after.
    engine::SaveBox& b = has(k.name) ? box(k.name) : openOne(k.name);
    b.commitValue(k.name, k.eraseValue);
  };
  for (const SaveKeyInfo* k : allSaveKeys()) erase(*k);
}

}  // namespace game
