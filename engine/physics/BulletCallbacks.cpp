// Where Bullet calls back into the physics layer: our objects behind Bullet's, and the materials and face
// normals of contact points as Bullet makes them.
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {
namespace physics_internal {
namespace {

PhysicMaterialCombine FrictionMode(const btCollisionObject* object) {
  return static_cast<PhysicMaterialCombine>(object->getUserIndex3() & 0xf);
}

PhysicMaterialCombine BounceMode(const btCollisionObject* object) {
  return static_cast<PhysicMaterialCombine>((object->getUserIndex3() >> 4) & 0xf);
}

btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return PhysicMaterial::Combine(a->getFriction(), FrictionMode(a), b->getFriction(), FrictionMode(b));
}

btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return PhysicMaterial::Combine(a->getRestitution(), BounceMode(a), b->getRestitution(), BounceMode(b));
}

// A point on a height field pushes along the normal of the triangle it touches. Bullet may take the normal of
// the edge or corner between two triangles instead, which kicks anything sliding over the ground up at every
// edge it crosses; the ground is smooth enough that the face is always the better answer (and far cheaper
// than Bullet's own edge tables, which cost more to build than the whole ride).
void UseFaceNormal(btManifoldPoint& point, const btCollisionObjectWrapper* wrap) {
  if (wrap->getCollisionObject()->getCollisionShape()->getShapeType() != TERRAIN_SHAPE_PROXYTYPE) return;
  const btCollisionShape* shape = wrap->getCollisionShape();
  if (shape->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE) return;
  const btVector3* v = static_cast<const btTriangleShape*>(shape)->m_vertices1;
  btVector3 face = (v[1] - v[0]).cross(v[2] - v[0]);
  if (face.length2() < SIMD_EPSILON) return;
  face = wrap->getWorldTransform().getBasis() * face.normalized();
  // Keep the side Bullet chose: which way a face turns depends on how the grid was cut into triangles.
  point.m_normalWorldOnB = face.dot(point.m_normalWorldOnB) < 0.0f ? -face : face;
}

// Compound bodies whose parts differ in material: the point takes the materials of the two parts it joins.
bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                  const btCollisionObjectWrapper* wrap1, int, int index1) {
  UseFaceNormal(point, wrap0);
  UseFaceNormal(point, wrap1);
  const Collider* c0 = ColliderOf(wrap0->getCollisionObject(), index0);
  const Collider* c1 = ColliderOf(wrap1->getCollisionObject(), index1);
  if (!c0 || !c1) return true;
  point.m_combinedFriction = PhysicMaterial::Combine(c0->material.friction, c0->material.frictionCombine,
                                                     c1->material.friction, c1->material.frictionCombine);
  point.m_combinedRestitution = PhysicMaterial::Combine(c0->material.bounciness, c0->material.bounceCombine,
                                                        c1->material.bounciness, c1->material.bounceCombine);
  return true;
}

}  // namespace

Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
  if (object->getUserIndex() == OBJECT_COLLIDER) return static_cast<Collider*>(object->getUserPointer());
  if (object->getUserIndex() != OBJECT_BODY) return nullptr;
  const auto* body = static_cast<const RigidBody*>(object->getUserPointer());
  const std::vector<Collider*>& parts = body->AttachedColliders();
  if (parts.size() == 1) return parts.front();
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < parts.size()) return parts[static_cast<size_t>(childIndex)];
  return nullptr;
}

RigidBody* OwnerBody(const btCollisionObject* object) {
  if (object->getUserIndex() == OBJECT_BODY) return static_cast<RigidBody*>(object->getUserPointer());
  if (object->getUserIndex() == OBJECT_COLLIDER)
    return static_cast<Collider*>(object->getUserPointer())->AttachedRigidBody();
  return nullptr;
}

void InstallMaterialCallbacks() {
  gCalculateCombinedFrictionCallback = &CombinedFriction;
  gCalculateCombinedRestitutionCallback = &CombinedRestitution;
  gContactAddedCallback = &ContactAdded;
}

}  // namespace physics_internal
}  // namespace engine
