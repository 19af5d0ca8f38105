#include "game/replay/ReplayPilot.h"

#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"

namespace game {

void ReplayPilot::FixedUpdate() {
  if (!playing) return;
  if (next >= steps.size()) {
    overran = true;
    return;
  }
  const ReplayControls& step = steps[next++];
  Bicycle* own = bike.Get();
  if (BicycleControls* controls = own ? own->Controls() : nullptr) step.Apply(*own, *controls);
}

}  // namespace game
