/*
 * Keeps one table's texts in an ordered map, so keys come out sorted and a lookup by string_view
 * needs no temporary string.
 */
#include "engine/text/StringTable.h"

#include <utility>

namespace engine {

StringTable::StringTable(std::string name, std::string localeCode)
    : name(std::move(name)), localeCode(std::move(localeCode)) {}

bool StringTable::Add(std::string key, std::string text) {
  return entries.emplace(std::move(key), std::move(text)).second;
}

// The pointer stays good while more entries are added, since map nodes do not move.
const std::string* StringTable::Find(std::string_view key) const {
  const auto found = entries.find(key);
  return found == entries.end() ? nullptr : &found->second;
}

std::vector<std::string> StringTable::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries.size());
  for (const auto& [key, text] : entries) keys.push_back(key);
  return keys;
}

}  // namespace engine
