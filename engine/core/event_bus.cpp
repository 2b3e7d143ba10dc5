/*
 * Keeps named listeners for each event and runs them in registration order. Removal during a
 * dispatch only marks an entry; compact() erases marked entries once the outermost dispatch has
 * ended, so nested dispatches never lose entries under them. Serials tell entries apart across a
 * remove and re-add under the same name, which is how a dispatch knows what was there when it
 * began.
 */
#include "engine/core/event_bus.h"

#include <algorithm>

namespace engine {

void EventBus::add(const std::string& event, const std::string& name, Listener fn) {
  auto& list = listeners_[event];
  for (auto& e : list) {
    if (!e.removed && e.name == name) {
      // The serial stays, so if a running dispatch has not yet reached this entry, it calls the
      // new function.
      e.fn = std::move(fn);
      return;
    }
  }
  list.push_back(Entry{name, std::move(fn), nextSerial_++});
}

std::string EventBus::addAnonymous(const std::string& event, Listener fn) {
  // Appended, not "#" + ...: GCC 12 at -O3 warns falsely (-Wrestrict) about the prepend.
  std::string name = "#";
  // add() uses up this serial when it appends the entry, so the next anonymous name differs.
  name += std::to_string(nextSerial_);
  add(event, name, std::move(fn));
  return name;
}

void EventBus::remove(const std::string& event, const std::string& name) {
  auto it = listeners_.find(event);
  if (it == listeners_.end()) return;
  for (auto& e : it->second) {
    if (!e.removed && e.name == name) {
      e.removed = true;
      e.fn = nullptr;
    }
  }
  // Within a dispatch the entry stays, marked, until the outermost one ends.
  if (dispatchDepth_ == 0) compact();
}

bool EventBus::has(const std::string& event, const std::string& name) const {
  auto it = listeners_.find(event);
  if (it == listeners_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(),
                     [&](const Entry& e) { return !e.removed && e.name == name; });
}

std::size_t EventBus::count(const std::string& event) const {
  auto it = listeners_.find(event);
  if (it == listeners_.end()) return 0;
  return static_cast<std::size_t>(
      std::count_if(it->second.begin(), it->second.end(), [](const Entry& e) { return !e.removed; }));
}

std::vector<std::pair<std::string, std::string>> EventBus::registrations() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [event, list] : listeners_)
    for (const auto& e : list)
      if (!e.removed) out.emplace_back(event, e.name);
  return out;
}

void EventBus::dispatch(const std::string& event, std::any payload) {
  auto it = listeners_.find(event);
  if (it == listeners_.end() || it->second.empty()) return;
  BusEvent ev{event, std::move(payload)};
  // Serials present when the dispatch began; later additions wait for the next dispatch.
  std::vector<std::uint64_t> serials;
  serials.reserve(it->second.size());
  for (const auto& e : it->second)
    if (!e.removed) serials.push_back(e.serial);
  ++dispatchDepth_;
  for (std::uint64_t serial : serials) {
    // Looked up afresh for each serial, since a listener may have appended to this list and moved
    // its storage.
    auto& list = listeners_[event];
    auto found = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.serial == serial; });
    if (found == list.end() || found->removed) continue;
    Listener fn = found->fn;  // a copy: the listener may replace or remove itself
    fn(ev);
  }
  --dispatchDepth_;
  // A nested dispatch returns with the depth still above zero and leaves the erasing to the outer
  // one.
  if (dispatchDepth_ == 0) compact();
}

void EventBus::compact() {
  for (auto& [event, list] : listeners_)
    list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return e.removed; }), list.end());
}

}  // namespace engine
