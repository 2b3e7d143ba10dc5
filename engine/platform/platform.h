#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/window_place.h"

struct SDL_Window;
union SDL_Event;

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

// The time, in seconds, of the frame this pass draws, where the loop is handed it (a
// browser's frame callback brings the display frame's own time, unspoilt by the page's work
// before the pass); none where the pass reads the clock itself.
std::optional<double> frameTime();

// Once per pass, after its frames: where files become lasting only in a step of their own
// (a browser's IndexedDB), what the save store wrote since the last pass is handed on.
void afterPass(Engine& engine);

// Whether the files of a scene's document (the document, its images and sounds) are on the
// device yet. A browser fetches them while the game plays; a desktop has them all.
bool filesHere(const std::string& document);

// --- images decoded beside the game ----------------------------------------------------------

// The browser decodes an image file off the page's thread: a ticket for it, or 0 where the
// platform will not (a desktop, a browser without what it takes), and the game decodes it.
int decodeImageBeside(const std::string& file);
// 1 when the ticket's pixels are ready (their size given), 0 while it decodes, -1 when it
// failed: the game decodes the file itself then.
int decodedImage(int ticket, int& width, int& height);
// Rows [firstRow, firstRow + rows) of its pixels, RGBA in bytes (width * 4 a row), copied to
// the same place in `into` (width * height * 4 bytes): a large picture is taken a strip at a
// time. The ticket stays until forgotten.
bool takeDecodedRows(int ticket, void* into, int firstRow, int rows);
void forgetDecodedImage(int ticket);

// --- the window ------------------------------------------------------------------------------

// The frame a window manager put around `window`, once it has said (a desktop's first
// moments); none, at once, where windows have no frame (a browser, a phone).
FrameBorders windowFrame(SDL_Window* window);
// The window's size as the display shows it, where the platform can say better than SDL.
void shownSize(SDL_Window* window, int& width, int& height);
bool fullscreen(SDL_Window* window);
// False, after one console line, when it could not be switched.
bool setFullscreen(SDL_Window* window, bool on);

// The program's own life as SDL hands it to the window: away (true) or back (false); nothing
// for any other event.
std::optional<bool> lifeEvent(const SDL_Event& ev);
// While a window is open: what the save store was handed is on the device before the
// program goes to the background (a phone may end it there without another word).
void watchAppEvents(Engine& engine);
void unwatchAppEvents(Engine& engine);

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
