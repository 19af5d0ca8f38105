// Bodies and colliders joining and leaving the world, and their Bullet objects built and rebuilt.
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {
// Registration.

void PhysicsWorld::AddBody(RigidBody& body) {
  // Joining twice is a no-op. The body is only registered and marked dirty here; its Bullet shape,
  // mass and flags are worked out later by RebuildBody.
  if (body.world == this) return;
  body.world = this;
  body.needsRebuild = true;
  body.inWorld = false;
  impl->bodies.push_back(&body);
  MarkBodyDirty(body);
  // Colliders below now belong to this body rather than to a body above or to the world.
  for (Collider* collider : body.GetSceneObject().GetComponentsInChildren<Collider>(true))
    if (collider->world == this) MarkColliderDirty(*collider);
  // A joint may have been registered before either of its bodies, so joints naming this body at
  // either end get another chance to be built.
  for (Joint* joint : impl->joints)
    if (joint->connectedBody.Get() == &body || joint->OwnBody() == &body) MarkJointDirty(*joint);
}

// Takes the body out in dependency order: joint constraints first, since they refer to the Bullet
// body, then the body itself, then its colliders. Each collider is marked dirty rather than
// dropped, so its next resolve attaches it to a body further up or makes it a static object of its
// own.
void PhysicsWorld::RemoveBody(RigidBody& body) {
  if (body.world != this) return;
  DetachJointsOf(body);
  RemoveBodyFromBullet(body);
  // Solid colliders and triggers are handled alike from here; RemoveColliderObject does nothing
  // for a solid one that has no object of its own in the world.
  std::vector<Collider*> orphans = body.colliders;
  orphans.insert(orphans.end(), body.triggers.begin(), body.triggers.end());
  for (Collider* collider : orphans) {
    RemoveColliderObject(*collider);
    collider->attachedBody = nullptr;
    collider->childIndex = -1;
    MarkColliderDirty(*collider);
  }
  body.colliders.clear();
  body.triggers.clear();
  // The placeholder goes in before the compound is freed, so the Bullet body never points at a
  // deleted shape.
  body.body->setCollisionShape(RigidBody::PlaceholderShape());
  body.compound.reset();
  std::erase(impl->bodies, &body);
  std::erase(impl->dirtyBodies, &body);
  // FindBodyFor accepts only bodies whose world is this one, so clearing the pointer keeps the
  // orphaned colliders from attaching here again.
  body.world = nullptr;
  body.needsRebuild = true;
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.world == this) return;
  collider.world = this;
  impl->colliders.push_back(&collider);
  MarkColliderDirty(collider);
}

// Call this before a solid collider's shape is replaced or freed: the Bullet body or its compound
// holds raw pointers to the colliders' shapes. The body stays registered but out of Bullet, and
// the dirty mark brings it back through RebuildBody.
void PhysicsWorld::ReleaseBodyShape(RigidBody& body) {
  DetachJointsOf(body);
  RemoveBodyFromBullet(body);
  body.body->setCollisionShape(RigidBody::PlaceholderShape());
  body.compound.reset();
  MarkBodyDirty(body);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  if (collider.world != this) return;
  if (RigidBody* body = collider.attachedBody) {
    // The body's shape refers to this collider's: take the body out until it is rebuilt without it.
    if (!collider.isTrigger &&
        std::find(body->colliders.begin(), body->colliders.end(), &collider) != body->colliders.end())
      ReleaseBodyShape(*body);
    std::erase(body->colliders, &collider);
    std::erase(body->triggers, &collider);
    MarkBodyDirty(*body);
  }
  // The Bullet object must leave the world before it is destroyed on the next line, because the
  // world keeps a plain pointer to it.
  RemoveColliderObject(collider);
  collider.ownObject.reset();
  collider.attachedBody = nullptr;
  collider.childIndex = -1;
  std::erase(impl->colliders, &collider);
  std::erase(impl->dirtyColliders, &collider);
  // Reports already collected must not reach a collider that left.
  for (auto* list : {&impl->current, &impl->previous}) {
    // The pairs themselves stay in place because pending events refer to them by index.
    // DeliverEvents and the next CollectContacts skip a pair with a null side, so a collider that
    // has left gets no exit report either.
    for (ContactPair& pair : *list) {
      if (pair.a == &collider) pair.a = nullptr;
      if (pair.b == &collider) pair.b = nullptr;
    }
  }
  collider.world = nullptr;
  collider.needsResolve = true;
  collider.needsShape = true;
  // The shape goes last, once neither the body nor the collider's own object uses it.
  collider.shape.reset();
}

// The search keeps the list free of duplicates, so a collider changed several times between
// flushes is queued once. Its cost grows with the number of dirty colliders.
void PhysicsWorld::MarkColliderDirty(Collider& collider) {
  collider.needsResolve = true;
  if (std::find(impl->dirtyColliders.begin(), impl->dirtyColliders.end(), &collider) == impl->dirtyColliders.end())
    impl->dirtyColliders.push_back(&collider);
}

void PhysicsWorld::MarkBodyDirty(RigidBody& body) {
  body.needsRebuild = true;
  if (std::find(impl->dirtyBodies.begin(), impl->dirtyBodies.end(), &body) == impl->dirtyBodies.end())
    impl->dirtyBodies.push_back(&body);
}

// Walks from the collider's own object towards the root, so the nearest body wins. Bodies not
// registered in this world are passed over; null means that the collider stands alone as static.
RigidBody* PhysicsWorld::FindBodyFor(const Collider& collider) const {
  for (SceneObject* object = &collider.GetSceneObject(); object; object = object->Parent())
    for (const auto& component : object->Components())
      if (auto* body = dynamic_cast<RigidBody*>(component.get()); body && body->world == this) return body;
  return nullptr;
}

// Detaches the collider from its old body, makes a fresh shape at the current world scale and
// attaches it to the nearest body. Solid colliders only join the body's list, and RebuildBody then
// reads their shape, scale and pose, so colliders must be resolved before their body is rebuilt.
void PhysicsWorld::ResolveCollider(Collider& collider) {
  if (RigidBody* old = collider.attachedBody) {
    // Only a solid collider is part of the body's shape. A trigger has a separate object, so the
    // body need not leave Bullet for it.
    if (std::find(old->colliders.begin(), old->colliders.end(), &collider) != old->colliders.end())
      ReleaseBodyShape(*old);
    std::erase(old->colliders, &collider);
    std::erase(old->triggers, &collider);
    MarkBodyDirty(*old);
  }
  RemoveColliderObject(collider);
  collider.attachedBody = nullptr;
  collider.childIndex = -1;
  collider.needsResolve = false;

  SceneObject& object = collider.GetSceneObject();
  const Transform& transform = object.GetTransform();
  const Vector3 scale = transform.LossyScale();
  collider.shape = collider.CreateShape(scale);
  collider.builtScale = scale;
  collider.needsShape = false;
  // A collider that yields no shape stays registered without a body or a Bullet object until it is
  // resolved again.
  if (!collider.shape) return;

  RigidBody* body = FindBodyFor(collider);
  // This holds for triggers too. The error is logged once per collider, however often it is
  // resolved.
  if (body && !collider.IsConvex() && !body->isKinematic) {
    if (!collider.convexErrorLogged) {
      Log::Error(
          fmt::format("{} on '{}' can't move with the non-kinematic rigid body of '{}': only convex "
                      "colliders can; it stays out of the simulation",
                      collider.TypeName(), object.Path(), body->GetSceneObject().Path()));
      collider.convexErrorLogged = true;
    }
    collider.shape.reset();
    return;
  }

  const Vector3 offset = collider.ShapeOffset(scale);
  if (body) {
    const Transform& bodyTransform = body->GetTransform();
    const Quaternion bodyRotation = bodyTransform.Rotation();
    const Quaternion relative = RelativeRotation(bodyRotation, transform.Rotation());
    collider.poseInBodyRotation = relative;
    // The pose is in the body's frame but in world units, since scale is already built into the
    // shape. With the body at (1,0,0) turned 90 degrees about z, a collider at (1,2,0) with the
    // same rotation and no offset gets (2,0,0).
    collider.poseInBodyPosition =
        glm::inverse(bodyRotation) * (transform.Position() - bodyTransform.Position()) + relative * offset;
    collider.attachedBody = body;
    if (collider.isTrigger) {
      body->triggers.push_back(&collider);
      BuildColliderObject(collider);
      // A parked body has no Bullet body to carry it: it joins the world.
      if (body->parked) MarkBodyDirty(*body);
    } else {
      body->colliders.push_back(&collider);
      MarkBodyDirty(*body);
    }
  } else {
    // Without a body, the same two fields hold the world pose. BuildColliderObject tells the cases
    // apart by attachedBody.
    collider.poseInBodyRotation = transform.Rotation();
    collider.poseInBodyPosition = transform.Position() + transform.Rotation() * offset;
    BuildColliderObject(collider);
    // Its pose is in; a body's own flag is left for the body's sync.
    object.GetTransform().SetHasChanged(false);
  }
}

// Only triggers and colliders without a body get an object of their own; solid colliders on a body
// are part of its shape. The object is reused between builds, so the caller must have taken it out
// of the world first.
void PhysicsWorld::BuildColliderObject(Collider& collider) {
  if (!collider.ownObject) collider.ownObject = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *collider.ownObject;
  object.setCollisionShape(collider.shape.get());
  object.setUserPointer(&collider);
  object.setUserIndex(OBJECT_COLLIDER);
  object.setFriction(collider.material.friction);
  object.setRestitution(collider.material.bounciness);
  object.setUserIndex3(PackCombine(collider.material));
  // A reused object may have had another role before, so the old role bits are cleared before the
  // new ones are set.
  int flags =
      object.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (collider.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (RigidBody* body = collider.attachedBody) {
    // A trigger riding on a body: moved with it every step, awake even while the body sleeps.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    object.setCollisionFlags(flags);
    object.forceActivationState(DISABLE_DEACTIVATION);
    // Bullet places a body's origin at its centre of mass, so the centre is subtracted. A trigger
    // at (0,1,0) on a body whose centre is (0,0.25,0) sits at (0,0.75,0) in Bullet's frame.
    const btTransform local = ToBt(collider.poseInBodyPosition - body->comLocal, collider.poseInBodyRotation);
    object.setWorldTransform(body->body->getWorldTransform() * local);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (!collider.IsConvex()) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    object.setCollisionFlags(flags);
    object.setWorldTransform(ToBt(collider.poseInBodyPosition, collider.poseInBodyRotation));
  }
  object.setInterpolationWorldTransform(object.getWorldTransform());
  const int layer = collider.GetSceneObject().Layer();
  collider.cachedLayer = layer;
  collider.cachedMatrixVersion = PhysicsLayers::MatrixVersion();
  impl->world.addCollisionObject(&object, static_cast<int>(PhysicsLayers::MaskOf(layer)),
                                 static_cast<int>(PhysicsLayers::CollisionMask(layer)));
  collider.ownObjectInWorld = true;
}

// Leaves the world but keeps the object for the next build. Calling it for a collider that has no
// object, or one already out, is harmless.
void PhysicsWorld::RemoveColliderObject(Collider& collider) {
  if (collider.ownObject && collider.ownObjectInWorld) impl->world.removeCollisionObject(collider.ownObject.get());
  collider.ownObjectInWorld = false;
}

void PhysicsWorld::AddBodyToBullet(RigidBody& body) {
  if (body.inWorld) return;
  const int layer = body.GetSceneObject().Layer();
  body.cachedLayer = layer;
  body.cachedMatrixVersion = PhysicsLayers::MatrixVersion();
  // A body without colliders still carries joints but touches nothing.
  const bool touches = !body.colliders.empty();
  // Bullet pairs two objects only when each one's group is in the other's mask, so zeros rule out
  // every contact.
  impl->world.addRigidBody(body.body.get(), touches ? static_cast<int>(PhysicsLayers::MaskOf(layer)) : 0,
                           touches ? static_cast<int>(PhysicsLayers::CollisionMask(layer)) : 0);
  body.inWorld = true;
}

// A parked body is registered but not in Bullet, so its parked state is cleared before the early
// return.
void PhysicsWorld::RemoveBodyFromBullet(RigidBody& body) {
  // Leaving with the velocity it has now.
  body.SettleParkedVelocity();
  body.parked = false;
  if (!body.inWorld) return;
  impl->world.removeRigidBody(body.body.get());
  body.inWorld = false;
}

// Joints come off and the body leaves Bullet before shape, mass or flags change, because Bullet
// sorts bodies by these when they are added. Colliders give the mass distribution, then the body
// is placed and either parked or added again.
void PhysicsWorld::RebuildBody(RigidBody& body) {
  DetachJointsOf(body);
  RemoveBodyFromBullet(body);
  body.needsRebuild = false;

  const Vector3 scale = body.GetTransform().LossyScale();
  // Mass distribution at unit density, then scaled to the body's mass.
  float totalVolume = 0.0f;
  Vector3 weighted(0.0f);
  struct Part {
    float volume;
    Vector3 centroid;
    btVector3 inertia;
  };
  std::vector<Part> parts;
  parts.reserve(body.colliders.size());
  for (size_t i = 0; i < body.colliders.size(); ++i) {
    Collider& collider = *body.colliders[i];
    // The index matches the order in which children are added to the compound below, so a
    // contact's child index leads back to its collider.
    collider.childIndex = static_cast<int>(i);
    // The floor gives even a flat collider some weight, so the total is zero only when there are
    // no colliders.
    const float volume = std::max(collider.Volume(collider.builtScale), 1e-9f);
    btVector3 low;
    btVector3 high;
    collider.shape->getAabb(btTransform::getIdentity(), low, high);
    // The middle of the shape's bounding box stands in for its centroid, which is exact for
    // symmetric shapes.
    const Vector3 centroid = collider.poseInBodyPosition + collider.poseInBodyRotation * FromBt((low + high) * 0.5f);
    btVector3 inertia;
    collider.shape->calculateLocalInertia(volume, inertia);
    parts.push_back({volume, centroid, inertia});
    totalVolume += volume;
    weighted += centroid * volume;
  }
  if (body.automaticCenterOfMass) {
    // Volume-weighted average: volumes 1 at x = 0 and 3 at x = 4 give 12 / 4 = 3.
    body.comLocal = totalVolume > 0.0f ? weighted / totalVolume : Vector3(0.0f);
  } else {
    body.comLocal = body.centerOfMass * scale;
  }
  // Bullet treats zero mass as immovable, so a non-kinematic body keeps at least a tiny mass.
  const float mass = std::max(body.mass, 1e-7f);
  if (totalVolume > 0.0f) {
    glm::mat3 tensor(0.0f);
    for (size_t i = 0; i < parts.size(); ++i) {
      const glm::mat3 rotation = glm::mat3_cast(body.colliders[i]->poseInBodyRotation);
      const glm::mat3 local(glm::vec3(parts[i].inertia.x(), 0, 0), glm::vec3(0, parts[i].inertia.y(), 0),
                            glm::vec3(0, 0, parts[i].inertia.z()));
      const Vector3 d = parts[i].centroid - body.comLocal;
      // Parallel axis theorem: a part of volume 2 at distance (3,0,0) from the centre adds
      // (0,18,18) to the diagonal.
      const glm::mat3 shift = parts[i].volume * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
      tensor += rotation * local * glm::transpose(rotation) + shift;
    }
    const float density = mass / totalVolume;
    // Bullet takes inertia as three values along the body's axes, so only the diagonal is passed
    // on. Mass 10 over volume 4 scales it by 2.5.
    body.inertiaLocal = Vector3(tensor[0][0], tensor[1][1], tensor[2][2]) * density;
  } else {
    // No colliders: a small solid ball's worth, so that torques still turn it.
    body.inertiaLocal = Vector3(0.1f * mass);
  }

  // One centred part needs no compound.
  btRigidBody& rb = *body.body;
  // The absolute value is taken because a quaternion and its negative are the same rotation.
  const bool single = body.colliders.size() == 1 &&
                      glm::length(body.colliders[0]->poseInBodyPosition - body.comLocal) < 1e-6f &&
                      std::abs(body.colliders[0]->poseInBodyRotation.w) > 1.0f - 1e-7f;
  body.compound.reset();
  if (body.colliders.empty()) {
    rb.setCollisionShape(RigidBody::PlaceholderShape());
  } else if (single) {
    rb.setCollisionShape(body.colliders[0]->shape.get());
  } else {
    // Children are shifted so that the compound's origin is the centre of mass. It only borrows
    // their shapes, which the colliders own.
    body.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.colliders.size()));
    for (Collider* collider : body.colliders)
      body.compound->addChildShape(ToBt(collider->poseInBodyPosition - body.comLocal, collider->poseInBodyRotation),
                                   collider->shape.get());
    rb.setCollisionShape(body.compound.get());
  }

  // Materials: the first part's, with per-part values when they differ.
  int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (!body.colliders.empty()) {
    const PhysicMaterial& first = body.colliders[0]->material;
    rb.setFriction(first.friction);
    rb.setRestitution(first.bounciness);
    rb.setUserIndex3(PackCombine(first));
    for (const Collider* collider : body.colliders)
      if (!(collider->material == first)) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  }
  if (body.isKinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.setMassProps(0.0f, btVector3(0, 0, 0));
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    // Flags are written before setMassProps, which itself sets or clears Bullet's static flag
    // according to the mass.
    rb.setCollisionFlags(flags);
    rb.setMassProps(mass, ToBt(body.inertiaLocal));
    // Forced, because a plain setActivationState cannot leave DISABLE_DEACTIVATION, the state of a
    // body that was kinematic until now.
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0.0f);
  }
  body.ApplyConstraintFactors();
  body.ApplyDamping();
  body.ApplySleepThresholds();
  body.ApplyContinuousCollision();
  body.PlaceAtObject();
  if (CanPark(body)) {
    body.parked = true;
    // The placement may have moved it: the coming step sees that move, as Bullet's would.
    body.parkedMoveStep = stepCount;
    body.parkedSettledStep = stepCount;
  } else {
    AddBodyToBullet(body);
  }
  // addRigidBody gives bodies the world's gravity: the switch comes after.
  body.ApplyGravitySetting();
  body.awakeLastStep = true;
  // Trigger poses depend on the body's centre of mass and placement, both just renewed, so this
  // has to follow them.
  for (Collider* trigger : body.triggers) {
    RemoveColliderObject(*trigger);
    BuildColliderObject(*trigger);
  }
  // The constraints were detached at the top, so each joint touching this body is queued to be
  // built against the new setup.
  for (Joint* joint : impl->joints) {
    RigidBody* own = joint->OwnBody();
    RigidBody* other = joint->connectedBody.Get();
    if (own != &body && other != &body) continue;
    MarkJointDirty(*joint);
    // A kinematic partner that was in Bullet only for this body's sake may leave it now.
    RigidBody* partner = own == &body ? other : own;
    if (body.isKinematic && partner && partner->world == this && partner->inWorld && CanPark(*partner))
      MarkBodyDirty(*partner);
  }
}

}  // namespace engine
