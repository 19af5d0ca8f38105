/*
 * Opens the faces of one font family with FreeType and turns their glyphs into distance fields
 * packed in an atlas. Load fills the faces and line metrics before it hands the font out, so the
 * regular face exists whenever Glyph runs. Text drawing and the Prepare methods share one path,
 * Glyph, which looks in the map first and renders only on a miss. Its entries are kept for the
 * font's lifetime.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/DistanceField.h"

namespace engine {

// Faces close before the library: FT_Done_FreeType frees every face still open, so the other order
// would close them twice. The null checks cover a load that stopped partway.
struct Font::Faces {
  FT_Library library = nullptr;
  std::array<FT_Face, 4> face{};
  ~Faces() {
    for (FT_Face each : face)
      if (each) FT_Done_Face(each);
    if (library) FT_Done_FreeType(library);
  }
};

Font::Font() : faces(std::make_unique<Faces>()) {}
// Defined here because unique_ptr needs the complete Faces type to delete it.
Font::~Font() = default;

std::filesystem::path Font::DefaultDirectory() { return "/usr/share/fonts/truetype/dejavu"; }

Font* Font::Default() {
  // Runs once; a failed load stays null and is not tried again.
  static std::unique_ptr<Font> font = [] {
    std::string error;
    std::unique_ptr<Font> loaded = Load(DefaultDirectory(), "DejaVuSans", error);
    if (!loaded) Log::Error("Interface font: " + error);
    return loaded;
  }();
  return font.get();
}

std::unique_ptr<Font> Font::Load(const std::filesystem::path& directory, const std::string& family,
                                 std::string& error) {
  std::unique_ptr<Font> font(new Font());
  Faces& faces = *font->faces;
  if (FT_Init_FreeType(&faces.library) != 0) {
    error = "FreeType did not start";
    return nullptr;
  }
  // In FontStyle order, since the index of a suffix is also the index of its face.
  const std::array<std::string, 4> suffixes{"", "-Bold", "-Oblique", "-BoldOblique"};
  for (size_t i = 0; i < suffixes.size(); ++i) {
    const std::filesystem::path path = directory / (family + suffixes[i] + ".ttf");
    FT_Face face = nullptr;
    if (FT_New_Face(faces.library, path.c_str(), 0, &face) != 0) {
      if (i == 0) {
        error = "cannot open " + path.string();
        return nullptr;
      }
      continue;
    }
    // Width 0 means the same as the height: 42 × 2 = 84 pixels.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(BASE_SIZE) * OVERSAMPLE);
    faces.face[i] = face;
  }
  const FT_Face regular = faces.face[0];
  // Design units per em, so an ascender of 1536 in a 2048-unit face becomes 0.75.
  const float unitsPerPixel = static_cast<float>(regular->units_per_EM);
  font->ascender = static_cast<float>(regular->ascender) / unitsPerPixel;
  font->descender = static_cast<float>(regular->descender) / unitsPerPixel;
  font->lineHeight = static_cast<float>(regular->height) / unitsPerPixel;
  return font;
}

bool Font::HasStyle(FontStyle style) const { return faces->face[static_cast<size_t>(style)] != nullptr; }

const GlyphInfo& Font::Glyph(uint32_t codepoint, FontStyle style) {
  // Style above the low 32 bits: bold U+0041 is 0x100000041.
  const uint64_t key = (static_cast<uint64_t>(style) << 32) | codepoint;
  if (auto found = glyphs.find(key); found != glyphs.end()) return found->second;
  // Stored before rendering, so a glyph that fails is remembered without a bitmap. References to
  // map elements survive rehashing.
  GlyphInfo& info = glyphs[key];

  // A missing italic face draws upright; a missing bold italic draws bold.
  FT_Face face = faces->face[static_cast<size_t>(style)];
  if (!face && style == FontStyle::BoldItalic) face = faces->face[static_cast<size_t>(FontStyle::Bold)];
  if (!face) face = faces->face[0];
  const FT_UInt index = FT_Get_Char_Index(face, codepoint);
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING) != 0) return info;
  const FT_GlyphSlot slot = face->glyph;
  // Advances are in 1/64 pixel at the enlarged size: 3200 / 128 = 25.
  info.advance = static_cast<float>(slot->advance.x) / (64.0f * static_cast<float>(OVERSAMPLE));
  if (slot->outline.n_points == 0) return info;  // a space: advance only
  // Coverage at OVERSAMPLE times the size, turned into a distance field at the base size (FreeType's own
  // distance-field renderers cost a millisecond or more a glyph).
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return info;
  const FT_Bitmap& bitmap = slot->bitmap;
  const DistanceField::Result field =
      DistanceField::FromCoverage(bitmap.buffer, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows),
                                  bitmap.pitch, OVERSAMPLE, SDF_SPREAD);
  int x = 0;
  int y = 0;
  // The advance is already set, so text keeps its spacing when the atlas is full.
  if (!atlas.Add(field.width, field.height, field.pixels.data(), field.width, x, y)) {
    if (!reportedFull) Log::Warning("Interface font: the glyph atlas is full; further letters are left out");
    reportedFull = true;
    return info;
  }
  info.atlasX = x;
  info.atlasY = y;
  constexpr float INVERSE = 1.0f / static_cast<float>(OVERSAMPLE);
  info.width = field.width;
  info.height = field.height;
  // The field's padding moves the edges outward: a bitmap_left of 4 gives 2 - 6 = -4.
  info.left = static_cast<float>(slot->bitmap_left) * INVERSE - static_cast<float>(SDF_SPREAD);
  info.top = static_cast<float>(slot->bitmap_top) * INVERSE + static_cast<float>(SDF_SPREAD);
  return info;
}

void Font::Prepare(const std::u32string& codepoints, const std::vector<FontStyle>& styles) {
  for (FontStyle style : styles)
    for (char32_t codepoint : codepoints) Glyph(static_cast<uint32_t>(codepoint), style);
}

void Font::PrepareLatin() {
  std::u32string set;
  // The gap from 0x7F to 0x9F holds control characters.
  for (char32_t c = 0x20; c < 0x7F; ++c) set.push_back(c);
  for (char32_t c = 0xA0; c < 0x180; ++c) set.push_back(c);
  // Italics are rare on the game's screens: they are rendered when first shown.
  Prepare(set, {FontStyle::Regular, FontStyle::Bold});
}

}  // namespace engine
