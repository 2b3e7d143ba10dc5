#pragma once
#include <functional>
#include <string>

namespace engine {
class Engine;
}

// What differs between the platforms the game runs on (a desktop, a browser, later a
// phone): who owns the main loop, where saves become lasting and how the program hears
// of its own life. Everything else is one code for all of them.
namespace engine::platform {

// Calls `pass` once per shown frame until it returns false. A desktop loops here and
// returns then; a browser calls `pass` from its frame callback, so this returns at once
// and the page lives on after main.
void runLoop(std::function<bool()> pass);

// True where the display paces the loop (the browser's frame callback): a pass then waits
// for nothing.
bool loopPaced();

// Once per pass, after its frames: where files become lasting only in a step of their own
// (a browser's IndexedDB), what the save store wrote since the last pass is handed on.
void afterPass(Engine& engine);

// Whether the files of a scene's document (the document, its images and sounds) are on the
// device yet. A browser fetches them while the game plays; a desktop has them all.
bool filesHere(const std::string& document);

// How the program is told of its own life.
struct Life {
  // The program is hidden or shown again (a hidden tab, another app, a phone turned to
  // portrait): the game holds and draws nothing while away.
  std::function<void(bool away)> away;
  // The edges of the output that a notch, a rounded corner or a system bar covers, in
  // device pixels.
  std::function<void(int left, int top, int right, int bottom)> safeArea;
};
// Saves are written out before the program goes away, then `life` hears of it.
void watchLife(Engine& engine, Life life);
const Life& life();

}  // namespace engine::platform
