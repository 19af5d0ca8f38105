#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class RectTransform;
}

namespace game {

// A ring or an arrow of a tutorial step that points at a highlighted element: it sits at the element's centre
// plus an offset, swings along bob and pulses in size, in unscaled time, so that it keeps moving while the
// step has paused the game. Without a target (or with the target hidden) it is not shown.
class TutorialMarker : public engine::Behaviour {
 public:
  // Which of its step's highlighted elements it points at, counted from 0 in the order the step highlights
  // them.
  int element = 0;
  // Canvas units from the target's centre.
  engine::Vector2 offset{0.0f};
  // Canvas units of the swing there and back, and the share by which the size grows at the pulse's top.
  engine::Vector2 bob{0.0f};
  float pulse = 0.15f;
  // Seconds of one swing and pulse.
  float period = 1.0f;

  static void Reflect(engine::TypeBuilder<TutorialMarker>& type);
  std::string TypeName() const override { return "TutorialMarker"; }

  void SetTarget(engine::RectTransform* target);
  engine::RectTransform* Target() const { return target.Get(); }

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::RectTransform> target;
  engine::Vector3 restScale{1.0f};
};

}  // namespace game
