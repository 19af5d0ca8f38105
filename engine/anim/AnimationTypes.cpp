/*
 * Makes the animation layer known to the type registry, so that content files can name its
 * components, assets and enumeration values. It is one flat sequence of registrations and keeps no
 * state of its own.
 */
#include "engine/anim/AnimationTypes.h"

#include "engine/anim/AnimationClipAsset.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerAsset.h"
#include "engine/anim/LimbSolver.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterAnimationTypes() {
  // The strings are the spellings used in content files; changing one breaks the files that use
  // it, while the C++ enumerators can be renamed freely.
  TypeRegistry::RegisterEnum<AnimatorParameterType>("AnimatorParameterType",
                                                    {{"float", AnimatorParameterType::Float},
                                                     {"int", AnimatorParameterType::Int},
                                                     {"bool", AnimatorParameterType::Bool},
                                                     {"trigger", AnimatorParameterType::Trigger}});
  TypeRegistry::RegisterEnum<AnimatorConditionMode>("AnimatorConditionMode",
                                                    {{"if", AnimatorConditionMode::If},
                                                     {"ifNot", AnimatorConditionMode::IfNot},
                                                     {"greater", AnimatorConditionMode::Greater},
                                                     {"less", AnimatorConditionMode::Less},
                                                     {"equals", AnimatorConditionMode::Equals},
                                                     {"notEqual", AnimatorConditionMode::NotEqual}});
  // "clip" leaves looping to the clip's own setting, while "loop" and "once" override it.
  TypeRegistry::RegisterEnum<StateLoop>(
      "StateLoop", {{"clip", StateLoop::Clip}, {"loop", StateLoop::Loop}, {"once", StateLoop::Once}});
  TypeRegistry::Register<AnimationClipAsset>("AnimationClip");
  TypeRegistry::Register<AnimatorControllerAsset>("AnimatorController");
  // The second argument is the name under which the asset type was registered above, so the two
  // strings have to change together.
  TypeRegistry::RegisterFileKind("animationClip", "AnimationClip");
  TypeRegistry::RegisterFileKind("animatorController", "AnimatorController");
  TypeRegistry::Register<Animator>("Animator");
  TypeRegistry::Register<LimbSolver>("LimbSolver");
}

}  // namespace engine
