#pragma once
// Conversions between our maths types and Bullet's. Included by the physics sources only: game code never
// sees Bullet.
#include <btBulletDynamicsCommon.h>

#include "engine/core/MathTypes.h"

namespace engine {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace engine

namespace engine {

// What a Bullet collision object stands for (its user index); its user pointer is the component.
constexpr int BULLET_OBJECT_BODY = 1;
constexpr int BULLET_OBJECT_COLLIDER = 2;

}  // namespace engine
