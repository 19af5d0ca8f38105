/*
 * Ties the members of the controller's parameter, condition and transition structs to field names
 * for reflection. Where a third argument is given, it equals the member's initializer in the
 * header, so a changed default has to be changed in both places.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void AnimatorParameter::Reflect(TypeBuilder<AnimatorParameter>& type) {
  type.Field("name", &AnimatorParameter::name)
      .Field("type", &AnimatorParameter::type, AnimatorParameterType::Float)
      .Field("defaultValue", &AnimatorParameter::defaultValue, 0.0f);
}

void AnimatorCondition::Reflect(TypeBuilder<AnimatorCondition>& type) {
  type.Field("parameter", &AnimatorCondition::parameter)
      .Field("mode", &AnimatorCondition::mode, AnimatorConditionMode::If)
      .Field("threshold", &AnimatorCondition::threshold, 0.0f);
}

// An exitTime of 1 is one full play of the source clip, but it counts only once hasExitTime is
// true.
void AnimatorTransition::Reflect(TypeBuilder<AnimatorTransition>& type) {
  type.Field("from", &AnimatorTransition::from)
      .Field("to", &AnimatorTransition::to)
      .Field("conditions", &AnimatorTransition::conditions)
      .Field("hasExitTime", &AnimatorTransition::hasExitTime, false)
      .Field("exitTime", &AnimatorTransition::exitTime, 1.0f)
      .Field("duration", &AnimatorTransition::duration, 0.0f)
      .Field("offset", &AnimatorTransition::offset, 0.0f)
      .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf, false);
}

}  // namespace engine
