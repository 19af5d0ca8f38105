#include "game/shed/ShedTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/shed/BikeBuildViewpointLink.h"
#include "game/shed/Interactable.h"
#include "game/shed/ShedCameraOperator.h"
#include "game/shed/ShedInputManager.h"
#include "game/shed/ViewpointLink.h"

namespace game {

void RegisterShedTypes() {
  using engine::TypeRegistry;
  TypeRegistry::Register<ShedInputManager>("ShedInputManager");
  TypeRegistry::Register<ShedCameraOperator>("ShedCameraOperator");
  TypeRegistry::Register<ViewpointLink>("ViewpointLink");
  TypeRegistry::Register<BikeBuildViewpointLink>("BikeBuildViewpointLink");
  TypeRegistry::Register<Interactable>("Interactable");
}

}  // namespace game
