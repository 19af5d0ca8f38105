#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

class LocalizedText;
class UIButton;

// The settings screen's tutorial line: how far the tutorial got (ready, in progress, done) and the button
// that starts it again from its first step, which only a begun tutorial offers.
class TutorialRestarter : public engine::Behaviour {
 public:
  engine::Ref<UIButton> restartBtn;
  engine::Ref<LocalizedText> tutorialStatusTxt;

  static void Reflect(engine::TypeBuilder<TutorialRestarter>& type);
  std::string TypeName() const override { return "TutorialRestarter"; }

  void Start() override;

  void Init();
  void RestartTutorial();

  // The status entry for the last completed step (0: none).
  static const std::string& StatusKey(int completedIndex);
};

}  // namespace game
