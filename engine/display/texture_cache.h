#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/display/content.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The textures of one renderer, loaded once per image name and kept while some image in
// the display tree names them.
//
// A name with no folder ("pause.png") is a file in <assets>/images; a name with a folder
// ("images/tiles/a.png") is a path under <assets>. Names that are absolute or climb out
// with ".." are refused. Of the suffixed files ("name-hd.png"), the first row of the
// suffix table whose scale the content scale reaches and whose file exists is taken,
// else the plain file. A name that cannot be loaded is reported once and stays missing.
class TextureCache {
 public:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels of the loaded file
    double density = 1;         // file pixels per plain-file pixel
    std::string path;           // the file that was loaded
  };

  // smooth: textures are scaled with the linear filter, else with the nearest texel.
  TextureCache(SDL_Renderer* renderer, std::string assetsRoot, bool smooth);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  void setAssetsRoot(std::string root);
  const std::string& assetsRoot() const { return root_; }

  // Null when the image is missing, unreadable or refused (drawn as a placeholder).
  const Texture* get(const std::string& name, double contentScale, const std::vector<ImageSuffix>& suffixes);

  // Frees every texture whose name is not in use.
  void keepOnly(const std::set<std::string>& inUse);
  void clear();
  std::size_t size() const { return loaded_.size(); }
  bool loaded(const std::string& name) const { return loaded_.count(name) != 0; }
  // Loads from disk so far (a texture kept in the cache is not loaded again).
  int loadCount() const { return loads_; }

  // The file a name stands for, or "" when the name is refused.
  static std::string resolve(const std::string& root, const std::string& name);
  // "a/b.png" with "-hd" gives "a/b-hd.png".
  static std::string withSuffix(const std::string& path, const std::string& suffix);

 private:
  SDL_Renderer* renderer_;
  std::string root_;
  bool smooth_;
  std::map<std::string, Texture> loaded_;
  std::set<std::string> failed_;
  int loads_ = 0;
};

}  // namespace engine
