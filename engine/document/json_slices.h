#pragma once
// A map's JSON parsed a slice at a time. Parsing a level's map whole takes 10 ms or more
// here, several times that on a phone, and where there is one thread (a browser page) the
// game's own frames must do it; so the map is cut where its sprites' arrays are, its frame
// (everything else) parsed first and the arrays' elements some at a time after. Put back
// together, the value is the one json::parse gives for the whole text.
#include <chrono>
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class JsonSlices {
 public:
  // Cuts `text` at every array under the key `key` (not inside another such array), in
  // slices of about `sliceBytes` of its elements' text, and parses the rest. Nothing when it
  // cannot be cut so that the slices give what a whole parse would (a key written with an
  // escape, a key twice in one object, a byte order mark past the text's start or any byte
  // outside a string that no JSON value holds, no array to cut, text that is not JSON):
  // parse whole.
  static std::optional<JsonSlices> cut(std::shared_ptr<const std::string> text, const std::string& key,
                                       std::size_t sliceBytes);

  struct Scan;
  // The same cut a part at a time, for a thread that must not be held long: each advance
  // scans the text until `until` (some thousands of characters at least; to the end without
  // one), then parses the rest in a part of its own. True once done; take() then gives what
  // cut would have.
  class Cutter {
   public:
    Cutter(std::shared_ptr<const std::string> text, const std::string& key, std::size_t sliceBytes);
    ~Cutter();
    Cutter(Cutter&&) noexcept;
    Cutter& operator=(Cutter&&) noexcept;
    bool advance(std::optional<std::chrono::steady_clock::time_point> until);
    std::size_t scanned() const;  // characters read so far
    std::optional<JsonSlices> take();

   private:
    std::unique_ptr<Scan> scan_;
  };
  // What an advance reads between two looks at the clock: well under a millisecond, in a
  // phone's page too (16 KB took 4 ms there).
  static constexpr std::size_t kScanBytes = 4 * 1024;

  std::size_t slices() const { return sliceStart_.size(); }
  // The `k`-th slice's elements, parsed; nothing when one is not JSON (the whole is not).
  // Touches only the text, so any thread may parse any slice.
  std::optional<std::vector<nlohmann::json>> parseSlice(std::size_t k) const;
  // Everything but the arrays' elements, as parsed by cut.
  const nlohmann::json& frame() const { return *frame_; }
  // The whole value: the frame with every slice's elements put in their arrays, in order.
  // `parsed[k]` is slice k's; each is moved from. Null when they do not fit the frame.
  std::shared_ptr<nlohmann::json> join(std::vector<std::vector<nlohmann::json>>& parsed);

  // Frees some of a value: at most `budget` elements of its arrays and members of its objects,
  // the deepest first, so that no one call frees a large part. True while some is left.
  static bool freeSome(nlohmann::json& value, std::size_t budget);

 private:
  using Step = std::variant<std::string, std::size_t>;  // a member's key or an element's place
  struct Array {
    std::vector<Step> path;
    std::size_t elements = 0;
  };
  struct Element {
    std::size_t begin = 0, end = 0;
  };
  std::shared_ptr<const std::string> text_;
  std::shared_ptr<nlohmann::json> frame_;
  std::vector<Array> arrays_;
  std::vector<Element> elements_;  // every array's, in the text's order
  std::vector<std::size_t> sliceStart_;  // the first element of each slice
};

}  // namespace engine
