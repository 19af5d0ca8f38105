#pragma once
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/bicycle/Bicycle.h"
#include "game/world/TerrainManager.h"

namespace effects_test {

// What the atmosphere and the bicycle's effects read of the flight, and no more: a bare bicycle (no body, no
// parts, switched off so it never resets itself) whose place the test sets, over the terrain's height function
// on a slope of incline (flat at 0) with no chunks generated.
struct AtmosphereScene {
  game::Bicycle* bicycle = nullptr;
  game::TerrainManager* terrain = nullptr;

  static AtmosphereScene Build(engine::Scene& scene, float incline = 0.0f) {
    AtmosphereScene built;
    engine::SceneObject& ground = scene.CreateObject("Terrain", nullptr, false);
    built.terrain = &ground.AddComponent<game::TerrainManager>();
    built.terrain->incline = incline;
    // Its height questions are all that is asked of it: it never builds chunks.
    built.terrain->SetEnabled(false);
    ground.SetActive(true);
    engine::SceneObject& bike = scene.CreateObject("Bicycle", nullptr, false);
    built.bicycle = &bike.AddComponent<game::Bicycle>();
    built.bicycle->SetEnabled(false);
    bike.SetActive(true);
    return built;
  }

  // The bicycle at x on the riding plane, height above the ground there.
  void PlaceBicycle(float x, float height) const {
    const float ground = terrain->GetHeightAtPosition(x, game::Bicycle::ZPlaneCoordinate);
    bicycle->GetTransform().SetPosition(engine::Vector3(x, ground + height, game::Bicycle::ZPlaneCoordinate));
  }
};

}  // namespace effects_test
