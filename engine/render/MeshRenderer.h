#pragma once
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

// Draws a mesh at its object's pose with a material. Code hands it a mesh and a material; content names a
// model recipe and material settings instead, and the renderer resolves those to the recipe's shared mesh and
// the settings' shared material when it first needs them.
class MeshRenderer : public Component {
 public:
  MeshRenderer();
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
  ~MeshRenderer() override;
  std::string TypeName() const override { return "MeshRenderer"; }

  std::shared_ptr<Mesh> mesh;
  bool castShadows = true;
  bool receiveShadows = true;
  // Authored: the model to draw and how (used when no mesh or material was given in code).
  Ref<ModelRecipe> model;
  MaterialSettings materialSettings;

  // The material other renderers may share.
  const std::shared_ptr<Material>& SharedMaterial() const { return material; }
  void SetSharedMaterial(std::shared_ptr<Material> value) {
    material = std::move(value);
    ownsMaterial = false;
  }
  // This renderer's own material: copied from the shared one on first use, so changing it changes only this
  // object (a copy is also drawn in its own batch).
  Material& OwnMaterial();

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value) { enabled = value; }
  bool IsActiveAndEnabled() const;
  // The mesh's bounds in world space at the object's current pose; empty without a mesh.
  BoundingBox WorldBounds() const;

  // Takes the authored model's mesh and the settings' material where none were given; true when a mesh is
  // there to draw.
  bool ResolveContent();

  static void Reflect(TypeBuilder<MeshRenderer>& type);
  static const std::vector<MeshRenderer*>& AllRenderers();

 private:
  std::shared_ptr<Material> material;
  bool ownsMaterial = false;
  bool enabled = true;
  size_t registrySlot = 0;
};

}  // namespace engine
