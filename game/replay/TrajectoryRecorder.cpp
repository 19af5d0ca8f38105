/*
 * Runs one endless routine that wakes after each physics step and adds the bicycle's pose to the
 * running hash. Restart resets the numbers and leaves the routine going.
 */
#include "game/replay/TrajectoryRecorder.h"

#include <cstring>

#include "engine/core/MathTypes.h"
#include "engine/core/Transform.h"
#include "game/bicycle/Bicycle.h"

namespace game {

void TrajectoryRecorder::Start() { StartRoutine(RecordSteps()); }

void TrajectoryRecorder::Restart() {
  hash = HASH_BASIS;
  steps = 0;
  maxHeight = 0.0f;
}

uint64_t TrajectoryRecorder::Fold(uint64_t hash, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  for (int byte = 0; byte < 4; ++byte) {
    // The bytes are taken lowest first by shifting, so the machine's byte order does not change
    // the hash.
    hash ^= (bits >> (8 * byte)) & 0xffu;
    hash *= HASH_PRIME;
  }
  return hash;
}

engine::Routine TrajectoryRecorder::RecordSteps() {
  for (;;) {
    // After the step, once its contacts were delivered: the pose the step produced.
    co_await engine::NextPhysicsStep{};
    const Bicycle* own = bike.Get();
    // Without a bicycle the step is neither hashed nor counted, but the routine keeps waiting for
    // the next.
    if (!own) continue;
    const engine::Transform& transform = own->GetTransform();
    const engine::Vector3 position = transform.Position();
    const engine::Quaternion rotation = transform.Rotation();
    for (const float value : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w})
      hash = Fold(hash, value);
    ++steps;
    if (!own->AttemptEnded() && own->GetAltitude() > maxHeight) maxHeight = own->GetAltitude();
  }
}

}  // namespace game
