/*
 * Describes the physics types to the reflection layer, so that content can name them and set their
 * fields. Each Reflect function ties field names to members, mostly with a default, and
 * RegisterPhysicsTypes enters the enumerations and the concrete components in the TypeRegistry.
 * Collider has no entry of its own there: the collider types pull in its fields through Base. The
 * strings are the names content uses, so renaming a member is harmless where renaming its string
 * is not.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

// The defaults repeat the member initialisers in PhysicMaterial.h; change both together, or a
// described default will differ from a freshly constructed material.
void PhysicMaterial::Reflect(TypeBuilder<PhysicMaterial>& type) {
  type.Field("friction", &PhysicMaterial::friction, 0.6f)
      .Field("bounciness", &PhysicMaterial::bounciness, 0.0f)
      .Field("frictionCombine", &PhysicMaterial::frictionCombine, PhysicMaterialCombine::Average)
      .Field("bounceCombine", &PhysicMaterial::bounceCombine, PhysicMaterialCombine::Average);
}

// Authored settings only: run-time state such as the world pointer, the attached colliders and the
// pending flags is left out.
void RigidBody::Reflect(TypeBuilder<RigidBody>& type) {
  type.Field("mass", &RigidBody::mass, 1.0f)
      .Field("drag", &RigidBody::drag, 0.0f)
      .Field("angularDrag", &RigidBody::angularDrag, 0.05f)
      .Field("useGravity", &RigidBody::useGravity, true)
      .Field("isKinematic", &RigidBody::isKinematic, false)
      .Field("centerOfMass", &RigidBody::centerOfMass, Vector3(0.0f))
      .Field("automaticCenterOfMass", &RigidBody::automaticCenterOfMass, true)
      .Field("collisionDetectionMode", &RigidBody::collisionDetectionMode, CollisionDetectionMode::Discrete)
      .Field("sleepLinearThreshold", &RigidBody::sleepLinearThreshold, 0.1f)
      .Field("sleepAngularThreshold", &RigidBody::sleepAngularThreshold, 0.1f);
}

// The material is given no default here; its own values are described field by field in
// PhysicMaterial::Reflect.
void Collider::Reflect(TypeBuilder<Collider>& type) {
  type.Field("isTrigger", &Collider::isTrigger, false)
      .Field("material", &Collider::material)
      .Field("center", &Collider::center, Vector3(0.0f));
}

// Base brings in isTrigger, material and center, so a field added to Collider::Reflect reaches
// each collider type without edits here.
void BoxCollider::Reflect(TypeBuilder<BoxCollider>& type) {
  type.Base<Collider>().Field("size", &BoxCollider::size, Vector3(1.0f));
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) {
  type.Base<Collider>().Field("radius", &SphereCollider::radius, 0.5f);
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& type) {
  type.Base<Collider>()
      .Field("radius", &CapsuleCollider::radius, 0.5f)
      .Field("height", &CapsuleCollider::height, 2.0f)
      .Field("direction", &CapsuleCollider::direction, CapsuleDirection::Y);
}

// The field is bound to the member itself, not to SetPoints, so a write through it doesn't by
// itself call MarkShapeDirty. No default is given; with fewer than four points CreateShape logs an
// error and returns null.
void MeshCollider::Reflect(TypeBuilder<MeshCollider>& type) {
  type.Base<Collider>().Field("points", &MeshCollider::points);
}

void RegisterPhysicsTypes() {
  TypeRegistry::RegisterEnum<CollisionDetectionMode>(
      "CollisionDetectionMode",
      {{"Discrete", CollisionDetectionMode::Discrete}, {"Continuous", CollisionDetectionMode::Continuous}});
  // Each enumerator is listed by hand, so a new combine mode needs an entry here as well as a case
  // in PhysicMaterial::Combine.
  TypeRegistry::RegisterEnum<PhysicMaterialCombine>("PhysicMaterialCombine",
                                                    {{"Average", PhysicMaterialCombine::Average},
                                                     {"Minimum", PhysicMaterialCombine::Minimum},
                                                     {"Multiply", PhysicMaterialCombine::Multiply},
                                                     {"Maximum", PhysicMaterialCombine::Maximum}});
  TypeRegistry::RegisterEnum<CapsuleDirection>(
      "CapsuleDirection", {{"X", CapsuleDirection::X}, {"Y", CapsuleDirection::Y}, {"Z", CapsuleDirection::Z}});
  // A new component type needs its own line here besides its Reflect function.
  TypeRegistry::Register<RigidBody>("RigidBody");
  TypeRegistry::Register<BoxCollider>("BoxCollider");
  TypeRegistry::Register<SphereCollider>("SphereCollider");
  TypeRegistry::Register<CapsuleCollider>("CapsuleCollider");
  TypeRegistry::Register<MeshCollider>("MeshCollider");
}

}  // namespace engine
