#include "engine/document/json_slices.h"

#include <algorithm>
#include <exception>
#include <string_view>

namespace engine {

namespace {

using json = nlohmann::json;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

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

std::optional<JsonSlices> JsonSlices::cut(std::shared_ptr<const std::string> text, const std::string& key,
                                          std::size_t sliceBytes) {
  const std::string& t = *text;
  // The parser reads a NUL as the end of its text: in a slice it would end that slice alone.
  if (t.find('\0') != std::string::npos) return std::nullopt;
  JsonSlices out;
  std::vector<Open> stack;
  std::vector<std::pair<std::size_t, std::size_t>> removed;  // the cut arrays' contents
  std::size_t lastEnd = 0;  // just past the last character of a token
  bool inCut = false;
  const std::size_t n = t.size();

  // An element or value begins at i: counted in its array, its start kept in a cut one.
  auto begins = [&](std::size_t i) {
    if (stack.empty() || stack.back().object) return;
    Open& a = stack.back();
    if (!a.wantValue) return;
    a.wantValue = false;
    ++a.elements;
    if (a.cut) a.elementBegin = i;
  };
  // The element being read in the cut array on top ends here (at its ',' or ']').
  auto ends = [&]() -> bool {
    Open& a = stack.back();
    if (a.elementBegin == kNone) return false;  // "[,", "[1,,2]": not JSON
    out.elements_.push_back({a.elementBegin, lastEnd});
    ++out.arrays_.back().elements;
    a.elementBegin = kNone;
    return true;
  };

  for (std::size_t i = 0; i < n; ++i) {
    const char c = t[i];
    if (isSpace(c)) continue;
    if (c == '"') {
      const std::size_t start = i + 1;
      bool escaped = false;
      for (++i; i < n && (escaped || t[i] != '"'); ++i) escaped = !escaped && t[i] == '\\';
      if (i >= n) return std::nullopt;
      const std::string_view s(t.data() + start, i - start);
      lastEnd = i + 1;
      if (!stack.empty() && stack.back().object && stack.back().wantKey) {
        Open& o = stack.back();
        o.wantKey = false;
        o.key = s;
        if (o.checked) {
          // The key as written is the key parsed only without escapes; a second one would
          // replace the first, which the slices cannot follow.
          if (s.find('\\') != std::string_view::npos) return std::nullopt;
          if (std::find(o.keys.begin(), o.keys.end(), s) != o.keys.end()) return std::nullopt;
          o.keys.push_back(s);
        }
      } else {
        begins(start - 1);
      }
      continue;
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
      continue;
    }
    if (c == '}' || c == ']') {
      if (stack.empty() || stack.back().object != (c == '}')) return std::nullopt;
      if (stack.back().cut) {
        Open& a = stack.back();
        if (a.elementBegin != kNone)
          ends();
        else if (a.elements > 0)
          return std::nullopt;  // "[1,]"
        removed.emplace_back(a.contentBegin, i);
        inCut = false;
      }
      stack.pop_back();
      lastEnd = i + 1;
      continue;
    }
    if (c == ',') {
      if (stack.empty()) return std::nullopt;
      Open& top = stack.back();
      if (top.cut && !ends()) return std::nullopt;
      if (top.object)
        top.wantKey = true;
      else
        top.wantValue = true;
      continue;
    }
    if (c == ':') {
      // Only after an object's key; in an array it would fall between the slices unseen.
      if (stack.empty() || !stack.back().object) return std::nullopt;
      continue;
    }
    // A number or a literal: to the next character that ends it.
    begins(i);
    while (i + 1 < n && !isSpace(t[i + 1]) && std::string_view(",]}:\"[{").find(t[i + 1]) == std::string_view::npos)
      ++i;
    lastEnd = i + 1;
  }
  if (!stack.empty() || out.elements_.empty()) return std::nullopt;

  std::string frameText;
  frameText.reserve(n - out.elements_.size());
  std::size_t from = 0;
  for (const auto& [b, e] : removed) {
    frameText.append(t, from, b - from);
    from = e;
  }
  frameText.append(t, from, n - from);
  auto frame = std::make_shared<json>(json::parse(frameText, nullptr, false));
  if (frame->is_discarded()) return std::nullopt;
  out.frame_ = std::move(frame);

  std::size_t bytes = sliceBytes;
  for (std::size_t k = 0; k < out.elements_.size(); ++k) {
    if (bytes >= sliceBytes) {
      out.sliceStart_.push_back(k);
      bytes = 0;
    }
    bytes += out.elements_[k].end - out.elements_[k].begin;
  }
  out.text_ = std::move(text);
  return out;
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
