#pragma once
#include "engine/core/MathTypes.h"

namespace engine {

// Vector helpers over the GLM types, in the same conventions as Mathf: 32-bit floats, angles in degrees.
class VectorMath {
 public:
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped to [0, 1]
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
  static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
  // Moves at most maxDistanceDelta along the straight line and never passes the target.
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
  // The critically damped spring of Mathf::SmoothDamp, with the speed limit on the length of the change.
  static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
  static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
  static Vector3 ClampMagnitude(const Vector3& vector, float maxLength);
  static Vector2 ClampMagnitude(const Vector2& vector, float maxLength);
  // Unsigned angle in degrees, [0, 180]; 0 when either vector is (nearly) zero.
  static float Angle(const Vector3& from, const Vector3& to);
  static float Angle(const Vector2& from, const Vector2& to);
  // Angle from `from` to `to`, negative when the turn is clockwise seen from the tip of axis.
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
  // Signed angle in the plane, positive counter-clockwise.
  static float SignedAngle(const Vector2& from, const Vector2& to);
  // The vector minus its part along the plane's normal; the vector itself for a zero normal.
  static Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal);
  // The part of the vector along onNormal; zero for a zero onNormal.
  static Vector3 Project(const Vector3& vector, const Vector3& onNormal);
  // Unit vector, or zero for a vector too short to normalise (glm::normalize would give NaN).
  static Vector3 Normalized(const Vector3& vector);
  static Vector2 Normalized(const Vector2& vector);
};

}  // namespace engine
