#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class BridgeEnd;

// A spawned bridge: when it starts it turns its local x axis towards the far end among its chunk's props,
// so a bridge spans its river whatever the ground did to the two ends.
class BridgeRuntime : public engine::Behaviour {
 public:
  engine::Ref<BridgeEnd> bridgeEnd;

  void Start() override;
};

}  // namespace game
