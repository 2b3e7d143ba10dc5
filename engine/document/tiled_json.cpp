/*
 * Turns Tiled's custom properties and colour strings into engine values, leaving out what cannot
 * be read. readProperties takes both the list and the older map form, has readValue hold each
 * value against its type and reports what it drops; parseColor just returns nothing and leaves the
 * report to its caller.
 */
#include "engine/document/tiled_json.h"

#include <cctype>

namespace engine::tiled {

namespace {
std::optional<FieldValue> readValue(const std::string& type, const json& v) {
  if (type == "bool") {
    if (v.is_boolean()) return FieldValue(v.get<bool>());
    return std::nullopt;
  }
  // All three are stored as double, so code that reads a number property asks for a double even
  // when its type is int. An int of 2.5 is kept as 2.5.
  if (type == "int" || type == "float" || type == "object") {
    if (!v.is_number()) return std::nullopt;
    double d = v.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return FieldValue(d);
  }
  if (type == "string" || type == "file" || type == "color") {
    if (v.is_string()) return FieldValue(v.get<std::string>());
    return std::nullopt;
  }
  return std::nullopt;
}

std::string typeOf(const json& v) {
  if (v.is_boolean()) return "bool";
  // Tested before is_number, which is also true for whole numbers and would make 3 a float.
  if (v.is_number_integer() || v.is_number_unsigned()) return "int";
  if (v.is_number()) return "float";
  if (v.is_string()) return "string";
  return "";
}
}  // namespace

Properties readProperties(const json& j, const std::string& owner, DocumentMessages& msgs, const std::string& file) {
  Properties out;
  const json* props = member(j, "properties");
  if (!props) return out;
  if (props->is_object()) {  // the old form: a map of name to value
    for (auto it = props->begin(); it != props->end(); ++it) {
      std::string t = typeOf(*it);
      auto v = t.empty() ? std::nullopt : readValue(t, *it);
      if (!v) {
        msgs.addFor(file, owner + ": property \"" + it.key() + "\" has a value that is not read; left out");
        continue;
      }
      out.push_back({it.key(), t, *v});
    }
    return out;
  }
  if (!props->is_array()) {
    msgs.addFor(file, owner + ": \"properties\" is neither a list nor a map; left out");
    return out;
  }
  for (const auto& p : *props) {
    std::string name = str(p, "name");
    if (name.empty()) {
      msgs.addFor(file, owner + ": a property without a name; left out");
      continue;
    }
    // Without a type the value must be a string, so an untyped number is left out.
    std::string type = str(p, "type", "string");
    const json* v = member(p, "value");
    if (type == "class") {
      msgs.addFor(file, owner + ": property \"" + name + "\" is of a custom class, which is not read; left out");
      continue;
    }
    auto value = v ? readValue(type, *v) : std::nullopt;
    if (!value) {
      msgs.addFor(file, owner + ": property \"" + name + "\" (" + type + ") has no readable value; left out");
      continue;
    }
    bool replaced = false;
    for (auto& o : out)
      if (o.name == name) {
        // The last of two equal names wins but keeps the first one's place.
        o = {name, type, *value};
        replaced = true;
      }
    if (!replaced) out.push_back({name, type, *value});
  }
  return out;
}

std::optional<Color> parseColor(const std::string& s) {
  if (s.size() != 7 && s.size() != 9) return std::nullopt;
  if (s[0] != '#') return std::nullopt;
  for (std::size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
  // The hex test above keeps stoi from throwing. "#80FF0000" gives alpha 128/255, about 0.5, then
  // red 1, green 0 and blue 0.
  auto byte = [&](std::size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0; };
  Color c;
  std::size_t at = 1;
  if (s.size() == 9) {
    c.a = byte(1);
    at = 3;
  }
  c.r = byte(at);
  c.g = byte(at + 2);
  c.b = byte(at + 4);
  return c;
}

}  // namespace engine::tiled
