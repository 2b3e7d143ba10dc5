#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/content.h"
#include "engine/display/display_object.h"
#include "engine/render/texture_cache.h"

struct SDL_Color;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Vertex;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class Engine;

// Draws the stage through one SDL renderer: the tree in child order (first at the back),
// skipping hidden subtrees, alpha multiplied down the tree, tint multiplying colour, each
// object through its world transform, so rotation, anchors and mirrors come out the same
// on every target. The content area is letterboxed into the output, centred and not
// clipped, so objects outside it show in the margins. An image that cannot be loaded is
// drawn as a magenta box of its size.
class Renderer {
 public:
  virtual ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool ok() const { return sdl_ != nullptr; }
  // SDL draws on a GPU: each quad is handed over whole. Otherwise its software rasteriser
  // draws, and each quad is cut to what that rasteriser takes safely and exactly.
  bool accelerated() const { return accelerated_; }
  // Clears to the background, draws the tree, then the activity indicator when it is on.
  void draw();
  void setBackground(Color c) { background_ = c; }

  int outputWidth() const;
  int outputHeight() const;
  // Content to output pixels: the content area letterboxed into the picture.
  Letterbox letterbox() const;
  struct PictureRect {
    double x = 0, y = 0, width = 0, height = 0;
  };
  // Where the picture lies in the output: all of it but the bars past the stage's widest
  // shown shape (Stage::layoutFor, as the stage lays out).
  PictureRect picture() const;

  TextureCache& textures() { return *cache_; }
  void setAssetsRoot(std::string root) { cache_->setAssetsRoot(std::move(root)); }
  // Frees the textures that no image in the tree names (hidden ones count as named).
  void sweepTextures();

  // What the GPU held is gone (a lost GL or WebGL context, a device made again): the next
  // draw drops the textures and loads again what it draws, and a fade's copy of the picture
  // left is not used. SDL's SDL_RENDER_DEVICE_RESET and SDL_RENDER_TARGETS_RESET call it;
  // a port that learns of a loss another way calls it itself. Safe from any thread.
  void texturesLost();

  SDL_Renderer* sdl() const { return sdl_; }
  // How often the tree has been drawn; a fade's first half shows the frame already drawn
  // and draws no tree of its own.
  std::uint64_t pictureDraws() const { return pictureDraws_; }
  // Whether the copy of the picture a fade leaves is held (only through the fade's first half).
  bool holdsLeftPicture() const { return left_ != nullptr; }
  // Whether a target for the next fade's picture is ready at the output's size.
  bool holdsFadeTarget() const { return spare_ && spareW_ == outW_ && spareH_ == outH_; }
  // The vertices the last draw handed to SDL as triangles (copies and rectangles not counted).
  std::size_t verticesHanded() const { return verticesHanded_; }

 protected:
  explicit Renderer(Engine& engine);
  // The surface SDL's software renderer draws into (ARGB8888 or RGB888), which the filtered
  // copies then write themselves; null where SDL alone draws.
  virtual SDL_Surface* drawnSurface() const { return nullptr; }
  // Subclasses hand over the SDL renderer they made (owned from then on).
  void attach(SDL_Renderer* r);
  void release();

 private:
  // Loads ahead what the next scene's document shows (a window's renderer, within the frame's budget).
  void loadAhead();
  // Whether every image the next draw draws is loaded (or not to be had): a fade waits at
  // black for the scene it enters until it is, while loadAhead brings them in.
  bool pictureReady() const;
  // The stage's images drawn now first, then the rest and their animations' frames, drawn or
  // not yet, in the tree's order:
  // looked at again every kLookAgain draws and when the scene changes.
  std::vector<std::string> stageImages_;
  std::string stageScene_;
  bool stageLookDue_ = false;
  // Clears to the background and draws the tree.
  void drawPicture();
  // The fade's darkening over the whole output.
  void drawCover(double cover);
  // A colour's part (0 to 1) as SDL's byte.
  static std::uint8_t toByte(double v);
  // Keeps the picture a fade leaves, which its first half darkens.
  void keepPicture();
  void drawLeftScene();
  // The picture left is kept as the spare target for the next fade at the same size: a
  // browser's WebGL makes a full-screen target slowly, a frame's worth on some.
  void dropLeftPicture();
  void dropSpare();
  // The spare made before the first fade needs it, in a frame whose budget is unspent, so
  // that the first entry does not pay for it.
  void makeSpareAhead();
  // The picture left drawn again at the output's new size, where the new layout puts what is
  // still on the stage and where it stood what the leaving scene has removed since.
  void redrawLeftPicture();
  void drawLeftTurns();
  // A render target the size of the output, drawn into until it is kept as the picture left.
  SDL_Texture* beginLeftPicture();
  void endLeftPicture(SDL_Texture* made);
  // Where the indicator's ring turns, in output pixels: its centre, ring radius and dot radius.
  struct IndicatorPlace {
    double x = 0, y = 0, radius = 0, dot = 0;
  };
  IndicatorPlace indicatorPlace() const;
  // The tree in the order walkDrawOrder gives (draw_order.h), each shown object drawn.
  void drawNode(const DisplayObject& obj, const Affine& parent, double parentAlpha);
  // What drawNode draws: everything, or one side of a menu that holds a fade.
  enum class Layer { all, underMenu, menu };
  Layer layer_ = Layer::all;
  void drawObject(const DisplayObject& obj, const Affine& m, double alpha);
  // The texture as an image draws it: resampled again when it is drawn well larger than
  // its texels (the software renderer's resampling).
  const TextureCache::Texture* drawnTexels(const Image& img, const Affine& m, const TextureCache::Texture* tex);
  // Narrows a sheet frame's source (s, n along one axis of a texture `size` texels long,
  // from a file `fileSize` long) away from the frames beside it.
  void insetFrame(double& s, double& n, int size, int fileSize) const;
  void drawQuad(const Affine& m, double w, double h, Color c, double alpha, const TextureCache::Texture* tex,
                const Image::Source* src);
  bool drawRect(double x0, double y0, double x1, double y1, SDL_Color col, const TextureCache::Texture* tex,
                double sx, double sy, double sw, double sh);
  // A scaled copy filtered and blended in one pass into the drawn surface, where there is one.
  bool copyFiltered(const TextureCache::Texture& tex, const SDL_Rect& s, const SDL_Rect& d, SDL_Color col);
  bool drawTexelBands(const Affine& m, double w, double h, SDL_Color col, const TextureCache::Texture* tex, double sx,
                      double sy, double sw, double sh);
  void addTriangle(SDL_Vertex a, SDL_Vertex b, SDL_Vertex c);
  void submitTriangles(const TextureCache::Texture* tex);
  void drawClipped(const double* px, const double* py, SDL_Color col, const TextureCache::Texture* tex, double sx,
                   double sy, double sw, double sh);
  void drawWhole(const Affine& m, double w, double h, const double* px, const double* py, SDL_Color col, const TextureCache::Texture* tex, double sx,
                 double sy, double sw, double sh);
  void drawIndicator();
  void drawBars();

  Engine& engine_;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<TextureCache> cache_;
  std::uint64_t collectHook_ = 0, fadeHook_ = 0;
  SDL_Texture* left_ = nullptr;  // the picture a fade leaves
  SDL_Texture* spare_ = nullptr;
  int spareW_ = 0, spareH_ = 0;
  int aheadTriedW_ = 0, aheadTriedH_ = 0;  // one try at each size
  int leftW_ = 0, leftH_ = 0;
  // The shown part of the tree the fade left, kept alive through the first half so the picture
  // left can be drawn again at another size: each node after the parent it had then; the
  // pictures among them with their alpha as it was; then the covers drawn over it.
  struct LeftNode {
    std::shared_ptr<const DisplayObject> object;
    int parent;  // -1: the stage's root
  };
  struct LeftTurn {
    std::size_t node;
    double alpha;
  };
  std::vector<LeftNode> leftNodes_;
  std::vector<LeftTurn> leftTurns_;
  std::vector<double> leftCovers_;
  void keepLeftTree(const DisplayObject& obj, int parent, double parentAlpha);
  void forgetLeftTree();
  std::atomic<bool> targetsLost_{false};  // set from SDL's event watch
  std::atomic<bool> cacheLost_{false};
  bool shownLeft_ = false;  // the last frame showed the picture a fade left
  double shownCover_ = 0;   // the fade's cover over the last frame
  std::uint64_t pictureDraws_ = 0;
  Color background_{0, 0, 0, 1};
  int outW_ = 0, outH_ = 0;
  double scale_ = 1;
  std::uint64_t draws_ = 0;
  bool accelerated_ = false;
  std::size_t verticesHanded_ = 0;
  std::vector<SDL_Vertex> vertices_;  // kept between quads
};

// Draws into a memory surface with SDL's software renderer: screenshots and tests, with
// no window and no display (works with SDL_VIDEODRIVER=dummy).
class OffscreenRenderer : public Renderer {
 public:
  OffscreenRenderer(Engine& engine, int width, int height);
  ~OffscreenRenderer() override;
  // A new surface of that size, as a window's output takes one: the textures load again, and
  // what the renderer holds across frames (the picture a fade leaves) goes on at the new size.
  void resize(int width, int height);

  struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
  };
  // The colour at (x, y) of what was drawn last; outside the surface reads as all zero.
  Pixel pixel(int x, int y) const;
  bool savePng(const std::string& path) const;

 protected:
  SDL_Surface* drawnSurface() const override { return surface_; }

 private:
  SDL_Surface* surface_ = nullptr;
};

// Draws into an SDL window, accelerated when the platform allows it.
class WindowRenderer : public Renderer {
 public:
  WindowRenderer(Engine& engine, SDL_Window* window);
  ~WindowRenderer() override;
  // Draws into another window from now on, as OffscreenRenderer::resize does into a new
  // surface: where a window's drawable cannot change its size (a pbuffer), a turn is a new
  // window of the new size.
  void moveTo(SDL_Window* window);
  void present();
  bool vsync() const { return vsync_; }
  // Writes what was drawn and not yet shown as PNG.
  bool savePng(const std::string& path) const;

 protected:
  SDL_Surface* drawnSurface() const override;

 private:
  SDL_Window* window_ = nullptr;
  bool vsync_ = false;
};

}  // namespace engine
