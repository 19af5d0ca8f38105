#pragma once
#include <span>

namespace engine {

// Two-dimensional gradient (Perlin) noise, about 0..1, exactly 0.5 on the integer lattice. Pure 32-bit float
// arithmetic over a fixed permutation table, so equal arguments give the same bits on every platform.
// Thread-safe: it has no state.
class Noise {
 public:
  static float Perlin(float x, float y);

  // out[j * xs.size() + i] = Perlin(xs[i], ys[j]), bit for bit: the terrain fills whole height grids, and the
  // per-column and per-row work is done once here instead of once per sample.
  // Logs an error and writes nothing when out is smaller than xs.size() * ys.size().
  static void PerlinGrid(std::span<const float> xs, std::span<const float> ys, std::span<float> out);
};

}  // namespace engine
