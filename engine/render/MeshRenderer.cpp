#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
std::vector<MeshRenderer*>& Registry() {
  static std::vector<MeshRenderer*> renderers;
  return renderers;
}
}  // namespace

MeshRenderer::MeshRenderer() {
  registrySlot = Registry().size();
  Registry().push_back(this);
}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) : MeshRenderer() {
  this->mesh = std::move(mesh);
  this->material = std::move(material);
}

MeshRenderer::~MeshRenderer() {
  // Swap with the last: the renderer sorts what it draws, so registry order does not matter.
  auto& renderers = Registry();
  MeshRenderer* last = renderers.back();
  renderers[registrySlot] = last;
  last->registrySlot = registrySlot;
  renderers.pop_back();
}

Material& MeshRenderer::OwnMaterial() {
  if (!ownsMaterial) {
    material = material ? material->Clone() : std::make_shared<Material>();
    ownsMaterial = true;
  }
  return *material;
}

bool MeshRenderer::IsActiveAndEnabled() const { return enabled && IsAttached() && GetSceneObject().ActiveInHierarchy(); }

BoundingBox MeshRenderer::WorldBounds() const {
  if (!mesh || !IsAttached()) return BoundingBox();
  return mesh->Bounds().Transformed(GetTransform().LocalToWorldMatrix());
}

const std::vector<MeshRenderer*>& MeshRenderer::AllRenderers() { return Registry(); }

}  // namespace engine
