/*
 * Paints one picture per Update, with next as the only step counter. Two pictures take three
 * frames: paint 0; darken 0 and paint 1; darken 1 and finish.
 */
#include "game/ui/menus/ComicsStudio.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"

namespace game {

void ComicsStudio::Reflect(engine::TypeBuilder<ComicsStudio>& type) { (void)type; }

void ComicsStudio::Awake() {
  for (ComicsPicture* picture : GetSceneObject().GetComponentsInChildren<ComicsPicture>(true))
    pictures.emplace_back(picture);
}

void ComicsStudio::Update() {
  if (finished) return;
  if (next == 0) {
    // Saved before the first Paint, which may overwrite the active settings with the picture's
    // profile.
    settingsBefore = engine::RenderSettings::Active();
    if (engine::Camera* main = engine::Camera::Main()) {
      mainCamera = main;
      mainCameraWasEnabled = main->Enabled();
      main->SetEnabled(false);
    }
  }
  // The picture drawn last frame is done: its lights go out before the next one's come on.
  if (next > 0)
    if (ComicsPicture* done = pictures[next - 1].Get()) done->SetLightsOn(false);
  if (next == pictures.size()) {
    Finish();
    return;
  }
  if (ComicsPicture* picture = pictures[next].Get()) picture->Paint();
  ++next;
}

void ComicsStudio::Finish() {
  finished = true;
  engine::RenderSettings::Active() = settingsBefore;
  // The earlier state is put back instead of simply enabling the camera, so one that was off stays
  // off.
  if (engine::Camera* main = mainCamera.Get()) main->SetEnabled(mainCameraWasEnabled);
  for (const engine::Ref<ComicsPicture>& picture : pictures)
    if (ComicsPicture* live = picture.Get()) live->GetSceneObject().SetActive(false);
}

}  // namespace game
