#include "runtime/level_scene.h"

#include "engine/engine.h"
#include "runtime/level_scene_parts.h"

namespace game {

using namespace parts;

// The one place the player's pose is chosen: every trigger says what happened, and the choice
// reads the player's state (ground, direction, jump window, hurt, slide, run zone, defeat,
// pause). A pose already showing and playing goes on rather than starting over, so standing
// across two pieces or crossing a seam gives no hiccup.
void LevelScene::pose(const PoseCause& cause) {
  using K = PoseCause::Kind;
  auto& st = state_;
  const auto& a = config_->playerAnimations;
  if (st.phase == LevelPhase::phasePaused && cause.kind != K::resume) {
    // The menu shows the player as the pause found it.
    if (cause.kind == K::release)
      st.releaseDueAtResume.push_back(cause.direction);
    else
      st.poseDueAtResume = true;
    return;
  }
  switch (cause.kind) {
    case K::hurt:
    case K::defeat:
    case K::lockedSlide:
      slidePose_ = cause.animation;
      showPose(cause.animation, true);
      return;
    case K::slide:
      slidePose_ = a.slide;
      showPose(a.slide, true);
      return;
    case K::runZone:
      // A zone with no entry pose of its own takes the zone's pose, the run.
      if (cause.animation.empty()) return poseAsItStands();
      showPose(cause.animation, true);
      return;
    case K::press:
      if (crate.canJump > 0) showPose(a.run);
      face(cause.direction);
      return;
    case K::release: return releasePose(cause.direction);
    case K::contact: return contactPose(*cause.event);
    case K::jumpWindowEnd:
    case K::hurtEnd:
    case K::groundLost:
    case K::resume: return poseAsItStands();
  }
}

void LevelScene::showPose(const std::string& name, bool restart) {
  auto p = player().lock();
  if (!p || name.empty()) return;
  if (!restart && p->animationName() == name && p->animationPlaying()) return;
  p->runAnimation(name);
  posed_ = p->animationName();
  if (state_.menuUp) p->holdAnimation();
}

void LevelScene::poseAsItStands() {
  auto& st = state_;
  const auto& a = config_->playerAnimations;
  if (!st.alive || st.hdefeat || st.clife == 0 || st.enemycoll || !st.hurtPose.empty()) return;
  // The run zone's pose is the run, in the air too.
  if (inRunZone()) return showPose(a.run);
  if (crate.canJump > 0) {
    if (crate.move != 0)
      showPose(a.run);
    else if (!st.slidecoll || slideLock.idleWhileLocked)
      showPose(a.idle);
  } else if (!st.crateslide && !st.slidecoll) {
    showPose(st.charinjump ? a.jump : a.fall);
  } else if (!st.charinjump && !slidePoseShows()) {
    // A slide keeps its own pose in the air; a lock that gave none keeps no jump pose past
    // the jump's window.
    showPose(a.fall);
  }
}

bool LevelScene::slidePoseShows() const {
  auto p = player().lock();
  return p && !slidePose_.empty() && p->animationName() == slidePose_;
}

void LevelScene::releasePose(int direction) {
  auto& st = state_;
  if (st.slidecoll) return;
  const bool lives = st.clife == 1 || st.clife == 2;
  bool fell = false, idled = false;
  // In the run zone the running pose stays; only a right release may still turn the player.
  if (!inRunZone()) {
    fell = crate.canJump == 0 && !st.charinjump && lives;
    idled = !fell && crate.canJump > 0 && lives && !st.enemycoll;
  }
  // The hurt's pose holds over the fall and the idle, which then only turn the player.
  const bool hurt = !st.hurtPose.empty();
  if (!hurt && fell) showPose(config_->playerAnimations.fall);
  if (!hurt && idled) showPose(config_->playerAnimations.idle);
  // A left release turns the player only with a pose. A right one turns it whatever the
  // pose, or, in levels that say so, only with the fall.
  const bool turns = direction < 0 ? !hurt && (fell || idled) : config_->rightReleaseFacesRight || fell;
  if (turns) face(direction);
}

// After every other rule of the event: the defeat over the hurt, the hurt over the run, the
// run (a contact that begins under a moving player on the ground) over standing, jumping and
// falling. A locked slide keeps its pose (idle only where the level says so); the run zone's
// is the run.
void LevelScene::contactPose(const engine::physics::ContactEvent& ev) {
  auto& st = state_;
  const auto& a = config_->playerAnimations;
  const bool foot = ev.selfElement == 2;
  const bool running = inRunZone();
  if (st.clife == 0) return showPose(st.defeatPose.empty() ? a.defeat : st.defeatPose);
  if (!st.hurtPose.empty() || st.enemycoll) return showPose(st.hurtPose.empty() ? a.hurt : st.hurtPose);
  if (ev.phase == ContactPhase::began && crate.canJump > 0 && crate.move != 0) {
    showPose(a.run);
    face(crate.move);
    return;
  }
  if (running) return poseAsItStands();
  if (crate.canJump == 0) {
    if (st.crateslide || st.slidecoll) return;
    if (!st.charinjump)
      showPose(a.fall);
    else if (foot)
      showPose(a.jump);
    return;
  }
  const bool idleLocked = st.slidecoll && !slideLock.idleWhileLocked;
  if (foot && crate.move == 0 && !idleLocked && isGround(ev.otherFields().str("myName"))) showPose(a.idle);
}

}  // namespace game
