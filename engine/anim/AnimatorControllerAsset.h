#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Ref.h"
#include "engine/reflect/DataAsset.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {

class AnimationClipAsset;

// Whether a state loops: as its clip says, or always, or never.
enum class StateLoop { Clip, Loop, Once };

// A state as content gives it: clips by asset path.
struct AnimatorStateEntry {
  std::string name;
  Ref<AnimationClipAsset> clip;
  float speed = 1.0f;
  StateLoop loop = StateLoop::Clip;
  Ref<AnimationClipAsset> blendClip;
  std::string blendParameter;
  float blendMinimum = 0.0f;
  float blendMaximum = 1.0f;
  static void Reflect(TypeBuilder<AnimatorStateEntry>& type);
};

// An animation controller authored as content in content/animations/. Loading checks that every name it
// uses exists and fits: a controller that loads plays without warnings.
//   {"animatorController": {
//     "parameters": [{"name": "lever", "type": "trigger"}, {"name": "Blend", "type": "float"}],
//     "defaultState": "sitting",
//     "states": [{"name": "sitting", "clip": "animations/RiderSitting"},
//                {"name": "scarf", "clip": "animations/ScarfCalm", "blendClip": "animations/ScarfWindy",
//                 "blendParameter": "Blend"}],
//     "transitions": [{"from": "*", "to": "lever", "conditions": [{"parameter": "lever", "mode": "if"}],
//                      "duration": 0.1},
//                     {"from": "lever", "to": "sitting", "hasExitTime": true, "exitTime": 1}]}}
// Parameter types: float, int, bool, trigger. Condition modes: if, ifNot, greater, less, equals, notEqual.
// A state's "loop" is clip (the clip's own flag), loop or once.
class AnimatorControllerAsset : public DataAsset {
 public:
  static void Reflect(TypeBuilder<AnimatorControllerAsset>& type);
  void OnLoaded(LoadReport& report) override;

  // The runtime controller, named after the asset path; built on first use, once every clip has loaded.
  const std::shared_ptr<const AnimatorController>& Controller() const;

  std::vector<AnimatorParameter> parameters;
  std::string defaultState;
  std::vector<AnimatorStateEntry> states;
  std::vector<AnimatorTransition> transitions;

 private:
  mutable std::shared_ptr<const AnimatorController> controller;
};

}  // namespace engine
