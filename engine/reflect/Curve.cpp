/*
 * Keeps key frames in time order and blends between the two around a given time. Evaluate searches
 * by halves, so both ways of adding keys have to leave them sorted.
 */
#include "engine/reflect/Curve.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::vector<Key> newKeys) : keys(std::move(newKeys)) {
  // Stable, so keys with equal times keep the order they were given in, which makes a sudden step
  // possible.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
  const float span = endTime - startTime;
  // Two keys at the same time have no slope; 0 avoids a division by zero.
  const float slope = span != 0.0f ? (endValue - startValue) / span : 0.0f;
  return Curve({{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

void Curve::AddKey(const Key& key) {
  // A new key goes behind existing ones of the same time, as in the constructor.
  const auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                                   [](float time, const Key& other) { return time < other.time; });
  keys.insert(at, key);
}

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The two early returns leave time strictly between the first and last key, so next is neither
  // begin nor end and both neighbours exist.
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& other) { return t < other.time; });
  const Key& a = *(next - 1);
  const Key& b = *next;
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  const float t = (time - a.time) / span;
  const float t2 = t * t;
  const float t3 = t2 * t;
  // Cubic Hermite weights. Halfway, at t = 0.5, they are 0.5, 0.125, 0.5 and -0.125: the mean of
  // both values plus an eighth of the span times the difference of the tangents.
  const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
  const float h10 = t3 - 2.0f * t2 + t;
  const float h01 = -2.0f * t3 + 3.0f * t2;
  const float h11 = t3 - t2;
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
