#pragma once
#include <initializer_list>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/save_store.h"

namespace game {

// Every key the game saves lives in a box of its own name.
enum class SaveKeyFamily {
  silverCoin,        // lvNsK: silver coin K of level N taken
  goldCoin,          // lvNgK: gold coin K of level N taken (challenge)
  bonusGold,         // lv22g2
  restartSpot,       // locN: where the map character starts
  mapFresh,          // owm1: nothing beyond location 1 unlocked yet
  locationUnlocked,  // owmN
  revealPending,     // owmNanim
  firstClearGuard,   // owm3animUrb2, owmNanimMall
  openingStory,      // scene1true
  chapterStory,      // sceneNtrue
  chapterEntered,    // sceneNtrue1st
  challengeUnlocked, // unlok
  finalChallenge,    // b2unlok
  fullerEnding,      // final5movie
  titlePicture,      // hiddenimage
};

struct SaveKeyInfo {
  std::string name;
  SaveKeyFamily family;
  bool freshValue;  // what a reader sees on a fresh install
  bool eraseValue;  // what erase progress stores
  int eraseStep;    // 1..10: the group of the erase it belongs to
};

// The game's own keys, in the order erase progress commits them.
const std::vector<SaveKeyInfo>& saveKeyCatalogue();
// Every save key: the catalogue's, then those added (the map's later spots', a test level's),
// in the order erase progress commits them. Every list of keys a scene opens comes from here.
std::vector<const SaveKeyInfo*> allSaveKeys();
// Null for a name that is not a save key (of the catalogue or added).
const SaveKeyInfo* findSaveKey(std::string_view name);

// Keys that join the catalogue for as long as the object lives (a later map spot's, a level
// that lives only in the tests); erase progress commits them after the catalogue's. Throws for
// a name that is a save key already.
class AddedSaveKeys {
 public:
  explicit AddedSaveKeys(const std::vector<SaveKeyInfo>& keys);
  ~AddedSaveKeys();
  AddedSaveKeys(const AddedSaveKeys&) = delete;
  AddedSaveKeys& operator=(const AddedSaveKeys&) = delete;

 private:
  std::vector<std::string> names_;
};
bool isCoinKey(std::string_view name);

// Names of the generated families, for modules that address them by number.
std::string silverCoinKey(int level, int coin);  // lvNsK
std::string goldCoinKey(int level, int coin);    // lvNgK
std::string restartSpotKey(int location);        // locN
std::string unlockedKey(int location);           // owmN (owm1 for 1)
std::string revealKey(int location);             // owmNanim, N >= 2
std::string firstClearGuardKey(int location);    // owm3animUrb2 for 3, owmNanimMall for 4..22

// A scene's handles, one box per key, opened at the top of its prepare step.
class SaveBoxes {
 public:
  explicit SaveBoxes(engine::SaveStore& store) : store_(&store) {}

  // Opens the boxes and seeds each with its fresh value from the catalogue.
  void openSeeded(std::initializer_list<std::string_view> names);
  void openSeeded(const std::vector<std::string>& names);
  // Opens the boxes without seeding them (the title's coin keys).
  void openUnseeded(const std::vector<std::string>& names);

  bool has(std::string_view name) const { return boxes_.find(name) != boxes_.end(); }
  // The handle of the key's box. A box the set did not open is a fault of the scene: the
  // console says so and the box is opened then, unseeded.
  engine::SaveBox& box(std::string_view name);
  // valueEquals on the key's own box; false (with a console line) for a box not opened.
  bool is(std::string_view name, bool value) const;
  void commit(std::string_view name, bool value);

  // Erase progress: commits every save key (allSaveKeys) with its erase value, in order,
  // through this set's handles (opening any box the set does not hold yet).
  void eraseProgress();

  engine::SaveStore& store() { return *store_; }

 private:
  engine::SaveStore* store_;
  std::map<std::string, engine::SaveBox, std::less<>> boxes_;
  engine::SaveBox& openOne(std::string_view name);
};

}  // namespace game
