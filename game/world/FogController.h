#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/core/Singleton.h"

namespace game {

class AtmosphericFogRenderFeature;

// The flight's altitude fog: each frame the bicycle's height above the ground sets the fog factor (0 at
// minFogHeight and below, 1 at maxFogHeight and above), which sets the fog pass's density between
// minFogDensity and maxFogDensity and fades the moon, the wind trails and the wing-tip trails. One per scene.
class FogController : public Singleton<FogController> {
 public:
  engine::Ref<AtmosphericFogRenderFeature> Fog;
  float minFogHeight = 0.0f;
  float maxFogHeight = 0.0f;
  float minFogDensity = 0.0f;
  float maxFogDensity = 0.0f;
  float FogChangePower = 1.0f;

  float FogFactor() const { return fogFactor; }
  // How much of what fades with the fog still shows: (1 − FogFactor)^FogChangePower.
  float Visibility() const;

  static void Reflect(engine::TypeBuilder<FogController>& type);
  std::string TypeName() const override { return "FogController"; }
  // Before what reads the factor in the same frame.
  int ExecutionOrder() const override { return -10; }

  void Awake() override;
  void Update() override;

 private:
  float fogFactor = 0.0f;
  bool registered = false;
  bool warnedNoBicycle = false;
};

}  // namespace game
