/*
 * Compares a loaded document with what a scene declares it needs. The declaring methods append and
 * return the object, so calls chain and add up; shortfalls looks each declaration up in the
 * document, check joins the findings into one message, and verify logs that message.
 */
#include "engine/document/requirements.h"

#include "engine/core/log.h"
#include "engine/document/level_document.h"

namespace engine {

DocumentRequirements& DocumentRequirements::sprites(const std::string& tag, std::size_t atLeast) {
  counts_.push_back({tag, atLeast});
  return *this;
}

DocumentRequirements& DocumentRequirements::animations(const std::string& tag, std::size_t position,
                                                       std::vector<std::string> names) {
  animations_.push_back({tag, position, std::move(names)});
  return *this;
}

DocumentRequirements& DocumentRequirements::paths(std::vector<std::string> names) {
  paths_.insert(paths_.end(), names.begin(), names.end());
  return *this;
}

DocumentRequirements& DocumentRequirements::parallaxLayers(std::vector<std::string> names) {
  parallax_.insert(parallax_.end(), names.begin(), names.end());
  return *this;
}

std::vector<std::string> DocumentRequirements::shortfalls(const LevelDocument& doc) const {
  std::vector<std::string> out;
  // The checks go on after this, so the message still names what the scene needs.
  if (!doc.loaded()) out.push_back("it did not load");
  for (const auto& c : counts_) {
    // This counts slots, so a sprite removed since the load still counts, while the animation
    // check below reads its slot as empty and reports it. Two found where three are asked gives "2
    // coin sprites (needs 3)".
    std::size_t n = doc.spritesByTag(c.tag).size();
    if (n < c.atLeast)
      out.push_back(std::to_string(n) + " " + c.tag + " sprite" + (n == 1 ? "" : "s") + " (needs " +
                    std::to_string(c.atLeast) + ")");
  }
  for (const auto& a : animations_) {
    auto s = doc.spritesByTag(a.tag).at(a.position);
    std::string who = a.tag + " " + std::to_string(a.position);
    if (!s) {
      out.push_back("no " + who + " for animations");
      continue;
    }
    for (const auto& name : a.names)
      if (!s->hasAnimation(name)) out.push_back(who + " has no animation \"" + name + "\"");
  }
  for (const auto& p : paths_)
    if (!doc.pathByName(p)) out.push_back("no path \"" + p + "\"");
  for (const auto& p : parallax_)
    if (!doc.parallaxByName(p)) out.push_back("no parallax layer \"" + p + "\"");
  return out;
}

std::string DocumentRequirements::check(const LevelDocument& doc) const {
  auto list = shortfalls(doc);
  if (list.empty()) return "";
  std::string msg = "document " + doc.name() + " falls short: ";
  // The separator goes before each entry but the first, so a single shortfall has none.
  for (std::size_t i = 0; i < list.size(); ++i) msg += (i ? "; " : "") + list[i];
  return msg;
}

bool DocumentRequirements::verify(const LevelDocument& doc) const {
  std::string msg = check(doc);
  if (!msg.empty()) logLine(msg);
  return msg.empty();
}

}  // namespace engine
