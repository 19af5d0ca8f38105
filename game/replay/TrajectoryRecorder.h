#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

class Bicycle;

// Folds the bicycle's pose after every physics step into a 64-bit hash (FNV-1a over the bits of its position
// and rotation), so two runs can be compared step for step by one number, and keeps the greatest height above
// the ground the bicycle reached before the attempt ended.
class TrajectoryRecorder : public engine::Behaviour {
 public:
  static constexpr uint64_t HASH_BASIS = 14695981039346656037ull;
  static constexpr uint64_t HASH_PRIME = 1099511628211ull;

  engine::Ref<Bicycle> bike;

  std::string TypeName() const override { return "TrajectoryRecorder"; }
  void Start() override;

  // Starts a new trajectory.
  void Restart();
  uint64_t Hash() const { return hash; }
  uint64_t Steps() const { return steps; }
  // Metres above the terrain under it (the bicycle's altitude), the most of any step of the live attempt.
  float MaxHeight() const { return maxHeight; }

  static uint64_t Fold(uint64_t hash, float value);

 private:
  engine::Routine RecordSteps();

  uint64_t hash = HASH_BASIS;
  uint64_t steps = 0;
  float maxHeight = 0.0f;
};

}  // namespace game
