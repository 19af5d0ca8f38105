#include "game/progress/ProgressTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/bicycle/BicycleConfigurationTypes.h"
#include "game/progress/BicycleRecords.h"
#include "game/progress/DataManager.h"
#include "game/progress/FlagboyHeightUpdate.h"
#include "game/progress/SO_ComponentUnlockingData.h"

namespace game {

void RegisterProgressTypes() {
  RegisterBicycleConfigurationTypes();
  engine::TypeRegistry::Register<DataManager>("DataManager");
  engine::TypeRegistry::Register<SO_ComponentUnlockingData>("SO_ComponentUnlockingData");
  engine::TypeRegistry::Register<BicycleRecords>("BicycleRecords");
  engine::TypeRegistry::Register<FlagboyHeightUpdate>("FlagboyHeightUpdate");
}

}  // namespace game
