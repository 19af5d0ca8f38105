// Poses in and out of Bullet each step, with idle kinematic bodies parked outside it.
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {
// A kinematic body with nothing to collide with moves nothing in Bullet, unless a joint ties it to a body
// that Bullet moves.
bool PhysicsWorld::CanPark(const RigidBody& body) const {
  if (!body.isKinematic || !body.colliders.empty() || !body.triggers.empty()) return false;
  for (const Joint* joint : impl->joints) {
    if (joint->broken) continue;
    const RigidBody* own = joint->OwnBody();
    const RigidBody* other = joint->connectedBody.Get();
    if (own != &body && other != &body) continue;
    const RigidBody* partner = own == &body ? other : own;
    if (partner && partner != &body && !partner->isKinematic) return false;
  }
  return true;
}

void PhysicsWorld::RefreshFilter(RigidBody& body, uint32_t matrixVersion) {
  if (!body.inWorld) return;
  const int layer = body.GetSceneObject().Layer();
  if (layer == body.cachedLayer && body.cachedMatrixVersion == matrixVersion) return;
  RemoveBodyFromBullet(body);
  AddBodyToBullet(body);
  body.ApplyGravitySetting();
}

void PhysicsWorld::RefreshFilter(Collider& collider, uint32_t matrixVersion) {
  if (!collider.ownObjectInWorld) return;
  const int layer = collider.GetSceneObject().Layer();
  if (layer == collider.cachedLayer && collider.cachedMatrixVersion == matrixVersion) return;
  RemoveColliderObject(collider);
  BuildColliderObject(collider);
}

void PhysicsWorld::SyncIn() {
  // Components leave the world only when their objects change scenes, which is rare: look only then.
  if (!strayChecked || strayCheckMoves != SceneObject::SceneMoves()) {
    strayChecked = true;
    strayCheckMoves = SceneObject::SceneMoves();
    ReleaseStrays();
  }
  const uint32_t matrixVersion = PhysicsLayers::MatrixVersion();
  for (RigidBody* body : impl->bodies) {
    if (!body->inWorld) {
      if (body->parked) SyncParked(*body);
      continue;
    }
    RefreshFilter(*body, matrixVersion);
    btRigidBody& rb = *body->body;
    Transform& transform = body->GetTransform();
    const bool teleported = transform.HasChanged();
    if (teleported) {
      // Moved by game code (or by a moving parent): teleport.
      body->PlaceAtObject();
      if (!body->isKinematic) rb.activate(true);
      transform.SetHasChanged(false);
    }
    // A part moved relative to its body (an animated child): place its shape anew. Rescaled, or moved under
    // another body, it is built anew before the step.
    auto replace = [&](Collider& collider) {
      Transform& part = collider.GetTransform();
      if (&part == &transform) {
        if (teleported && part.LossyScale() != collider.builtScale) MarkColliderDirty(collider);
        return false;
      }
      if (!part.HasChanged()) return false;
      part.SetHasChanged(false);
      if (part.LossyScale() != collider.builtScale || FindBodyFor(collider) != body) {
        MarkColliderDirty(collider);
        return false;
      }
      const Quaternion bodyRotation = transform.Rotation();
      const Quaternion relative = RelativeRotation(bodyRotation, part.Rotation());
      collider.poseInBodyRotation = relative;
      collider.poseInBodyPosition = glm::inverse(bodyRotation) * (part.Position() - transform.Position()) +
                                    relative * collider.ShapeOffset(collider.builtScale);
      return true;
    };
    bool reshaped = false;
    for (Collider* collider : body->colliders) {
      if (replace(*collider) && body->compound && collider->childIndex >= 0) {
        body->compound->updateChildTransform(
            collider->childIndex, ToBt(collider->poseInBodyPosition - body->comLocal, collider->poseInBodyRotation));
        reshaped = true;
      }
    }
    // A kinematic body is re-bounded only here (a teleport did it already).
    if (body->isKinematic && (reshaped || (body->kinematicTargetPending && !teleported)))
      impl->world.updateSingleAabb(&rb);
    for (Collider* trigger : body->triggers) {
      RefreshFilter(*trigger, matrixVersion);
      replace(*trigger);
      const btTransform local = ToBt(trigger->poseInBodyPosition - body->comLocal, trigger->poseInBodyRotation);
      trigger->ownObject->setWorldTransform(rb.getWorldTransform() * local);
    }
    body->preStepVelocity = FromBt(rb.getLinearVelocity());
    body->preStepCom = FromBt(rb.getWorldTransform().getOrigin());
  }
  for (Collider* collider : impl->colliders) {
    if (collider->attachedBody || !collider->ownObjectInWorld) continue;
    RefreshFilter(*collider, matrixVersion);
    Transform& transform = collider->GetTransform();
    if (!transform.HasChanged()) continue;
    transform.SetHasChanged(false);
    if (transform.LossyScale() != collider->builtScale || FindBodyFor(*collider)) {
      // Rescaled, or a body appeared above it: build it anew.
      ResolveCollider(*collider);
      continue;
    }
    collider->poseInBodyRotation = transform.Rotation();
    collider->poseInBodyPosition =
        transform.Position() + transform.Rotation() * collider->ShapeOffset(collider->builtScale);
    collider->ownObject->setWorldTransform(ToBt(collider->poseInBodyPosition, collider->poseInBodyRotation));
    impl->world.updateSingleAabb(collider->ownObject.get());
  }
  Flush();
}

// A parked body only follows its object: no bounding box, no broadphase.
void PhysicsWorld::SyncParked(RigidBody& body) {
  Transform& transform = body.GetTransform();
  if (!transform.HasChanged()) return;
  body.MoveParkedToObject();
  transform.SetHasChanged(false);
}

void PhysicsWorld::WriteBack() {
  auto& order = impl->writeOrder;
  order.clear();
  for (RigidBody* body : impl->bodies) {
    if (!body->Simulated()) continue;
    if (body->isKinematic) {
      body->preStepVelocity = FromBt(body->body->getLinearVelocity());
      if (!body->kinematicTargetPending) continue;
    }
    int depth = 0;
    for (const SceneObject* up = body->GetSceneObject().Parent(); up; up = up->Parent()) ++depth;
    order.emplace_back(depth, body);
  }
  // Parents first, so a child body's pose is not moved again by its parent's write.
  // Insertion sort: stable, no allocation, and the list is short and mostly in order already.
  for (size_t i = 1; i < order.size(); ++i) {
    const auto entry = order[i];
    size_t j = i;
    for (; j > 0 && order[j - 1].first > entry.first; --j) order[j] = order[j - 1];
    order[j] = entry;
  }
  for (const auto& entry : order) {
    RigidBody& body = *entry.second;
    btRigidBody& rb = *body.body;
    Transform& transform = body.GetTransform();
    const bool awake = rb.isActive();
    if (!awake && !body.awakeLastStep && !transform.HasChanged() && !body.kinematicTargetPending) continue;
    body.awakeLastStep = awake;
    body.kinematicTargetPending = false;
    if (!body.isKinematic && (body.constraints & FREEZE_POSITION) != 0) {
      // Hold frozen coordinates exactly where the step began.
      btTransform pose = rb.getWorldTransform();
      btVector3 origin = pose.getOrigin();
      btVector3 velocity = rb.getLinearVelocity();
      for (int axis = 0; axis < 3; ++axis) {
        if ((body.constraints & (FREEZE_POSITION_X << axis)) == 0) continue;
        origin[axis] = body.preStepCom[axis];
        velocity[axis] = 0.0f;
      }
      pose.setOrigin(origin);
      rb.setWorldTransform(pose);
      rb.setInterpolationWorldTransform(pose);
      rb.setLinearVelocity(velocity);
    }
    Vector3 position;
    Quaternion rotation;
    body.ObjectPoseFromBody(position, rotation);
    transform.SetPositionAndRotation(position, rotation);
    transform.SetHasChanged(false);
    for (Collider* collider : body.colliders) collider->GetTransform().SetHasChanged(false);
    for (Collider* trigger : body.triggers) trigger->GetTransform().SetHasChanged(false);
  }
}

}  // namespace engine
