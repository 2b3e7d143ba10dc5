#pragma once

struct SDL_Surface;

namespace engine {

// A copy of `source` at width by height, each pixel filtered linearly from the four texels
// round its centre, clamped at the edges, as a GPU samples a texture drawn larger than it
// is. Colour and alpha are filtered apart (straight alpha, as SDL's textures hold them).
// Null when the copy cannot be made. The caller owns it.
SDL_Surface* resampleLinear(SDL_Surface* source, int width, int height);

}  // namespace engine
