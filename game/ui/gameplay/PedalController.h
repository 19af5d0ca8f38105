#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class Bicycle;

// The pedal icon of the flight screen and its propeller switch. Once the bicycle is airborne the propeller
// icon lights up and a dotted guide shows; dragging the pedal icon up the straight track to the propeller
// icon switches the bicycle to the propeller, and the icon stays there until the next reset. Let go early and
// it springs home. Only the finger's vertical travel counts. It keeps working while the game is paused (only
// the pedalling circle stops turning then).
class PedalController : public engine::Behaviour,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
 public:
  // Degrees per second of game time the dotted circle turns while the rider pedals.
  static constexpr float DOT_CIRCLE_SPEED = -30.0f;
  // The run-up's first second arms nothing.
  static constexpr float START_DELAY = 1.0f;

  engine::Ref<engine::Image> propellerIcon;
  engine::Ref<engine::SceneObject> propellerDotCircleIcon;
  engine::Ref<engine::RectTransform> dotCircleRT;
  engine::Ref<engine::RectTransform> pedalDestRT;
  bool canDrag = false;
  bool propellerActivated = false;
  engine::Ref<engine::RectTransform> draggingPlane;
  engine::Ref<engine::RectTransform> pedalRT;
  engine::Vector3 dragStartPos{0.0f};
  engine::Vector3 defaultPos{0.0f};
  engine::Color propellerDefaultColor{1.0f};
  engine::Color zeroAlphaColor{1.0f, 1.0f, 1.0f, 0.0f};

  static void Reflect(engine::TypeBuilder<PedalController>& type);
  std::string TypeName() const override { return "PedalController"; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  void SetPedalIconPos(const engine::Vector3& newPos);

 private:
  void SetDraggedPosition(engine::PointerEventData& eventData);
  void ActivatePropeller();
  void OnBicycleReset();
  void RotateDotCircle();
  void SetGuideVisible(bool visible);
  void SetPropellerColor(const engine::Color& color);
  static engine::RectTransform* RectUnderPointer(const engine::PointerEventData& eventData);

  engine::Ref<Bicycle> subscribedBike;
  engine::Event<>::Token resetToken = 0;
  bool dragging = false;
};

}  // namespace game
