/*
 * Welds two bodies with a Bullet fixed constraint; without a second body, Bullet's shared static
 * body takes its place and frameB acts as a world frame.
 */
#include "engine/physics/FixedJoint.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include "engine/physics/BulletConvert.h"

namespace engine {

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint(btRigidBody& a, btRigidBody* b,
                                                                const btTransform& frameA, const btTransform& frameB) {
  return std::make_unique<btFixedConstraint>(a, b ? *b : btTypedConstraint::getFixedBody(), frameA, frameB);
}

}  // namespace engine
