/*
 * Turns tagged UTF-8 text into a flat list of styled characters in one left-to-right pass. Parse
 * hands each complete <...> run to ApplyTag, which changes a running Style or appends a line break
 * or sprite slot itself; other input is decoded by DecodeUtf8 and stamped with the style in force
 * at that moment. Colours and sizes are stacks, so closing one returns to the enclosing value,
 * while bold, italic, strike and underline are nesting counts. A refused tag leaves both the style
 * and the output untouched, and its '<' is then read as an ordinary character.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>

namespace engine {
namespace {
constexpr uint32_t REPLACEMENT = 0xFFFD;

std::string Lower(std::string_view text) {
  std::string lowered(text);
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
  // of multi-byte UTF-8 become where char is signed.
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

// Strips spaces and quotes in any mix, and the quotes need not pair up: "red with only its opening
// quote still gives red.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '"' || text.front() == '\'')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '"' || text.back() == '\'')) text.remove_suffix(1);
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Style {
  std::vector<Color> colors;
  std::vector<std::pair<float, float>> sizes;  // absolute (or −1), scale
  int bold = 0;
  int italic = 0;
  int strike = 0;
  int underline = 0;
};

// Writes size only on success. "24" gives {24, 1}, an absolute size; "150%" gives {-1, 1.5}, where
// the negative first value says that the scale applies.
bool ParseSize(std::string_view value, std::pair<float, float>& size) {
  value = Trim(value);
  bool percent = false;
  if (!value.empty() && value.back() == '%') {
    percent = true;
    value.remove_suffix(1);
  }
  // strtof rather than std::from_chars (the browser build's standard library has none for floats), held to
  // plain decimals as from_chars is: no sign, spaces, hex or inf.
  const std::string text(value);
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) return false;
  if (text.find_first_of("xXnN") != std::string::npos) return false;
  char* end = nullptr;
  const float number = std::strtof(text.c_str(), &end);
  // The whole string must be consumed, so "12px" is refused. Zero fails the comparison, and an
  // overflow such as "1e99" comes back infinite and fails isfinite.
  if (end != text.c_str() + text.size() || !(number > 0.0f) || !std::isfinite(number)) return false;
  size = percent ? std::pair{-1.0f, number / 100.0f} : std::pair{number, 1.0f};
  return true;
}

// Applies one tag's content (between < and >); false when it is not a tag we know.
bool ApplyTag(std::string_view tag, Style& style, std::vector<StyledChar>& out) {
  const bool closing = !tag.empty() && tag.front() == '/';
  if (closing) tag.remove_prefix(1);
  const size_t equals = tag.find('=');
  // The name ends at the first '=' or space, so both "color=red" and "sprite name=N" are cut
  // correctly. A leading space gives an empty name, which matches no tag.
  const std::string name = Lower(Trim(tag.substr(0, std::min(equals, tag.find(' ')))));
  const std::string_view value = equals == std::string_view::npos ? std::string_view() : Trim(tag.substr(equals + 1));
  // These tags take no value, so <b=1> is refused. A surplus closing tag is swallowed, and the
  // floor at zero keeps it from cancelling the next opening one.
  auto closeCount = [&](int& count) {
    if (equals != std::string_view::npos) return false;
    if (closing) {
      count = std::max(0, count - 1);
    } else {
      ++count;
    }
    return true;
  };
  if (name == "b") return closeCount(style.bold);
  if (name == "i") return closeCount(style.italic);
  if (name == "s") return closeCount(style.strike);
  if (name == "u") return closeCount(style.underline);
  if (name == "color" || name == "colour") {
    if (closing) {
      // An unmatched closing tag is still consumed, but pop_back on an empty vector would be
      // undefined.
      if (!style.colors.empty()) style.colors.pop_back();
      return true;
    }
    Color color;
    if (!RichText::ParseColor(value, color)) return false;
    style.colors.push_back(color);
    return true;
  }
  if (name == "size") {
    if (closing) {
      if (!style.sizes.empty()) style.sizes.pop_back();
      return true;
    }
    std::pair<float, float> size;
    if (!ParseSize(value, size)) return false;
    style.sizes.push_back(size);
    return true;
  }
  if (name == "br" && !closing) {
    StyledChar& c = out.emplace_back();
    c.codepoint = '\n';
    return true;
  }
  if (name == "sprite" && !closing) {
    // <sprite name=N>, <sprite name="N"> or <sprite=N>
    std::string_view spriteName = value;
    // The search matters when another attribute comes first: in "sprite size=2 name=key", value
    // would be "2 name=key".
    if (const size_t at = tag.find("name="); at != std::string_view::npos) spriteName = Trim(tag.substr(at + 5));
    if (spriteName.empty()) return false;
    StyledChar& c = out.emplace_back();
    c.codepoint = 0xFFFC;  // object replacement character
    c.sprite = std::string(spriteName);
    if (!style.colors.empty()) {
      c.color = style.colors.back();
      c.colored = true;
    }
    if (!style.sizes.empty()) std::tie(c.size, c.sizeScale) = style.sizes.back();
    return true;
  }
  return false;
}
}  // namespace

// Needs index < text.size(). At least one byte is consumed per call, so a caller's loop always
// advances. A broken sequence stops before the byte that does not fit: E2 82 41 gives U+FFFD, and
// the next call reads 'A'.
uint32_t RichText::DecodeUtf8(std::string_view text, size_t& index) {
  const auto lead = static_cast<unsigned char>(text[index++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  uint32_t codepoint = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    codepoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    codepoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    codepoint = lead & 0x07;
  } else {
    return REPLACEMENT;
  }
  for (int i = 0; i < extra; ++i) {
    if (index >= text.size() || (static_cast<unsigned char>(text[index]) & 0xC0) != 0x80) return REPLACEMENT;
    // Each continuation byte adds six low bits: C3 A9 starts at 0x03 and becomes 0xC0 | 0x29 =
    // 0xE9.
    codepoint = (codepoint << 6) | (static_cast<unsigned char>(text[index++]) & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are not characters.
  static constexpr uint32_t MINIMUM[] = {0, 0x80, 0x800, 0x10000};
  // MINIMUM is indexed by the number of continuation bytes: C0 AF decodes to 0x2F, below 0x80, and
  // is refused.
  if (codepoint < MINIMUM[extra] || codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF))
    return REPLACEMENT;
  return codepoint;
}

// Leaves color untouched when it returns false. Names and hex digits match in either case.
bool RichText::ParseColor(std::string_view value, Color& color) {
  value = Trim(value);
  if (!value.empty() && value.front() == '#') {
    value.remove_prefix(1);
    if (value.size() != 6 && value.size() != 8) return false;
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < value.size(); i += 2) {
      const int high = HexDigit(value[i]);
      const int low = HexDigit(value[i + 1]);
      if (high < 0 || low < 0) return false;
      // "#FF8000" gives 1, 128/255 and 0; with six digits the fourth channel keeps its preset
      // alpha of 1.
      channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    color = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
  }
  static const std::pair<const char*, uint32_t> NAMES[] = {
      {"aqua", 0x00FFFF},      {"black", 0x000000},   {"blue", 0x0000FF},    {"brown", 0xA52A2A},  {"cyan", 0x00FFFF},
      {"darkblue", 0x0000A0},  {"fuchsia", 0xFF00FF}, {"green", 0x008000},   {"grey", 0x808080},   {"gray", 0x808080},
      {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},    {"magenta", 0xFF00FF}, {"maroon", 0x800000}, {"navy", 0x000080},
      {"olive", 0x808000},     {"orange", 0xFFA500},  {"purple", 0x800080},  {"red", 0xFF0000},    {"silver", 0xC0C0C0},
      {"teal", 0x008080},      {"white", 0xFFFFFF},   {"yellow", 0xFFFF00}};
  const std::string lowered = Lower(value);
  for (const auto& [name, rgb] : NAMES) {
    if (lowered == name) {
      color = Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                    static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f);
      return true;
    }
  }
  return false;
}

std::vector<StyledChar> RichText::Parse(std::string_view text, bool richText) {
  std::vector<StyledChar> out;
  // Every entry uses up at least one byte of text, so the byte count is an upper bound and the
  // vector never has to grow.
  out.reserve(text.size());
  Style style;
  size_t index = 0;
  while (index < text.size()) {
    if (richText && text[index] == '<') {
      const size_t close = text.find('>', index + 1);
      const size_t nextOpen = text.find('<', index + 1);
      // A tag must close before the next '<'. In "a < b <i>" the first '<' therefore stays text
      // and <i> still works.
      if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close) &&
          ApplyTag(text.substr(index + 1, close - index - 1), style, out)) {
        index = close + 1;
        continue;
      }
    }
    StyledChar c;
    c.codepoint = DecodeUtf8(text, index);
    // Dropping carriage returns leaves one '\n' for a CRLF line end.
    if (c.codepoint == '\r') continue;
    if (!style.colors.empty()) {
      c.color = style.colors.back();
      c.colored = true;
    }
    if (!style.sizes.empty()) std::tie(c.size, c.sizeScale) = style.sizes.back();
    c.bold = style.bold > 0;
    c.italic = style.italic > 0;
    c.strike = style.strike > 0;
    c.underline = style.underline > 0;
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace engine
