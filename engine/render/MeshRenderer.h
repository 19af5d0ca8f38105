#pragma once
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/BoundingBox.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialSettings.h"
#include "engine/render/Mesh.h"

namespace engine {

class ModelRecipe;
template <class T>
class TypeBuilder;

// Draws a mesh at its object's pose with one material per sub-mesh (material slot n draws sub-mesh n; a mesh
// with more sub-meshes than the renderer has materials draws the rest in its last one, and materials beyond
// the sub-meshes are unused). Code hands it a mesh and materials; content names a model recipe and material
// settings instead ("material" for a single slot, or "materials", one per slot, which then replaces it), and
// the renderer resolves those to the recipe's shared mesh and the settings' shared materials when it first
// needs them.
class MeshRenderer : public Component {
 public:
  MeshRenderer();
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> materials);
  ~MeshRenderer() override;
  std::string TypeName() const override { return "MeshRenderer"; }

  std::shared_ptr<Mesh> mesh;
  bool castShadows = true;
  bool receiveShadows = true;
  // Authored: the model to draw and how (used when no mesh or material was given in code).
  Ref<ModelRecipe> model;
  MaterialSettings materialSettings;
  std::vector<MaterialSettings> materialSlotSettings;

  // The materials other renderers may share, one per slot.
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> values);
  // Slot 0's.
  std::shared_ptr<Material> SharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }
  void SetSharedMaterial(std::shared_ptr<Material> value) { SetSharedMaterial(0, std::move(value)); }
  // One slot's; setting a slot past the end adds slots up to it (those between take the last material).
  void SetSharedMaterial(size_t slot, std::shared_ptr<Material> value);
  // The material sub-mesh n draws with (the last slot's past the end; null with none).
  const Material* MaterialFor(int subMesh) const {
    if (subMesh <= 0 || materials.size() <= 1) return firstMaterial;
    return materials[std::min(static_cast<size_t>(subMesh), materials.size() - 1)].get();
  }
  int MaterialCount() const { return static_cast<int>(materials.size()); }
  // A slot's own material: copied from the shared one on first use, so changing it changes only this object
  // (a copy is also drawn in its own batch).
  Material& OwnMaterial(size_t slot = 0);

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value) { enabled = value; }
  bool IsActiveAndEnabled() const;
  // The mesh's bounds in world space at the object's current pose; empty without a mesh.
  BoundingBox WorldBounds() const;

  // Takes the authored model's mesh and the settings' materials where none were given; true when a mesh is
  // there to draw.
  bool ResolveContent();

  static void Reflect(TypeBuilder<MeshRenderer>& type);
  static const std::vector<MeshRenderer*>& AllRenderers();

 private:
  void MaterialsChanged() { firstMaterial = materials.empty() ? nullptr : materials.front().get(); }

  std::vector<std::shared_ptr<Material>> materials;
  // Slot 0's, kept beside the renderer: what nearly every draw asks for, without a trip to the list.
  const Material* firstMaterial = nullptr;
  std::vector<bool> ownsMaterial;  // per slot
  bool enabled = true;
  size_t registrySlot = 0;
};

}  // namespace engine
