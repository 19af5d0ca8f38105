#include "engine/physics/HingeJoint.h"

#include <glm/gtc/constants.hpp>

#include "engine/core/Time.h"
#include "engine/physics/BulletConvert.h"

namespace engine {
namespace {
// Bullet's hinge turns about its frames' z axis; ours about their x axis.
btTransform HingeFrame(const btTransform& frame) {
  return frame * btTransform(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
}
}  // namespace

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody* b,
                                                                const btTransform& frameA, const btTransform& frameB) {
  if (b) return std::make_unique<btHingeConstraint>(a, *b, HingeFrame(frameA), HingeFrame(frameB));
  auto hinge = std::make_unique<btHingeConstraint>(a, HingeFrame(frameA));
  // The single-body form anchors to the world where body A is now; use our world frame instead.
  hinge->setFrames(HingeFrame(frameA), HingeFrame(frameB));
  return hinge;
}

void HingeJoint::ApplySettings() {
  auto* hinge = static_cast<btHingeConstraint*>(Constraint());
  if (!hinge) return;
  if (useLimits) {
    hinge->setLimit(glm::radians(limits.min), glm::radians(limits.max), 1.0f, 0.3f, 1.0f);
  } else {
    // Bullet's "no limit": a lower bound above the upper one.
    hinge->setLimit(1.0f, -1.0f);
  }
  hinge->enableAngularMotor(useMotor, glm::radians(motor.targetVelocity), motor.force * Time::FIXED_DELTA_TIME);
}

void HingeJoint::SetUseLimits(bool value) {
  useLimits = value;
  ApplySettings();
}

void HingeJoint::SetLimits(const JointLimits& value) {
  limits = value;
  ApplySettings();
}

void HingeJoint::SetUseMotor(bool value) {
  useMotor = value;
  ApplySettings();
  if (Constraint()) Constraint()->getRigidBodyA().activate(true);
}

void HingeJoint::SetMotor(const JointMotor& value) {
  motor = value;
  ApplySettings();
  if (Constraint()) Constraint()->getRigidBodyA().activate(true);
}

float HingeJoint::Angle() const {
  auto* hinge = static_cast<btHingeConstraint*>(Constraint());
  return hinge ? glm::degrees(hinge->getHingeAngle()) : 0.0f;
}

}  // namespace engine
