/*
 * Checks how touches, keys and pad buttons travel from the input object to listeners. An unfocused
 * touch is hit-tested against the stage, front object first, then offered to the screen listeners,
 * and stops at the first listener that returns true; a focused touch goes to its object instead of
 * being hit-tested. Most tests place 20 by 20 boxes, send touches directly or through the queue,
 * and compare the journal the listeners wrote. The later tests cover changes made during a
 * dispatch and queued input, which is delivered when a frame runs or when the game goes away.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

using engine::Color;
using engine::TouchEvent;
using engine::TouchPhase;

// Googletest builds a new fixture for each test, so the engine, its listeners and the journal
// start afresh. The listeners capture the fixture and write to its journal.
struct InputFixture : ::testing::Test {
  engine::Engine e;
  std::vector<std::string> journal;
  engine::Input& in() { return e.input(); }
  engine::Group& root() { return e.stage().root(); }

  // A 20 by 20 box centred at (x, y) whose listener writes "name:phase" and returns `handles`.
  std::shared_ptr<engine::RectShape> box(const std::string& name, double x, double y, bool handles = true,
                                         engine::Group* parent = nullptr) {
    auto b = (parent ? *parent : root()).make<engine::RectShape>(20, 20, Color{});
    b->setPosition(x, y);
    listen(*b, name, handles);
    return b;
  }
  // The return value decides whether the touch goes on: false lets the next object or the screen
  // have it, true ends the dispatch there.
  void listen(engine::DisplayObject& obj, const std::string& name, bool handles) {
    obj.addTouchListener([this, name, handles](const TouchEvent& ev) {
      journal.push_back(name + ":" + engine::touchPhaseName(ev.phase));
      return handles;
    });
  }
  // Returns false by default, so the listener shows that a touch got as far as the screen without
  // stopping it.
  void screenListener(const std::string& name = "screen", bool handles = false) {
    in().addScreenListener([this, name, handles](const TouchEvent& ev) {
      journal.push_back(name + ":" + engine::touchPhaseName(ev.phase));
      return handles;
    });
  }
  using J = std::vector<std::string>;
};

TEST_F(InputFixture, ObjectsFrontFirstThenTheScreenUntilOneHandlesIt) {
  box("back", 50, 50, false);
  box("front", 55, 55, false);
  screenListener("screen1", true);
  screenListener("screen2");
  // "back" covers 40 to 60 and "front" 45 to 65 on both axes, so (52, 52) lies in both. The later
  // one made is in front and hears the touch first. "screen1" handles it, so "screen2" hears
  // nothing.
  in().touch(0, TouchPhase::began, 52, 52);
  EXPECT_EQ(journal, (J{"front:began", "back:began", "screen1:began"}));

  journal.clear();
  box("top", 52, 52, true);
  // Without a focus the end of a touch is hit-tested anew: "top" did not exist when the touch
  // began, yet it gets the "ended".
  in().touch(0, TouchPhase::ended, 52, 52);
  EXPECT_EQ(journal, (J{"top:ended"})) << "handled stops it there";

  journal.clear();
  in().touch(1, TouchPhase::began, 200, 200);
  EXPECT_EQ(journal, (J{"screen1:began"})) << "nothing under the finger";
}

TEST_F(InputFixture, ListenersSeeTheirTargetAndWhereTheTouchBegan) {
  auto b = box("b", 50, 50, false);
  const engine::DisplayObject* target = b.get();
  TouchEvent seen;
  b->addTouchListener([&](const TouchEvent& ev) {
    seen = ev;
    return false;
  });
  // Starts as a real object, so that the null check at the end proves the screen listener ran and
  // was given no target.
  const engine::DisplayObject* screenTarget = b.get();
  in().addScreenListener([&](const TouchEvent& ev) {
    screenTarget = ev.target;
    return false;
  });
  e.setMultitouch(true);
  in().touch(3, TouchPhase::began, 45, 46);
  // The box covers 40 to 60, so both points hit it without a focus. x and y follow the finger
  // while xStart and yStart keep the point of the "began".
  in().touch(3, TouchPhase::moved, 52, 53);
  EXPECT_EQ(seen.target, target);
  EXPECT_EQ(seen.id, 3);
  EXPECT_EQ(seen.phase, TouchPhase::moved);
  EXPECT_DOUBLE_EQ(seen.x, 52);
  EXPECT_DOUBLE_EQ(seen.xStart, 45);
  EXPECT_DOUBLE_EQ(seen.yStart, 46);
  EXPECT_EQ(screenTarget, nullptr);
}

TEST_F(InputFixture, HiddenObjectsAndChildrenOfHiddenGroupsTakeNoTouch) {
  box("under", 50, 50, true);
  auto hidden = box("hidden", 50, 50, true);
  // "hidden" lies in front of "under" and would handle the touch, so "under" hears it only if
  // hidden objects are passed over. The box in the group is itself visible; its parent alone hides
  // it.
  hidden->setVisible(false);
  auto group = root().make<engine::Group>();
  box("inHiddenGroup", 50, 50, true, group.get());
  group->setVisible(false);
  in().tap(0, 50, 50);
  EXPECT_EQ(journal, (J{"under:began", "under:ended"}));
}

TEST_F(InputFixture, HitTestsFollowTransformsThroughTheTree) {
  auto group = root().make<engine::Group>();
  group->setPosition(100, 100);
  group->setScale(2, 2);
  auto bar = group->make<engine::RectShape>(20, 4, Color{});  // 40 by 8 on screen, centred at (100, 100)
  bar->setRotation(90);                                        // now 8 across, 40 high
  bar->setXScale(-1);                                          // mirrored: same box
  listen(*bar, "bar", true);
  // On screen the bar covers x 96 to 104 and y 80 to 120. (103, 82) is just inside a corner and
  // (100, 122) is 2 below the edge. (110, 100) and (118, 100) would hit the bar if its rotation
  // were ignored, since it would then reach from 80 to 120 across.
  struct Case {
    double x, y;
    bool hit;
  } cases[] = {{100, 100, true}, {100, 118, true}, {103, 82, true}, {100, 122, false},
               {110, 100, false}, {118, 100, false}, {96.5, 100, true}};
  for (const auto& c : cases) {
    journal.clear();
    in().tap(0, c.x, c.y);
    EXPECT_EQ(!journal.empty(), c.hit) << c.x << "," << c.y;
  }
}

TEST_F(InputFixture, AGroupHearsTouchesOnItsChildrenAfterThem) {
  auto group = root().make<engine::Group>();
  listen(*group, "group", false);
  box("child", 50, 50, false, group.get());
  // The child returns false, which lets its parent hear the same phase next. The group is hit
  // through its child's box, 40 to 60, so the tap at (90, 90) further down finds nothing.
  in().tap(0, 50, 50);
  EXPECT_EQ(journal, (J{"child:began", "group:began", "child:ended", "group:ended"}));
  journal.clear();
  in().tap(0, 90, 90);
  EXPECT_TRUE(journal.empty()) << "nothing of the group there";
}

TEST_F(InputFixture, FocusKeepsATouchOnItsObjectWhereverItGoesAndEndsWithIt) {
  auto button = root().make<engine::RectShape>(20, 20, Color{});
  button->setPosition(50, 50);
  engine::DisplayObject* raw = button.get();
  button->addTouchListener([&](const TouchEvent& ev) {
    journal.push_back(std::string("button:") + engine::touchPhaseName(ev.phase));
    // Focus is taken per touch id from inside the "began", and holds from the next phase of that
    // touch on.
    if (ev.phase == TouchPhase::began) in().setFocus(raw, ev.id);
    return true;
  });
  box("other", 150, 50, true);
  screenListener();

  in().touch(0, TouchPhase::began, 50, 50);
  EXPECT_EQ(in().focus(0), raw);
  in().touch(0, TouchPhase::moved, 150, 50);  // over "other"
  // A focused touch skips both the hit test and the visibility check, so the button hears the end
  // although it is hidden, has moved away and the finger is over "other".
  button->setVisible(false);
  button->setPosition(300, 300);
  in().touch(0, TouchPhase::ended, 150, 50);
  EXPECT_EQ(journal, (J{"button:began", "button:moved", "button:ended"}));
  EXPECT_EQ(in().focus(0), nullptr) << "the focus ends with its touch";

  journal.clear();
  button->setVisible(true);
  // The same touch id starts over with no focus left from before, so "other" is found by position.
  in().touch(0, TouchPhase::began, 150, 50);
  EXPECT_EQ(journal, (J{"other:began"}));
}

TEST_F(InputFixture, ReleasedOrRemovedFocusLetsTheTouchFindItsWayAgain) {
  auto a = box("a", 50, 50, false);
  box("b", 150, 50, true);
  in().touch(0, TouchPhase::began, 50, 50);
  // Focus can also be set outside a listener while the touch is down. The first move then goes to
  // "a" although (150, 50) lies in "b".
  in().setFocus(a.get(), 0);
  in().touch(0, TouchPhase::moved, 150, 50);
  // A null object releases the focus of this touch, and the next move is hit-tested again and
  // finds "b".
  in().setFocus(nullptr, 0);
  in().touch(0, TouchPhase::moved, 150, 50);
  in().setFocus(a.get(), 0);
  // Removing the focused object drops the focus too, so the "ended" goes to "b" under the finger
  // and not to an object off the stage.
  a->removeSelf();
  in().touch(0, TouchPhase::ended, 150, 50);
  EXPECT_EQ(journal, (J{"a:began", "a:moved", "b:moved", "b:ended"}));
}

TEST_F(InputFixture, AFocusedObjectThatDoesNotHandleLeavesTheTouchToTheScreen) {
  auto a = box("a", 50, 50, false);
  box("under", 50, 50, true)->toBack();
  screenListener();
  // (80, 80) is outside both boxes, which cover 40 to 60, so only the screen hears the "began".
  in().touch(0, TouchPhase::began, 80, 80);
  in().setFocus(a.get(), 0);
  // "under" would handle a touch here, but the focus rules out hit-testing: once "a" returns false
  // the touch goes straight to the screen.
  in().touch(0, TouchPhase::ended, 50, 50);
  EXPECT_EQ(journal, (J{"screen:began", "a:ended", "screen:ended"})) << "not the object under the finger";
}

TEST_F(InputFixture, SeveralTouchesAtOnceEachWithItsOwnFocus) {
  e.setMultitouch(true);
  auto left = root().make<engine::RectShape>(20, 20, Color{});
  left->setPosition(20, 50);
  auto right = root().make<engine::RectShape>(20, 20, Color{});
  right->setPosition(100, 50);
  for (auto* obj : {left.get(), right.get()}) {
    const std::string name = obj == left.get() ? "left" : "right";
    obj->addTouchListener([this, obj, name](const TouchEvent& ev) {
      journal.push_back(name + std::to_string(ev.id) + ":" + engine::touchPhaseName(ev.phase));
      // Each focus belongs to one touch id, so taking it for touch 2 leaves that of touch 1 in
      // place.
      if (ev.phase == TouchPhase::began) in().setFocus(obj, ev.id);
      return true;
    });
  }
  in().touch(1, TouchPhase::began, 20, 50);
  in().touch(2, TouchPhase::began, 100, 50);
  EXPECT_EQ(in().activeTouches(), 2u);
  // The fingers swap places, each ending up over the other's box, and still report to the box they
  // began on.
  in().touch(1, TouchPhase::moved, 100, 50);
  in().touch(2, TouchPhase::moved, 20, 50);
  // A cancel finishes a touch as an end does: after one of each no touch is active.
  in().touch(2, TouchPhase::cancelled, 20, 50);
  in().touch(1, TouchPhase::ended, 100, 50);
  EXPECT_EQ(journal, (J{"left1:began", "right2:began", "left1:moved", "right2:moved", "right2:cancelled",
                        "left1:ended"}));
  EXPECT_EQ(in().activeTouches(), 0u);
}

TEST_F(InputFixture, WithMultitouchOffASecondFingerIsIgnoredWhole) {
  box("b", 50, 50, true);
  in().touch(1, TouchPhase::began, 50, 50);
  // Touch 1 is still down, so touch 2 is dropped from its "began" to its "ended" and "b" hears
  // none of it. Once touch 1 has ended, a new "began" of touch 2 is accepted.
  in().touch(2, TouchPhase::began, 50, 50);
  in().touch(2, TouchPhase::moved, 50, 50);
  in().touch(2, TouchPhase::ended, 50, 50);
  in().touch(1, TouchPhase::ended, 50, 50);
  in().touch(2, TouchPhase::began, 50, 50);
  EXPECT_EQ(journal, (J{"b:began", "b:ended", "b:began"}));
}

// Changes take effect at once for what the dispatch has not reached yet: an object that was
// removed, hidden or stripped of its listeners is skipped, and a listener added to it is still
// called. The object whose listener is running may remove itself without stopping the rest.
TEST(InputDispatch, ListenersMayChangeTheTreeAndTheListenersDuringADispatch) {
  using Obj = engine::DisplayObject;
  using J = std::vector<std::string>;
  struct Case {
    const char* what;
    std::function<void(engine::Engine&, Obj& front, Obj& back, J& got)> act;
    J want;
  } cases[] = {
      {"front removes back", [](auto&, auto&, auto& back, auto&) { back.removeSelf(); }, J{"front", "screen"}},
      {"front hides back", [](auto&, auto&, auto& back, auto&) { back.setVisible(false); }, J{"front", "screen"}},
      {"front removes itself", [](auto&, auto& front, auto&, auto&) { front.removeSelf(); },
       J{"front", "back", "screen"}},
      {"front drops back's listeners", [](auto&, auto&, auto& back, auto&) { back.removeAllTouchListeners(); },
       J{"front", "screen"}},
      {"front adds to back",
       [](auto&, auto&, auto& back, J& got) {
         // "back" has not been reached when this is added, so the new listener runs in the same
         // dispatch, after the one "back" already had.
         back.addTouchListener([&got](const TouchEvent&) {
           got.push_back("added");
           return false;
         });
       },
       J{"front", "back", "added", "screen"}},
      {"front clears the stage", [](engine::Engine& e, auto&, auto&, auto&) { e.stage().scenesLayer().removeSelf(); },
       J{"front", "screen"}},
      {"front drops the screen listeners",
       [](engine::Engine& e, auto&, auto&, auto&) { e.input().removeScreenListener(1); }, J{"front", "back"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine per case keeps one case's changes to the stage and the listeners out of the
    // next, and lets the listener ids start again.
    engine::Engine e;
    J got;
    auto& layer = e.stage().scenesLayer();
    auto back = layer.make<engine::RectShape>(20, 20, Color{});
    auto front = layer.make<engine::RectShape>(20, 20, Color{});
    back->setPosition(50, 50);
    front->setPosition(50, 50);
    front->addTouchListener([&](const TouchEvent&) {
      got.push_back("front");
      c.act(e, *front, *back, got);
      return false;
    });
    back->addTouchListener([&](const TouchEvent&) {
      got.push_back("back");
      return false;
    });
    // The last case removes the screen listener by the id 1, so the id handed out here has to be
    // 1.
    ASSERT_EQ(e.input().addScreenListener([&](const TouchEvent&) {
      got.push_back("screen");
      return false;
    }), 1u);
    e.input().touch(0, TouchPhase::began, 50, 50);
    EXPECT_EQ(got, c.want);
  }
}

TEST_F(InputFixture, ScreenListenersMayRemoveEachOtherDuringADispatch) {
  // Filled in only after the second listener is added. The first one captures it by reference and
  // so reads the real id when the touch comes.
  engine::ListenerId second = 0;
  in().addScreenListener([&](const TouchEvent&) {
    journal.push_back("first");
    in().removeScreenListener(second);
    // Added while the screen listeners are being called, so it has to wait for a later touch:
    // "late" is not in the journal.
    in().addScreenListener([&](const TouchEvent&) {
      journal.push_back("late");
      return false;
    });
    return false;
  });
  second = in().addScreenListener([&](const TouchEvent&) {
    journal.push_back("second");
    return false;
  });
  in().touch(0, TouchPhase::began, 1, 1);
  EXPECT_EQ(journal, (J{"first"}));
}

TEST_F(InputFixture, QueuedTouchesArriveAtTheStartOfTheNextFrameEachAsItsOwnEvent) {
  box("b", 50, 50, false);
  int events = 0;
  // Counts finished events. The listener below writes the count down as 0, 1 and 2, which shows
  // that one event closes between each queued touch and the next.
  e.onEndOfEvent([&] { ++events; });
  e.timers().schedule(0, [&] { journal.push_back("timer"); });
  in().queue(0, TouchPhase::began, 50, 50);
  in().queue(0, TouchPhase::moved, 51, 50);
  in().queue(0, TouchPhase::moved, 52, 50);  // joins the move before it
  in().queue(0, TouchPhase::ended, 52, 50);
  EXPECT_TRUE(journal.empty());
  // Four calls leave three entries, because the two moves in a row were merged.
  EXPECT_EQ(in().queued(), 3u);
  events = 0;
  double lastX = 0;
  // The box made above is the last child of the root, so this adds a second listener to it, which
  // runs after the one that writes "b:".
  e.stage().root().children().back()->addTouchListener([&](const TouchEvent& ev) {
    lastX = ev.x;
    journal.push_back("events so far " + std::to_string(events));
    return false;
  });
  e.runFrame();
  EXPECT_EQ(journal, (J{"b:began", "events so far 0", "b:moved", "events so far 1", "b:ended", "events so far 2",
                        "timer"}));
  EXPECT_DOUBLE_EQ(lastX, 52);
  EXPECT_EQ(in().queued(), 0u);
}

TEST_F(InputFixture, KeysAndPadButtonsReachTheGamesHandlerWithTheQueuedTouchesInOrder) {
  std::vector<std::string> got;
  in().setKeyHandler([&](engine::Input::Device d, const std::string& k, bool down, int) {
    got.push_back(std::string(d == engine::Input::Device::pad ? "pad " : "key ") + k + (down ? " down" : " up"));
  });
  in().queueKey("Left", true);
  in().queuePad("a", true);
  in().queuePad("a", false);
  in().queueKey("Left", false);
  EXPECT_TRUE(got.empty());
  e.runFrame();
  EXPECT_EQ(got, (std::vector<std::string>{"key Left down", "pad a down", "pad a up", "key Left up"}));
}

// A scene whose going away opens a button where a finger is still down, as a level's pause
// menu opens resume where the player had just pressed it.
struct MenuOnAwayScene : engine::Scene {
  using engine::Scene::Scene;
  // Has to be set before the game goes away, since putAway uses it without a check.
  std::shared_ptr<engine::RectShape> menuButton;
  void putAway() override { menuButton->setVisible(true); }
};

// The touches queued before the game went away, and the cancels the window queues for the
// fingers still down, reach the scene as it was, not the menu its going away opened.
TEST_F(InputFixture, TouchesQueuedBeforeTheGameWentAwayReachTheSceneAsItWas) {
  e.scenes().registerScene("menu", [](engine::Engine& en) { return std::make_unique<MenuOnAwayScene>(en); });
  e.scenes().gotoScene("menu");
  e.endOfEvent();
  auto* scene = dynamic_cast<MenuOnAwayScene*>(e.scenes().find("menu"));
  ASSERT_TRUE(scene);
  scene->menuButton = box("resume", 50, 50);
  scene->menuButton->setVisible(false);
  for (const TouchPhase last : {TouchPhase::ended, TouchPhase::cancelled}) {
    SCOPED_TRACE(engine::touchPhaseName(last));
    journal.clear();
    // The first round's going away left the button visible, so it is hidden again before the
    // touches are queued.
    scene->menuButton->setVisible(false);
    in().queue(1, TouchPhase::began, 50, 50);
    in().queue(1, last, 50, 50);
    e.setAway(true);
    EXPECT_TRUE(scene->menuButton->visible());
    e.setAway(false);
    // If setAway had left the touches in the queue, this frame would deliver them to the button,
    // which is visible by now, and "resume" lines would show up in the journal.
    e.runFrame();
    EXPECT_EQ(journal, std::vector<std::string>{}) << "the menu's button took a touch from before the away";
  }
}

}  // namespace
