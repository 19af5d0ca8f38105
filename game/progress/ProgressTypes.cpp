/*
 * Registers the progress data, the records and the end-of-game types with the engine's
 * TypeRegistry, each under a string name.
 */
#include "game/progress/ProgressTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/bicycle/BicycleConfigurationTypes.h"
#include "game/progress/AI_GameEnd.h"
#include "game/progress/BicycleRecords.h"
#include "game/progress/DataManager.h"
#include "game/progress/EndingCutscene.h"
#include "game/progress/FlagboyHeightUpdate.h"
#include "game/progress/Havrel.h"
#include "game/progress/SO_ComponentUnlockingData.h"
#include "game/progress/Varnok.h"

namespace game {

// The names given for Havrel and Varnok are the same strings their TypeName() returns; keep the
// two in step when renaming.
void RegisterProgressTypes() {
  // Registers the bicycle configuration types as well, ahead of the progress types, so this one
  // call covers both groups.
  RegisterBicycleConfigurationTypes();
  engine::TypeRegistry::Register<DataManager>("DataManager");
  engine::TypeRegistry::Register<SO_ComponentUnlockingData>("SO_ComponentUnlockingData");
  engine::TypeRegistry::Register<BicycleRecords>("BicycleRecords");
  engine::TypeRegistry::Register<FlagboyHeightUpdate>("FlagboyHeightUpdate");
  // The end of the game: the autopilot to the aeroplane, the aeroplane and its character, the ending scene.
  engine::TypeRegistry::Register<AI_GameEnd>("AI_GameEnd");
  engine::TypeRegistry::Register<Havrel>("Havrel");
  engine::TypeRegistry::Register<Varnok>("Varnok");
  engine::TypeRegistry::Register<EndingCutscene>("EndingCutscene");
}

}  // namespace game
