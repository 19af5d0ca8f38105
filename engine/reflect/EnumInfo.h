/*
 * Translates between the names and numbers of an enumeration by searching its list in declared
 * order, in both directions.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A registered enumeration: content names its values by name.
class EnumInfo {
 public:
  EnumInfo(std::string name, std::vector<std::pair<std::string, int64_t>> values)
      : name(std::move(name)), values(std::move(values)) {}

  const std::string& Name() const { return name; }
  const std::vector<std::pair<std::string, int64_t>>& Values() const { return values; }
  // The match is exact, including case; an unknown name gives nullopt for the caller to report.
  std::optional<int64_t> Find(std::string_view valueName) const {
    for (const auto& [text, value] : values)
      if (text == valueName) return value;
    return std::nullopt;
  }
  // If two names share a number, the first declared one is returned, so a value read under the
  // second name comes back under the first. The pointer is into this object's own list and lives
  // no longer than it.
  const std::string* NameOf(int64_t value) const {
    for (const auto& [text, number] : values)
      if (number == value) return &text;
    return nullptr;
  }

 private:
  std::string name;
  std::vector<std::pair<std::string, int64_t>> values;
};

}  // namespace engine
