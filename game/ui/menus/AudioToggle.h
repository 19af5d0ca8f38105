#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

namespace game {

// The settings screen's sound button: switches the shed's sound off and on (the menu audio manager keeps the
// setting) and shows which it is.
class AudioToggle : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> audioBtn;
  engine::Ref<engine::Sprite> audioOn;
  engine::Ref<engine::Sprite> audioOff;

  static void Reflect(engine::TypeBuilder<AudioToggle>& type);
  std::string TypeName() const override { return "AudioToggle"; }

  void Start() override;
  void OnDestroy() override;

  void ToggleAudio();

 private:
  void UpdateIcon();

  engine::Event<>::Token clickToken = 0;
  bool subscribed = false;
};

}  // namespace game
