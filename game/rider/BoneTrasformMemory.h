#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"

namespace game {

// The local pose of one ragdoll bone as it was when the rider was created, so that a reset can put the bone
// back wherever the ragdoll left it.
class BoneTrasformMemory : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "BoneTrasformMemory"; }
  void Awake() override;

  const engine::Vector3& Position() const { return position; }
  const engine::Quaternion& Rotation() const { return rotation; }
  // Puts the object back at the remembered local pose.
  void Restore();

 private:
  engine::Vector3 position{0.0f};
  engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace game
