#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class MaterialAsset;
class MeshRenderer;
}  // namespace engine

namespace game {

// Dresses a rider model in the stored outfit and scarf when its scene starts. Outfit B comes with its own
// headgear: on the bicycle's rider the flat cap and the hair are then never drawn, not even when the cap flies
// off.
class TolvaneClothes : public engine::Behaviour {
 public:
  static constexpr int OUTFIT_B = 1;

  // True on the rider that sits on the bicycle (whose BicycleRider names the cap and the hair).
  bool BicycleRider = false;
  engine::Ref<engine::SceneObject> OutfitA;
  engine::Ref<engine::SceneObject> OutfitB;
  // May be absent.
  engine::Ref<engine::MeshRenderer> scarfRenderer;
  // Scarf 0, 1 and 2.
  engine::Ref<engine::MaterialAsset> ScarfAMaterial;
  engine::Ref<engine::MaterialAsset> ScarfBMaterial;
  engine::Ref<engine::MaterialAsset> ScarfCMaterial;
  // The scarf's pieces that are drawn apart from scarfRenderer because they move on their own.
  std::vector<engine::Ref<engine::MeshRenderer>> otherScarfRenderers;

  static void Reflect(engine::TypeBuilder<TolvaneClothes>& type);
  std::string TypeName() const override { return "TolvaneClothes"; }

  void Start() override;

 private:
  void HideCapAndHair() const;
  void DressScarf() const;
};

}  // namespace game
