#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>

#include "engine/engine.h"
#include "engine/platform/background_worker.h"
#include "engine/platform/platform.h"

extern "C" {
// engine/platform/web_images.js
int skyrun_image_decode(const char* path);
int skyrun_image_state(int ticket, int* width, int* height);
int skyrun_image_take(int ticket, void* into, int firstRow, int rows);
void skyrun_image_forget(int ticket);
}

namespace engine::platform {

namespace {
Life watched;
Engine* watchedEngine = nullptr;
std::uint64_t writesHandedOn = 0;
std::optional<double> shownAt;  // the frame callback's time, in seconds

EM_BOOL callPass(double timeMs, void* arg) {
  shownAt = timeMs / 1000;
  auto* pass = static_cast<std::function<bool()>*>(arg);
  const bool on = (*pass)();
  // The page has one thread: the work beside the game (saves, decoders, documents read
  // ahead) takes a slice of each frame, short enough that the frame does not hitch.
  workOnLoop();
  if (on) return EM_TRUE;
  EM_ASM({ if (Module.onLoopEnd) Module.onLoopEnd(); });
  return EM_FALSE;
}
}  // namespace

void runLoop(std::function<bool()> pass) {
  // The browser calls it for as long as the page lives, long after main has returned.
  auto* kept = new std::function<bool()>(std::move(pass));
  emscripten_request_animation_frame_loop(callPass, kept);
}

bool loopPaced() { return true; }

std::optional<double> frameTime() { return shownAt; }

// The files live in memory; the page's script copies what changed to IndexedDB, one sync
// at a time, so a sync cut off by a closed tab loses that last write and nothing before.
void afterPass(Engine& engine) {
  const std::uint64_t done = engine.store().writesDone();
  if (done == writesHandedOn) return;
  writesHandedOn = done;
  EM_ASM({ if (Module.syncSaves) Module.syncSaves(); });
}

// The page's loader knows which of the site's packs hold the document's files.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
bool filesHere(const std::string& document) {
  return EM_ASM_INT({ return Module.skyrunFilesHere ? (Module.skyrunFilesHere(UTF8ToString($0)) ? 1 : 0) : 1; },
                    document.c_str()) != 0;
}
#pragma clang diagnostic pop

int decodeImageBeside(const std::string& file) { return skyrun_image_decode(file.c_str()); }
int decodedImage(int ticket, int& width, int& height) { return skyrun_image_state(ticket, &width, &height); }
bool takeDecodedRows(int ticket, void* into, int firstRow, int rows) {
  return skyrun_image_take(ticket, into, firstRow, rows) != 0;
}
void forgetDecodedImage(int ticket) { skyrun_image_forget(ticket); }

void watchLife(Engine& engine, Life life) {
  watchedEngine = &engine;
  watched = std::move(life);
}

const Life& life() { return watched; }

}  // namespace engine::platform

// The page's script calls this when the tab is hidden or shown, and when the phone turns to
// portrait or back. A hidden page may never run again: its saves go out first.
extern "C" EMSCRIPTEN_KEEPALIVE void skyrun_set_away(int away) {
  using namespace engine::platform;
  if (!watchedEngine) return;
  if (away) {
    watchedEngine->store().flush();
    afterPass(*watchedEngine);
  }
  if (watched.away) watched.away(away != 0);
}

// The page's script reads the CSS safe-area insets (times the pixel ratio) at start and on
// every resize.
extern "C" EMSCRIPTEN_KEEPALIVE void skyrun_set_safe_area(int left, int top, int right, int bottom) {
  using namespace engine::platform;
  if (watched.safeArea) watched.safeArea(left, top, right, bottom);
}
#endif
