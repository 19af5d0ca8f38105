#pragma once
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {

// The records below declare their content fields (Reflect) so that clip assets can be authored as JSON.

struct Vector3Key {
  float time = 0.0f;
  Vector3 value{0.0f};
  static void Reflect(TypeBuilder<Vector3Key>& type);
};

struct QuaternionKey {
  float time = 0.0f;
  Quaternion value{1.0f, 0.0f, 0.0f, 0.0f};  // authored as Euler degrees
  static void Reflect(TypeBuilder<QuaternionKey>& type);
};

// The key frames of one bone, found by its path of names below the animated object ("" is the object itself).
// Keys are sorted by time. An empty channel leaves that part of the bone's pose alone.
struct BoneTrack {
  std::string path;
  std::vector<Vector3Key> positionKeys;
  std::vector<QuaternionKey> rotationKeys;
  std::vector<Vector3Key> scaleKeys;
  static void Reflect(TypeBuilder<BoneTrack>& type);
};

// A named moment of a clip, delivered once each time playback crosses it. The parameters let one handler
// serve several moments (a collider switched on with 1 and off with 0).
struct AnimationEvent {
  float time = 0.0f;
  std::string name;
  int intParameter = 0;
  float floatParameter = 0.0f;
  std::string stringParameter;
  static void Reflect(TypeBuilder<AnimationEvent>& type);
};

// Key-framed local poses of a set of bones, plus events. Plain data: loaders and tests fill it.
// Between keys positions and scales are interpolated linearly and rotations spherically (the shorter way);
// before the first key and after the last the end key holds.
struct AnimationClip {
  std::string name;
  float length = 0.0f;
  bool loop = false;
  std::vector<BoneTrack> tracks;
  std::vector<AnimationEvent> events;  // sorted by time

  // The latest key time over all tracks and events: the length a loader gives a clip that names none.
  float LastKeyTime() const;

  static Vector3 Sample(const std::vector<Vector3Key>& keys, float time);
  static Quaternion Sample(const std::vector<QuaternionKey>& keys, float time);
};

}  // namespace engine
