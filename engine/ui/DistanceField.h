#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// A signed distance field made from a coverage bitmap rendered `scale` times larger than wanted: exact
// Euclidean distances on the large grid (Felzenszwalb and Huttenlocher's linear-time transform), averaged
// down over each scale × scale block. 128 is the outline, larger values inside, `spread` output pixels of
// distance either way from it.
class DistanceField {
 public:
  struct Result {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // rows top first
  };

  // source: width × height coverage (0..255, rows top first, pitch bytes a row), padded here by
  // spread × scale on every side (and up to a whole block on the right and bottom).
  static Result FromCoverage(const uint8_t* source, int width, int height, int pitch, int scale, int spread);
};

}  // namespace engine
