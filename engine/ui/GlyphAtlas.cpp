/*
 * Packs bitmaps left to right along shelves, starting a new shelf past the current one when a row
 * runs out of width and doubling the image's height when the shelves run out of room. An Add that
 * copies something raises the version and records the rows it touched under that number.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine {

GlyphAtlas::GlyphAtlas() : pixels(static_cast<size_t>(WIDTH) * INITIAL_HEIGHT, 0) {
  // A 4 × 4 solid block at the origin for lines (its centre texels are far from any neighbour).
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) pixels[static_cast<size_t>(y) * WIDTH + x] = 255;
  shelfX = 4 + PADDING;
  shelfHeight = 4;
}

bool GlyphAtlas::Add(int width, int heightIn, const uint8_t* source, int pitch, int& outX, int& outY) {
  if (width <= 0 || heightIn <= 0) {
    outX = outY = 0;
    return true;
  }
  if (width + PADDING > WIDTH) return false;
  if (shelfX + width + PADDING > WIDTH) {
    shelfY += shelfHeight + PADDING;
    shelfX = 0;
    shelfHeight = 0;
  }
  // The row stride is WIDTH at any height, so growing only appends zeroed rows and positions
  // already handed out stay valid.
  while (shelfY + heightIn + PADDING > height) {
    if (height * 2 > MAX_HEIGHT) return false;
    height *= 2;
    pixels.resize(static_cast<size_t>(WIDTH) * height, 0);
  }
  outX = shelfX;
  outY = shelfY;
  for (int row = 0; row < heightIn; ++row)
    std::memcpy(&pixels[static_cast<size_t>(outY + row) * WIDTH + outX], source + static_cast<ptrdiff_t>(row) * pitch,
                static_cast<size_t>(width));
  shelfX += width + PADDING;
  shelfHeight = std::max(shelfHeight, heightIn);
  ++version;
  changes.Record(version, outY, heightIn);
  return true;
}

}  // namespace engine
