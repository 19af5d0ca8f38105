#pragma once
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Animator;
struct AnimationEvent;
}  // namespace engine

namespace game {

// The ending scene, created where the bicycle stopped once the game is completed: its own animation (the
// animator on endingCutsceneRoot) plays the sequence and calls the steps below through clip events of the
// same names. From the first shot on the main camera belongs to the ending; End returns to the shed.
class EndingCutscene : public engine::Behaviour {
 public:
  static constexpr float SHOT1_FIELD_OF_VIEW = 30.0f;
  static constexpr float SHOT2_FIELD_OF_VIEW = 20.0f;
  static constexpr float SHOT3_FIELD_OF_VIEW = 30.0f;
  // The camera turns this far about its own vertical under a wrapper: it looks back along the wrapper's -z.
  static constexpr float CAMERA_TURN_DEGREES = 180.0f;

  // The object whose animation drives the ending; the ending's own object when not set.
  engine::Ref<engine::SceneObject> endingCutsceneRoot;
  // Where the camera stands in each shot.
  engine::Ref<engine::SceneObject> shot1Wrapper;
  engine::Ref<engine::SceneObject> shot2Wrapper;
  // The captions; labelB's text fades in.
  engine::Ref<engine::SceneObject> labelA;
  engine::Ref<engine::SceneObject> labelB;

  static void Reflect(engine::TypeBuilder<EndingCutscene>& type);
  std::string TypeName() const override { return "EndingCutscene"; }

  void Awake() override;
  void OnDestroy() override;

  // Takes the main camera from the flight's camera rig and puts it in the first wrapper; hides both captions.
  void Shot1();
  // The close shot from the second wrapper, with the first caption.
  void Shot2();
  // Back to the first wrapper, without the first caption.
  void Shot3();
  // Shows the second caption, fading in.
  void LabelB();
  // Back to the shed.
  void End();

 private:
  void OnAnimationEvent(const engine::AnimationEvent& event);
  // Puts the main camera under the wrapper with the field of view; false without a main camera or wrapper.
  bool PlaceCamera(engine::SceneObject* wrapper, float fieldOfView);
  void ResetCameraTransform();
  engine::Routine FadeIn(engine::Ref<engine::SceneObject> textObject);

  engine::Ref<engine::Animator> animator;
  std::optional<engine::Event<const engine::AnimationEvent&>::Token> subscription;
};

}  // namespace game
