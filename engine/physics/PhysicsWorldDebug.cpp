// Debug lines: Bullet's own drawing of colliders, contacts and joints, collected as lines.
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {
namespace {

// Adapts Bullet's drawing callbacks to a list of lines. It appends to the caller's vector without
// clearing it and keeps only a reference, so the vector must outlive it.
class LineCollector : public btIDebugDraw {
 public:
  explicit LineCollector(std::vector<DebugLine>& target) : lines(target) {}
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
    lines.push_back({FromBt(from), FromBt(to), Color(color.x(), color.y(), color.z(), 1.0f)});
  }
  void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar, int,
                        const btVector3& color) override {
    // A contact becomes a line of length 0.2 along its normal; the penetration distance and
    // lifetime Bullet passes are ignored.
    lines.push_back({FromBt(point), FromBt(point + normal * 0.2f), Color(color.x(), color.y(), color.z(), 1.0f)});
  }
  void reportErrorWarning(const char* text) override { Log::Warning(fmt::format("Physics: {}", text)); }
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int mode) override { debugMode = mode; }
  int getDebugMode() const override { return debugMode; }

 private:
  std::vector<DebugLine>& lines;
  int debugMode = 0;
};

}  // namespace

void PhysicsWorld::CollectDebugLines(std::vector<DebugLine>& lines, unsigned flags) {
  // Pending changes are applied first, so the lines show the components as they are now.
  Flush();
  LineCollector collector(lines);
  int mode = 0;
  if (flags & DEBUG_DRAW_COLLIDERS) mode |= btIDebugDraw::DBG_DrawWireframe;
  if (flags & DEBUG_DRAW_CONTACTS) mode |= btIDebugDraw::DBG_DrawContactPoints;
  if (flags & DEBUG_DRAW_JOINTS) mode |= btIDebugDraw::DBG_DrawConstraints | btIDebugDraw::DBG_DrawConstraintLimits;
  collector.setDebugMode(mode);
  impl->world.setDebugDrawer(&collector);
  impl->world.debugDrawWorld();
  // The collector lives on the stack, so Bullet must let go of it before this method returns.
  impl->world.setDebugDrawer(nullptr);
}

}  // namespace engine
