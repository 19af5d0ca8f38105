#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

// How to lay a text out.
struct TextSettings {
  float fontSize = 36.0f;
  bool bold = false;
  bool italic = false;
  HorizontalAlignment horizontal = HorizontalAlignment::Left;
  VerticalAlignment vertical = VerticalAlignment::Top;
  bool wordWrapping = true;
  bool autoSize = false;
  float fontSizeMin = 18.0f;
  float fontSizeMax = 72.0f;
  float lineSpacing = 0.0f;  // hundredths of the font size
  Color color{1.0f};
  // Width over height of an inline sprite by name; 0 when there is no such sprite (the tag shows nothing).
  std::function<float(const std::string&)> spriteAspect;
};

// Lays styled characters out in a rectangle: words wrap at the width (a word wider than a whole line breaks
// between letters), lines stack down from the top by the font's line height, then each line is aligned and
// the block placed vertically. With autoSize the largest size in [min, max] that fits is searched for.
class TextLayouter {
 public:
  static TextLayout LayOut(const std::vector<StyledChar>& chars, const TextSettings& settings, Font& font,
                           const UiRect& rect);
};

}  // namespace engine
