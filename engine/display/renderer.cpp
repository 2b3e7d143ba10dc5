/*
 * Draws the display tree through SDL, into a window or into a memory surface that can be read back
 * or saved. draw() fits the stage to the output, clears it and walks the tree, turning shown
 * pictures into quads in output pixels; in a window, present() then puts the frame on screen. The
 * derived classes make the SDL renderer and pass it to attach(), which pairs it with a new texture
 * cache. The quad code reads the output size and scale that draw() stores first. Without an SDL
 * renderer, draw() returns at once.
 */
#include "engine/display/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/log.h"
#include "engine/display/draw_order.h"
#include "engine/engine.h"

namespace engine {

namespace {

// Clamps first, so a product above 1 saturates instead of wrapping; 0.5 gives 127.5, rounded to
// 128.
Uint8 toByte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

// Walks the children directly, not in drawing order, so hidden images are named too and a sweep
// does not drop their textures.
void collectImageNames(const DisplayObject& obj, std::set<std::string>& out) {
  if (auto* img = dynamic_cast<const Image*>(&obj)) out.insert(img->file());
  if (obj.isGroup())
    for (const auto& c : static_cast<const Group&>(obj).children()) collectImageNames(*c, out);
}

// Textures not named by the tree for this many drawn frames are freed even without a
// collection request.
constexpr std::uint64_t kSweepEvery = 600;

// Pixels of a quad's area times its texture's larger side, above which a turned quad is drawn
// in cells (SDL's software renderer stays exact well below it).
constexpr double kSafeTriangleLoad = 1 << 27;

}  // namespace

Renderer::Renderer(Engine& engine) : engine_(engine) {
  // The hook holds this object's address, so the destructor has to take it back.
  collectHook_ = engine_.onCollect([this] { sweepTextures(); });
}

Renderer::~Renderer() {
  engine_.removeCollectHook(collectHook_);
  release();
}

// Takes ownership of r, which release() destroys. A null r is accepted and leaves a renderer that
// draws nothing.
void Renderer::attach(SDL_Renderer* r) {
  sdl_ = r;
  cache_ = std::make_unique<TextureCache>(r, engine_.assetsRoot().string());
  if (r) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

// Runs twice for the derived classes, from their destructor and then from the base one; the
// cleared pointers make the second run do nothing.
void Renderer::release() {
  cache_.reset();  // textures go before their renderer
  if (sdl_) SDL_DestroyRenderer(sdl_);
  sdl_ = nullptr;
}

int Renderer::outputWidth() const {
  int w = 0, h = 0;
  if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
  return w;
}

int Renderer::outputHeight() const {
  int w = 0, h = 0;
  if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
  return h;
}

Letterbox Renderer::letterbox() const {
  Stage& st = engine_.stage();
  return Letterbox::fit(st.contentWidth(), st.contentHeight(), outputWidth(), outputHeight());
}

void Renderer::sweepTextures() {
  if (!cache_) return;
  std::set<std::string> names;
  collectImageNames(engine_.stage().root(), names);
  cache_->keepOnly(names);
}

void Renderer::draw() {
  if (!sdl_) return;
  // Kept for the whole frame: quads are tested against this size to skip those off the output, and
  // the indicator is placed by it.
  SDL_GetRendererOutputSize(sdl_, &outW_, &outH_);
  const Letterbox lb = letterbox();
  scale_ = lb.scale;
  SDL_SetRenderDrawColor(sdl_, toByte(background_.r), toByte(background_.g), toByte(background_.b), 255);
  SDL_RenderClear(sdl_);
  // The right factor applies first: with scale 2 and offset 10, content x 5 lands at 2 * 5 + 10 =
  // 20.
  const Affine screen = Affine::translate(lb.offsetX, lb.offsetY) * Affine::scale(lb.scale, lb.scale);
  drawNode(engine_.stage().root(), screen, 1.0);
  if (engine_.activityIndicator()) drawIndicator();
  if (++draws_ % kSweepEvery == 0) sweepTextures();
}

void Renderer::drawNode(const DisplayObject& obj, const Affine& parent, double parentAlpha) {
  walkDrawOrder(obj, parent, parentAlpha, [this](const DrawTurn& turn) {
    if (turn.shown) drawPicture(turn.object, turn.transform, turn.alpha);
  });
}

void Renderer::drawPicture(const DisplayObject& obj, const Affine& m, double alpha) {
  const Color& tint = obj.tint();
  if (auto* rect = dynamic_cast<const RectShape*>(&obj)) {
    const Color& f = rect->fill();
    // Fill and tint multiply channel by channel. Opacity goes in the separate alpha argument, so
    // the colour's own a stays 1.
    drawQuad(m, obj.width(), obj.height(), {f.r * tint.r, f.g * tint.g, f.b * tint.b, 1}, alpha * f.a * tint.a,
             nullptr, nullptr);
  } else if (auto* img = dynamic_cast<const Image*>(&obj)) {
    if (img->file().empty()) return;  // markers and invisible sensors have no picture
    const auto* tex = cache_->get(img->file(), scale_, engine_.stage().imageSuffixes());
    // An image that yields no texture shows as a magenta box of its own size, so the gap is
    // visible on screen.
    if (tex)
      drawQuad(m, obj.width(), obj.height(), tint, alpha * tint.a, tex, &img->source());
    else
      drawQuad(m, obj.width(), obj.height(), {1, 0, 1, 1}, alpha, nullptr, nullptr);
  }
}

void Renderer::drawQuad(const Affine& m, double w, double h, Color c, double alpha,
                        const TextureCache::Texture* tex, const Image::Source* src) {
  if (w == 0 || h == 0) return;
  // Corners run top left, top right, bottom right, bottom left; the texture coordinates and the
  // index lists below rely on this order.
  const double lx[4] = {0, w, w, 0}, ly[4] = {0, 0, h, h};
  double px[4], py[4];
  for (int i = 0; i < 4; ++i) m.apply(lx[i], ly[i], px[i], py[i]);
  // Skip what lies wholly off the output.
  if (*std::max_element(px, px + 4) < 0 || *std::min_element(px, px + 4) > outW_ ||
      *std::max_element(py, py + 4) < 0 || *std::min_element(py, py + 4) > outH_)
    return;

  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  // Source pixels count in the plain file, so density converts them to the loaded texture's. With
  // x 32, w 32, density 2 and a texture 128 wide, u runs from 0.5 to 1.
  if (tex && src && src->w > 0 && src->h > 0 && tex->width > 0 && tex->height > 0) {
    u0 = static_cast<float>(src->x * tex->density / tex->width);
    v0 = static_cast<float>(src->y * tex->density / tex->height);
    u1 = static_cast<float>((src->x + src->w) * tex->density / tex->width);
    v1 = static_cast<float>((src->y + src->h) * tex->density / tex->height);
  }
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  const SDL_Color col{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a * alpha)};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = {{static_cast<float>(px[i]), static_cast<float>(py[i])}, col, {us[i], vs[i]}};
  // SDL's software renderer overflows, and reads past the texture, on a turned triangle whose
  // area in pixels times the texture's size is too large (a big turned overlay), so such a
  // quad goes in cells small enough, those off the output left out.
  const bool turned = std::abs(m.b) > 1e-9 || std::abs(m.c) > 1e-9;
  if (turned && tex) {
    // The cross product of the two edges leaving corner 0 is the parallelogram's area, whatever
    // its turn.
    const double area = std::abs((px[1] - px[0]) * (py[3] - py[0]) - (py[1] - py[0]) * (px[3] - px[0]));
    const double load = area * std::max(tex->width, tex->height);
    // n cells a side cut the area by n * n, hence the root. An area of 2,000,000 with a 1024
    // texture is about 15.3 times the limit, so n is 4 and each of 16 cells stays under it.
    const int n = static_cast<int>(std::ceil(std::sqrt(load / kSafeTriangleLoad)));
    if (n > 1) {
      // Maps a fraction of the box to a vertex. Neighbouring cells pass equal fractions for a
      // shared edge, so their corners coincide and leave no seam.
      auto at = [&](double fx, double fy) {
        SDL_Vertex p;
        double x = 0, y = 0;
        m.apply(fx * w, fy * h, x, y);
        p.position = {static_cast<float>(x), static_cast<float>(y)};
        p.color = col;
        p.tex_coord = {static_cast<float>(u0 + (u1 - u0) * fx), static_cast<float>(v0 + (v1 - v0) * fy)};
        return p;
      };
      std::vector<SDL_Vertex> cells;
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          const double fx0 = double(i) / n, fx1 = double(i + 1) / n, fy0 = double(j) / n, fy1 = double(j + 1) / n;
          const SDL_Vertex c[4] = {at(fx0, fy0), at(fx1, fy0), at(fx1, fy1), at(fx0, fy1)};
          float minX = c[0].position.x, maxX = minX, minY = c[0].position.y, maxY = minY;
          for (const auto& q : c) {
            minX = std::min(minX, q.position.x), maxX = std::max(maxX, q.position.x);
            minY = std::min(minY, q.position.y), maxY = std::max(maxY, q.position.y);
          }
          // Tests the cell's bounding box, so a cell is dropped only when it lies wholly beyond
          // one edge.
          if (maxX < 0 || minX > outW_ || maxY < 0 || minY > outH_) continue;
          cells.insert(cells.end(), {c[0], c[1], c[2], c[0], c[2], c[3]});
        }
      // No index list here: each cell has brought its own six vertices, and all go in one call.
      if (!cells.empty())
        SDL_RenderGeometry(sdl_, tex->texture, cells.data(), static_cast<int>(cells.size()), nullptr, 0);
      return;
    }
  }
  // A mirrored quad is split along its other diagonal, so its two triangles are the ones an
  // unmirrored quad would have: SDL's software renderer faults on the first split of a
  // mirrored quad reaching past the output's edges.
  static const int forward[6] = {0, 1, 2, 0, 2, 3}, mirrored[6] = {1, 0, 3, 1, 3, 2};
  // Positive for an unmirrored quad since y grows downward: 10 by 20 gives 200, and flipped across
  // x gives -200. Flipping both axes is a half turn and stays positive.
  const double cross = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
  SDL_RenderGeometry(sdl_, tex ? tex->texture : nullptr, v, 4, cross < 0 ? mirrored : forward, 6);
}

void Renderer::drawIndicator() {
  // Eight dots in a ring in the lower right corner, the bright one going round.
  const double unit = std::max(1.0, scale_);
  const double radius = 9 * unit, dot = 2.5 * unit;
  const double cx = outW_ - 2 * radius, cy = outH_ - 2 * radius;
  // The bright dot moves on every 5 clock frames, so a round takes 40.
  const int lead = static_cast<int>((engine_.clock().frame() / 5) % 8);
  for (int i = 0; i < 8; ++i) {
    const double angle = i * M_PI / 4;
    // Angle 0 is the top and the dots run clockwise. Subtracting dot turns a centre into the top
    // left corner drawQuad starts from.
    const double x = cx + radius * std::sin(angle) - dot, y = cy - radius * std::cos(angle) - dot;
    // Adding 8 keeps the remainder from going negative: with lead 0, dot 7 is one behind and gets
    // 0.875, the lead itself 1.
    const double fade = 1.0 - ((lead - i + 8) % 8) / 8.0;
    drawQuad(Affine::translate(x, y), 2 * dot, 2 * dot, {1, 1, 1, 1}, 0.25 + 0.75 * fade, nullptr, nullptr);
  }
}

// --- off-screen ------------------------------------------------------------------

OffscreenRenderer::OffscreenRenderer(Engine& engine, int width, int height) : Renderer(engine) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    logLine(std::string("off-screen surface not made: ") + SDL_GetError());
    // Drawing then does nothing, pixel() gives a default Pixel and savePng() returns false.
    attach(nullptr);
    return;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
  if (!r) logLine(std::string("software renderer not made: ") + SDL_GetError());
  attach(r);
}

OffscreenRenderer::~OffscreenRenderer() {
  // The software renderer draws into the surface, so it must go before the surface is freed.
  release();
  if (surface_) SDL_FreeSurface(surface_);
}

OffscreenRenderer::Pixel OffscreenRenderer::pixel(int x, int y) const {
  if (!surface_ || !sdl()) return {};
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
  // SDL may batch draw calls; the flush makes them reach the surface's memory before it is read.
  SDL_RenderFlush(sdl());
  // Rows are pitch bytes apart, which may be more than width * 4.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  Uint32 value;
  SDL_memcpy(&value, row + x * 4, 4);
  Pixel p;
  SDL_GetRGBA(value, surface_->format, &p.r, &p.g, &p.b, &p.a);
  return p;
}

bool OffscreenRenderer::savePng(const std::string& path) const {
  if (!surface_ || !sdl()) return false;
  SDL_RenderFlush(sdl());
  if (IMG_SavePNG(surface_, path.c_str()) != 0) {
    logLine("screenshot not saved: " + path + " (" + IMG_GetError() + ")");
    return false;
  }
  return true;
}

// --- window ------------------------------------------------------------------------

WindowRenderer::WindowRenderer(Engine& engine, SDL_Window* window) : Renderer(engine) {
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) logLine(std::string("renderer not made: ") + SDL_GetError());
  if (r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0) {
      // Asks what was really made, since the software fallback may lack what the first call
      // requested.
      accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
      vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
  }
  attach(r);
}

WindowRenderer::~WindowRenderer() { release(); }

void WindowRenderer::present() {
  if (sdl()) SDL_RenderPresent(sdl());
}

}  // namespace engine
