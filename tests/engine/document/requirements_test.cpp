/*
 * Measures loaded documents against a chained list of required sprites, animations, paths and
 * parallax layers. The same requirements are read three ways: check returns the message,
 * shortfalls the separate findings, and verify a bool that also writes the message to the console
 * when something falls short.
 */
#include <gtest/gtest.h>

#include "engine/document/requirements.h"
#include "tests/engine/document/document_test_support.h"

using document_testing::DocumentTest;

namespace {

class RequirementsTest : public DocumentTest {};

TEST_F(RequirementsTest, ADocumentThatHoldsEverythingPasses) {
  auto doc = load("motion");
  engine::DocumentRequirements r;
  r.sprites("MAINCHAR", 2).sprites("ENEMY", 2).animations("MAINCHAR", 1, {"hrun", "hjump"});
  r.paths({"patrol", "bird1"}).parallaxLayers({"Parallax_1"});
  EXPECT_EQ(r.check(*doc), "");
  console.clear();
  EXPECT_TRUE(r.verify(*doc));
  EXPECT_TRUE(console.empty());
}

TEST_F(RequirementsTest, EveryShortfallIsInOneMessage) {
  auto doc = load("motion");
  engine::DocumentRequirements r;
  r.sprites("ENEMY", 12)
      .sprites("COLLECT", 4)
      .animations("MAINCHAR", 1, {"hrun", "hdefeat"})
      .animations("ENEMY", 5, {"enemy1run"})
      .paths({"patrol", "bird9"})
      .parallaxLayers({"Parallax_2"});
  // One finding per unmet item: a call that asks for several, such as "patrol" and "bird9", adds
  // only the missing one.
  EXPECT_EQ(r.shortfalls(*doc).size(), 6u);
  console.clear();
  EXPECT_FALSE(r.verify(*doc));
  ASSERT_EQ(console.size(), 1u);
  EXPECT_EQ(console[0],
            "document motion falls short: 2 ENEMY sprites (needs 12); 0 COLLECT sprites (needs 4); "
            "MAINCHAR 1 has no animation \"hdefeat\"; no ENEMY 5 for animations; no path \"bird9\"; "
            "no parallax layer \"Parallax_2\"");
}

TEST_F(RequirementsTest, AMissingDocumentFallsShortOfEverything) {
  auto doc = load("gone");
  engine::DocumentRequirements r;
  r.sprites("BUTTON", 24);
  // load still returns an object here, so check can name the document; the failed load is listed
  // ahead of the count.
  EXPECT_EQ(r.check(*doc), "document gone falls short: it did not load; 0 BUTTON sprites (needs 24)");
}

}  // namespace
