/*
 * Builds both closing stories from one function: timeline, layers and teardown are the same, while
 * the scene name, document and return scene come in as arguments. A change to make therefore
 * alters both stories. Groups of sprites start hidden, fade in, move or grow, and fade out again.
 * Steps carry absolute times from the build step, and where two share a time their order in the
 * list matters, which is why the blink steps are added last.
 */
#include "story/story_scene.h"

namespace story {

namespace {

using T = SpriteTag;

// Both closing stories: one timeline over two documents, each with its own way out.
CutSceneScript make(const char* scene, const char* document, const char* returnScene) {
  CutSceneScript c;
  c.scene = scene;
  c.document = document;
  c.music = "story5f.mp3";
  c.removedScenes = {"spc7f", "spc7f2"};
  c.returnScene = returnScene;
  c.layerOrder = {T::BG3,    T::BG2,   T::DEFAULT_TAG, T::SWRBG, T::JUMPLTF, T::TESTBG,  T::DEFAULTOVER, T::SLIDET,
                  T::ENEMY,  T::CAR,   T::SOLID,       T::ABALL, T::COLLECT, T::MOVEP,   T::HIGH};
  auto& b = c.buildSettings;
  hideAtBuild(b, T::SWRBG, 1, 4);
  hideAtBuild(b, T::JUMPLTF, 1, 5);
  hideAtBuild(b, T::TESTBG, 1, 8);
  hideAtBuild(b, T::DEFAULTOVER, 1, 1);
  hideAtBuild(b, T::SLIDET, 1, 2);
  hideAtBuild(b, T::SOLID, 1, 1);
  hideAtBuild(b, T::ABALL, 1, 11);
  hideAtBuild(b, T::COLLECT, 1, 1);
  hideAtBuild(b, T::MOVEP, 1, 6);
  hideAtBuild(b, T::HIGH, 1, 16);
  // HIGH 14 gets a second setting: the range above hid it, and this one colours it for the blink
  // loop. Dividing by 255.0 keeps the fractions; integer division would turn 80 / 255 into 0.
  BuildSetting red;
  red.kind = BuildSetting::Kind::fill;
  red.sprite = {T::HIGH, 14};
  red.fill = {252 / 255.0, 80 / 255.0, 80 / 255.0, 1};
  b.push_back(red);

  auto& tl = c.timeline;
  // Takes the handle as a string because the blink loop builds names at run time. The returned
  // reference is good until the next call, which may reallocate the vector.
  auto at = [&tl](double ms, std::string handle) -> TimelineStep& {
    tl.push_back(TimelineStep{std::move(handle), ms, false, {}});
    return tl.back();
  };
  at(2000, "timer1").alpha(T::SWRBG, {1, 2, 3, 4}, {1}, 1500).alpha(T::JUMPLTF, {1, 2, 3, 4}, {1}, 1500);
  at(4500, "timer2").scale(T::JUMPLTF, {1, 2, 3}, {1.3}, 3500).scale(T::JUMPLTF, {4}, {0.9}, 3500).y(T::SWRBG, {3}, {275}, 1500);
  at(10000, "timer3").alpha(T::SWRBG, {1, 2, 3, 4}, {0}, 1500).alpha(T::JUMPLTF, {1, 2, 3, 4}, {0}, 1500);
  at(12000, "timer4").alpha(T::JUMPLTF, {5}, {1}, 1500);
  at(14000, "timer5").scale(T::JUMPLTF, {5}, {2}, 3500);
  at(18500, "timer5b").alpha(T::JUMPLTF, {5}, {0}, 1500);
  at(20500, "timer6").alpha(T::SWRBG, {1}, {1}, 1500).alpha(T::TESTBG, {1}, {1}, 1500);
  at(23000, "timer7").scale(T::TESTBG, {1}, {1.5}, 3500).alpha(T::DEFAULTOVER, {1}, {1}, 1000);
  at(30000, "timer8").alpha(T::TESTBG, {1}, {0}, 1500).alpha(T::TESTBG, {2, 3}, {1}, 1500);
  at(34000, "timer9")
      .scale(T::TESTBG, {2, 3}, {1.5}, 4000)
      .y(T::TESTBG, {2, 3}, {205}, 4000)
      .scale(T::SWRBG, {1}, {1.5}, 4500);
  at(42500, "timer10").alpha(T::TESTBG, {2, 3}, {0}, 2000).alpha(T::SWRBG, {1}, {0}, 2000);
  at(45000, "timer11").alpha(T::TESTBG, {4}, {1}, 3000);
  // TESTBG 6 and 7 are still hidden here and are scaled in advance, 7 being moved as well: they
  // fade in at 56400 and 55000.
  at(49000, "timer12")
      .scale(T::TESTBG, {4, 6}, {1.5}, 4000)
      .scale(T::TESTBG, {7}, {1.5}, 4000)
      .to(T::TESTBG, 7, 1010, 125, 4000);
  at(55000, "timer13").alpha(T::TESTBG, {7}, {1}, 1000);
  // The full turn and the move share the same 500 ms, ending at 56500, so the fades of TESTBG 8
  // and 6 start while it still spins.
  at(56000, "timer14").rotation(T::TESTBG, {7}, {360}, 500).to(T::TESTBG, 7, 1090, 175, 500);
  at(56300, "timer15").alpha(T::TESTBG, {8}, {1}, 200);
  at(56400, "timer16").alpha(T::TESTBG, {6}, {1}, 500);
  at(60000, "timer17")
      .alpha(T::TESTBG, {8}, {0}, 500)
      .scale(T::TESTBG, {7, 6, 4}, {1}, 2000)
      .to(T::TESTBG, 7, 950, 76, 2000)
      .to(T::TESTBG, 6, 1011, 74, 2000)
      .to(T::TESTBG, 4, 993, 60, 2000);
  at(63000, "timer18").alpha(T::SLIDET, {1}, {1}, 1500);
  // Six values for six sprites: HIGH 10 fades to 0.8 and HIGH 11 to 0.7. These fades run until
  // 75000.
  at(67500, "timer19")
      .alpha(T::SLIDET, {2}, {1}, 2000)
      .alpha(T::HIGH, {1, 2, 3, 5, 10, 11}, {0.9, 1, 1, 0.9, 0.8, 0.7}, 7500)
      .alpha(T::HIGH, {13}, {0.9}, 5500)
      .y(T::HIGH, {13}, {150}, 5500);
  // SLIDET 4, the ground's lower course, goes the ground's way.
  at(70000, "timer20")
      .y(T::SLIDET, {3}, {332}, 4500)
      .y(T::SLIDET, {4}, {332 + 56}, 4500)
      .y(T::ENEMY, {1}, {72}, 4500)
      .y(T::CAR, {1}, {62}, 4500)
      .scale(T::HIGH, {1, 10, 13, 3}, {2.8, 8.2, 2.8, 6.5}, 7500);
  // Fades alone: HIGH 1 keeps its scale of 2.8 and HIGH 13 its y of 150, and timer31 starts from
  // there.
  at(78000, "timer21")
      .alpha(T::HIGH, {1, 2, 3, 5, 10, 11, 13}, {0}, 2500)
      .alpha(T::SLIDET, {3}, {0}, 2000)
      .alpha(T::SLIDET, {4}, {0}, 2000)
      .alpha(T::ENEMY, {1}, {0}, 2000)
      .alpha(T::CAR, {1}, {0}, 2000);
  at(82000, "timer22").y(T::ENEMY, {3, 2}, {30, 150}, 2500);
  // Paired by position, from ENEMY 4 at 32 to ENEMY 13 at 14. Keep the two lists the same length:
  // a dropped value raises no error, but shifts the ones after it and repeats the last.
  at(84300, "timer23").y(T::ENEMY, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, {32, 121.6, 100, 212, 193, 60, 165, -9.8, 121, 14}, 400);
  at(89000, "timer24").alpha(T::SOLID, {1}, {1}, 1500);
  at(91000, "timer25").alpha(T::ABALL, {1, 2}, {1}, 500).alpha(T::ABALL, {3, 4, 5, 6, 7, 8, 9, 10, 11}, {0.5}, 500);
  at(92500, "timer26").to(T::ABALL, 2, 1217, 72, 5500);
  at(99500, "timer27").alpha(T::ABALL, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {0}, 500);
  at(101000, "timer28").alpha(T::COLLECT, {1}, {1}, 1500);
  at(103000, "timer29").scale(T::COLLECT, {1}, {1.5}, 4500);
  at(109000, "timer30").alpha(T::COLLECT, {1}, {0}, 1500);
  // HIGH 3, 5, 10 and 11 fade until 122500, across the steps in between, and are in before timer38
  // fades them out at 124300.
  at(110000, "timer31")
      .alpha(T::MOVEP, {2, 6}, {1, 0.5}, 1500)
      .alpha(T::HIGH, {1, 2}, {0.9, 1}, 3500)
      .alpha(T::HIGH, {3, 5, 10, 11}, {1, 0.9, 0.8, 0.7}, 12500)
      .alpha(T::HIGH, {13}, {0.9}, 7500)
      .y(T::HIGH, {13}, {150}, 7500)
      .scale(T::HIGH, {1, 10, 13, 3}, {3.8, 9.2, 3.8, 7.5}, 7500);
  // MOVEP 6 needs scaleXY because its axes differ, 10 and 5; both sprites end at the same point.
  at(113000, "timer32")
      .scale(T::MOVEP, {2}, {3}, 4500)
      .to(T::MOVEP, 2, 1300, -70, 4500)
      .scaleXY(T::MOVEP, 6, 10, 5, 4500)
      .to(T::MOVEP, 6, 1300, -70, 4500);
  at(116000, "timer33").alpha(T::MOVEP, {1}, {1}, 1500);
  at(117500, "timer34").alpha(T::HIGH, {15, 16}, {1}, 300);
  at(118900, "timer35").alpha(T::HIGH, {15, 16}, {0}, 1500).x(T::HIGH, {15, 16}, {920, 1550}, 1500);
  // The move ends at 119300, just when timer37 sends the sprite on to 940, 270.
  at(119000, "timer36").to(T::MOVEP, 1, 1090, 177, 300);
  at(119300, "timer37")
      .scale(T::MOVEP, {1}, {0.4}, 1500)
      .to(T::MOVEP, 1, 940, 270, 1500)
      .scale(T::MOVEP, {2}, {1.5}, 1500)
      .to(T::MOVEP, 2, 1270, 65, 1500)
      .scaleXY(T::MOVEP, 6, 5.2, 2.7, 1500)
      .to(T::MOVEP, 6, 1240, 65, 1500)
      .y(T::COLLECT, {2, 5}, {355}, 1500)
      .scale(T::HIGH, {1, 10, 13, 3}, {2.3, 6.2, 2.3, 5.5}, 1500);
  at(124300, "timer38")
      .alpha(T::COLLECT, {2}, {0}, 1500)
      .alpha(T::MOVEP, {1, 2, 6}, {0}, 1500)
      .alpha(T::HIGH, {1, 2, 3, 5, 10, 11, 13}, {0}, 1500);
  at(125500, "timer39").alpha(T::MOVEP, {3}, {1}, 1500);
  at(127500, "timer40").scale(T::MOVEP, {3}, {2}, 4500);
  at(133000, "timer41").alpha(T::MOVEP, {3}, {0}, 1500);
  at(135500, "timer42").alpha(T::MOVEP, {4, 5}, {1}, 1500);
  at(141000, "timer43").scale(T::MOVEP, {4}, {2}, 4500).scale(T::MOVEP, {5}, {1.2}, 4500);
  at(148000, "timer44").alpha(T::MOVEP, {4, 5}, {0}, 4500);
  // The red blink, scheduled after the steps above, so that at 42500 ms the fade-out of
  // timer10 comes before the fade-in of timer64.
  at(23500, "timer45").alpha(T::DEFAULTOVER, {1}, {0}, 500);
  // One blink every 2000 ms, in at the start and out 1000 ms later. k = 0 gives timer46 at 24500
  // and timer47 at 25500; k = 9 gives timer64 at 42500 and timer65 at 43500. The names go on from
  // timer45, so no handle is used twice.
  for (int k = 0; k < 10; ++k) {
    at(24500 + 2000.0 * k, "timer" + std::to_string(46 + 2 * k)).alpha(T::DEFAULTOVER, {1}, {1}, 500).alpha(T::HIGH, {14}, {1}, 500);
    at(25500 + 2000.0 * k, "timer" + std::to_string(47 + 2 * k)).alpha(T::DEFAULTOVER, {1}, {0}, 500).alpha(T::HIGH, {14}, {0}, 500);
  }
  c.endHandle = "timer165";
  c.endMs = 157500;

  auto& p = c.teardownAnimationPauses;
  append(p, sprites(T::CAR, 1, 1));
  append(p, sprites(T::ENEMY, 4, 13));
  append(p, sprites(T::ABALL, 3, 11));
  append(p, sprites(T::MOVEP, 6, 6));
  // Removed from the top layer down, the reverse of layerOrder.
  auto& r = c.teardownRemovals;
  append(r, sprites(T::HIGH, 1, 16));
  append(r, sprites(T::MOVEP, 1, 6));
  append(r, sprites(T::COLLECT, 1, 5));
  append(r, sprites(T::ABALL, 1, 11));
  append(r, sprites(T::SOLID, 1, 1));
  append(r, sprites(T::CAR, 1, 1));
  append(r, sprites(T::ENEMY, 1, 13));
  append(r, sprites(T::SLIDET, 1, 4));
  append(r, sprites(T::DEFAULTOVER, 1, 1));
  append(r, sprites(T::TESTBG, 1, 8));
  append(r, sprites(T::JUMPLTF, 1, 5));
  append(r, sprites(T::SWRBG, 1, 4));
  c.unlocksChallenge = true;
  c.heroContactRules = true;
  return c;
}

}  // namespace

// Each getter has its own static, so the two scripts are built separately, each on its first call.
const CutSceneScript& story5finalScript() {
  static const CutSceneScript script = make("story5final", "story5", "story5return");
  return script;
}

const CutSceneScript& story5finalbeginScript() {
  static const CutSceneScript script = make("story5finalbegin", "story5begin", "story5returnbegin");
  return script;
}

}  // namespace story
