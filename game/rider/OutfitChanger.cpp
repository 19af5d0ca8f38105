/*
 * Reads the stored outfit number once in Start and switches the listed objects on or off to match
 * it.
 */
#include "game/rider/OutfitChanger.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/core/Constants.h"
#include "game/progress/PrefsManager.h"

namespace game {

void OutfitChanger::Reflect(engine::TypeBuilder<OutfitChanger>& type) {
  type.Field("outfits", &OutfitChanger::outfits);
}

void OutfitChanger::Start() { SwitchOutfit(PrefsManager::GetInt(Constants::KEY_CUSTOMIZATION_OUTFIT)); }

void OutfitChanger::SwitchOutfit(int outfitIndex) {
  // An empty entry is skipped but still takes up its number, so later outfits keep theirs.
  for (int i = 0; i < OutfitsCount(); ++i)
    if (engine::SceneObject* outfit = outfits[static_cast<size_t>(i)].Get()) outfit->SetActive(i == outfitIndex);
}

}  // namespace game
