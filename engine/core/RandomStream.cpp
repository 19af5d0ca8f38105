#include "engine/core/RandomStream.h"

namespace engine {
namespace {

uint32_t RotateLeft(uint32_t value, int shift) { return (value << shift) | (value >> (32 - shift)); }

uint64_t SplitMix64(uint64_t& x) {
  x += 0x9E3779B97F4A7C15ull;
  uint64_t z = x;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr uint32_t VALUE_STEPS = (1u << 24) - 1;

}  // namespace

RandomStream::RandomStream(int32_t seed) { InitState(seed); }

void RandomStream::InitState(int32_t seed) {
  // The seed's bits, not its value, so negative seeds are as good as positive ones.
  uint64_t x = static_cast<uint32_t>(seed);
  const uint64_t first = SplitMix64(x);
  const uint64_t second = SplitMix64(x);
  state.words = {static_cast<uint32_t>(first), static_cast<uint32_t>(first >> 32), static_cast<uint32_t>(second),
                 static_cast<uint32_t>(second >> 32)};
  if (state == RandomState{}) state.words[0] = 1;
}

void RandomStream::SetState(const RandomState& newState) {
  if (newState == RandomState{}) {
    InitState(0);
    return;
  }
  state = newState;
}

uint32_t RandomStream::NextUInt() {
  auto& s = state.words;
  const uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = RotateLeft(s[3], 11);
  return result;
}

int32_t RandomStream::Range(int32_t min, int32_t maxExclusive) {
  if (maxExclusive <= min) return min;
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - static_cast<int64_t>(min));
  // Lemire's multiply-and-reject: no modulo bias, and integer-only, so identical everywhere.
  uint64_t product = static_cast<uint64_t>(NextUInt()) * span;
  uint32_t low = static_cast<uint32_t>(product);
  if (low < span) {
    const uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<uint64_t>(NextUInt()) * span;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

float RandomStream::Value() {
  // 24 bits fit a float exactly; dividing by 2^24 - 1 rather than 2^24 makes 1 itself reachable.
  return static_cast<float>(NextUInt() >> 8) / static_cast<float>(VALUE_STEPS);
}

float RandomStream::Range(float min, float max) {
  const float t = Value();
  // The weighted form gives exactly min at t = 0 and exactly max at t = 1, and cannot overflow for far-apart
  // ends; the clamp keeps rounding in between from stepping outside.
  const float value = min * (1.0f - t) + max * t;
  const float low = min < max ? min : max;
  const float high = min < max ? max : min;
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

}  // namespace engine
