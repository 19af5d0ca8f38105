#include "engine/ui/SpriteAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"

namespace engine {

SpriteAtlas::SpriteAtlas() : pixels(static_cast<size_t>(WIDTH) * INITIAL_HEIGHT * 4, 0) {
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) std::memset(&pixels[(static_cast<size_t>(y) * WIDTH + x) * 4], 255, 4);
  shelfX = 4 + PADDING;
  shelfHeight = 4;
}

bool SpriteAtlas::Pack(int w, int h, int& outX, int& outY) {
  if (w + PADDING > WIDTH) return false;
  if (shelfX + w + PADDING > WIDTH) {
    shelfY += shelfHeight + PADDING;
    shelfX = 0;
    shelfHeight = 0;
  }
  while (shelfY + h + PADDING > height) {
    if (height * 2 > MAX_HEIGHT) return false;
    height *= 2;
    pixels.resize(static_cast<size_t>(WIDTH) * height * 4, 0);
  }
  outX = shelfX;
  outY = shelfY;
  shelfX += w + PADDING;
  shelfHeight = std::max(shelfHeight, h);
  return true;
}

UiRect SpriteAtlas::Find(const Sprite& sprite) {
  auto found = entries.find(sprite.InstanceId());
  if (found != entries.end() && found->second.spriteVersion == sprite.Version()) return found->second.texels;
  const std::vector<uint8_t>& source = sprite.Pixels();
  const int w = sprite.width;
  const int h = sprite.height;
  if (source.size() != static_cast<size_t>(w) * h * 4) return White();  // never rasterised
  int x = 0;
  int y = 0;
  // A changed sprite of the same size is written over its old place.
  if (found != entries.end() && found->second.texels.width == static_cast<float>(w) &&
      found->second.texels.height == static_cast<float>(h)) {
    x = static_cast<int>(found->second.texels.x);
    y = static_cast<int>(found->second.texels.y);
  } else if (!Pack(w, h, x, y)) {
    if (!reportedFull) Log::Warning("Interface sprite atlas is full; sprite \"" + sprite.Path() + "\" is drawn plain");
    reportedFull = true;
    return White();
  }
  for (int row = 0; row < h; ++row)
    std::memcpy(&pixels[(static_cast<size_t>(y + row) * WIDTH + x) * 4], &source[static_cast<size_t>(row) * w * 4],
                static_cast<size_t>(w) * 4);
  // The edge texels repeat once into the gap around the sprite, so filtering at its edge never blends in a
  // neighbour or the empty gap (an opaque sliced panel would get a faint outline).
  auto texel = [&](int tx, int ty) { return &pixels[(static_cast<size_t>(ty) * WIDTH + tx) * 4]; };
  for (int row = y; row < y + h; ++row) {
    if (x > 0) std::memcpy(texel(x - 1, row), texel(x, row), 4);
    if (x + w < WIDTH) std::memcpy(texel(x + w, row), texel(x + w - 1, row), 4);
  }
  const int left = std::max(x - 1, 0);
  const size_t rowBytes = static_cast<size_t>(std::min(x + w + 1, WIDTH) - left) * 4;
  if (y > 0) std::memcpy(texel(left, y - 1), texel(left, y), rowBytes);
  if (y + h < height) std::memcpy(texel(left, y + h), texel(left, y + h - 1), rowBytes);
  const UiRect texels{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
  entries[sprite.InstanceId()] = Entry{sprite.Version(), texels};
  ++version;
  // With the repeated edge rows above and below.
  const int firstRow = std::max(y - 1, 0);
  changes.Record(version, firstRow, std::min(y + h + 1, height) - firstRow);
  return texels;
}

}  // namespace engine
