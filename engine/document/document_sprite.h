#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/document/document_path.h"
#include "engine/document/tiled_tileset.h"

namespace engine {

// A sprite of a level document: an image with the document's tag, fields (the map's
// custom properties), named animations and a path. Every operation naming an animation
// the sprite lacks, or acting on a path it does not have, does nothing; so does every
// operation on a removed sprite. Time advances only through the document's frame system.
class DocumentSprite : public Image {
 public:
  DocumentSprite() : Image("", 0, 0) {}

  const std::string& tag() const { return tag_; }
  int objectId() const { return objectId_; }
  const std::string& layerName() const { return layerName_; }

  // --- animations --------------------------------------------------------------
  bool hasAnimation(const std::string& name) const;
  std::vector<std::string> animationNames() const;
  // Every frame's file of its animations, each once, in the order they come.
  std::vector<std::string> animationFiles() const;
  // Its animations, shared by every sprite of its tile: their files need a look once (null: none).
  const tiled::AnimationSet* animationSet() const { return animations_.get(); }
  // Selects the animation and plays it from its first frame, also when it is playing.
  void runAnimation(const std::string& name);
  // Pauses the current animation on its frame.
  void holdAnimation();
  // Plays the current animation on from its frame; also starts one selected and never played.
  void continueAnimation();
  // Selects the animation at a frame (1-based, clamped) without playing it.
  void selectAnimation(const std::string& name, int frame = 1);
  // Plays the current animation again from its first frame.
  void replayAnimation();
  const std::string& animationName() const;  // "" when none is selected
  int animationFrame() const;                // 1-based; 0 when none is selected
  bool animationPlaying() const { return current_ && playing_; }
  // The animation's whole state, to be put back later exactly as it was.
  struct AnimationMoment {
    const tiled::Animation* animation = nullptr;
    int frame = 0;
    double elapsedMs = 0;
    int playsDone = 0;
    bool playing = false, ended = false;
  };
  AnimationMoment animationMoment() const { return {current_, frame_, elapsedMs_, playsDone_, playing_, ended_}; }
  void restoreAnimation(const AnimationMoment& m);

  // --- path --------------------------------------------------------------------
  bool hasPath() const { return path_ != nullptr; }
  const std::string& pathName() const;
  // Starts the path, or continues it where it was held. Does nothing once it has ended
  // (a "once" path at its end) or was stopped for good.
  void runPath();
  void holdPath();
  // Stops the path for good; runPath no longer moves the sprite (preparePath may).
  void stopPath();
  // Seconds for the whole path; the sprite keeps its place along it. Ignores times that
  // are not positive.
  void setPathTime(double seconds);
  double pathTime() const;
  // Puts the sprite on the document's path of that name with its own settings, at the
  // path's start and held. False (and nothing changes) when the document has no such path.
  bool preparePath(const std::string& name);
  bool pathRunning() const { return path_ && pathState_ == PathState::running; }
  bool pathEnded() const { return path_ && pathState_ == PathState::ended; }
  double pathProgress() const;  // 0..1 along the polyline
  const PathSettings& pathSettings() const { return settings_; }

  // One frame of animation and path time, from the document's frame system.
  void advance(double seconds);

 private:
  friend class DocumentBuilder;
  enum class PathState { held, running, ended, stopped };
  void showFrame();
  void advanceAnimation(double ms);
  void advancePath(double seconds);
  double uOf(double phase) const;
  bool backwardAt(double phase) const;

  std::string tag_;
  int objectId_ = 0;
  std::string layerName_;

  std::shared_ptr<const tiled::AnimationSet> animations_;
  const tiled::Animation* current_ = nullptr;
  int frame_ = 0;  // 0-based
  double elapsedMs_ = 0;
  int playsDone_ = 0;
  bool playing_ = false, ended_ = false;
  double shownWidth_ = 0, shownHeight_ = 0;  // natural size of the image shown now

  std::shared_ptr<const PathTable> paths_;
  std::shared_ptr<const DocumentPath> path_;
  PathSettings settings_;
  double time_ = kDefaultPathSeconds;
  double phase_ = 0;  // once: 0..1; loop: 0..1 wrapping; pingpong: 0..2 wrapping
  PathState pathState_ = PathState::held;
};

}  // namespace engine
