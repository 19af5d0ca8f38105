#pragma once
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/physics/DebugLine.h"

namespace engine {
class RenderSystem;
}

namespace pedalwing {

// The debug view's physics layer: while the renderer's debug view is on (F3), hands the physics world's
// colliders, contacts and joints to the renderer's debug lines each frame, after the frame's physics steps.
class PhysicsDebugView : public engine::EngineSystem {
 public:
  explicit PhysicsDebugView(const engine::RenderSystem& renderer) : renderer(&renderer) {}
  void Animate(float deltaSeconds) override;

 private:
  const engine::RenderSystem* renderer;
  std::vector<engine::DebugLine> lines;
};

}  // namespace pedalwing
