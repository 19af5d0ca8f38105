/*
 * Keeps the parent-relative position and rotation read in Awake and writes both back in Restore,
 * leaving scale untouched.
 */
#include "game/rider/BoneTrasformMemory.h"

#include "engine/core/Transform.h"

namespace game {

void BoneTrasformMemory::Awake() {
  position = GetTransform().LocalPosition();
  rotation = GetTransform().LocalRotation();
}

void BoneTrasformMemory::Restore() {
  GetTransform().SetLocalPosition(position);
  GetTransform().SetLocalRotation(rotation);
}

}  // namespace game
