// The picture a fade leaves: the tree drawn into a render target when the fade begins, drawn
// again at a new output size while the first half lasts, and the target kept for the next fade.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <utility>

#include "engine/display/draw_order.h"
#include "engine/engine.h"
#include "engine/platform/background_worker.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
// Not among a launch's first frames, the costliest.
constexpr std::uint64_t kSpareAfterDraws = 10;
// Made only while most of the frame's budget is unspent.
constexpr auto kSpareForeseen = std::chrono::microseconds(2000);

// The target drawn into cleared to transparent, the draw colour kept.
void clearToNothing(SDL_Renderer* sdl) {
  Uint8 r, g, b, a;
  SDL_GetRenderDrawColor(sdl, &r, &g, &b, &a);
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
  SDL_RenderClear(sdl);
  SDL_SetRenderDrawColor(sdl, r, g, b, a);
}
}  // namespace

void Renderer::keepPicture() {
  // A copy made from here on holds what it should; one kept before may not.
  if (targetsLost_.exchange(false)) {
    dropLeftPicture();
    dropSpare();
    aheadTriedW_ = aheadTriedH_ = 0;
    shownLeft_ = false;
  }
  // Only a renderer that has drawn keeps one: tools that never draw pay nothing.
  if (!sdl_ || draws_ == 0) {
    dropLeftPicture();
    return;
  }
  // Both renderers draw the tree as it stands now, the scene's teardown included, rather than
  // copy a frame only one of them can read back: the fade starts from one picture on both.
  drawLeftScene();
}

SDL_Texture* Renderer::beginLeftPicture() {
  SDL_Texture* made = nullptr;
  const bool reused = spare_ && spareW_ == outW_ && spareH_ == outH_;
  if (reused) {
    made = std::exchange(spare_, nullptr);
  } else {
    dropSpare();
    made = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
  }
  if (!made || SDL_SetRenderTarget(sdl_, made) != 0) {
    if (made) SDL_DestroyTexture(made);
    dropLeftPicture();
    return nullptr;
  }
  if (reused) {
    // Cleared as a new target starts, so nothing of the last fade's picture shows through.
    clearToNothing(sdl_);
  }
  return made;
}

void Renderer::endLeftPicture(SDL_Texture* made) {
  SDL_SetRenderTarget(sdl_, nullptr);
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_NONE);
  dropLeftPicture();
  left_ = made;
  leftW_ = outW_;
  leftH_ = outH_;
}

void Renderer::drawLeftScene() {
  SDL_GetRendererOutputSize(sdl_, &outW_, &outH_);
  SDL_Texture* made = beginLeftPicture();
  if (!made) return;
  // A fade begun while another ran starts from what that one showed, its cover and all:
  // the picture it left, or the scene it was bringing up (now whole in the tree).
  if (shownLeft_ && left_ && leftW_ == outW_ && leftH_ == outH_) {
    SDL_RenderCopy(sdl_, left_, nullptr, nullptr);
  } else {
    forgetLeftTree();
    keepLeftTree(engine_.stage().root(), -1, 1.0);
    drawLeftTurns();
  }
  leftCovers_.push_back(shownCover_);
  drawCover(shownCover_);
  endLeftPicture(made);
}

void Renderer::redrawLeftPicture() {
  SDL_Texture* made = beginLeftPicture();
  if (!made) return;
  drawLeftTurns();
  for (double cover : leftCovers_) drawCover(cover);
  endLeftPicture(made);
}

void Renderer::keepLeftTree(const DisplayObject& obj, int parent, double parentAlpha) {
  // The walk walkDrawOrder takes, keeping what it shows.
  if (obj.removed() || !obj.visible()) return;
  const double alpha = parentAlpha * obj.alpha();
  auto kept = obj.weak_from_this().lock();
  if (alpha <= 0 || !kept) return;
  const int self = static_cast<int>(leftNodes_.size());
  leftNodes_.push_back({std::move(kept), parent});
  if (!obj.isGroup()) {
    leftTurns_.push_back({static_cast<std::size_t>(self), alpha});
    return;
  }
  for (const auto& c : static_cast<const Group&>(obj).children()) keepLeftTree(*c, self, alpha);
}

void Renderer::forgetLeftTree() {
  leftNodes_.clear();
  leftTurns_.clear();
  leftCovers_.clear();
}

void Renderer::drawLeftTurns() {
  const Letterbox lb = letterbox();
  scale_ = lb.scale;
  SDL_SetRenderDrawColor(sdl_, toByte(background_.r), toByte(background_.g), toByte(background_.b), 255);
  SDL_RenderClear(sdl_);
  // Each node under the parent the fade found it in, even one its scene has taken away since
  // (which a relayout may still have placed), at its own frame as it stands now.
  std::vector<Affine> frames(leftNodes_.size());
  for (std::size_t i = 0; i < leftNodes_.size(); ++i) {
    const LeftNode& n = leftNodes_[i];
    const Affine local = n.object->drawnTransform();
    frames[i] = n.parent < 0 ? local : frames[static_cast<std::size_t>(n.parent)] * local;
  }
  const Affine screen = Affine::translate(lb.offsetX, lb.offsetY) * Affine::scale(lb.scale, lb.scale);
  for (const LeftTurn& t : leftTurns_) drawObject(*leftNodes_[t.node].object, screen * frames[t.node], t.alpha);
  ++pictureDraws_;
}

void Renderer::dropLeftPicture() {
  if (left_) {
    dropSpare();
    spare_ = left_;
    spareW_ = leftW_;
    spareH_ = leftH_;
  }
  left_ = nullptr;
  leftW_ = leftH_ = 0;
}

void Renderer::makeSpareAhead() {
  if (left_ || engine_.scenes().showingLeftPicture() || draws_ < kSpareAfterDraws) return;
  if (spare_ && spareW_ == outW_ && spareH_ == outH_) return;
  if (aheadTriedW_ == outW_ && aheadTriedH_ == outH_) return;
  if (!platform::frame_budget::allows(kSpareForeseen)) return;
  aheadTriedW_ = outW_;
  aheadTriedH_ = outH_;
  platform::frame_budget::Spending spending;
  dropSpare();
  SDL_Texture* made = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outW_, outH_);
  if (!made) return;
  // Drawn into once too: some browsers make the target's framebuffer only then.
  if (SDL_SetRenderTarget(sdl_, made) != 0) {
    SDL_DestroyTexture(made);
    return;
  }
  clearToNothing(sdl_);
  SDL_SetRenderTarget(sdl_, nullptr);
  spare_ = made;
  spareW_ = outW_;
  spareH_ = outH_;
}

void Renderer::dropSpare() {
  if (spare_) SDL_DestroyTexture(spare_);
  spare_ = nullptr;
  spareW_ = spareH_ = 0;
}

}  // namespace engine
