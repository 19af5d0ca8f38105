#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class MaterialAsset;
class MeshRenderer;
}  // namespace engine

namespace game {

// Dresses a scarf mesh in the materials of a scarf number, slot by slot: the stored number when the scene
// starts, then whichever the customization screen asks for. Scarf 1 wears its own materials only once the game
// has been completed, the default ones before.
class ScarfMaterialChanger : public engine::Behaviour {
 public:
  static constexpr int GAME_COMPLETED_SCARF = 1;
  static constexpr int SCARF_C = 2;

  // One material per slot for scarf 2, for scarf 1 after the game's completion, and for the rest.
  std::vector<engine::Ref<engine::MaterialAsset>> scarfCMats;
  std::vector<engine::Ref<engine::MaterialAsset>> gameCompletedMats;
  std::vector<engine::Ref<engine::MaterialAsset>> defaultMats;
  // The scarf's other pieces, drawn apart from the mesh on this object because they move on their own; they
  // wear the same materials.
  std::vector<engine::Ref<engine::MeshRenderer>> otherRenderers;

  static void Reflect(engine::TypeBuilder<ScarfMaterialChanger>& type);
  std::string TypeName() const override { return "ScarfMaterialChanger"; }

  void Start() override;

  // Applies the stored scarf number.
  void ChangeMaterials();
  void ChangeScarf(int scarfIndex);

 private:
  const std::vector<engine::Ref<engine::MaterialAsset>>& SourceFor(int scarfIndex) const;
  static void Apply(engine::MeshRenderer& renderer, const std::vector<engine::Ref<engine::MaterialAsset>>& source);
};

}  // namespace game
