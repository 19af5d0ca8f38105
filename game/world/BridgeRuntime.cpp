#include "game/world/BridgeRuntime.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/world/BridgeEnd.h"

namespace game {
namespace {
// The bridge model spans along its local x; LookAt aims its local z.
constexpr float SPAN_AXIS_TURN = -90.0f;
}  // namespace

void BridgeRuntime::Start() {
  engine::SceneObject* parent = GetSceneObject().Parent();
  if (parent) {
    for (const auto& sibling : parent->Children())
      if (auto* end = sibling->GetComponent<BridgeEnd>()) bridgeEnd = engine::Ref<BridgeEnd>(end);
  }
  if (!bridgeEnd) {
    engine::Log::Error("Bridge end not found!");
    return;
  }
  engine::Transform& transform = GetTransform();
  transform.LookAt(bridgeEnd->GetTransform().Position(), engine::Vector3(0.0f, 1.0f, 0.0f));
  transform.Rotate(engine::Vector3(0.0f, 1.0f, 0.0f), SPAN_AXIS_TURN, engine::Space::Self);
}

}  // namespace game
