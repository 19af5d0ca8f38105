#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

// The shed's door on its hinge: once opened it swings 12° outward over 50 physics steps. Its closed pose is
// the world rotation (−180, 0, 0); the model below it is turned to match.
class ShedDoor : public engine::Behaviour {
 public:
  static constexpr float OPEN_SPEED = 0.02f;
  static constexpr float OPEN_ANGLE = 12.0f;
  static constexpr float HINGE_PITCH = -180.0f;

  bool opening = false;
  // 0 closed, 1 open.
  float openFactor = 0.0f;

  static void Reflect(engine::TypeBuilder<ShedDoor>& type);
  std::string TypeName() const override { return "ShedDoor"; }

  void FixedUpdate() override;
  void Update() override;

  void Open() { opening = true; }
};

}  // namespace game
