/*
 * Ties a renderer to its mesh and materials and keeps the list of all living renderers.
 * Constructors enter the renderer in the registry and the destructor takes it out. Material
 * changes go through the setters or OwnMaterial, which keep the ownership flags and the cached
 * slot 0 pointer in step with the list. ResolveContent fills in whatever code did not provide.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <map>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ModelRecipe.h"

namespace engine {
namespace {
// One renderer mesh per recipe while anything draws it, by the recipe's instance id (never reused).
std::shared_ptr<Mesh> SharedMesh(const ModelRecipe& recipe) {
  // Weak pointers, so the table does not keep meshes alive. Once the last holder lets go, the next
  // call builds a new Mesh, with a new id, into the same slot.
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
  // Read before the push, so it is this renderer's own index; the destructor depends on it to
  // remove the entry without a search.
  registrySlot = Registry().size();
  Registry().push_back(this);
}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) : MeshRenderer() {
  this->mesh = std::move(mesh);
  // A null material leaves the list empty, so ResolveContent can still fill it from the settings.
  if (material) SetSharedMaterials({std::move(material)});
}

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> materials)
    : MeshRenderer() {
  this->mesh = std::move(mesh);
  SetSharedMaterials(std::move(materials));
}

MeshRenderer::~MeshRenderer() {
  // Swap with the last: the renderer sorts what it draws, so registry order does not matter.
  auto& renderers = Registry();
  MeshRenderer* last = renderers.back();
  renderers[registrySlot] = last;
  // The moved renderer must learn its new index, or its own destructor would remove the wrong
  // entry. When this renderer is itself the last, both assignments change nothing.
  last->registrySlot = registrySlot;
  renderers.pop_back();
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> values) {
  materials = std::move(values);
  ownsMaterial.assign(materials.size(), false);
  MaterialsChanged();
}

void MeshRenderer::SetSharedMaterial(size_t slot, std::shared_ptr<Material> value) {
  if (slot >= materials.size()) {
    // With slots 0 and 1 filled, setting slot 4 gives slots 2 and 3 the material of slot 1. With
    // no materials the slots between stay null.
    const std::shared_ptr<Material> last = materials.empty() ? nullptr : materials.back();
    materials.resize(slot + 1, last);
    ownsMaterial.resize(slot + 1, false);
  }
  materials[slot] = std::move(value);
  ownsMaterial[slot] = false;
  MaterialsChanged();
}

Material& MeshRenderer::OwnMaterial(size_t slot) {
  if (slot >= materials.size()) SetSharedMaterial(slot, materials.empty() ? nullptr : materials.back());
  // The flag makes the clone happen once; later calls return the same copy until a setter replaces
  // the slot. A null slot gets a default Material.
  if (!ownsMaterial[slot]) {
    materials[slot] = materials[slot] ? materials[slot]->Clone() : std::make_shared<Material>();
    ownsMaterial[slot] = true;
    // Slot 0's cached pointer would otherwise still point at the shared material just released.
    MaterialsChanged();
  }
  return *materials[slot];
}

bool MeshRenderer::IsActiveAndEnabled() const {
  return enabled && IsAttached() && GetSceneObject().ActiveInHierarchy();
}

BoundingBox MeshRenderer::WorldBounds() const {
  if (!mesh || !IsAttached()) return BoundingBox();  // an authored model has no bounds until resolved
  return mesh->Bounds().Transformed(GetTransform().LocalToWorldMatrix());
}

bool MeshRenderer::ResolveContent() {
  if (!mesh) {
    const ModelRecipe* recipe = model.Get();
    // Returns before touching the materials, so a later call can try again once the model is
    // there.
    if (!recipe) return false;
    mesh = SharedMesh(*recipe);
  }
  // Materials already present win. Editing the settings after this point changes nothing unless
  // the list is emptied first.
  if (materials.empty()) {
    if (materialSlotSettings.empty()) {
      SetSharedMaterials({materialSettings.Shared()});
    } else {
      std::vector<std::shared_ptr<Material>> resolved;
      for (const MaterialSettings& settings : materialSlotSettings) resolved.push_back(settings.Shared());
      SetSharedMaterials(std::move(resolved));
    }
  }
  return true;
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type) {
  type.Field("model", &MeshRenderer::model)
      .Field("material", &MeshRenderer::materialSettings)
      .Field("materials", &MeshRenderer::materialSlotSettings)
      .Field("castShadows", &MeshRenderer::castShadows, true)
      .Field("receiveShadows", &MeshRenderer::receiveShadows, true)
      .Field("enabled", &MeshRenderer::enabled, true);
}

// The live list, not a copy: creating a renderer may reallocate it and destroying one reorders it,
// so do neither while iterating.
const std::vector<MeshRenderer*>& MeshRenderer::AllRenderers() { return Registry(); }

}  // namespace engine
