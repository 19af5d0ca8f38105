#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/GlyphAtlas.h"

namespace engine {

// The four faces of one family: regular, bold, italic, bold italic.
enum class FontStyle : uint8_t { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

// A glyph in the atlas: its bitmap's place and its metrics at Font::BASE_SIZE pixels.
struct GlyphInfo {
  int atlasX = 0;
  int atlasY = 0;
  int width = 0;
  int height = 0;
  float left = 0.0f;  // bitmap's left edge from the pen
  float top = 0.0f;   // bitmap's top edge above the baseline
  float advance = 0.0f;
};

// The interface's font family through FreeType. Glyphs are rendered once as signed distance fields at
// BASE_SIZE pixels (from coverage rendered OVERSAMPLE times larger) into a shared atlas and drawn at any size
// from there, so one atlas serves every text size and the canvas scale. Glyphs are added on first use;
// Prepare builds a set up front.
class Font {
 public:
  static constexpr float BASE_SIZE = 42.0f;
  static constexpr int SDF_SPREAD = 6;  // pixels of distance either side of the outline
  static constexpr int OVERSAMPLE = 2;  // coverage is rendered this much larger for the distances

  // The family from the system's font package folder; missing italic faces fall back to the upright ones.
  static std::filesystem::path DefaultDirectory();
  // The shared font of the interface (DejaVu Sans from DefaultDirectory()); null, logged once, when the
  // regular face cannot be opened.
  static Font* Default();

  // Null, with the reason in error, when the regular face cannot be opened.
  static std::unique_ptr<Font> Load(const std::filesystem::path& directory, const std::string& family,
                                    std::string& error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The glyph of a codepoint in a style, rendered into the atlas on first use. A codepoint the face lacks
  // gets its missing-glyph box; a full atlas gives a glyph with no bitmap (logged once).
  const GlyphInfo& Glyph(uint32_t codepoint, FontStyle style);
  // Renders every codepoint of the text in each of the styles now.
  void Prepare(const std::u32string& codepoints, const std::vector<FontStyle>& styles);
  // Printable ASCII, Latin-1 and Latin Extended-A (the letters of the western and central European
  // languages), regular and bold.
  void PrepareLatin();
  bool HasStyle(FontStyle style) const;

  // Per pixel of size, from the regular face.
  float Ascender() const { return ascender; }
  float Descender() const { return descender; }  // negative: below the baseline
  float LineHeight() const { return lineHeight; }

  GlyphAtlas& Atlas() { return atlas; }
  const GlyphAtlas& Atlas() const { return atlas; }
  size_t GlyphCount() const { return glyphs.size(); }

 private:
  struct Faces;
  Font();
  std::unique_ptr<Faces> faces;
  GlyphAtlas atlas;
  std::unordered_map<uint64_t, GlyphInfo> glyphs;
  float ascender = 0.0f;
  float descender = 0.0f;
  float lineHeight = 0.0f;
  bool reportedFull = false;
};

}  // namespace engine
