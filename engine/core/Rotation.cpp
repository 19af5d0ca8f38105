/*
 * Builds quaternions from Euler angles, axis turns and directions, reads Euler angles back, and
 * measures or blends rotations. Euler, AngleAxis and the opposite-vector case of FromToRotation go
 * through AboutAxis, which takes radians and relies on a unit axis. LookRotation falls back on
 * FromToRotation, and RotateTowards joins Angle with Slerp. Nothing is stored between calls, so
 * they need no order.
 */
#include "engine/core/Rotation.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kDegToRad = 3.1415927f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.1415927f;

float Wrap360(float degrees) {
  // fmod keeps the sign of its input: -450 gives -90, which the next line lifts to 270.
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // fmod of a value a hair below zero can round up to exactly 360.
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

Quaternion AboutAxis(float radians, const Vector3& unitAxis) {
  // A quaternion holds half the turn: 90 degrees about y gives w = y = 0.7071.
  const float half = radians * 0.5f;
  const float s = std::sin(half);
  return Quaternion(std::cos(half), unitAxis.x * s, unitAxis.y * s, unitAxis.z * s);
}

}  // namespace

Quaternion Rotation::Euler(const Vector3& degrees) {
  const Quaternion qx = AboutAxis(degrees.x * kDegToRad, Vector3(1, 0, 0));
  const Quaternion qy = AboutAxis(degrees.y * kDegToRad, Vector3(0, 1, 0));
  const Quaternion qz = AboutAxis(degrees.z * kDegToRad, Vector3(0, 0, 1));
  // z first, then x, then y, all about fixed axes: the later rotation multiplies from the left.
  return qy * qx * qz;
}

Vector3 Rotation::EulerAngles(const Quaternion& rotation) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // With R = Ry(b) Rx(a) Rz(c): R[2][1] = -sin a (column 2, row 1 in GLM's column-major indexing).
  const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x, y, z;
  // Past this limit, within about 0.26 degrees of straight up or down, both atan2 calls below
  // would get arguments close to zero.
  if (std::fabs(sinX) < 0.99999f) {
    x = std::asin(sinX);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: only y ± z is defined; put it all in y.
    x = sinX > 0.0f ? 1.5707964f : -1.5707964f;
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return Vector3(Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg));
}

Quaternion Rotation::AngleAxis(float degrees, const Vector3& axis) {
  const float length = glm::length(axis);
  // An axis too short to normalise names no direction, so there is no turn.
  if (length < 1e-12f) return Identity();
  return AboutAxis(degrees * kDegToRad, axis / length);
}

Quaternion Rotation::LookRotation(const Vector3& forward, const Vector3& up) {
  const float forwardLength = glm::length(forward);
  if (forwardLength < 1e-12f) return Identity();
  const Vector3 z = forward / forwardLength;
  Vector3 x = glm::cross(up, z);
  const float xLength = glm::length(x);
  // With up parallel to z the cross product vanishes and leaves no sideways axis to build on.
  if (xLength < 1e-6f) return FromToRotation(Vector3(0, 0, 1), z);
  x /= xLength;
  const Vector3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quaternion Rotation::FromToRotation(const Vector3& from, const Vector3& to) {
  const float fromLength = glm::length(from);
  const float toLength = glm::length(to);
  if (fromLength < 1e-12f || toLength < 1e-12f) return Identity();
  const Vector3 a = from / fromLength;
  const Vector3 b = to / toLength;
  const float cosine = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
  // Here 1 + cosine and the cross product both approach zero, so the general formula below would
  // have nothing to normalise.
  if (cosine < -0.999999f) {
    // Opposite vectors: any axis perpendicular to a does.
    Vector3 axis = glm::cross(Vector3(1, 0, 0), a);
    // When a itself lies along x the first cross product is zero, so y is tried instead.
    if (glm::length(axis) < 1e-6f) axis = glm::cross(Vector3(0, 1, 0), a);
    return AboutAxis(3.1415927f, glm::normalize(axis));
  }
  const Vector3 axis = glm::cross(a, b);
  // Normalising (1 + cos, cross) yields the half angle without trigonometry: at 90 degrees it is
  // (1, axis), so w becomes 0.7071, the cosine of 45.
  const Quaternion q(1.0f + cosine, axis.x, axis.y, axis.z);
  return glm::normalize(q);
}

float Rotation::Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped; otherwise the
  // result could exceed 180.
  const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRadToDeg;
}

Quaternion Rotation::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  const float angle = Angle(from, to);
  // Angle reports 0 below roughly 0.16 degrees; returning the target also avoids dividing by zero.
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quaternion Rotation::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::normalize(glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f)));
}

Quaternion Rotation::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Flipping b when the dot product is negative keeps the blend on the shorter way round.
  const Quaternion target = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(a * (1.0f - t) + target * t);
}

Quaternion Rotation::Normalize(const Quaternion& rotation) {
  const float length = glm::length(rotation);
  return length < 1e-12f ? Identity() : rotation / length;
}

}  // namespace engine
