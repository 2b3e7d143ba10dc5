#pragma once

struct SDL_Surface;

namespace engine {

// A copy of `source` at width by height, each pixel filtered linearly from the four texels
// round its centre, clamped at the edges, as a GPU samples a texture drawn larger than it
// is, written as ARGB8888 into `pixels` (rows `pitch` bytes apart): straight into a
// texture's, sparing a buffer as large and its copy. Colour and alpha are filtered apart
// (straight alpha, as SDL's textures hold them). False when the copy cannot be made.
bool resampleLinear(SDL_Surface* source, int width, int height, void* pixels, int pitch);

// Every wholly clear texel of these ARGB8888 pixels beside one that is not takes the colour of
// its neighbours (of the eight round it, weighted by their alpha), its alpha left at 0. The
// art's clear texels are black, and a linear filter (a GPU's, the software renderer's, the
// enlargement's) blends straight colour, so an enlarged edge would take that black into its
// colour and darken over light ground; spread, it keeps its own. Nothing else changes: a
// texel drawn alone is no less clear. Rows [firstRow, endRow) alone, where given: a texel
// given a colour stays clear and so never counts as a neighbour, so the rows may be spread in
// any order, a few at a time, to the same pixels.
void spreadIntoClear(void* pixels, int pitch, int width, int height, int firstRow = 0, int endRow = -1);

}  // namespace engine
