#pragma once
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;
class Sprite;
struct TextSettings;

// A label drawn from the interface's glyph atlas. UTF-8 text with rich-text tags (when richText is on):
// <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, <b>, <i>, <size=N> (interface units, or N% of the size),
// <s> (struck through), <u> (underlined), <sprite name=N> (an entry of inlineSprites, sized like a letter),
// <br>; each closes with </tag>. Unknown tags stay as written. Words wrap at the rectangle's width when
// wordWrapping is on; autoSize picks the largest size between fontSizeMin and fontSizeMax that fits.
class Text : public Graphic {
 public:
  Text();
  ~Text() override;
  std::string TypeName() const override { return "Text"; }

  std::string text;
  float fontSize = 36.0f;
  bool bold = false;
  bool italic = false;
  HorizontalAlignment horizontalAlignment = HorizontalAlignment::Left;
  VerticalAlignment verticalAlignment = VerticalAlignment::Top;
  bool wordWrapping = true;
  bool autoSize = false;
  float fontSizeMin = 18.0f;
  float fontSizeMax = 72.0f;
  // Extra space between lines, in hundredths of the font size (0: the font's own line height).
  float lineSpacing = 0.0f;
  bool richText = true;
  // Sprites that <sprite name=N> may show, by N.
  std::map<std::string, Ref<Sprite>> inlineSprites;

  static void Reflect(TypeBuilder<Text>& type);

  const std::string& GetText() const { return text; }
  void SetText(const std::string& value) { text = value; }

  // The text laid out in its rectangle as of now (cached until anything it depends on changes).
  const TextLayout& Layout();
  // The size the text would take on one line per paragraph (no wrapping), at fontSize.
  Vector2 PreferredSize();

  void Populate(UiMesh& mesh, const UiDrawContext& context) override;

 private:
  struct LayoutKey {
    std::string text;
    float fontSize, fontSizeMin, fontSizeMax, lineSpacing, width, height;
    bool bold, italic, wordWrapping, autoSize, richText;
    HorizontalAlignment horizontal;
    VerticalAlignment vertical;
    Color color;
    bool operator==(const LayoutKey&) const = default;
  };
  LayoutKey CurrentKey() const;
  // What every layout of this text shares: the face, its size and line spacing, the inline sprites' aspects.
  TextSettings FaceSettings() const;

  TextLayout layout;
  LayoutKey layoutKey{};
  float lastRectX = 0.0f;
  float lastRectY = 0.0f;
  bool hasLayout = false;
};

}  // namespace engine
