/*
 * Keeps one of three buttons marked as the current graphics level. Start only shows the level the
 * game manager reports, while a press goes through SetQuality, which changes the level first and
 * then moves the mark. Without a manager the mark stays where it is.
 */
#include "game/ui/menus/GraphicsQualityChanger.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/flow/GameManager.h"
#include "game/ui/common/UIButton.h"

namespace game {

void GraphicsQualityChanger::Reflect(engine::TypeBuilder<GraphicsQualityChanger>& type) {
  type.Field("qualityButtons", &GraphicsQualityChanger::qualityButtons);
}

void GraphicsQualityChanger::Start() {
  const GameManager* manager = GameManager::Instance();
  if (!manager) {
    engine::Log::Warning("GraphicsQualityChanger: no GameManager; the quality buttons show no level");
    return;
  }
  UpdateButtons(manager->QualityLevel());
}

void GraphicsQualityChanger::SetQuality(Enums::QualityLevel level) {
  GameManager* manager = GameManager::Instance();
  if (!manager) {
    engine::Log::Warning("GraphicsQualityChanger: no GameManager to change the quality with");
    return;
  }
  manager->ChangeQualitySetting(level);
  UpdateButtons(level);
}

UIButton* GraphicsQualityChanger::ButtonAt(int index) const {
  // Negative and too large indices give null, which lets UpdateButtons pass on unchecked levels.
  if (index < 0 || index >= static_cast<int>(qualityButtons.size())) return nullptr;
  return qualityButtons[static_cast<size_t>(index)].Get();
}

void GraphicsQualityChanger::UpdateButtons(Enums::QualityLevel newQualityLevel) {
  const int index = static_cast<int>(newQualityLevel);
  // Deselecting comes first, so choosing the current level again leaves its button selected. Going
  // from index 0 to 2 clears button 0 and then marks button 2.
  if (UIButton* previous = ButtonAt(selectedIndex)) previous->SetSelected(false);
  // A stored level outside the three selects no button.
  if (UIButton* chosen = ButtonAt(index)) chosen->SetSelected(true);
  selectedIndex = index;
}

}  // namespace game
