/*
 * Fills "{name}" placeholders and lists their names, both through one scanner, so the two agree on
 * what counts as a placeholder. Scan splits the text from left to right and hands each piece to
 * one of two callbacks. Malformed braces are kept as plain text rather than reported.
 */
#include "engine/text/SmartFormat.h"

#include <algorithm>

namespace engine {
namespace {

// Compares ranges instead of calling isalnum, which depends on the C locale and is undefined for
// negative char values such as UTF-8 bytes.
bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
}

// Length of the placeholder "{name}" starting at text[at] ('{'), or 0 when none starts there.
size_t PlaceholderLength(std::string_view text, size_t at) {
  size_t end = at + 1;
  while (end < text.size() && IsNameCharacter(text[end])) ++end;
  // Rejects "{}", an unclosed brace and names with other characters, such as a space. For "{n}" at
  // 0, end stops at 2 and the length is 3.
  if (end == at + 1 || end >= text.size() || text[end] != '}') return 0;
  return end - at + 1;
}

// Walks text once: literal runs go to literal, placeholders to placeholder.
template <class LiteralFn, class PlaceholderFn>
void Scan(std::string_view text, LiteralFn&& literal, PlaceholderFn&& placeholder) {
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // Tested before placeholders, so a doubled brace is an escape: "{{n}}" gives "{n}" as text,
    // and "{{{n}}}" gives the value of n in braces.
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      literal(std::string_view(&text[i], 1));
      i += 2;
      continue;
    }
    if (c == '{') {
      if (const size_t length = PlaceholderLength(text, i)) {
        placeholder(text.substr(i + 1, length - 2), text.substr(i, length));
        i += length;
        continue;
      }
    }
    literal(std::string_view(&text[i], 1));
    ++i;
  }
}

}  // namespace

std::string SmartFormat::Format(std::string_view text, const Lookup& lookup, std::vector<std::string>* unknown) {
  std::string out;
  out.reserve(text.size());
  Scan(
      text, [&](std::string_view literal) { out += literal; },
      [&](std::string_view name, std::string_view written) {
        if (const std::string* value = lookup(name)) {
          // The value is appended without being scanned, so braces inside it stay as they are.
          out += *value;
          return;
        }
        out += written;
        // A name used twice is listed twice here, whereas Placeholders lists it once, in order of
        // first use.
        if (unknown) unknown->emplace_back(name);
      });
  return out;
}

std::vector<std::string> SmartFormat::Placeholders(std::string_view text) {
  std::vector<std::string> names;
  Scan(
      text, [](std::string_view) {},
      [&](std::string_view name, std::string_view) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
      });
  return names;
}

}  // namespace engine
