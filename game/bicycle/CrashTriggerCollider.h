#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

class Bicycle;

// On a trigger collider of the bicycle (its layer lets only the ground and obstacles through): any hit is a
// crash, once the attempt is more than a second old and while crashes are possible.
class CrashTriggerCollider : public engine::Behaviour {
 public:
  // Hits within this much level time after a reset are ignored (the bicycle drops onto the slope then).
  static constexpr float GRACE_SECONDS = 1.0f;

  engine::Ref<Bicycle> Bike;

  static void Reflect(engine::TypeBuilder<CrashTriggerCollider>& type);
  std::string TypeName() const override { return "CrashTriggerCollider"; }

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
