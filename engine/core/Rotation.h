#pragma once
#include "engine/core/MathTypes.h"

namespace engine {

// Quaternion helpers in the engine's conventions: degrees; Euler angles applied about z, then x, then y,
// each about the fixed world axes, and read back in [0, 360); local +z is forward, +y up, +x right.
class Rotation {
 public:
  static Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }
  static Quaternion Euler(const Vector3& degrees);
  static Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
  // Angles in [0, 360) that give back the same rotation through Euler.
  static Vector3 EulerAngles(const Quaternion& rotation);
  static Quaternion AngleAxis(float degrees, const Vector3& axis);
  // Turns local +z onto forward with local +y as close to up as possible. A zero forward gives the identity;
  // a forward parallel to up keeps the shortest turn from +z.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0.0f, 1.0f, 0.0f));
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  // The angle in degrees between two rotations, in [0, 180].
  static float Angle(const Quaternion& a, const Quaternion& b);
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Normalize(const Quaternion& rotation);

  static Vector3 Forward(const Quaternion& rotation) { return rotation * Vector3(0.0f, 0.0f, 1.0f); }
  static Vector3 Up(const Quaternion& rotation) { return rotation * Vector3(0.0f, 1.0f, 0.0f); }
  static Vector3 Right(const Quaternion& rotation) { return rotation * Vector3(1.0f, 0.0f, 0.0f); }
};

}  // namespace engine
