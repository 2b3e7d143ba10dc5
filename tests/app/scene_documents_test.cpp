#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/scene_registry.h"
#include "app/title/title_scene.h"
#include "engine/audio/recording_backend.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "map/map_scene.h"
#include "runtime/sprite_tag.h"
#include "story/story_scene.h"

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

// A scene expected ahead has its music checked in the frames before its entry, so that its
// entry only holds what the check found (in the page the check reads the whole file and the
// browser decodes it): the title's, the map's and every story's as a level's.
TEST(SceneDocuments, AnExpectedScenesMusicIsCheckedBeforeItsEntry) {
  std::vector<std::pair<std::string, std::string>> cases{{"titlescreen", game::kTitleMusic},
                                                         {"spc1", worldmap::kMapMusic}};
  for (const story::CutSceneScript* script : story::allStoryScripts()) cases.emplace_back(script->scene, script->music);
  for (const auto& [scene, music] : cases) {
    SCOPED_TRACE(scene);
    engine::Engine e;
    e.audio().useRecorder();
    game::registerAllScenes(e.scenes());
    e.scenes().expect(scene);
    e.runFrames(30);
    const auto& checked = e.audio().recorder()->checkedAhead();
    const bool found = std::any_of(checked.begin(), checked.end(), [&](const auto& c) {
      return c.second && std::filesystem::path(c.first).filename() == music;
    });
    EXPECT_TRUE(found) << music << " was not checked ahead as a stream";
  }
}

}  // namespace
