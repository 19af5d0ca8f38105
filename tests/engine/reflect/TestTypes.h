#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Curve.h"
#include "engine/reflect/DataAsset.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace reflect_test {

enum class Mood { Calm = 0, Angry = 3 };

struct Waypoint {
  std::string label;
  engine::Vector3 point{0.0f};
  engine::Ref<engine::SceneObject> marker;
  int weight = 1;
  static void Reflect(engine::TypeBuilder<Waypoint>& type);
};

class SO_TestSettings : public engine::DataAsset {
 public:
  float speed = 2.0f;
  engine::Ref<SO_TestSettings> fallback;
  engine::Ref<engine::Prefab> spawn;
  std::map<std::string, int> counts;
  std::vector<std::string> names;
  static void Reflect(engine::TypeBuilder<SO_TestSettings>& type);
};

// Writes its lifecycle into a shared journal, with what its references point at when Awake runs.
class Probe : public engine::Behaviour {
 public:
  std::string label;
  engine::Ref<engine::SceneObject> other;
  engine::Ref<Probe> partner;
  std::vector<engine::Ref<Probe>> partners;
  static void Reflect(engine::TypeBuilder<Probe>& type);

  static std::vector<std::string>& Journal();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Note(const std::string& what);
};

// Probe's fields come first, through Base.
class LoudProbe : public Probe {
 public:
  float volume = 1.0f;
  static void Reflect(engine::TypeBuilder<LoudProbe>& type);
};

// One field of every supported kind.
class EveryField : public engine::Behaviour {
 public:
  bool flag = false;
  int count = 7;
  float speed = 1.5f;
  std::string text = "hello";
  Mood mood = Mood::Calm;
  engine::Vector2 v2{0.0f};
  engine::Vector3 v3{0.0f};
  engine::Vector4 v4{0.0f};
  engine::Color tint{1.0f};
  engine::Quaternion turn{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Curve curve;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<Probe> probe;
  engine::Ref<SO_TestSettings> settings;
  engine::Ref<engine::Prefab> prefab;
  std::vector<float> floats;
  std::vector<bool> flags;
  std::array<int, 3> triple{0, 0, 0};
  std::vector<engine::Ref<engine::SceneObject>> targets;
  std::vector<Waypoint> waypoints;
  std::map<std::string, float> weights;
  std::vector<std::vector<int>> grid;
  static void Reflect(engine::TypeBuilder<EveryField>& type);
};

// A plain component (no lifecycle) with no fields.
class Marker : public engine::Component {};

// A component the registry does not know: clones leave it out.
class Unregistered : public engine::Behaviour {};

void RegisterTestTypes();

}  // namespace reflect_test
