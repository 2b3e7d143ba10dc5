#include "engine/render/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <new>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/resample.h"
#include "engine/platform/background_worker.h"
#include "engine/platform/platform.h"

namespace engine {

TextureCache::TextureCache(SDL_Renderer* renderer, std::string assetsRoot, bool smooth)
    : renderer_(renderer),
      beside_{platform::decodeImageBeside, platform::decodedImage, platform::takeDecodedRows, platform::forgetDecodedImage},
      root_(std::move(assetsRoot)),
      smooth_(smooth),
      resample_(!smooth) {}

int TextureCache::scaleMode() const {
  // SDL's software renderer filters a scaled copy linearly when the texture asks for it.
  return smooth_ || resample_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
}

namespace {

bool everyAlphaFull(const std::vector<Uint32>& texels) {
  Uint32 all = 0xFFFFFFFFu;  // no early exit, so that the loop vectorises
  for (const Uint32 t : texels) all &= t;
  return (all >> 24) == 255;
}

// ARGB8888 pixels as texels kept beside a texture, row after row.
std::vector<Uint32> texelsOf(const SDL_Surface* argb) {
  std::vector<Uint32> texels(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
  for (int y = 0; y < argb->h; ++y)
    SDL_memcpy(texels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w),
               static_cast<const Uint8*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch,
               static_cast<std::size_t>(argb->w) * 4);
  return texels;
}

// The file's pixels as a texture keeps them, ARGB8888 (a palette or a colour key turned into
// alpha), the clear texels beside the art given its colour. Null when SDL cannot convert it.
SDL_Surface* texturePixels(SDL_Surface* file) {
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb) spreadIntoClear(argb->pixels, argb->pitch, argb->w, argb->h);
  return argb;
}

}  // namespace

bool TextureCache::makeReadable(std::vector<Uint32> texels, int width, int height, Texture& into) const {
  SDL_Texture* made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!made) return false;
  if (SDL_UpdateTexture(made, nullptr, texels.data(), width * 4) != 0) {
    SDL_DestroyTexture(made);
    return false;
  }
  finishTexture(made, into);
  into.opaque = everyAlphaFull(texels);
  into.texels = std::make_shared<const std::vector<Uint32>>(std::move(texels));
  return true;
}

bool TextureCache::makeTexture(SDL_Surface* file, Texture& into) const {
  SDL_Surface* argb = texturePixels(file);
  if (!argb) return false;
  bool made = false;
  // The software renderer's filtered copies read the texels themselves.
  if (!smooth_ && resample_) made = makeReadable(texelsOf(argb), argb->w, argb->h, into);
  if (!made) {
    if (SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, argb)) {
      finishTexture(texture, into);
      into.texels.reset();
      into.opaque = false;
      made = true;
    }
  }
  SDL_FreeSurface(argb);
  return made;
}

void TextureCache::finishTexture(SDL_Texture* made, Texture& into) const {
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(made, static_cast<SDL_ScaleMode>(scaleMode()));
  into.texture = made;
}

bool TextureCache::makeEnlarged(SDL_Surface* file, int width, int height, Texture& into) const {
  SDL_Surface* argb = texturePixels(file);
  std::vector<Uint32> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const bool resampled = argb && resampleLinear(argb, width, height, texels.data(), width * 4);
  if (argb) SDL_FreeSurface(argb);
  if (!resampled) return false;
  // The copy's own clear texels, which the software renderer's filtered copies may blend in.
  spreadIntoClear(texels.data(), width * 4, width, height);
  return makeReadable(std::move(texels), width, height, into);
}

void TextureCache::setResampling(bool on) {
  if (on == resample_) return;
  clear();
  resample_ = on;
}

TextureCache::~TextureCache() { clear(); }

void TextureCache::setAssetsRoot(std::string root) {
  clear();
  failed_.clear();
  aheadFailed_.clear();
  root_ = std::move(root);
}

std::string TextureCache::resolve(const std::string& root, const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) return "";
  std::size_t begin = 0;
  while (begin <= name.size()) {
    std::size_t end = name.find_first_of("/\\", begin);
    if (end == std::string::npos) end = name.size();
    if (name.compare(begin, end - begin, "..") == 0 && end - begin == 2) return "";
    begin = end + 1;
  }
  const bool hasFolder = name.find_first_of("/\\") != std::string::npos;
  return root + (hasFolder ? "/" : "/images/") + name;
}

std::string TextureCache::withSuffix(const std::string& path, const std::string& suffix) {
  if (suffix.empty()) return path;
  std::size_t slash = path.find_last_of("/\\");
  std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}

void TextureCache::beginFrame() {
  frameMs_ = 0;
  frameWorks_ = 0;
}

bool TextureCache::mayWork(double foreseenMs) const {
  if (frameWorks_ == 0 && (!frameBudget_ || platform::frame_budget::owedAPiece())) return true;
  if (frameBudget_)
    return platform::frame_budget::allows(std::chrono::duration_cast<platform::frame_budget::Clock::duration>(
        std::chrono::duration<double, std::milli>(foreseenMs)));
  return budgetMs_ < 0 || frameMs_ + foreseenMs <= budgetMs_;
}

void TextureCache::noteWork(double ms) {
  frameMs_ += ms;
  if (frameBudget_)
    platform::frame_budget::charge(
        std::chrono::duration_cast<platform::frame_budget::Clock::duration>(std::chrono::duration<double, std::milli>(ms)));
}

// A load's cost foreseen from the pixels loaded so far, so that a frame near its budget
// leaves a large file to the next frame, which takes it first.
bool TextureCache::mayReplace(double pixels) const { return mayWork(loadedPixels_ > 0 ? pixels * loadMs_ / loadedPixels_ : 0); }

double TextureCache::wantedPixels(const Texture& t, double density) {
  const double more = t.density > 0 ? density / t.density : 1;
  return double(t.fileWidth) * t.fileHeight * more * more;
}

std::size_t TextureCache::waiting() const {
  return static_cast<std::size_t>(std::count_if(loaded_.begin(), loaded_.end(), [](const auto& e) { return e.second.waiting(); }));
}

const TextureCache::Texture* TextureCache::get(const std::string& name, double contentScale,
                                               const std::vector<ImageSuffix>& suffixes) {
  if (auto staged = staged_.find(name); staged != staged_.end()) {
    // Drawn before its pieces were all done: the rest now, its pixels in hand; else it loads
    // as any other.
    if (staged->second.file || staged->second.argb || staged->second.filePixels) {
      finishStaged(name);
    } else {
      dropStaged(staged->second);
      staged_.erase(staged);
    }
  }
  auto kept = loaded_.find(name);
  if (kept != loaded_.end()) {
    Texture& t = kept->second;
    if (t.scale == contentScale) {
      t.wanted = 0;
      return &t;
    }
    // Its new file already looked for: no look at the disk until the budget allows the load.
    if (t.wanted == contentScale && !mayReplace(t.wantedPixels)) return &t;
  }
  if (failed_.count(name)) return nullptr;

  const std::string plain = resolve(root_, name);
  if (plain.empty()) {
    failed_.insert(name);
    logLine("image refused: \"" + name + "\" (only paths inside the assets folder are allowed)");
    return nullptr;
  }

  struct Candidate {
    std::string path;
    double density;
  };
  std::vector<Candidate> candidates;
  for (const auto& row : suffixes) {
    if (contentScale + 1e-9 < row.minScale) continue;
    if (row.suffix.empty()) break;  // the plain file comes next anyway
    candidates.push_back({withSuffix(plain, row.suffix), row.density > 0 ? row.density : 1});
  }
  candidates.push_back({plain, 1});
  // Then the suffixed files the scale does not reach, drawn shrunk: a screen turned smaller
  // than its images (in the page, before its plain ones have come: empty stand-ins).
  for (const auto& row : suffixes)
    if (!row.suffix.empty() && contentScale + 1e-9 < row.minScale)
      candidates.push_back({withSuffix(plain, row.suffix), row.density > 0 ? row.density : 1});

  std::string problem = "not found";
  for (const auto& c : candidates) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(c.path, ec)) continue;
    if (kept != loaded_.end()) {
      // The same file serves every scale that chooses it, enlarged or not: only a change of
      // file loads again.
      Texture& t = kept->second;
      if (t.path == c.path) {
        t.scale = contentScale;
        t.wanted = 0;
        return &t;
      }
      const double pixels = wantedPixels(t, c.density);
      if (!mayReplace(pixels)) {
        t.wanted = contentScale;
        t.wantedPixels = pixels;
        return &t;
      }
    }
    const auto t0 = std::chrono::steady_clock::now();
    SDL_Surface* surface = IMG_Load(c.path.c_str());
    if (!surface) {
      problem = std::string("unreadable (") + IMG_GetError() + ")";
      continue;
    }
    Texture t{nullptr, surface->w, surface->h, c.density, c.path, contentScale, surface->w, surface->h};
    const bool made = makeTexture(surface, t);
    SDL_FreeSurface(surface);
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    noteWork(took);
    if (!made) {
      problem = std::string("not made into a texture (") + SDL_GetError() + ")";
      continue;
    }
    ++loads_;
    loadMs_ += took;
    loadedPixels_ += double(t.fileWidth) * t.fileHeight;
    if (kept == loaded_.end()) return &loaded_.emplace(name, std::move(t)).first->second;
    // The texture replaced goes once its replacement is made.
    ++frameWorks_;
    SDL_DestroyTexture(kept->second.texture);
    kept->second = std::move(t);
    return &kept->second;
  }
  if (kept != loaded_.end()) {
    SDL_DestroyTexture(kept->second.texture);
    loaded_.erase(kept);
  }
  failed_.insert(name);
  logLine("image " + problem + ": \"" + name + "\" (" + plain + ")");
  return nullptr;
}

std::string TextureCache::firstFile(const std::string& name, double contentScale, const std::vector<ImageSuffix>& suffixes,
                                    double& density) const {
  density = 1;
  const std::string plain = resolve(root_, name);
  if (plain.empty()) return plain;
  for (const auto& row : suffixes) {
    if (contentScale + 1e-9 < row.minScale || row.suffix.empty()) continue;
    std::error_code ec;
    if (std::filesystem::is_regular_file(withSuffix(plain, row.suffix), ec)) {
      density = row.density > 0 ? row.density : 1;
      return withSuffix(plain, row.suffix);
    }
  }
  return plain;
}

void TextureCache::dropStaged(Staged& s) const {
  if (s.ticket) beside_.forget(s.ticket);
  // The surfaces first: some stand on the pixels the load holds.
  if (s.file) SDL_FreeSurface(s.file);
  if (s.argb) SDL_FreeSurface(s.argb);
  if (s.texture) SDL_DestroyTexture(s.texture);
  s = Staged{};
}

bool TextureCache::stepStaged(Staged& s) {
  worked_ = true;
  const auto t0 = std::chrono::steady_clock::now();
  struct Charge {
    TextureCache& cache;
    Staged& s;
    std::chrono::steady_clock::time_point t0;
    ~Charge() {
      const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      s.ms += took;
      cache.noteWork(took);
    }
  } charge{*this, s, t0};
  const bool readable = !smooth_ && resample_;
  if (!s.file && !s.argb) {
    if (s.ticket) {
      if (!s.filePixels) {
        int w = 0, h = 0;
        const int state = beside_.state(s.ticket, w, h);
        if (state == 0) {
          worked_ = false;  // a look, not a piece
          return false;
        }
        // Every row is written by the take before it is read: not cleared first.
        if (state > 0 && w > 0 && h > 0 && w <= kMostSide && h <= kMostSide)
          s.filePixels.reset(new (std::nothrow) Uint8[static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4]);
        s.besideWidth = w;
        s.besideHeight = h;
        s.taken = 0;
      }
      // A strip a piece: a large picture's copy whole was a long piece of its own.
      const int n = s.filePixels ? std::min(std::max(1, kStripPixels / s.besideWidth), s.besideHeight - s.taken) : 0;
      if (s.filePixels && beside_.takeRows(s.ticket, s.filePixels.get(), s.taken, n)) {
        s.taken += n;
        if (s.taken < s.besideHeight) return false;
        s.file = SDL_CreateRGBSurfaceWithFormatFrom(s.filePixels.get(), s.besideWidth, s.besideHeight, 32, s.besideWidth * 4,
                                                    SDL_PIXELFORMAT_RGBA32);
      }
      if (!s.file) s.filePixels.reset();
      beside_.forget(s.ticket);
      s.ticket = 0;  // failed there: decoded here, in a piece of its own
      if (s.file && !readable) {
        // A GPU takes these as they stand and the spread keeps each channel in its place: no
        // conversion (the texels read by the software renderer's copies are ARGB).
        s.argb = std::exchange(s.file, nullptr);
        s.argbPixels = std::move(s.filePixels);
        s.converted = s.besideHeight;
      }
      return false;
    }
    s.file = IMG_Load(s.path.c_str());
    return !s.file;  // unreadable: get reports it
  }
  const int w = s.file ? s.file->w : s.argb->w, h = s.file ? s.file->h : s.argb->h;
  const int rows = std::max(1, kStripPixels / std::max(1, w));
  if (!s.argb) {
    // A palette or a colour key SDL turns into alpha in a whole conversion; other files go
    // a strip at a time.
    if (SDL_ISPIXELFORMAT_INDEXED(s.file->format->format) || SDL_HasColorKey(s.file)) {
      s.argb = SDL_ConvertSurfaceFormat(s.file, SDL_PIXELFORMAT_ARGB8888, 0);
      s.converted = h;
    } else {
      // Every row is converted into it before it is read.
      s.argbPixels.reset(new (std::nothrow) Uint8[static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4]);
      if (s.argbPixels) s.argb = SDL_CreateRGBSurfaceWithFormatFrom(s.argbPixels.get(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    }
    if (!s.argb) return true;
    if (s.converted >= h) {
      SDL_FreeSurface(s.file);
      s.file = nullptr;
      s.filePixels.reset();
    }
    return false;
  }
  auto rowAt = [](SDL_Surface* in, int y) { return static_cast<Uint8*>(in->pixels) + static_cast<std::ptrdiff_t>(y) * in->pitch; };
  if (s.converted < h) {
    const int n = std::min(rows, h - s.converted);
    if (SDL_ConvertPixels(w, n, s.file->format->format, rowAt(s.file, s.converted), s.file->pitch, SDL_PIXELFORMAT_ARGB8888,
                          rowAt(s.argb, s.converted), s.argb->pitch) != 0)
      return true;
    s.converted += n;
    if (s.converted >= h) {
      SDL_FreeSurface(s.file);
      s.file = nullptr;
      s.filePixels.reset();
    }
    return false;
  }
  if (s.spread < h) {
    const int n = std::min(rows, h - s.spread);
    spreadIntoClear(s.argb->pixels, s.argb->pitch, w, h, s.spread, s.spread + n);
    s.spread += n;
    return readable && s.spread >= h;  // the software renderer's texture is made from texels, whole
  }
  if (readable) return true;
  if (!s.texture) {
    s.texture = SDL_CreateTexture(renderer_, s.argb->format->format, SDL_TEXTUREACCESS_STATIC, w, h);
    return !s.texture;
  }
  if (s.uploaded < h) {
    const int n = std::min(rows, h - s.uploaded);
    const SDL_Rect strip{0, s.uploaded, w, n};
    if (SDL_UpdateTexture(s.texture, &strip, rowAt(s.argb, s.uploaded), s.argb->pitch) != 0) return true;
    s.uploaded += n;
  }
  return s.uploaded >= h;
}

const TextureCache::Texture* TextureCache::finishStaged(const std::string& name) {
  auto it = staged_.find(name);
  if (it == staged_.end()) return nullptr;
  Staged& s = it->second;
  while ((!s.ticket || s.filePixels) && !stepStaged(s)) {
  }
  const Texture* made = nullptr;
  const int h = s.argb ? s.argb->h : 0;
  if (s.argb && s.spread >= h) {
    const int w = s.argb->w;
    Texture t{nullptr, w, h, s.density, s.path, s.scale, w, h};
    bool ok = false;
    if (!smooth_ && resample_) {
      ok = makeReadable(texelsOf(s.argb), w, h, t);
    } else if (s.texture && s.uploaded >= h) {
      finishTexture(std::exchange(s.texture, nullptr), t);
      ok = true;
    }
    if (ok) {
      ++loads_;
      loadMs_ += s.ms;
      loadedPixels_ += double(w) * h;
      auto kept = loaded_.find(name);
      if (kept != loaded_.end()) SDL_DestroyTexture(kept->second.texture);
      made = &(loaded_[name] = std::move(t));
    }
  }
  if (!made) aheadFailed_.insert(name);  // not tried ahead again: its draw loads and reports it
  dropStaged(s);
  staged_.erase(it);
  return made;
}

bool TextureCache::loadAhead(const std::string& name, double contentScale, const std::vector<ImageSuffix>& suffixes) {
  worked_ = false;
  if (loaded_.count(name) || failed_.count(name) || aheadFailed_.count(name)) return true;
  auto it = staged_.find(name);
  if (it == staged_.end()) {
    if (staged_.size() >= kMostAhead) return false;
    Staged s;
    s.path = firstFile(name, contentScale, suffixes, s.density);
    if (s.path.empty()) {
      aheadFailed_.insert(name);  // refused: get reports it
      return true;
    }
    s.scale = contentScale;
    s.ticket = beside_.decode(s.path);
    if (!s.ticket && !platform::frame_budget::allows()) return false;
    it = staged_.emplace(name, std::move(s)).first;
    if (it->second.ticket) return false;  // handed to the browser: the next name meanwhile
  }
  Staged& s = it->second;
  // One piece at least, then more while the budget lasts; a decode here only in a frame with
  // budget left, and nothing after it in the frame.
  for (bool first = true;; first = false) {
    if (!first && !platform::frame_budget::allows()) return false;
    if (!s.ticket && !s.file && !s.argb && !platform::frame_budget::allows()) return false;
    const bool decodes = !s.ticket && !s.file && !s.argb;
    if (stepStaged(s)) {
      finishStaged(name);
      return true;
    }
    if (!worked_) return false;  // the browser's decode is not done
    if (decodes) return false;   // the costliest piece: the rest in later frames
  }
}

const TextureCache::Texture* TextureCache::enlarge(const std::string& name, double across, double down) {
  auto it = loaded_.find(name);
  if (it == loaded_.end()) return nullptr;
  Texture& t = it->second;
  // One that waits for another file is replaced soon: enlarging it would be wasted.
  if (!resample_ || t.fileWidth <= 0 || t.fileHeight <= 0 || t.waiting()) return &t;
  // One that reached the bound grows no more: growing only, it could not stay within it.
  if (double(t.width) * t.height >= 0.99 * kMostPixels) return &t;
  across = std::max(across, t.enlargedX());
  down = std::max(down, t.enlargedY());
  const double pixels = across * down * t.fileWidth * t.fileHeight;
  if (pixels > kMostPixels) {
    const double shrink = std::sqrt(kMostPixels / pixels);
    across = std::max(t.enlargedX(), across * shrink);
    down = std::max(t.enlargedY(), down * shrink);
  }
  const int tw = std::max(1, static_cast<int>(std::lround(t.fileWidth * across)));
  const int th = std::max(1, static_cast<int>(std::lround(t.fileHeight * down)));
  if (tw <= t.width && th <= t.height) return &t;
  // Within the budget as a replacement is (after a resize the two come together).
  const double grown = double(tw) * th;
  if (!mayWork(enlargedPixels_ > 0 ? grown * enlargeMs_ / enlargedPixels_ : 0)) return &t;
  const auto t0 = std::chrono::steady_clock::now();
  SDL_Surface* file = IMG_Load(t.path.c_str());
  Texture made = t;
  const bool ok = file && makeEnlarged(file, tw, th, made);
  if (file) SDL_FreeSurface(file);
  const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  noteWork(took);
  ++frameWorks_;
  if (!ok) return &t;  // the texture it has still draws
  SDL_DestroyTexture(t.texture);
  t = made;
  t.width = tw;
  t.height = th;
  ++enlargements_;
  enlargeMs_ += took;
  enlargedPixels_ += grown;
  return &t;
}

void TextureCache::keepOnly(const std::set<std::string>& inUse) {
  for (auto it = staged_.begin(); it != staged_.end();) {
    if (inUse.count(it->first)) {
      ++it;
      continue;
    }
    dropStaged(it->second);
    it = staged_.erase(it);
  }
  for (auto it = loaded_.begin(); it != loaded_.end();) {
    if (inUse.count(it->first)) {
      ++it;
      continue;
    }
    SDL_DestroyTexture(it->second.texture);
    it = loaded_.erase(it);
  }
}

std::size_t TextureCache::bytes() const {
  std::size_t total = 0;
  for (const auto& [name, t] : loaded_)
    total += 4 * (static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) + (t.texels ? t.texels->size() : 0));
  return total;
}

std::vector<std::string> TextureCache::files() const {
  std::vector<std::string> out;
  for (const auto& [name, t] : loaded_) out.push_back(t.path);
  return out;
}

void TextureCache::clear() { keepOnly({}); }

}  // namespace engine
