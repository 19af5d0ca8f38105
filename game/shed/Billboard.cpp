/*
 * Turns the object each update; without a main camera it keeps its last rotation.
 */
#include "game/shed/Billboard.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

void Billboard::Update() {
  if (const engine::Camera* camera = engine::Camera::Main()) GetTransform().LookAt(camera->GetTransform().Position());
}

}  // namespace game
