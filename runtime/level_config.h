#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/document/requirements.h"
#include "runtime/button_sheet.h"
#include "runtime/camera_place.h"
#include "runtime/level_feature.h"
#include "runtime/screen_shape.h"
#include "runtime/sprite_tag.h"
#include "runtime/features/story_hook.h"

namespace engine::physics {
class ContactEvent;
}

namespace game {

class LevelScene;

// --- sounds and images -------------------------------------------------------------------------

struct SoundSpec {
  std::string file;
  int channel = 0;
  std::optional<double> volume;  // unset: the channel keeps the volume it was last given
  bool music = false;            // a music stream, played looped on its channel by the build
  // A sound of several channels: each of them is given the volume, and the level plays it
  // on the one it chooses with playSoundOn. `channel` is then left 0.
  std::vector<int> channels;
};

// `file` on channels first..last, each given `volume`.
inline SoundSpec soundOnChannels(std::string file, int first, int last, std::optional<double> volume) {
  SoundSpec s{std::move(file), 0, volume, false, {}};
  for (int ch = first; ch <= last; ++ch) s.channels.push_back(ch);
  return s;
}

// An image sized to the content area, its top-left corner at (x, y), scaled across.
struct ScreenImage {
  std::string file;
  double x = 0, y = 0;
  double xScale = 1;
};
struct ScreenImageRow {
  ScreenShape shape;
  double x = 0, y = 0, xScale = 1;
};

// --- the roster ----------------------------------------------------------------------------------

// The lists the runtime keeps for the whole scene; others serve only the build.
enum class KeptList { none, spawn, challenge, high, collect, aball, enemy, crate, button, more, companion };

// A role writer names and shapes the sprites of one roster step.
using RoleWriter = std::function<void(LevelScene&, const engine::SpriteList&)>;

struct RosterStep {
  enum class Kind {
    list,        // fetch the tag, write roles, insert into the view when asked
    buttons,     // the button sheet's first part
    collect,     // hearts and coins
    balls,       // attack balls
    enemies,     // enemies
    player,      // the player list
    parallax,    // the parallax layer by name
    countedHigh  // HIGH sprites 1..n into the view, n = the count of `tag`'s list
  };
  Kind kind = Kind::list;
  SpriteTag tag = SpriteTag::DEFAULT_TAG;
  bool intoView = true;
  KeptList keep = KeptList::none;
  std::vector<RoleWriter> roles;
};

// --- collectibles, balls, enemies -------------------------------------------------------------------

struct CollectSpec {
  // outOfPlay: the other variant's collectible, hidden, inactive and held, with no rule.
  // markFromKey: a coin taken elsewhere (in another part of the level); no sprite, only its
  // clear-panel mark, shown when its key held true at build. It takes a coin slot in the
  // order of the table, and its flag `myName` in LevelState::flags says what the build read.
  enum class Kind { heart, coin, outOfPlay, markFromKey };
  std::size_t position = 0;  // in the COLLECT list; 0 for markFromKey
  Kind kind = Kind::coin;
  std::string myName;        // "cheart", "cheart2", "dt2silver1"; may stay empty out of play
  std::string saveKey;       // coins and marks: the key that says it was taken
  // Committed true after saveKey, in this order, by the same pickup (keys the coin opens
  // elsewhere). The level opens and seeds them itself, in saveKeys.
  std::vector<std::string> furtherKeys;
  // False: the teardown leaves it, so an untaken coin stays drawn until the stop step.
  bool removedByTeardown = true;
};

struct BallSpec {
  std::string myName;  // "aball", "aball2", ...
  double parkY = 0;    // hidden here from the build
  double showY = 0;    // shown here by the attack sequence
  bool makeSensor = false;
};

struct EnemySpec {
  int lives = 0;          // 1: the first stomp starts the attack sequence
  std::size_t ball = 0;   // aballList position of its ball; 0 for none
  std::string mainHandle; // the last step (and, here, the 50 ms step)
  std::string showHandle; // the 1250 ms step
  std::string endHandle;  // the 4200 ms step
  double invulnerableMs = 2250;   // a hit by its body: cvisible ends this late (its sensor at 2250)
  bool secondStompSound = false;  // the defeating stomp plays "collision1.wav" a second time
  bool dynamicBody = false;    // a dynamic body from the build; false: static
  // Its body hurting the player makes it a sensor until 2250 ms later, and, where the level
  // has hurtEnemyTurnsKinematic, kinematic for good 450 ms after the hit.
  bool sensorAtHit = true;
  bool kinematicAtHit = true;
  bool sensorAtDefeat = true;  // defeating the player makes it a sensor
  bool solidWhileDying = false;  // its defeat's 50 ms step leaves its body solid
  // Its companion's position in the companion list (runtime/features/enemy_companion.h); 0: none.
  std::size_t companion = 0;
  double headHalfWidth = 17;  // of the sensor on its head that a stomp meets
  // Its defeat shows at the stomp itself: the defeat animation and sound at once, the 50 ms
  // step only a sensor.
  bool defeatAtStomp = false;
  // A defeating stomp leaves its path running: it walks on while it dies.
  bool stompKeepsPath = false;
};

// A hit by something that is no enemy (a roller): the player's side of the hurt sequence and
// of the defeat sequence, with the hit's own sound and animations.
struct PlayerHit {
  std::string sound = "charcollision.wav";  // at the hurt; empty: silent
  int channel = 0;                          // 0: the sound's own channel in the table
  std::string hurtAnimation = "hcoll";
  std::string defeatAnimation = "hdefeat";  // 50 ms after the defeat
};

// The names a level runs on the player and on its enemies, and the attack sequence's times.
// The defaults are the runtime's own set; runtime/features/ao_variant.h holds the other one.
struct PlayerAnimations {
  std::string idle = "hahmoidle", run = "hrun", jump = "hjump", fall = "hfall", slide = "hslide", hurt = "hcoll",
              defeat = "hdefeat";
};
struct EnemyAnimations {
  std::string attack = "enemy1attack1", run = "enemy1run", defeat = "enemy1defeat";
};
struct AttackTiming {
  double ballShownMs = 1250, ballEndedMs = 4200, walksAgainMs = 5100;  // from the stomp
};

// --- decor --------------------------------------------------------------------------------------

// Sprites by tag and positions that the pause treatment, resume and teardown walk, in the
// order of the rows. The pause menu holds whatever moves and its resume gives back what it
// held; the rows say what the failed and clear screens hold too.
struct DecorRow {
  SpriteTag tag = SpriteTag::DEFAULT_TAG;
  std::size_t first = 1, last = 1;  // positions, inclusive
  bool holdAnimation = false;
  bool holdPath = false;
  // Resume plays the row's animations that were playing again from their first frame.
  bool restartsAtResume = false;
  bool removedByTeardown = true;

  static DecorRow animations(SpriteTag t, std::size_t first, std::size_t last) { return {t, first, last, true, false}; }
  static DecorRow paths(SpriteTag t, std::size_t first, std::size_t last) { return {t, first, last, false, true}; }
  static DecorRow removed(SpriteTag t, std::size_t first, std::size_t last) { return {t, first, last, false, false}; }
};

// --- the HUD and the camera ---------------------------------------------------------------------

struct HudPoint {
  double fx = 0;  // x = fx * W + dx
  double dx = 0;
  double fy = 0;  // y = fy * H + dy
  double dy = 0;
};
struct HudRow {
  ScreenShape shape;
  HudPoint pause, heart1, heart2, jump, left, right, resume, restart, quit;
};

struct CameraOffsets {
  ScreenShape shape;
  double ox = 0, oy = 0;
};
struct FollowRect {
  double left = -5000, top = -7000, right = 17000, bottom = 3400;  // all strict
  bool contains(double x, double y) const { return x > left && x < right && y > top && y < bottom; }
};
struct CameraConfig {
  FollowRect follow;
  std::vector<CameraOffsets> offsets;  // in test order; the first that holds wins
  // Set: places the view in place of the offsets (a camera that follows the view's scale).
  CameraPlace place;
  bool stopRule = false;               // unregister for good once the gate fails
  std::string parallaxLayer = "Parallax_1";
  // False: the parallax layer stays where the document drew it; the pause still holds it.
  bool moveParallax = true;
};

// --- contact rules ---------------------------------------------------------------------------------

// One named step of the player's contact handler.
struct ContactRule {
  std::string name;
  std::function<void(LevelScene&, const engine::physics::ContactEvent&)> run;
};

// --- hooks ------------------------------------------------------------------------------------------

struct LevelHooks {
  std::function<void(LevelScene&)> afterBuild;   // after the HUD and the features, before the camera
  std::function<void(LevelScene&)> onPause;      // after the runtime's pause treatment
  std::function<void(LevelScene&)> onResume;     // after the runtime's resume
  std::function<void(LevelScene&)> onTeardown;   // before the sprites go
  std::function<void(LevelScene&)> beforeRestart;  // at the restart's touch, before the teardown
  // The scene quit enters, chosen at the touch; unset: the return scene.
  std::function<std::string(LevelScene&)> quitTarget;
};

// A save key the prepare step opens and seeds: with `seed`, or else the catalogue's default.
struct SaveKeySpec {
  std::string key;
  std::optional<bool> seed;
};

// --- the whole level ---------------------------------------------------------------------------------

struct LevelConfig {
  std::string scene;     // "dt2"
  std::string document;  // "dt2"
  std::string loadScene, reloadScene, returnScene;
  // Where a quit, restart or clear goes in place of a scene that is not there (an empty name,
  // or one nobody registered), so that no way out leaves the player in a level torn down.
  std::string mapScene = "spc1";
  double quitDelayMs = 2000, quitFadeMs = 1000, restartFadeMs = 2000;
  // False: the clear screen offers quit alone, and no later screen offers restart.
  bool clearOffersRestart = true;
  // False: the stop step leaves the view's sprites in place, so they stay on screen through
  // the fade into the next scene; they go when the scene is removed.
  bool stopRemovesView = true;
  // False: the quit leaves the activity indicator to the stop step.
  bool quitShowsIndicator = true;

  std::vector<SoundSpec> sounds;
  std::vector<int> pausedChannels = {1, 8, 10};
  // What the fail check pauses at once, before the failed screen's pause treatment: the
  // document's paths and animations, and these channels. Empty: all of it runs until then.
  struct FailBlockPauses {
    bool document = false;
    std::vector<int> channels;
  } failBlockPauses;

  ScreenImage backdrop;
  std::string pauseImage;
  std::vector<ScreenImageRow> pauseLayout;  // test order

  std::vector<RosterStep> roster;
  ButtonPositions buttons;
  double pauseButtonScale = 0.75;
  struct Place {
    double x = 0, y = 0;
  };
  Place clearBannerAt{390, 39}, failedBannerAt{353, 63};
  Place coinSlotsAt[3] = {{321, 86}, {389, 86}, {460, 86}};
  Place clearBannerClear{350, 39};
  Place coinSlotsClear[3] = {{281, 86}, {350, 86}, {420, 86}};
  bool heart2Hidden = false;  // one life at the start
  std::vector<HudRow> hud;    // test order

  std::vector<CollectSpec> collect;
  std::vector<BallSpec> balls;
  std::vector<EnemySpec> enemies;
  std::vector<std::string> groundNames = {"jumpltf", "solid", "car1", "car2", "movep"};

  // The player.
  double startX = -183, startY = 184;
  double playerScale = 0.85;
  double playerFriction = 0.2;  // of the body's own box
  PlayerAnimations playerAnimations;
  EnemyAnimations enemyAnimations;
  AttackTiming attack;
  double jumpImpulse = -30;
  // The slide's push; the player faces the way slideVx points.
  double slideVx = -300, slideVy = 300;
  // The x scale the slide gives the player (its magnitude; the sign follows slideVx). Unset:
  // playerScale. The y scale is left alone, and a run or a release sets playerScale again.
  std::optional<double> slideXScale;
  double runSpeed = 8.5;  // units per frame
  int lives = 2;
  bool playerBullet = false;  // continuous collision for the player's body
  // False: a release of the right button turns the player right only when it falls.
  bool rightReleaseFacesRight = true;

  // Enemy bodies: an enemy that hurt the player with its body becomes kinematic.
  bool hurtEnemyTurnsKinematic = true;
  // While enemycoll holds, every enemy is a sensor until 2250 ms later.
  bool enemycollMakesAllSensors = true;
  // True: the hit itself is silent and the animation choice plays the hurt sound on every
  // contact event while enemycoll holds, so only a body hit sounds, and it repeats.
  bool hurtSoundInWindow = false;

  // Decor the pause treatment holds, resume continues and the teardown removes, in order.
  std::vector<DecorRow> decor;

  CameraConfig camera;

  // The unlock handshake; empty keys for a level without it.
  std::string revealKey, guardKey;
  double guardDelayMs = 210;
  // Further keys the level reads or writes (opened and seeded at prepare).
  std::vector<SaveKeySpec> saveKeys;
  // The way into a chapter's story after a first clear (runtime/features/story_hook.h); its keys are
  // opened beside saveKeys. Empty in every level but the chapter-closing ones, and in twins.
  StoryHook storyHook;

  // The shared mechanics this level uses (runtime/level_feature.h), in the order their
  // steps run; their contact rules stand in `rules` by name.
  std::vector<FeatureSpec> features;

  std::vector<ContactRule> rules;
  // What the document must hold; checked at load, one console message for all it lacks.
  engine::DocumentRequirements requirements;
  LevelHooks hooks;

  // A level won into a story in place of a clear screen: the scenes its win may enter. Empty
  // for a level that clears.
  std::vector<std::string> winScenes;

  // The moment of the level's screenshot in play: this long into its recorded clear run, so
  // the shot shows what the level is about. Every level names one.
  double playShotMs = 0;
  // What that moment shows, so that a course changed under it is caught: a sprite of the
  // document by its tag and 1-based position in that tag's list, which must then be on the
  // screen and clear of the HUD's buttons. No tag: the moment is not checked.
  struct ShotSubject {
    std::string tag;
    std::size_t position = 0;
  } playShotShows;
};

}  // namespace game
