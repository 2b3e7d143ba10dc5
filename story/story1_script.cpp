/*
 * Builds the data of the story1 cut scene once and hands out a shared reference to it. make lists
 * the layers, hides a set of sprites, then adds the timed steps, the end time and the teardown
 * lists. Steps carry absolute times from the build step, so moving one does not shift the others,
 * and overlaps have to be worked out by hand.
 */
#include "story/story_scene.h"

namespace story {

namespace {

using T = SpriteTag;

// Shown at 13700 ms, then out at 21000, in at 28000 and out for good at 42000.
void blinkSet(TimelineStep& s, double alpha) {
  // SOLID 10 and 12 are not in the set. ABALL 1 fades over 1500 ms, so it finishes 1000 ms after
  // the rest.
  s.alpha(T::SOLID, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 14, 15}, {alpha}, 500)
      .alpha(T::ENEMY, {5, 6, 7}, {alpha}, 500)
      .alpha(T::CAR, {25, 26, 27, 28, 29}, {alpha}, 500)
      .alpha(T::ABALL, {1}, {alpha}, 1500);
}

CutSceneScript make() {
  CutSceneScript c;
  c.scene = "story1";
  c.document = "story1";
  c.music = "story1.mp3";
  c.removedScenes = {"titlescreen"};
  c.returnScene = "story1return";
  c.layerOrder = {T::BG3,         T::DEFAULT_TAG, T::BG2,  T::SWRBG, T::JUMPLTF, T::TESTBG,  T::DEFAULTOVER, T::SLIDET,
                  T::ENEMY,       T::CAR,         T::SOLID, T::ABALL, T::COLLECT, T::MOVEP, T::HIGH};
  auto& b = c.buildSettings;
  b.push_back(hiddenAtBuild(T::BG2, 1));
  hideAtBuild(b, T::TESTBG, 4, 7);
  hideAtBuild(b, T::ENEMY, 5, 8);
  hideAtBuild(b, T::CAR, 25, 27);
  hideAtBuild(b, T::SOLID, 13, 15);
  // ABALL 2 and 7 are skipped, so no alpha is set for them here; the timeline fades both out, at
  // 7000 and 80300 ms.
  for (std::size_t i : {1, 3, 4, 5, 6}) b.push_back(hiddenAtBuild(T::ABALL, i));
  hideAtBuild(b, T::COLLECT, 1, 5);
  hideAtBuild(b, T::HIGH, 1, 2);

  auto& tl = c.timeline;
  // The returned reference points into the timeline vector, and the next call may reallocate it,
  // so a chain must be finished before another step is opened. For a repeating step ms is the
  // period as well: timer10 ticks at 31000, 62000, 93000 and 124000 before the end at 135500.
  auto at = [&tl](double ms, const char* handle, bool repeats = false) -> TimelineStep& {
    tl.push_back(TimelineStep{handle, ms, repeats, {}});
    return tl.back();
  };
  at(50, "timer1")
      .scale(T::SWRBG, {1}, {1}, 4500)
      .scale(T::BG2, {1}, {2.5}, 4500)
      .alpha(T::BG2, {1}, {1}, 2500)
      .scale(T::ENEMY, {1}, {2.5}, 4500)
      .scale(T::ENEMY, {2}, {2.5}, 4000)
      .scale(T::ENEMY, {4}, {2.5}, 5000)
      .alpha(T::ENEMY, {5, 6}, {0}, 5000);
  at(5000, "timer2").alpha(T::ENEMY, {1, 2, 4, 3}, {0}, 2500).x(T::SWRBG, {2}, {1200}, 4500);
  // Values pair with indices by position: SWRBG 3 goes to 400 and SWRBG 4 to 615, while a lone 500
  // serves the whole first CAR list. ABALL 2 fades until 14300, 1000 ms after its move ends.
  at(7000, "timer3")
      .x(T::SWRBG, {3, 4}, {400, 615}, 6300)
      .x(T::CAR, {6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 21}, {500}, 6300)
      .x(T::CAR, {22, 23}, {450}, 6300)
      .x(T::ABALL, {2}, {1730}, 6300)
      .alpha(T::ABALL, {2}, {0}, 7300)
      .x(T::CAR, {14}, {100}, 6300)
      .x(T::CAR, {15}, {450}, 6300)
      .x(T::CAR, {1, 2, 3}, {-490, -12, 300}, 6300)
      .x(T::CAR, {6}, {520}, 6300)
      .alpha(T::ENEMY, {7}, {1}, 1500);
  // ENEMY 7 is fully in by 8500 and out by 11000, ready for its return in timer5.
  at(10500, "timer4").alpha(T::ENEMY, {7}, {0}, 500);
  at(13700, "timer5")
      .y(T::SOLID, {1}, {486}, 2100)
      .y(T::SOLID, {2}, {152}, 2000)
      .y(T::SOLID, {3}, {152}, 2500)
      .y(T::SWRBG, {6, 5, 7}, {132}, 2500)
      .y(T::SOLID, {13, 14, 15}, {103}, 2500)
      .alpha(T::SOLID, {13, 14, 15}, {1}, 2500)
      .y(T::SOLID, {4, 5, 6, 7, 8}, {90, 40, 32, 40, 36}, 2500)
      .alpha(T::CAR, {25, 26, 27, 28, 29}, {1}, 1500)
      .alpha(T::ABALL, {1}, {1}, 1500)
      .y(T::SOLID, {9, 11}, {70, 52}, 2500)
      .alpha(T::ENEMY, {5, 6, 7}, {1}, 2000)
      .y(T::SWRBG, {8, 9}, {52, 328}, 2500);
  blinkSet(at(21000, "timer6"), 0);
  at(21000, "timer7").x(T::JUMPLTF, {2}, {1100}, 2500).x(T::JUMPLTF, {3, 4}, {1100, 940}, 4500);
  at(28000, "timer8").x(T::JUMPLTF, {2, 3, 4, 5}, {400, 400, 440, 1000}, 4500);
  blinkSet(at(28000, "timer9"), 1);
  // Every tick adds a float loop; the earlier ones float on beside it.
  at(31000, "timer10", true).floatY(T::JUMPLTF, 5, 170, 130);
  blinkSet(at(42000, "timer11"), 0);
  at(42000, "timer12").x(T::JUMPLTF, {6, 7}, {1150, 1030}, 2000);
  at(46000, "timer13").x(T::JUMPLTF, {8}, {1350}, 2500);
  at(49000, "timer14").x(T::JUMPLTF, {9}, {1030}, 2500);
  at(52000, "timer15").x(T::JUMPLTF, {10}, {1300}, 2500);
  at(56000, "timer17").floatY(T::TESTBG, 3, 50, 90);
  at(58000, "timer16").x(T::TESTBG, {2, 3, 1}, {1150, 1250, 1150}, 4500).alpha(T::ABALL, {3, 4, 5}, {1}, 4500);
  // The stretch to 9 runs until 67500, so the fade-out at 67000 begins while it is still under
  // way.
  at(62000, "timer16b")
      .alpha(T::TESTBG, {5}, {1}, 2500)
      .x(T::TESTBG, {6, 7}, {1117, 920}, 5500)
      .xScale(T::TESTBG, {6, 7}, {9}, 5500)
      .alpha(T::TESTBG, {6, 7}, {1}, 1500);
  at(67000, "timer16b2").alpha(T::TESTBG, {6, 7}, {0}, 1500);
  // TESTBG 4 replaces TESTBG 3 at the same instant with no fade, and timer20 starts moving it at
  // that time too.
  at(69000, "timer18").setAlpha(T::TESTBG, {3}, 0);
  at(69000, "timer19").setAlpha(T::TESTBG, {4}, 1);
  at(69000, "timer20").to(T::TESTBG, 4, 1010, 220, 4500).alpha(T::COLLECT, {3, 4, 5}, {1}, 50);
  at(69000, "timer21").alpha(T::COLLECT, {3, 4, 5}, {0}, 500);
  at(72000, "timer18b").alpha(T::TESTBG, {5}, {0}, 2500);
  at(75000, "timer22").y(T::DEFAULTOVER, {1}, {158}, 2500).alpha(T::ABALL, {3, 4, 5}, {0}, 500);
  at(80000, "timer23").y(T::DEFAULTOVER, {2}, {25}, 1000);
  at(81000, "timer26").y(T::DEFAULTOVER, {3}, {30}, 1000);
  at(82000, "timer27").y(T::DEFAULTOVER, {4}, {35}, 1000);
  // Listed after the step at 82000 but due at 80300: the time decides, not the place in the list.
  // ABALL 6 comes in as ABALL 7 goes out.
  at(80300, "timer24").alpha(T::ABALL, {6}, {1}, 100);
  at(80300, "timer25").alpha(T::ABALL, {7}, {0}, 100);
  at(84000, "timer28").y(T::DEFAULTOVER, {5}, {210}, 2500);
  at(88000, "timer29").x(T::DEFAULTOVER, {6}, {1150}, 2500).yScale(T::DEFAULTOVER, {6}, {250}, 2500);
  at(91000, "timer30").x(T::DEFAULTOVER, {7}, {600}, 3400);
  at(95000, "timer31").x(T::DEFAULTOVER, {8}, {700}, 4500);
  // SLIDET 3 gets 1000 and SLIDET 2 gets 1200; the next step sends them to 500 and 700, keeping
  // the gap of 200.
  at(100000, "timer32").y(T::SLIDET, {1}, {160}, 4500).x(T::SLIDET, {3, 2}, {1000, 1200}, 5500);
  at(108000, "timer33").y(T::SLIDET, {1}, {500}, 4500).x(T::SLIDET, {3, 2}, {500, 700}, 5500);
  at(111500, "timer34").x(T::SLIDET, {4, 5}, {2200, 1700}, 6500);
  at(113500, "timer35").x(T::SLIDET, {6}, {2100}, 4500).alpha(T::ENEMY, {8}, {1}, 1000).x(T::ENEMY, {8}, {1240}, 4500);
  at(115000, "timer36").alpha(T::ENEMY, {8}, {0}, 2500);
  at(118000, "timer37").y(T::SLIDET, {1}, {160}, 4500);
  at(123000, "timer38").x(T::SLIDET, {8}, {930}, 4500).y(T::SLIDET, {7}, {115}, 4500);
  at(127500, "timer39").alpha(T::HIGH, {1, 2}, {1}, 500);
  at(129000, "timer40").scale(T::SLIDET, {7}, {0.5}, 4500).to(T::SLIDET, 7, 1300, 18, 4500);
  at(129000, "timer41").x(T::HIGH, {1, 2}, {2100, 220}, 2500).alpha(T::HIGH, {1, 2}, {0}, 1500);
  c.endHandle = "timer141";
  c.endMs = 135500;

  c.teardownAnimationPauses = sprites(T::SWRBG, 4, 7);
  // Top layer first, the reverse of layerOrder. MOVEP 1 is named in no build setting or step, so
  // requirementsOf does not ask for it and the teardown passes over it if absent.
  auto& r = c.teardownRemovals;
  append(r, sprites(T::HIGH, 1, 2));
  append(r, sprites(T::MOVEP, 1, 1));
  append(r, sprites(T::COLLECT, 1, 5));
  append(r, sprites(T::ABALL, 1, 7));
  append(r, sprites(T::SOLID, 1, 15));
  append(r, sprites(T::CAR, 1, 29));
  append(r, sprites(T::SLIDET, 1, 8));
  append(r, sprites(T::DEFAULTOVER, 1, 8));
  append(r, sprites(T::TESTBG, 1, 7));
  append(r, sprites(T::JUMPLTF, 1, 10));
  append(r, sprites(T::SWRBG, 1, 9));
  append(r, sprites(T::BG2, 1, 1));
  c.heroContactRules = true;
  return c;
}

}  // namespace

const CutSceneScript& story1Script() {
  // Built on the first call and then shared: later calls return the same object.
  static const CutSceneScript script = make();
  return script;
}

}  // namespace story
