// A closing story: see closing_story.h for what its pictures tell.
#include "tools/leveldoc/levels/closing_story.h"

namespace leveldoc::levels {

void story5begin(Map& map) { storykit::closingStory(map, /*withGold=*/false); }

}  // namespace leveldoc::levels
