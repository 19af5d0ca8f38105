#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Camera;
class EnvironmentProfile;
class Light;
}  // namespace engine

namespace game {

// One picture of the intro comic, staged from the game's own models: the set below this object, the camera
// that draws it into its render texture (kept disabled, so it draws only when asked) and the light it is drawn
// in, its lights below it and its sky, ambient light and fog from its profile. The studio paints it once.
class ComicsPicture : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> pictureCamera;
  engine::Ref<engine::EnvironmentProfile> environment;

  static void Reflect(engine::TypeBuilder<ComicsPicture>& type);
  std::string TypeName() const override { return "ComicsPicture"; }

  void Awake() override;

  // Lights the set (and only it) and asks its camera for one drawing this frame.
  void Paint();
  void SetLightsOn(bool on);

 private:
  std::vector<engine::Ref<engine::Light>> lights;
};

}  // namespace game
