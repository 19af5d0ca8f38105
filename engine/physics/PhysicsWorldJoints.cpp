// Joints built between bodies, rebuilt when a body changes, and broken ones dropped.
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {
namespace {

// Builds a right-handed frame: x is the primary axis, y is what remains of the secondary once its
// part along x is taken away, z is their cross product. With primary (0,0,2) and secondary
// (1,0,1), x is (0,0,1), y is (1,0,0) and z is (0,1,0). A primary of zero length falls back to the
// X axis.
Quaternion BasisFrom(const Vector3& primary, const Vector3& secondary) {
  Vector3 x = glm::length(primary) > 1e-6f ? glm::normalize(primary) : Vector3(1.0f, 0.0f, 0.0f);
  Vector3 y = secondary - x * glm::dot(secondary, x);
  // A secondary that is zero or parallel to x leaves nothing to normalize. The helper is Y unless
  // x itself lies close to Y, so its projection can't vanish too.
  if (glm::length(y) < 1e-6f) {
    const Vector3 helper = std::abs(x.y) < 0.9f ? Vector3(0.0f, 1.0f, 0.0f) : Vector3(0.0f, 0.0f, 1.0f);
    y = helper - x * glm::dot(helper, x);
  }
  y = glm::normalize(y);
  const Vector3 z = glm::cross(x, y);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

}  // namespace

// Only registers and queues the joint. BuildJoint makes the Bullet constraint later, once its
// bodies are ready.
void PhysicsWorld::AddJoint(Joint& joint) {
  if (joint.world == this) return;
  joint.world = this;
  impl->joints.push_back(&joint);
  MarkJointDirty(joint);
}

// Both lists hold raw pointers, so the joint must leave each of them before it can be freed.
void PhysicsWorld::RemoveJoint(Joint& joint) {
  if (joint.world != this) return;
  RemoveJointConstraint(joint);
  std::erase(impl->joints, &joint);
  std::erase(impl->dirtyJoints, &joint);
  joint.world = nullptr;
}

void PhysicsWorld::MarkJointDirty(Joint& joint) {
  joint.needsBuild = true;
  // The search keeps a joint in the queue once, however often it is marked.
  if (std::find(impl->dirtyJoints.begin(), impl->dirtyJoints.end(), &joint) == impl->dirtyJoints.end())
    impl->dirtyJoints.push_back(&joint);
}

// Joints.

void PhysicsWorld::DetachJointsOf(RigidBody& body) {
  for (Joint* joint : impl->joints) {
    // These two pointers are set only by a successful build, so a joint still waiting for its
    // bodies is passed over. Marking adds to the dirty list and leaves the list walked here alone.
    if (joint->bodyA == &body || joint->bodyB == &body) {
      RemoveJointConstraint(*joint);
      MarkJointDirty(*joint);
    }
  }
}

void PhysicsWorld::RemoveJointConstraint(Joint& joint) {
  // Bullet keeps a raw pointer to the constraint, so it has to leave the world before the reset
  // frees it.
  if (joint.constraint && joint.inWorld) impl->world.removeConstraint(joint.constraint.get());
  joint.inWorld = false;
  joint.constraint.reset();
  joint.ForgetBodies();
}

// True means that a body isn't ready and the joint has to wait. False means built, given up, or
// anchored with a side still parked; in that last case needsBuild stays set.
bool PhysicsWorld::BuildJoint(Joint& joint) {
  if (joint.broken) {
    joint.needsBuild = false;
    return false;
  }
  if (joint.connectedBody.WasDestroyed()) {
    // Its other body is gone: it holds on to the world where it is now.
    joint.connectedBody.Reset();
    joint.needsAnchoring = true;
  }
  RigidBody* a = joint.OwnBody();
  RigidBody* b = joint.connectedBody.Get();
  if (!a && !joint.missingBodyLogged) {
    Log::Error(
        fmt::format("{} on '{}' needs a rigid body on its object", joint.TypeName(), joint.GetSceneObject().Path()));
    joint.missingBodyLogged = true;
  }
  // The frames below are measured from each body's centre of mass, which a pending rebuild may
  // still move.
  if (!a || a->world != this || !a->Simulated() || a->needsRebuild) return true;
  if (b && (b->world != this || !b->Simulated() || b->needsRebuild)) return true;
  if (a == b) {
    Log::Error(
        fmt::format("{} on '{}' can't connect its body to itself", joint.TypeName(), joint.GetSceneObject().Path()));
    joint.needsBuild = false;
    return false;
  }
  const Transform& ta = a->GetTransform();
  const Vector3 scaleA = ta.LossyScale();
  const Vector3 anchorLocal = joint.anchor * scaleA;
  const Quaternion basisLocal = BasisFrom(joint.axis, joint.secondaryAxis);
  // An automatic anchor is taken only when asked for. Later rebuilds reuse the stored frame, so
  // bodies that have drifted apart don't get their present offset as the new rest pose.
  if (joint.needsAnchoring || !joint.autoConfigureConnectedAnchor) {
    const Vector3 worldPosition = ta.Position() + ta.Rotation() * anchorLocal;
    const Quaternion worldRotation = glm::normalize(ta.Rotation() * basisLocal);
    if (b) {
      const Transform& tb = b->GetTransform();
      const Quaternion inverseB = glm::inverse(tb.Rotation());
      joint.connectedFrameRotation = glm::normalize(inverseB * worldRotation);
      if (joint.autoConfigureConnectedAnchor) {
        joint.connectedFramePosition = inverseB * (worldPosition - tb.Position());
        const Vector3 scaleB = tb.LossyScale();
        // The anchor is kept in the body's unscaled units: an offset of 3 at scale 2 is stored as
        // 1.5. An axis scaled to zero gets 0 instead of a division by zero.
        joint.connectedAnchor = Vector3(scaleB.x != 0.0f ? joint.connectedFramePosition.x / scaleB.x : 0.0f,
                                        scaleB.y != 0.0f ? joint.connectedFramePosition.y / scaleB.y : 0.0f,
                                        scaleB.z != 0.0f ? joint.connectedFramePosition.z / scaleB.z : 0.0f);
      } else {
        joint.connectedFramePosition = joint.connectedAnchor * tb.LossyScale();
      }
    } else {
      joint.connectedFrameRotation = worldRotation;
      joint.connectedFramePosition = joint.autoConfigureConnectedAnchor ? worldPosition : joint.connectedAnchor;
      if (joint.autoConfigureConnectedAnchor) joint.connectedAnchor = worldPosition;
    }
    joint.needsAnchoring = false;
  }
  // Anchored as of now, but built only once a side is simulated in Bullet: until then the bodies cannot move
  // each other. A parked side that a dynamic body now hangs on joins the world here, so that the joint takes
  // its place among the others at once.
  for (RigidBody* side : {a, b})
    if (side && side->parked && !CanPark(*side)) RebuildBody(*side);
  if (a->parked || (b && b->parked)) return false;
  // Bullet puts a body's origin at its centre of mass: an anchor at 1 with the centre at 0.25
  // becomes 0.75.
  const btTransform frameA = ToBt(anchorLocal - a->comLocal, basisLocal);
  const btTransform frameB = b ? ToBt(joint.connectedFramePosition - b->comLocal, joint.connectedFrameRotation)
                               : ToBt(joint.connectedFramePosition, joint.connectedFrameRotation);
  joint.constraint = joint.CreateConstraint(*a->body, b ? b->body.get() : nullptr, frameA, frameB);
  joint.needsBuild = false;
  if (!joint.constraint) return false;
  joint.bodyA = a;
  joint.bodyB = b;
  a->joints.push_back(&joint);
  if (b) b->joints.push_back(&joint);
  joint.ApplySettings();
  joint.ApplyBreakThreshold();
  // Bullet's flag says whether to disable collisions between the linked bodies, hence the
  // negation.
  impl->world.addConstraint(joint.constraint.get(), !joint.enableCollision);
  joint.inWorld = true;
  a->body->activate(true);
  if (b) b->body->activate(true);
  return false;
}

void PhysicsWorld::CheckJoints() {
  for (Joint* joint : impl->joints) {
    // Bullet disables a constraint whose impulse passes its breaking threshold, so a disabled one
    // that is still in the world has just broken.
    if (!joint->inWorld || joint->broken || joint->constraint->isEnabled()) continue;
    // BuildJoint gives up on a joint with this flag and CanPark ignores it, so a broken joint
    // neither comes back nor keeps a body in Bullet.
    joint->broken = true;
    const float force = std::min(joint->breakForce, joint->breakTorque);
    RemoveJointConstraint(*joint);
    impl->brokenJoints.push_back({Ref<Joint>(joint), force});
  }
}

}  // namespace engine
