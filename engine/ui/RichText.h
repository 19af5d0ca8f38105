#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

// One character of a text with the style its tags gave it.
struct StyledChar {
  uint32_t codepoint = 0;
  Color color{1.0f};
  bool colored = false;  // a <color> tag set it (otherwise the text's own colour applies)
  float size = -1.0f;    // absolute size from <size=N>; negative: the text's size times sizeScale
  float sizeScale = 1.0f;
  bool bold = false;
  bool italic = false;
  bool strike = false;
  bool underline = false;
  std::string sprite;  // <sprite name=N>: this slot shows the sprite N
};

// Parses UTF-8 text with rich-text tags into styled characters. Malformed UTF-8 bytes become U+FFFD; a tag
// that is not understood is kept as plain text, so what a writer typed is never silently lost.
class RichText {
 public:
  static std::vector<StyledChar> Parse(std::string_view text, bool richText);
  // "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "white", ...); false when it is neither.
  static bool ParseColor(std::string_view value, Color& color);
  // Decodes one UTF-8 sequence at text[index], advancing index.
  static uint32_t DecodeUtf8(std::string_view text, size_t& index);
};

}  // namespace engine
