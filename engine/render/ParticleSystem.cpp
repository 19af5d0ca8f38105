/*
 * Moves particles through the world and turns the trails they leave into triangles that fade with
 * age. Awake empties the system and reseeds its stream; after that each Update runs one step that
 * ages and moves the living, removes the expired, adds new ones and then extends the trails.
 * AppendTrailTriangles only reads the result, so it can run for several cameras per step. A shared
 * registry lists the systems that exist.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

// Holds plain pointers it does not own. Creating or destroying a system changes the vector, so
// doing either while looping over it invalidates the loop.
std::vector<ParticleSystem*>& Registry() {
  static std::vector<ParticleSystem*> systems;
  return systems;
}

// Shares of a particle's life over which its trail fades in and out.
constexpr float FADE_IN = 0.15f;
constexpr float FADE_OUT_FROM = 0.7f;
constexpr float TWO_PI = 6.2831853f;

}  // namespace

ParticleSystem::ParticleSystem() { Registry().push_back(this); }

ParticleSystem::~ParticleSystem() {
  auto& systems = Registry();
  systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
}

void ParticleSystem::Clear() {
  particles.clear();
  emissionDebt = 0.0f;
  random.InitState(seed);
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime(), Time::GameTime()); }

void ParticleSystem::Simulate(float seconds, float now) {
  if (seconds <= 0.0f) return;
  for (Particle& particle : particles) {
    particle.age += seconds;
    const float swing = TWO_PI * turbulenceFrequency * particle.age + particle.phase;
    // Only y and z are pushed, and the 0.7 slows the z swing so the two fall out of step. Velocity
    // changes before position, so this step's push already counts in the move.
    particle.velocity += Vector3(0.0f, std::sin(swing), std::cos(swing * 0.7f)) * (turbulence * seconds);
    particle.position += particle.velocity * seconds;
  }
  // A particle goes with its trail.
  particles.erase(std::remove_if(particles.begin(), particles.end(),
                                 [](const Particle& particle) { return particle.age >= particle.lifetime; }),
                  particles.end());
  // At 10 a second, a step of 0.25 s adds 2.5: two births now and 0.5 carried over, so the rate
  // does not depend on frame length.
  emissionDebt += std::max(emissionRate, 0.0f) * seconds;
  while (emissionDebt >= 1.0f) {
    emissionDebt -= 1.0f;
    // Debt is spent even when the system is full, so no burst follows once there is room.
    if (static_cast<int>(particles.size()) < maxParticles) Emit(now);
  }
  for (Particle& particle : particles) particle.trail.Advance(particle.position, now, trails, true);
}

void ParticleSystem::Emit(float now) {
  Particle particle;
  const Vector3 local =
      shapeCenter +
      Vector3(random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f), random.Range(-0.5f, 0.5f)) * shapeSize;
  particle.position = GetTransform().TransformPoint(local);
  particle.velocity =
      startVelocity +
      Vector3(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)) * velocityRandomness;
  // A maxLifetime below minLifetime gives way to it: with 3 and 2, both ends of the range are 3.
  particle.lifetime = random.Range(std::max(minLifetime, 1e-3f), std::max(maxLifetime, minLifetime));
  particle.phase = random.Range(0.0f, TWO_PI);
  particle.trail.Advance(particle.position, now, trails, true);
  particles.push_back(std::move(particle));
}

void ParticleSystem::AppendTrailTriangles(const Vector3& cameraPosition, float now, std::vector<float>& out) const {
  for (const Particle& particle : particles) {
    const float life = particle.age / particle.lifetime;
    // A life share of 0.075 gives 0.5 × 1 and one of 0.85 gives 1 × 0.5. At age 0 the fade is 0,
    // so a newborn adds no triangles yet.
    const float fade = glm::smoothstep(0.0f, FADE_IN, life) * (1.0f - glm::smoothstep(FADE_OUT_FROM, 1.0f, life));
    if (fade <= 0.0f) continue;
    particle.trail.AppendTriangles(&particle.position, now, trails, Color(1.0f, 1.0f, 1.0f, fade), cameraPosition, out);
  }
}

const std::shared_ptr<Material>& ParticleSystem::TrailMaterial() {
  // Made on first use and kept, so later edits to trailMaterialSettings do not show until
  // SetTrailMaterial is given null.
  if (!trailMaterial) trailMaterial = trailMaterialSettings.Shared();
  return trailMaterial;
}

MaterialSettings ParticleSystem::DefaultTrailMaterial() { return TrailRenderer::DefaultMaterial(); }

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& type) {
  type.Field("maxParticles", &ParticleSystem::maxParticles, 50)
      .Field("emissionRate", &ParticleSystem::emissionRate, 10.0f)
      .Field("minLifetime", &ParticleSystem::minLifetime, 1.0f)
      .Field("maxLifetime", &ParticleSystem::maxLifetime, 2.0f)
      .Field("shapeCenter", &ParticleSystem::shapeCenter, Vector3(0.0f))
      .Field("shapeSize", &ParticleSystem::shapeSize, Vector3(1.0f))
      .Field("startVelocity", &ParticleSystem::startVelocity, Vector3(0.0f))
      .Field("velocityRandomness", &ParticleSystem::velocityRandomness, Vector3(0.0f))
      .Field("turbulence", &ParticleSystem::turbulence, 0.0f)
      .Field("turbulenceFrequency", &ParticleSystem::turbulenceFrequency, 1.0f)
      .Field("seed", &ParticleSystem::seed, 0)
      .Field("trails", &ParticleSystem::trails)
      .Field("trailMaterial", &ParticleSystem::trailMaterialSettings, DefaultTrailMaterial());
}

const std::vector<ParticleSystem*>& ParticleSystem::AllParticleSystems() { return Registry(); }

}  // namespace engine
