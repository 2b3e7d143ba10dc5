#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/scene_registry.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "runtime/sprite_tag.h"

namespace {

// Every scene's document, loaded as the scene loads it, holds what the scene's code asks
// of it and loads without a single message: a level and its data cannot drift apart.
TEST(SceneDocuments, EachDocumentHoldsWhatItsSceneDeclares) {
  std::vector<std::string> console;
  engine::setLogSink([&](const std::string& l) { console.push_back(l); });
  engine::Engine e;
  e.documents().config().tags = game::allTagNames();
  e.documents().config().untaggedTag = std::string(game::tagName(game::SpriteTag::DEFAULT_TAG));

  std::set<std::string> scenes;
  const auto all = game::sceneDocuments();
  for (const auto& sd : all) {
    SCOPED_TRACE(sd.scene + " / " + sd.document);
    EXPECT_TRUE(scenes.insert(sd.scene).second) << "listed twice";
    console.clear();
    engine::physics::World world(e);
    auto doc = e.documents().load(sd.document, &world);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->loaded());
    EXPECT_EQ(sd.requirements().check(*doc), "");
    EXPECT_TRUE(console.empty()) << console.front();
    doc->remove();
  }
  engine::setLogSink({});
  for (const char* expected : {"titlescreen", "spc1", "story1", "story5finalbegin", "dt2", "dt2chall"})
    EXPECT_TRUE(scenes.count(expected)) << expected;
}

}  // namespace
