#ifndef __EMSCRIPTEN__
#include "engine/platform/platform.h"

#include "engine/engine.h"

namespace engine::platform {

namespace {
Life watched;
}

void runLoop(std::function<bool()> pass) {
  while (pass()) {
  }
}

bool loopPaced() { return false; }

std::optional<double> frameTime() { return std::nullopt; }

// The store's file is on the disk once the writer committed it.
void afterPass(Engine&) {}

bool filesHere(const std::string&) { return true; }

// Its own decoder, in the frames' budget.
int decodeImageBeside(const std::string&) { return 0; }
int decodedImage(int, int&, int&) { return -1; }
bool takeDecodedRows(int, void*, int, int) { return false; }
void forgetDecodedImage(int) {}

// SDL's own app events carry a desktop's life; the window hands them on.
void watchLife(Engine&, Life life) { watched = std::move(life); }

const Life& life() { return watched; }

}  // namespace engine::platform
#endif
