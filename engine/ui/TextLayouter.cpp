/*
 * Turns styled characters into positioned glyph quads and decoration lines. Measure goes over the
 * text at one size, giving each character an advance and splitting the items into lines;
 * BlockHeight then tells how tall those lines stand. LayOut runs that pair once for a fixed size,
 * or repeatedly while searching for an auto size, and places the chosen pass from the top line
 * down. Measuring and placing must step between baselines alike, or middle and bottom alignment
 * would miss.
 */
#include "engine/ui/TextLayouter.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace engine {
namespace {
constexpr int AUTO_SIZE_STEPS = 10;
constexpr float STRIKE_HEIGHT = 0.28f;    // of the size, above the baseline
constexpr float UNDERLINE_DEPTH = 0.12f;  // of the size, below the baseline
constexpr float LINE_THICKNESS = 0.07f;   // of the size

// A no-break space (0xA0) is not in the set, so it counts as ink and holds its neighbours
// together.
bool IsSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

FontStyle StyleOf(bool bold, bool italic) {
  if (bold && italic) return FontStyle::BoldItalic;
  if (bold) return FontStyle::Bold;
  if (italic) return FontStyle::Italic;
  return FontStyle::Regular;
}

// Borrows source from the caller's characters, so a Pass is usable only while that vector lives
// unchanged.
struct Item {
  const StyledChar* source;
  const GlyphInfo* glyph;  // null for sprites and line breaks
  float size;
  float advance;
  float spriteAspect;
};

struct Line {
  size_t begin = 0;
  size_t end = 0;      // one past the last item (line-break items are left out)
  float width = 0.0f;  // without trailing spaces
  float maxSize = 0.0f;
  bool hardBreak = false;  // ended by a line break or the end of the text
};

// fits speaks of the width alone; LayOut compares BlockHeight with the rectangle itself.
struct Pass {
  std::vector<Item> items;
  std::vector<Line> lines;
  bool fits = true;
  float height = 0.0f;
};

Pass Measure(const std::vector<StyledChar>& chars, const TextSettings& settings, Font& font, float size,
             float maxWidth) {
  Pass pass;
  pass.items.reserve(chars.size());
  // Glyph metrics are in pixels at Font::BASE_SIZE; this and the item's size turn them into
  // interface units.
  const float scalePerPixel = 1.0f / Font::BASE_SIZE;
  for (const StyledChar& c : chars) {
    // A character's own size wins over the text's, so auto-size cannot shrink it, while sizeScale
    // follows the size being tried: size 40 with scale 0.5 gives 20.
    Item item{&c, nullptr, c.size > 0.0f ? c.size : size * c.sizeScale, 0.0f, 0.0f};
    if (!c.sprite.empty()) {
      const float aspect = settings.spriteAspect ? settings.spriteAspect(c.sprite) : 0.0f;
      item.spriteAspect = aspect;
      item.advance = aspect * font.Ascender() * item.size;
    } else if (c.codepoint != '\n') {
      item.glyph = &font.Glyph(c.codepoint, StyleOf(settings.bold || c.bold, settings.italic || c.italic));
      item.advance = item.glyph->advance * scalePerPixel * item.size;
    }
    pass.items.push_back(item);
  }

  // Greedy wrapping: break after the last space that keeps the line inside the width.
  const std::vector<Item>& items = pass.items;
  size_t lineStart = 0;
  while (true) {
    Line line;
    line.begin = lineStart;
    float pen = 0.0f;
    size_t lastBreak = std::string::npos;  // the first item after a run of spaces
    size_t next = std::string::npos;       // where the next line starts; none: this is the last
    for (size_t i = lineStart; i < items.size(); ++i) {
      const Item& item = items[i];
      if (item.source->codepoint == '\n') {
        line.end = i;
        line.hardBreak = true;
        next = i + 1;
        break;
      }
      const bool space = IsSpace(item.source->codepoint);
      // Spaces never force a wrap, so they may hang past the edge. The first item is accepted
      // however wide, so a wrapped line takes at least one and the loop ends. With advances of 10
      // and a width of 40, "ab cd" would reach 50 at d, so the line ends after the space and "cd"
      // starts the next.
      if (settings.wordWrapping && !space && pen + item.advance > maxWidth && i > lineStart) {
        if (lastBreak != std::string::npos && lastBreak > lineStart) {
          line.end = lastBreak;
        } else {
          line.end = i;  // one word wider than the line: break inside it
          pass.fits = false;
        }
        next = line.end;
        break;
      }
      pen += item.advance;
      if (space && i + 1 < items.size() && !IsSpace(items[i + 1].source->codepoint)) lastBreak = i + 1;
    }
    // The items ran out without a break. A final newline or an empty text also gets here, with an
    // empty line, so a pass has at least one line.
    if (next == std::string::npos) {
      line.end = items.size();
      line.hardBreak = true;
    }
    // Width without trailing spaces; the line's size from its items (an empty line takes the text's size).
    float width = 0.0f;
    float trailing = 0.0f;
    size_t inkStart = line.begin;
    if (!pass.lines.empty() && !pass.lines.back().hardBreak)
      while (inkStart < line.end && IsSpace(items[inkStart].source->codepoint)) ++inkStart;
    for (size_t k = inkStart; k < line.end; ++k) {
      // Spaces wait in trailing until ink follows, so inner gaps count and final ones do not: ink
      // 10, space 5, ink 10, space 5 give 25.
      if (IsSpace(items[k].source->codepoint)) {
        trailing += items[k].advance;
      } else {
        width += trailing + items[k].advance;
        trailing = 0.0f;
      }
      line.maxSize = std::max(line.maxSize, items[k].size);
    }
    if (line.maxSize <= 0.0f) line.maxSize = size;
    line.width = width;
    if (width > maxWidth + 0.01f) pass.fits = false;
    pass.lines.push_back(line);
    if (next == std::string::npos) break;
    lineStart = next;
  }
  return pass;
}

// The step down to a line follows that line's largest item, but the extra spacing follows the
// text's size: lineSpacing 10 at size 36 adds 3.6.
float LineStep(const Line& line, const TextSettings& settings, const Font& font, float size) {
  return font.LineHeight() * line.maxSize + settings.lineSpacing * 0.01f * size;
}

// Runs from the first line's ascender to the last line's descender, which is subtracted, so a
// negative one adds depth. With 0.9, -0.2 and a line height of 1.2, two lines of size 20 without
// extra spacing take 18 + 4 + 24 = 46.
float BlockHeight(const Pass& pass, const TextSettings& settings, const Font& font, float size) {
  if (pass.lines.empty()) return 0.0f;
  float height = font.Ascender() * pass.lines.front().maxSize - font.Descender() * pass.lines.back().maxSize;
  for (size_t i = 1; i < pass.lines.size(); ++i) height += LineStep(pass.lines[i], settings, font, size);
  return height;
}
}  // namespace

TextLayout TextLayouter::LayOut(const std::vector<StyledChar>& chars, const TextSettings& settings, Font& font,
                                const UiRect& rect) {
  const float maxWidth = std::max(rect.width, 0.0f);
  float size = std::max(settings.fontSize, 0.0f);
  Pass pass;
  if (settings.autoSize) {
    // Binary search for the largest size that fits; the smallest is used when none does.
    float low = std::max(settings.fontSizeMin, 0.0f);
    float high = std::max(settings.fontSizeMax, low);
    pass = Measure(chars, settings, font, high, maxWidth);
    if (pass.fits && BlockHeight(pass, settings, font, high) <= rect.height) {
      size = high;
    } else {
      size = low;
      for (int step = 0; step < AUTO_SIZE_STEPS; ++step) {
        const float middle = 0.5f * (low + high);
        const Pass trial = Measure(chars, settings, font, middle, maxWidth);
        // low moves up only to a size that fitted, so the search ends on a fitting size or, when
        // none did, on the minimum.
        if (trial.fits && BlockHeight(trial, settings, font, middle) <= rect.height) {
          low = middle;
        } else {
          high = middle;
        }
      }
      size = low;
      // The last trial may have been at a size that failed, so the chosen one is measured again.
      pass = Measure(chars, settings, font, size, maxWidth);
    }
  } else {
    pass = Measure(chars, settings, font, size, maxWidth);
  }

  TextLayout layout;
  layout.fontSize = size;
  layout.lineCount = static_cast<int>(pass.lines.size());
  const float blockHeight = BlockHeight(pass, settings, font, size);
  layout.overflows = !pass.fits || blockHeight > rect.height + 0.01f;

  float top = rect.YMax();
  // Half the free height goes above the block: y 0, height 100 and a block of 40 put its top at 70
  // and its bottom at 30.
  if (settings.vertical == VerticalAlignment::Middle) top = rect.y + 0.5f * (rect.height + blockHeight);
  if (settings.vertical == VerticalAlignment::Bottom) top = rect.y + blockHeight;

  const float pixelScale = 1.0f / Font::BASE_SIZE;
  float baseline = top;
  float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
  bool anyInk = false;
  for (size_t lineIndex = 0; lineIndex < pass.lines.size(); ++lineIndex) {
    const Line& line = pass.lines[lineIndex];
    baseline = lineIndex == 0 ? top - font.Ascender() * line.maxSize : baseline - LineStep(line, settings, font, size);
    float pen = rect.x;
    float spaceExtra = 0.0f;
    switch (settings.horizontal) {
      case HorizontalAlignment::Left: break;
      case HorizontalAlignment::Center: pen += 0.5f * (maxWidth - line.width); break;
      case HorizontalAlignment::Right: pen += maxWidth - line.width; break;
      case HorizontalAlignment::Justified: {
        // Only the gaps between words widen; spaces at either end of the line stay as they are.
        int spaces = 0;
        size_t lastInk = line.begin;
        for (size_t k = line.begin; k < line.end; ++k)
          if (!IsSpace(pass.items[k].source->codepoint)) lastInk = k;
        bool seenInk = false;
        for (size_t k = line.begin; k < lastInk; ++k) {
          const bool space = IsSpace(pass.items[k].source->codepoint);
          seenInk = seenInk || !space;
          if (space && seenInk) ++spaces;
        }
        // A line ended by a newline or the text's end keeps its natural gaps, and the test on
        // spaces avoids dividing by zero. With a width of 100, a line of 80 and 4 gaps, the extra
        // is 5.
        if (!line.hardBreak && spaces > 0) spaceExtra = (maxWidth - line.width) / static_cast<float>(spaces);
        break;
      }
    }
    // Skip the spaces a wrapped line starts with, which the break left behind.
    size_t first = line.begin;
    if (lineIndex > 0 && !pass.lines[lineIndex - 1].hardBreak)
      while (first < line.end && IsSpace(pass.items[first].source->codepoint)) ++first;

    // addLine looks no further back than this, so an underline never joins one from the line
    // above.
    const size_t decorationStart = layout.decorations.size();
    for (size_t k = first; k < line.end; ++k) {
      const Item& item = pass.items[k];
      const StyledChar& c = *item.source;
      LaidOutGlyph glyph;
      glyph.codepoint = c.codepoint;
      glyph.size = item.size;
      glyph.bold = settings.bold || c.bold;
      glyph.italic = settings.italic || c.italic;
      glyph.line = static_cast<int>(lineIndex);
      glyph.advance = item.advance;
      glyph.color = c.colored ? Color(Vector3(c.color), c.color.a * settings.color.a) : settings.color;
      if (!c.sprite.empty()) {
        if (item.spriteAspect <= 0.0f) continue;
        glyph.sprite = c.sprite;
        const float height = font.Ascender() * item.size;
        glyph.quad = UiRect{pen, baseline + font.Descender() * item.size * 0.25f, item.advance, height};
        if (!c.colored) glyph.color = Color(1.0f, 1.0f, 1.0f, settings.color.a);
      } else if (item.glyph) {
        const float scale = pixelScale * item.size;
        // top is measured up from the baseline, so top - height is the bitmap's lower edge: top
        // 30, height 40 and scale 0.5 put it 5 below the baseline.
        glyph.quad = UiRect{pen + item.glyph->left * scale, baseline + (item.glyph->top - item.glyph->height) * scale,
                            item.glyph->width * scale, item.glyph->height * scale};
        glyph.texels = UiRect{static_cast<float>(item.glyph->atlasX), static_cast<float>(item.glyph->atlasY),
                              static_cast<float>(item.glyph->width), static_cast<float>(item.glyph->height)};
      }
      // Strike-through and underline run under consecutive letters of the same colour and size.
      auto addLine = [&](bool on, float offset) {
        if (!on) return;
        const float thickness = LINE_THICKNESS * item.size;
        const float y = baseline + offset * item.size - 0.5f * thickness;
        const float width = item.advance + (IsSpace(c.codepoint) ? spaceExtra : 0.0f);
        for (size_t d = decorationStart; d < layout.decorations.size(); ++d) {
          LaidOutDecoration& existing = layout.decorations[d];
          // Strikes and underlines share one list and are told apart by y, which also depends on
          // the size.
          if (std::abs(existing.quad.XMax() - pen) < 0.01f && std::abs(existing.quad.y - y) < 0.01f &&
              existing.color == glyph.color) {
            existing.quad.width += width;
            return;
          }
        }
        layout.decorations.push_back({UiRect{pen, y, width, thickness}, glyph.color});
      };
      // Comes before the pen moves, since a decoration starts at the pen, and before spaces are
      // dropped, so the line runs unbroken between words.
      addLine(c.strike, STRIKE_HEIGHT);
      addLine(c.underline, -UNDERLINE_DEPTH);
      pen += item.advance;
      if (IsSpace(c.codepoint)) {
        pen += spaceExtra;
        continue;  // spaces take room but draw nothing
      }
      if (glyph.quad.width > 0.0f) {
        // The bounds start from the first quad with a width; starting from zero would stretch them
        // to the origin.
        if (!anyInk) {
          minX = glyph.quad.x;
          minY = glyph.quad.y;
          maxX = glyph.quad.XMax();
          maxY = glyph.quad.YMax();
          anyInk = true;
        }
        minX = std::min(minX, glyph.quad.x);
        minY = std::min(minY, glyph.quad.y);
        maxX = std::max(maxX, glyph.quad.XMax());
        maxY = std::max(maxY, glyph.quad.YMax());
      }
      layout.glyphs.push_back(std::move(glyph));
    }
  }
  if (anyInk) layout.bounds = UiRect{minX, minY, maxX - minX, maxY - minY};
  return layout;
}

}  // namespace engine
