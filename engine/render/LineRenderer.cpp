#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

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

bool LineRenderer::IsActiveAndEnabled() const { return enabled && IsAttached() && GetSceneObject().ActiveInHierarchy(); }

const std::vector<LineRenderer*>& LineRenderer::AllLineRenderers() { return Registry(); }

}  // namespace engine
