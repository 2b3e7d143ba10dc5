/*
 * Collects the engine's log lines in a vector and points the document loader at a folder of test
 * maps.
 */
#pragma once
// Shared set-up of the level-document tests: an engine whose loader reads the fixture
// documents, and the console captured.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/document/level_document.h"
#include "engine/engine.h"

namespace document_testing {

inline std::filesystem::path fixtures() { return std::filesystem::path(TEST_FIXTURES_DIR) / "documents"; }

class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink holds this fixture's address, so TearDown has to take it out again before the
    // fixture is destroyed.
    engine::setLogSink([this](const std::string& line) { console.push_back(line); });
    useRoot(fixtures());
  }
  void TearDown() override { engine::setLogSink({}); }

  // Can be called again to move to another folder; the last call before a load counts.
  void useRoot(const std::filesystem::path& root) {
    auto& c = engine.documents().config();
    c.assetsRoot = root;
    c.documentsDir = root;
    c.tags = {"DEFAULT_TAG", "ENEMY", "SOLID", "MAINCHAR", "MORE2", "ABALL", "RANDOM2T", "BG2", "BUTTON"};
    c.untaggedTag = "DEFAULT_TAG";
  }

  // Emptying the console first lets a test count the messages of this load alone.
  std::unique_ptr<engine::LevelDocument> load(const std::string& name, engine::physics::World* world = nullptr) {
    console.clear();
    return engine.documents().load(name, world);
  }

  // Empty slots are written out too, so positions in the result match those in the list.
  static std::vector<std::string> names(const engine::SpriteList& list) {
    std::vector<std::string> out;
    for (const auto& h : list.slots()) out.push_back(h ? h.lock()->name() : "(empty)");
    return out;
  }

  engine::Engine engine;
  std::vector<std::string> console;
};

}  // namespace document_testing
