#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// The type's word in messages ("float", "trigger").
inline const char* AnimatorParameterTypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  // The value at start and after a restart (bools and triggers: non-zero is set).
  float defaultValue = 0.0f;
  static void Reflect(TypeBuilder<AnimatorParameter>& type);
};

enum class AnimatorConditionMode {
  If,        // bool true or trigger set
  IfNot,     // bool false
  Greater,   // float or int above threshold
  Less,      // float or int below threshold
  Equals,    // int equal to threshold
  NotEqual,  // int not equal to threshold
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
  static void Reflect(TypeBuilder<AnimatorCondition>& type);
};

// A move from one state (or from any state) to another once every condition holds and, with an exit time,
// once the source state has played that far.
struct AnimatorTransition {
  static constexpr const char* ANY_STATE = "*";

  std::string from;  // a state name, or ANY_STATE
  std::string to;
  std::vector<AnimatorCondition> conditions;
  // With an exit time, in the source state's normalized time (1 = one play of its clip). Below 1 on a
  // looping state it is checked at that point of every loop; otherwise from that point on.
  bool hasExitTime = false;
  float exitTime = 1.0f;
  float duration = 0.0f;  // seconds of cross-fade; 0 switches at once
  float offset = 0.0f;    // normalized time the destination starts at
  // Only for ANY_STATE transitions: whether they may restart the state that is playing.
  bool canTransitionToSelf = false;
  static void Reflect(TypeBuilder<AnimatorTransition>& type);
};

// A state plays one clip, or blends two by a float parameter (weight 0 at blendMinimum, 1 at blendMaximum;
// both clips run in step, at the same normalized time).
struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1.0f;
  std::optional<bool> loop;  // unset: the clip's own flag
  std::shared_ptr<const AnimationClip> blendClip;
  std::string blendParameter;
  float blendMinimum = 0.0f;
  float blendMaximum = 1.0f;
};

// The states, parameters and transitions of an animation controller. Plain data, shared by every Animator
// that uses it.
struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::string defaultState;  // empty: the first state
  // Any-state transitions are checked before the playing state's own; each group in listed order.
  std::vector<AnimatorTransition> transitions;
};

}  // namespace engine
