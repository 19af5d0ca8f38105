#pragma once
#include <vector>

namespace engine {

// A float curve authored as key frames: Hermite segments between keys (each key's in and out tangent give the
// slope on either side), constant before the first key and after the last. With no keys it reads 0.
class Curve {
 public:
  struct Key {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    bool operator==(const Key&) const = default;
  };

  Curve() = default;
  explicit Curve(std::vector<Key> keys);
  // A straight line from (startTime, startValue) to (endTime, endValue).
  static Curve Linear(float startTime, float startValue, float endTime, float endValue);

  float Evaluate(float time) const;
  const std::vector<Key>& Keys() const { return keys; }
  // Keeps the keys sorted by time.
  void AddKey(const Key& key);

  bool operator==(const Curve&) const = default;

 private:
  std::vector<Key> keys;
};

}  // namespace engine
