#include "game/camera/CameraEffects.h"

#include <utility>

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenFade.h"
#include "game/core/FunctionLibrary.h"
#include "game/flow/GameManager.h"

namespace game {

void CameraEffects::Reflect(engine::TypeBuilder<CameraEffects>& type) {
  type.Field("fadeOpacity", &CameraEffects::fadeOpacity, 1.0f)
      .Field("fadeSpeed", &CameraEffects::fadeSpeed, FADE_SPEED);
}

CameraEffects* CameraEffects::OfMainCamera() {
  engine::Camera* main = engine::Camera::Main();
  return main ? main->GetSceneObject().GetComponent<CameraEffects>() : nullptr;
}

void CameraEffects::Start() {
  // Every scene's camera gets the quality level's anti-aliasing as its scene opens.
  if (GameManager* manager = GameManager::Instance()) manager->ApplyQualitySettingsToCurrentCamera();
  FadeOut();
}

bool CameraEffects::FadeIn(Callback callback) {
  if (IsFading()) return false;
  fadeInCallback = std::move(callback);
  fadeOpacity = 0.0f;
  fadeMode = Enums::FadeMode::FadeIn;
  return true;
}

bool CameraEffects::FadeOut(Callback callback) {
  if (IsFading()) return false;
  fadeOutCallback = std::move(callback);
  fadeOpacity = 1.0f;
  fadeMode = Enums::FadeMode::FadeOut;
  return true;
}

void CameraEffects::FixedUpdate() {
  if (fadeMode == Enums::FadeMode::FadeIn) {
    fadeOpacity += fadeSpeed;
    if (fadeOpacity > 1.0f) {
      fadeMode = Enums::FadeMode::None;
      fadeOpacity = 1.0f;
      // Moved out first: the callback may start the next fade, which stores its own.
      const Callback done = std::exchange(fadeInCallback, Callback());
      if (done) done();
    }
  } else if (fadeMode == Enums::FadeMode::FadeOut) {
    fadeOpacity -= fadeSpeed;
    if (fadeOpacity < 0.0f) {
      fadeMode = Enums::FadeMode::None;
      fadeOpacity = 0.0f;
      const Callback done = std::exchange(fadeOutCallback, Callback());
      if (done) done();
    }
  }
}

void CameraEffects::LateUpdate() {
  // Linear opacity, eased on screen.
  engine::ScreenFade::SetAlpha(FunctionLibrary::EaseCurveMapping(fadeOpacity, FADE_EASE_POWER));
}

void CameraEffects::OnDestroy() {
  // The overlay outlives the component; a scene without one shows clear.
  engine::ScreenFade::SetAlpha(0.0f);
}

}  // namespace game
