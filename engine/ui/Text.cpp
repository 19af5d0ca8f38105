/*
 * Lays out a label's text and turns the result into quads for the interface mesh. Layout parses
 * the text, runs the layouter and keeps the result together with a snapshot of the text, style and
 * rectangle it was made from; Populate draws from that result and looks up inline sprites as it
 * goes. PreferredSize runs a separate unwrapped layout on every call and leaves the kept one
 * alone.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLayouter.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiResources.h"

namespace engine {

Text::Text() = default;
Text::~Text() = default;

void Text::Reflect(TypeBuilder<Text>& type) {
  type.Base<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize, 36.0f)
      .Field("bold", &Text::bold, false)
      .Field("italic", &Text::italic, false)
      .Field("horizontalAlignment", &Text::horizontalAlignment, HorizontalAlignment::Left)
      .Field("verticalAlignment", &Text::verticalAlignment, VerticalAlignment::Top)
      .Field("wordWrapping", &Text::wordWrapping, true)
      .Field("autoSize", &Text::autoSize, false)
      .Field("fontSizeMin", &Text::fontSizeMin, 18.0f)
      .Field("fontSizeMax", &Text::fontSizeMax, 72.0f)
      .Field("lineSpacing", &Text::lineSpacing, 0.0f)
      .Field("richText", &Text::richText, true)
      .Field("inlineSprites", &Text::inlineSprites);
}

Text::LayoutKey Text::CurrentKey() const {
  const RectTransform* rectTransform = IsAttached() ? GetRectTransform() : nullptr;
  const UiRect rect = rectTransform ? rectTransform->Rect() : UiRect{};
  // The values are matched to LayoutKey's members by position, so the order here must follow the
  // declaration; two swapped floats or bools would still compile. A new setting that affects the
  // layout has to be added in both places, or changing it would leave the old layout in use.
  return LayoutKey{text, fontSize, fontSizeMin,  fontSizeMax, lineSpacing, rect.width,          rect.height,
                   bold, italic,   wordWrapping, autoSize,    richText,    horizontalAlignment, verticalAlignment,
                   color};
}

TextSettings Text::FaceSettings() const {
  TextSettings settings;
  settings.fontSize = fontSize;
  settings.bold = bold;
  settings.italic = italic;
  settings.lineSpacing = lineSpacing;
  // The callback captures this, so the settings must not outlive the Text. A name that is missing
  // from inlineSprites, or has no sprite assigned, reports an aspect of 0.
  settings.spriteAspect = [this](const std::string& name) {
    auto found = inlineSprites.find(name);
    return found != inlineSprites.end() && found->second ? found->second->Aspect() : 0.0f;
  };
  return settings;
}

// Returns a reference to the member, so a later call that lays out again overwrites what the
// caller is holding.
const TextLayout& Text::Layout() {
  LayoutKey key = CurrentKey();
  const RectTransform* rectTransform = IsAttached() ? GetRectTransform() : nullptr;
  const UiRect rect = rectTransform ? rectTransform->Rect() : UiRect{};
  // The rect's place around the pivot matters too (a moved pivot moves the lines).
  if (hasLayout && key == layoutKey && rect.x == lastRectX && rect.y == lastRectY) return layout;
  Font* font = UiResources::Shared().GetFont();
  layout = TextLayout{};
  if (font) {
    TextSettings settings = FaceSettings();
    settings.horizontal = horizontalAlignment;
    settings.vertical = verticalAlignment;
    settings.wordWrapping = wordWrapping;
    settings.autoSize = autoSize;
    settings.fontSizeMin = fontSizeMin;
    settings.fontSizeMax = fontSizeMax;
    settings.color = color;
    layout = TextLayouter::LayOut(RichText::Parse(text, richText), settings, *font, rect);
  }
  layoutKey = std::move(key);
  lastRectX = rect.x;
  lastRectY = rect.y;
  hasLayout = true;
  return layout;
}

Vector2 Text::PreferredSize() {
  Font* font = UiResources::Shared().GetFont();
  if (!font) return Vector2(0.0f);
  TextSettings settings = FaceSettings();
  // Without wrapping, only breaks in the text itself start new lines, so the empty rectangle
  // passed below does not limit their width.
  settings.wordWrapping = false;
  const TextLayout measured = TextLayouter::LayOut(RichText::Parse(text, richText), settings, *font, UiRect{});
  float width = 0.0f;
  for (const LaidOutGlyph& glyph : measured.glyphs) width = std::max(width, glyph.quad.XMax());
  // The first line takes ascender to descender, and each further line adds one line step. With
  // ascender 0.9, descender -0.25, line height 1.2, fontSize 20 and lineSpacing 10, three lines
  // take 23 + 2 × (24 + 2) = 75.
  const float height = measured.lineCount > 0 ? (font->Ascender() - font->Descender()) * fontSize +
                                                    static_cast<float>(measured.lineCount - 1) *
                                                        (font->LineHeight() * fontSize + lineSpacing * 0.01f * fontSize)
                                              : 0.0f;
  return {width, height};
}

void Text::Populate(UiMesh& mesh, const UiDrawContext& context) {
  const TextLayout& laidOut = Layout();
  if (laidOut.glyphs.empty() && laidOut.decorations.empty()) return;
  const Matrix4 toMesh = context.worldToMesh * GetTransform().LocalToWorldMatrix();
  // Only the fourth channel takes the context's alpha. Glyph colours already come from the layout,
  // so this factor is multiplied onto them and a <color> tag keeps its effect.
  const Color tintAlpha = Tint() * Color(1.0f, 1.0f, 1.0f, context.alpha);
  auto place = [&](const UiRect& quad, Vector2(&corners)[4]) {
    // Corners run from the minimum up the left side, across to the maximum and down the right; the
    // uvs below must keep the same order.
    const Vector2 local[4] = {quad.Min(), {quad.x, quad.YMax()}, quad.Max(), {quad.XMax(), quad.y}};
    for (int i = 0; i < 4; ++i) corners[i] = Vector2(toMesh * Vector4(local[i], 0.0f, 1.0f));
  };
  Vector2 corners[4];
  for (const LaidOutGlyph& glyph : laidOut.glyphs) {
    if (glyph.quad.width <= 0.0f) continue;
    place(glyph.quad, corners);
    UiPage page = UiPage::Glyph;
    UiRect texels = glyph.texels;
    if (!glyph.sprite.empty()) {
      auto found = inlineSprites.find(glyph.sprite);
      if (found == inlineSprites.end() || !found->second) continue;
      // The texel rect is asked for at each Populate instead of being kept in the layout, because
      // Find may pack a changed sprite in a new place.
      texels = context.resources->Sprites().Find(*found->second);
      page = UiPage::Sprite;
    }
    // Texel y counts down from the top of the atlas while the quad's y goes up, so the first
    // corner, at the quad's lowest y, takes YMax.
    const Vector2 uvs[4] = {{texels.x, texels.YMax()}, texels.Min(), {texels.XMax(), texels.y}, texels.Max()};
    mesh.AddQuad(corners, uvs, glyph.color * tintAlpha, page);
  }
  if (Font* font = context.resources->GetFont()) {
    const Vector2 solid = font->Atlas().SolidTexel();
    // All four corners sample the same point, which gives the bar one flat colour and lets it
    // share the glyph page with the letters.
    const Vector2 uvs[4] = {solid, solid, solid, solid};
    for (const LaidOutDecoration& decoration : laidOut.decorations) {
      place(decoration.quad, corners);
      mesh.AddQuad(corners, uvs, decoration.color * tintAlpha, UiPage::Glyph);
    }
  }
}

}  // namespace engine
