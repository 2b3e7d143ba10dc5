#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/display/handle.h"
#include "engine/document/document_path.h"
#include "engine/document/document_sprite.h"

namespace engine {

class Engine;
class DocumentAhead;
struct BuildAhead;
namespace physics {
class World;
}

// The sprites of one tag, 1-based in document order. A slot whose sprite has been removed
// reads as empty; no later sprite moves up.
class SpriteList {
 public:
  SpriteList() = default;
  explicit SpriteList(std::vector<Handle<DocumentSprite>> slots) : slots_(std::move(slots)) {}
  std::size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }
  // Empty for position 0 and for positions past the end.
  Handle<DocumentSprite> operator[](std::size_t position) const {
    return position >= 1 && position <= slots_.size() ? slots_[position - 1] : Handle<DocumentSprite>();
  }
  std::shared_ptr<DocumentSprite> at(std::size_t position) const { return (*this)[position].lock(); }
  const std::vector<Handle<DocumentSprite>>& slots() const { return slots_; }

 private:
  std::vector<Handle<DocumentSprite>> slots_;
};

// A layer of the map with a parallax factor. The game moves its position by a change
// (the camera's); the layer moves each of its sprites by that change times its factor.
// A paused layer still records its position but leaves its sprites where they are.
// Its sprites are drawn in a group of its own, made inside the document's layer in the
// map's order of layers; a scene may put that group where its far content belongs.
class ParallaxLayer {
 public:
  ParallaxLayer(std::string name, double fx, double fy) : name_(std::move(name)), fx_(fx), fy_(fy) {}
  const std::string& name() const { return name_; }
  double factorX() const { return fx_; }
  double factorY() const { return fy_; }
  double x() const { return x_; }
  double y() const { return y_; }
  void moveBy(double dx, double dy);
  // Moves by the difference to the position given.
  void setPosition(double x, double y) { moveBy(x - x_, y - y_); }
  // A paused layer keeps its sprites where they are; the moves it was given meanwhile take
  // them where they belong once it goes on.
  void setPaused(bool paused);
  // A move of the layout (the screen's new shape), not of play: the sprites take it at once,
  // paused or not, and the moves a pause holds stay held for the resume.
  void relayoutBy(double dx, double dy);
  bool paused() const { return paused_; }
  const std::vector<Handle<DocumentSprite>>& sprites() const { return sprites_; }
  // The group its sprites are drawn in (those no scene took into its view); reads empty
  // once the document is removed.
  Handle<Group> group() const { return Handle<Group>(group_); }

 private:
  friend class DocumentBuilder;
  friend class LevelDocument;
  std::string name_;
  std::shared_ptr<Group> group_;
  double fx_ = 1, fy_ = 1;
  double x_ = 0, y_ = 0;
  void catchUp();
  void shiftSprites(double dx, double dy);
  bool paused_ = false, documentPaused_ = false, removed_ = false;
  double shownX_ = 0, shownY_ = 0;  // where its sprites stand
  std::vector<Handle<DocumentSprite>> sprites_;
  std::vector<std::pair<double, double>> factors_;  // per sprite: the layer's, times nested layers'
};

// A joint as the document made it.
struct DocumentJoint {
  std::string name;  // the name it has in the physics world
  int objectId = 0;
  std::string kind;
  int objectA = 0, objectB = 0;
  Handle<DocumentSprite> a, b;
  bool made = false;  // the physics world took it
};

// What every load of the game shares: where documents live and the game's tag names.
struct DocumentConfig {
  // The assets folder: nothing outside it is read, and image names are relative to it.
  std::filesystem::path assetsRoot;
  // Where a document NAME is found as NAME.tmj; empty: <assetsRoot>/documents.
  std::filesystem::path documentsDir;
  // The game's tag names; a class outside it is reported. Empty: every class is a tag.
  std::vector<std::string> tags;
  // The tag of a sprite whose object has no class.
  std::string untaggedTag;
};

// A loaded level document: its sprites in the document's own layer (a group on top of the
// stage root, never moved by a camera; a parallax layer's in that layer's group), its paths,
// parallax layers and joints. It moves
// paths and animations once per frame through the engine's document frame system.
class LevelDocument {
 public:
  ~LevelDocument();
  LevelDocument(const LevelDocument&) = delete;
  LevelDocument& operator=(const LevelDocument&) = delete;

  const std::string& name() const { return name_; }
  const std::string& file() const { return file_; }
  // False when the document was missing or refused; it is empty then.
  bool loaded() const { return loaded_; }
  // Every console line the load gave.
  const std::vector<std::string>& messages() const { return messages_; }

  SpriteList spritesByTag(const std::string& tag) const;
  // Tags in the order they first occur in the document.
  std::vector<std::string> tags() const;
  std::size_t spriteCount() const { return sprites_.size(); }
  // Every sprite, tagged or not, in document order.
  const std::vector<std::shared_ptr<DocumentSprite>>& sprites() const { return sprites_; }
  std::shared_ptr<DocumentSprite> spriteByObjectId(int id) const;

  // Null when there is no such layer.
  std::shared_ptr<ParallaxLayer> parallaxByName(const std::string& name) const;
  const std::vector<std::shared_ptr<ParallaxLayer>>& parallaxLayers() const { return parallax_; }
  std::shared_ptr<const DocumentPath> pathByName(const std::string& name) const;
  const PathTable& paths() const { return *paths_; }
  const DocumentJoint* jointByName(const std::string& name) const;
  const std::vector<DocumentJoint>& joints() const { return joints_; }

  // The document's own layer; reads empty once the document is removed.
  Handle<Group> layer() const { return Handle<Group>(layer_); }
  // Whether the sprite is still the document's own: in its layer or in the group of one of
  // its parallax layers, wherever a scene put that group (not taken into a view).
  bool inDocumentLayer(const DisplayObject& obj) const;

  Handle<RectShape> background() const { return Handle<RectShape>(background_); }
  void removeBackground();

  // Pauses or continues the animations and paths of the sprites still the document's own
  // (inDocumentLayer), and the parallax layers. A sprite's own hold stays as it was.
  void setDocumentPaused(bool paused);
  bool documentPaused() const { return paused_; }
  // Whether the frames move the sprite's animation and path now: not once the document or
  // the sprite is removed, nor while the document is paused if the sprite is still its own.
  bool advances(const DocumentSprite& sprite) const;

  // Removes one sprite (its body goes with it); its slot reads empty from now on.
  void removeSprite(const Handle<DocumentSprite>& sprite);
  // Removes the document's own layer with every sprite still in it, its parallax layers
  // with their groups and its frame system. Sprites a scene took into its view stay there, without paths or
  // animations. Removing twice does nothing.
  void remove();
  bool removed() const { return removed_; }

  // One frame of paths and animations (what the frame system runs).
  void update();

 private:
  friend class DocumentBuilder;
  explicit LevelDocument(Engine& engine);

  Engine& engine_;
  std::string name_, file_;
  bool loaded_ = false, paused_ = false, removed_ = false;
  std::uint64_t frameSystem_ = 0;
  std::shared_ptr<Group> layer_;
  std::shared_ptr<RectShape> background_;
  std::vector<std::shared_ptr<DocumentSprite>> sprites_;  // document order
  std::map<int, std::shared_ptr<DocumentSprite>> byObject_;
  std::shared_ptr<PathTable> paths_ = std::make_shared<PathTable>();
  std::vector<std::shared_ptr<ParallaxLayer>> parallax_;
  std::vector<DocumentJoint> joints_;
  std::vector<std::string> messages_;
};

// Loads documents for the game. Documents are found by name in the documents folder;
// a document that is missing or refused logs why and comes back empty, never null.
class DocumentLoader {
 public:
  explicit DocumentLoader(Engine& engine);
  ~DocumentLoader();  // waits for a document being read ahead
  DocumentConfig& config() { return config_; }
  const DocumentConfig& config() const { return config_; }

  // NAME.tmj from the documents folder. Bodies and joints go into world (none when null).
  // When it was read ahead, only its build is left (waiting for the reading if under way).
  std::unique_ptr<LevelDocument> load(const std::string& name, physics::World* world = nullptr) const;
  // Where load(name) looks for the document's file.
  std::filesystem::path fileOf(const std::string& name) const;
  // Reads and parses NAME.tmj and its tilesets beside the game (platform::BackgroundWorker), for a
  // load of it soon (a scene about to be entered). A load that finds its files changed reads them again.
  void readAhead(const std::string& name);
  // Documents read ahead (or built ahead) and not yet loaded.
  std::size_t readAheadPending() const;
  // Whether NAME's document is being built ahead by the frames, or is built, for its load.
  bool builtAhead(const std::string& name) const;
  // Whether NAME's build ahead has made all it makes: its load only puts it on the stage.
  bool readyAhead(const std::string& name) const;
  // The image files the document built ahead shows, once its sprites are all made (a window
  // loads them ahead, within the frame's budget); none else.
  const std::vector<std::string>& imagesAhead() const;
  // Returns once every read ahead under way has finished (for tests).
  void finishReadingAhead();
  // A map file anywhere inside the assets folder.
  std::unique_ptr<LevelDocument> loadFile(const std::filesystem::path& file, physics::World* world = nullptr) const;

 private:
  // The game's frame: the read ahead's steps, else a part of the build ahead.
  void frameWork();

  Engine& engine_;
  DocumentConfig config_;
  std::unique_ptr<DocumentAhead> ahead_;  // made with the first read ahead
  // The newest document read ahead, built ahead off the stage by the frames; one at a time,
  // as each holds a level's sprites. One that gives way is freed by the next frame.
  mutable std::unique_ptr<BuildAhead> built_;
  std::unique_ptr<BuildAhead> givenWay_;
  mutable bool loaded_ = false;  // a load in this frame: it has had its cost
};

}  // namespace engine
