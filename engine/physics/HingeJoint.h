#pragma once
#include "engine/physics/Joint.h"

namespace engine {

// Angles in degrees, relative to the pose the joint was anchored in.
struct JointLimits {
  float min = -45.0f;
  float max = 45.0f;
};

// Drives the hinge towards targetVelocity (degrees per second) with at most `force` (N·m).
struct JointMotor {
  float targetVelocity = 0.0f;
  float force = 0.0f;
};

// Turns about `axis` through the anchor only.
class HingeJoint : public Joint {
 public:
  bool useLimits = false;
  JointLimits limits;
  bool useMotor = false;
  JointMotor motor;

  void SetUseLimits(bool value);
  void SetLimits(const JointLimits& value);
  void SetUseMotor(bool value);
  void SetMotor(const JointMotor& value);
  // The current angle in degrees (0 where it was anchored); 0 while not simulated.
  float Angle() const;

 protected:
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                      const btTransform& frameB) override;
  void ApplySettings() override;
};

}  // namespace engine
