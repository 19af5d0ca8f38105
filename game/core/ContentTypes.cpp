#include "game/core/ContentTypes.h"

#include "game/bicycle/BicycleTypes.h"
#include "game/progress/ProgressTypes.h"
#include "game/rider/RiderTypes.h"
#include "game/world/WorldTypes.h"

namespace game {

void RegisterContentTypes() {
  RegisterProgressTypes();
  RegisterWorldTypes();
  RegisterBicycleTypes();
  RegisterRiderTypes();
}

}  // namespace game
