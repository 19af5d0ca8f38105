#pragma once
#include <cstdint>

#include "engine/core/RandomStream.h"

namespace engine {

// The process-wide stream every game draw goes through, so that one seed reproduces a whole run. Main thread
// only. Until InitState is called it starts from a seed taken from the clock, so plain runs differ.
class Random {
 public:
  static void InitState(int32_t seed);
  static RandomState GetState();
  static void SetState(const RandomState& state);

  // Whole number in [min, maxExclusive); min when maxExclusive <= min.
  static int32_t Range(int32_t min, int32_t maxExclusive);
  // Float in [min, max], both ends included.
  static float Range(float min, float max);
  // Float in [0, 1], both ends included.
  static float Value();

  // The stream itself, for code that hands it on.
  static RandomStream& Default();
};

}  // namespace engine
