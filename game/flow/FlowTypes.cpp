/*
 * Registers five component types under string names. For the three flow components the string
 * equals the one their TypeName returns, so a rename has to change both.
 */
#include "game/flow/FlowTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/flow/GameManager.h"
#include "game/flow/StartupFlow.h"
#include "game/flow/Supervec.h"
#include "game/services/AnalyticsController.h"
#include "game/services/SocialPlatformManager.h"

namespace game {

void RegisterFlowTypes() {
  engine::TypeRegistry::Register<GameManager>("GameManager");
  engine::TypeRegistry::Register<Supervec>("Supervec");
  engine::TypeRegistry::Register<StartupFlow>("StartupFlow");
  engine::TypeRegistry::Register<SocialPlatformManager>("SocialPlatformManager");
  engine::TypeRegistry::Register<AnalyticsController>("AnalyticsController");
}

}  // namespace game
