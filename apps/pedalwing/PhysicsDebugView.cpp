/*
 * Collects the physics world's debug lines into a buffer reused between frames and draws them,
 * doing nothing while the debug view is off.
 */
#include "apps/pedalwing/PhysicsDebugView.h"

#include "engine/physics/Physics.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderSystem.h"

namespace pedalwing {

void PhysicsDebugView::Animate(float deltaSeconds) {
  (void)deltaSeconds;
  if (!renderer->DebugViewEnabled()) return;
  lines.clear();
  engine::Physics::CollectDebugLines(lines);
  for (const engine::DebugLine& line : lines) engine::DebugDraw::Line(line.from, line.to, line.color);
}

}  // namespace pedalwing
