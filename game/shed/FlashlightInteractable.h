#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/shed/Interactable.h"

namespace game {

class ShedInputManager;

// The flashlight hanging on its hook: it hangs there while the light is off and is gone while the player
// carries the light. The light itself is switched by a double tap anywhere, not by tapping the prop.
class FlashlightInteractable : public Interactable {
 public:
  // The prop on its hook.
  engine::Ref<engine::SceneObject> FlashlightObject;

  static void Reflect(engine::TypeBuilder<FlashlightInteractable>& type);
  std::string TypeName() const override { return "FlashlightInteractable"; }

  // Needs the scene's ShedInputManager to exist already.
  void Awake() override;
  void OnDestroy() override;
  void Interact() override {}

  void OnFlashlightToggled();

 private:
  engine::Ref<ShedInputManager> input;
  engine::Event<>::Token toggledToken = 0;
};

}  // namespace game
