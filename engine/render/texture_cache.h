#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/display/content.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// The textures of one renderer, loaded once per image name and content scale and kept while
// some image in the display tree names them. A name drawn at another content scale is
// loaded again when the file or the size that scale takes differs.
//
// A name with no folder ("pause.png") is a file in <assets>/images; a name with a folder
// ("images/tiles/a.png") is a path under <assets>. Names that are absolute or climb out
// with ".." are refused. Of the suffixed files ("name-hd.png"), the first row of the
// suffix table whose scale the content scale reaches and whose file exists is taken,
// else the plain file; a plain file missing or unreadable gives way to a suffixed file of a
// row the scale does not reach, drawn shrunk. A name that cannot be loaded is reported once
// and stays missing.
//
// Every texture keeps its file's pixels (each clear texel beside the art given the art's colour,
// spreadIntoClear, so that a filtered edge keeps its colour) and asks for the linear filter,
// which a GPU and SDL's software copies honour. Resampling on, a texture that the software renderer draws as
// triangles (which take the nearest texel) larger than its texels is enlarged from its file
// with a linear filter (enlarge), so that it shows what a GPU's filter shows.
class TextureCache {
 public:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels of the texture (the file's, or enlarged)
    double density = 1;         // file pixels per plain-file pixel
    std::string path;           // the file that was loaded
    double scale = 0;           // the content scale it was chosen and sized for
    int fileWidth = 0, fileHeight = 0;  // pixels of the file
    // Texture pixels per file pixel, across and down: above 1 where the file was resampled.
    double enlargedX() const { return fileWidth > 0 ? double(width) / fileWidth : 1; }
    double enlargedY() const { return fileHeight > 0 ? double(height) / fileHeight : 1; }
    // Texture pixels per plain-file pixel, in which sheet frames are given.
    double perPlainX() const { return density * enlargedX(); }
    double perPlainY() const { return density * enlargedY(); }
    // Its texels as ARGB8888, width by height, kept beside the texture for the software
    // renderer's filtered copies, which it draws itself (SDL's textures are written, not
    // read); null where the renderer has no use for them.
    std::shared_ptr<const std::vector<std::uint32_t>> texels;
    bool readable() const { return texels != nullptr; }
    bool opaque = false;  // every texel's alpha is 255
    // The content scale last asked for, whose file replaces this one a frame or more later; 0: none.
    double wanted = 0;
    double wantedPixels = 0;  // of that file, foreseen from this one's and the densities
    bool waiting() const { return wanted > 0; }
  };

  // smooth: textures are scaled with the linear filter, else with the nearest texel.
  TextureCache(SDL_Renderer* renderer, std::string assetsRoot, bool smooth);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  void setAssetsRoot(std::string root);
  // On by default where textures take the nearest texel; a change drops what is loaded.
  void setResampling(bool on);
  bool resampling() const { return resample_; }
  const std::string& assetsRoot() const { return root_; }

  // Null when the image is missing, unreadable or refused (drawn as a placeholder).
  const Texture* get(const std::string& name, double contentScale, const std::vector<ImageSuffix>& suffixes);

  // With resampling on, a loaded texture that an image draws as triangles well larger than
  // its texels is resampled from its file at that many texture pixels a file pixel across
  // and down, within kMostPixels
  // (a stretched band is resampled to about the pixels it covers, not to a square). It
  // grows only, so a sprite that swells and shrinks again is resampled a few times at most.
  const Texture* enlarge(const std::string& name, double acrossPerFilePixel, double downPerFilePixel);
  static constexpr double kMostPixels = 2 << 20;

  // A texture whose file a new content scale replaces goes on drawing, and is replaced while
  // the frame's loading and enlarging, with that load's cost as the loads so far foretell it,
  // stays within msPerFrame, one a frame at least (so every one is replaced in the end), and
  // so is an enlargement; a name not loaded yet loads at once. Negative (the default): replaced as soon as asked for.
  void setReplaceBudget(double msPerFrame) {
    budgetMs_ = msPerFrame;
    frameBudget_ = false;
  }
  // What a window takes: the replacing within the frame's one budget for the work beside
  // the game (platform::frame_budget), shared with the documents read ahead.
  void useFrameBudget() { frameBudget_ = true; }
  bool usesFrameBudget() const { return frameBudget_; }
  // The decoder beside the game that loadAhead hands files to: the platform's (a browser's;
  // none on a desktop) unless a test stands one in.
  struct DecoderBeside {
    std::function<int(const std::string& file)> decode;  // a ticket, or 0: not taken
    std::function<int(int ticket, int& width, int& height)> state;  // 1 ready, 0 under way, -1 failed
    std::function<bool(int ticket, void* into, int firstRow, int rows)> takeRows;
    std::function<void(int ticket)> forget;
  };
  void useDecoderBeside(DecoderBeside decoder) { beside_ = std::move(decoder); }
  // A frame begins: its budget is whole again.
  void beginFrame();
  // Textures drawn at a content scale whose file they do not have yet.
  std::size_t waiting() const;
  // Loads a name not loaded yet, as get would, a piece at a time, each call doing what the
  // frame's budget leaves (one piece at least): the file decoded (by the browser, off the
  // page's thread, where the platform can, its rows then taken a strip at a time; else here,
  // a piece alone in a frame with budget left), then its rows converted, spread and handed to
  // the texture a strip at a time. A few are under way at once. True once loaded
  // (or failed: get reports it), false while under way or left for a later frame.
  bool loadAhead(const std::string& name, double contentScale, const std::vector<ImageSuffix>& suffixes);
  // Loads under way in parts.
  std::size_t loadingAhead() const { return staged_.size(); }
  // Whether the last loadAhead did a piece of work, not only a look at a decode under way.
  bool aheadWorked() const { return worked_; }
  static constexpr int kStripPixels = 1 << 16;  // taken, converted, spread or uploaded in a piece
  static constexpr std::size_t kMostAhead = 8;  // loads under way at once (a browser decodes several)

  // Frees every texture whose name is not in use.
  void keepOnly(const std::set<std::string>& inUse);
  void clear();
  std::size_t size() const { return loaded_.size(); }
  // The loaded textures' pixels, 4 bytes each, and the texels kept beside them.
  std::size_t bytes() const;
  bool loaded(const std::string& name) const { return loaded_.count(name) != 0; }
  // Loaded, or tried and not to be had ahead (its draw tries again and says why).
  bool settled(const std::string& name) const {
    return loaded_.count(name) || failed_.count(name) || aheadFailed_.count(name);
  }
  // The file each loaded texture was read from.
  std::vector<std::string> files() const;
  // Loads from disk so far (a texture kept in the cache is not loaded again).
  int loadCount() const { return loads_; }
  // Textures resampled again by enlarge (their files read once more).
  int enlargeCount() const { return enlargements_; }

  // The file a name stands for, or "" when the name is refused.
  static std::string resolve(const std::string& root, const std::string& name);
  // "a/b.png" with "-hd" gives "a/b-hd.png".
  static std::string withSuffix(const std::string& path, const std::string& suffix);

 private:
  int scaleMode() const;  // an SDL_ScaleMode
  // The texture of a file's pixels, blended and filtered as this cache's are; `into`
  // takes it and what is known of its texels. False when SDL cannot make it.
  bool makeTexture(SDL_Surface* file, Texture& into) const;
  // ...of the file filtered to width by height.
  bool makeEnlarged(SDL_Surface* file, int width, int height, Texture& into) const;
  // ...of texels kept beside it.
  bool makeReadable(std::vector<std::uint32_t> texels, int width, int height, Texture& into) const;
  void finishTexture(SDL_Texture* made, Texture& into) const;
  // The budget lets this frame do more that costs about foreseenMs: replace a texture, or
  // enlarge one.
  bool mayWork(double foreseenMs) const;
  void noteWork(double ms);  // a load or an enlargement took that long
  // ...replace a texture by a file of that many pixels.
  bool mayReplace(double pixels) const;
  static double wantedPixels(const Texture& t, double density);

  // A load ahead in parts (loadAhead).
  struct Staged {
    std::string path;
    double density = 1, scale = 0;
    int ticket = 0;                 // the platform's decode beside, under way
    SDL_Surface* file = nullptr;    // decoded, in the decoder's format
    SDL_Surface* argb = nullptr;    // as the texture keeps them: ARGB, or for a GPU the browser's RGBA
    int besideWidth = 0, besideHeight = 0, taken = 0;  // the decoded picture, its rows taken so far
    int converted = 0, spread = 0, uploaded = 0;  // rows done of each
    SDL_Texture* texture = nullptr;
    double ms = 0;  // spent on it so far
    std::unique_ptr<std::uint8_t[]> filePixels, argbPixels;  // under the surfaces where the load made them
  };
  static constexpr int kMostSide = 16384;  // a decoded picture's width or height taken at most
  // One piece of a staged load: false while more are left.
  bool stepStaged(Staged& s);
  // The staged load whole, its pixels in hand: the texture made into loaded_ (or failed_).
  const Texture* finishStaged(const std::string& name);
  void dropStaged(Staged& s) const;
  // The file a load of the name at that scale would take first: the largest that the scale
  // reaches and exists, else the plain one; "" when the name is refused.
  std::string firstFile(const std::string& name, double contentScale, const std::vector<ImageSuffix>& suffixes,
                        double& density) const;

  SDL_Renderer* renderer_;
  std::map<std::string, Staged> staged_;
  DecoderBeside beside_;
  std::set<std::string> aheadFailed_;  // staged loads that failed
  bool worked_ = false;
  std::string root_;
  bool smooth_;
  bool resample_;
  std::map<std::string, Texture> loaded_;
  std::set<std::string> failed_;
  int loads_ = 0;
  int enlargements_ = 0;
  double budgetMs_ = -1;
  bool frameBudget_ = false;
  double frameMs_ = 0;   // spent this frame on loading and enlarging
  int frameWorks_ = 0;  // textures replaced or enlarged this frame
  double loadMs_ = 0, loadedPixels_ = 0;        // every load so far
  double enlargeMs_ = 0, enlargedPixels_ = 0;  // every enlargement so far
};

}  // namespace engine
