#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace game {

// Runs Click whenever the Button on the same object is clicked, so that what a screen's button does is scene
// data (a binding component with its action) rather than code.
class ButtonBinding : public engine::Behaviour {
 public:
  void Awake() override;
  void OnDestroy() override;

  virtual void Click() = 0;

 private:
  engine::Ref<engine::Button> button;
  engine::Event<>::Token clickToken = 0;
};

}  // namespace game
