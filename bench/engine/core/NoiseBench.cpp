// Our gradient noise against libnoise's Perlin module at one octave, on the work the terrain does: a 129 x 129
// grid of samples at a non-integer offset far from the origin.
#include <benchmark/benchmark.h>

#include <libnoise/noise.h>

#include <vector>

#include "engine/core/Noise.h"

namespace {

constexpr int GRID = 129;
// At this size neighbouring floats are 1/256, about 0.0039, apart, so x coordinates fall on that
// grain and the steps between them are slightly uneven.
constexpr float OFFSET_X = 54321.37f;
constexpr float OFFSET_Y = 17.61f;
constexpr float STEP = 0.0371f;

std::vector<float> Coordinates(float offset) {
  std::vector<float> values(GRID);
  // Multiplying by the index, rather than adding STEP again and again, keeps rounding errors from
  // piling up; the last sample lies 128 * 0.0371 = 4.7488 past the offset.
  for (int i = 0; i < GRID; ++i) values[i] = offset + static_cast<float>(i) * STEP;
  return values;
}

void BM_Noise_EnginePerlin(benchmark::State& state) {
  const std::vector<float> xs = Coordinates(OFFSET_X);
  const std::vector<float> ys = Coordinates(OFFSET_Y);
  std::vector<float> out(GRID * GRID);
  for (auto _ : state) {
    for (int j = 0; j < GRID; ++j) {
      for (int i = 0; i < GRID; ++i) out[j * GRID + i] = engine::Noise::Perlin(xs[i], ys[j]);
    }
    // Nothing reads the grid afterwards, so these two calls make the compiler treat the stored
    // samples as used and keep the loop.
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * GRID * GRID);
}
BENCHMARK(BM_Noise_EnginePerlin);

void BM_Noise_EnginePerlinGrid(benchmark::State& state) {
  const std::vector<float> xs = Coordinates(OFFSET_X);
  const std::vector<float> ys = Coordinates(OFFSET_Y);
  std::vector<float> out(GRID * GRID);
  for (auto _ : state) {
    // Takes the two axes whole and fills the grid in one call, where the benchmark above makes 129
    // * 129 = 16641 separate calls.
    engine::Noise::PerlinGrid(xs, ys, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * GRID * GRID);
}
BENCHMARK(BM_Noise_EnginePerlinGrid);

void BM_Noise_LibnoisePerlinOneOctave(benchmark::State& state) {
  const std::vector<float> xs = Coordinates(OFFSET_X);
  const std::vector<float> ys = Coordinates(OFFSET_Y);
  std::vector<float> out(GRID * GRID);
  noise::module::Perlin perlin;
  // libnoise starts with six octaves, which would be six times the noise work of one Perlin call.
  perlin.SetOctaveCount(1);
  for (auto _ : state) {
    for (int j = 0; j < GRID; ++j) {
      for (int i = 0; i < GRID; ++i) out[j * GRID + i] = static_cast<float>(perlin.GetValue(xs[i], ys[j], 0.0));
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * GRID * GRID);
}
BENCHMARK(BM_Noise_LibnoisePerlinOneOctave);

}  // namespace
