#include "engine/render/MeshRenderer.h"

#include <map>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ModelRecipe.h"

namespace engine {
namespace {
// One renderer mesh per recipe while anything draws it, by the recipe's instance id (never reused).
std::shared_ptr<Mesh> SharedMesh(const ModelRecipe& recipe) {
  static std::map<uint64_t, std::weak_ptr<Mesh>> meshes;
  std::weak_ptr<Mesh>& slot = meshes[recipe.InstanceId()];
  if (std::shared_ptr<Mesh> existing = slot.lock()) return existing;
  auto mesh = std::make_shared<Mesh>(recipe.Mesh(), recipe.Path());
  slot = mesh;
  return mesh;
}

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
  if (!mesh || !IsAttached()) return BoundingBox();  // an authored model has no bounds until resolved
  return mesh->Bounds().Transformed(GetTransform().LocalToWorldMatrix());
}

bool MeshRenderer::ResolveContent() {
  if (!mesh) {
    const ModelRecipe* recipe = model.Get();
    if (!recipe) return false;
    mesh = SharedMesh(*recipe);
  }
  if (!material) material = materialSettings.Shared();
  return true;
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type) {
  type.Field("model", &MeshRenderer::model)
      .Field("material", &MeshRenderer::materialSettings)
      .Field("castShadows", &MeshRenderer::castShadows, true)
      .Field("receiveShadows", &MeshRenderer::receiveShadows, true)
      .Field("enabled", &MeshRenderer::enabled, true);
}

const std::vector<MeshRenderer*>& MeshRenderer::AllRenderers() { return Registry(); }

}  // namespace engine
