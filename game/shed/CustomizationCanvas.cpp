/*
 * Steps through outfits and scarves, previews each choice on the rider at once, and writes both to
 * the preferences only in Save. The outfit is stored by its index. The scarf is handled as a
 * position in the list of available scarves, while the entry at that position is what gets stored
 * and applied. LoadIndexes has to fill that list before a scarf is looked up, so Save and
 * SwitchScarf call it when the list is empty.
 */
#include "game/shed/CustomizationCanvas.h"

#include <algorithm>

#include "engine/reflect/TypeBuilder.h"
#include "game/core/Constants.h"
#include "game/progress/PrefsManager.h"
#include "game/rider/OutfitChanger.h"
#include "game/rider/ScarfMaterialChanger.h"
#include "game/shed/Interactable.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool state) {
  if (engine::SceneObject* target = object.Get()) target->SetActive(state);
}

}  // namespace

void CustomizationCanvas::Reflect(engine::TypeBuilder<CustomizationCanvas>& type) {
  type.Base<MenuCanvas>()
      .Field("outfits", &CustomizationCanvas::outfits)
      .Field("scarf", &CustomizationCanvas::scarf)
      .Field("prevOutfitBtn", &CustomizationCanvas::prevOutfitBtn)
      .Field("nextOutfitBtn", &CustomizationCanvas::nextOutfitBtn)
      .Field("prevScarfBtn", &CustomizationCanvas::prevScarfBtn)
      .Field("nextScarfBtn", &CustomizationCanvas::nextScarfBtn)
      .Field("saveBtn", &CustomizationCanvas::saveBtn);
}

void CustomizationCanvas::Start() {
  LoadIndexes();
  SwitchOutfit();
  SwitchScarf();
}

void CustomizationCanvas::LoadIndexes() {
  outfitIndex = PrefsManager::GetInt(Constants::KEY_CUSTOMIZATION_OUTFIT);
  availableScarfIndexes = {0};
  // Completing the game inserts an entry ahead of the last one, which moves from position 1 to 2.
  // Positions therefore depend on progress, which is why Save stores the entry instead.
  if (PrefsManager::GetBool(Constants::KEY_GAME_COMPLETED)) availableScarfIndexes.push_back(GAME_COMPLETED_SCARF);
  availableScarfIndexes.push_back(ALWAYS_AVAILABLE_SCARF);
  const int stored = PrefsManager::GetInt(Constants::KEY_CUSTOMIZATION_SCARF);
  const auto found = std::find(availableScarfIndexes.begin(), availableScarfIndexes.end(), stored);
  // A stored scarf that is not in the list falls back to position 0.
  scarfIndex = found == availableScarfIndexes.end() ? 0 : static_cast<int>(found - availableScarfIndexes.begin());
}

void CustomizationCanvas::NextOutfit() {
  // The outer max covers an empty outfit list: with a count of 0, min(0 + 1, -1) gives -1, which
  // is raised to 0.
  outfitIndex = std::max(std::min(outfitIndex + 1, OutfitsCount() - 1), 0);
  SwitchOutfit();
}

void CustomizationCanvas::PrevOutfit() {
  outfitIndex = std::max(outfitIndex - 1, 0);
  SwitchOutfit();
}

void CustomizationCanvas::NextScarf() {
  scarfIndex = std::min(scarfIndex + 1, ScarfCount() - 1);
  SwitchScarf();
}

void CustomizationCanvas::PrevScarf() {
  scarfIndex = std::max(scarfIndex - 1, 0);
  SwitchScarf();
}

void CustomizationCanvas::Save() {
  // Loading also restores the stored outfit index, so an early press does not overwrite it with
  // the initial value.
  if (availableScarfIndexes.empty()) LoadIndexes();  // pressed before the first frame
  PrefsManager::SaveInt(Constants::KEY_CUSTOMIZATION_OUTFIT, outfitIndex);
  PrefsManager::SaveInt(Constants::KEY_CUSTOMIZATION_SCARF, availableScarfIndexes[static_cast<size_t>(scarfIndex)]);
  if (Interactable* owner = interactable.Get()) owner->ExitInteractionMode();
}

void CustomizationCanvas::SwitchOutfit() {
  UpdateOutfitsUI();
  if (OutfitChanger* changer = outfits.Get()) changer->SwitchOutfit(outfitIndex);
}

void CustomizationCanvas::SwitchScarf() {
  // This must come before the arrows are updated, since loading replaces scarfIndex as well as the
  // list.
  if (availableScarfIndexes.empty()) LoadIndexes();
  UpdateScarfUI();
  if (ScarfMaterialChanger* changer = scarf.Get())
    changer->ChangeScarf(availableScarfIndexes[static_cast<size_t>(scarfIndex)]);
}

void CustomizationCanvas::UpdateOutfitsUI() {
  Show(prevOutfitBtn, outfitIndex > 0);
  // At the last outfit the arrow is hidden; with no outfits, 0 < -1 is false and it is hidden too.
  Show(nextOutfitBtn, outfitIndex < OutfitsCount() - 1);
  Show(saveBtn, true);
}

void CustomizationCanvas::UpdateScarfUI() {
  Show(prevScarfBtn, scarfIndex > 0);
  Show(nextScarfBtn, scarfIndex < ScarfCount() - 1);
}

int CustomizationCanvas::OutfitsCount() const {
  const OutfitChanger* changer = outfits.Get();
  return changer ? changer->OutfitsCount() : 0;
}

}  // namespace game
