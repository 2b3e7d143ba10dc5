/*
 * Turns script text into steps in three passes: tooDeep counts brackets on the raw characters,
 * TextCheck follows the JSON events without building values, and StepReader turns each element of
 * the parsed document into a Step. The order matters, since excessive nesting is refused before
 * the library sees the text, and repeated keys have to be caught before the document keeps just
 * one of them. Problems travel as strings, empty meaning success, and the first one ends the
 * reading. The functions after parse deal with the picture names that a script's snapshots lead
 * to.
 */
#include "tools/scenario/scenario.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/input/game_pads.h"
#include "runtime/save_keys.h"
#include "runtime/sprite_tag.h"

namespace scenario {

using json = nlohmann::json;

namespace {

// A kind's name is the key that marks the step and also holds its main value. In {"tap": TARGET,
// "id": 2}, tap is the name and id is one of the extras.
struct KindInfo {
  const char* name;
  Step::Kind kind;
  std::set<std::string> extras;  // the other keys the step may carry
};

// All three passes and kindName read this one table, so a new kind needs a row here as well as a
// case in StepReader::read. The table is static, which lets read keep a pointer to a row.
const std::vector<KindInfo>& kinds() {
  static const std::vector<KindInfo> table = {
      {"wait", Step::Kind::wait, {}},
      {"waitFor", Step::Kind::waitFor, {"timeout"}},
      {"touch", Step::Kind::touch, {"phase", "id"}},
      {"tap", Step::Kind::tap, {"id"}},
      {"hold", Step::Kind::hold, {"ms", "id"}},
      {"snapshot", Step::Kind::snapshot, {"sprites"}},
      {"enter", Step::Kind::enter, {}},
      {"setSave", Step::Kind::setSave, {}},
      {"movePlayer", Step::Kind::movePlayer, {}},
      {"resize", Step::Kind::resize, {}},
      {"away", Step::Kind::away, {}},
      {"keyDown", Step::Kind::keyDown, {}},
      {"keyUp", Step::Kind::keyUp, {}},
      {"key", Step::Kind::key, {}},
      {"padDown", Step::Kind::padDown, {}},
      {"padUp", Step::Kind::padUp, {}},
  };
  return table;
}

// Text of a JSON value for a message, kept short.
std::string shown(const json& v) {
  // Characters outside ASCII are escaped and broken UTF-8 is replaced, so dump does not throw on a
  // bad string and the cut cannot split a multi-byte character. Up to 40 characters pass whole;
  // longer text keeps 37 and gains three dots.
  std::string s = v.dump(-1, ' ', true, json::error_handler_t::replace);
  return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

// "step 3 (tap): ", or "step 3: " while the step's kind is not known.
std::string stepName(std::size_t number, const std::string& kind) {
  return "step " + std::to_string(number) + (kind.empty() ? "" : " (" + kind + ")") + ": ";
}

// Whether the text nests arrays and objects deeper than kMaxDepth, counted on the raw text
// (strings skipped) so that such a script is refused before the parser recurses into it;
// and if so, where: "step 3 (tap): " as every other refusal says it, the kind named when
// its key came before the nesting.
std::optional<std::string> tooDeep(std::string_view text) {
  std::vector<char> open;  // the brackets open now, outermost first
  std::size_t step = 0;
  bool stepDue = false;  // inside the script's array, where the next value is a step
  std::string kind, lastString;
  bool inString = false, escaped = false;
  std::size_t stringStart = 0;
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  // Steps are numbered only if the outermost value is an array; otherwise the message speaks of
  // the script as a whole.
  const bool script = first != std::string_view::npos && text[first] == '[';
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // An escape covers just one character, so an escaped quote does not end the string, while
      // the quote after an escaped backslash does.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"') {
        inString = false;
        // Depth two is where a step's own keys stand. String values there are stored as well, but
        // in valid JSON a colon follows only a key, so the colon test below sees the right one.
        if (open.size() == 2) lastString = text.substr(stringStart, i - stringStart);
      }
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (open.size() == 1 && script) {
      if (c == ',') {
        stepDue = true;
        continue;
      }
      // A step is counted at its first character, before its bracket is pushed, so nesting inside
      // it is reported under its own number. A closing bracket begins no value, so an empty array
      // counts no step.
      if (stepDue && c != ']') {
        ++step;
        kind.clear();
        stepDue = false;
      }
    }
    // A key of the step's own object: the step's kind, if it names one.
    if (c == ':' && open.size() == 2 && open.back() == '{' && kind.empty())
      for (const auto& info : kinds())
        if (lastString == info.name) kind = lastString;
    if (c == '"') {
      inString = true;
      stringStart = i + 1;
    } else if (c == '[' || c == '{') {
      open.push_back(c);
      // The script's own array is the first level: 32 open brackets pass and the 33rd is refused.
      if (open.size() > static_cast<std::size_t>(kMaxDepth)) {
        const std::string what = "nests deeper than " + std::to_string(kMaxDepth) + " levels of arrays and objects";
        return script && step > 0 ? stepName(step, kind) + what : "the script " + what;
      }
      // The first step has no comma before it, so the script's opening bracket announces it
      // instead.
      stepDue = stepDue || (open.size() == 1 && script);
    } else if (c == ']' || c == '}') {
      // Neither a surplus closing bracket nor a mismatched pair is reported here; TextCheck finds
      // such faults when the library reads the text.
      if (!open.empty()) open.pop_back();
    }
  }
  return std::nullopt;
}

// The library's message without its "[json.exception...] " prefix.
std::string libraryText(const json::exception& e) {
  std::string what = e.what();
  // The cut is made only when the message starts with the prefix, so
  // "[json.exception.parse_error.101] parse error" becomes "parse error" and other text stays
  // whole.
  if (auto cut = what.find("] "); what.rfind("[json.exception", 0) == 0 && cut != std::string::npos)
    what = what.substr(cut + 2);
  return what;
}

// A pass over the text before it is read into values, for what the reading would hide or
// say without saying where: a key given twice (the last value would win unseen), and a
// number beyond range or any other fault of the text, placed in the step it falls in.
class TextCheck : public json::json_sax_t {
 public:
  std::string error;

  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override { return open(true); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& k) override {
    // The kind is noted before the test for repeats, so a step that gives "tap" twice is already
    // named as a tap in the message.
    if (open_.size() == 2 && kind_.empty())
      for (const auto& info : kinds())
        if (k == info.name) kind_ = k;
    // Keys are compared within one object only. A repeat counts at any depth inside a step, such
    // as two "x" in a target; if the outermost value is an object, parse refuses it later for not
    // being an array.
    if (!open_.back().keys.insert(k).second && inStep()) {
      error = stepName(step_, kind_) + shown(json(k)) + " is given twice";
      return false;
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string& token, const json::exception& e) override {
    constexpr int kNumberOverflow = 406;
    // A number such as 1e999 is well-formed JSON but too large for a double. The library reports
    // it through this same callback, and only the id tells it from a fault in the syntax.
    const bool overflow = e.id == kNumberOverflow;
    const std::string what =
        overflow ? "the number " + (token.size() > 40 ? token.substr(0, 37) + "..." : token) + " is beyond range"
                 : "not valid JSON: " + libraryText(e);
    // Inside a step's brackets step_ already counts that step. A number standing straight in the
    // array fails before value() has run for it, hence the plus one: in [{"wait": 1}, 1e999] step_
    // is 1 and the message names step 2.
    if (inStep())
      error = stepName(step_, kind_) + what;
    else if (overflow && inScript())
      error = stepName(step_ + 1, "") + what;  // the number is a step of its own
    else
      error = what;
    return false;
  }

 private:
  // One array or object still open. Each has its own key set, so sibling objects may use the same
  // names; for an array the set stays empty.
  struct Open {
    bool object;
    std::set<std::string> keys;
  };

  bool inScript() const { return !open_.empty() && !open_.front().object; }
  // Depth one is the script's array itself, so only a second open bracket means that a step has
  // been entered.
  bool inStep() const { return inScript() && open_.size() >= 2; }

  // A value begins; straight inside the script's array, that is a step.
  bool value() {
    if (inScript() && open_.size() == 1) {
      ++step_;
      kind_.clear();
    }
    return true;
  }
  bool open(bool object) {
    // This has to come before the push. value() counts a step at depth one, so after the push a
    // step's object would stand at depth two and be missed, while the script's own array would be
    // counted as a step.
    value();
    open_.push_back({object, {}});
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  std::vector<Open> open_;
  std::size_t step_ = 0;
  std::string kind_;
};

// Reads one element of the script. The helpers share a convention: an empty string means success,
// anything else is the finished message from fail(), to be passed on as it is. A failed read can
// leave the Step partly filled, and parse then drops it. The reader holds a reference to the
// element, so the document must outlive it.
class StepReader {
 public:
  StepReader(const json& j, std::size_t number) : j_(j), number_(number) {}

  std::string read(Step& out) {
    if (!j_.is_object()) return fail("a step must be an object, not " + shown(j_));
    const KindInfo* info = nullptr;
    // The search goes on after a hit in order to find a second step key. The table's order decides
    // the wording: a step with both "tap" and "wait" is said to have "wait" and "tap".
    for (const auto& k : kinds())
      if (j_.contains(k.name)) {
        if (info) return fail(std::string("has two step keys, \"") + info->name + "\" and \"" + k.name + "\"");
        info = &k;
      }
    if (!info) {
      std::string keys;
      for (auto it = j_.begin(); it != j_.end(); ++it) keys += (keys.empty() ? "\"" : ", \"") + it.key() + "\"";
      return fail("no step key among " + (keys.empty() ? std::string("its keys (it has none)") : keys));
    }
    // From here on fail() names the kind too; the messages above can give only the step's number.
    kind_ = info->name;
    // Unknown keys are refused instead of skipped, because a misspelt "timeout" would otherwise
    // leave the default in force without a word.
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (it.key() != info->name && !info->extras.count(it.key())) return fail("unknown key \"" + it.key() + "\"");
    out.kind = info->kind;
    const json& v = j_[info->name];
    switch (info->kind) {
      case Step::Kind::wait: return number(v, "the time", out.ms);
      case Step::Kind::waitFor: {
        if (!v.is_object() || v.size() != 1 || !v.contains("scene"))
          return fail("wants {\"scene\": NAME}, not " + shown(v));
        if (auto e = name(v["scene"], "the scene", out.name); !e.empty()) return e;
        // The default goes in first and number() replaces it only when a timeout is given.
        out.ms = kDefaultTimeoutMs;
        return j_.contains("timeout") ? number(j_["timeout"], "the timeout", out.ms) : "";
      }
      case Step::Kind::touch: {
        // A script has to spell out the phase, although the Step's own field starts as began.
        if (!j_.contains("phase")) return fail("needs a \"phase\": began, moved, ended or cancelled");
        if (auto e = phase(j_["phase"], out.phase); !e.empty()) return e;
        if (auto e = touchId(out.id); !e.empty()) return e;
        return target(v, out.target);
      }
      case Step::Kind::tap:
        if (auto e = touchId(out.id); !e.empty()) return e;
        return target(v, out.target);
      case Step::Kind::hold:
        if (!j_.contains("ms")) return fail("needs \"ms\", how long to hold");
        if (auto e = number(j_["ms"], "the time", out.ms); !e.empty()) return e;
        if (auto e = touchId(out.id); !e.empty()) return e;
        return target(v, out.target);
      case Step::Kind::snapshot:
        if (auto e = name(v, "the label", out.name); !e.empty()) return e;
        return j_.contains("sprites") ? sprites(j_["sprites"], out.sprites) : "";
      case Step::Kind::enter: return name(v, "the scene", out.name);
      case Step::Kind::setSave: return saves(v, out.save);
      case Step::Kind::movePlayer: return target(v, out.target);
      case Step::Kind::resize: {
        if (!v.is_string()) return fail("wants the screen's new size as \"WxH\" in pixels, not " + shown(v));
        const std::string problem = screenSizeProblem(v.get<std::string>(), out.width, out.height);
        return problem.empty() ? "" : fail(problem);
      }
      case Step::Kind::away:
        if (!v.is_boolean()) return fail("wants true (the game put away) or false (brought back), not " + shown(v));
        out.away = v.get<bool>();
        return "";
      case Step::Kind::keyDown:
      case Step::Kind::keyUp:
      case Step::Kind::key:
        if (auto e = name(v, "the key", out.name); !e.empty()) return e;
        return engine::isKeyName(out.name) ? "" : fail(shown(v) + " is no key name of SDL's (such as \"Right\", \"Space\", \"Return\", \"A\")");
      case Step::Kind::padDown:
      case Step::Kind::padUp:
        if (auto e = name(v, "the button", out.name); !e.empty()) return e;
        return engine::isPadName(out.name) ? "" : fail(shown(v) + " is no game pad button (such as \"a\", \"start\", \"dpleft\", \"stickleft\")");
    }
    // Reached only if a row of the table has a kind that the switch does not handle.
    return fail("cannot be read");
  }

 private:
  std::string fail(const std::string& what) const { return stepName(number_, kind_) + what; }

  std::string number(const json& v, const std::string& what, double& out) const {
    if (!v.is_number()) return fail(what + " must be a number of milliseconds, not " + shown(v));
    const double d = v.get<double>();
    // Both ends are included: 0 and 600000 pass, 600000.5 does not.
    if (!std::isfinite(d) || d < 0 || d > kMaxMs)
      return fail(what + " must lie between 0 and " + std::to_string(static_cast<int>(kMaxMs)) + " ms, not " + shown(v));
    out = d;
    return "";
  }

  std::string whole(const json& v, const std::string& what, int lo, int hi, int& out) const {
    if (!v.is_number()) return fail(what + " must be a whole number, not " + shown(v));
    const double d = v.get<double>();
    // The value is read as a double, so 2.0 passes as 2, while 2.5 fails because its floor is 2.
    // The range test has to precede the cast below, since converting a double that does not fit an
    // int is undefined.
    if (!std::isfinite(d) || std::floor(d) != d || d < lo || d > hi)
      return fail(what + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " +
                  shown(v));
    out = static_cast<int>(d);
    return "";
  }

  std::string name(const json& v, const std::string& what, std::string& out) const {
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
      return fail(what + " must be a non-empty string, not " + shown(v));
    out = v.get<std::string>();
    return "";
  }

  std::string touchId(int& out) const {
    // Steps without an id all use touch 1, so touches meant to be down together need ids of their
    // own; 0 is accepted as well.
    out = 1;
    return j_.contains("id") ? whole(j_["id"], "the touch id", 0, kMaxTouchId, out) : "";
  }

  std::string phase(const json& v, engine::TouchPhase& out) const {
    static const std::pair<const char*, engine::TouchPhase> phases[] = {{"began", engine::TouchPhase::began},
                                                                        {"moved", engine::TouchPhase::moved},
                                                                        {"ended", engine::TouchPhase::ended},
                                                                        {"cancelled", engine::TouchPhase::cancelled}};
    if (v.is_string())
      for (const auto& [n, p] : phases)
        if (v.get_ref<const std::string&>() == n) {
          out = p;
          return "";
        }
    return fail("the phase must be began, moved, ended or cancelled, not " + shown(v));
  }

  std::string target(const json& v, Target& out) const {
    if (!v.is_object()) return fail("the target must be {\"tag\": TAG, \"index\": N} or {\"x\": X, \"y\": Y}, not " + shown(v));
    // The "tag" key alone decides that a sprite is meant, so a target mixing "tag" with "x" is
    // refused for an unknown key. The tag is checked against the game's names here, but not
    // whether the scene has a sprite at that index.
    if (v.contains("tag")) {
      for (auto it = v.begin(); it != v.end(); ++it)
        if (it.key() != "tag" && it.key() != "index") return fail("unknown key \"" + it.key() + "\" in the target");
      if (!v["tag"].is_string()) return fail("the tag must be a string, not " + shown(v["tag"]));
      const auto& tag = v["tag"].get_ref<const std::string&>();
      const auto tags = game::allTagNames();
      if (std::find(tags.begin(), tags.end(), tag) == tags.end()) return fail("unknown tag " + shown(v["tag"]));
      out.isSprite = true;
      out.tag = tag;
      out.index = 1;
      return v.contains("index") ? whole(v["index"], "the index", 1, kMaxIndex, out.index) : "";
    }
    // Two keys in all, with both names among them, leave no room for a third, so this one test
    // catches missing and surplus keys alike.
    if (v.size() != 2 || !v.contains("x") || !v.contains("y"))
      return fail("the target must be {\"tag\": TAG, \"index\": N} or {\"x\": X, \"y\": Y}, not " + shown(v));
    for (const char* axis : {"x", "y"}) {
      const json& c = v[axis];
      constexpr double kFar = 1e6;
      // The magnitude counts, so -1000000 passes just as 1000000 does. The target is written only
      // after both axes have passed.
      if (!c.is_number() || !std::isfinite(c.get<double>()) || std::fabs(c.get<double>()) > kFar)
        return fail(std::string(axis) + " must be a number within a million units, not " + shown(c));
    }
    out.isSprite = false;
    out.x = v["x"].get<double>();
    out.y = v["y"].get<double>();
    return "";
  }

  // [{"tag": TAG, "index": N} or {"tag": TAG, "from": N, "to": M}, ...]. Whether the tag and
  // the positions exist is the run's to say: the scene decides.
  std::string sprites(const json& v, std::vector<SpriteRange>& out) const {
    const std::string form = "{\"tag\": TAG, \"index\": N} or {\"tag\": TAG, \"from\": N, \"to\": M}";
    if (!v.is_array() || v.empty()) return fail("\"sprites\" wants a list of " + form + ", not " + shown(v));
    long long named = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
      const json& e = v[i];
      const std::string which = "sprites entry " + std::to_string(i + 1);
      if (!e.is_object() || !e.contains("tag")) return fail(which + " must be " + form + ", not " + shown(e));
      for (auto it = e.begin(); it != e.end(); ++it)
        if (it.key() != "tag" && it.key() != "index" && it.key() != "from" && it.key() != "to")
          return fail(which + ": unknown key \"" + it.key() + "\"");
      // A new range runs from 1 to 1, so an entry with nothing but a tag asks for the first sprite
      // of that tag.
      SpriteRange r;
      if (auto err = name(e["tag"], which + ": the tag", r.tag); !err.empty()) return err;
      const bool range = e.contains("from") || e.contains("to");
      if (range && e.contains("index")) return fail(which + " has both \"index\" and a range");
      if (range) {
        if (!e.contains("from") || !e.contains("to")) return fail(which + " wants both \"from\" and \"to\"");
        if (auto err = whole(e["from"], which + ": from", 1, kMaxIndex, r.from); !err.empty()) return err;
        if (auto err = whole(e["to"], which + ": to", 1, kMaxIndex, r.to); !err.empty()) return err;
        if (r.to < r.from) return fail(which + " runs backwards, from " + std::to_string(r.from) + " to " + std::to_string(r.to));
      } else if (e.contains("index")) {
        if (auto err = whole(e["index"], which + ": the index", 1, kMaxIndex, r.from); !err.empty()) return err;
        r.to = r.from;
      }
      // Both ends count, so from 3 to 5 names three sprites. Overlaps are counted again each time:
      // 1 to 600 given twice makes 1200 and is refused.
      named += r.to - r.from + 1;
      if (named > kMaxSnapshotSprites)
        return fail("\"sprites\" names more than " + std::to_string(kMaxSnapshotSprites) + " sprites");
      out.push_back(std::move(r));
    }
    return "";
  }

  std::string saves(const json& v, std::map<std::string, bool>& out) const {
    if (!v.is_object() || v.empty()) return fail("wants an object of save keys and true or false, not " + shown(v));
    for (auto it = v.begin(); it != v.end(); ++it) {
      // Checking the names while reading means that a misspelt key stops the script before its
      // first step runs.
      if (!game::findSaveKey(it.key())) return fail("\"" + it.key() + "\" is not a save key");
      if (!it.value().is_boolean()) return fail("the value of \"" + it.key() + "\" must be true or false, not " + shown(it.value()));
      out[it.key()] = it.value().get<bool>();
    }
    return "";
  }

  const json& j_;
  std::size_t number_;
  std::string kind_;
};

}  // namespace

const char* kindName(Step::Kind kind) {
  for (const auto& k : kinds())
    if (k.kind == kind) return k.name;
  return "?";
}

Script parse(std::string_view text) {
  Script script;
  try {
    if (auto deep = tooDeep(text)) {
      script.error = *deep;
      return script;
    }
    // Tested ahead of the JSON check, so a blank file gets a message that shows what a script
    // looks like instead of a syntax error.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
      script.error = "the script is empty; a script is a JSON array of steps, such as [{\"wait\": 1000}]";
      return script;
    }
    // This reading builds no values; it only looks for faults and places them. The text is then
    // read a second time to build the document.
    if (TextCheck check; !json::sax_parse(text.begin(), text.end(), &check)) {
      script.error = check.error.empty() ? "not valid JSON" : check.error;
      return script;
    }
    const json doc = json::parse(text.begin(), text.end());
    if (!doc.is_array()) {
      script.error = "a script is a JSON array of steps, not " + shown(doc);
      return script;
    }
    std::size_t n = 0;
    for (const json& j : doc) {
      Step step;
      // The count starts at one, as in the two earlier passes, so a step has the same number in
      // every message.
      if (auto e = StepReader(j, ++n).read(step); !e.empty()) {
        script.error = e;
        // A refused script carries no steps, so a caller cannot play the part that comes before
        // the fault.
        script.steps.clear();
        return script;
      }
      script.steps.push_back(std::move(step));
    }
  } catch (const std::exception& e) {
    // Nothing above should throw once the text parsed; if it does, the script is refused.
    script.steps.clear();
    script.error = std::string("the script cannot be read: ") + e.what();
  }
  return script;
}

std::string screenshotPath(const std::string& pattern, const std::string& label) {
  std::string safe;
  // This works byte by byte, so a letter of two bytes in UTF-8 turns into two underscores.
  for (unsigned char c : label) safe += (std::isalnum(c) || c == '-' || c == '_') ? static_cast<char>(c) : '_';
  // parse refuses an empty label, but other callers may pass one, and the placeholder should not
  // vanish from the name.
  if (safe.empty()) safe = "_";
  std::string out = pattern;
  const std::string key = "{label}";
  // The search resumes behind the inserted text and fills each placeholder:
  // shots/{label}/{label}.png with the label "a b" gives shots/a_b/a_b.png.
  for (std::size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + safe.size()))
    out.replace(at, key.size(), safe);
  return out;
}

std::string refusal(const Script& script, const RunOptions& options) {
  if (!script.ok()) return script.error;
  const std::string& pattern = options.screenshotPattern;
  if (pattern.find("{label}") == std::string::npos) return "";
  std::map<std::string, std::size_t> writers;  // picture -> the index of the step that writes it
  for (std::size_t i = 0; i < script.steps.size(); ++i) {
    const Step& step = script.steps[i];
    if (step.kind != Step::Kind::snapshot) continue;
    // Finished names are compared, not labels, so "a b" and "a_b" collide although they differ:
    // both end up as a_b.
    const std::string file = screenshotPath(pattern, step.name);
    // emplace leaves an existing entry as it is and returns it, so on a clash first leads to the
    // earlier step, whose number and label the message needs.
    const auto [first, fresh] = writers.emplace(file, i);
    if (fresh) continue;
    const auto quoted = [](const std::string& label) {
      return json(label).dump(-1, ' ', false, json::error_handler_t::replace);
    };
    return stepName(i + 1, "snapshot") + "the label " + quoted(step.name) + " would write " + file + ", as step " +
           std::to_string(first->second + 1) + "'s " + quoted(script.steps[first->second].name) +
           " does; give each snapshot a label of its own";
  }
  return "";
}

}  // namespace scenario
