// A map's JSON cut where its sprites are and parsed a slice at a time gives what a whole parse
// gives, or is left to the whole parse; freed a part at a time, it is freed whole.
#include "engine/document/json_slices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::JsonSlices;
using json = nlohmann::json;

// What the slices give put together, or a discarded value when one of them is not JSON.
json joined(JsonSlices& cut) {
  std::vector<std::vector<json>> parsed;
  for (std::size_t k = 0; k < cut.slices(); ++k) {
    auto slice = cut.parseSlice(k);
    if (!slice) return json(json::value_t::discarded);
    parsed.push_back(std::move(*slice));
  }
  auto whole = cut.join(parsed);
  return whole ? *whole : json(json::value_t::discarded);
}

std::size_t values(const json& v) {
  std::size_t n = 1;
  if (v.is_structured())
    for (const auto& child : v) n += values(child);
  return n;
}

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
  };
  const std::string withNul = std::string(R"({"objects":[{"id":1})") + '\0' + R"(,{"id":2}]})";
  EXPECT_FALSE(JsonSlices::cut(std::make_shared<const std::string>(withNul), "objects", 1))
      << "a NUL ends a whole parse where it stands";
  for (const auto& c : cases)
    for (const std::size_t sliceBytes : {std::size_t{1}, std::size_t{12}, std::size_t{1} << 20}) {
      SCOPED_TRACE(std::string(c.what) + ", slices of " + std::to_string(sliceBytes) + " bytes");
      const json whole = json::parse(c.text, nullptr, false);
      auto cut = JsonSlices::cut(std::make_shared<const std::string>(c.text), "objects", sliceBytes);
      ASSERT_EQ(cut.has_value(), c.cut);
      if (!cut) continue;
      const json slices = joined(*cut);
      EXPECT_EQ(slices.is_discarded(), whole.is_discarded());
      if (!whole.is_discarded()) {
        EXPECT_EQ(slices, whole);
      }
    }
}

TEST(JsonSlicesTest, SmallSlicesAreMany) {
  std::string text = R"({"layers":[{"objects":[)";
  for (int i = 0; i < 100; ++i) text += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + "}";
  text += "]}]}";
  auto cut = JsonSlices::cut(std::make_shared<const std::string>(text), "objects", 100);
  ASSERT_TRUE(cut);
  EXPECT_GE(cut->slices(), 5u);  // about 890 bytes of sprites
  EXPECT_LE(cut->slices(), 15u);
  EXPECT_EQ(cut->frame(), json::parse(R"({"layers":[{"objects":[]}]})"));
  EXPECT_EQ(joined(*cut), json::parse(text));
}

TEST(JsonSlicesTest, FreedAPartAtATimeUntilNothingIsLeft) {
  json value = json::parse(R"({"layers":[{"objects":[{"id":1,"p":[1,2,3]},{"id":2}]},{"objects":[]}],"t":[[[[1]]]],"s":"x"})");
  const std::size_t total = values(value);
  int calls = 0;
  bool more = true;
  while (more) {
    const std::size_t before = values(value);
    more = JsonSlices::freeSome(value, 3);
    EXPECT_LE(before - values(value), 3u);
    ASSERT_LT(++calls, 100);
  }
  EXPECT_TRUE(value.empty());
  EXPECT_GE(calls, static_cast<int>(total / 3) - 1);
  json leaf = 5;
  EXPECT_FALSE(JsonSlices::freeSome(leaf, 3));
}

}  // namespace
