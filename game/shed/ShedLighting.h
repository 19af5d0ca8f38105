#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

// The shed's scene-wide light, as content sets it: the ambient glow inside, the evening sky behind the window
// and the door, and a shadow map sized for one room. Applied when the shed opens; the next scene sets its own.
class ShedLighting : public engine::Behaviour {
 public:
  engine::Color ambientSkyColor{0.22f, 0.26f, 0.40f, 1.0f};
  engine::Color ambientGroundColor{0.10f, 0.10f, 0.16f, 1.0f};
  engine::Color skyZenithColor{0.03f, 0.05f, 0.16f, 1.0f};
  engine::Color skyHorizonColor{0.16f, 0.22f, 0.38f, 1.0f};
  engine::Color skyGroundColor{0.05f, 0.07f, 0.14f, 1.0f};
  float sunDiscSize = 4.0f;
  engine::Color sunDiscColor{0.95f, 0.93f, 0.82f, 1.0f};
  float sunDiscGlow = 0.35f;
  float starDensity = 0.0f;
  // Metres from the camera that shadows reach.
  float shadowDistance = 40.0f;

  static void Reflect(engine::TypeBuilder<ShedLighting>& type);
  std::string TypeName() const override { return "ShedLighting"; }

  // In Start: what loads the scene may reset the settings once its objects are built.
  void Start() override;
};

}  // namespace game
