#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Material;
}

namespace game {

// The moon in the flight's sky, fading as the bicycle climbs into the fog (its renderer's own material gets
// white with the fog's visibility as its opacity each frame). It rides with the main camera at
// offsetFromCamera, so it stays put in the sky however far the bicycle goes. Needs the scene's FogController.
class Moon : public engine::Behaviour {
 public:
  // Where it hangs from the main camera, in world axes (m); zero leaves it where it is.
  engine::Vector3 offsetFromCamera{0.0f};

  const engine::Color& MoonColor() const { return moonColor; }

  static void Reflect(engine::TypeBuilder<Moon>& type);
  std::string TypeName() const override { return "Moon"; }
  // After the camera has been placed for the frame.
  int ExecutionOrder() const override { return 120; }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  engine::Material* moonMaterial = nullptr;
  engine::Color moonColor{1.0f, 1.0f, 1.0f, 1.0f};
  bool warnedNoFog = false;
};

}  // namespace game
