#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/ui/AtlasChanges.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Sprite;

// One RGBA image holding every sprite the interface draws, so images of different sprites still share a
// draw. Sprites are packed on first use (and again after they change); texel rects are handed out. Like the
// glyph atlas it stays within 2048 × 2048, the largest texture every OpenGL ES 3.0 device must take.
class SpriteAtlas {
 public:
  static constexpr int WIDTH = 2048;
  static constexpr int INITIAL_HEIGHT = 256;
  static constexpr int MAX_HEIGHT = 2048;
  static constexpr int PADDING = 2;

  SpriteAtlas();

  // The sprite's texel rect (x, y from the top-left of the atlas); a zero rect when the atlas is full.
  UiRect Find(const Sprite& sprite);
  // A rect of white texels for plain-colour images.
  UiRect White() const { return {1.0f, 1.0f, 2.0f, 2.0f}; }

  int Width() const { return WIDTH; }
  int Height() const { return height; }
  const std::vector<uint8_t>& Pixels() const { return pixels; }
  uint64_t Version() const { return version; }
  const AtlasChanges& Changes() const { return changes; }

 private:
  struct Entry {
    uint64_t spriteVersion;
    UiRect texels;
  };
  bool Pack(int w, int h, int& outX, int& outY);

  std::vector<uint8_t> pixels;
  std::unordered_map<uint64_t, Entry> entries;  // by the sprite's instance id
  int height = INITIAL_HEIGHT;
  int shelfX = 0;
  int shelfY = 0;
  int shelfHeight = 0;
  uint64_t version = 1;
  bool reportedFull = false;
  AtlasChanges changes;
};

}  // namespace engine
