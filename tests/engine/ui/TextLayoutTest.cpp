#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayouter.h"

namespace engine {
namespace {

Font& TestFont() {
  Font* font = Font::Default();
  if (!font) throw std::runtime_error("no interface font");
  return *font;
}

TextLayout LayOut(const std::string& text, const TextSettings& settings, const UiRect& rect, bool rich = true) {
  return TextLayouter::LayOut(RichText::Parse(text, rich), settings, TestFont(), rect);
}

std::u32string Codepoints(const TextLayout& layout) {
  std::u32string out;
  for (const LaidOutGlyph& glyph : layout.glyphs) out.push_back(static_cast<char32_t>(glyph.codepoint));
  return out;
}

TEST(RichText, TagsSetColourBoldSizeAndDecorations) {
  TextSettings settings;
  settings.fontSize = 20.0f;
  settings.color = Color(0.5f, 0.5f, 0.5f, 0.8f);
  const TextLayout layout = LayOut(
      "a<color=#FF0000>b<b>c</b></color><size=40>d</size><color=#00FF0080>e</color>"
      "<color=yellow>f</color><size=50%>g</size><i>h</i>",
      settings, UiRect{0, -100, 1000, 100});
  ASSERT_EQ(Codepoints(layout), U"abcdefgh");
  const auto& g = layout.glyphs;
  EXPECT_EQ(g[0].color, settings.color);
  EXPECT_EQ(g[1].color, Color(1, 0, 0, 0.8f));  // a tag's colour keeps the text's alpha
  EXPECT_FALSE(g[1].bold);
  EXPECT_TRUE(g[2].bold);
  EXPECT_EQ(g[2].color, Color(1, 0, 0, 0.8f));
  EXPECT_FLOAT_EQ(g[3].size, 40.0f);
  EXPECT_FLOAT_EQ(g[4].size, 20.0f);
  EXPECT_NEAR(g[4].color.a, 128.0f / 255.0f * 0.8f, 1e-5f);
  EXPECT_EQ(g[5].color, Color(1, 1, 0, 0.8f));
  EXPECT_FLOAT_EQ(g[6].size, 10.0f);
  EXPECT_TRUE(g[7].italic);
  EXPECT_FALSE(g[6].italic);
  // Bold letters come from the bold face: a wider advance than the regular one.
  const TextLayout regular = LayOut("W", settings, UiRect{0, -100, 1000, 100});
  const TextLayout bold = LayOut("<b>W</b>", settings, UiRect{0, -100, 1000, 100});
  EXPECT_GT(bold.glyphs[0].advance, regular.glyphs[0].advance);

  const TextLayout struck = LayOut("<s> 12.50m</s>", settings, UiRect{0, -100, 1000, 100});
  ASSERT_EQ(struck.decorations.size(), 1u);  // one line under the whole run
  float struckWidth = TestFont().Glyph(' ', FontStyle::Regular).advance * 20.0f / Font::BASE_SIZE;
  for (const auto& glyph : struck.glyphs) struckWidth += glyph.advance;
  EXPECT_NEAR(struck.decorations[0].quad.width, struckWidth, 0.01f);
}

TEST(RichText, MalformedTagsAndBytesStayVisible) {
  struct Case {
    const char* text;
    std::u32string shown;
  } cases[] = {
      {"<color=#GG0000>x</color>", U"<color=#GG0000>x"},  // a bad colour is not a tag; the stray close is
      {"a < b > c", U"a<b>c"},
      {"<unknown>z", U"<unknown>z"},
      {"<size=-3>q", U"<size=-3>q"},
      {"<size=+3>q", U"<size=+3>q"},  // sizes are plain decimals: no sign, hex, infinity or trailing text
      {"<size=0x10>q", U"<size=0x10>q"},
      {"<size=inf>q", U"<size=inf>q"},
      {"<size=12px>q", U"<size=12px>q"},
      {"x<b", U"x<b"},
      {"\xC3(\xE2\x82", U"\uFFFD(\uFFFD"},  // a broken sequence becomes one replacement each
      {"\xC0\xAFz", U"\uFFFDz"},            // overlong
  };
  for (const Case& c : cases) {
    std::u32string shown;
    for (const StyledChar& styled : RichText::Parse(c.text, true))
      if (styled.codepoint != ' ') shown.push_back(static_cast<char32_t>(styled.codepoint));
    EXPECT_EQ(shown, c.shown) << c.text;
  }
  // With rich text off, tags are plain text.
  EXPECT_EQ(RichText::Parse("<b>x</b>", false).size(), 8u);
}

TEST(TextLayout, WrapsAtWordsAlignsAndBreaksLongWords) {
  TextSettings settings;
  settings.fontSize = 20.0f;
  const float space = TestFont().Glyph(' ', FontStyle::Regular).advance * 20.0f / Font::BASE_SIZE;
  const TextLayout one = LayOut("hello", settings, UiRect{0, -100, 1000, 100});
  float word = 0.0f;
  for (const LaidOutGlyph& glyph : one.glyphs) word += glyph.advance;
  // Room for two words on a line: three words wrap onto two lines, words kept whole.
  const float width = 2 * word + space + 1.0f;
  const TextLayout wrapped = LayOut("hello hello hello", settings, UiRect{0, -100, width, 100});
  EXPECT_EQ(wrapped.lineCount, 2);
  EXPECT_EQ(wrapped.glyphs[10].line, 1);  // the third word starts the second line
  EXPECT_EQ(wrapped.glyphs[9].line, 0);
  EXPECT_FALSE(wrapped.overflows);
  // Each line starts at the left edge and the second sits one line height below.
  const float lineHeight = TestFont().LineHeight() * 20.0f;
  EXPECT_NEAR(wrapped.glyphs[10].quad.x, wrapped.glyphs[0].quad.x, 0.01f);
  EXPECT_NEAR(wrapped.glyphs[0].quad.y - wrapped.glyphs[10].quad.y, lineHeight, 0.01f);

  settings.wordWrapping = false;
  EXPECT_EQ(LayOut("hello hello hello", settings, UiRect{0, -100, width, 100}).lineCount, 1);
  EXPECT_EQ(LayOut("a\nb<br>c\n", settings, UiRect{0, -100, width, 100}).lineCount, 4);
  settings.wordWrapping = true;

  // A word longer than the line breaks between letters and reports the overflow.
  const TextLayout broken = LayOut("hellohello", settings, UiRect{0, -100, word + 1.0f, 100});
  EXPECT_EQ(broken.lineCount, 2);
  EXPECT_TRUE(broken.overflows);

  // Alignment within a 300-wide rect: the line's ink moves to the middle and to the right edge.
  struct Align {
    HorizontalAlignment horizontal;
    float expectedLeft;
  } aligns[] = {{HorizontalAlignment::Left, 0.0f},
                {HorizontalAlignment::Center, 0.5f * (300.0f - word)},
                {HorizontalAlignment::Right, 300.0f - word}};
  for (const Align& align : aligns) {
    settings.horizontal = align.horizontal;
    const TextLayout aligned = LayOut("hello", settings, UiRect{0, -100, 300, 100});
    const float pen = aligned.glyphs[0].quad.x - one.glyphs[0].quad.x;
    EXPECT_NEAR(pen, align.expectedLeft, 0.01f) << static_cast<int>(align.horizontal);
  }
  // Justified: a wrapped line spreads its words to both edges; the paragraph's last line stays left.
  settings.horizontal = HorizontalAlignment::Justified;
  const float wide = 2 * word + space + 40.0f;
  const TextLayout justified = LayOut("hello hello hello", settings, UiRect{0, -100, wide, 100});
  ASSERT_EQ(justified.lineCount, 2);
  EXPECT_NEAR(justified.glyphs[9].quad.x - justified.glyphs[5].quad.x,
              wrapped.glyphs[9].quad.x - wrapped.glyphs[5].quad.x, 0.01f);
  EXPECT_NEAR(justified.glyphs[5].quad.x - wrapped.glyphs[5].quad.x, 40.0f, 0.01f);  // the one gap takes all the slack
  EXPECT_NEAR(justified.glyphs[10].quad.x, wrapped.glyphs[10].quad.x, 0.01f);
  settings.horizontal = HorizontalAlignment::Left;
  // Vertical: top hugs the top edge; bottom puts the block's descent on the bottom edge.
  settings.vertical = VerticalAlignment::Bottom;
  const TextLayout bottom = LayOut("hello", settings, UiRect{0, -100, 300, 100});
  settings.vertical = VerticalAlignment::Top;
  const TextLayout top = LayOut("hello", settings, UiRect{0, -100, 300, 100});
  EXPECT_NEAR(top.glyphs[0].quad.y - bottom.glyphs[0].quad.y,
              100.0f - (TestFont().Ascender() - TestFont().Descender()) * 20.0f, 0.01f);
}

TEST(TextLayout, AutoSizePicksTheLargestSizeThatFits) {
  TextSettings settings;
  settings.autoSize = true;
  settings.fontSizeMin = 10.0f;
  settings.fontSizeMax = 80.0f;
  const UiRect rect{0, -50, 200, 50};
  const TextLayout fitted = LayOut("Vzdálenost letu", settings, rect);
  EXPECT_FALSE(fitted.overflows);
  EXPECT_GT(fitted.fontSize, 10.0f);
  EXPECT_LT(fitted.fontSize, 80.0f);
  // A little larger would not fit.
  settings.autoSize = false;
  settings.fontSize = fitted.fontSize * 1.05f;
  EXPECT_TRUE(LayOut("Vzdálenost letu", settings, rect).overflows);
  // A short text in a large box takes the maximum; an impossible one the minimum.
  settings.autoSize = true;
  EXPECT_FLOAT_EQ(LayOut("a", settings, UiRect{0, -500, 500, 500}).fontSize, 80.0f);
  EXPECT_FLOAT_EQ(LayOut("long words everywhere", settings, UiRect{0, -5, 5, 5}).fontSize, 10.0f);
}

TEST(TextLayout, EuropeanLettersHaveGlyphs) {
  const std::string letters = "ěščřžýáíéůú ß ñ ç œ Ů Ž É Ñ Ç Œ ä ö ü à è ô ł ą";
  TextSettings settings;
  const TextLayout layout = LayOut(letters, settings, UiRect{0, -100, 4000, 100});
  ASSERT_FALSE(layout.glyphs.empty());
  for (const LaidOutGlyph& glyph : layout.glyphs) {
    // Not the missing-glyph box: every letter has its own bitmap, distinct from U+FFFF's.
    EXPECT_GT(glyph.texels.width, 0.0f) << glyph.codepoint;
    const GlyphInfo& missing = TestFont().Glyph(0xFFFF, FontStyle::Regular);
    const GlyphInfo& own = TestFont().Glyph(glyph.codepoint, FontStyle::Regular);
    EXPECT_FALSE(own.atlasX == missing.atlasX && own.atlasY == missing.atlasY) << glyph.codepoint;
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(TextLayout, InlineSpritesTakeALettersHeightAndTheirOwnWidth) {
  TextSettings settings;
  settings.fontSize = 30.0f;
  settings.spriteAspect = [](const std::string& name) { return name == "dia" ? 2.0f : 0.0f; };
  const TextLayout layout = LayOut("a<sprite name=dia>b<sprite name=missing>c", settings, UiRect{0, -100, 1000, 100});
  ASSERT_EQ(Codepoints(layout), U"a\uFFFCbc");  // an unknown sprite shows nothing and takes no room
  const LaidOutGlyph& sprite = layout.glyphs[1];
  EXPECT_EQ(sprite.sprite, "dia");
  EXPECT_NEAR(sprite.quad.height, TestFont().Ascender() * 30.0f, 1e-3f);
  EXPECT_NEAR(sprite.quad.width, 2.0f * sprite.quad.height, 1e-3f);
  // The letters after it move right by exactly its width.
  const TextLayout plain = LayOut("abc", settings, UiRect{0, -100, 1000, 100});
  EXPECT_NEAR(layout.glyphs[2].quad.x - plain.glyphs[1].quad.x, sprite.quad.width, 1e-3f);
  EXPECT_NEAR(layout.glyphs[3].quad.x - plain.glyphs[2].quad.x, sprite.quad.width, 1e-3f);
}

}  // namespace
}  // namespace engine
