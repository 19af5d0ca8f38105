/*
 * Copies a scene's environment profile into the active render settings. Enabling the component
 * runs Apply, which overwrites the shared settings, so the last one applied wins.
 */
#include "engine/render/SceneEnvironment.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void SceneEnvironment::OnEnable() { Apply(); }

void SceneEnvironment::Apply() {
  const EnvironmentProfile* shown = profile.Get();
  if (!shown) {
    Log::Warning("SceneEnvironment on '" + GetSceneObject().Name() +
                 "' has no profile; the scene keeps the render settings it had");
    return;
  }
  shown->ApplyTo(RenderSettings::Active());
}

SceneEnvironment& SceneEnvironment::AddTo(Scene& scene, EnvironmentProfile& profile) {
  // Built inactive, so the profile is in place when it wakes.
  SceneObject& object = scene.CreateObject("Environment", nullptr, false);
  auto& environment = object.AddComponent<SceneEnvironment>();
  environment.profile = &profile;
  // Activation is what leads to OnEnable and Apply. Were the object active from the start, Apply
  // would find no profile and only warn.
  object.SetActive(true);
  return environment;
}

void SceneEnvironment::Reflect(TypeBuilder<SceneEnvironment>& type) {
  type.Field("profile", &SceneEnvironment::profile);
}

}  // namespace engine
