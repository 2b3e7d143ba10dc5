#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct BusEvent {
  std::string name;
  std::any payload;  // event-specific data; empty for custom events without data
};

// Listeners on named events. A listener is registered under a name: registering the
// same (event, name) again keeps the one registration (and its place in the order)
// but takes the new function. The game uses names such as "crateMain" for "frame",
// so a later scene can take the listener off by name without holding it.
class EventBus {
 public:
  using Listener = std::function<void(const BusEvent&)>;

  void add(const std::string& event, const std::string& name, Listener fn);
  // Registers under a fresh unique name and returns it.
  std::string addAnonymous(const std::string& event, Listener fn);
  // Does nothing when nothing of that name is registered for the event.
  void remove(const std::string& event, const std::string& name);
  bool has(const std::string& event, const std::string& name) const;
  std::size_t count(const std::string& event) const;
  // Every live registration as (event, name), events in name order, each in registration order.
  std::vector<std::pair<std::string, std::string>> registrations() const;

  // Runs the listeners in registration order. A listener removed during the dispatch
  // is not called after its removal; one added during the dispatch waits for the next.
  void dispatch(const std::string& event, std::any payload = {});

 private:
  struct Entry {
    std::string name;
    Listener fn;
    std::uint64_t serial;
    bool removed = false;
  };
  std::map<std::string, std::vector<Entry>> listeners_;
  std::uint64_t nextSerial_ = 1;
  int dispatchDepth_ = 0;
  void compact();
};

}  // namespace engine
