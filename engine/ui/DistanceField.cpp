#include "engine/ui/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {
constexpr float FAR = 1e20f;

// Squared distance to the nearest zero of f along one line, in place (f: 0 at features, FAR elsewhere, or
// squared distances from an earlier pass). Cells at FAR add no parabola: they never win, and leaving them
// out keeps the lower envelope short.
void Transform1D(float* f, int n, float* d, int* v, float* z) {
  int k = -1;
  for (int q = 0; q < n; ++q) {
    if (f[q] >= FAR) continue;
    const float fq = f[q] + static_cast<float>(q * q);
    float s = -FAR;
    while (k >= 0) {
      s = (fq - (f[v[k]] + static_cast<float>(v[k] * v[k]))) / static_cast<float>(2 * (q - v[k]));
      if (s > z[k]) break;
      --k;
    }
    if (k < 0) s = -FAR;
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = FAR;
  }
  if (k < 0) return;  // nothing on this line: it stays FAR
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < static_cast<float>(q)) ++k;
    const float offset = static_cast<float>(q - v[k]);
    d[q] = offset * offset + f[v[k]];
  }
  std::copy(d, d + n, f);
}

void Transform2D(std::vector<float>& grid, int width, int height) {
  const int longest = std::max(width, height);
  std::vector<float> line(longest);
  std::vector<float> d(longest);
  std::vector<int> v(longest);
  std::vector<float> z(longest + 1);
  // Columns go through a contiguous copy, which keeps the transform's reads in cache.
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) line[y] = grid[static_cast<size_t>(y) * width + x];
    Transform1D(line.data(), height, d.data(), v.data(), z.data());
    for (int y = 0; y < height; ++y) grid[static_cast<size_t>(y) * width + x] = line[y];
  }
  for (int y = 0; y < height; ++y)
    Transform1D(&grid[static_cast<size_t>(y) * width], width, d.data(), v.data(), z.data());
}
}  // namespace

DistanceField::Result DistanceField::FromCoverage(const uint8_t* source, int width, int height, int pitch, int scale,
                                                  int spread) {
  Result result;
  if (width <= 0 || height <= 0 || scale <= 0) return result;
  const int pad = spread * scale;
  result.width = (width + 2 * pad + scale - 1) / scale;
  result.height = (height + 2 * pad + scale - 1) / scale;
  const int gridWidth = result.width * scale;
  const int gridHeight = result.height * scale;
  const size_t cells = static_cast<size_t>(gridWidth) * gridHeight;
  std::vector<float> toInside(cells, FAR);    // zero on inside cells
  std::vector<float> toOutside(cells, 0.0f);  // zero on outside cells
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (source[static_cast<ptrdiff_t>(y) * pitch + x] < 128) continue;
      const size_t cell = static_cast<size_t>(y + pad) * gridWidth + (x + pad);
      toInside[cell] = 0.0f;
      toOutside[cell] = FAR;
    }
  }
  Transform2D(toInside, gridWidth, gridHeight);
  Transform2D(toOutside, gridWidth, gridHeight);

  // Cell centres lie half a cell off the outline, so the boundary sits between the two distances.
  result.pixels.resize(static_cast<size_t>(result.width) * result.height);
  const float blockArea = static_cast<float>(scale * scale);
  const float unit = 127.5f / static_cast<float>(spread * scale);
  for (int by = 0; by < result.height; ++by) {
    for (int bx = 0; bx < result.width; ++bx) {
      float sum = 0.0f;
      for (int y = by * scale; y < (by + 1) * scale; ++y) {
        const size_t row = static_cast<size_t>(y) * gridWidth;
        for (int x = bx * scale; x < (bx + 1) * scale; ++x) {
          const float inside = std::sqrt(toOutside[row + x]);
          const float outside = std::sqrt(toInside[row + x]);
          sum += inside > 0.0f ? inside - 0.5f : 0.5f - outside;
        }
      }
      const float value = 127.5f + (sum / blockArea) * unit;
      result.pixels[static_cast<size_t>(by) * result.width + bx] =
          static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    }
  }
  return result;
}

}  // namespace engine
