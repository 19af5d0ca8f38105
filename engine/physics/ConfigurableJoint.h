#pragma once
#include "engine/physics/Joint.h"

namespace engine {

// A ball joint with a cone and a twist limit, for ragdoll limbs: the connected body may twist about `axis`
// by up to twistLimit degrees either way and swing the axis away by up to swing1Limit degrees about the
// third axis (axis × secondaryAxis) and swing2Limit degrees about secondaryAxis.
class ConfigurableJoint : public Joint {
 public:
  float twistLimit = 20.0f;
  float swing1Limit = 30.0f;
  float swing2Limit = 30.0f;

  void SetTwistLimit(float degrees);
  void SetSwing1Limit(float degrees);
  void SetSwing2Limit(float degrees);

 protected:
  std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                      const btTransform& frameB) override;
  void ApplySettings() override;
};

}  // namespace engine
