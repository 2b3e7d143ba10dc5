#pragma once

struct SDL_Surface;

namespace engine {

// A copy of `source` at width by height, each pixel filtered linearly from the four texels
// round its centre, clamped at the edges, as a GPU samples a texture drawn larger than it
// is, written as ARGB8888 into `pixels` (rows `pitch` bytes apart): straight into a
// texture's, sparing a buffer as large and its copy. Colour and alpha are filtered apart
// (straight alpha, as SDL's textures hold them). False when the copy cannot be made.
bool resampleLinear(SDL_Surface* source, int width, int height, void* pixels, int pitch);

}  // namespace engine
