// A map's JSON cut where its sprites are and parsed a slice at a time gives what a whole parse
// gives, or is left to the whole parse; freed a part at a time, it is freed whole.
#include "engine/document/json_slices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using engine::JsonSlices;
using json = nlohmann::json;

// What the slices give put together, or a discarded value when one of them is not JSON.
json joined(JsonSlices& cut) {
  // Slices are parsed one by one and kept in order, since join() takes them all together. A slice
  // or a join that fails becomes a discarded value, the same thing json::parse gives for bad text
  // when exceptions are off, so both ways can be compared directly.
  std::vector<std::vector<json>> parsed;
  for (std::size_t k = 0; k < cut.slices(); ++k) {
    auto slice = cut.parseSlice(k);
    if (!slice) return json(json::value_t::discarded);
    parsed.push_back(std::move(*slice));
  }
  auto whole = cut.join(parsed);
  return whole ? *whole : json(json::value_t::discarded);
}

// Counts the value itself and everything nested in it, but not the keys: {"a":[1]} is 3.
std::size_t values(const json& v) {
  std::size_t n = 1;
  if (v.is_structured())
    for (const auto& child : v) n += values(child);
  return n;
}

// A text that is not cut is left to a whole parse, so refusing is always correct. A text that is
// cut must give an equal value, or fail where the whole parse fails. Being cut does not mean being
// valid: sprites without a comma between them are cut, and then both ways discard them.
TEST(JsonSlicesTest, PutTogetherTheyGiveTheWholeParseOrAreLeftToIt) {
  const struct {
    const char* what;
    const char* text;
    bool cut;  // whether it is cut at all
  } cases[] = {
      {"layers of sprites, a group's among them, and tilesets",
       R"({"type":"map","layers":[{"name":"a","objects":[{"id":1,"x":2},{"id":2,"properties":[{"name":"p","value":3}]}]},
           {"type":"group","layers":[{"name":"b","objects":[{"id":3}, {"id":4,"polyline":[{"x":0},{"x":1}]}]}]}],
           "tilesets":[{"firstgid":1,"source":"t.tsj"}]})",
       true},
      {"strings holding what the cut looks for",
       R"({"layers":[{"objects":[{"name":"a,]}[{\"objects\":[","v":"\\"},{"name":"\\\"]"},"x",12.5e3,true,null,[1,[2]]]}]})",
       true},
      {"no spaces, and spaces everywhere",
       "{ \"layers\" : [ { \"objects\" : [ { \"id\" : 1 } ,\n\t{ \"id\" : 2 } ] } , {\"objects\":[{\"id\":3}]} ] }", true},
      {"an empty array beside a full one", R"({"layers":[{"objects":[]},{"objects":[ ]},{"objects":[{"id":1}]}]})", true},
      {"its key on other values", R"({"objects":5,"layers":[{"objects":{"a":[1]}},{"objects":[1,2]}]})", true},
      {"an array of arrays under its key", R"({"objects":[[1,2],[],[{"objects":[3]}]]})", true},
      {"its key twice in one object: the second replaces the first",
       R"({"layers":[{"objects":[{"id":1}],"objects":[{"id":2}]}]})", false},
      {"another key twice above it", R"({"layers":[{"objects":[{"id":1}]}],"layers":[{"objects":[{"id":2}]}]})", false},
      {"a key with an escape", R"({"lay\u0065rs":[{"objects":[{"id":1}]}],"layers":[]})", false},
      {"nothing to cut", R"({"layers":[{"name":"a"}]})", false},
      {"not an object", R"([1,2,3])", false},
      {"sprites without a comma between them", R"({"layers":[{"objects":[{"id":1} {"id":2}]}]})", true},
      {"numbers without a comma between them", R"({"objects":[1 2]})", true},
      {"a comma too many", R"({"objects":[1,]})", false},
      {"two commas", R"({"objects":[1,,2]})", false},
      {"a comma alone", R"({"objects":[,]})", false},
      {"a colon between sprites", R"({"objects":[{"id":1}, : {"id":2}]})", false},
      {"a colon after a sprite", R"({"objects":[{"id":1} :, {"id":2}]})", false},
      {"a sprite that is not JSON", R"({"layers":[{"objects":[{"id":1},{"id":}]}]})", true},
      {"a frame that is not JSON", R"({"layers":[{"objects":[{"id":1}]} "x"})", false},
      {"a string not ended", R"({"objects":[{"name":"a}]})", false},
      {"brackets that do not close", R"({"objects":[{"id":1}])", false},
      {"brackets that do not match", R"({"objects":[{"id":1]]})", false},
      {"text after the value", R"({"objects":[1]} x)", false},
      // A parse skips a byte order mark at the start of its text, the whole's and a slice's alike.
      {"a byte order mark before the text", "\xEF\xBB\xBF{\"objects\":[{\"id\":1}]}", true},
      {"a byte order mark in a string", "{\"objects\":[{\"name\":\"\xEF\xBB\xBF\"}]}", true},
      {"a byte order mark before a sprite", "{\"objects\":[\xEF\xBB\xBF{\"id\":1}]}", false},
      {"a byte order mark after a comma", "{\"objects\":[{\"id\":1},\xEF\xBB\xBF{\"id\":2}]}", false},
      {"a byte order mark after a sprite", "{\"objects\":[{\"id\":1}\xEF\xBB\xBF]}", false},
      {"a byte order mark in a sprite", "{\"objects\":[{\"id\":\xEF\xBB\xBF" "1}]}", false},
      {"a byte order mark in the frame", "{\"objects\":[{\"id\":1}],\xEF\xBB\xBF\"w\":1}", false},
      {"a byte no value holds", "{\"objects\":[{\"id\":1},\x01{\"id\":2}]}", false},
      {"a number with a stray byte", "{\"objects\":[1\xFF]}", false},
  };
  // Kept apart from the table, whose const char* texts would end at the NUL. The character is
  // appended to a std::string so that it becomes part of the text.
  const std::string withNul = std::string(R"({"objects":[{"id":1})") + '\0' + R"(,{"id":2}]})";
  EXPECT_FALSE(JsonSlices::cut(std::make_shared<const std::string>(withNul), "objects", 1))
      << "a NUL ends a whole parse where it stands";
  // A limit of 1 byte gives the smallest slices, 12 puts the borders in other places, and 1 << 20
  // is larger than any text here. Whether a text is cut must not depend on the limit.
  for (const auto& c : cases)
    for (const std::size_t sliceBytes : {std::size_t{1}, std::size_t{12}, std::size_t{1} << 20}) {
      SCOPED_TRACE(std::string(c.what) + ", slices of " + std::to_string(sliceBytes) + " bytes");
      const json whole = json::parse(c.text, nullptr, false);
      auto cut = JsonSlices::cut(std::make_shared<const std::string>(c.text), "objects", sliceBytes);
      ASSERT_EQ(cut.has_value(), c.cut);
      if (!cut) continue;
      const json slices = joined(*cut);
      EXPECT_EQ(slices.is_discarded(), whole.is_discarded());
      // A discarded value has no content to compare, so for bad text it is enough that both ways
      // reject it.
      if (!whole.is_discarded()) {
        EXPECT_EQ(slices, whole);
      }
    }
}

// The document fuzzer's seeds, a damaged map among them, as the fuzzer itself holds them.
TEST(JsonSlicesTest, TheFuzzersSeedsGiveWhatAWholeParseGives) {
  const auto seeds = std::filesystem::path(TEST_FIXTURES_DIR).parent_path() / "fuzz" / "corpus" / "document";
  std::size_t seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
    // Binary mode keeps every byte as it is, which matters for damaged seeds.
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    const json whole = json::parse(text, nullptr, false);
    for (const std::size_t sliceBytes : {std::size_t{1}, std::size_t{97}, std::size_t{16} << 10}) {
      SCOPED_TRACE(entry.path().filename().string() + ", slices of " + std::to_string(sliceBytes) + " bytes");
      auto cut = JsonSlices::cut(std::make_shared<const std::string>(text), "objects", sliceBytes);
      // Which seeds can be cut is not laid down here; only those that are get compared.
      if (!cut) continue;
      const json slices = joined(*cut);
      ASSERT_EQ(slices.is_discarded(), whole.is_discarded());
      if (!whole.is_discarded()) {
        EXPECT_EQ(slices, whole);
      }
    }
    // Counts the files read, cut or not, so that an empty folder fails the test and does not pass
    // without checking anything.
    ++seen;
  }
  EXPECT_GT(seen, 0u) << seeds;
}

// Cut a part at a time, each given no time at all, it is the cut made at once; a level's map
// takes a part per few thousand characters, and one that cannot be cut is found so in parts too.
TEST(JsonSlicesTest, CutInPartsItIsTheCutMadeAtOnce) {
  std::ifstream in(GAME_ASSETS_DIR "/documents/dt4b.tmj", std::ios::binary);
  const std::string level(std::istreambuf_iterator<char>(in), {});
  // Makes sure that cutting really takes several parts; a file that could not be opened gives an
  // empty text and stops here too.
  ASSERT_GT(level.size(), 8 * JsonSlices::kScanBytes);
  // The third text is split just after the first "}," that follows "objects", and the byte order
  // mark goes in between, so it stands where a sprite should begin. The fourth is the first half
  // of the level, which leaves its brackets open.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a level's map", level},
      {"a small map", R"({"layers":[{"objects":[{"id":1},{"id":2}]}]})"},
      {"a level's map with a byte order mark among its sprites",
       level.substr(0, level.find("},", level.find("\"objects\"")) + 2) + "\xEF\xBB\xBF" +
           level.substr(level.find("},", level.find("\"objects\"")) + 2)},
      {"a map with its sprites not closed", level.substr(0, level.size() / 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto text = std::make_shared<const std::string>(c.text);
    auto atOnce = JsonSlices::cut(text, "objects", 1024);
    JsonSlices::Cutter cutter(text, "objects", 1024);
    // Starts at 1 because the call that finishes the work ends the loop without being counted in
    // it. The deadline has already passed at each call, so advance() does only its smallest step,
    // and the limit in the loop stops a cutter that makes no progress.
    std::size_t parts = 1;
    while (!cutter.advance(std::chrono::steady_clock::now())) ASSERT_LT(++parts, c.text.size());
    auto inParts = cutter.take();
    ASSERT_EQ(inParts.has_value(), atOnce.has_value());
    if (!atOnce) continue;
    // One call may scan no more than about kScanBytes: a text nine times that long needs at least
    // nine calls. For a text shorter than one scan the division gives 0.
    EXPECT_GE(parts, c.text.size() / JsonSlices::kScanBytes);
    EXPECT_EQ(inParts->frame(), atOnce->frame());
    EXPECT_EQ(inParts->slices(), atOnce->slices());
    EXPECT_EQ(joined(*inParts), joined(*atOnce));
  }
}

// Ten sprites of 8 bytes and ninety of 9 make 890 bytes, so slices of about 100 bytes should
// number around nine. The bounds of 5 and 15 leave room for where the borders fall.
TEST(JsonSlicesTest, SmallSlicesAreMany) {
  std::string text = R"({"layers":[{"objects":[)";
  for (int i = 0; i < 100; ++i) text += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + "}";
  text += "]}]}";
  auto cut = JsonSlices::cut(std::make_shared<const std::string>(text), "objects", 100);
  ASSERT_TRUE(cut);
  EXPECT_GE(cut->slices(), 5u);  // about 890 bytes of sprites
  EXPECT_LE(cut->slices(), 15u);
  // The frame is the map with its sprite arrays emptied but still in place, which is where join()
  // puts the sprites back.
  EXPECT_EQ(cut->frame(), json::parse(R"({"layers":[{"objects":[]}]})"));
  EXPECT_EQ(joined(*cut), json::parse(text));
}

// freeSome() removes at most the given number of values and returns whether any are left, so a
// caller can spread the work over many calls.
TEST(JsonSlicesTest, FreedAPartAtATimeUntilNothingIsLeft) {
  json value = json::parse(R"({"layers":[{"objects":[{"id":1,"p":[1,2,3]},{"id":2}]},{"objects":[]}],"t":[[[[1]]]],"s":"x"})");
  const std::size_t total = values(value);
  int calls = 0;
  bool more = true;
  while (more) {
    const std::size_t before = values(value);
    more = JsonSlices::freeSome(value, 3);
    // The counts are unsigned, so a value that had grown would wrap round to a huge number and
    // fail here as well.
    EXPECT_LE(before - values(value), 3u);
    ASSERT_LT(++calls, 100);
  }
  EXPECT_TRUE(value.empty());
  // The value holds 20 values in all, and 20 / 3 - 1 = 5 calls is the least accepted, which shows
  // that the work was really divided.
  EXPECT_GE(calls, static_cast<int>(total / 3) - 1);
  json leaf = 5;
  // A plain number has nothing inside it to free, so the first call already reports the end.
  EXPECT_FALSE(JsonSlices::freeSome(leaf, 3));
}

}  // namespace
