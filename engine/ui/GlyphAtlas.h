#pragma once
#include <cstdint>
#include <vector>

#include "engine/ui/AtlasChanges.h"
#include "engine/ui/UiRect.h"

namespace engine {

// A single-channel image that glyph bitmaps are packed into, shelf by shelf. It doubles in height when
// full, so uvs are handed out in texels and turned into fractions at draw time. At most 2048 × 2048: the
// largest texture every OpenGL ES 3.0 device must take.
class GlyphAtlas {
 public:
  static constexpr int WIDTH = 2048;
  static constexpr int INITIAL_HEIGHT = 256;
  static constexpr int MAX_HEIGHT = 2048;
  static constexpr int PADDING = 1;

  GlyphAtlas();

  // Copies a width × height bitmap (rows top first) in; false when the atlas is full.
  bool Add(int width, int height, const uint8_t* pixels, int pitch, int& outX, int& outY);
  int Width() const { return WIDTH; }
  int Height() const { return height; }
  const std::vector<uint8_t>& Pixels() const { return pixels; }
  // Grows on every change, so a renderer knows when to upload again.
  uint64_t Version() const { return version; }
  const AtlasChanges& Changes() const { return changes; }
  // The texel centre of the solid block, for lines.
  Vector2 SolidTexel() const { return {1.5f, 1.5f}; }

 private:
  std::vector<uint8_t> pixels;
  int height = INITIAL_HEIGHT;
  int shelfX = 0;
  int shelfY = 0;
  int shelfHeight = 0;
  uint64_t version = 1;
  AtlasChanges changes;
};

}  // namespace engine
