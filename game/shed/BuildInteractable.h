#pragma once
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "game/shed/Interactable.h"

namespace engine {
class MeshRenderer;
}

namespace game {

// The build bench: opens the build screen through the inherited tap. The plan pinned above the bench glows
// brighter as the camera flies to it, and its subtitle tells of a newly unlocked component not yet seen.
class BuildInteractable : public Interactable {
 public:
  // The plan's glow follows the camera's flight with this ease power.
  static constexpr float PLAN_EASE_POWER = 2.0f;

  engine::Ref<engine::MeshRenderer> bikePlanRenderer;
  engine::Color inactivePaperEmission{0.2f, 0.2f, 0.2f, 1.0f};
  engine::Color activePaperEmission{0.5f, 0.5f, 0.5f, 1.0f};
  bool isNewCompUnlocked = false;

  static void Reflect(engine::TypeBuilder<BuildInteractable>& type);
  std::string TypeName() const override { return "BuildInteractable"; }

  void Start() override;
  void Update() override;
  void ShowTexts(bool state) override;

 private:
  void ShowSubtitle(bool state);
};

}  // namespace game
