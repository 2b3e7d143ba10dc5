// Documents read ahead on the worker thread: the load that takes one builds exactly what an
// ordinary load builds, says the same lines, takes it once, and reads again what changed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/document/document_ahead.h"
#include "engine/document/document_builder.h"
#include "engine/document/json_slices.h"
#include "engine/physics/physics.h"
#include "engine/platform/background_worker.h"
#include "tests/engine/document/document_test_support.h"

namespace {

namespace fs = std::filesystem;
using document_testing::DocumentTest;

// What a test can see of a built document: every sprite's name, tag, place and image, then
// the console lines in their order.
std::vector<std::string> built(const engine::LevelDocument& doc, const std::vector<std::string>& console) {
  std::vector<std::string> out{doc.loaded() ? "loaded" : "refused"};
  for (const auto& s : doc.sprites())
    out.push_back(s->name() + " " + s->tag() + " " + std::to_string(s->x()) + "," + std::to_string(s->y()) + " " +
                  s->file());
  out.insert(out.end(), console.begin(), console.end());
  return out;
}

class ReadAheadTest : public DocumentTest {
 protected:
  void TearDown() override {
    std::error_code ec;
    if (!copy_.empty()) fs::remove_all(copy_, ec);
    DocumentTest::TearDown();
  }
  // The fixture documents copied to a folder the test may change.
  fs::path copyFixtures() {
    copy_ = fs::temp_directory_path() / ("read_ahead_" + std::to_string(::getpid()));
    fs::remove_all(copy_);
    fs::copy(document_testing::fixtures(), copy_, fs::copy_options::recursive);
    useRoot(copy_);
    return copy_;
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The same size and time as before, so only the bytes tell.
  static void rewriteUnseen(const fs::path& p, const std::string& bytes) {
    const auto time = fs::last_write_time(p);
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    fs::last_write_time(p, time);
  }
  std::string firstEnemy(const engine::LevelDocument& doc) { return doc.spritesByTag("ENEMY").at(1)->name(); }

  fs::path copy_;
};

// Plain maps, bodies and paths, and maps whose tilesets and images give lines.
const struct {
  const char* documentsDir;
  const char* name;
} kDocuments[] = {{"", "order"},          {"", "bodies"},           {"", "motion"},
                  {"bad", "missing-tile-image"}, {"bad", "missing-image"}, {"bad", "escape-tileset"}};

TEST_F(ReadAheadTest, ALoadTakingTheReadAheadBuildsWhatAnOrdinaryLoadBuilds) {
  for (const auto& c : kDocuments) {
    SCOPED_TRACE(c.name);
    engine.documents().config().documentsDir = document_testing::fixtures() / c.documentsDir;
    engine::physics::World world(engine);
    const auto plain = load(c.name, &world);
    const auto expected = built(*plain, console);
    engine.documents().readAhead(c.name);
    EXPECT_EQ(engine.documents().readAheadPending(), 1u);
    engine::physics::World other(engine);
    const auto ahead = load(c.name, &other);
    EXPECT_EQ(engine.documents().readAheadPending(), 0u) << "the load took it";
    EXPECT_EQ(built(*ahead, console), expected);
    EXPECT_EQ(ahead->messages(), plain->messages());
    EXPECT_EQ(other.bodyCount(), world.bodyCount());
  }
}

// The page's way, one thread: no worker, the game's frames read the document a step each
// before the load comes; nothing is read before them.
TEST_F(ReadAheadTest, OnOneThreadTheFramesReadWhatTheLoadTakes) {
  const fs::path root = copyFixtures();
  const fs::path map = root / "order.tmj";
  const std::string original = read(map);
  std::string renamed = original;
  renamed.replace(renamed.find("\"e1\""), 4, "\"f1\"");
  engine::platform::setWorkersOnLoop(true);
  engine.documents().readAhead("order");  // makes the reader, with no thread
  engine::platform::setWorkersOnLoop(false);

  rewriteUnseen(map, renamed);
  engine.runFrames(10);
  EXPECT_EQ(engine.documents().readAheadPending(), 1u) << "read, not yet taken";
  rewriteUnseen(map, original);
  EXPECT_EQ(firstEnemy(*load("order")), "f1") << "built from what the frames read";
}

TEST_F(ReadAheadTest, ReadInStepsWithNoWorkerItBuildsWhatAnOrdinaryLoadBuilds) {
  // With one thread the reading is the game's own frames, a step each, and what they left
  // undone is done by the load that wants it: either way the build is the ordinary one.
  const struct {
    const char* documentsDir;
    const char* name;
  } cases[] = {{"", "order"}, {"", "bodies"}, {"bad", "missing-tile-image"}, {"bad", "escape-tileset"}};
  for (const auto& c : cases)
    for (const bool allFramed : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (allFramed ? ", every step in a frame" : ", the map only in a frame"));
      auto& config = engine.documents().config();
      config.documentsDir = document_testing::fixtures() / c.documentsDir;
      engine::physics::World world(engine);
      const auto plain = load(c.name, &world);
      const auto expected = built(*plain, console);

      engine::DocumentAhead ahead(false);
      ahead.start(config, c.name);
      int frames = 0;
      if (allFramed)
        while (ahead.work()) ++frames;
      else
        frames = ahead.work() ? 1 : 0;
      auto parsed = ahead.take(config, c.name);
      ASSERT_TRUE(parsed);
      // These maps' sprites are small enough for one piece.
      EXPECT_EQ(frames, allFramed ? static_cast<int>(parsed->tilesets.size()) + 2 : 1)
          << "the map, its sprites, then a tileset a step";
      console.clear();
      engine::physics::World other(engine);
      const auto stepped = engine::DocumentBuilder::loadParsed(engine, config, c.name, *parsed, &other);
      EXPECT_EQ(built(*stepped, console), expected);
      EXPECT_EQ(other.bodyCount(), world.bodyCount());

      // What the build used is freed by later steps, a part each, until it is gone.
      ahead.dispose(std::move(*parsed));
      int parts = 0;
      while (ahead.work()) ASSERT_LT(++parts, 100);
      EXPECT_GE(parts, 1);
      EXPECT_FALSE(ahead.work());
    }
}

TEST_F(ReadAheadTest, AMapOfManyPiecesReadInStepsBuildsWhatAnOrdinaryLoadBuilds) {
  // A level's size: its sprites parsed some at a time, each frame a part.
  const fs::path root = copyFixtures();
  const fs::path map = root / "order.tmj";
  nlohmann::json doc = nlohmann::json::parse(read(map));
  for (auto& layer : doc["layers"])
    if (layer.contains("objects")) {
      const nlohmann::json one = layer["objects"];
      for (int copy = 0; copy < 60; ++copy)
        for (auto o : one) {
          o["x"] = o.value("x", 0.0) + 10 * copy;
          layer["objects"].push_back(o);
        }
    }
  std::ofstream(map, std::ios::binary | std::ios::trunc) << doc.dump(1);
  ASSERT_GT(fs::file_size(map), 64'000u);
  engine::physics::World world(engine);
  const auto expected = built(*load("order", &world), console);

  auto& config = engine.documents().config();
  int stepsWhole = 0;
  for (const bool pressed : {false, true}) {
    // Pressed: the game's frames with nothing left of their budget, so the map's own step
    // goes in parts too, a piece of its text each.
    SCOPED_TRACE(pressed ? "frames with no time to spare" : "a step at a time");
    engine::DocumentAhead ahead(false);
    ahead.start(config, "order");
    int frames = 0;
    auto more = [&] {
      if (!pressed) return ahead.work();
      engine::platform::frame_budget::beginPass(std::chrono::steady_clock::now() - std::chrono::milliseconds(20));
      const bool did = ahead.frameWork();
      engine::platform::frame_budget::endPass();
      return did;
    };
    while (more()) ASSERT_LT(++frames, 1000);
    auto parsed = ahead.take(config, "order");
    ASSERT_TRUE(parsed);
    EXPECT_GT(frames, static_cast<int>(parsed->tilesets.size()) + 4) << "its sprites in several pieces";
    if (pressed) {
      // The map's step: its opening a part of its own, then a piece of its text a part.
      const auto pieces = (fs::file_size(map) + engine::JsonSlices::kScanBytes - 1) / engine::JsonSlices::kScanBytes;
      EXPECT_GE(frames, stepsWhole + static_cast<int>(pieces) + 1) << "and its map's step in parts";
    }
    stepsWhole = frames;
    console.clear();
    engine::physics::World other(engine);
    EXPECT_EQ(built(*engine::DocumentBuilder::loadParsed(engine, config, "order", *parsed, &other), console), expected);
    EXPECT_EQ(other.bodyCount(), world.bodyCount());
  }
}

// A late pass runs several frames to catch up: only its first takes a step past the budget,
// so a pass with no time to spare is not made later by a step in each of its frames.
TEST_F(ReadAheadTest, APassCatchingUpTakesOneStepPastItsBudgetNotOneAFrame) {
  namespace budget = engine::platform::frame_budget;
  auto& config = engine.documents().config();
  auto passes = [&](int framesEach) {
    engine::DocumentAhead ahead(false);
    ahead.start(config, "order");
    int count = 0;
    for (bool worked = true; worked; ++count) {
      EXPECT_LT(count, 1000);
      if (count >= 1000) break;
      budget::beginPass(budget::Clock::now() - std::chrono::milliseconds(20));
      for (int frame = 0; frame < framesEach; ++frame) {
        budget::beginFrame();
        const bool did = ahead.frameWork();
        if (frame == 0) worked = did;
        else EXPECT_FALSE(did) << "pass " << count << ", frame " << frame;
      }
      budget::endPass();
    }
    EXPECT_TRUE(ahead.take(config, "order"));
    return count;
  };
  EXPECT_EQ(passes(3), passes(1));
}

// A pass that builds a part of the scene entered has its own work: no step past its budget.
TEST_F(ReadAheadTest, APassThatBuildsAPartOfASceneTakesNoStepPastItsBudget) {
  namespace budget = engine::platform::frame_budget;
  engine::DocumentAhead ahead(false);
  ahead.start(engine.documents().config(), "order");
  auto pass = [&](bool building) {
    budget::beginPass(budget::Clock::now() - std::chrono::milliseconds(20));
    budget::beginFrame();
    if (building) budget::buildsPart();
    const bool did = ahead.frameWork();
    budget::endPass();
    return did;
  };
  EXPECT_FALSE(pass(true));
  EXPECT_EQ(ahead.pending(), 1u);
  EXPECT_TRUE(pass(false)) << "the next pass is owed its step";
}

TEST_F(ReadAheadTest, ALoadWhileTheWorkerReadsTheMapTakesTheTilesetsItFrees) {
  // Taken at once, the worker is most often still on the map's step: the load must hear that
  // step end and read the tilesets it freed, not wait for a worker that no longer sees them.
  const auto expected = built(*load("order"), console);
  for (int i = 0; i < 50; ++i) {
    engine.documents().readAhead("order");
    ASSERT_EQ(built(*load("order"), console), expected) << "round " << i;
  }
}

TEST_F(ReadAheadTest, AReadNoStepOfWhichHasBegunIsLeftToTheLoad) {
  engine::DocumentAhead ahead(false);
  ahead.start(engine.documents().config(), "order");
  EXPECT_EQ(ahead.pending(), 1u);
  EXPECT_FALSE(ahead.take(engine.documents().config(), "order"));
  EXPECT_EQ(ahead.pending(), 0u);
  EXPECT_FALSE(ahead.work()) << "taken, it is not read any more";
}

TEST_F(ReadAheadTest, ItIsTakenOnceAndAFileChangedSinceIsReadAgain) {
  const fs::path root = copyFixtures();
  const fs::path map = root / "order.tmj";
  const std::string original = read(map);
  std::string renamed = original;
  const auto at = renamed.find("\"e1\"");
  ASSERT_NE(at, std::string::npos);
  renamed.replace(at, 4, "\"f1\"");

  engine.documents().readAhead("order");
  engine.documents().finishReadingAhead();
  rewriteUnseen(map, renamed);
  EXPECT_EQ(firstEnemy(*load("order")), "e1") << "built from what was read ahead";
  EXPECT_EQ(firstEnemy(*load("order")), "f1") << "the next load reads the file";

  // A change the file's size or time shows: read again.
  rewriteUnseen(map, original);
  engine.documents().readAhead("order");
  engine.documents().finishReadingAhead();
  std::string longer = original;
  longer.replace(original.find("\"e1\""), 4, "\"e11\"");
  std::ofstream(map, std::ios::binary | std::ios::trunc) << longer;
  EXPECT_EQ(firstEnemy(*load("order")), "e11");

  // So for a tileset it names.
  const fs::path tileset = root / "tilesets" / "hero.tsj";
  engine.documents().readAhead("order");
  engine.documents().finishReadingAhead();
  std::ofstream(tileset, std::ios::binary | std::ios::trunc) << "not a tileset";
  load("order");
  EXPECT_TRUE(std::any_of(console.begin(), console.end(), [](const auto& l) { return l.find("hero.tsj") != std::string::npos; }));
}

TEST_F(ReadAheadTest, WhatCannotBeReadIsToldByTheLoadAsWithoutIt) {
  for (const char* name : {"missing", "../order", ""}) {
    SCOPED_TRACE(name);
    const auto plain = load(name);
    const auto expected = built(*plain, console);
    engine.documents().readAhead(name);
    EXPECT_EQ(built(*load(name), console), expected);
  }
  engine.documents().config().documentsDir = document_testing::fixtures() / "bad";
  const auto plain = load("garbage");
  const auto expected = built(*plain, console);
  engine.documents().readAhead("garbage");
  EXPECT_EQ(built(*load("garbage"), console), expected);
}

// Once read, the frames build the document off the stage; its load puts it there, makes its
// bodies, paths and joints and tells its lines: all as an ordinary load.
TEST_F(ReadAheadTest, ADocumentBuiltAheadByTheFramesIsWhatAnOrdinaryLoadBuilds) {
  for (const auto& c : kDocuments)
    for (const bool withWorld : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (withWorld ? "" : ", without a world"));
      engine.documents().config().documentsDir = document_testing::fixtures() / c.documentsDir;
      engine::physics::World world(engine);
      const auto plain = load(c.name, withWorld ? &world : nullptr);
      const auto expected = built(*plain, console);
      const auto bodies = world.bodyCount();
      std::set<std::string> shown;
      for (const auto& s : plain->sprites()) {
        if (!s->file().empty()) shown.insert(s->file());
        for (const auto& f : s->animationFiles()) shown.insert(f);  // the frames it comes to
      }
      plain->remove();
      console.clear();
      const auto onStage = engine.stage().root().numChildren();

      engine.documents().readAhead(c.name);
      for (int frame = 0; frame < 200 && !engine.documents().builtAhead(c.name); ++frame) engine.runFrame();
      ASSERT_TRUE(engine.documents().builtAhead(c.name));
      engine.runFrames(5);  // its walk, a part a frame
      EXPECT_TRUE(console.empty()) << "its lines wait for the load";
      EXPECT_EQ(engine.stage().root().numChildren(), onStage) << "nothing of it on the stage";
      EXPECT_EQ(engine.documents().readAheadPending(), 1u);
      const auto& images = engine.documents().imagesAhead();
      EXPECT_EQ(std::set<std::string>(images.begin(), images.end()), shown) << "what a window loads ahead";
      EXPECT_EQ(images.size(), shown.size()) << "each once";

      engine::physics::World other(engine);
      const auto ahead = load(c.name, withWorld ? &other : nullptr);
      EXPECT_FALSE(engine.documents().builtAhead(c.name));
      EXPECT_TRUE(engine.documents().imagesAhead().empty());
      EXPECT_EQ(engine.documents().readAheadPending(), 0u);
      EXPECT_EQ(built(*ahead, console), expected);
      EXPECT_EQ(ahead->messages(), plain->messages());
      EXPECT_EQ(other.bodyCount(), bodies);
      ASSERT_EQ(engine.stage().root().numChildren(), onStage + 1);
      EXPECT_EQ(engine.stage().root().children().back(), ahead->layer().lock()) << "on top, where a load makes it";
      ahead->remove();
      engine.runFrames(20);  // what the build used is freed
    }
}

TEST_F(ReadAheadTest, ADocumentBuiltAheadWithOtherTagsOrFilesIsLoadedAfresh) {
  const fs::path root = copyFixtures();
  auto& config = engine.documents().config();
  auto buildAhead = [&] {
    engine.documents().readAhead("order");
    for (int frame = 0; frame < 200 && !engine.documents().builtAhead("order"); ++frame) engine.runFrame();
    ASSERT_TRUE(engine.documents().builtAhead("order"));
    engine.runFrames(5);
  };

  buildAhead();
  config.tags.erase(std::find(config.tags.begin(), config.tags.end(), "ENEMY"));
  load("order");
  EXPECT_TRUE(std::any_of(console.begin(), console.end(), [](const auto& l) { return l.find("\"ENEMY\"") != std::string::npos; }))
      << "built with the tags as they are now";

  buildAhead();
  std::string longer = read(root / "order.tmj");
  longer.replace(longer.find("\"e1\""), 4, "\"e11\"");
  std::ofstream(root / "order.tmj", std::ios::binary | std::ios::trunc) << longer;
  EXPECT_EQ(firstEnemy(*load("order")), "e11") << "its file changed since";
}

// A read that finishes while another document waits built is the newer expected scene's: the
// build not taken gives way, and the one loaded later is loaded the ordinary way.
TEST_F(ReadAheadTest, ANewerReadTakesTheBuildAhead) {
  engine.documents().readAhead("order");
  for (int frame = 0; frame < 200 && !engine.documents().builtAhead("order"); ++frame) engine.runFrame();
  ASSERT_TRUE(engine.documents().builtAhead("order"));
  engine.documents().readAhead("bodies");
  EXPECT_TRUE(engine.documents().builtAhead("order")) << "until its read has finished";
  for (int frame = 0; frame < 200 && !engine.documents().builtAhead("bodies"); ++frame) engine.runFrame();
  EXPECT_TRUE(engine.documents().builtAhead("bodies"));
  EXPECT_FALSE(engine.documents().builtAhead("order"));
  const auto expected = built(*engine::DocumentBuilder::loadByName(engine, engine.documents().config(), "order", nullptr), console);
  console.clear();
  EXPECT_EQ(built(*load("order"), console), expected);
  EXPECT_EQ(engine.documents().readAheadPending(), 1u) << "bodies still waits";
}

TEST_F(ReadAheadTest, ScenesExpectedAheadHaveTheirDocumentsRead) {
  struct DocumentScene : engine::Scene {
    using Scene::Scene;
    std::unique_ptr<engine::LevelDocument> doc;
    void build(engine::Group&) override { doc = engine().documents().load("order"); }
  };
  auto& scenes = engine.scenes();
  scenes.registerScene("withDocument", [](engine::Engine& e) { return std::make_unique<DocumentScene>(e); });
  scenes.setAhead("withDocument", {"order", {}});
  scenes.expect("withoutDocument");
  EXPECT_EQ(engine.documents().readAheadPending(), 0u);
  scenes.expect("withDocument");
  scenes.expect("withDocument");
  EXPECT_EQ(engine.documents().readAheadPending(), 1u) << "asked twice, read once";
  scenes.gotoScene("withDocument");
  engine.endOfEvent();
  EXPECT_EQ(engine.documents().readAheadPending(), 0u);
  // Loaded, its next entry builds nothing, so nothing is read for it; about to be removed
  // (a transit that enters it afresh), it is.
  scenes.expect("withDocument");
  EXPECT_EQ(engine.documents().readAheadPending(), 0u);
  scenes.removeScene("withDocument");
  scenes.expect("withDocument");
  EXPECT_EQ(engine.documents().readAheadPending(), 1u);
  engine.endOfEvent();
  // An engine that goes while a document is read ahead waits for the worker.
  for (int i = 0; i < 20; ++i) {
    engine::Engine other;
    other.documents().config() = engine.documents().config();
    other.documents().readAhead(i % 2 ? "bodies" : "motion");
  }
}

}  // namespace
