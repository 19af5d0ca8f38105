#pragma once
#include "engine/core/Component.h"

namespace game {

// On a prop definition: the spawned prop is a bridge that turns towards its chunk's BridgeEnd when it starts.
class Bridge : public engine::Component {};

}  // namespace game
