#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/ui/UiRect.h"

namespace engine {

enum class HorizontalAlignment : uint8_t { Left, Center, Right, Justified };
enum class VerticalAlignment : uint8_t { Top, Middle, Bottom };

// One laid-out glyph of a text, in the text's own space (around its rectangle's pivot).
struct LaidOutGlyph {
  uint32_t codepoint = 0;
  UiRect quad;           // where its bitmap goes
  UiRect texels;         // its bitmap in the glyph atlas (x, y from the atlas's top-left)
  float advance = 0.0f;  // pen step to the next glyph
  Color color{1.0f};
  float size = 0.0f;  // font size in interface units
  bool bold = false;
  bool italic = false;
  int line = 0;
  // An inline sprite's name when this slot shows a sprite instead of a letter.
  std::string sprite;
};

// A horizontal line of a text (strike-through and underline).
struct LaidOutDecoration {
  UiRect quad;
  Color color{1.0f};
};

// A text laid out: its glyphs in reading order, the decoration lines, the size used (auto-size may shrink
// it) and whether everything fitted its rectangle.
struct TextLayout {
  std::vector<LaidOutGlyph> glyphs;
  std::vector<LaidOutDecoration> decorations;
  int lineCount = 0;
  float fontSize = 0.0f;
  UiRect bounds;  // of every line's ink box, in the text's own space
  bool overflows = false;
};

}  // namespace engine
