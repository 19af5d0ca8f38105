#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/ui/common/MenuCanvas.h"

namespace game {

class OutfitChanger;
class ScarfMaterialChanger;

// The wardrobe's screen: arrows step (without wrap-around) through the outfits and through the scarves the
// player has, dressing the shed's rider model at each step; nothing is stored until Save. Scarf 1 is earned by
// completing the game.
class CustomizationCanvas : public MenuCanvas {
 public:
  static constexpr int GAME_COMPLETED_SCARF = 1;
  static constexpr int ALWAYS_AVAILABLE_SCARF = 2;

  engine::Ref<OutfitChanger> outfits;
  engine::Ref<ScarfMaterialChanger> scarf;
  engine::Ref<engine::SceneObject> prevOutfitBtn;
  engine::Ref<engine::SceneObject> nextOutfitBtn;
  engine::Ref<engine::SceneObject> prevScarfBtn;
  engine::Ref<engine::SceneObject> nextScarfBtn;
  engine::Ref<engine::SceneObject> saveBtn;

  static void Reflect(engine::TypeBuilder<CustomizationCanvas>& type);
  std::string TypeName() const override { return "CustomizationCanvas"; }

  void Start() override;

  void NextOutfit();
  void PrevOutfit();
  void NextScarf();
  void PrevScarf();
  // Stores the shown outfit and scarf (unflushed) and closes the screen.
  void Save();

  const std::vector<int>& AvailableScarfIndexes() const { return availableScarfIndexes; }
  int OutfitIndex() const { return outfitIndex; }
  // A position in AvailableScarfIndexes, not a scarf number.
  int ScarfIndex() const { return scarfIndex; }

 private:
  void LoadIndexes();
  void SwitchOutfit();
  void SwitchScarf();
  void UpdateOutfitsUI();
  void UpdateScarfUI();
  int OutfitsCount() const;
  int ScarfCount() const { return static_cast<int>(availableScarfIndexes.size()); }

  std::vector<int> availableScarfIndexes;
  int outfitIndex = 0;
  int scarfIndex = 0;
};

}  // namespace game
