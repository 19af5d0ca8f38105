/*
 * Samples key-framed channels at a given time and declares the fields through which clips are read
 * from content. Both Sample overloads follow one path: UpperKey finds the neighbouring keys by
 * binary search, Fraction says how far time lies between them, and the two values are blended. The
 * search relies on keys sorted by time, which is not checked here.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/Rotation.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {

// Index of the first key later than time; keys.size() past the end.
template <class Key>
size_t UpperKey(const std::vector<Key>& keys, float time) {
  // The comparison is strict, so a key exactly at time counts as passed: with keys at 0, 1 and 2,
  // time 1 gives index 2 and the blend starts from the key at 1.
  const auto it =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
  return static_cast<size_t>(it - keys.begin());
}

template <class Key>
float Fraction(const Key& a, const Key& b, float time) {
  const float span = b.time - a.time;
  // Two keys at the same time would divide by zero; the later one is taken instead.
  return span > 0.0f ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

void Vector3Key::Reflect(TypeBuilder<Vector3Key>& type) {
  type.Field("time", &Vector3Key::time).Field("value", &Vector3Key::value);
}

void QuaternionKey::Reflect(TypeBuilder<QuaternionKey>& type) {
  type.Field("time", &QuaternionKey::time).Field("value", &QuaternionKey::value);
}

void BoneTrack::Reflect(TypeBuilder<BoneTrack>& type) {
  type.Field("path", &BoneTrack::path, "")
      .Field("positionKeys", &BoneTrack::positionKeys)
      .Field("rotationKeys", &BoneTrack::rotationKeys)
      .Field("scaleKeys", &BoneTrack::scaleKeys);
}

void AnimationEvent::Reflect(TypeBuilder<AnimationEvent>& type) {
  type.Field("time", &AnimationEvent::time)
      .Field("name", &AnimationEvent::name)
      .Field("intParameter", &AnimationEvent::intParameter, 0)
      .Field("floatParameter", &AnimationEvent::floatParameter, 0.0f)
      .Field("stringParameter", &AnimationEvent::stringParameter, "");
}

// The last key of a channel stands for the whole channel because keys are sorted. Events are all
// scanned, so their order does not matter. A clip without keys or events gives 0.
float AnimationClip::LastKeyTime() const {
  float last = 0.0f;
  for (const BoneTrack& track : tracks) {
    if (!track.positionKeys.empty()) last = std::max(last, track.positionKeys.back().time);
    if (!track.rotationKeys.empty()) last = std::max(last, track.rotationKeys.back().time);
    if (!track.scaleKeys.empty()) last = std::max(last, track.scaleKeys.back().time);
  }
  for (const AnimationEvent& event : events) last = std::max(last, event.time);
  return last;
}

Vector3 AnimationClip::Sample(const std::vector<Vector3Key>& keys, float time) {
  if (keys.empty()) return Vector3(0.0f);
  const size_t upper = UpperKey(keys, time);
  if (upper == 0) return keys.front().value;
  if (upper == keys.size()) return keys.back().value;
  const Vector3Key& a = keys[upper - 1];
  const Vector3Key& b = keys[upper];
  // Past the two end checks both neighbours exist. With value 0 at time 1 and 10 at time 3, time
  // 1.5 gives t = 0.25 and a result of 2.5.
  const float t = Fraction(a, b, time);
  return a.value + (b.value - a.value) * t;
}

Quaternion AnimationClip::Sample(const std::vector<QuaternionKey>& keys, float time) {
  if (keys.empty()) return Rotation::Identity();
  const size_t upper = UpperKey(keys, time);
  if (upper == 0) return keys.front().value;
  if (upper == keys.size()) return keys.back().value;
  const QuaternionKey& a = keys[upper - 1];
  const QuaternionKey& b = keys[upper];
  return Rotation::Slerp(a.value, b.value, Fraction(a, b, time));
}

}  // namespace engine
