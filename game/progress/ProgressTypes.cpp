#include "game/progress/ProgressTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/bicycle/BicycleConfigurationTypes.h"
#include "game/progress/DataManager.h"

namespace game {

void RegisterProgressTypes() {
  RegisterBicycleConfigurationTypes();
  engine::TypeRegistry::Register<DataManager>("DataManager");
}

}  // namespace game
