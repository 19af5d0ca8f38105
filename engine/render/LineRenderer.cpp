/*
 * Holds a line's reflected settings and keeps a static list of existing line renderers, which each
 * joins on construction and leaves on destruction. Nothing is drawn here.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {
std::vector<LineRenderer*>& Registry() {
  static std::vector<LineRenderer*> lines;
  return lines;
}
}  // namespace

LineRenderer::LineRenderer() { Registry().push_back(this); }

LineRenderer::~LineRenderer() {
  auto& lines = Registry();
  lines.erase(std::remove(lines.begin(), lines.end(), this), lines.end());
}

bool LineRenderer::IsActiveAndEnabled() const {
  return enabled && IsAttached() && GetSceneObject().ActiveInHierarchy();
}

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& type) {
  type.Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace, true)
      .Field("loop", &LineRenderer::loop, false)
      .Field("startColor", &LineRenderer::startColor, Color(1.0f))
      .Field("endColor", &LineRenderer::endColor, Color(1.0f))
      .Field("enabled", &LineRenderer::enabled, true);
}

// This is the live list, disabled lines included: creating or destroying a line renderer while
// looping over it invalidates the iterators.
const std::vector<LineRenderer*>& LineRenderer::AllLineRenderers() { return Registry(); }

}  // namespace engine
