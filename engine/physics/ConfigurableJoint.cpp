/*
 * Builds a Bullet cone-twist constraint and gives it the three angle limits in radians. The
 * setters store their value first and then push all three limits, so without a live constraint the
 * value waits in its field.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>

#include "engine/physics/BulletConvert.h"

namespace engine {
namespace {
// Clamps to half a turn: 200 degrees gives π, −10 gives 0.
float Span(float degrees) { return glm::radians(std::clamp(degrees, 0.0f, 180.0f)); }
}  // namespace

std::unique_ptr<btTypedConstraint> ConfigurableJoint::CreateConstraint(btRigidBody& a, btRigidBody* b,
                                                                       const btTransform& frameA,
                                                                       const btTransform& frameB) {
  if (b) return std::make_unique<btConeTwistConstraint>(a, *b, frameA, frameB);
  auto joint = std::make_unique<btConeTwistConstraint>(a, frameA);
  // The single-body constructor takes no world-side frame, so frameB must be set here for the
  // joint to hold to the requested anchor.
  joint->setFrames(frameA, frameB);
  return joint;
}

void ConfigurableJoint::ApplySettings() {
  auto* joint = static_cast<btConeTwistConstraint*>(Constraint());
  if (!joint) return;
  // Bullet's first swing span turns about the frame's z axis, the second about its y axis.
  joint->setLimit(Span(swing1Limit), Span(swing2Limit), Span(twistLimit), 1.0f, 0.3f, 1.0f);
}

void ConfigurableJoint::SetTwistLimit(float degrees) {
  twistLimit = degrees;
  ApplySettings();
}

void ConfigurableJoint::SetSwing1Limit(float degrees) {
  swing1Limit = degrees;
  ApplySettings();
}

void ConfigurableJoint::SetSwing2Limit(float degrees) {
  swing2Limit = degrees;
  ApplySettings();
}

}  // namespace engine
