/*
 * Ties a TrailRibbon to an object's transform. LateUpdate feeds the ribbon the current position
 * and game time, and AppendTriangles builds its geometry on request. A registry lists the trails
 * from construction to destruction, disabled ones included.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"

namespace engine {
namespace {
// Holds plain pointers and owns nothing. Creating or destroying a trail changes the vector, so
// neither may happen while looping over it.
std::vector<TrailRenderer*>& Registry() {
  static std::vector<TrailRenderer*> trails;
  return trails;
}
}  // namespace

TrailRenderer::TrailRenderer() { Registry().push_back(this); }

TrailRenderer::~TrailRenderer() {
  auto& trails = Registry();
  trails.erase(std::remove(trails.begin(), trails.end(), this), trails.end());
}

void TrailRenderer::LateUpdate() { ribbon.Advance(GetTransform().Position(), Time::GameTime(), *this, emitting); }

void TrailRenderer::AppendTriangles(const Vector3& cameraPosition, float now, std::vector<float>& out) const {
  const Vector3 head = GetTransform().Position();
  ribbon.AppendTriangles(emitting ? &head : nullptr, now, *this, Color(1.0f), cameraPosition, out);
}

const std::shared_ptr<Material>& TrailRenderer::SharedMaterial() {
  // Fetched once and kept: later changes to materialSettings do not fetch another.
  // SetSharedMaterial(nullptr) makes the next call fetch again.
  if (!material) material = materialSettings.Shared();
  return material;
}

MaterialSettings TrailRenderer::DefaultMaterial() {
  MaterialSettings settings;
  settings.shader = "trail";
  settings.transparent = true;
  settings.doubleSided = true;
  return settings;
}

void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& type) {
  type.Base<TrailSettings>()
      .Field("emitting", &TrailRenderer::emitting, true)
      .Field("material", &TrailRenderer::materialSettings, DefaultMaterial());
}

const std::vector<TrailRenderer*>& TrailRenderer::AllTrailRenderers() { return Registry(); }

}  // namespace engine
