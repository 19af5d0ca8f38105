/*
 * Keeps a shadow on the ground under the bicycle and fades it with height. Start takes the
 * renderer's material and its resting alpha; LateUpdate then places the shadow from the terrain's
 * height and rotation and writes the faded alpha. Placement works without a material, so a missing
 * renderer stops only the fading.
 */
#include "game/effects/BicycleShadow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/bicycle/Bicycle.h"
#include "game/world/TerrainManager.h"

namespace game {

void BicycleShadow::Reflect(engine::TypeBuilder<BicycleShadow>& type) {
  type.Field("shadowRenderer", &BicycleShadow::shadowRenderer);
}

// At 1.73 m, 1 m lies above the full-strength height, so half of defaultAlpha is left: 0.8 becomes
// 0.4. The inner min stops the result going below zero higher up.
float BicycleShadow::AlphaAt(float heightAboveGround, float defaultAlpha) {
  const float above = std::max(std::fabs(heightAboveGround) - FULL_STRENGTH_HEIGHT, 0.0f);
  return (1.0f - std::min(above * FADE_PER_METRE, 1.0f)) * defaultAlpha;
}

// Reads the value back from the material, and is 0 while there is none.
float BicycleShadow::Alpha() const { return shadowMat ? shadowMat->GetFloat(ALPHA_PROPERTY, defaultAlpha) : 0.0f; }

void BicycleShadow::Start() {
  if (!Bicycle::Instance()) engine::Log::Error("Bicycle not found! Bicycle shadow won't work properly.");
  // A world that wakes after the flight (the simulator's) is found once it does, each frame.
  if (!TerrainManager::Instance() && !GetSceneObject().GetScene().FindObjectOfType<TerrainManager>(true))
    engine::Log::Error("Terrain not found! Bicycle shadow won't work properly.");
  engine::MeshRenderer* renderer = shadowRenderer.Get();
  if (!renderer) {
    engine::Log::Error("BicycleShadow on '" + GetSceneObject().Name() + "' has no shadow renderer");
    return;
  }
  renderer->ResolveContent();
  shadowMat = &renderer->OwnMaterial();
  // Read once, before LateUpdate overwrites the property. Reading it again later would take an
  // already faded value as the resting one.
  defaultAlpha = shadowMat->GetFloat(ALPHA_PROPERTY, 1.0f);
}

void BicycleShadow::LateUpdate() {
  const Bicycle* bicycle = Bicycle::Instance();
  TerrainManager* terrain = TerrainManager::Instance();
  // Both are looked up again each frame, so the shadow keeps its last place while either is absent
  // and resumes when both exist.
  if (!bicycle || !terrain) return;
  const engine::Vector3 bike = bicycle->GetTransform().Position();
  position = engine::Vector3(bike.x, terrain->GetHeightAtPosition(bike.x, bike.z), bike.z);
  GetTransform().SetPositionAndRotation(position, terrain->GetRotationAtPosition(bike.x, bike.z));
  if (shadowMat) shadowMat->SetFloat(ALPHA_PROPERTY, AlphaAt(bike.y - position.y, defaultAlpha));
}

}  // namespace game
