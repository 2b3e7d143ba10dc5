/*
 * Pins how a bus treats listeners keyed by event and listener name: replacing, removing and adding
 * them, also while a dispatch runs, and the order of calls. The first three cases drive a bare bus
 * by hand; the last lets an engine dispatch "frame" itself. Callbacks write to locals captured by
 * reference, so nothing may be dispatched once those are gone.
 */
#include "engine/core/event_bus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

TEST(EventBus, SameNameRegisteredTwiceKeepsOneRegistrationAndItsPlace) {
  engine::EventBus bus;
  std::vector<std::string> calls;
  bus.add("frame", "crateMain", [&](const engine::BusEvent&) { calls.push_back("old"); });
  bus.add("frame", "camera", [&](const engine::BusEvent&) { calls.push_back("camera"); });
  // The same event and name replace the callback but keep the slot, so "new" runs ahead of
  // "camera".
  bus.add("frame", "crateMain", [&](const engine::BusEvent&) { calls.push_back("new"); });
  bus.dispatch("frame");
  EXPECT_EQ(calls, (std::vector<std::string>{"new", "camera"}));
  EXPECT_EQ(bus.count("frame"), 2u);
  using Names = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(bus.registrations(), (Names{{"frame", "crateMain"}, {"frame", "camera"}}));
}

TEST(EventBus, ListenersMayRemoveThemselvesOrOthersAndAddDuringDispatch) {
  engine::EventBus bus;
  std::vector<std::string> calls;
  bus.add("frame", "a", [&](const engine::BusEvent&) {
    calls.push_back("a");
    bus.remove("frame", "a");
    bus.remove("frame", "b");
    // Added mid-dispatch, "c" is not called in the running pass; its first call comes from the
    // second dispatch.
    bus.add("frame", "c", [&](const engine::BusEvent&) { calls.push_back("c"); });
    // Removed during the dispatch: gone from the registrations at once, not at its end.
    EXPECT_EQ(bus.registrations(), (std::vector<std::pair<std::string, std::string>>{{"frame", "c"}}));
  });
  bus.add("frame", "b", [&](const engine::BusEvent&) { calls.push_back("b"); });
  bus.dispatch("frame");
  bus.dispatch("frame");
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

TEST(EventBus, RemovingWhatIsNotRegisteredDoesNothing) {
  engine::EventBus bus;
  bus.remove("frame", "crateMain");
  bus.remove("never", "x");
  int n = 0;
  bus.add("charCollide", "crate", [&](const engine::BusEvent& ev) { n += std::any_cast<int>(ev.payload); });
  // The key is the pair: "crate" sits under "charCollide", so this removes nothing and n still
  // reaches 5.
  bus.remove("frame", "crate");
  bus.dispatch("charCollide", 5);
  EXPECT_EQ(n, 5);
}

TEST(EventBus, FrameEventReachesListenersInRegistrationOrderEveryFrame) {
  engine::Engine e;
  std::vector<std::int64_t> frames;
  e.bus().add("frame", "probe", [&](const engine::BusEvent& ev) {
    frames.push_back(std::any_cast<engine::FrameEvent>(ev.payload).frame);
  });
  e.runFrames(3);
  EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 3}));
}

}  // namespace
