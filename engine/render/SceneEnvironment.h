#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/EnvironmentProfile.h"

namespace engine {

class Scene;
template <class T>
class TypeBuilder;

// Puts its profile into RenderSettings::Active() whenever it is enabled (so when its scene starts): one per
// scene, beside the scene's lights, early in the scene so what wakes after it sees the palette. Without a
// profile it warns and leaves the settings alone.
class SceneEnvironment : public Behaviour {
 public:
  std::string TypeName() const override { return "SceneEnvironment"; }

  Ref<EnvironmentProfile> profile;

  void OnEnable() override;
  // Applies the profile now (also for a profile changed in code).
  void Apply();

  // A scene built in code: an object "Environment" in scene with the profile, applied at once.
  static SceneEnvironment& AddTo(Scene& scene, EnvironmentProfile& profile);

  static void Reflect(TypeBuilder<SceneEnvironment>& type);
};

}  // namespace engine
