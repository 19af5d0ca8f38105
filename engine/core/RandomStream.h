#pragma once
#include <array>
#include <cstdint>

namespace engine {

// The whole state of a RandomStream: saving and restoring it replays the same draws.
struct RandomState {
  std::array<uint32_t, 4> words{};
  bool operator==(const RandomState&) const = default;
};

// One independent stream of uniform draws: xoshiro128** seeded through splitmix64, with our own mapping onto
// ranges. No standard-library distributions, whose results differ between standard libraries: a seed gives
// the same draws on every platform and compiler.
class RandomStream {
 public:
  explicit RandomStream(int32_t seed = 0);

  void InitState(int32_t seed);
  RandomState GetState() const { return state; }
  // An all-zero state would only ever draw zeros; it is replaced by the state of seed 0.
  void SetState(const RandomState& newState);

  // Whole number in [min, maxExclusive); min when maxExclusive <= min. Unbiased over the full int range.
  int32_t Range(int32_t min, int32_t maxExclusive);
  // Float in [min, max], both ends reachable; with min > max, in [max, min].
  float Range(float min, float max);
  // Float in [0, 1], both ends included, in steps of 1 / (2^24 - 1).
  float Value();

  uint32_t NextUInt();

 private:
  RandomState state;
};

}  // namespace engine
