/*
 * Runs the ending as a set of steps called by events in an animation. Awake finds the animator and
 * subscribes, OnAnimationEvent picks the step by name, and the steps move the main camera between
 * two wrappers, switch the captions and finally leave for the main menu scene. Shot1 has to come
 * first, since it turns off the components that would otherwise go on moving the camera. Nothing
 * here keeps time between the steps; the animation alone sets their order and pace.
 */
#include "game/progress/EndingCutscene.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Rotation.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/TouchInputController.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraDriver.h"
#include "game/flow/GameManager.h"

namespace game {

void EndingCutscene::Reflect(engine::TypeBuilder<EndingCutscene>& type) {
  type.Field("endingCutsceneRoot", &EndingCutscene::endingCutsceneRoot)
      .Field("shot1Wrapper", &EndingCutscene::shot1Wrapper)
      .Field("shot2Wrapper", &EndingCutscene::shot2Wrapper)
      .Field("labelA", &EndingCutscene::labelA)
      .Field("labelB", &EndingCutscene::labelB);
}

void EndingCutscene::Awake() {
  engine::SceneObject* root = endingCutsceneRoot.Get();
  // The animator must sit on the chosen object itself. Without one no step is ever called, so the
  // ending would not move on to End by itself.
  animator = (root ? *root : GetSceneObject()).GetComponent<engine::Animator>();
  engine::Animator* sequence = animator.Get();
  if (!sequence) {
    engine::Log::Error("EndingCutscene: no Animator on the ending's root plays the sequence");
    return;
  }
  subscription =
      sequence->onAnimationEvent.Subscribe([this](const engine::AnimationEvent& event) { OnAnimationEvent(event); });
}

void EndingCutscene::OnDestroy() {
  // The token is set only if Awake found an animator, so there may be nothing to unsubscribe.
  if (engine::Animator* sequence = animator.Get(); sequence && subscription)
    sequence->onAnimationEvent.Unsubscribe(*subscription);
  subscription.reset();
}

// Names must match exactly, including case. An unknown one is logged and skipped, and the sequence
// goes on.
void EndingCutscene::OnAnimationEvent(const engine::AnimationEvent& event) {
  if (event.name == "Shot1") Shot1();
  else if (event.name == "Shot2") Shot2();
  else if (event.name == "Shot3") Shot3();
  else if (event.name == "LabelB") LabelB();
  else if (event.name == "End") End();
  else
    engine::Log::Warning(fmt::format("EndingCutscene: no step \"{}\" for the ending's animation to call", event.name));
}

bool EndingCutscene::PlaceCamera(engine::SceneObject* wrapper, float fieldOfView) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera || !wrapper) {
    engine::Log::Warning("EndingCutscene: a shot needs the main camera and its wrapper");
    return false;
  }
  // The camera becomes a child of the wrapper, so it follows any movement of the wrapper during
  // the shot. The local reset after it clears the offset and turn left from the previous parent.
  camera->GetTransform().SetParent(&wrapper->GetTransform(), false);
  ResetCameraTransform();
  camera->fieldOfView = fieldOfView;
  return true;
}

void EndingCutscene::ResetCameraTransform() {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  engine::Transform& transform = camera->GetTransform();
  transform.SetLocalPosition(engine::Vector3(0.0f));
  transform.SetLocalRotation(engine::Rotation::AngleAxis(CAMERA_TURN_DEGREES, engine::Vector3(0.0f, 1.0f, 0.0f)));
}

// Turns off the rig before placing the camera, so that the rig cannot pull it out of the wrapper.
// The captions are hidden even when the camera could not be placed.
void EndingCutscene::Shot1() {
  // Nothing else moves the camera from here on: neither the flight's camera rig nor touches.
  if (engine::Camera* camera = engine::Camera::Main()) {
    engine::SceneObject& object = camera->GetSceneObject();
    if (CameraDriver* driver = object.GetComponent<CameraDriver>()) driver->SetEnabled(false);
    if (auto* touches = object.GetComponent<engine::TouchInputController>()) touches->SetEnabled(false);
  }
  PlaceCamera(shot1Wrapper.Get(), SHOT1_FIELD_OF_VIEW);
  if (engine::SceneObject* caption = labelA.Get()) caption->SetActive(false);
  if (engine::SceneObject* caption = labelB.Get()) caption->SetActive(false);
}

void EndingCutscene::Shot2() {
  PlaceCamera(shot2Wrapper.Get(), SHOT2_FIELD_OF_VIEW);
  if (engine::SceneObject* caption = labelA.Get()) caption->SetActive(true);
}

void EndingCutscene::Shot3() {
  // Shares the first shot's wrapper, so moving that wrapper in the scene changes both shots.
  PlaceCamera(shot1Wrapper.Get(), SHOT3_FIELD_OF_VIEW);
  if (engine::SceneObject* caption = labelA.Get()) caption->SetActive(false);
}

void EndingCutscene::LabelB() {
  engine::SceneObject* caption = labelB.Get();
  if (!caption) return;
  // Activated before the fade starts, since the fade changes only the text's colour and never
  // shows the object.
  caption->SetActive(true);
  StartRoutine(FadeIn(labelB));
}

void EndingCutscene::End() {
  GameManager* manager = GameManager::Instance();
  if (!manager) {
    engine::Log::Warning("EndingCutscene: no GameManager to return to the shed");
    return;
  }
  manager->GoToMainMenuScene();
}

// Raises the opacity to full over about one second of physics time. The parameter is taken by
// value because the routine is suspended between steps and needs its own copy.
engine::Routine EndingCutscene::FadeIn(engine::Ref<engine::SceneObject> textObject) {
  engine::SceneObject* object = textObject.Get();
  engine::Text* text = object ? object->GetComponentInChildren<engine::Text>(true) : nullptr;
  if (!text) co_return;
  const engine::Ref<engine::Text> label(text);
  float alpha = 0.0f;
  while (true) {
    // Squaring makes the ease-in: at 0.5 s the opacity is 0.25, at 0.8 s it is 0.64. The cap holds
    // the last step at 1 when the sum overshoots. The text is fetched anew each step, as it may be
    // gone after a wait.
    alpha += engine::Time::FixedDeltaTime();
    // An ease-in: slow at first.
    if (engine::Text* shown = label.Get())
      shown->SetColor(engine::Color(1.0f, 1.0f, 1.0f, std::min(alpha * alpha, 1.0f)));
    if (alpha >= 1.0f) break;
    co_await engine::NextPhysicsStep{};
  }
}

}  // namespace game
