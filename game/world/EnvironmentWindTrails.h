#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Material;
class ParticleSystem;
}  // namespace engine

namespace game {

// Streaks of wind drifting around the bicycle: moves its object (the particle system's emitter) to the
// bicycle each frame and fades the trails as the bicycle climbs into the fog. The trails draw with a copy of
// their material made when created, so the shared material is never changed. Needs the scene's FogController.
class EnvironmentWindTrails : public engine::Behaviour {
 public:
  engine::Ref<engine::ParticleSystem> environmentalTrails;

  const engine::Material* TrailsMaterial() const { return trailsMaterial.get(); }
  float InitialTransparency() const { return initialTransparency; }

  static void Reflect(engine::TypeBuilder<EnvironmentWindTrails>& type);
  std::string TypeName() const override { return "EnvironmentWindTrails"; }

  void Awake() override;
  void Update() override;

 private:
  std::shared_ptr<engine::Material> trailsMaterial;
  engine::Color trailsColor{1.0f};
  float initialTransparency = 1.0f;
  bool warnedNoFog = false;
};

}  // namespace game
