/*
 * Makes the rider's components known to the type registry by name, then sets up the physics layer
 * its ragdoll uses. The layer gets its name in both the registry and the physics settings, from
 * the same constants. The ignored pairs then leave out the bicycle's own layers and the rider
 * itself, so the contacts that CharacterCollisionPart scores come from other layers, not from the
 * rider's limbs or its bicycle.
 */
#include "game/rider/RiderTypes.h"

#include "engine/physics/PhysicsLayers.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/bicycle/BicycleLayers.h"
#include "game/rider/BicycleRider.h"
#include "game/rider/BoneTrasformMemory.h"
#include "game/rider/CharacterCollisionPart.h"
#include "game/rider/CharacterJoint.h"
#include "game/rider/CrashDamageManager.h"
#include "game/rider/DetachableCharacterPart.h"
#include "game/rider/OutfitChanger.h"
#include "game/rider/OutfitPiece.h"
#include "game/rider/ScarfMaterialChanger.h"
#include "game/rider/TolvaneClothes.h"

namespace game {

void RegisterRiderTypes() {
  using engine::TypeRegistry;
  // Each string equals the class's TypeName, so a renamed class needs both changed together.
  TypeRegistry::Register<BicycleRider>("BicycleRider");
  TypeRegistry::Register<BoneTrasformMemory>("BoneTrasformMemory");
  TypeRegistry::Register<DetachableCharacterPart>("DetachableCharacterPart");
  TypeRegistry::Register<CharacterCollisionPart>("CharacterCollisionPart");
  TypeRegistry::Register<CrashDamageManager>("CrashDamageManager");
  TypeRegistry::Register<CharacterJoint>("CharacterJoint");
  TypeRegistry::Register<TolvaneClothes>("TolvaneClothes");
  TypeRegistry::Register<OutfitChanger>("OutfitChanger");
  TypeRegistry::Register<OutfitPiece>("OutfitPiece");
  TypeRegistry::Register<ScarfMaterialChanger>("ScarfMaterialChanger");

  using engine::PhysicsLayers;
  TypeRegistry::RegisterLayer(BicycleRider::RIDER_LAYER_NAME, BicycleRider::RIDER_LAYER);
  // The name is written only when it differs, so a layer that already carries it is left alone.
  if (PhysicsLayers::LayerToName(BicycleRider::RIDER_LAYER) != BicycleRider::RIDER_LAYER_NAME)
    PhysicsLayers::SetLayerName(BicycleRider::RIDER_LAYER, BicycleRider::RIDER_LAYER_NAME);
  // The ragdoll starts inside the bicycle's crashed collider and the hat inside the head: both would be
  // thrown apart. Limbs pass through each other rather than jitter where they meet.
  PhysicsLayers::IgnoreLayerCollision(BicycleRider::RIDER_LAYER, BicycleLayers::BICYCLE);
  PhysicsLayers::IgnoreLayerCollision(BicycleRider::RIDER_LAYER, BicycleLayers::LOOSE_PART);
  // This also keeps limb against limb out of the crash damage, since an ignored pair begins no
  // contact.
  PhysicsLayers::IgnoreLayerCollision(BicycleRider::RIDER_LAYER, BicycleRider::RIDER_LAYER);
  // The wheels and crash sensors feel only the ground.
  PhysicsLayers::IgnoreLayerCollision(BicycleRider::RIDER_LAYER, BicycleLayers::WHEEL_SENSOR);
  PhysicsLayers::IgnoreLayerCollision(BicycleRider::RIDER_LAYER, BicycleLayers::CRASH_SENSOR);
}

}  // namespace game
