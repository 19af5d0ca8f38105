#include "engine/core/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Ken Perlin's reference permutation of 0..255.
constexpr std::array<uint8_t, 256> PERMUTATION = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

struct Gradient {
  float x;
  float y;
};

// Eight directions 45 degrees apart, all of length sqrt(2) / 2: the sum of the four corner contributions then
// stays within -0.5..0.5, so the result is 0.5 plus the sum with no further scale.
constexpr float HALF_SQRT2 = 0.707106781f;
constexpr std::array<Gradient, 8> GRADIENTS = {{{0.5f, 0.5f},
                                                {-0.5f, 0.5f},
                                                {0.5f, -0.5f},
                                                {-0.5f, -0.5f},
                                                {HALF_SQRT2, 0.0f},
                                                {-HALF_SQRT2, 0.0f},
                                                {0.0f, HALF_SQRT2},
                                                {0.0f, -HALF_SQRT2}}};

// The permutation doubled, so that p[x + 1] + y + 1 needs no wrap; and, for the last hashing step, the corner
// gradient already looked up, which saves one dependent load per corner.
struct Tables {
  std::array<int32_t, 512> perm{};
  std::array<Gradient, 512> cornerGradient{};
};

constexpr Tables MakeTables() {
  Tables tables;
  for (int i = 0; i < 512; ++i) tables.perm[i] = PERMUTATION[i & 255];
  for (int i = 0; i < 512; ++i) tables.cornerGradient[i] = GRADIENTS[tables.perm[i] & 7];
  return tables;
}

constexpr Tables TABLES = MakeTables();

// A coordinate split into its lattice cell and the position inside it.
struct Axis {
  int32_t cell;  // 0..255
  float frac;    // 0..1
  float fracMinusOne;
  float fade;
};

inline void SetFraction(Axis& axis, float frac) {
  axis.frac = frac;
  axis.fracMinusOne = frac - 1.0f;
  // Quintic fade: continuous slope and curvature across cell borders.
  axis.fade = frac * frac * frac * (frac * (frac * 6.0f - 15.0f) + 10.0f);
}

// Beyond 2^24 every float is a whole number, so clamping changes no fraction; it only keeps the cast to int
// defined. NaN goes to the lower bound through the comparison order.
constexpr float COORDINATE_LIMIT = 1073741824.0f;  // 2^30

Axis SplitFarAxis(float value) {
  value = value > -COORDINATE_LIMIT ? value : -COORDINATE_LIMIT;
  value = value < COORDINATE_LIMIT ? value : COORDINATE_LIMIT;
  int32_t whole = static_cast<int32_t>(value);
  whole -= value < static_cast<float>(whole) ? 1 : 0;
  Axis axis;
  axis.cell = whole & 255;
  SetFraction(axis, value - static_cast<float>(whole));
  return axis;
}

// Below 2^22, adding 1.5 * 2^23 rounds to a whole number (round-to-nearest, the default everywhere) and leaves
// that number in the low mantissa bits: floor and cell without the slow float-int conversions. Exact, so it
// agrees bit for bit with the far path.
constexpr float ROUNDING_SHIFT = 12582912.0f;  // 1.5 * 2^23
constexpr float NEAR_LIMIT = 4194304.0f;       // 2^22

inline Axis SplitAxis(float value) {
  if (!(std::fabs(value) < NEAR_LIMIT)) return SplitFarAxis(value);
  const float shifted = value + ROUNDING_SHIFT;
  uint32_t bits;
  std::memcpy(&bits, &shifted, sizeof bits);
  const float rounded = shifted - ROUNDING_SHIFT;
  const bool roundedUp = rounded > value;
  Axis axis;
  axis.cell = static_cast<int32_t>((bits - (roundedUp ? 1u : 0u)) & 255u);
  SetFraction(axis, value - (roundedUp ? rounded - 1.0f : rounded));
  return axis;
}

inline float Corner(int32_t hash, float dx, float dy) {
  const Gradient& g = TABLES.cornerGradient[hash];
  return g.x * dx + g.y * dy;
}

// px0 and px1 are perm[x cell] and perm[x cell + 1]; shared by the scalar and the grid form so that both
// compute the very same operations.
inline float Sample(int32_t px0, int32_t px1, const Axis& ax, const Axis& ay) {
  const int32_t a = px0 + ay.cell;
  const int32_t b = px1 + ay.cell;
  const float n00 = Corner(a, ax.frac, ay.frac);
  const float n10 = Corner(b, ax.fracMinusOne, ay.frac);
  const float n01 = Corner(a + 1, ax.frac, ay.fracMinusOne);
  const float n11 = Corner(b + 1, ax.fracMinusOne, ay.fracMinusOne);
  const float nx0 = n00 + ax.fade * (n10 - n00);
  const float nx1 = n01 + ax.fade * (n11 - n01);
  const float n = nx0 + ay.fade * (nx1 - nx0);
  return 0.5f + n;
}

}  // namespace

float Noise::Perlin(float x, float y) {
  const Axis ax = SplitAxis(x);
  const Axis ay = SplitAxis(y);
  return Sample(TABLES.perm[ax.cell], TABLES.perm[ax.cell + 1], ax, ay);
}

void Noise::PerlinGrid(std::span<const float> xs, std::span<const float> ys, std::span<float> out) {
  const size_t width = xs.size();
  if (width == 0) return;
  // Divided rather than multiplied, so that no size can overflow the check.
  if (out.size() / width < ys.size()) {
    Log::Error("Noise grid output is smaller than the grid.");
    return;
  }
  // Columns in blocks, so the per-column split lives on the stack whatever the width.
  constexpr size_t BLOCK = 256;
  struct Column {
    Axis axis;
    int32_t px0;
    int32_t px1;
  };
  std::array<Column, BLOCK> columns;
  for (size_t start = 0; start < width; start += BLOCK) {
    const size_t count = width - start < BLOCK ? width - start : BLOCK;
    for (size_t i = 0; i < count; ++i) {
      Column& column = columns[i];
      column.axis = SplitAxis(xs[start + i]);
      column.px0 = TABLES.perm[column.axis.cell];
      column.px1 = TABLES.perm[column.axis.cell + 1];
    }
    for (size_t j = 0; j < ys.size(); ++j) {
      const Axis ay = SplitAxis(ys[j]);
      float* row = out.data() + j * width + start;
      for (size_t i = 0; i < count; ++i) {
        const Column& column = columns[i];
        row[i] = Sample(column.px0, column.px1, column.axis, ay);
      }
    }
  }
}

}  // namespace engine
