#include "engine/document/json_slices.h"

#include <algorithm>
#include <exception>
#include <string_view>

namespace engine {

namespace {

using json = nlohmann::json;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// What a number or one of true, false and null is written with.
bool inLiteral(char c) { return std::string_view("0123456789+-.eEtrufalsn").find(c) != std::string_view::npos; }
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// A container open in the text as the scan reads it.
struct Open {
  bool object = false;
  bool cut = false;                    // an array whose elements are parsed as slices
  bool checked = false;                // an object whose keys are checked (not inside a cut array)
  std::vector<std::string_view> keys;  // checked: every key so far
  std::string_view key;                // object: the last key read
  bool wantKey = false;                // object: the next string is a key
  bool wantValue = false;              // array: the next token begins an element
  std::size_t elements = 0;            // array: elements begun
  std::size_t contentBegin = 0;        // cut: just past its '['
  std::size_t elementBegin = kNone;    // cut: where the element being read began
};

}  // namespace

// The scan of a text to cut: the state of the loop that reads it, kept between parts.
struct JsonSlices::Scan {
  std::shared_ptr<const std::string> text;
  std::string key;
  std::size_t sliceBytes = 0;
  JsonSlices out;
  std::vector<Open> stack;
  std::vector<std::pair<std::size_t, std::size_t>> removed;  // the cut arrays' contents
  std::size_t lastEnd = 0;  // just past the last character of a token
  bool inCut = false;
  std::size_t i = 0;
  bool scanned = false, failed = false, done = false;

  // An element or value begins at i: counted in its array, its start kept in a cut one.
  void begins(std::size_t at) {
    if (stack.empty() || stack.back().object) return;
    Open& a = stack.back();
    if (!a.wantValue) return;
    a.wantValue = false;
    ++a.elements;
    if (a.cut) a.elementBegin = at;
  }
  // The element being read in the cut array on top ends here (at its ',' or ']').
  bool ends() {
    Open& a = stack.back();
    if (a.elementBegin == kNone) return false;  // "[,", "[1,,2]": not JSON
    out.elements_.push_back({a.elementBegin, lastEnd});
    ++out.arrays_.back().elements;
    a.elementBegin = kNone;
    return true;
  }
  // Reads the token at i, leaving i on its last character; false when the text cannot be cut.
  bool token();
  // The text but for the cut arrays' elements, parsed, and the slices laid out.
  bool finish();
};

bool JsonSlices::Scan::token() {
  const std::string& t = *text;
  const std::size_t n = t.size();
  const char c = t[i];
  if (isSpace(c)) return true;
  if (c == '"') {
    const std::size_t start = i + 1;
    bool escaped = false;
    for (++i; i < n && (escaped || t[i] != '"'); ++i) escaped = !escaped && t[i] == '\\';
    if (i >= n) return false;
    const std::string_view str(t.data() + start, i - start);
    lastEnd = i + 1;
    if (!stack.empty() && stack.back().object && stack.back().wantKey) {
      Open& o = stack.back();
      o.wantKey = false;
      o.key = str;
      if (o.checked) {
        // The key as written is the key parsed only without escapes; a second one would
        // replace the first, which the slices cannot follow.
        if (str.find('\\') != std::string_view::npos) return false;
        if (std::find(o.keys.begin(), o.keys.end(), str) != o.keys.end()) return false;
        o.keys.push_back(str);
      }
    } else {
      begins(start - 1);
    }
    return true;
  }
  if (c == '{' || c == '[') {
    begins(i);
    Open o;
    o.object = c == '{';
    o.wantKey = o.object;
    o.wantValue = !o.object;
    o.checked = o.object && !inCut;
    if (!o.object && !inCut && !stack.empty() && stack.back().object && stack.back().key == key) {
      Array a;
      for (std::size_t k = 1; k < stack.size(); ++k) {
        const Open& parent = stack[k - 1];
        if (parent.object)
          a.path.emplace_back(std::string(parent.key));
        else
          a.path.emplace_back(parent.elements - 1);
      }
      a.path.emplace_back(std::string(stack.back().key));
      out.arrays_.push_back(std::move(a));
      o.cut = true;
      o.contentBegin = i + 1;
      inCut = true;
    }
    stack.push_back(std::move(o));
    lastEnd = i + 1;
    return true;
  }
  if (c == '}' || c == ']') {
    if (stack.empty() || stack.back().object != (c == '}')) return false;
    if (stack.back().cut) {
      Open& a = stack.back();
      if (a.elementBegin != kNone)
        ends();
      else if (a.elements > 0)
        return false;  // "[1,]"
      removed.emplace_back(a.contentBegin, i);
      inCut = false;
    }
    stack.pop_back();
    lastEnd = i + 1;
    return true;
  }
  if (c == ',') {
    if (stack.empty()) return false;
    Open& top = stack.back();
    if (top.cut && !ends()) return false;
    if (top.object)
      top.wantKey = true;
    else
      top.wantValue = true;
    return true;
  }
  if (c == ':') {
    // Only after an object's key; in an array it would fall between the slices unseen.
    return !stack.empty() && stack.back().object;
  }
  // A byte order mark is skipped at the start of a parse's text, so one beginning a slice
  // would be taken there though the whole text refuses it; any other byte that no number or
  // literal holds is refused by both, but is left to the whole parse all the same.
  if (!inLiteral(c)) {
    if (i == 0 && t.compare(0, kBom.size(), kBom) == 0) {
      i += kBom.size() - 1;
      return true;
    }
    return false;
  }
  // A number or a literal: to the next character that ends it.
  begins(i);
  while (i + 1 < n && !isSpace(t[i + 1]) && std::string_view(",]}:\"[{").find(t[i + 1]) == std::string_view::npos) {
    ++i;
    if (!inLiteral(t[i])) return false;
  }
  lastEnd = i + 1;
  return true;
}

bool JsonSlices::Scan::finish() {
  const std::string& t = *text;
  const std::size_t n = t.size();
  if (!stack.empty() || out.elements_.empty()) return false;
  std::string frameText;
  frameText.reserve(n - out.elements_.size());
  std::size_t from = 0;
  for (const auto& [b, e] : removed) {
    frameText.append(t, from, b - from);
    from = e;
  }
  frameText.append(t, from, n - from);
  auto frame = std::make_shared<json>(json::parse(frameText, nullptr, false));
  if (frame->is_discarded()) return false;
  out.frame_ = std::move(frame);

  std::size_t bytes = sliceBytes;
  for (std::size_t k = 0; k < out.elements_.size(); ++k) {
    if (bytes >= sliceBytes) {
      out.sliceStart_.push_back(k);
      bytes = 0;
    }
    bytes += out.elements_[k].end - out.elements_[k].begin;
  }
  out.text_ = text;
  return true;
}

JsonSlices::Cutter::Cutter(std::shared_ptr<const std::string> text, const std::string& key, std::size_t sliceBytes)
    : scan_(std::make_unique<Scan>()) {
  scan_->text = std::move(text);
  scan_->key = key;
  scan_->sliceBytes = sliceBytes;
  // The parser reads a NUL as the end of its text: in a slice it would end that slice alone.
  if (scan_->text->find('\0') != std::string::npos) scan_->failed = scan_->done = true;
}

JsonSlices::Cutter::~Cutter() = default;
JsonSlices::Cutter::Cutter(Cutter&&) noexcept = default;
JsonSlices::Cutter& JsonSlices::Cutter::operator=(Cutter&&) noexcept = default;

bool JsonSlices::Cutter::advance(std::optional<std::chrono::steady_clock::time_point> until) {
  Scan& sc = *scan_;
  const std::size_t n = sc.text->size();
  while (!sc.done) {
    if (sc.scanned) {
      // The frame's parse: the text less its sprites, a small part of the whole.
      sc.failed = !sc.finish();
      sc.done = true;
      break;
    }
    // The clock is read once every few thousand characters.
    const std::size_t stop = until ? std::min(n, sc.i + kScanBytes) : n;
    for (; sc.i < stop; ++sc.i)
      if (!sc.token()) {
        sc.failed = sc.done = true;
        return true;
      }
    if (sc.i >= n) sc.scanned = true;
    if (until && std::chrono::steady_clock::now() >= *until) break;
  }
  return sc.done;
}

std::size_t JsonSlices::Cutter::scanned() const { return scan_->i; }

std::optional<JsonSlices> JsonSlices::Cutter::take() {
  if (!scan_->done || scan_->failed) return std::nullopt;
  return std::move(scan_->out);
}

std::optional<JsonSlices> JsonSlices::cut(std::shared_ptr<const std::string> text, const std::string& key,
                                          std::size_t sliceBytes) {
  Cutter cutter(std::move(text), key, sliceBytes);
  cutter.advance(std::nullopt);
  return cutter.take();
}

std::optional<std::vector<json>> JsonSlices::parseSlice(std::size_t k) const {
  const std::size_t first = sliceStart_.at(k);
  const std::size_t last = k + 1 < sliceStart_.size() ? sliceStart_[k + 1] : elements_.size();
  std::vector<json> out;
  out.reserve(last - first);
  const char* data = text_->data();
  for (std::size_t e = first; e < last; ++e) {
    json v = json::parse(data + elements_[e].begin, data + elements_[e].end, nullptr, false);
    if (v.is_discarded()) return std::nullopt;
    out.push_back(std::move(v));
  }
  return out;
}

std::shared_ptr<json> JsonSlices::join(std::vector<std::vector<json>>& parsed) try {
  std::size_t slice = 0, inSlice = 0;
  for (const Array& a : arrays_) {
    json* at = frame_.get();
    for (const Step& step : a.path) {
      if (const std::string* k = std::get_if<std::string>(&step))
        at = &at->at(*k);
      else
        at = &at->at(std::get<std::size_t>(step));
    }
    auto& list = at->get_ref<json::array_t&>();
    list.reserve(a.elements);
    if (!list.empty()) return nullptr;
    for (std::size_t e = 0; e < a.elements; ++e) {
      while (inSlice >= parsed.at(slice).size()) {
        ++slice;
        inSlice = 0;
      }
      list.push_back(std::move(parsed[slice][inSlice++]));
    }
  }
  return frame_;
} catch (const std::exception&) {
  return nullptr;  // the slices do not fit the frame they were cut from
}

namespace {

void freeIn(json& v, std::size_t& budget) {
  if (v.is_array()) {
    auto& list = v.get_ref<json::array_t&>();
    while (!list.empty() && budget > 0) {
      if (list.back().is_structured() && !list.back().empty()) {
        freeIn(list.back(), budget);
        if (budget == 0) return;
      }
      list.pop_back();
      --budget;
    }
  } else if (v.is_object()) {
    auto& members = v.get_ref<json::object_t&>();
    while (!members.empty() && budget > 0) {
      auto last = std::prev(members.end());
      if (last->second.is_structured() && !last->second.empty()) {
        freeIn(last->second, budget);
        if (budget == 0) return;
      }
      members.erase(last);
      --budget;
    }
  }
}

}  // namespace

bool JsonSlices::freeSome(json& value, std::size_t budget) {
  freeIn(value, budget);
  return value.is_structured() && !value.empty();
}

}  // namespace engine
