#include "runtime/features/story_hook.h"

#include "engine/engine.h"
#include "runtime/delayed_write.h"
#include "runtime/level_scene.h"

namespace game {

std::vector<SaveKeySpec> storyHookKeys(const StoryHook& hook) {
  if (!hook.used()) return {};
  return {{hook.pendingKey, false}, {hook.shownKey, false}};
}

void armStoryHook(LevelScene& level, StoryHook::Arming when) {
  const StoryHook& hook = level.config().storyHook;
  if (!hook.used() || hook.arming != when) return;
  if (level.saves().is(hook.shownKey, false)) level.saves().commit(hook.pendingKey, true);
  expectArmedStory(level);
}

void expectArmedStory(LevelScene& level) {
  const StoryHook& hook = level.config().storyHook;
  if (hook.used() && level.saves().is(hook.pendingKey, true)) level.engine().scenes().expect(hook.storyScene);
}

bool quitIntoStory(LevelScene& level) {
  const StoryHook& hook = level.config().storyHook;
  if (!hook.used() || !level.saves().is(hook.pendingKey, true)) return false;
  engine::Engine& eng = level.engine();
  if (hook.indicator) eng.setActivityIndicator(true);
  // Beside the first-clear guard's write on the same handle; neither replaces the other. A
  // story that is not there is not shown: the keys keep it for a game that has it.
  if (eng.scenes().knows(hook.storyScene))
    commitLater(level, "timer1s4", hook.writeMs, {{hook.pendingKey, false}, {hook.shownKey, true}});
  const std::string story = hook.storyScene;
  const double fade = hook.fadeMs;
  if (hook.delayMs <= 0)
    level.leaveFor("quit into its story", story, fade);
  else
    level.after(hook.delayMs, [&level, story, fade] { level.leaveFor("quit into its story", story, fade); });
  return true;
}

}  // namespace game
