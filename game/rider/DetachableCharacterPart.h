#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/bicycle/DetachablePart.h"

namespace game {

class BicycleRider;

// A loose part of the rider (the hat). Detached it leaves the rider's hierarchy for the get-up container, so
// it no longer moves with the body; attached it goes back to the parent it was created under.
class DetachableCharacterPart : public DetachablePart {
 public:
  // The hat is thrown when it comes off.
  bool hat = false;

  static void Reflect(engine::TypeBuilder<DetachableCharacterPart>& type);
  std::string TypeName() const override { return "DetachableCharacterPart"; }

  void Awake() override;
  void Attach() override;
  void Detach(BicycleRider& rider);

  engine::SceneObject* InitialParent() const { return initialParent.Get(); }

 private:
  using DetachablePart::Detach;

  engine::Ref<engine::SceneObject> initialParent;
};

}  // namespace game
