/*
 * Keeps a staged set dark and its camera off until Paint is called. Paint leaves the lights on and
 * the shared render settings changed; ComicsStudio puts out the lights before the next picture and
 * restores the settings after the last.
 */
#include "game/ui/menus/ComicsPicture.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/EnvironmentProfile.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace game {

void ComicsPicture::Reflect(engine::TypeBuilder<ComicsPicture>& type) {
  type.Field("pictureCamera", &ComicsPicture::pictureCamera).Field("environment", &ComicsPicture::environment);
}

void ComicsPicture::Awake() {
  for (engine::Light* light : GetSceneObject().GetComponentsInChildren<engine::Light>(true)) lights.emplace_back(light);
  SetLightsOn(false);
  if (engine::Camera* camera = pictureCamera.Get()) {
    camera->SetEnabled(false);
  } else {
    engine::Log::Warning(GetSceneObject().Path() + ": ComicsPicture has no camera to paint with");
  }
}

void ComicsPicture::SetLightsOn(bool on) {
  for (const engine::Ref<engine::Light>& light : lights)
    if (engine::Light* live = light.Get()) live->SetEnabled(on);
}

void ComicsPicture::Paint() {
  // Lights and environment come before the camera's request, so that the drawing is made in this
  // picture's own light.
  SetLightsOn(true);
  if (const engine::EnvironmentProfile* profile = environment.Get()) profile->ApplyTo(engine::RenderSettings::Active());
  if (engine::Camera* camera = pictureCamera.Get()) camera->Render();
}

}  // namespace game
