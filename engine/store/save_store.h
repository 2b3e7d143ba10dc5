#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

namespace store_detail {
struct StoreCore;
}

// A handle on one save box: an in-memory copy of what the device held when the box was
// opened, plus this handle's own writes. It never sees another handle's later commits.
// Values are booleans; a key that was never stored has no value at all.
class SaveBox {
 public:
  SaveBox() = default;  // a handle on nothing: holds nothing, persists nowhere

  const std::string& name() const { return name_; }

  // Sets the in-memory value only when the key has none; writes nothing to the device.
  void seedValue(const std::string& key, bool value);
  // Sets the in-memory value.
  void storeValue(const std::string& key, bool value);
  // Writes the whole in-memory box to the device (at the end of the current event).
  void persistBox();
  // True only when the key holds exactly this value; a key with no value equals neither.
  bool valueEquals(const std::string& key, bool value) const;
  // storeValue and then, at once, persistBox.
  void commitValue(const std::string& key, bool value);

  std::optional<bool> value(const std::string& key) const;

 private:
  friend class SaveStore;
  std::weak_ptr<store_detail::StoreCore> core_;  // empty once the store is gone
  std::string name_;
  std::map<std::string, bool> values_;
};

struct StoredValue {
  std::string box;
  std::string key;
  bool value = false;
  bool operator==(const StoredValue&) const = default;
};

// The save boxes of one device, in one SQLite database file inside a user-data folder.
// Until a folder is opened (or when it cannot be used) the store lives in memory only.
//
// Persists are queued, and at the end of every event the engine hands what the event
// queued to the store's writer (platform::BackgroundWorker), which commits each event's batch in one
// transaction, in order; the game reads from the in-memory view and never waits for the disk. So the
// device holds every event whole or not at all, and always a prefix of the events. A file
// that cannot be read is moved aside (kept under a timestamped name) and replaced by a fresh
// store holding every key that could still be read from it, with one console line saying so.
class SaveStore {
 public:
  static constexpr const char* kFileName = "saves.db";

  SaveStore();
  ~SaveStore();  // flushes, waits for the writes and closes
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // Opens the store file in the folder (created if missing), after flushing and closing
  // whatever was open; what was held before is dropped in favour of what the file holds.
  // Returns false when the store stays in memory only (the console says why).
  bool open(const std::filesystem::path& folder);
  // Flushes, closes the file and goes on in memory only, with nothing held.
  void close();
  bool persistent() const;
  // The database file while one is open; empty otherwise.
  std::filesystem::path file() const;

  // A handle loaded with what the device holds for the box (nothing if never persisted).
  SaveBox openSaveBox(const std::string& name);

  // Writes every queued persist in one transaction and waits until everything handed over
  // is on the device. A failed write is reported on the console; the values stay in memory.
  void flush();
  // Hands every queued persist to the writer as one transaction, without waiting.
  void flushInBackground();
  // Waits until everything handed over is on the device; may be called from any thread.
  void waitForWrites();
  std::size_t pendingBoxes() const;
  // How many batches the writer has finished (written or failed) since the store was made:
  // a platform that makes files lasting in a step of its own takes a change as its cue.
  std::uint64_t writesDone() const;
  // The boxes whose latest write did not reach the file (the console said why at the time):
  // they are kept in memory only. Sorted; what was handed over so far, so flush first.
  std::vector<std::string> unsavedBoxes() const;

  // Every stored value as the device holds it (queued persists included), by box and key.
  std::vector<StoredValue> storedValues() const;
  // Commits each key in the box of its own name, as a handle would, in one go.
  void commitKeys(const std::map<std::string, bool>& values);

  // The platform's writable folder for this organisation and application; empty when the
  // platform offers none.
  static std::filesystem::path userDataFolder(const std::string& organisation, const std::string& application);

 private:
  std::shared_ptr<store_detail::StoreCore> core_;
};

}  // namespace engine
