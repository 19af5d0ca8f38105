#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {

class AnimatorControllerAsset;
// Plays an AnimatorController on the bones below its object: one state at a time, cross-fading on
// transitions, driven by parameters and triggers. The AnimationSystem steps every active, enabled Animator
// once per frame after Update; game code may also step one itself with Update(seconds).
//
// A disabled Animator writes nothing, so the bones keep whatever pose they last had. When it is enabled
// again (also when its object is reactivated) it starts over from the default state with its parameters at
// their defaults, unless keepStateOnDisable is set.
//
// Names that the controller does not know are warnings naming this object's path (once per name), never
// errors: the call is skipped.
class Animator : public Behaviour {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  ~Animator() override;

  std::string TypeName() const override { return "Animator"; }
  static void Reflect(TypeBuilder<Animator>& type);

  // Replaces the controller and starts it from its default state.
  void SetController(std::shared_ptr<const AnimatorController> newController);
  const std::shared_ptr<const AnimatorController>& Controller() const { return controller; }

  // Advances the controller by deltaSeconds of state time: transitions (an exit time is met at the exact
  // moment it is crossed, inside the step), events crossed on the way, then the pose is written to the bones.
  // Does nothing while disabled or inactive.
  using Behaviour::Update;
  void Update(float deltaSeconds);

  // Switches to the state at once (no cross-fade) at the given normalized time; the pose follows on the
  // next Update.
  void Play(std::string_view stateName, float normalizedTime = 0.0f);
  // Back to the default state with the parameters at their defaults.
  void Restart();

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  bool HasParameter(std::string_view name) const;
  bool HasState(std::string_view name) const;

  // The state playing now (the source while a cross-fade runs); empty without a controller.
  std::string_view CurrentStateName() const;
  bool IsInState(std::string_view name) const { return !name.empty() && CurrentStateName() == name; }
  // 1 is one play of the state's clip; it keeps growing past 1 (on looping states, one per loop).
  float NormalizedTime() const { return current.normalizedTime; }
  bool IsInTransition() const { return transitioning; }
  std::string_view NextStateName() const;
  // The destination's weight in the running cross-fade, 0 to 1.
  float TransitionWeight() const;

  // Finds the bones again by their paths (they are found on the first update after enabling otherwise).
  void Rebind();

  // The controller content gives (field "controller"); taken up whenever the animator is enabled.
  Ref<AnimatorControllerAsset> controllerAsset;
  bool keepStateOnDisable = false;
  // Clip events crossed by an update, delivered after its pose was written, in the order they were crossed.
  Event<const AnimationEvent&> onAnimationEvent;

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct BoundClip {
    const AnimationClip* clip = nullptr;
    std::vector<int> boneOfTrack;  // -1: path not found
  };
  struct Condition {
    int parameter = -1;  // -1: unknown, never holds
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
  };
  struct Transition {
    int from = -1;  // -1: any state
    int to = -1;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f;
    float duration = 0.0f;
    float offset = 0.0f;
    bool canTransitionToSelf = false;
  };
  struct State {
    std::string name;
    BoundClip clips[2];
    int blendParameter = -1;
    float blendMinimum = 0.0f;
    float blendMaximum = 1.0f;
    float speed = 1.0f;
    bool loop = false;
    std::vector<int> transitions;  // indices into transitions, own ones only
  };
  struct Parameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f;
    float number = 0.0f;  // float and int values
    bool flag = false;    // bool and trigger values
  };
  struct Playback {
    int state = -1;
    float normalizedTime = 0.0f;
    bool atStart = true;  // events at the very start are still due
  };
  struct Channels {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
    float scaleWeight = 0.0f;
  };
  struct Bone {
    std::string path;
    Ref<SceneObject> object;
    Channels fadeStart;  // the local pose when the running cross-fade began
  };

  void Compile();
  int FindStateIndex(std::string_view name) const;
  const Parameter* FindParameter(std::string_view name, AnimatorParameterType wanted, bool warn) const;
  Parameter* FindParameter(std::string_view name, AnimatorParameterType wanted, bool warn);
  void WarnOnce(const std::string& key, const std::string& text) const;
  // "Animator on '/Path'", for messages.
  std::string Owner() const;

  float BlendWeight(const State& state) const;
  float StateLength(const State& state) const;
  bool ConditionsHold(const Transition& transition) const;
  int FindTransition(float remainingSeconds, float& delaySeconds) const;
  bool ExitDelay(const Transition& transition, float& delaySeconds) const;
  void BeginTransition(int transitionIndex);
  void CompleteTransition();
  void Advance(Playback& playback, float seconds);
  void CollectEvents(const AnimationClip& clip, bool loop, float fromNormalized, float toNormalized, bool includeStart);
  void SampleState(const Playback& playback, std::vector<Channels>& pose) const;
  void WritePose();
  void DeliverEvents();

  std::shared_ptr<const AnimatorController> controller;
  Ref<const AnimatorControllerAsset> appliedAsset;
  std::vector<State> states;
  std::vector<Transition> transitions;
  std::vector<Parameter> parameters;
  std::vector<Bone> bones;
  int defaultState = -1;
  bool bound = false;

  Playback current;
  Playback next;
  bool transitioning = false;
  float fadeElapsed = 0.0f;
  float fadeDuration = 0.0f;

  std::vector<Channels> currentPose;
  std::vector<Channels> nextPose;
  std::vector<const AnimationEvent*> pendingEvents;
  mutable std::set<std::string> warned;
};

}  // namespace engine
