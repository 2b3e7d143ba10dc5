#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/display/draw_order.h"
#include "engine/document/document_sprite.h"
#include "engine/render/soft_copy.h"
#include "engine/engine.h"
#include "engine/platform/background_worker.h"

namespace engine {

namespace {

// A quad's origin, its far corner across and its far corner down, in output pixels: upright
// and unmirrored, so the software renderer draws it as a scaled copy. A turn by whole
// rounds leaves a sine's rounding in the transform, not a slant.
bool uprightCopy(double x0, double y0, double x1, double y1, double x2, double y2) {
  constexpr double kSlant = 1.0 / 1024;  // of a pixel, across the whole quad
  return std::fabs(y1 - y0) < kSlant && std::fabs(x2 - x0) < kSlant && x1 > x0 && y2 > y0;
}

// Texels larger than this (in pixels) may reach too far past the output for a copy
// (drawRect), and go as triangles.
constexpr double kCopiedTexel = 32;

void collectImageNames(const DisplayObject& obj, std::set<std::string>& out) {
  if (auto* img = dynamic_cast<const Image*>(&obj)) out.insert(img->file());
  if (obj.isGroup())
    for (const auto& c : static_cast<const Group&>(obj).children()) collectImageNames(*c, out);
}

// ...and the frames of their animations, each once, in the tree's order. A level's sprites
// share a few animation sets: each set's files are looked at once.
void collectStageImages(const DisplayObject& obj, std::set<std::string>& seen, std::set<const tiled::AnimationSet*>& setsSeen,
                        std::vector<std::string>& out) {
  if (auto* img = dynamic_cast<const Image*>(&obj)) {
    if (!img->file().empty() && seen.insert(img->file()).second) out.push_back(img->file());
    if (auto* sprite = dynamic_cast<const DocumentSprite*>(img); sprite && setsSeen.insert(sprite->animationSet()).second)
      for (const auto& f : sprite->animationFiles())
        if (seen.insert(f).second) out.push_back(f);
  }
  if (obj.isGroup())
    for (const auto& c : static_cast<const Group&>(obj).children()) collectStageImages(*c, seen, setsSeen, out);
}
// The images the next draw draws, in its order.
void collectShownImages(const DisplayObject& root, std::set<std::string>& seen, std::vector<std::string>& out) {
  walkDrawOrder(root, Affine{}, 1.0, [&](const DrawTurn& turn) {
    if (!turn.shown) return;
    if (auto* img = dynamic_cast<const Image*>(&turn.object); img && !img->file().empty() && seen.insert(img->file()).second)
      out.push_back(img->file());
  });
}
constexpr std::uint64_t kLookAgain = 30;

// Textures not named by the tree for this many drawn frames are freed even without a
// collection request.
constexpr std::uint64_t kSweepEvery = 600;

// A reset loses what render targets held (a device reset every texture): a copy kept of the
// picture left is gone, and the cache's textures may be. Called on the thread that pushes
// the event.
int SDLCALL watchResets(void* renderer, SDL_Event* ev) {
  if (ev->type == SDL_RENDER_TARGETS_RESET || ev->type == SDL_RENDER_DEVICE_RESET)
    static_cast<Renderer*>(renderer)->texturesLost();
  return 0;
}

// A GL renderer compiles and links each of its shader programs the first time a draw needs
// it, and waits for the link: in the page that stall (tens of ms) landed in a scene entry's
// frame. One draw of each texture format it takes, and a fill, into a texture made a target
// (as the fade's copy of the picture left is), links them all before the first frame.
void warmShaders(SDL_Renderer* r) {
  SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1);
  if (!target || SDL_SetRenderTarget(r, target) != 0) {
    if (target) SDL_DestroyTexture(target);
    return;
  }
  SDL_RenderFillRect(r, nullptr);
  for (const Uint32 format : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888}) {
    SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!t) continue;
    const Uint32 texel = 0;
    SDL_UpdateTexture(t, nullptr, &texel, 4);
    SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderFlush(r);
    SDL_DestroyTexture(t);
  }
  SDL_SetRenderTarget(r, nullptr);
  // The target's own format drawn too, unseen.
  SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(target, 0);
  SDL_RenderCopy(r, target, nullptr, nullptr);
  SDL_RenderFlush(r);
  SDL_DestroyTexture(target);
}

}  // namespace

std::uint8_t Renderer::toByte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

Renderer::Renderer(Engine& engine) : engine_(engine) {
  collectHook_ = engine_.onCollect([this] { sweepTextures(); });
  fadeHook_ = engine_.scenes().onFadeStart([this] { keepPicture(); });
  engine_.scenes().setPictureCheck([this] { return pictureReady(); });
}

bool Renderer::pictureReady() const {
  if (!cache_ || !cache_->usesFrameBudget()) return true;  // no loads ahead: the draw loads
  std::set<std::string> seen;
  std::vector<std::string> shown;
  collectShownImages(engine_.stage().root(), seen, shown);
  return std::all_of(shown.begin(), shown.end(), [this](const std::string& name) { return cache_->settled(name); });
}

Renderer::~Renderer() {
  engine_.removeCollectHook(collectHook_);
  engine_.scenes().removeFadeStartHook(fadeHook_);
  engine_.scenes().setPictureCheck({});
  release();
}

void Renderer::attach(SDL_Renderer* r) {
  sdl_ = r;
  SDL_RendererInfo info;
  const bool known = r && SDL_GetRendererInfo(r, &info) == 0;
  accelerated_ = known && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
  // One sampling rule for every path of a renderer, so that a sprite looks the same upright,
  // mirrored or turned: a GPU filters copies and triangles alike, while SDL's software
  // rasteriser takes the nearest texel for triangles whatever the texture asks, so there
  // copies take it too.
  cache_ = std::make_unique<TextureCache>(r, engine_.assetsRoot().string(), accelerated_);
  if (!r) return;
  if (accelerated_) warmShaders(r);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_AddEventWatch(watchResets, this);
}

void Renderer::release() {
  if (sdl_) SDL_DelEventWatch(watchResets, this);
  dropLeftPicture();
  dropSpare();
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

Renderer::PictureRect Renderer::picture() const {
  const Stage& st = engine_.stage();
  const Stage::Layout l = Stage::layoutFor(outputWidth(), outputHeight(), st.contentWidth(), st.contentHeight());
  return {l.pictureX, l.pictureY, l.pictureWidth, l.pictureHeight};
}

Letterbox Renderer::letterbox() const {
  const Stage& st = engine_.stage();
  return Stage::layoutFor(outputWidth(), outputHeight(), st.contentWidth(), st.contentHeight()).content;
}

void Renderer::sweepTextures() {
  if (!cache_) return;
  std::set<std::string> names;
  collectImageNames(engine_.stage().root(), names);
  names.insert(stageImages_.begin(), stageImages_.end());
  const auto& ahead = engine_.documents().imagesAhead();
  names.insert(ahead.begin(), ahead.end());
  const auto& scene = engine_.scenes().imagesAhead();
  names.insert(scene.begin(), scene.end());
  cache_->keepOnly(names);
}

void Renderer::loadAhead() {
  // The next scene's document, built ahead off the stage: its files are loaded in the frames
  // before its entry, with what the frame's budget leaves, rather than all in its first.
  // Each is loaded a piece at a time, one piece a frame at least (except in a frame that builds
  // a part of a scene), so that a slow device's frames, past their budget already, still get
  // there before the entry. First what the
  // stage holds and has not drawn yet (a layout shown later, an animation's next frames).
  // Not in an entry's own frame, the costliest of all, nor in one that builds a part of the
  // scene (a level's whole tree looked through is a part's worth on a phone): the first after.
  if (stageScene_ != engine_.scenes().current()) {
    stageScene_ = engine_.scenes().current();
    stageLookDue_ = true;
  } else if (!platform::frame_budget::owedAPiece()) {
    stageLookDue_ = stageLookDue_ || draws_ % kLookAgain == 0;
  } else if (stageLookDue_ || draws_ % kLookAgain == 0) {
    stageLookDue_ = false;
    std::set<std::string> seen;
    std::set<const tiled::AnimationSet*> setsSeen;
    stageImages_.clear();
    collectShownImages(engine_.stage().root(), seen, stageImages_);
    collectStageImages(engine_.stage().root(), seen, setsSeen, stageImages_);
  }
  bool worked = false;
  const std::vector<std::string>* lists[] = {&stageImages_, &engine_.scenes().imagesAhead(), &engine_.documents().imagesAhead()};
  for (const auto* names : lists)
    for (const auto& name : *names) {
      if (cache_->loaded(name)) continue;
      if (worked && !platform::frame_budget::allows()) return;
      cache_->loadAhead(name, scale_, engine_.stage().imageSuffixes());
      worked = worked || cache_->aheadWorked();
    }
}

void Renderer::texturesLost() {
  targetsLost_ = true;
  cacheLost_ = true;
}

void Renderer::draw() {
  if (!sdl_) return;
  // Whatever the frame draws is loaded again as it is drawn.
  if (cacheLost_.exchange(false)) cache_->clear();
  cache_->beginFrame();
  SDL_GetRendererOutputSize(sdl_, &outW_, &outH_);
  verticesHanded_ = 0;
  const SceneManager& scenes = engine_.scenes();
  const bool lost = targetsLost_.exchange(false);
  if (lost || !scenes.showingLeftPicture()) {
    dropLeftPicture();
    if (lost) {
      dropSpare();
      aheadTriedW_ = aheadTriedH_ = 0;
    }
    forgetLeftTree();
  } else if (!leftTurns_.empty() && (!left_ || leftW_ != outW_ || leftH_ != outH_)) {
    // Resized or turned in the first half: the picture left as a launch at this size shows it.
    redrawLeftPicture();
  }
  if (scenes.showingLeftPicture()) {
    scale_ = letterbox().scale;
    // Without a copy that fits the output the fade's first half is black: never the scene entered.
    SDL_SetRenderDrawColor(sdl_, toByte(background_.r), toByte(background_.g), toByte(background_.b), 255);
    if (left_)
      SDL_RenderCopy(sdl_, left_, nullptr, nullptr);
    else
      SDL_RenderClear(sdl_);
  } else {
    layer_ = scenes.fadeHeld() ? Layer::underMenu : Layer::all;
    drawPicture();
  }
  shownLeft_ = scenes.showingLeftPicture() && left_;
  // A fade darkens the whole picture as one: backdrop, level, overlays and HUD alike.
  shownCover_ = scenes.fadeCover();
  drawCover(shownCover_);
  if (engine_.activityIndicator() || scenes.pictureWaitShown()) drawIndicator();
  // A menu holding the fade stands above it and the indicator, whichever half it holds.
  if (scenes.fadeHeld()) {
    layer_ = Layer::menu;
    const Letterbox lb = letterbox();
    drawNode(engine_.stage().root(), Affine::translate(lb.offsetX, lb.offsetY) * Affine::scale(lb.scale, lb.scale), 1.0);
  }
  layer_ = Layer::all;
  drawBars();
  if (cache_->usesFrameBudget()) {
    makeSpareAhead();
    // At black, waiting for the entered scene's pictures, the frame has no picture of its own.
    if (scenes.showingLeftPicture() && scenes.fadeCover() >= 1) platform::frame_budget::atBlack();
    loadAhead();
  }
  if (++draws_ % kSweepEvery == 0) sweepTextures();
}

void Renderer::drawCover(double cover) {
  if (cover <= 0) return;
  SDL_SetRenderDrawColor(sdl_, toByte(background_.r), toByte(background_.g), toByte(background_.b), toByte(cover));
  SDL_RenderFillRect(sdl_, nullptr);
}

void Renderer::drawBars() {
  // What lies past the picture's edges (the margins' overhang) must not show in the bars.
  // Each edge rounded on its own, as every quad's is, so the bars reach the last pixel.
  const PictureRect p = picture();
  auto rounded = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
  const int l = rounded(p.x), t = rounded(p.y), r = rounded(p.x + p.width), b = rounded(p.y + p.height);
  if (l <= 0 && t <= 0 && r >= outW_ && b >= outH_) return;
  SDL_SetRenderDrawColor(sdl_, toByte(background_.r), toByte(background_.g), toByte(background_.b), 255);
  const SDL_Rect bars[4] = {{0, 0, l, outH_}, {r, 0, outW_ - r, outH_}, {l, 0, r - l, t}, {l, b, r - l, outH_ - b}};
  for (const auto& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(sdl_, &bar);
}

void Renderer::drawPicture() {
  const Letterbox lb = letterbox();
  scale_ = lb.scale;
  SDL_SetRenderDrawColor(sdl_, toByte(background_.r), toByte(background_.g), toByte(background_.b), 255);
  SDL_RenderClear(sdl_);
  const Affine screen = Affine::translate(lb.offsetX, lb.offsetY) * Affine::scale(lb.scale, lb.scale);
  drawNode(engine_.stage().root(), screen, 1.0);
  ++pictureDraws_;
}

void Renderer::drawNode(const DisplayObject& obj, const Affine& parent, double parentAlpha) {
  walkDrawOrder(obj, parent, parentAlpha, [this](const DrawTurn& turn) {
    if (!turn.shown) return;
    if (layer_ != Layer::all && turn.object.overHeldFade() != (layer_ == Layer::menu)) return;
    drawObject(turn.object, turn.transform, turn.alpha);
  });
}

void Renderer::drawObject(const DisplayObject& obj, const Affine& m, double alpha) {
  const Color& tint = obj.tint();
  if (auto* rect = dynamic_cast<const RectShape*>(&obj)) {
    const Color& f = rect->fill();
    drawQuad(m, obj.width(), obj.height(), {f.r * tint.r, f.g * tint.g, f.b * tint.b, 1}, alpha * f.a * tint.a,
             nullptr, nullptr);
  } else if (auto* img = dynamic_cast<const Image*>(&obj)) {
    if (img->file().empty()) return;  // markers and invisible sensors have no picture
    const auto* tex = cache_->get(img->file(), scale_, engine_.stage().imageSuffixes());
    if (tex && cache_->resampling()) tex = drawnTexels(*img, m, tex);
    if (tex)
      drawQuad(m, obj.width(), obj.height(), tint, alpha * tint.a, tex, &img->source());
    else
      drawQuad(m, obj.width(), obj.height(), {1, 0, 1, 1}, alpha, nullptr, nullptr);
  }
}

const TextureCache::Texture* Renderer::drawnTexels(const Image& img, const Affine& m,
                                                   const TextureCache::Texture* tex) {
  // Pixels a texel of the texture covers, across and down, as this image draws it.
  const Image::Source& src = img.source();
  const bool frame = src.w > 0 && src.h > 0;
  const double texelsAcross = frame ? src.w * tex->perPlainX() : tex->width;
  const double texelsDown = frame ? src.h * tex->perPlainY() : tex->height;
  double x0, y0, x1, y1, x2, y2;
  m.apply(0, 0, x0, y0);
  m.apply(img.width(), 0, x1, y1);
  m.apply(0, img.height(), x2, y2);
  // Only for what the output shows: a whole world drawn beside it would fill the memory.
  const double x3 = x1 + x2 - x0, y3 = y1 + y2 - y0;
  if (std::max({x0, x1, x2, x3}) < 0 || std::min({x0, x1, x2, x3}) > outW_ || std::max({y0, y1, y2, y3}) < 0 ||
      std::min({y0, y1, y2, y3}) > outH_)
    return tex;
  const double across = std::hypot(x1 - x0, y1 - y0) / texelsAcross, down = std::hypot(x2 - x0, y2 - y0) / texelsDown;
  // An upright copy is filtered as it is scaled (copyFiltered); only triangles take the nearest texel.
  if (uprightCopy(x0, y0, x1, y1, x2, y2) && across <= kCopiedTexel && down <= kCopiedTexel) return tex;
  // A little larger than its texels is nearest's blocks already; much smaller gains nothing.
  const bool wider = across > 1.25 && std::isfinite(across), taller = down > 1.25 && std::isfinite(down);
  if (!wider && !taller) return tex;
  return cache_->enlarge(img.file(), tex->enlargedX() * (wider ? across : 1), tex->enlargedY() * (taller ? down : 1));
}

void Renderer::insetFrame(double& s, double& n, int size, int fileSize) const {
  // A linear filter (the GPU's, or an enlargement's) blends a frame's edge texels with its
  // neighbours' on the sheet: the frame stops half a file texel short of each neighbour. On
  // a GPU that is where the filter takes the edge texel alone; enlarged, the texels whose
  // centres lie that close to the neighbour are left out. (SDL's software copy filters
  // within the rectangle it is handed, so a file's own texels need no inset.)
  const double perFileTexel = fileSize > 0 ? double(size) / fileSize : 1;
  double inset = 0;
  if (accelerated_)
    inset = 0.5 * perFileTexel;
  else if (perFileTexel > 1)
    inset = std::ceil(0.5 * perFileTexel - 1e-9);
  inset = std::min(inset, n / 4);
  const bool before = s > 0, after = s + n < size;
  if (before) s += inset, n -= inset;
  if (after) n -= inset;
}

void Renderer::drawQuad(const Affine& m, double w, double h, Color c, double alpha,
                        const TextureCache::Texture* tex, const Image::Source* src) {
  if (w == 0 || h == 0) return;
  const double lx[4] = {0, w, w, 0}, ly[4] = {0, 0, h, h};
  double px[4], py[4];
  for (int i = 0; i < 4; ++i) m.apply(lx[i], ly[i], px[i], py[i]);
  // Skip what lies wholly off the output.
  if (*std::max_element(px, px + 4) < 0 || *std::min_element(px, px + 4) > outW_ ||
      *std::max_element(py, py + 4) < 0 || *std::min_element(py, py + 4) > outH_)
    return;
  if (!std::isfinite(px[0] + px[1] + px[2] + px[3] + py[0] + py[1] + py[2] + py[3])) return;

  // The source in texture pixels: the whole file, or the sheet's frame.
  double sx = 0, sy = 0, sw = 1, sh = 1;
  if (tex && tex->width > 0 && tex->height > 0) {
    sw = tex->width;
    sh = tex->height;
    if (src && src->w > 0 && src->h > 0) {
      sx = src->x * tex->perPlainX();
      sy = src->y * tex->perPlainY();
      sw = src->w * tex->perPlainX();
      sh = src->h * tex->perPlainY();
      insetFrame(sx, sw, tex->width, tex->fileWidth);
      insetFrame(sy, sh, tex->height, tex->fileHeight);
    }
  }
  const SDL_Color col{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a * alpha)};
  if (accelerated_) {
    drawWhole(m, w, h, px, py, col, tex, sx, sy, sw, sh);
    return;
  }
  // Upright and unmirrored: a scaled copy, the fast path of SDL's software renderer.
  if (uprightCopy(px[0], py[0], px[1], py[1], px[3], py[3]) && drawRect(px[0], py[0], px[1], py[3], col, tex, sx, sy, sw, sh))
    return;
  if (tex && drawTexelBands(m, w, h, col, tex, sx, sy, sw, sh)) return;
  drawClipped(px, py, col, tex, sx, sy, sw, sh);
}

namespace {

// SDL's software rasteriser looks a texel up by multiplying a triangle's doubled area (in
// half pixels, so four times its parallelogram's area in pixels) by a corner's texel
// coordinate in a signed 32-bit integer. Half of that range is kept as a margin.
constexpr double kLookupLimit = 1 << 30;

// The largest parallelogram, in square pixels, that a triangle of a texture this size may span.
double largestSpan(const TextureCache::Texture& tex) {
  return kLookupLimit / (4.0 * std::max({1, tex.width, tex.height}));
}

}  // namespace

bool Renderer::drawTexelBands(const Affine& m, double w, double h, SDL_Color col, const TextureCache::Texture* tex,
                              double sx, double sy, double sw, double sh) {
  // In texel space (the file's pixels) the visible part is cut at whole texels: a corner
  // SDL is given then has a whole texel coordinate, which it takes exactly, so no texel
  // moves however much of the image lies off the output.
  const Affine toScreen = m * Affine{w / sw, 0, 0, h / sh, -sx * w / sw, -sy * h / sh};
  if (!toScreen.invertible()) return true;
  const Affine toTexels = toScreen.inverse();
  double a0 = HUGE_VAL, a1 = -HUGE_VAL, b0 = HUGE_VAL, b1 = -HUGE_VAL;
  // The output and two pixels round it, so that SDL's rounding of corners loses no pixel of it.
  for (auto [x, y] : {std::pair{-2, -2}, {outW_ + 2, -2}, {outW_ + 2, outH_ + 2}, {-2, outH_ + 2}}) {
    double tx, ty;
    toTexels.apply(x, y, tx, ty);
    a0 = std::min(a0, tx), a1 = std::max(a1, tx), b0 = std::min(b0, ty), b1 = std::max(b1, ty);
  }
  const double x0 = std::max(sx, std::floor(a0)), x1 = std::min(sx + sw, std::ceil(a1));
  const double y0 = std::max(sy, std::floor(b0)), y1 = std::min(sy + sh, std::ceil(b1));
  if (x0 >= x1 || y0 >= y1) return true;
  // Texels larger than the output leave corners far off it: those go the clipped way.
  const double guard = 2.0 * (outW_ + outH_);
  for (auto [tx, ty] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) {
    double x, y;
    toScreen.apply(tx, ty, x, y);
    if (x < -guard || y < -guard || x > outW_ + guard || y > outH_ + guard) return false;
  }
  // Tiles of whole rows where they fit, else of a row's few texels.
  const double texelArea = std::fabs(toScreen.det());
  double rows = std::floor(largestSpan(*tex) / (texelArea * (x1 - x0))), columns = x1 - x0;
  if (rows < 1) {
    rows = 1;
    columns = std::floor(largestSpan(*tex) / texelArea);
    if (columns < 1) return false;
  }
  // SDL takes a corner's texel as its texture coordinate times the texture's size,
  // truncated (a little inside the texel, so that it lands on the one meant), and spreads a
  // triangle's texels from its least corner's to one short of its greatest. So each tile is
  // handed one texel more on its far sides; the texture's last column and row, which have
  // none beyond them, go in tiles of their own (SDL refuses coordinates past 0 to 1).
  constexpr double kInside = 1.0 / 64;
  const double tw = tex->width, th = tex->height;
  const double xMain = x1 == tw && x1 - x0 > 1 ? tw - 1 : x1, yMain = y1 == th && y1 - y0 > 1 ? th - 1 : y1;
  auto handed = [](double t, double far, double size) { return t == far && far < size ? t + 1 : t; };
  vertices_.clear();
  for (double r0 = y0, r1; r0 < y1; r0 = r1) {
    r1 = r0 < yMain ? std::min(r0 + rows, yMain) : y1;
    for (double c0 = x0, c1; c0 < x1; c0 = c1) {
      c1 = c0 < xMain ? std::min(c0 + columns, xMain) : x1;
      const double cu[4] = {c0, c1, c1, c0}, cv[4] = {r0, r0, r1, r1};
      SDL_Vertex corner[4];
      for (int i = 0; i < 4; ++i) {
        double x, y;
        toScreen.apply(cu[i], cv[i], x, y);
        corner[i] = {{static_cast<float>(x), static_cast<float>(y)}, col,
                     {static_cast<float>(std::min(1.0, (handed(cu[i], c1, tw) + kInside) / tw)),
                      static_cast<float>(std::min(1.0, (handed(cv[i], r1, th) + kInside) / th))}};
      }
      addTriangle(corner[0], corner[1], corner[2]);
      addTriangle(corner[0], corner[2], corner[3]);
    }
  }
  submitTriangles(tex);
  return true;
}

bool Renderer::drawRect(double x0, double y0, double x1, double y1, SDL_Color col, const TextureCache::Texture* tex,
                        double sx, double sy, double sw, double sh) {
  // Each edge is rounded on its own, as the triangles' corners are (addTriangle), so that a
  // quad covers the pixels whose centres it covers: neighbours meet, and one reaching past
  // the output reaches its last column and row. (SDL truncates a rectangle's place and size
  // each on its own.)
  auto rounded = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
  auto edge = [&](double v, int limit) { return rounded(std::clamp(v, 0.0, double(limit))); };
  if (!tex) {
    const int l = edge(x0, outW_), r = edge(x1, outW_), t = edge(y0, outH_), b = edge(y1, outH_);
    if (r <= l || b <= t) return true;
    const SDL_Rect d{l, t, r - l, b - t};
    SDL_SetRenderDrawColor(sdl_, col.r, col.g, col.b, col.a);
    SDL_RenderFillRect(sdl_, &d);
    return true;
  }
  // What reaches past the output is cut off at whole texels, so the texels left keep the
  // places they had: no texel moves, however far the image reaches.
  auto cut = [](double& lo, double& hi, double& s, double& n, double limit) {
    const double perTexel = (hi - lo) / n;
    if (lo < 0) {
      const double k = std::floor(-lo / perTexel);
      lo += k * perTexel;
      s += k;
      n -= k;
    }
    if (hi > limit) {
      const double k = std::floor((hi - limit) / perTexel);
      hi -= k * perTexel;
      n -= k;
    }
  };
  cut(x0, x1, sx, sw, outW_);
  cut(y0, y1, sy, sh, outH_);
  // SDL scales what reaches past the output through a surface of its size, so large texels
  // go the way of triangles.
  constexpr double kOvershoot = 64;
  if (x0 < -kOvershoot || y0 < -kOvershoot || x1 > outW_ + kOvershoot || y1 > outH_ + kOvershoot) return false;
  const SDL_Rect s{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                   static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
  const int l = rounded(x0), r = rounded(x1), t = rounded(y0), b = rounded(y1);
  if (s.w <= 0 || s.h <= 0 || r <= l || b <= t) return true;
  const SDL_Rect d{l, t, r - l, b - t};
  // SDL's filtered copy scales into a surface of its own and then blends that; drawn here
  // it does both in one pass. (A copy at its own size SDL blends as it copies.)
  if (tex->readable() && (s.w != d.w || s.h != d.h) && copyFiltered(*tex, s, d, col)) return true;
  SDL_SetTextureColorMod(tex->texture, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(tex->texture, col.a);
  SDL_RenderCopy(sdl_, tex->texture, &s, &d);
  return true;
}

bool Renderer::copyFiltered(const TextureCache::Texture& tex, const SDL_Rect& s, const SDL_Rect& d, SDL_Color col) {
  SDL_Surface* target = SDL_GetRenderTarget(sdl_) ? nullptr : drawnSurface();
  if (!target || target->w != outW_ || target->h != outH_ || SDL_MUSTLOCK(target)) return false;
  const Uint32 format = target->format->format;
  if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return false;
  // What SDL still holds queued lands first, so that the draw order holds.
  SDL_RenderFlush(sdl_);
  const SDL_Rect& clip = target->clip_rect;
  copyLinear({tex.texels->data(), tex.width * 4, tex.width, tex.height}, {s.x, s.y, s.w, s.h},
             {target->pixels, target->pitch, target->w, target->h}, {d.x, d.y, d.w, d.h}, {clip.x, clip.y, clip.w, clip.h},
             {col.r, col.g, col.b, col.a}, tex.opaque);
  return true;
}

namespace {

struct Corner {
  double x, y, u, v;
};

// How far past the output (beyond its longer side) a quad handed to a GPU may reach.
constexpr double kGuardBand = 1 << 20;

// A convex polygon of at most a quad's four corners and one more per cut.
struct Polygon {
  std::array<Corner, 12> at{};
  int n = 0;
};

// The part of `in` on the kept side of x = limit (axis 0), y (1), u (2) or v (3).
Polygon cutAt(const Polygon& in, int axis, double limit, bool keepBelow) {
  Polygon out;
  auto value = [axis](const Corner& p) { return axis == 0 ? p.x : axis == 1 ? p.y : axis == 2 ? p.u : p.v; };
  auto kept = [&](const Corner& p) { return keepBelow ? value(p) <= limit : value(p) >= limit; };
  for (int i = 0; i < in.n; ++i) {
    const Corner& a = in.at[i];
    const Corner& b = in.at[(i + 1) % in.n];
    const bool ka = kept(a), kb = kept(b);
    if (ka) out.at[out.n++] = a;
    if (ka != kb) {
      const double t = (limit - value(a)) / (value(b) - value(a));
      out.at[out.n++] = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.u + t * (b.u - a.u), a.v + t * (b.v - a.v)};
    }
  }
  return out;
}

}  // namespace

void Renderer::drawClipped(const double* px, const double* py, SDL_Color col, const TextureCache::Texture* tex,
                           double sx, double sy, double sw, double sh) {
  // Cut to the output itself, since SDL's software rasteriser computes in 32-bit integers,
  // which coordinates far off the edges overflow; a textured quad also in bands low enough
  // for its texture lookup. Corners cut off mid-texel may show their texels up to one
  // texel away, so only texels larger than the output come here.
  const double tw = tex ? tex->width : 1, th = tex ? tex->height : 1;
  Polygon quad;
  quad.n = 4;
  const double us[4] = {sx, sx + sw, sx + sw, sx}, vs[4] = {sy, sy, sy + sh, sy + sh};
  for (int i = 0; i < 4; ++i) quad.at[i] = {px[i], py[i], us[i] / tw, vs[i] / th};
  Polygon shown = cutAt(cutAt(cutAt(cutAt(quad, 0, 0, false), 0, outW_, true), 1, 0, false), 1, outH_, true);
  if (shown.n < 3) return;
  double top = outH_, bottom = 0;
  for (int i = 0; i < shown.n; ++i) {
    top = std::min(top, shown.at[i].y);
    bottom = std::max(bottom, shown.at[i].y);
  }
  // A band's triangles span at most its width times its height.
  const double band = tex ? std::max(1.0, std::floor(largestSpan(*tex) / std::max(1, outW_))) : bottom - top + 1;
  vertices_.clear();
  for (double y = top; y < bottom; y += band) {
    const Polygon piece = bottom - top <= band ? shown : cutAt(cutAt(shown, 1, y, false), 1, y + band, true);
    auto vertex = [&](const Corner& p) {
      return SDL_Vertex{{static_cast<float>(p.x), static_cast<float>(p.y)}, col,
                        {static_cast<float>(std::clamp(p.u, 0.0, 1.0)), static_cast<float>(std::clamp(p.v, 0.0, 1.0))}};
    };
    for (int i = 1; i + 1 < piece.n; ++i) addTriangle(vertex(piece.at[0]), vertex(piece.at[i]), vertex(piece.at[i + 1]));
  }
  submitTriangles(tex);
}

void Renderer::addTriangle(SDL_Vertex a, SDL_Vertex b, SDL_Vertex c) {
  // SDL truncates each corner to a whole pixel: rounded here, as the copies' edges are
  // (drawRect), so that every path covers a pixel by its centre.
  for (SDL_Vertex* v : {&a, &b, &c}) {
    v->position.x = std::floor(v->position.x + 0.5f);
    v->position.y = std::floor(v->position.y + 0.5f);
  }
  // SDL takes two triangles in a row that make an upright rectangle (however mirrored or
  // turned) for a copy, which for a mirrored or turned one goes through a flip that faults
  // or draws garbage past the output's edges. A flat triangle after each, which it skips,
  // keeps any two apart.
  for (const SDL_Vertex* v : {&a, &b, &c, &c, &c, &c}) vertices_.push_back(*v);
}

void Renderer::submitTriangles(const TextureCache::Texture* tex) {
  if (vertices_.empty()) return;
  SDL_RenderGeometry(sdl_, tex ? tex->texture : nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr,
                     0);
  verticesHanded_ += vertices_.size();
}

void Renderer::drawWhole(const Affine& m, double w, double h, const double* px, const double* py, SDL_Color col, const TextureCache::Texture* tex,
                         double sx, double sy, double sw, double sh) {
  // A GPU takes any quad as it is: two triangles of one piece. One reaching far past the
  // output is cut to a band round it first: a GPU's rasteriser loses coverage far out, and a
  // float does not hold every double.
  const double tw = tex ? tex->width : 1, th = tex ? tex->height : 1;
  const double us[4] = {sx, sx + sw, sx + sw, sx}, vs[4] = {sy, sy, sy + sh, sy + sh};
  const double guard = kGuardBand + std::max(outW_, outH_);
  if (std::any_of(px, px + 4, [&](double x) { return x < -guard || x > outW_ + guard; }) ||
      std::any_of(py, py + 4, [&](double y) { return y < -guard || y > outH_ + guard; })) {
    // The band is cut to the quad rather than the quad to the band: the band's corners are
    // small numbers, and whether each lies inside is asked in the quad's own units.
    if (!m.invertible()) return;
    const Affine back = m.inverse();
    Polygon band;
    band.n = 4;
    const double bx[4] = {-guard, outW_ + guard, outW_ + guard, -guard}, by[4] = {-guard, -guard, outH_ + guard, outH_ + guard};
    for (int i = 0; i < 4; ++i) {
      band.at[i].x = bx[i];
      band.at[i].y = by[i];
      back.apply(bx[i], by[i], band.at[i].u, band.at[i].v);
    }
    const Polygon inside = cutAt(cutAt(cutAt(cutAt(band, 2, std::min(0.0, w), false), 2, std::max(0.0, w), true), 3,
                                       std::min(0.0, h), false),
                                 3, std::max(0.0, h), true);
    if (inside.n < 3) return;
    std::vector<SDL_Vertex> fan;
    for (int i = 0; i < inside.n; ++i) {
      const Corner& p = inside.at[i];
      fan.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)}, col,
                     {static_cast<float>((sx + p.u / w * sw) / tw), static_cast<float>((sy + p.v / h * sh) / th)}});
    }
    std::vector<int> order;
    for (int i = 1; i + 1 < inside.n; ++i) order.insert(order.end(), {0, i, i + 1});
    SDL_RenderGeometry(sdl_, tex ? tex->texture : nullptr, fan.data(), inside.n, order.data(), static_cast<int>(order.size()));
    verticesHanded_ += static_cast<std::size_t>(inside.n);
    return;
  }
  SDL_Vertex corner[4];
  for (int i = 0; i < 4; ++i)
    corner[i] = {{static_cast<float>(px[i]), static_cast<float>(py[i])}, col,
                 {static_cast<float>(us[i] / tw), static_cast<float>(vs[i] / th)}};
  static constexpr int kTriangles[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(sdl_, tex ? tex->texture : nullptr, corner, 4, kTriangles, 6);
  verticesHanded_ += 4;
}

Renderer::IndicatorPlace Renderer::indicatorPlace() const {
  const Stage::Ring ring = engine_.stage().indicatorRing();
  const Letterbox lb = letterbox();
  IndicatorPlace at;
  at.dot = ring.radius * lb.scale * 2.5 / 11.5;
  at.radius = ring.radius * lb.scale - at.dot;
  lb.toPixels(ring.x, ring.y, at.x, at.y);
  return at;
}

void Renderer::drawIndicator() {
  // Eight dots in a ring, the bright one going round.
  const IndicatorPlace at = indicatorPlace();
  const double cx = at.x, cy = at.y, radius = at.radius, dot = at.dot;
  const int lead = static_cast<int>((engine_.clock().frame() / 5) % 8);
  for (int i = 0; i < 8; ++i) {
    const double angle = i * M_PI / 4;
    const double x = cx + radius * std::sin(angle) - dot, y = cy - radius * std::cos(angle) - dot;
    const double fade = 1.0 - ((lead - i + 8) % 8) / 8.0;
    drawQuad(Affine::translate(x, y), 2 * dot, 2 * dot, {1, 1, 1, 1}, 0.25 + 0.75 * fade, nullptr, nullptr);
  }
}

// --- off-screen ------------------------------------------------------------------

OffscreenRenderer::OffscreenRenderer(Engine& engine, int width, int height) : Renderer(engine) { resize(width, height); }

void OffscreenRenderer::resize(int width, int height) {
  release();
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    logLine(std::string("off-screen surface not made: ") + SDL_GetError());
    attach(nullptr);
    return;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
  if (!r) logLine(std::string("software renderer not made: ") + SDL_GetError());
  attach(r);
}

OffscreenRenderer::~OffscreenRenderer() {
  release();
  if (surface_) SDL_FreeSurface(surface_);
}

OffscreenRenderer::Pixel OffscreenRenderer::pixel(int x, int y) const {
  if (!surface_ || !sdl()) return {};
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
  SDL_RenderFlush(sdl());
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

WindowRenderer::WindowRenderer(Engine& engine, SDL_Window* window) : Renderer(engine) { moveTo(window); }

void WindowRenderer::moveTo(SDL_Window* window) {
  release();
  window_ = window;
  vsync_ = false;
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) logLine(std::string("renderer not made: ") + SDL_GetError());
  if (r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
  attach(r);
}

WindowRenderer::~WindowRenderer() { release(); }

SDL_Surface* WindowRenderer::drawnSurface() const {
  // SDL's software renderer draws into the window's surface, which SDL makes anew after a
  // resize: asked for every copy, so that the copy lands where the renderer draws next.
  if (accelerated() || !window_) return nullptr;
  return SDL_GetWindowSurface(window_);
}

bool WindowRenderer::savePng(const std::string& path) const {
  const int w = outputWidth(), h = outputHeight();
  SDL_Surface* s = sdl() ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (!s) return false;
  const bool ok = SDL_RenderReadPixels(sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
                  IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) logLine("screenshot not saved: " + path + " (" + SDL_GetError() + ")");
  SDL_FreeSurface(s);
  return ok;
}

void WindowRenderer::present() {
  if (sdl()) SDL_RenderPresent(sdl());
}

}  // namespace engine
