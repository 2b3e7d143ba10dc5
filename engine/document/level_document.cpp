/*
 * Runs a level document once it is loaded, and brings documents in from file or from work done
 * ahead. A LevelDocument owns its sprites, steps them once a frame and passes its pause on to the
 * parallax layers, which hold only handles and turn position changes into sprite shifts.
 * DocumentLoader::frameWork carries one expected document from reading to a build off the stage;
 * load takes whichever stage was reached and otherwise does the whole work itself. Removal is
 * final: afterwards moves, pauses and updates shift nothing.
 */
#include "engine/document/level_document.h"

#include <algorithm>
#include <utility>

#include "engine/document/document_ahead.h"
#include "engine/document/document_builder.h"
#include "engine/engine.h"
#include "engine/platform/background_worker.h"

namespace engine {

// The position takes the change even in a pause; catchUp decides whether the sprites follow. NaN
// and infinity are refused because they would stay in the running sum and spoil each later
// difference.
void ParallaxLayer::moveBy(double dx, double dy) {
  if (removed_ || !std::isfinite(dx) || !std::isfinite(dy)) return;
  x_ += dx;
  y_ += dy;
  catchUp();
}

void ParallaxLayer::setPaused(bool paused) {
  paused_ = paused;
  catchUp();
}

// Both the position and the shown position take the change, so the gap a pause still owes stays
// the same. With x_ 50 and shownX_ 20, a relayout by 10 gives 60 and 30: the sprites shift for 10
// now and for 30 on resume.
void ParallaxLayer::relayoutBy(double dx, double dy) {
  if (removed_ || !std::isfinite(dx) || !std::isfinite(dy)) return;
  x_ += dx;
  y_ += dy;
  shownX_ += dx;
  shownY_ += dy;
  shiftSprites(dx, dy);
}

void ParallaxLayer::shiftSprites(double dx, double dy) {
  if (dx == 0 && dy == 0) return;
  for (std::size_t i = 0; i < sprites_.size(); ++i) {
    auto s = sprites_[i].lock();
    // A sprite that is gone is skipped, not erased: factors_ is matched by index, and a shorter
    // sprites_ would give later sprites a neighbour's factor.
    if (!s) continue;
    s->setPosition(s->x() + dx * factors_[i].first, s->y() + dy * factors_[i].second);
  }
}

// Pays the whole gap in one shift. Moves of 30 and 20 during a pause leave a gap of 50, so a
// sprite with factor 0.5 moves by 25 when both pauses are off.
void ParallaxLayer::catchUp() {
  if (paused_ || documentPaused_ || removed_) return;
  const double dx = x_ - shownX_, dy = y_ - shownY_;
  shownX_ = x_;
  shownY_ = y_;
  shiftSprites(dx, dy);
}

LevelDocument::LevelDocument(Engine& engine) : engine_(engine) {}

LevelDocument::~LevelDocument() { remove(); }

SpriteList LevelDocument::spritesByTag(const std::string& tag) const {
  std::vector<Handle<DocumentSprite>> slots;
  for (const auto& s : sprites_)
    if (s->tag() == tag) slots.emplace_back(s);
  return SpriteList(std::move(slots));
}

std::vector<std::string> LevelDocument::tags() const {
  std::vector<std::string> out;
  for (const auto& s : sprites_)
    if (std::find(out.begin(), out.end(), s->tag()) == out.end()) out.push_back(s->tag());
  return out;
}

std::shared_ptr<DocumentSprite> LevelDocument::spriteByObjectId(int id) const {
  auto it = byObject_.find(id);
  // removeSprite leaves the entry in byObject_, so a removed sprite has to be filtered out here.
  if (it == byObject_.end() || it->second->removed()) return nullptr;
  return it->second;
}

std::shared_ptr<ParallaxLayer> LevelDocument::parallaxByName(const std::string& name) const {
  for (const auto& p : parallax_)
    if (p->name() == name) return p;
  return nullptr;
}

std::shared_ptr<const DocumentPath> LevelDocument::pathByName(const std::string& name) const {
  auto it = paths_->find(name);
  return it == paths_->end() ? nullptr : it->second;
}

const DocumentJoint* LevelDocument::jointByName(const std::string& name) const {
  for (const auto& j : joints_)
    if (j.name == name) return &j;
  return nullptr;
}

bool LevelDocument::inDocumentLayer(const DisplayObject& obj) const {
  if (!layer_ || removed_ || obj.removed() || !obj.parent()) return false;
  // Only the direct parent counts: a sprite inside some other group within the layer is no longer
  // the document's own.
  if (obj.parent() == layer_.get()) return true;
  return std::any_of(parallax_.begin(), parallax_.end(), [&](const auto& p) { return obj.parent() == p->group_.get(); });
}

void LevelDocument::removeBackground() {
  if (background_) background_->removeSelf();
  background_.reset();
}

void LevelDocument::setDocumentPaused(bool paused) {
  if (removed_) return;
  paused_ = paused;
  for (auto& p : parallax_) {
    // Kept apart from the layer's own paused_, so a layer the game paused stays paused when the
    // document goes on.
    p->documentPaused_ = paused;
    p->catchUp();
  }
}

bool LevelDocument::advances(const DocumentSprite& sprite) const {
  return !removed_ && !sprite.removed() && !(paused_ && inDocumentLayer(sprite));
}

void LevelDocument::removeSprite(const Handle<DocumentSprite>& sprite) {
  if (auto s = sprite.lock()) s->removeSelf();
}

void LevelDocument::remove() {
  if (removed_) return;
  // Set first, so that a second call, such as the destructor's after an explicit remove, returns
  // at once.
  removed_ = true;
  if (frameSystem_) engine_.removeFrameSystem(frameSystem_);
  frameSystem_ = 0;
  for (auto& p : parallax_) {
    // The game may still hold the layer through a shared pointer from parallaxByName; the flag
    // makes its later moves do nothing.
    p->removed_ = true;
    p->sprites_.clear();
    p->factors_.clear();
    if (p->group_) p->group_->removeSelf();
    p->group_.reset();
  }
  background_.reset();
  if (layer_) layer_->removeSelf();
  sprites_.clear();
  byObject_.clear();
}

void LevelDocument::update() {
  if (removed_) return;
  const double dt = Clock::frameSeconds();
  for (std::size_t i = 0; i < sprites_.size(); ++i) {
    auto& s = sprites_[i];
    if (advances(*s)) s->advance(dt);
  }
}

DocumentLoader::DocumentLoader(Engine& engine) : engine_(engine) {
#ifdef GAME_ASSETS_DIR
  config_.assetsRoot = GAME_ASSETS_DIR;
#endif
}

DocumentLoader::~DocumentLoader() = default;

namespace {

bool sameConfig(const DocumentConfig& a, const DocumentConfig& b) {
  return a.assetsRoot == b.assetsRoot && a.documentsDir == b.documentsDir && a.tags == b.tags &&
         a.untaggedTag == b.untaggedTag;
}

}  // namespace

// Tries the build made ahead, then the reading made ahead, then a full load. ahead_ needs no test
// in the first case, since built_ is only filled by frameWork, which is registered after ahead_ is
// made.
std::unique_ptr<LevelDocument> DocumentLoader::load(const std::string& name, physics::World* world) const {
  loaded_ = true;
  if (built_ && built_->name == name) {
    // Taken out before the checks, so a build with another config or changed files is dropped here
    // and not offered again. A build for another name stays in built_.
    std::unique_ptr<BuildAhead> b = std::move(built_);
    if (sameConfig(b->config, config_) && b->parsed.fresh()) {
      auto doc = DocumentBuilder::finishAhead(*b, world);
      ahead_->noteLoad();
      ahead_->dispose(std::move(b->parsed));
      return doc;
    }
  }
  if (ahead_) {
    ahead_->noteLoad();
    if (auto parsed = ahead_->take(config_, name)) {
      auto doc = DocumentBuilder::loadParsed(engine_, config_, name, *parsed, world);
      ahead_->dispose(std::move(*parsed));
      return doc;
    }
  }
  return DocumentBuilder::loadByName(engine_, config_, name, world);
}

std::filesystem::path DocumentLoader::fileOf(const std::string& name) const {
  const std::filesystem::path dir = config_.documentsDir.empty() ? config_.assetsRoot / "documents" : config_.documentsDir;
  const std::filesystem::path file = dir / (name + ".tmj");
  std::error_code ec;
  const std::filesystem::path abs = std::filesystem::absolute(file, ec);
  return ec ? file : abs.lexically_normal();
}

void DocumentLoader::readAhead(const std::string& name) {
  if (!ahead_) {
    // Where there is one thread (a browser page) the frames alone take the read's steps.
    ahead_ = std::make_unique<DocumentAhead>(!platform::workersOnLoop());
    // The game's frames take a step each, after the documents' own frame work.
    engine_.addFrameSystem(frame_order::documents + 50, [this] { frameWork(); });
  }
  // Files that change after this are caught by load, through the fresh() test.
  if (built_ && built_->name == name) return;
  ahead_->start(config_, name);
}

void DocumentLoader::frameWork() {
  platform::frame_budget::Spending spending;
  // The build that gave way last frame is freed here, apart from the frame that began its
  // successor.
  givenWay_.reset();
  const bool loaded = std::exchange(loaded_, false);
  // The read's step stands left of the ||, so it runs even in a frame that had a load; only the
  // build work is put off.
  if (ahead_->frameWork() || loaded) return;
  if (auto finished = ahead_->takeFinished(config_)) {
    // A read finished since is the newest expected scene's: a build not taken gives way.
    givenWay_ = std::move(built_);
    built_ = DocumentBuilder::beginAhead(engine_, config_, finished->first, std::move(finished->second));
    return;
  }
  // Within what the frame's work beside the game has left; an object at least, but none past
  // the budget in a frame owed no piece.
  if (!built_ || built_->walked) return;
  if (!platform::frame_budget::owedAPiece() && !platform::frame_budget::allows()) return;
  // True means objects are left for a later frame. Once it is false the build waits in built_, and
  // its images are listed for imagesAhead.
  if (DocumentBuilder::stepAhead(*built_, platform::frame_budget::until())) return;
  built_->walked = true;
  built_->images = DocumentBuilder::imagesOf(*built_);
}

const std::vector<std::string>& DocumentLoader::imagesAhead() const {
  static const std::vector<std::string> none;
  return built_ ? built_->images : none;
}

bool DocumentLoader::builtAhead(const std::string& name) const { return built_ && built_->name == name; }

bool DocumentLoader::readyAhead(const std::string& name) const { return builtAhead(name) && built_->walked; }

std::size_t DocumentLoader::readAheadPending() const { return (ahead_ ? ahead_->pending() : 0) + (built_ ? 1 : 0); }

void DocumentLoader::finishReadingAhead() {
  if (ahead_) ahead_->finish();
}

std::unique_ptr<LevelDocument> DocumentLoader::loadFile(const std::filesystem::path& file, physics::World* world) const {
  return DocumentBuilder::loadFile(engine_, config_, file, world);
}

}  // namespace engine
