#pragma once
// Tolerant readers for Tiled's JSON: a missing key, a value of the wrong type or a number
// that is not finite reads as the default, so a damaged file can never throw.
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/document/document_messages.h"

namespace engine::tiled {

using json = nlohmann::json;

inline const json* member(const json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

inline std::optional<double> optNum(const json& j, const char* key) {
  const json* v = member(j, key);
  if (!v || !v->is_number()) return std::nullopt;
  double d = v->get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

inline double num(const json& j, const char* key, double def) { return optNum(j, key).value_or(def); }

inline std::string str(const json& j, const char* key, const std::string& def = "") {
  const json* v = member(j, key);
  return (v && v->is_string()) ? v->get<std::string>() : def;
}

inline bool flag(const json& j, const char* key, bool def) {
  const json* v = member(j, key);
  return (v && v->is_boolean()) ? v->get<bool>() : def;
}

inline const json* array(const json& j, const char* key) {
  const json* v = member(j, key);
  return (v && v->is_array()) ? v : nullptr;
}

// A whole number in [lo, hi], or nothing.
inline std::optional<std::int64_t> integer(const json& j, const char* key, std::int64_t lo, std::int64_t hi) {
  auto d = optNum(j, key);
  if (!d || *d != std::floor(*d) || *d < static_cast<double>(lo) || *d > static_cast<double>(hi)) return std::nullopt;
  return static_cast<std::int64_t>(*d);
}

// The object's class: "class" (Tiled 1.9 and later) or "type" (Tiled 1.8).
inline std::string className(const json& j) {
  std::string c = str(j, "class");
  return c.empty() ? str(j, "type") : c;
}

struct Property {
  std::string name;
  std::string type;  // Tiled's: string, int, float, bool, color, file, object
  FieldValue value;
};
using Properties = std::vector<Property>;

inline const Property* findProperty(const Properties& props, const std::string& name) {
  for (const auto& p : props)
    if (p.name == name) return &p;
  return nullptr;
}

// Over replaces base property by property.
inline void mergeProperties(Properties& base, const Properties& over) {
  for (const auto& p : over) {
    bool replaced = false;
    for (auto& b : base)
      if (b.name == p.name) {
        b = p;
        replaced = true;
      }
    if (!replaced) base.push_back(p);
  }
}

// Reads j["properties"]; what it cannot read is reported under owner ("object 3 ...").
Properties readProperties(const json& j, const std::string& owner, DocumentMessages& msgs,
                          const std::string& file);

// "#RRGGBB" or "#AARRGGBB".
std::optional<Color> parseColor(const std::string& s);

}  // namespace engine::tiled
