#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/core/Enums.h"

namespace game {

class UIButton;

// The settings screen's three graphics quality buttons (Low, Medium, High, in that order): a press applies and
// stores the level through the game manager and shows it as the selected one.
class GraphicsQualityChanger : public engine::Behaviour {
 public:
  std::array<engine::Ref<UIButton>, 3> qualityButtons;

  static void Reflect(engine::TypeBuilder<GraphicsQualityChanger>& type);
  std::string TypeName() const override { return "GraphicsQualityChanger"; }

  void Start() override;

  void SetLowQuality() { SetQuality(Enums::QualityLevel::Low); }
  void SetMediumQuality() { SetQuality(Enums::QualityLevel::Medium); }
  void SetHighQuality() { SetQuality(Enums::QualityLevel::High); }

  int SelectedIndex() const { return selectedIndex; }

 private:
  void SetQuality(Enums::QualityLevel level);
  void UpdateButtons(Enums::QualityLevel newQualityLevel);
  UIButton* ButtonAt(int index) const;

  int selectedIndex = 0;
};

}  // namespace game
