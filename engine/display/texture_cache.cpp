/*
 * Turns an image name into an SDL texture and holds it until it is released. A request goes to the
 * loaded map first, then to the set of failed names, and only then to disk, where candidate files
 * are tried in the suffix table's order with the plain file last. Both outcomes are stored under
 * the bare name, so later calls with another content scale or suffix table get the same answer.
 */
#include "engine/display/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

TextureCache::TextureCache(SDL_Renderer* renderer, std::string assetsRoot, bool smooth)
    : renderer_(renderer), root_(std::move(assetsRoot)), smooth_(smooth) {}

// The cache must go before its renderer: SDL_DestroyRenderer frees the renderer's textures, and
// these pointers would then dangle.
TextureCache::~TextureCache() { clear(); }

void TextureCache::setAssetsRoot(std::string root) {
  clear();
  // A name that failed under the old root may exist under the new one.
  failed_.clear();
  root_ = std::move(root);
}

std::string TextureCache::resolve(const std::string& root, const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos) return "";
  std::size_t begin = 0;
  while (begin <= name.size()) {
    std::size_t end = name.find_first_of("/\\", begin);
    if (end == std::string::npos) end = name.size();
    // Whole segments are compared, so "a/../b.png" is refused while "a/..b.png" passes.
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
  // A dot before the last slash belongs to a folder: "v1.2/a" with "-hd" gives "v1.2/a-hd".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}

const TextureCache::Texture* TextureCache::get(const std::string& name, double contentScale,
                                               const std::vector<ImageSuffix>& suffixes) {
  if (auto it = loaded_.find(name); it != loaded_.end()) return &it->second;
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
    // The small tolerance lets a scale that rounding left just under a row's minimum still take
    // that row.
    if (contentScale + 1e-9 < row.minScale) continue;
    if (row.suffix.empty()) break;  // the plain file comes next anyway
    candidates.push_back({withSuffix(plain, row.suffix), row.density > 0 ? row.density : 1});
  }
  candidates.push_back({plain, 1});

  std::string problem = "not found";
  for (const auto& c : candidates) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(c.path, ec)) continue;
    SDL_Surface* surface = IMG_Load(c.path.c_str());
    if (!surface) {
      problem = std::string("unreadable (") + IMG_GetError() + ")";
      // A file that exists but fails to load does not end the search; the last such reason is the
      // one logged.
      continue;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    Texture t{tex, surface->w, surface->h, c.density, c.path};
    SDL_FreeSurface(surface);
    if (!tex) {
      problem = std::string("not made into a texture (") + SDL_GetError() + ")";
      continue;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    ++loads_;
    // Map nodes do not move, so the pointer holds through later loads, until keepOnly(), clear()
    // or setAssetsRoot() drops the entry.
    return &loaded_.emplace(name, std::move(t)).first->second;
  }
  failed_.insert(name);
  logLine("image " + problem + ": \"" + name + "\" (" + plain + ")");
  return nullptr;
}

void TextureCache::keepOnly(const std::set<std::string>& inUse) {
  for (auto it = loaded_.begin(); it != loaded_.end();) {
    if (inUse.count(it->first)) {
      ++it;
      continue;
    }
    SDL_DestroyTexture(it->second.texture);
    it = loaded_.erase(it);
  }
}

void TextureCache::clear() { keepOnly({}); }

}  // namespace engine
