#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/render/RenderSettings.h"
#include "game/ui/menus/ComicsPicture.h"

namespace engine {
class Camera;
}

namespace game {

// Paints the intro comic's pictures when the start-up scene loads, one a frame, each in its own light: only
// its lights are on and its profile holds the render settings while its camera draws. The main camera stands
// aside meanwhile (the shadows follow the main camera when there is one, and each picture needs its own);
// the scene opens from black, so nothing shows of it. Afterwards every light of the sets is off, the sets are
// put away and the main camera and render settings are as they were.
class ComicsStudio : public engine::Behaviour {
 public:
  static void Reflect(engine::TypeBuilder<ComicsStudio>& type);
  std::string TypeName() const override { return "ComicsStudio"; }

  void Awake() override;
  void Update() override;

  bool Finished() const { return finished; }
  const std::vector<engine::Ref<ComicsPicture>>& Pictures() const { return pictures; }

 private:
  void Finish();

  std::vector<engine::Ref<ComicsPicture>> pictures;
  size_t next = 0;
  bool finished = false;
  engine::Ref<engine::Camera> mainCamera;
  bool mainCameraWasEnabled = false;
  engine::RenderSettings settingsBefore;
};

}  // namespace game
