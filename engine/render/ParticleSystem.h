#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/RandomStream.h"
#include "engine/render/MaterialSettings.h"
#include "engine/render/TrailRibbon.h"
#include "engine/render/TrailSettings.h"

namespace engine {

class Material;
template <class T>
class TypeBuilder;

// Particles born at emissionRate a second somewhere in a box of the object's space and flying on in the world
// with their start velocity, swayed by turbulence, each leaving a trail (drifting streaks of wind, sparks).
// The particles themselves are not drawn: their trails are, in trailMaterial, faded in over the first part of
// each particle's life and out over the last. Draws come from the system's own seeded stream, so a run
// repeats; it simulates each frame in game time.
class ParticleSystem : public Behaviour {
 public:
  struct Particle {
    Vector3 position{0.0f};
    Vector3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float phase = 0.0f;  // where its sway starts
    TrailRibbon trail;
  };

  ParticleSystem();
  ~ParticleSystem() override;
  std::string TypeName() const override { return "ParticleSystem"; }

  int maxParticles = 50;
  float emissionRate = 10.0f;
  float minLifetime = 1.0f;
  float maxLifetime = 2.0f;
  // The box particles are born in: its centre and size in the object's space.
  Vector3 shapeCenter{0.0f};
  Vector3 shapeSize{1.0f};
  // World velocity at birth (m/s), each axis plus or minus its randomness.
  Vector3 startVelocity{0.0f};
  Vector3 velocityRandomness{0.0f};
  // Sideways and vertical sway (m/s²) at turbulenceFrequency swings a second.
  float turbulence = 0.0f;
  float turbulenceFrequency = 1.0f;
  int seed = 0;
  TrailSettings trails;
  MaterialSettings trailMaterialSettings = DefaultTrailMaterial();

  const std::vector<Particle>& Particles() const { return particles; }
  // Every particle gone; the stream starts again from the seed.
  void Clear();
  // Advances the system by seconds of game time ending at now (Update does this every frame).
  void Simulate(float seconds, float now);
  void AppendTrailTriangles(const Vector3& cameraPosition, float now, std::vector<float>& out) const;

  // The trails' material (from trailMaterialSettings unless one was given).
  const std::shared_ptr<Material>& TrailMaterial();
  void SetTrailMaterial(std::shared_ptr<Material> value) { trailMaterial = std::move(value); }

  void Awake() override { Clear(); }
  void Update() override;

  static MaterialSettings DefaultTrailMaterial();
  static void Reflect(TypeBuilder<ParticleSystem>& type);
  static const std::vector<ParticleSystem*>& AllParticleSystems();

 private:
  void Emit(float now);

  std::vector<Particle> particles;
  float emissionDebt = 0.0f;
  RandomStream random;
  std::shared_ptr<Material> trailMaterial;
};

}  // namespace engine
