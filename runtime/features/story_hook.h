#pragma once
#include <string>
#include <vector>

namespace game {

class LevelScene;
struct SaveKeySpec;

// A chapter-closing level's way into its story: the goal arms it, the next quit enters the
// story in place of the ordinary exit, and shortly after that quit the level records that
// the story was shown, so it plays once. Empty keys: the level has none.
struct StoryHook {
  // Where in the clear flow the goal arms it: before the unlock handshake, or as its last step.
  enum class Arming { beforeHandshake, last };

  std::string pendingKey;  // true: the next quit enters the story
  std::string shownKey;    // true: the story has been entered; final
  std::string storyScene;
  Arming arming = Arming::beforeHandshake;
  double delayMs = 0;      // from the quit to the story; 0: in the quit itself
  bool indicator = false;  // the quit into the story switches the activity indicator on
  double fadeMs = 1000;
  double writeMs = 510;    // from the quit to the write of both keys

  bool used() const { return !pendingKey.empty(); }
};

// The two keys the prepare step opens, both seeded false; none for a level without the hook.
std::vector<SaveKeySpec> storyHookKeys(const StoryHook& hook);

// The clear flow's step at `when`: arms the hook while the story has not been shown.
void armStoryHook(LevelScene& level, StoryHook::Arming when);

// While the hook is armed, the story's document is read ahead: a quit may enter the story
// in its own event. Called at the arming and by the prepare step (armed in an earlier visit).
void expectArmedStory(LevelScene& level);

// The quit's step after the teardown: one read of the pending key. Armed, it enters the
// story and schedules the write, and returns true; otherwise false, for the ordinary exit.
bool quitIntoStory(LevelScene& level);

}  // namespace game
