#include "game/rider/RiderTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/rider/BicycleRider.h"
#include "game/rider/BoneTrasformMemory.h"
#include "game/rider/CharacterCollisionPart.h"
#include "game/rider/CrashDamageManager.h"
#include "game/rider/DetachableCharacterPart.h"

namespace game {

void RegisterRiderTypes() {
  using engine::TypeRegistry;
  TypeRegistry::Register<BicycleRider>("BicycleRider");
  TypeRegistry::Register<BoneTrasformMemory>("BoneTrasformMemory");
  TypeRegistry::Register<DetachableCharacterPart>("DetachableCharacterPart");
  TypeRegistry::Register<CharacterCollisionPart>("CharacterCollisionPart");
  TypeRegistry::Register<CrashDamageManager>("CrashDamageManager");
}

}  // namespace game
