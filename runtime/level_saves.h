#pragma once
#include <map>
#include <memory>
#include <string>

namespace game {

// The level's side of the save store: boolean keys, seeded, compared and committed.
// It belongs to the application, not to a scene, so a delayed write made after a scene
// has gone still lands (the first-clear guard).
class LevelSaves {
 public:
  virtual ~LevelSaves() = default;
  // Gives the key its default for this run without persisting it.
  virtual void seedValue(const std::string& key, bool value) = 0;
  virtual bool valueEquals(const std::string& key, bool value) const = 0;
  // Stores and persists at once.
  virtual void commitValue(const std::string& key, bool value) = 0;
};

// Keys kept in memory: seeds sit under what was committed. For tests and until a store is
// wired in at start-up.
class MemorySaves : public LevelSaves {
 public:
  void seedValue(const std::string& key, bool value) override { seeds_[key] = value; }
  bool valueEquals(const std::string& key, bool value) const override {
    auto c = committed_.find(key);
    if (c != committed_.end()) return c->second == value;
    auto s = seeds_.find(key);
    return s != seeds_.end() && s->second == value;
  }
  void commitValue(const std::string& key, bool value) override {
    committed_[key] = value;
    ++commits_;
  }
  bool hasCommitted(const std::string& key) const { return committed_.count(key) != 0; }
  int commitCount() const { return commits_; }
  const std::map<std::string, bool>& committed() const { return committed_; }

 private:
  std::map<std::string, bool> seeds_;
  std::map<std::string, bool> committed_;
  int commits_ = 0;
};

}  // namespace game
