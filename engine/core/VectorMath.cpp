/*
 * Stateless vector arithmetic for interpolation, limiting, angles and projection. Where the 2D and
 * 3D versions share a longer formula, one template built on glm::dot does the work and the
 * overloads forward to it, so an edit there changes both. Angles, projections and normalising test
 * for near-zero lengths before they divide. SmoothDamp is the one that carries state from call to
 * call, in the velocity its caller owns and passes by reference.
 */
#include "engine/core/VectorMath.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {
namespace {

// Below this squared length a direction is meaningless.
constexpr float MIN_SQUARED_LENGTH = 1e-15f;
// Below this length a vector counts as zero for normalising.
constexpr float MIN_NORMALIZE_LENGTH = 1e-5f;

template <typename V>
V MoveTowardsImpl(const V& current, const V& target, float maxDistanceDelta) {
  const V delta = target - current;
  const float squaredDistance = glm::dot(delta, delta);
  // Equal points return here, since the division by distance below would give NaN. Squaring loses
  // the sign of maxDistanceDelta, so a negative step is kept out of the arrival test and moves
  // away from the target: from 0 towards 10, a step of 3 gives 3, 12 gives 10 and -3 gives -3.
  if (squaredDistance == 0.0f || (maxDistanceDelta >= 0.0f && squaredDistance <= maxDistanceDelta * maxDistanceDelta))
    return target;
  const float distance = std::sqrt(squaredDistance);
  return current + delta / distance * maxDistanceDelta;
}

template <typename V>
V SmoothDampImpl(const V& current, V target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
  // The floor keeps omega finite when smoothTime is zero or negative.
  smoothTime = smoothTime > 0.0001f ? smoothTime : 0.0001f;
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715, about 0.368.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const V originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  V change = current - target;
  const float squaredChange = glm::dot(change, change);
  if (squaredChange > maxChange * maxChange) change = change / std::sqrt(squaredChange) * maxChange;
  // After the change is shortened, the spring pulls towards a nearer point on the same line;
  // originalTarget stays untouched for the overshoot test.
  target = current - change;
  const V temp = (currentVelocity + omega * change) * deltaTime;
  // Must follow temp, which needs the old velocity. From rest at 0 towards 10 with smoothTime 1
  // and deltaTime 0.5, change and temp are both -10, the velocity becomes about 7.37 and the
  // output about 2.63.
  currentVelocity = (currentVelocity - omega * temp) * decay;
  V output = target + (change + temp) * decay;
  // Past the target along the original approach: stop on it, at rest.
  if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    currentVelocity = V(0.0f);
  }
  return output;
}

template <typename V>
V ClampMagnitudeImpl(const V& vector, float maxLength) {
  const float squaredLength = glm::dot(vector, vector);
  // Comparing squares spares short vectors the root. (3, 4) limited to 2 has 25 > 4 and becomes
  // (1.2, 1.6).
  if (squaredLength > maxLength * maxLength) return vector / std::sqrt(squaredLength) * maxLength;
  return vector;
}

template <typename V>
float AngleImpl(const V& from, const V& to) {
  const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denominator < MIN_SQUARED_LENGTH) return 0.0f;
  // Rounding can push the quotient just past 1 for parallel vectors, where acos returns NaN.
  const float cosine = Mathf::Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

template <typename V>
V NormalizedImpl(const V& vector) {
  const float length = std::sqrt(glm::dot(vector, vector));
  if (length > MIN_NORMALIZE_LENGTH) return vector / length;
  return V(0.0f);
}

}  // namespace

Vector3 VectorMath::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector2 VectorMath::Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
// A t outside [0, 1] extrapolates along the line.
Vector3 VectorMath::LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Vector2 VectorMath::LerpUnclamped(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }

Vector3 VectorMath::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  return MoveTowardsImpl(current, target, maxDistanceDelta);
}
Vector2 VectorMath::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
  return MoveTowardsImpl(current, target, maxDistanceDelta);
}

Vector3 VectorMath::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                               float smoothTime, float maxSpeed, float deltaTime) {
  return SmoothDampImpl(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}
Vector2 VectorMath::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                               float smoothTime, float maxSpeed, float deltaTime) {
  return SmoothDampImpl(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 VectorMath::ClampMagnitude(const Vector3& vector, float maxLength) {
  return ClampMagnitudeImpl(vector, maxLength);
}
Vector2 VectorMath::ClampMagnitude(const Vector2& vector, float maxLength) {
  return ClampMagnitudeImpl(vector, maxLength);
}

float VectorMath::Angle(const Vector3& from, const Vector3& to) { return AngleImpl(from, to); }
float VectorMath::Angle(const Vector2& from, const Vector2& to) { return AngleImpl(from, to); }

float VectorMath::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  const float angle = Angle(from, to);
  // Only the sign of the triple product counts, so axis need not be unit length. Opposite vectors
  // have a zero cross product and give +180.
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

float VectorMath::SignedAngle(const Vector2& from, const Vector2& to) {
  const float angle = Angle(from, to);
  return from.x * to.y - from.y * to.x < 0.0f ? -angle : angle;
}

Vector3 VectorMath::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
  const float squaredLength = glm::dot(planeNormal, planeNormal);
  if (squaredLength < MIN_SQUARED_LENGTH) return vector;
  // Dividing by the squared length lets the normal have any usable length: (1, 2, 0) with normal
  // (0, 2, 0) gives (1, 0, 0).
  return vector - planeNormal * (glm::dot(vector, planeNormal) / squaredLength);
}

Vector3 VectorMath::Project(const Vector3& vector, const Vector3& onNormal) {
  const float squaredLength = glm::dot(onNormal, onNormal);
  if (squaredLength < MIN_SQUARED_LENGTH) return Vector3(0.0f);
  // Complements ProjectOnPlane: the two results add up to the vector, also for a near-zero normal.
  return onNormal * (glm::dot(vector, onNormal) / squaredLength);
}

Vector3 VectorMath::Normalized(const Vector3& vector) { return NormalizedImpl(vector); }
Vector2 VectorMath::Normalized(const Vector2& vector) { return NormalizedImpl(vector); }

}  // namespace engine
