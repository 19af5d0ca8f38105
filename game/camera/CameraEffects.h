#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/core/Enums.h"

namespace game {

// On the main camera of every scene: the full-screen black overlay (drawn by the renderer's screen fade) and
// the fades to and from black behind which scenes load and the bicycle resets. Fades advance only in physics
// steps, so they hold still while the time scale is 0. Every scene opens by clearing from black.
class CameraEffects : public engine::Behaviour {
 public:
  using Callback = std::function<void()>;

  // Opacity change per physics step: each fade takes 34 steps.
  static constexpr float FADE_SPEED = 0.03f;
  // Power of the ease applied to the opacity on screen.
  static constexpr float FADE_EASE_POWER = 1.0f;

  // 0 clear, 1 black.
  float fadeOpacity = 1.0f;
  float fadeSpeed = FADE_SPEED;

  static void Reflect(engine::TypeBuilder<CameraEffects>& type);
  std::string TypeName() const override { return "CameraEffects"; }

  // Last in each physics step, so a fade's callback (a reset, a scene change) sees the step's other work done.
  int ExecutionOrder() const override { return 1000; }

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Darken to black; the callback runs once the screen is fully black. Clear from black; the callback runs
  // once it is fully clear. A request while a fade runs is dropped, callback included: false then.
  bool FadeIn(Callback callback = {});
  bool FadeOut(Callback callback = {});

  Enums::FadeMode FadeMode() const { return fadeMode; }
  bool IsFading() const { return fadeMode != Enums::FadeMode::None; }

  // The one on the main camera's object, or null.
  static CameraEffects* OfMainCamera();

 private:
  Enums::FadeMode fadeMode = Enums::FadeMode::None;
  Callback fadeInCallback;
  Callback fadeOutCallback;
};

}  // namespace game
