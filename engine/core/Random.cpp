/*
 * Forwards the static calls to one shared RandomStream, so draws and state changes from different
 * callers advance a single sequence.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine {

RandomStream& Random::Default() {
  // Built on first use; the clock count is narrowed to its low 32 bits for the seed.
  static RandomStream stream(
      static_cast<int32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  return stream;
}

void Random::InitState(int32_t seed) { Default().InitState(seed); }
RandomState Random::GetState() { return Default().GetState(); }
void Random::SetState(const RandomState& state) { Default().SetState(state); }
int32_t Random::Range(int32_t min, int32_t maxExclusive) { return Default().Range(min, maxExclusive); }
float Random::Range(float min, float max) { return Default().Range(min, max); }
float Random::Value() { return Default().Value(); }

}  // namespace engine
