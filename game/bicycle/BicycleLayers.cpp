/*
 * Registers the bicycle's four layer names with the type registry and the physics world, then sets
 * which layers meet.
 */
#include "game/bicycle/BicycleLayers.h"

#include "engine/physics/PhysicsLayers.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {
namespace {

void Name(int layer, const char* name) {
  engine::TypeRegistry::RegisterLayer(name, layer);
  if (engine::PhysicsLayers::LayerToName(layer) != name) engine::PhysicsLayers::SetLayerName(layer, name);
}

}  // namespace

void BicycleLayers::Register() {
  using engine::PhysicsLayers;
  Name(BICYCLE, "Bicycle");
  Name(WHEEL_SENSOR, "WheelSensor");
  Name(CRASH_SENSOR, "CrashSensor");
  Name(LOOSE_PART, "LoosePart");
  // Each pass decides both sensors for one layer: DEFAULT passes false and so collides, while the
  // rest, the sensors' own layers included, are ignored.
  for (int layer = 0; layer < PhysicsLayers::COUNT; ++layer) {
    const bool ground = layer == PhysicsLayers::DEFAULT;
    PhysicsLayers::IgnoreLayerCollision(WHEEL_SENSOR, layer, !ground);
    PhysicsLayers::IgnoreLayerCollision(CRASH_SENSOR, layer, !ground);
  }
  PhysicsLayers::IgnoreLayerCollision(LOOSE_PART, BICYCLE);
}

}  // namespace game
