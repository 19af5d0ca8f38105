#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Fills "{name}" placeholders with named values; "{{" and "}}" stand for literal braces. A name is ASCII
// letters, digits, '_', '.' and '-'; a brace that opens no such placeholder is kept as written.
class SmartFormat {
 public:
  // The value of a name, or null when there is none.
  using Lookup = std::function<const std::string*(std::string_view name)>;

  // Placeholders the lookup does not know stay as written ("{name}") and are added to unknown, if given.
  static std::string Format(std::string_view text, const Lookup& lookup, std::vector<std::string>* unknown = nullptr);
  // The names of the placeholders in text, in order of first appearance, each once.
  static std::vector<std::string> Placeholders(std::string_view text);
};

}  // namespace engine
