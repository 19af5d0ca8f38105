#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class AudioSource;
class Camera;
}  // namespace engine

namespace game {

class ShedCameraOperator;

// The shed's cat: a quiet meow every 30 s while the flashlight is off. The lit flashlight pointed at it (a ray
// along the camera's axis against the "Cat" layer) draws a loud meow, at most one every 10 s, which earns the
// cat's achievement, and keeps it from meowing quietly.
class Cat : public engine::Behaviour {
 public:
  static constexpr float QUIET_MEOW_INTERVAL = 30.0f;
  static constexpr float LOUD_MEOW_INTERVAL = 10.0f;
  static constexpr float LOUD_MEOW_VOLUME = 0.2f;
  static constexpr float LOUD_MEOW_PITCH = 1.0f;
  static constexpr float QUIET_MEOW_VOLUME = 0.07f;
  static constexpr float QUIET_MEOW_PITCH = 0.9f;
  static constexpr const char* ANALYTICS_NAME = "Cat";

  std::vector<engine::Ref<engine::AudioClip>> meows;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<ShedCameraOperator> shedCameraOperator;
  engine::Ref<engine::Camera> _camera;
  float timeSinceQuietMeow = 0.0f;
  float timeSinceLoudMeow = 0.0f;

  static void Reflect(engine::TypeBuilder<Cat>& type);
  std::string TypeName() const override { return "Cat"; }

  void Update() override;

  void PlayLoudMeow();
  void PlayQuietMeow();

 private:
  bool FlashlightOn() const;
  bool LitByFlashlight() const;
  void PlayMeow(float volume, float pitch);
};

}  // namespace game
